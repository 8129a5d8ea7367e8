/*
 * Turns a click on the map into the record under it, the text of its label and the menu items that
 * label offers. find_hit picks the plotted record; label_text joins a heading, a body chosen by
 * record type and carto code and, for point and line shapes, the attributes; menu_for_label then
 * reads the finished text to choose the items. The wording is therefore part of the logic:
 * changing a marker word changes the menu. plotted_data_info stands apart and sums up the view,
 * the value range and the quality control in force.
 */
#include "programs/bathyra/engine/edit/identify.h"

#include "formats/cartocodes/cartocodes.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "formats/shapefile/shape_reader.h"
#include "programs/bathyra/engine/read/record_decoder.h"
#include "programs/bathyra/engine/read/shape_input.h"
#include "foundation/geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace marvik::bathyra {

bool is_xyz_format(TdataFormat f) { return f == dfXYA || f == dfXYI || f == dfXYD || f == dfXYS; }

bool is_identifier_param(TdataType t) { return t == dtSURVID || t == dtLINEID || t == dtLINEID_PTID || t == dtID; }

// Half the symbol size plus one pixel, with the size held to 1..5: size 1 gives 1, size 3 gives 2,
// and 5 or 20 gives 3.
int hit_tolerance(int symbolSize) { return std::clamp(symbolSize, 1, 5) / 2 + 1; }

// Walks the records in plotted order and counts those within tolerance of the click, up to the one
// asked for. With the 4th and 9th records under the click, reveal 2 stops at the 9th; reveal 3
// runs to the end with hits 2 and sets no index.
HitResult find_hit(const BathyraState& st, int x, int y, int tolerance, std::int32_t reveal)
{
    HitResult h;
    for (std::size_t i = 0; i < st.plotted.size(); ++i) {
        const TplottedRecord& r = st.plotted[i];
        if (std::abs(y - r.y) > tolerance || std::abs(x - r.x) > tolerance) continue;
        if (++h.hits == reveal) {
            h.index = PlottedRecords::number_of(i);
            break;
        }
    }
    return h;
}

