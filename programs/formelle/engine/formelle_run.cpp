#include "programs/formelle/engine/formelle_run.h"

#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/formelle/engine/data_layers.h"
#include "programs/formelle/engine/formelle_tables.h"
#include "programs/formelle/engine/prescan.h"

#include <algorithm>
#include <filesystem>

namespace marvik::formelle {

namespace {

namespace fs = std::filesystem;

std::string ini_string(const std::string& section, const std::string& key, const std::string& def = "")
{
    auto& st = suite_settings();
    return st.suiteIni ? st.suiteIni->read_string(section, key, def) : def;
}

bool is_xyz(TdataFormat f) { return f == dfXYA || f == dfXYD || f == dfXYS; }

// Marks the run busy for as long as it lasts.
class Busy {
public:
    explicit Busy(FormelleUi& ui) : ui_(ui) { ui_.set_busy(true); }
    ~Busy() { ui_.set_busy(false); }

private:
    FormelleUi& ui_;
};

}  // namespace

void formelle_create(FormelleState& s)
{
    BoxWarnings told(MsgKind::Plain);
    if (!open_suite_ini(true, &told)) throw MyException("Unable to find MARVIK Initialization File");
    s.userRole = ini_string("General", "USER", "user");
    s.softwareFolder = ini_string("Path", "SOFTWARE");
    s.helpFolder = ini_string("Path", "HELP");
    s.workFolder = remove_tilde(ini_string("Path", "WORK"));
    s.appDataFolder = ini_string("Path", "APPDATA", s.softwareFolder);
    s.zqmCommonAppDataFolder = ini_string("Path", "ZQMCOMMONAPPDATA", s.appDataFolder);
    std::error_code ec;
    if (!s.workFolder.empty() && path_is_writable(s.workFolder)) fs::current_path(s.workFolder, ec);
    if (s.workFolder.empty() || ec || !path_is_writable(s.workFolder))
        s.workFolder = with_trailing_delim(fs::current_path(ec).string());
    s.dataFolder = s.workFolder;
}

std::string litora_program(const FormelleState& s)
{
    return with_trailing_delim(s.softwareFolder.empty() ? get_program_dir() : s.softwareFolder) + "Litora";
}

std::string litora_arguments(const FormelleState& s)
{
    // Litora takes only an area with height and width: the extent of one
    // point or of a track along a parallel or meridian is widened by the
    // step the suite widens narrow boxes by, on the globe: a point at a pole
    // or at the date line is widened on one side.
    Tlimits e = s.dataExtent;
    if (e.top <= e.bottom) {
        e.top = std::min(90000000, e.top + 1000);
        e.bottom = std::max(-90000000, e.bottom - 1000);
    }
    if (e.left >= e.right) {
        e.left = std::max(e.zero360 ? 0 : -180000000, e.left - 1000);
        e.right = std::min(e.zero360 ? 360000000 : 180000000, e.right + 1000);
    }
    return "\"" + s.outFolder + "\" " + s.searchKey + "_coast " + std::to_string(e.top) + " " +
           std::to_string(e.bottom) + " " + std::to_string(e.left) + " " + std::to_string(e.right) + " " +
           (e.zero360 ? "True 2" : "False 2");
}

namespace {

// The layer options and, for a data layer, its parameters; false when the
// user cancels.
bool choose_layers(FormelleState& s, FormelleUi& ui)
{
    if (!ui.show_layer_options(s.options, s.metaBoxEnabled)) return false;
    if (s.options.layerNavCov) {
        if (s.inputDataFormat == dfM88T) s.nav = NavSettings{0.1, 6.0, 1.0, 1.0 / 60.0, 0.5};
        else
            s.nav = NavSettings{0.1, 10.0, 0.75, 0.0125, 0.5};
    }
    if (s.options.layerData) {
        if (!choose_parameters(s, ui)) return false;
        s.shapeType = is_xyz(s.inputDataFormat) ? 11 : 1;
    }
    return true;
}

// The folder the layers go to and their names there; false when the user
// cancels.
bool choose_output_folder(FormelleState& s)
{
    const std::string folder = prompts().choose_folder("Please Select Folder for saving Shapefiles", s.dataFolder);
    if (folder.empty()) return false;
    s.outFolder = with_trailing_delim(folder);
    s.pointShpPath = s.outFolder + s.searchKey + ".shp";
    s.navShpPath = s.outFolder + s.searchKey + "_navcov.shp";
    s.metaDbfPath = s.outFolder + s.searchKey + "_metadata.dbf";
    s.cartoDbfPath = s.outFolder + s.searchKey + "_cartocodes.dbf";
    return true;
}

bool has_carto_codes(const FormelleState& s)
{
    return s.options.layerData && (s.inputDataFormat == dfA93 || s.inputDataFormat == dfB93);
}

// Every layer this run will make is checked before the first is written.
void refuse_layers_over_inputs(FormelleState& s)
{
    const bool multiple = s.options.shapeFileType == "Multiple";
    if (has_carto_codes(s)) refuse_layer_over_input(s, s.cartoDbfPath, false);
    if (s.options.layerMeta) refuse_layer_over_input(s, s.metaDbfPath, false);
    for (const auto& survey : s.surveys) {
        const std::string own = s.outFolder + survey_file_name(survey.InfoSurvid);
        if (s.options.layerData) refuse_layer_over_input(s, multiple ? own + ".shp" : s.pointShpPath, true);
        if (s.options.layerNavCov) refuse_layer_over_input(s, multiple ? own + "_navcov.shp" : s.navShpPath, true);
    }
}

// The table of the carto codes of HYD93 data, when they can be read.
void write_carto_codes(FormelleState& s, RunResult& result)
{
    if (!s.cartoCodesLoaded) s.cartoCodesLoaded = read_carto_codes(s);
    if (!s.cartoCodesLoaded) return;
    shapeio::ShapeWriter cartoTable;
    start_layer(cartoTable, s.cartoDbfPath, std::nullopt, carto_table_fields(), false,
                "Unable to Create " + s.cartoDbfPath, "Unable to Create " + s.cartoDbfPath);
    write_carto_table(s, cartoTable);
    cartoTable.commit();
    result.files.push_back(s.cartoDbfPath);
}

// The metadata table with the attributes the user picks; false when the
// user picks none (no metadata layer then).
bool open_meta_table(FormelleState& s, FormelleUi& ui, shapeio::ShapeWriter& metaTable)
{
    std::vector<bool> selected = s.metaListSelected;
    if (!ui.choose_meta_attributes(s.metaListCaption, s.metaListItems, selected)) return false;
    s.metaListSelected = selected;
    s.metaFields = meta_fields_from_selection(s.inputDataFormat, selected);
    start_layer(metaTable, s.metaDbfPath, std::nullopt, meta_table_fields(s.metaFields), false,
                "Unable to Create " + s.metaDbfPath, "Unable to Create " + s.metaDbfPath);
    return true;
}

// The data and navigation layers. Key files: one pass over every chosen
// file, whose surveys follow one another; otherwise one call per survey
// and file. `survey` names the survey being read, for a failure's message.
void write_data_layers(FormelleState& s, FormelleUi& ui, LayerRun& layers, std::string& survey)
{
    Progress& progress = ui.start_progress();
    const int fileCount = static_cast<int>(s.inputFiles.size());
    const int last = s.surveyFileMode == 1 ? fileCount - 1 : static_cast<int>(s.surveys.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        survey = s.surveyFileMode == 1 ? std::string() : s.surveys[static_cast<std::size_t>(i)].InfoSurvid;
        layers.process_next_datafile(i, i, last, progress);
    }
    layers.finish();
    progress.step(1.0);
}

// The closing message, which offers to open Litora on the data's area.
void offer_litora(const FormelleState& s, const RunResult& result)
{
    // Text after the last field of a line is not read (the format says so)
    // and so not in the layers: the user is told how many lines held some.
    const std::string beyond = result.linesBeyondLastField == 0
                                   ? std::string()
                                   : std::to_string(result.linesBeyondLastField) +
                                         " lines with text beyond the last field (not read)" + CRLF;
    const std::string nan = result.nanValues == 0 ? std::string()
                                                  : std::to_string(result.nanValues) +
                                                        " values NaN, written as missing (-999999.0)" + CRLF;
    const std::string text =
        "Shape File(s) Successfully Created for Search Key/Folder " + s.searchKey + CRLF + beyond + nan +
        (s.dataExtent.zero360 ? "Output is in zero to 360 deg reference" : "Output is in -180 to 180 deg reference") +
        CRLF + "Use MARVIK Litora to create ESRI Shape File coastlines for your area." + CRLF + CRLF +
        "Open program MARVIK Litora now?";
    if (prompts().message(MsgKind::Confirmation, programCaption, text, MsgButtons::YesNo) == MsgAnswer::Yes) {
        const std::string program = litora_program(s);
        std::int64_t process = 0;
        if (!run_program(program, result.litoraArgs, "SHOWNORMAL", process))
            info_box("Sorry, Unable to run " + program, programCaption);
    }
}

// What a run that stopped part way leaves: the layers it completed stand
// whole under their names; no other layer of the run was written.
std::string kept_layers_text(const std::vector<std::string>& files)
{
    if (files.empty()) return "No layer was completed; no file of this run was written.";
    std::string text = "Layers completed and kept:";
    for (const std::string& f : files) text += CRLF + f;
    return text + CRLF + "No other layer was written.";
}

}  // namespace

RunResult process_surveys(FormelleState& s, FormelleUi& ui)
{
    RunResult result;
    std::string context = "process_surveys Error: get parameters";
    std::string survey;
    LayerRun layers(s);
    shapeio::ShapeWriter metaTable;
    try {
        if (s.surveys.empty()) throw MyException("No data records found in the chosen file(s)");
        if (!choose_layers(s, ui)) return result;

        context = "process_surveys Error: Save Shapefiles in folder.";
        if (!choose_output_folder(s)) return result;
        refuse_layers_over_inputs(s);

        context = "process_surveys Error: open and setup shape files:" + s.pointShpPath;
        if (has_carto_codes(s)) write_carto_codes(s, result);
        const bool layerMeta = s.options.layerMeta && open_meta_table(s, ui, metaTable);

        Busy busy(ui);
        if (s.options.layerData || s.options.layerNavCov) {
            context = "process_surveys Error: process input data file(s)";
            write_data_layers(s, ui, layers, survey);
        }
        survey.clear();
        if (layerMeta) {
            context = "process_surveys Error: write metadata table " + s.metaDbfPath;
            write_metadata_table(s, metaTable);
            metaTable.commit();
        }
        result.points = layers.points();
        result.segments = layers.segments();
        result.linesBeyondLastField = layers.lines_beyond_last_field();
        result.nanValues = layers.nan_values();
        for (const std::string& f : layers.files()) result.files.push_back(f);
        if (layerMeta) result.files.push_back(s.metaDbfPath);
        result.completed = true;
    } catch (const std::exception& e) {
        layers.abandon();
        metaTable.discard();
        result.points = layers.points();
        result.segments = layers.segments();
        for (const std::string& f : layers.files()) result.files.push_back(f);
        beep();
        error_box("Survey: " + survey + CRLF + context + CRLF + message_of(e) + CRLF + CRLF +
                      kept_layers_text(result.files),
                  programCaption);
        return result;
    }

    result.litoraArgs = litora_arguments(s);
    offer_litora(s, result);
    return result;
}

bool open_files_command(FormelleState& s, FormelleUi& ui, const std::vector<std::string>& files, RunResult* result)
{
    try {
        if (!open_data_files(s, ui, files)) return false;
        RunResult r = process_surveys(s, ui);
        if (result) *result = r;
    } catch (const std::exception& e) {
        beep();
        const std::string msg = message_of(e);
        error_box(std::string(programCaption) + CRLF + msg, programCaption);
        return starts_with_text(msg, "FATAL");
    }
    return false;
}

bool open_command(FormelleState& s, FormelleUi& ui, RunResult* result)
{
    ui.set_status("Open Data File(s)");
    FileChoice choice;
    choice.caption = "Locate Data File(s)";
    choice.folder = s.workFolder;
    choice.filter = "MGD77T Files (*.m77t);;MAG88T Files (*.m88t);;MGD77 Files (*.a77);;ASCII HYD93 Files (*.a93);;"
                    "Binary HYD93 Files (*.b93);;XYZ Files (*.xyz)";
    const std::vector<std::string> files = prompts().choose_open_files(choice);
    if (files.empty()) return false;
    return open_files_command(s, ui, files, result);
}

}  // namespace marvik::formelle
