/*
 * Turns the user's choices, the survey headers and the carto-code list into the field names,
 * columns and rows of the layers. FormelleState links the steps: the list made by fill_meta_list
 * is indexed like the selection that meta_fields_from_selection reads, and write_metadata_table
 * takes its columns from s.metaFields. The carto table and the depth rule both draw on the list
 * that read_carto_codes fills. start_layer comes before the row writers, with the field list that
 * matches them, because they address columns by position.
 */
#include "programs/formelle/engine/formelle_tables.h"

#include "formats/cartocodes/cartocodes.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/system.h"

#include <filesystem>

namespace marvik::formelle {

namespace {

// The error_code overload makes a missing or unreachable path answer false instead of throwing, so
// callers can go on to the next folder.
bool is_file(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

struct CodeName {
    int code;
    const char* name;
};

// The names the point layer gives each parameter, by input kind.
constexpr CodeName m77Names[] = {{dtTTIME, "Unc_Depth"}, {dtTOPO, "Corr_Depth"},  {dtTOTMAG, "Mag_Tot"},
                                 {dtRESMAG, "Mag_Res"},  {dtOBSGRAV, "Grav_Ons"}, {dtFREEAIR, "Free_Air_G"},
                                 {dtLINEID, "Line_Id"},  {dtPTID, "Point_Id"}};
constexpr CodeName m88Names[] = {{dtTOTMAG, "Mag_TotObs"},    {dtTOTMAG2, "Mag_TotCor"},  {dtRESMAG, "Mag_Res"},
                                 {dtMAGDECLIN, "Mag_Declin"}, {dtMAGHORIZ, "Mag_Horiz"},  {dtMAGXNRTH, "Mag_X_Nrth"},
                                 {dtMAGYEAST, "Mag_Y_East"},  {dtMAGZVERT, "Mag_Z_Vert"}, {dtMAGINCLIN, "Mag_Inclin"},
                                 {dtMAGDICORR, "Mag_Dicorr"}, {dtLINEID, "Line_Id"},      {dtPTID, "Point_Id"}};
// For the two depth codes these are only stems; choose_parameters adds the unit the user picks.
constexpr CodeName xyzNames[] = {{dtTTIME, "Unc_Depth"},      {dtTOPO, "Corr_Depth"},
                                 {dtTOTMAG, "Mag_Tot_Field"}, {dtRESMAG, "Mag_Res_Field"},
                                 {dtOBSGRAV, "Obs_Gravity"},  {dtFREEAIR, "Free_Air_Gravity"}};

// Linear search; the template takes the table's length from its type. An empty result means the
// code has no name in that table, which choose_parameters uses to reject a MAG88T code.
template <std::size_t N>
std::string name_in(const CodeName (&table)[N], int code)
{
    for (const CodeName& c : table)
        if (c.code == code) return c.name;
    return {};
}

bool is_xyz(TdataFormat f) { return f == dfXYA || f == dfXYD || f == dfXYS; }

// Codes of the line features when no carto-code list could be read.
constexpr const char* fixedLineFeatures[] = {"112", "530", "869", "871", "872"};

}  // namespace

// Rebuilds only when the header kind changes. Going from dfA77 to dfM77T keeps the items and the
// selection; going on to dfM88T replaces them with 29 items, none selected.
void fill_meta_list(FormelleState& s)
{
    const bool mag = s.inputDataFormat == dfM88T;
    if (mag && s.listFormat != dfM88T) {
        s.metaListCaption = "Choose MAG88T Metadata Attributes";
        // The fixed item takes index 0, so label i sits at list index i and the selection can
        // index the header tables directly.
        s.metaListItems.assign(1, alwaysChosenItem);
        for (int i = 1; i <= 28; ++i) s.metaListItems.emplace_back(Mag88HeaderFieldLabels[i]);
        s.metaListSelected.assign(s.metaListItems.size(), false);
    } else if (!mag && (s.listFormat == dfNONE || s.listFormat == dfM88T)) {
        s.metaListCaption = "Choose MGD77-type Metadata Attributes";
        s.metaListItems.assign(1, alwaysChosenItem);
        for (int i = 1; i <= 54; ++i) s.metaListItems.emplace_back(Mgd77HeaderFieldLabels[i]);
        s.metaListSelected.assign(s.metaListItems.size(), false);
    }
    // Recorded even when the list was kept, because the next call compares against it to tell
    // which header kind the list holds.
    s.listFormat = s.inputDataFormat;
}

// Builds three parallel vectors, one entry per column. With only item 2 selected the codes are 1
// and 3: SURVEY_ID, then the field at table index 2.
MetaFields meta_fields_from_selection(TdataFormat format, const std::vector<bool>& selected)
{
    MetaFields m;
    m.codes.push_back(1);
    m.names.emplace_back("SURVEY_ID");
    m.widths.push_back(24);
    const bool mag = format == dfM88T;
    const std::size_t last = mag ? 28 : 54;  // the header fields offered
    // Item 0 is skipped because SURVEY_ID is already in, whatever its flag says. The second bound
    // keeps a longer selection from reading past the fields offered.
    for (std::size_t i = 1; i < selected.size() && i <= last; ++i) {
        if (!selected[i]) continue;
        // Codes are 1-based while the tables are indexed from 0; write_metadata_table subtracts
        // the 1 again.
        m.codes.push_back(static_cast<int>(i) + 1);
        m.names.emplace_back(mag ? Mag88HeaderFieldNames[i] : Mgd77HeaderFieldNames[i]);
        m.widths.push_back(mag ? Mag88HeaderFieldWidths[i] : Mgd77HeaderFieldWidths[i]);
    }
    return m;
}

std::string param_field_name(TdataFormat format, int code)
{
    switch (format) {
    case dfA93:
    case dfB93: return code == dtTOPO ? "Corr_Depth_meters" : "";
    case dfA77:
    case dfM77T: return name_in(m77Names, code);
    case dfM88T: return name_in(m88Names, code);
    default: return is_xyz(format) ? name_in(xyzNames, code) : "";
    }
}

bool choose_parameters(FormelleState& s, FormelleUi& ui)
{
    ParamList p;
    const TdataFormat f = s.inputDataFormat;
    if (f == dfA93 || f == dfB93) {
        p.codes = {dtTOPO};
    } else if (f == dfA77 || f == dfM77T) {
        if (!ui.choose_m77_params(s.paramFlags, p.codes)) return false;
    } else if (f == dfM88T) {
        if (!ui.choose_m88_params(s.paramFlags, p.codes)) return false;
        // The code is checked before any layer exists, so no attribute can end up with an empty
        // name.
        for (int code : p.codes) {
            if (param_field_name(f, code).empty()) {
                error_box("ERROR Bad MAG88T data type!", programCaption);
                return false;
            }
        }
    } else if (is_xyz(f)) {
        int code = dtNONE;
        if (!ui.choose_xyz_param(code)) return false;
        p.codes = {code};
        if (code == dtTTIME || code == dtTOPO) {
            TdataUnits units = duNONE;
            bool positive = false;
            if (!ui.choose_depth_units(units, positive)) return false;
            std::string name = param_field_name(f, code);
            if (units == duMETERS) name += "_meters";
            else if (units == duFEET)
                name += "_feet";
            else if (units == duFATHOMS)
                name += "_fathoms";
            // Depths declared positive change sign through the factor: 250 becomes -250.
            if (positive) p.scale = -1.0;
            // Returns here because the loop below would add the name again without its unit.
            // dtTOPO in feet gives "Corr_Depth_feet".
            p.names = {name};
            s.params = p;
            return true;
        }
    }
    for (int code : p.codes) p.names.push_back(param_field_name(f, code));
    s.params = p;
    return true;
}

bool read_carto_codes(FormelleState& s)
{
    s.cartoCodeList.clear();
    // The common folder is used only if the file is really there; otherwise the application-data
    // folder is tried, then the programs' folder. If none has it, the read of the last path fails
    // and supplies the reason shown.
    std::string folder = s.appDataFolder;
    if (s.userRole == inHouseRole && is_file(with_trailing_delim(s.zqmCommonAppDataFolder) + cartoCodeFileName))
        folder = s.zqmCommonAppDataFolder;
    std::string path = with_trailing_delim(folder) + cartoCodeFileName;
    if (!is_file(path)) path = with_trailing_delim(s.softwareFolder) + cartoCodeFileName;
    std::string why;
    const auto keep = [&](const std::string& line) { s.cartoCodeList.push_back(line); };
    if (read_carto_code_file(path, keep, why) == CartoFileRead::Read) return true;
    beep();
    error_box(why + ". Error in Hydro Code Files Read", programCaption);
    return false;
}

// Code 711 keeps its depth even if the list marks it as a line feature. After that the first
// three-character entry equal to ccode decides.
bool carto_code_drops_depth(const FormelleState& s, const std::string& ccode)
{
    if (ccode == "711") return false;
    if (s.cartoCodesLoaded) {
        for (const std::string& line : s.cartoCodeList) {
            const std::string_view code = carto_code_text(line);
            if (code.size() == 3 && code == ccode) return line_feature_mark(line) != std::string::npos;
        }
        // A loaded list is final: a code missing from it keeps its depth, even one such as 112
        // that the fixed codes would drop.
        return false;
    }
    for (const char* code : fixedLineFeatures)
        if (ccode == code) return true;
    return false;
}

namespace {

// A layer's name without the extension of its file name.
std::string without_extension(const std::string& path)
{
    // The dot is sought in the file name alone, so one in a folder name is not taken for an
    // extension. For "a.b/layer.shp" the last four characters go; "a.b/layer" stays whole.
    const std::string name = extract_name(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, path.size() - (name.size() - dot));
}

}  // namespace

void start_layer(shapeio::ShapeWriter& layer, const std::string& path, std::optional<shapeio::ShapeType> shapes,
                 const std::vector<shapeio::FieldSpec>& fields, bool again, const std::string& shpError,
                 const std::string& dbfError)
{
    const std::string base = without_extension(path);
    // The wording is set before start so that a failure there already has its message. The lambda
    // captures by value because the writer may call it after this function has returned.
    layer.set_words([=](const shapeio::ShapeFault& f) -> std::string {
        using F = shapeio::ShapeFault;
        switch (f.kind) {
        // The step serves both kinds of layer, so the presence of shapes picks the message.
        case F::Start: return (shapes ? shpError : dbfError) + CRLF + f.why;
        case F::CreateShapes:
        case F::Projection: return shpError + CRLF + f.why;
        case F::CopyExisting: return (f.ext == ".dbf" ? dbfError : shpError) + CRLF + f.why;
        case F::AddField: return dbfError + CRLF + "Cannot add the field " + f.field;
        case F::ReopenShapes: return shpError + CRLF + "Cannot open " + base + ".shp again";
        case F::ReopenTable: return dbfError + CRLF + "Cannot open " + base + ".dbf again";
        case F::WriteShape: return "Cannot write a shape to " + base + ".shp";
        case F::AddRow: return "Cannot add a row to " + base + ".dbf";
        case F::TextTooWide:
            return "Text \"" + f.text + "\" is wider than the " + std::to_string(f.width) + " characters of field " +
                   f.field + " in " + base + ".dbf";
        case F::NumberTooWide:
            return "Value " + format_fixed(f.number, f.decimals) + " is wider than the " + std::to_string(f.width) +
                   " characters of field " + f.field + " in " + base + ".dbf";
        case F::WriteValue: return "Cannot write field " + f.field + " of " + base + ".dbf";
        case F::Disk:
        case F::Close: return "Write error: " + f.disk;
        case F::Commit: return f.why;
        default: return dbfError + CRLF + f.why;
        }
    });
    layer.start(base);
    // A reopened layer already has its table and any shapes and projection file, so the creation
    // steps below are skipped.
    if (again) {
        layer.reopen(shapes.has_value(), fields);
        return;
    }
    if (shapes) {
        layer.create_shapes(*shapes);
        // Geographic WGS 84, named beside the shapes so GIS programs place them.
        layer.write_wgs84_prj();
    }
    layer.create_table(fields);
}

std::vector<shapeio::FieldSpec> meta_table_fields(const MetaFields& m)
{
    std::vector<shapeio::FieldSpec> fields;
    for (std::size_t j = 0; j < m.names.size(); ++j)
        fields.push_back({m.names[j], shapeio::FieldType::Text, m.widths[j], 0});
    return fields;
}

// Each survey gets a row, even when its header texts are all empty. Column j holds header field
// codes[j], so the table must have been started with the fields of the same s.metaFields.
void write_metadata_table(const FormelleState& s, shapeio::ShapeWriter& table)
{
    const bool mag = s.inputDataFormat == dfM88T;
    for (const TsurvInfo& survey : s.surveys) {
        const int row = table.add_row();
        for (std::size_t j = 0; j < s.metaFields.codes.size(); ++j) {
            const std::size_t k = static_cast<std::size_t>(s.metaFields.codes[j] - 1);
            const std::string& v = mag ? survey.InfoH88tRay[k] : survey.InfoH77tRay[k];
            // Empty header texts are not written, which leaves the cell as add_row made it.
            if (!v.empty()) table.write_text(row, static_cast<int>(j), v);
        }
    }
}

std::vector<shapeio::FieldSpec> carto_table_fields()
{
    return {{"CartoCod", shapeio::FieldType::Text, 4, 0}, {"CC_Descrip", shapeio::FieldType::Text, 64, 0}};
}

// Rows follow the list's order, with no filtering of repeated codes.
void write_carto_table(const FormelleState& s, shapeio::ShapeWriter& table)
{
    for (const std::string& line : s.cartoCodeList) {
        const int row = table.add_row();
        table.write_text(row, 0, std::string(carto_code_text(line)));
        // Characters 4 to 63: the separator column and the description.
        const std::string_view rest = text_after_code(line);
        // At most 60 characters are kept, which fits the 64-wide field; a wider text would be
        // reported as a fault. A shorter description is written whole.
        if (!rest.empty()) table.write_text(row, 1, std::string(rest.substr(0, 60)));
    }
}

}  // namespace marvik::formelle