namespace {

bool is_point_shape_type(TdataFormat f)
{
    return f == dfSHPT_POINT || f == dfSHPT_POINTZ || f == dfSHPT_MULTIPOINTZ || f == dfSHPT_POINTM;
}
bool is_line_shape_type(TdataFormat f) { return f == dfSHPT_ARC || f == dfSHPT_ARCZ || f == dfSHPT_ARCM; }
// A range test, so it holds only while the Z kinds stand together in TdataFormat.
bool is_z_shape_type(TdataFormat f) { return f >= dfSHPT_POINTZ && f <= dfSHPT_MULTIPOINTZ; }

std::string field_or_empty(const std::vector<std::string>& f, std::size_t i)
{
    return i < f.size() ? f[i] : std::string();
}

std::string rounded(double v)
{
    std::int64_t n = 0;
    return round_half_even(v, n) ? std::to_string(n) : format_general(v);
}

// The data (ident) and navigation (ident2) quality lines of a record with a value.
std::string quality_lines(TdataFormat f, const TplottedRecord& r)
{
    const char* br = CRLF;
    std::string out;
    auto mgd77t = [](const char* what, int n) -> std::string {
        switch (n) {
        case 1: return std::string(what) + " Qual Code: 1 Good";
        case 2: return std::string(what) + " Qual Code: 2 Fair";
        case 3: return std::string(what) + " Qual Code: 3 Poor";
        case 4: return std::string(what) + " Qual Code: 4 Bad";
        case 5: return std::string(what) + " Qual Code: 5 Suspected Bad, by Contributor";
        case 6: return std::string(what) + " Qual Code: 6 Suspected Bad, by Data Center";
        default: return std::string(what) + " Qual Code: " + std::to_string(n) + " Illegal Code";
        }
    };
    // A code of 9 prints no line. dfA77 has the navigation line alone, while dfM77T has data, then
    // navigation: ident 3 with ident2 9 shows just "Data Qual Code: 3 Poor".
    if (f == dfA77 && r.ident2 != 9) {
        switch (r.ident2) {
        case 5: out += br + std::string("Nav Qual Code: 5 Suspected Bad, by Contributor"); break;
        case 6: out += br + std::string("Nav Qual Code: 6 Suspected Bad, by Data Center"); break;
        default: out += br + std::string("Nav Qual Code: ") + std::to_string(r.ident2) + " Illegal Code"; break;
        }
    } else if (f == dfM77T) {
        if (r.ident != 9) out += br + mgd77t("Data", r.ident);
        if (r.ident2 != 9) out += br + mgd77t("Nav", r.ident2);
    }
    return out;
}

// The shape that a plotted record came from, and the vertex whose Z it shows:
// a line keeps its vertex number; a point set shows the vertex at the
// record's position (the first when none matches).
std::string shape_attributes(const DataDescriptor& desc, const TplottedRecord& r, int shape, TdataFormat f)
{
    const Shapefile* file = desc.shapes.get();
    if (!file || !file->is_open() || shape < 0 || shape >= file->shapeCount) return {};
    std::string out;
    const char* br = CRLF;
    // With zField set, the first entry of fields describes how Z is printed, while the value comes
    // from the shape itself. That is why the table loop below starts at 1.
    if (file->zField && is_z_shape_type(f) && !file->fields.empty()) {
        // A shape the reader refuses (its file damaged since it was drawn)
        // says so where its Z value would stand.
        std::optional<Shape> obj;
        // A refused shape leaves obj empty: the Z line is skipped, but the table's attributes
        // still follow.
        try {
            obj = read_data_shape(*file, shape);
        } catch (const MyException& e) {
            out += br + std::string(e.what());
        }
        if (obj && obj->vertices() > 0) {
            int k = 0;
            if (is_line_shape_type(f)) {
                // ident counts vertices from 1. In a line of 10 vertices, 4 picks z[3], while 0 is
                // held to the first and 12 to the last.
                k = std::clamp(r.ident - 1, 0, obj->vertices() - 1);
            } else {
                for (int v = 0; v < obj->vertices(); ++v) {
                    // Compared in whole millionths of a degree, as the record keeps its position,
                    // since the file's doubles could differ by rounding alone. Both longitudes are
                    // folded so that two numberings of one meridian can match.
                    if (saturate_round(obj->y[v] * 1e6) == r.lat &&
                        fold_longitude_micro(saturate_round(obj->x[v] * 1e6)) == fold_longitude_micro(r.lon)) {
                        k = v;
                        break;
                    }
                }
            }
            const ShapeField& z = file->fields.front();
            out += br + std::string("Z-Value: ") + format_fixed_sig(obj->z[k], z.width, z.decimals);
        }
    }
    if (!file->has_table()) return out;
    for (std::size_t i = file->zField ? 1 : 0; i < file->fields.size(); ++i) {
        const ShapeField& fd = file->fields[i];
        const int col = file->dbf_column(static_cast<int>(i));
        switch (fd.type) {
        case shapeio::FieldType::Text: {
            out += br + fd.name + ": " + read_text_attribute(*file, shape, col);
            break;
        }
        // A value the table does not hold shows as nothing after the name.
        case shapeio::FieldType::Integer: {
            const std::optional<std::int32_t> n = read_integer_attribute(*file, shape, col);
            out += br + fd.name + ": " + (n ? std::to_string(*n) : std::string());
            break;
        }
        case shapeio::FieldType::Number: {
            const std::optional<double> d = read_double_attribute(*file, shape, col);
            out += br + fd.name + ": " + (d ? format_fixed_sig(*d, std::max(fd.width, 1), fd.decimals) : std::string());
            break;
        }
        default: break;
        }
    }
    return out;
}

}  // namespace

