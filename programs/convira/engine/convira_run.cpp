/*
 * Leads the user through a conversion and starts it. proceed() asks for input format and files,
 * then the output format, then the output names, stores the answers in ConvSettings and, once
 * confirmed, hands the folders to the engine. The order matters, because each step builds on what
 * the earlier ones stored: the output choice reads the input's format, parameter and units, and
 * the names need the output extension. A step that returns false ends the run before any file is
 * converted, with the settings keeping the answers given so far.
 */
#include "programs/convira/engine/convira_run.h"

#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/convira/engine/conv_paths.h"

namespace marvik::convira {

const std::vector<std::string> xyzOptions{"ASCII Delimited XYZ", "Binary 8-byte Floating Point XYZ",
                                          "Binary 4-byte Floating Point XYZ"};

namespace {

// Runs parallel to xyzOptions: the chosen index picks the text there and the format here, so both
// must keep the same order. Option 1 is the 8-byte binary text and dfXYD.
constexpr TdataFormat xyzFormats[] = {dfXYA, dfXYD, dfXYS};

// Strips all trailing separators but keeps a lone one, so "/data/x//" gives "/data/x" and "/"
// stays the root.
std::string without_delim(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

bool is_depth_units(TdataUnits u) { return u == duFEET || u == duFATHOMS || u == duMETERS; }

// The flags are the characters '1' and '0', not numbers. Entries 20 and 21 are on only when ids is
// true, as in the choice of several table attributes.
TparamFlags all_available(bool ids)
{
    TparamFlags f;
    f.fill('1');
    if (!ids) f[20] = f[21] = '0';
    return f;
}

// The request for picking one parameter out of a whole record. choose_shapefile reuses it for the
// attribute list and then changes mode and flags.
DataTypeRequest whole_record_param(const std::string& note)
{
    DataTypeRequest r;
    r.note = note;
    r.available = all_available(false);
    r.ttimeCaption = "Unc Depth from Travel Time";
    r.topoCaption = "Corrected Depth";
    return r;
}

}  // namespace

FormatAnswer format_answer(const DataFormatState& s)
{
    return FormatAnswer{s.chosenDataFormat, s.chosenDataFormatName, s.chosenYXZOrder};
}

// The mode stored here also decides in data_type_answer which of the chosen values are read back.
void preset_data_type(DataTypeState& s, const DataTypeRequest& request)
{
    s.dataTypeChooserMode = static_cast<std::uint8_t>(request.mode);
    s.dataTypeAvailable = request.available;
}

// In mode 2 the answer is the two lists, in any other mode the single type and its field; the
// members not filled keep their defaults.
DataTypeAnswer data_type_answer(const DataTypeState& s)
{
    DataTypeAnswer a;
    if (s.dataTypeChooserMode == 2) {
        a.codes = s.chosenDataTypeCodes;
        a.fields = s.chosenDataTypeFields;
    } else {
        a.type = s.chosenDataType;
        a.field = s.chosenDataTypeField;
    }
    return a;
}

void ConviraRun::form_create()
{
    SuiteSettings& st = suite_settings();
    BoxWarnings told(MsgKind::Plain);
    if (open_suite_ini(true, &told) && st.suiteIni) {
        helpFolder = st.suiteIni->read_string("Path", "HELP", "");
        // The folder is kept without trailing separator, the form in which choose_input compares
        // it.
        std::string work = without_delim(remove_tilde(st.suiteIni->read_string("Path", "WORK", "")));
        settings.lastInFolder = settings.lastOutFolder = work;
    } else {
        helpFolder.clear();
        settings.lastInFolder.clear();
        settings.lastOutFolder.clear();
    }
    settings.lastInFormat = settings.lastOutFormat = dfNONE;
}

// Sets units and the number that stands for a missing value once one parameter has been picked
// from a whole record. An unlisted parameter gets no units and leaves inNoValue as it was.
void ConviraRun::settings_by_param(bool shapefileSign)
{
    ConvSettings& s = settings;
    switch (s.inParam) {
    case dtTTIME:
    case dtTOPO:
        s.inUnits = duMETERS;
        s.inNoValue = 999999;
        // Z is outSign times the value, so a depth of 3500 becomes a Z of -3500 and the points lie
        // below the surface.
        if (shapefileSign) s.outSign = -1;
        break;
    case dtTOTMAG:
        s.inUnits = duGAMMAS;
        s.inNoValue = 999999;
        break;
    case dtRESMAG:
        s.inUnits = duGAMMAS;
        s.inNoValue = 99999;
        break;
    case dtOBSGRAV:
        s.inUnits = duMGALS;
        s.inNoValue = 9999999;
        break;
    case dtFREEAIR:
        s.inUnits = duMGALS;
        s.inNoValue = 9999;
        break;
    default: s.inUnits = duNONE; break;
    }
}

// Asks for units and sign only for depths; magnetics and gravity have fixed units. sign is written
// only when the answer is 2, so callers must set it to 1 first. For any other parameter units also
// stays as it came in.
bool ConviraRun::xyz_units(TdataType param, const std::string& note, TdataUnits& units, int& sign)
{
    if (param == dtTTIME || param == dtTOPO) {
        TdataUnits chosen = duMETERS;
        int depthSign = 1;
        if (!ui_.choose_units(note, chosen, depthSign)) return false;
        units = chosen;
        if (depthSign == 2) sign = -1;
    } else if (param == dtTOTMAG || param == dtRESMAG) {
        units = duGAMMAS;
    } else if (param == dtOBSGRAV || param == dtFREEAIR) {
        units = duMGALS;
    }
    return true;
}

bool ConviraRun::choose_input()
{
    ConvSettings& s = settings;
    FormatRequest request;
    request.caption = "Format of INPUT Data File(s)";
    // The three XYZ variants are a single entry in the format chooser, so each is mapped back to
    // dfXYZ.
    request.preselect = s.lastInFormat == dfXYA || s.lastInFormat == dfXYD || s.lastInFormat == dfXYS ? dfXYZ
                                                                                                      : s.lastInFormat;
    request.allowYXZOrder = true;
    FormatAnswer a;
    if (!ui_.choose_format(request, a)) return false;
    s.inFormat = a.format;
    s.inFormatName = a.name;
    s.yxzOrder = a.yxzOrder;
    s.inSign = 1;
    // Reset for each run, as an earlier magnetics or gravity input may have left it false.
    hydOutput_ = true;

    switch (s.inFormat) {
    case dfA93:
    case dfB93:
        s.inExt = s.inFormat == dfA93 ? ".a93" : ".b93";
        s.inParam = dtTOPO;
        s.inUnits = duMETERS;
        s.inNoValue = 999999;
        break;
    case dfA77:
    case dfM77T:
        s.inExt = s.inFormat == dfA77 ? ".a77" : ".m77t";
        // dtALL and duALL stand for the whole record; choose_output narrows them when the output
        // holds a single value.
        s.inParam = dtALL;
        s.inUnits = duALL;
        break;
    case dfXYZ: {
        s.inExt = ".xyz";
        int option = -1;
        // The range test protects the lookups in xyzFormats and xyzOptions, which have three
        // entries.
        if (!ui_.choose_option("Choose Format of INPUT XYZ file(s)", xyzOptions, option) || option < 0 || option > 2)
            return false;
        s.inFormat = xyzFormats[option];
        s.inFormatName = xyzOptions[static_cast<std::size_t>(option)];
        DataTypeRequest r;
        r.note = "Choose Geophysical Parameter in INPUT XYZ File";
        r.available = all_available(false);
        r.ttimeCaption = "Uncorrected Depth";
        r.topoCaption = "Corrected Depth / Elevation";
        r.surveyIdOff = true;
        DataTypeAnswer t;
        if (!ui_.choose_data_type(r, t)) return false;
        s.inParam = t.type;
        s.inParamField = t.field;
        if (!xyz_units(s.inParam, "Depth Units of INPUT XYZ File", s.inUnits, s.inSign)) return false;
        // Magnetics and gravity are no soundings.
        hydOutput_ = s.inUnits != duGAMMAS && s.inUnits != duMGALS;
        break;
    }
    default: break;  // each file is refused by the engine
    }

    FileChoice files;
    files.caption = "Select " + s.inFormatName + " File(s) to Re-Format (from single folder only)";
    files.folder = inFolder_;
    files.filter = s.inFormatName + " Files (*" + s.inExt + ");;All Files (*)";
    std::vector<std::string> chosen = prompts().choose_open_files(files);
    if (chosen.empty()) return false;
    s.inFiles = chosen;
    inFolder_ = extract_dir(chosen.front());
    // The suite's WORK folder is updated as soon as files are chosen, even if the run is cancelled
    // later; lastInFolder waits for the confirmation in proceed().
    if (!same_text(without_delim(inFolder_), s.lastInFolder)) {
        SuiteSettings& st = suite_settings();
        if (st.suiteIni) {
            st.suiteIni->write_string("Path", "WORK", inFolder_);
            ini_flush();
        }
    }
    s.inFolderName = extract_name(without_delim(inFolder_));
    return true;
}

bool ConviraRun::choose_output()
{
    ConvSettings& s = settings;
    FormatRequest request;
    request.caption = "Format of OUTPUT Data File(s)";
    request.output = true;
    request.hydEnabled = hydOutput_;
    FormatAnswer a;
    if (!ui_.choose_format(request, a)) return false;
    s.outFormat = a.format;
    s.outFormatName = a.name;
    s.outSign = 1;
    s.outHeaderExt.clear();

    switch (s.outFormat) {
    case dfA93:
    case dfB93:
        s.outExt = s.outFormat == dfA93 ? ".a93" : ".b93";
        s.outParam = dtTOPO;
        s.outUnits = duMETERS;
        // The input units must be narrowed from duALL along with the output's: convert_records
        // converts whenever the two differ, and these depths are metres already.
        if (s.inUnits == duALL) {
            s.inUnits = duMETERS;
            s.inNoValue = 999999;
        }
        break;
    case dfA77:
    case dfM77T:
        s.outExt = s.outFormat == dfA77 ? ".a77" : ".m77t";
        s.outParam = s.inParam;
        s.outUnits = s.inUnits;
        // Depths of these formats are metres; XYZ depths in feet or fathoms
        // are converted, not written as if they were metres.
        if ((s.outParam == dtTTIME || s.outParam == dtTOPO) && is_depth_units(s.inUnits)) s.outUnits = duMETERS;
        // Only a whole record brings survey headers along; the engine opens a header file only for
        // these two extensions.
        if (s.inParam == dtALL) s.outHeaderExt = s.outFormat == dfA77 ? ".h77" : ".h77t";
        break;
    case dfXYZ: {
        s.outExt = ".xyz";
        if (s.inParam == dtALL) {
            DataTypeAnswer t;
            if (!ui_.choose_data_type(whole_record_param("Choose MGD77/MGD77T Parameter for XYZ Output"), t))
                return false;
            // Replaces dtALL with the one parameter picked. settings_by_param must follow, since
            // the output parameter and units below are copied from the input's.
            s.inParam = t.type;
            settings_by_param(false);
        }
        s.outParam = s.inParam;
        s.outUnits = s.inUnits;
        int option = -1;
        if (!ui_.choose_option("Choose Format of OUTPUT XYZ file", xyzOptions, option) || option < 0 || option > 2)
            return false;
        s.outFormat = xyzFormats[option];
        s.outFormatName = xyzOptions[static_cast<std::size_t>(option)];
        // outUnits starts as the input's units and may be changed here for depths. Metres in and
        // feet out then differ, which makes the engine convert each value.
        if (!xyz_units(s.outParam, "Depth Units of OUTPUT XYZ File", s.outUnits, s.outSign)) return false;
        break;
    }
    case dfSHP:
        s.outExt = ".shp";
        s.outHeaderExt = ".dbf";
        // dfSHP is only the chooser's entry; choose_shapefile replaces it with the POINT or POINTZ
        // format that the engine tests for.
        return choose_shapefile();
    default: break;  // each file is refused by the engine
    }
    return true;
}

// Settles the shape type, the source of Z and the attribute fields for each input format.
// dbfParamCodes and dbfParamNames run parallel, one name for each code.
bool ConviraRun::choose_shapefile()
{
    ConvSettings& s = settings;
    auto pointz = [&] {
        s.outFormat = dfSHPT_POINTZ;
        s.outFormatName = "POINTZ Shapefile";
        s.shapeType = 11;
    };
    s.dbfParamCodes.clear();
    s.dbfParamNames.clear();
    switch (s.inFormat) {
    case dfA93:
    case dfB93:
        s.outParam = dtTOPO;
        s.outUnits = duMETERS;
        s.dbfParamCodes = {dtTOPO};
        s.dbfParamNames = {"Corr_Depth_meters"};
        pointz();
        break;
    case dfA77:
    case dfM77T: {
        DataTypeAnswer z;
        // Cancel is an answer here, not the end of the run: it gives a POINT shapefile with
        // parameter dtNONE, for which settings_by_param sets no units.
        if (ui_.choose_data_type(whole_record_param(
                                     "Choose MGD77/MGD77T Parameter for POINTZ Shapefile. Cancel for POINT "
                                     "(No Z Value) Shapefile"),
                                 z)) {
            s.inParam = z.type;
            pointz();
        } else {
            s.inParam = dtNONE;
            s.outFormat = dfSHPT_POINT;
            s.outFormatName = "POINT Shapefile";
            s.shapeType = 1;
        }
        // Set before settings_by_param, which changes the sign only for depths.
        s.outSign = 1;
        settings_by_param(true);
        s.outParam = s.inParam;
        s.outUnits = s.inUnits;
        DataTypeRequest r = whole_record_param("Choose MGD77 Parameter(s) to Include in Shapefile (DBF) File");
        r.mode = 2;
        r.available = all_available(true);
        DataTypeAnswer several;
        // Cancelling leaves both lists empty, and the shapefile is still made, without chosen
        // parameters in its table.
        if (ui_.choose_data_type(r, several)) {
            s.dbfParamCodes = several.codes;
            s.dbfParamNames = several.fields;
        }
        break;
    }
    case dfXYA:
    case dfXYD:
    case dfXYS:
        s.outParam = s.inParam;
        s.outUnits = s.inUnits;
        // Depth attributes of the table are metres, as from the other inputs.
        if ((s.outParam == dtTTIME || s.outParam == dtTOPO) && is_depth_units(s.inUnits)) s.outUnits = duMETERS;
        s.dbfParamCodes = {s.inParam};
        s.dbfParamNames = {s.inParamField};
        pointz();
        break;
    default: break;
    }
    // lastOutFormat changes only after a successful run, so the preset is left out when the last
    // one already made a shapefile.
    if (s.lastOutFormat != dfSHPT_POINT && s.lastOutFormat != dfSHPT_POINTZ) ui_.preset_meta_fields();
    return true;
}

// Fills outFiles with one name per input or with a single name; the engine tells the two cases
// apart by the list's size. The list must be empty on entry, since names are appended in the
// folder case.
bool ConviraRun::choose_output_names(std::string& outFolder)
{
    ConvSettings& s = settings;
    s.toSingleFile = ui_.single_file_checked();
    const bool several = s.inFiles.size() > 1;
    if (several && !s.toSingleFile) {
        std::string folder = prompts().choose_folder("Locate OUTPUT Folder for " + s.outFormatName + " Files",
                                                     outFolder);
        if (folder.empty()) return false;
        outFolder = with_trailing_delim(folder);
        for (const std::string& in : s.inFiles) s.outFiles.push_back(outFolder + stem_of(in) + s.outExt);
        s.outFolderName = extract_name(without_delim(outFolder));
        // With many outputs there is no single name to build on, so the metadata table is named
        // after the input folder.
        s.outStem = s.inFolderName;
        return true;
    }
    FileChoice c;
    c.caption = "Save Re-Formatted " + s.outFormatName + " File As";
    c.folder = outFolder;
    // Several inputs going into one file are offered the input folder's name, a single input its
    // own.
    c.fileName = (several ? s.inFolderName : stem_of(s.inFiles.front())) + s.outExt;
    c.filter = s.outFormatName + " Files (*" + s.outExt + ")";
    c.overwritePrompt = true;
    std::string chosen = prompts().choose_save_file(c);
    if (chosen.empty()) return false;
    s.outFiles = {chosen};
    outFolder = extract_dir(chosen);
    s.outFolderName = extract_name(without_delim(outFolder));
    s.outStem = stem_of(chosen);
    return true;
}

void ConviraRun::proceed()
{
    ConvSettings& s = settings;
    // The questions work on these copies; the remembered folders change only after the
    // confirmation below.
    inFolder_ = s.lastInFolder;
    outFolder_ = s.lastOutFolder;
    try {
        s.inFiles.clear();
        s.outFiles.clear();
        s.filesReformatted = 0;
        // Evaluated left to right, so the first cancelled question stops the ones after it.
        if (!choose_input() || !choose_output() || !choose_output_names(outFolder_)) return;

        const std::string text = "Reformat " + s.inExt + " file(s) in Folder   " + inFolder_ + "   to   " + s.outExt +
                                 " file(s) in Folder   " + outFolder_;
        if (prompts().message(MsgKind::Information, "Confirm", text, MsgButtons::OKCancel) != MsgAnswer::OK) return;
        s.lastInFolder = without_delim(inFolder_);
        s.lastOutFolder = without_delim(outFolder_);
        ui_.add_line(" ");
        ui_.add_line("Re-Format Folder   " + inFolder_ + "   TO   " + outFolder_);
        // The engine has already shown the cause; the exception adds the closing message and skips
        // the lines that remember the formats.
        if (!engine_.reformat_folder(inFolder_, outFolder_)) throw MyException("Re-Format Routine Failed!");
        ui_.add_line("Re-Format SUCCESSFULL!  " + std::to_string(s.filesReformatted) + " files reformatted.");
        info_box("Re-Format SUCCESSFULL!" + std::string(CRLF) + std::to_string(s.filesReformatted) +
                 " files reformatted.");
        s.lastInFormat = s.inFormat;
        s.lastOutFormat = s.outFormat;
    } catch (const JobCancelled&) {
        // The count is of files finished before the cancel.
        ui_.add_line("Re-Format Cancelled!  " + std::to_string(s.filesReformatted) + " files reformatted.");
    } catch (const std::exception& e) {
        ui_.add_line(message_of(e));
        error_box("MARVIK Convira ERROR: " + inFolder_ + "   to   " + outFolder_ + CRLF + message_of(e));
    }
}

}  // namespace marvik::convira