namespace {

// What every line of a record's label needs to know about it.
struct LabelFacts {
    // Members are initialized in the order they are declared, so v and f must stay ahead of fixed,
    // grid and family, which use them. depth is in hundredths: 12345 gives v 123.45. type_ccode
    // packs two numbers: 9711 splits into type 9 and code 711, -711 into type 0 and code -711.
    LabelFacts(const BathyraState& st, const TplottedRecord& r)
        : reference(r.numread == 0), f(st.file_of(r).format), param(st.file_of(r).type), v(r.depth / 100.0),
          u(st.units.text), fixed(format_fixed_sig(v, 8, 2)), type(r.type_ccode / 1000), code(r.type_ccode % 1000),
          grid(is_data_grid(f)), family(f == dfA77 || f == dfM77T || f == dfM88T)
    {}
    bool reference;
    TdataFormat f;
    int param;
    double v;
    // Refers to the state's own text, so the facts must not outlive st.
    const std::string& u;
    std::string fixed;
    int type, code;
    bool grid, family;
};

// The first line: whether the record is added, reference data or edited,
// and which record (or grid cell) it is.
std::string label_heading(const BathyraState& st, const TplottedRecord& r, const LabelFacts& k)
{
    // menu_for_label goes by this prefix, so an unchanged record of the file must get none.
    std::string prefix;
    if (r.numread < 0) {
        prefix = "*Added! ";
    } else if (k.reference) {
        prefix = "*Reference ";
    } else if (st.editLog.in_force_for(r.numread)) {
        prefix = "* ";
    }
    std::string info;
    if (r.numread < 0) {
        // An added record has a negative number: -120 shows " @ 120", and -maxInt32 shows nothing.
        // It is widened before the sign is turned because the lowest 32-bit value has no positive
        // counterpart.
        if (r.numread != -maxInt32) info = " @ " + std::to_string(-static_cast<std::int64_t>(r.numread));
    } else if (r.numread > 0) {
        info = (is_shape_format(k.f) ? " shape# " : " rec# ") + std::to_string(r.numread);
    }
    std::string middle;
    if (k.grid) {
        // The descriptor's column count is preferred to the settled grid's. With neither, the cell
        // stays unnumbered, which also avoids dividing by zero.
        std::int32_t cols = st.data.desc.grid.Numcols > 0 ? st.data.desc.grid.Numcols : st.data.settledGrid.Numcols;
        if (r.numread != 0 && cols > 0) {
            // Cells are numbered from 1 along the rows: with 10 columns, cell 25 gives n 24, shown
            // as row# 3 col# 5.
            const std::int64_t n = static_cast<std::int64_t>(r.numread) - 1;
            middle = "row# " + std::to_string(n / cols + 1) + " col# " + std::to_string(n % cols + 1);
        }
    } else if (k.f == dfA93 || k.family) {
        middle = r.survid + info;
    } else {
        middle = r.type_ccode == -711 ? r.survid + info : info;
    }
    return prefix + middle + CRLF;
}

// A record deleted (record type 10 and more) and waiting for the save.
std::string deleted_text(const BathyraState& st, const TplottedRecord& r, const LabelFacts& k)
{
    const char* br = CRLF;
    // Outside grids each text must keep the word "Delete!", by which menu_for_label offers a
    // starred record nothing but the undo.
    if (k.grid) return "Set to Empty! (" + k.fixed + " " + k.u + ")";
    if (k.family && (k.param == dtLINEID_PTID || k.param == dtSURVID))
        return std::string("Delete!") + br + "(Line-Id|Point-Id|Date|Time:" + r.ident_str + ")";
    if ((k.f == dfM77T || k.f == dfM88T) && r.noValue) return "Delete! (No data)";
    return "Delete! (" + k.fixed + " " + k.u + ")";
}

// A record without value (record type 9).
std::string no_data_text(const TplottedRecord& r, const LabelFacts& k)
{
    const char* br = CRLF;
    if (k.grid) return "Empty Cell! (" + k.fixed + " " + k.u + ")";
    // The line-id cases stand ahead of the plain "No-Data!" for the same formats, which would
    // otherwise catch them and drop the identification.
    if ((k.f == dfA77 || k.f == dfM77T) && k.param == dtLINEID_PTID)
        return std::string("No Line-Id Data!") + br + "(Line-Id|Pt-Id|Date|Time:" + r.ident_str + ")";
    if (k.f == dfM88T && (k.param == dtLINEID_PTID || k.param == dtSURVID))
        return std::string("No Line-Id Data!") + br + "(Line-Id|Altitude|Date|Time:" + r.ident_str + ")";
    if (k.f == dfM77T || k.f == dfM88T) return "No-Data!";
    return "No-Data! (" + k.fixed + " " + k.u + ")";
}

// A sounding or parameter value (carto code 711) and what goes with it.
std::string value_text(const TplottedRecord& r, const LabelFacts& k)
{
    const char* br = CRLF;
    std::string text;
    // The order of the branches counts: a dfM88T record plotted by dtLINEID_PTID is caught by the
    // second and shows four named parts, blank or not, instead of the dfM88T list further down.
    if (is_point_shape_type(k.f) || is_line_shape_type(k.f)) {
        text += " " + format_general(k.v) + " " + k.u;
    } else if (k.param == dtLINEID_PTID) {
        const auto fields = ident_parts(r.ident_str);
        text += " " + rounded(k.v) + " " + k.u;
        text += br + std::string("Line-Id: ") + field_or_empty(fields, 0);
        text += br + std::string("Shot-Pt: ") + field_or_empty(fields, 1);
        text += br + std::string("Date: ") + field_or_empty(fields, 2);
        text += br + std::string("Time: ") + field_or_empty(fields, 3);
    } else if ((k.f == dfA77 || k.f == dfM77T) && k.param == dtSURVID) {
        text += " " + r.ident_str;
    } else if (k.f == dfM88T) {
        static const char* names[] = {"Line-Id: ", "Fiducial: ", "Date: ", "Time: ", "Altitude: "};
        const auto fields = ident_parts(r.ident_str);
        text += " " + rounded(k.v) + " " + k.u;
        // Stops at the shorter of the two lists and leaves empty parts out: three parts with the
        // second empty show Line-Id and Date.
        for (std::size_t i = 0; i < 5 && i < fields.size(); ++i)
            if (!fields[i].empty()) text += br + std::string(names[i]) + fields[i];
    } else {
        text += " " + k.fixed + " " + k.u + quality_lines(k.f, r);
    }
    return text;
}

// A hydrographic feature (any other carto code), named by the carto-code table.
std::string feature_text(const TplottedRecord& r, const LabelFacts& k, CartoCodeTable* carto)
{
    const char* br = CRLF;
    // Without a table these defaults stand, and the record is described as an ordinary feature.
    std::string ftype = "Unknown", desc = "Unknown Hydrographic Feature";
    if (carto) carto->carto_feature_name(static_cast<std::int16_t>(k.code), ftype, desc);
    static const char* words[] = {" ", "(submerged) ", "(awash) ", "(visible) "};
    const std::string w = k.type >= 0 && k.type <= 3 ? words[k.type] : "";
    // For a line feature the depth field holds its number, negated and times ten: -120 shows #12.
    // The words "Line Feature" also keep menu_for_label from offering the delete item.
    if (ftype == "Line Feature")
        return "Line Feature " + w + " #" + std::to_string(-static_cast<std::int64_t>(r.depth) / 10) + br + desc;
    if (r.depth < -999990) return "Feature " + w + br + desc;
    return "Feature " + w + k.fixed + " " + k.u + br + desc;
}

}  // namespace

std::string label_text(const BathyraState& st, const TplottedRecord& r, CartoCodeTable* carto)
{
    const LabelFacts k(st, r);
    std::string text = label_heading(st, r, k);
    // Deletion is tested first, so it shows whatever the value or feature code. Type 9 goes before
    // the carto code, or 9711 would print as a value. abs is needed because the remainder of -711
    // keeps its sign.
    if (is_deleted_code(r.type_ccode)) text += deleted_text(st, r, k);
    else if (k.type == 9)
        text += no_data_text(r, k);
    else if (std::abs(k.code) == 711)
        text += value_text(r, k);
    else
        text += feature_text(r, k, carto);

    if (is_point_shape_type(k.f) || is_line_shape_type(k.f)) {
        const DataDescriptor& desc = k.reference ? st.ref.desc : st.data.desc;
        // A reference record has numread 0 and keeps its shape number in depthorig. Numbers count
        // from 1, so shape# 1 becomes index 0, and the negative number of an added record gets no
        // attributes.
        const std::int64_t shape = static_cast<std::int64_t>(k.reference ? r.depthorig : r.numread) - 1;
        if (shape >= 0 && shape <= INT32_MAX) text += shape_attributes(desc, r, static_cast<int>(shape), k.f);
    }
    return text;
}

// Reads the record's condition back out of the text label_text built, so the two must change
// together. With no asterisk it offers delete and, unless the parameter is an identifier, edit; a
// bare asterisk adds undo; "*Added!" offers undo alone. A line feature is never offered delete.
LabelMenu menu_for_label(const std::string& label, TdataType param)
{
    LabelMenu m;
    const bool lineFeature = label.find("Line Feature") != std::string::npos;
    if (label.find('*') == std::string::npos) {
        m.deleteRec = !lineFeature;
        m.editRec = !(param == dtLINEID_PTID || param == dtLINEID || param == dtSURVID || param == dtID);
    } else if (label.find("Delete!") != std::string::npos || label.find("Added") != std::string::npos) {
        m.undoRec = true;
    } else if (label.find("Reference") != std::string::npos) {
        // a reference record is never edited
    } else {
        m.deleteRec = !lineFeature;
        m.editRec = true;
        m.undoRec = true;
    }
    return m;
}

std::string plotted_data_info(const BathyraState& st, const MapState& map)
{
    const char* br = CRLF;
    const std::string& u = st.units.text;
    // Edges are in millionths of a degree. In a zero360 view a right edge of 190 degrees is named
    // -170, while 170 stays as it is.
    const Tlimits& v = map.mapLimits;
    // A 0..360 view names its right edge in the -180..180 numbering.
    const std::int32_t right = v.zero360 && v.right > deg180 ? v.right - deg360 : v.right;
    // The extremes are kept in tenths, unlike a record's depth in hundredths: 1234 stands for
    // 123.4.
    std::string t = std::string("Plotted Data Info:") + br +
                    "Maximum Value: " + format_general(st.data.extent.maxTenths / 10.0) + " " + u + br +
                    "Minimum Value: " + format_general(st.data.extent.minTenths / 10.0) + " " + u + br + br +
                    "Top Latitude: " + format_fixed_sig(v.top / 1e6, 8, 6) + br +
                    "Bottom Latitude: " + format_fixed_sig(v.bottom / 1e6, 8, 6) + br +
                    "Left Longitude: " + format_fixed_sig(v.left / 1e6, 9, 6) + br +
                    "Right Longitude: " + format_fixed_sig(right / 1e6, 9, 6);
    const QcInForce& q = st.qcInForce;
    if (!q.qcEnabled) return t + br + br + "Quality Control OFF";
    t += std::string(br) + br + "Quality Control ON";
    const TdataFormat f = st.data.format;
    const bool mgd = f == dfA77 || f == dfM77T;
    const bool hyd = f == dfA93 || f == dfB93;
    auto limits = [&](const char* head, std::int32_t lo, std::int32_t hi) {
        t += br + std::string(head) + std::to_string(lo) + "/" + std::to_string(hi);
    };
    // From here on a check is named if it is switched on and, apart from the position limits,
    // suits the format: a dfXYA file with qcSpeed on gets no speed line.
    if (q.qcSpeed && mgd) limits("QC MGD77 Speed Min/Max = ", q.qcSpeedMin, q.qcSpeedMax);
    if (q.qcXyz && is_xyz_format(f)) limits("QC XYZ Value Min/Max = ", q.qcXyzMin, q.qcXyzMax);
    if (q.qcDepth && (hyd || mgd)) limits("QC Depth/Elevation Min/Max = ", q.qcDepthMin, q.qcDepthMax);
    if (q.qcMagTot && mgd) limits("QC Mag Tot Field Min/Max = ", q.qcMagTotMin, q.qcMagTotMax);
    if (q.qcGravObs && mgd) limits("QC Observed Grav Min/Max = ", q.qcGravObsMin, q.qcGravObsMax);
    if (q.qcCartoCode && hyd) limits("QC HYD93 Carto-Code Min/Max = ", q.qcCartoCodeMin, q.qcCartoCodeMax);
    if (q.qcLatLon) {
        const Tlimits& b = q.qcLimits;
        const std::int32_t r = b.zero360 ? b.right - deg360 : b.right;
        t += br + std::string("QC Latitude/Longitude Limits: ") + br +
             "    qc top lat: " + format_fixed_sig(b.top / 1e6, 5, 3) + br +
             "    qc bottom lat: " + format_fixed_sig(b.bottom / 1e6, 5, 3) + br +
             "    qc left lon: " + format_fixed_sig(b.left / 1e6, 6, 3) + br +
             "    qc right lon: " + format_fixed_sig(r / 1e6, 6, 3);
    }
    if (q.qcFixFormat && mgd) t += br + std::string("QC Fix MGD77 Format Errors ON");
    if (q.qcCorrectDepths && (hyd || mgd || is_xyz_format(f)))
        t += br + std::string("QC Create Carters Corrected Depths ON");
    if (q.qcResetSuspectSpeeds && mgd) t += br + std::string("QC Reset MGD77 Suspect Speeds ON");
    return t;
}

}  // namespace marvik::bathyra
