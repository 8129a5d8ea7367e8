/*
 * Moves survey headers between stored field arrays and the controls of an edit form, for the
 * MGD77T header, its inventory extras and the airborne header. Static tables tie control names to
 * field indexes; the shown functions walk them to produce name and text pairs, and the put
 * functions ask a callback for a control's text by the same names and write it back. Code lists
 * read from disk feed the lookups that tell whether a typed or stored code is known. The functions
 * keep no state of their own beyond tables built once, so a caller owns the arrays and passes them
 * in.
 */
#include "programs/quarion/engine/header_forms.h"

#include "formats/mgd77t/header_file.h"
#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace marvik::quarion {

namespace {

// True for an existing regular file; a folder of that name gives false.
bool file_exists(const std::string& p)
{
    // The error_code overload turns a bad path or denied access into false, where the plain
    // overload would throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// A tooltip as written: its lines, joined by CR LF when shown.
struct TipLines {
    // The control's name, held as a bare pointer, so it has to outlive the entry; the string
    // literals used here do.
    const char* control;
    // An empty string is a valid entry and shows as a blank line, as in the tip of editParamSurv.
    std::vector<const char*> lines;
};

// The separator goes in front of each line but the first, so the text has no trailing CR LF, a
// single line comes back unchanged and no lines give an empty text.
std::string joined_lines(const std::vector<const char*>& lines)
{
    // The std::string around the line makes the + a string concatenation; two bare character
    // pointers could not be added.
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? CRLF : "") + std::string(lines[i]);
    return text;
}

// Keeps the order of the table and copies the texts, so the result no longer depends on the joined
// pieces.
std::vector<ControlTip> tips_of(const std::vector<TipLines>& tips)
{
    std::vector<ControlTip> out;
    for (const TipLines& t : tips) out.push_back({t.control, joined_lines(t.lines)});
    return out;
}

// The lines of a memo as the header fields take them.
std::vector<std::string> memo_lines(const std::string& text)
{
    // Splits at LF alone: a CR in front of it stays at the end of its line, so "a\r\nb" gives
    // "a\r" and "b".
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    // The rest after the last LF is pushed even when empty. An empty memo therefore gives one
    // empty line, not zero lines, and "a\n" gives "a" and "".
    lines.push_back(text.substr(from));
    return lines;
}

}  // namespace

// Returns one item per line of the file, blank lines included, so an item's index is its line
// position counted from zero. Trailing blanks are cut because the lookups compare whole strings;
// leading blanks stay and count in the comparison.
std::vector<std::string> read_code_list(const std::string& path)
{
    LineReader in;
    // errno is read right after the failed open, while it still describes that failure.
    if (!in.open(path)) throw MyException("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::vector<std::string> items;
    std::string line;
    while (in.next(line)) items.push_back(trim_right(line));
    // The loop also ends when reading breaks off, so this check keeps a half-read list from
    // passing for a complete one.
    if (in.failed()) throw MyException("Read error in \"" + path + "\"");
    return items;
}

// Picks the folder to load code lists from. The common folder is chosen just for the role "zqm",
// and then only if the probe file is found in it; otherwise the application data folder is
// returned without a look at what it holds.
std::string code_list_folder(const std::string& userRole, const std::string& commonFolder,
                             const std::string& appDataFolder, const std::string& probeFile)
{
    // Folder and file name are joined as they are, so commonFolder has to end with a path
    // separator.
    if (userRole == "zqm" && !commonFolder.empty() && file_exists(commonFolder + probeFile)) return commonFolder;
    return appDataFolder;
}

// Brings a typed platform type into the form "digit, blank, description" and reports through black
// whether it is acceptable. "Airship" becomes "9 Airship" and "3Aircraft" becomes "3 Aircraft".
// Empty text is returned empty and counts as acceptable.
std::string fix_plat_type_text(const std::string& text, const std::vector<std::string>& items, bool& black)
{
    std::string t = text;
    black = true;
    if (t.empty()) return t;
    // Text with no leading digit is taken as a free description under code 9. The 9 goes in
    // without a blank; the next step adds it if the text did not begin with one.
    if (!(t[0] >= '0' && t[0] <= '9')) t = "9" + t;
    // The size test comes first so that t[1] is not read for a lone digit. Inserting at position 1
    // is valid there too: "3" becomes "3 ".
    if (t.size() < 2 || t[1] != ' ') t.insert(1, " ");
    // Codes other than 9 must equal a list item character for character, trailing blanks included.
    // Code 9 is free text, so it is not looked up and needs just one character after the blank: "9
    // " is refused, "9 x" accepted.
    if (t[0] != '9') {
        black = false;
        for (const auto& i : items)
            if (i == t) black = true;
    } else {
        black = t.size() > 2 && t[1] == ' ';
    }
    return t;
}

// Row of the first item equal to value, or -1. The comparison is exact in case and blanks, and of
// duplicate items the first wins.
int code_index(const std::vector<std::string>& items, const std::string& value)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == value) return static_cast<int>(i);
    return -1;
}

// Looks up a stored code and flags one that the list lacks. An empty code is no mismatch, so it
// returns the default choice before the lookup; a code that is absent gives row -1 with the flag
// set.
CodeChoice known_code(const std::vector<std::string>& items, const std::string& code)
{
    if (code.empty()) return {};
    const int row = code_index(items, code);
    return {row, row < 0};
}

// Maps the stored letter to a choice number: "Y" is 0, "N" is 1, and everything else, lower case
// and empty included, is -1 for no choice. The put functions take the same numbers back.
int publish_choice(const std::string& publish) { return publish == "Y" ? 0 : publish == "N" ? 1 : -1; }

// ------------------------------------------------------------ MGD77T header

const std::vector<std::vector<HeaderControl>>& mgd77t_rows()
{
    // Rows under the sixteen heading labels.
    static const std::vector<std::vector<HeaderControl>> rows{
        {{"editSurvId", 24, h77SURVEY_ID, 0, true},
         {"editAcronym", 6, -1, 0, true},
         {"editZelkId", 8, h77CENTER_ID, 0, true},
         {"editParamSurv", 8, h77PARAMS_CO, 0, false},
         {"editCreateDate", 8, h77DATE_CREAT, 0, false},
         {"ComboBoxInsts", 80, h77INST_SRC, 0, false}},
        {{"ComboBoxCountries", 64, h77COUNTRY, 0, false},
         {"ComboBoxPlatforms", 48, h77PLATFORM, 0, false},
         {"ComboBoxPlatType", 26, -1, 0, false},
         {"editChief", 96, h77CHIEF, 0, false}},
        {{"editProject", 96, h77PROJECT, 0, false}, {"editFunding", 64, h77FUNDING, 0, false}},
        {{"editStartDate", 8, h77DATE_DEP, 0, false},
         {"editStartPort", 48, h77PORT_DEP, 0, false},
         {"editEndDate", 8, h77DATE_ARR, 0, false},
         {"editEndPort", 48, h77PORT_ARR, 0, false}},
        {{"editNavInstrument", 96, h77NAV_INSTR, 0, false}, {"editPosMethod", 96, h77POS_INFO, 0, false}},
        {{"editBathInstrument", 96, h77BATH_INSTR, 0, false}, {"editBathAdd", 96, h77BATH_ADD, 0, false}},
        {{"editMagInstrument", 96, h77MAG_INSTR, 0, false}, {"editMagAdd", 96, h77MAG_ADD, 0, false}},
        {{"editGravInstrument", 96, h77GRAV_INSTR, 0, false}, {"editGravAdd", 96, h77GRAV_ADD, 0, false}},
        {{"editSeisInstrument", 96, h77SEIS_INSTR, 0, false}, {"editSeisFormats", 96, h77SEIS_FRMTS, 0, false}},
        {{"editTopLat", 6, h77LAT_TOP, 6, false},
         {"editBottomLat", 6, h77LAT_BOTTOM, 6, false},
         {"editLeftLon", 7, h77LON_LEFT, 7, false},
         {"editRightLon", 7, h77LON_RIGHT, 7, false}},
        {{"editBathDigRate", 8, h77BATH_DRATE, 5, false},
         {"editBathSampRate", 24, h77BATH_SRATE, 0, false},
         {"editBathSoundVel", 8, h77SOUND_VEL, 7, false},
         {"editBathDatumCode", 2, h77VDATUM_CO, 0, false},
         {"editBathInterpolate", 80, h77BATH_INTRP, 0, false}},
        {{"editMagDigRate", 8, h77MAG_DRATE, 5, false},
         {"editMagSampRate", 8, h77MAG_SRATE, 0, false},
         {"editMagTowDist", 6, h77MAG_TOWDST, 4, false},
         {"editMagSensorDepth", 6, h77MAG_SNSDEP, 6, false},
         {"editMagSensorSep", 6, h77MAG_SNSSEP, 0, false},
         {"editMagRefFieldCode", 2, h77M_REFFL_CO, 0, false},
         {"editMagRefField", 48, h77MAG_REFFLD, 0, false},
         {"editMagResMethod", 96, h77MAG_RF_MTH, 0, false}},
        {{"editGravDigRate", 8, h77GRAV_DRATE, 5, false},
         {"editGravSampRate", 8, h77GRAV_SRATE, 2, false},
         {"editGravFormulaCode", 1, h77G_FORMU_CO, 0, false},
         {"editGravFormula", 48, h77GRAV_FORMU, 0, false},
         {"editGravRefSysCode", 1, h77G_RFSYS_CO, 0, false},
         {"editGravRefSys", 48, h77GRAV_RFSYS, 0, false},
         {"editGravCorrect", 96, h77GRAV_CORR, 0, false}},
        {{"editGravValStart", 9, h77G_ST_DEP_G, 8, false},
         {"editGravBaseStart", 96, h77G_ST_DEP, 0, false},
         {"editGravValEnd", 9, h77G_ST_ARR_G, 8, false},
         {"editGravBaseEnd", 96, h77G_ST_ARR, 0, false}},
        {{"editNum10Ids", 3, h77IDS_10_NUM, 0, false}},
        {},
    };

    return rows;
}

// One heading per row of mgd77t_rows, matched by index, so a row added or moved there needs the
// same change here. The last heading stands over an empty row, since the additional documentation
// is read from a memo and not from a table control.
const char* const mgd77tHeadings[mgd77tRowCount] = {
    "Survey Id                      ZELK Num  bmghd  cr-date   source institution",
    "country                          platform name              c type          chief scientist(s)",
    "Project, cruise and leg                                                 funding",
    "date     departure port                                  date      arrival port",
    "navigation instrumentation                             geodetic datum / positioning",
    "bathymetry instrumentation                                additional forms of bathymetry data",
    "magnetics instrumentation                                 additional forms of magnetics data",
    "gravity instrumentation                                   additional forms of gravity data",
    "seismic instrumentation                                   formats of seismic data",
    "top lat   bottom lat  left lon   right lon",
    "dig rate  samp rate  sound vel dcode bathymetry interpolation scheme",
    "dig rate srate tow  s-dpth  s-sep code  mag ref field       method of deriving residual field",
    "dig rate srate code  gravity formula   code  reference sys.    gravity corrections applied",
    "base g   grav  dep. base station  description             base g    grav arr. base station description",
    "#                      10-degree area identifiers",
    "additional documentation"};

// The row number equals the platform type code, so the order is fixed. Row 0 stands for no code
// and is the one text without a leading digit.
const char* const platTypeItems[10] = {
    "Unspecified",  "1 Ship (surface) ", "2 Submersible ",        "3 Aircraft",       "4 Bouy", "5 Mobile Land",
    "6 Fixed Land", "7 Deep Tow",        "8 Anchored (seafloor)", "9 Other (specify)"};

namespace {

// The tooltips of the MGD77T header's controls, line by line.
const std::vector<TipLines> mgd77tTipLines{
    {"editSurvId",
     {"Identifier supplied by the contributing organization, else",
      "given by ZELK in a manner which represents the survey data. It",
      "consists of up to 24 (uppercase) Alphanumeric characters with - or / allowed."}},
    {"editZelkId",
     {"A unique 8-character identifier assigned by ZELK to each survey in the database.",
      "The scheme for numbering is as follows:", "The first 2 characters identify the source",
      "The first 4 characters identify the platform", "The last 4 digits are assigned consecutively"}},
    {"editCreateDate", {"Date (YYYYMMDD) when digital data records were last altered"}},
    {"ComboBoxInsts",
     {"Institution, agency or other group which collected the data,",
      "or occasionally the group which contributed the data to ZELK"}},
    {"ComboBoxCountries", {"Country which originally collected the survey data"}},
    {"ComboBoxPlatforms", {"Name(s) of ship, aircraft, etc. which collected the survey data"}},
    {"editStartDate", {"Starting date of this survey formatted as YYYYMMDD (Year,Month,Day)"}},
    {"editEndDate", {"Ending date of this survey formatted as YYYYMMDD (Year,Month,Day)"}},
    {"editAcronym",
     {"MARVIK covers several geophysical database types.", "Each database has a digital exchange format which includes",
      "both Survey Documentation (the Header) and data records.",
      "For Marine Trackline data:", "MGD77T - Marine Geophysical Data Format 1977"}},
    {"editParamSurv",
     {"The geophysical parameters collected during this survey.", "The 5 fields for MGD77 Headers are as follows:",
      "bathymetry", "magnetics", "gravity", "high resolution seismics", "deep penetration seismics", "",
      "The codes for each parameter are:", "0 - unspecified", "1 - Parameter NOT surveyed",
      "3 - Parameter surveyed, not contained in file", "5 - Parameter surveyed contained in file"}},
    {"ComboBoxPlatType",
     {"The Platform Type Code, followed by a plain language description,",
      "details the type of platform which collected the data:", "Unspecified (leave blank)", "1 - Ship (surface)",
      "2 - Submersible", "3 - Aircraft", "4 - Buoy", "5 - Mobile Land", "6 - Fixed Land", "7 - Deep Tow",
      "8 - Anchored (seafloor)", "9 - Other (specify here)"}},
    {"editChief", {"Chief Scientist or Hydrogapher, often the final source for information about the survey"}},
    {"editProject",
     {"Descriptive name for a survey or set of surveys,", "as given by the collecting organization. This may",
      "contain abbreviations and/or plain language descriptions."}},
    {"editFunding", {"Source of funds for data collection and data reduction"}},
    {"editStartPort", {"Sarting place of survey, including city and country if known"}},
    {"editEndPort", {"Ending place of survey, including city and country if known"}},
    {"editNavInstrument",
     {"Instrumentation used determining geographic (latitude/longitude)",
      "positioning of the platform. (e.g. Sattelite/Loran-A/Sextant)"}},
    {"editPosMethod",
     {"Geographic datum used, if known, and the method of determining",
      "geographic positioning.(e.g. WGS84/PRIM:SAT, SEC:LORAN A)"}},
    {"editBathInstrument",
     {"Instrument(s) used in aquisition of bathymetry,", "including information such as frequency,",
      "beam width and sweep speed of recorder"}},
    {"editBathAdd",
     {"Additional forms bathymetry data available, not", "necessarily at ZELK. (e.g. microfilm, analog strip)"}},
    {"editMagInstrument",
     {"Instrument(s) used in aquisition of magnetics,", "including relevant specifications and model if known",
      "(e.g. Proton Mag GEOMETRICS G-801)"}},
    {"editMagAdd",
     {"Additional forms magnetics data available, not", "necessarily at ZELK. (e.g. microfilm, analog strip)"}},
    {"editGravInstrument",
     {"Instrument(s) used in aquisition of gravity,", "including relevant specifications and model if known",
      "(e.g., \"L and R S-26\")"}},
    {"editGravAdd",
     {"Additional forms gravity data available, not", "necessarily at ZELK. (e.g. microfilm, analog strip)"}},
    {"editSeisInstrument",
     {"Instrument(s) used in aquisition of seismics,", "including the size of the sound source, the recording",
      "frequency filters, and the number of channels.", "(e.g., \"1700 cu. in., AIRGUN, 8-62 Hz, 36 CHANNELS\")"}},
    {"editSeisFormats",
     {"All formats which the seismic data was saved in", "(e.g. digital SEG-Y, Sections on microfilm)"}},
};

}  // namespace

// Joins the tip lines on the first call and returns the same list afterwards, so the reference
// stays valid. The source table is a global of this file, built at program start; a call from
// another file's static initializer could come before it exists.
const std::vector<ControlTip>& mgd77t_tips()
{
    static const std::vector<ControlTip> tips = tips_of(mgd77tTipLines);
    return tips;
}

// Tells combo boxes from edit boxes by the name prefix alone, so a combo box in the table must
// have a name that starts with "ComboBox". Searching backwards from position 0 tests only the
// start of the name. The name must not be null.
bool is_combo_control(const char* name) { return std::string(name).rfind("ComboBox", 0) == 0; }

// Eight units per character plus 14, held between 40 and 340. A length of 2 gives 30 and is raised
// to 40, 24 gives 206, and 96 gives 782 and is cut to 340; the upper limit takes effect from 41
// characters on.
int header_box_width(int maxLength) { return std::clamp(maxLength * 8 + 14, 40, 340); }

// Pairs control names with field texts in table order. The platform type is not among them, since
// its text is made of two fields; mgd77t_plat_type_text supplies it.
std::vector<ShownText> mgd77t_shown(const Th77tsRay& f)
{
    std::vector<ShownText> shown;
    for (const auto& row : mgd77t_rows())
        for (const HeaderControl& c : row) {
            // A negative field marks a control with no single field behind it. It must be skipped
            // before the index is used, as the cast would turn -1 into a huge one.
            if (c.field < 0) continue;
            const std::string& value = f[static_cast<std::size_t>(c.field)];
            // A positive cut limits the text to that many leading characters, zero shows the whole
            // value. With a cut of 5, "12.3456" shows as "12.34"; a value shorter than the cut is
            // left as it is.
            shown.push_back({c.name, c.cut > 0 ? value.substr(0, static_cast<std::size_t>(c.cut)) : value});
        }
    return shown;
}

// Code, blank and description, as in "3 Aircraft". With both fields empty the result is a single
// blank, not an empty text; put_mgd77t_fields trims it away before splitting.
std::string mgd77t_plat_type_text(const Th77tsRay& f) { return f[h77PLAT_TYPCO] + " " + f[h77PLAT_TYP]; }

// Fills the header from the form, first the fields with rules of their own, then the rest in table
// order, last the two memos. text returns a control's content by name. ndx follows the work as the
// one-based number of the current field, so a caller can tell how far it got if a conversion
// throws; the fields written up to then stay changed.
void put_mgd77t_fields(Th77tsRay& f, int& ndx, const ControlText& text)
{
    auto put = [&](int field, const std::string& v) {
        ndx = field + 1;
        f[static_cast<std::size_t>(field)] = v;
    };
    put(h77SURVEY_ID, trim_right(text("editSurvId")));
    // The format field is a constant and does not depend on the form.
    put(h77FORMAT_77, "MGD77T");
    put(h77CENTER_ID, trim_right(text("editZelkId")));
    put(h77PARAMS_CO, h77t_params_field(text("editParamSurv")));
    // The combo text carries two fields: after trimming, the first character is the code and
    // everything from the third on is the description. "3 Aircraft" gives "3" and "Aircraft"; an
    // empty box gives two empty fields.
    const std::string type = trim(text("ComboBoxPlatType"));
    const std::string typeCode = type.substr(0, 1);
    // Code 0 is stored as an empty field, the same as no code.
    put(h77PLAT_TYPCO, typeCode == "0" ? std::string() : typeCode);
    // The length test is needed because substr(2) throws on a text shorter than two characters.
    put(h77PLAT_TYP, type.size() > 2 ? type.substr(2) : std::string());
    for (const auto& row : mgd77t_rows())
        for (const HeaderControl& c : row) {
            // The three named fields were written above in their own way and would be overwritten
            // here with merely trimmed text. Controls without a field are passed over as well.
            if (c.field < 0 || c.field == h77SURVEY_ID || c.field == h77CENTER_ID || c.field == h77PARAMS_CO) continue;
            std::string v = trim(text(c.name));
            // Set ahead of the conversions below, so that ndx already names this field if one of
            // them throws; put would set it too late.
            ndx = c.field + 1;
            switch (c.field) {
            case h77DATE_DEP:
            // Dates, bounds, codes and the id count each go through their own converter; fields
            // not listed are stored as trimmed text.
            case h77DATE_ARR: v = h77t_date_field(v); break;
            case h77LAT_TOP:
            // The flag tells latitude, true, from longitude, false.
            case h77LAT_BOTTOM: v = h77t_bound_field(v, true); break;
            case h77LON_LEFT:
            case h77LON_RIGHT: v = h77t_bound_field(v, false); break;
            case h77VDATUM_CO:
            // The code converter gets the control's text as typed, not the trimmed copy used for
            // the others.
            case h77M_REFFL_CO: v = h77t_code_field(text(c.name)); break;
            case h77IDS_10_NUM: v = h77t_count_field(v); break;
            default: break;
            }
            put(c.field, v);
        }
    // The ten-degree ids and the additional documentation come from memos that are not in the row
    // table, so they are stored after the loop, split into lines.
    put(h77IDS_10DEG, h77t_ten_degree_ids_field(memo_lines(text("Memo10degIds"))));
    put(h77ADD_DOC, h77t_add_doc_field(memo_lines(text("MemoAddDoc"))));
}

// ------------------------------------------------------------ marine extras

namespace {

// Extras follow one another in the line from h77tsDATE_ADDED on, so eINST_SHORT, with value 1,
// sits one place after it.
constexpr int extra_index(int extra) { return h77tsDATE_ADDED + extra; }  // index of an inventory extra
// Offsets of the extras, so the order must equal their order in the stored line. Code below also
// counts on runs: the ten ePARAM values are consecutive, and each eMILES value directly follows
// its eCOUNT. Inserting a name in the middle moves every later field.
enum Extra : int {
    eDATE_ADDED,
    eINST_SHORT,
    ePARAM_ALL,
    ePARAM_BATH,
    ePARAM_MAG,
    ePARAM_GRAV,
    ePARAM_SCSEIS,
    ePARAM_MCSEIS,
    ePARAM_SUBBOTTOM,
    ePARAM_SS,
    ePARAM_REFR,
    ePARAM_PTID,
    eAVE_SPEED,
    eBATH_CORR_CO,
    eSTART_YR,
    eEND_YR,
    eCOUNT_ALL,
    eMILES_ALL,
    eCOUNT_BATH,
    eMILES_BATH,
    eCOUNT_MAG,
    eMILES_MAG,
    eCOUNT_GRAV,
    eMILES_GRAV,
    eCOUNT_SCSEIS,
    eMILES_SCSEIS,
    eCOUNT_MCSEIS,
    eMILES_MCSEIS,
    eCOUNT_SUBBOTTOM,
    eMILES_SUBBOTTOM,
    eCOUNT_SS,
    eMILES_SS,
    eCOUNT_REFR,
    eMILES_REFR,
    eCOUNT_PTID,
    eMILES_PTID,
    ePUBLISH,
    ePREVIOUS_STATE
};

}  // namespace

// In the order of ePARAM_ALL to ePARAM_PTID, because a combo's index is added to ePARAM_ALL to
// find its field.
const char* const paramCombos[10] = {"ComboBoxPARAM_ALL",       "ComboBoxPARAM_BATH",   "ComboBoxPARAM_MAG",
                                     "ComboBoxPARAM_GRAV",      "ComboBoxPARAM_SCSEIS", "ComboBoxPARAM_MCSEIS",
                                     "ComboBoxPARAM_SUBBOTTOM", "ComboBoxPARAM_SS",     "ComboBoxPARAM_REFR",
                                     "ComboBoxPARAM_PTID"};

// The index is the number that mgd77tx_shown puts in paramChoice, so "DIGITAL" has to stay at 2.
const char* const paramChoiceItems[4] = {"", "ANALOG", "DIGITAL", "ANA+DIG"};

// Collects what the extras form displays: edit texts by control name, and the rows for the
// parameter combos and the publish choice.
ExtrasShown mgd77tx_shown(const Th77tsRay& f)
{
    // Returns a reference into f, so reading a field makes no copy.
    auto F = [&](int extra) -> const std::string& { return f[static_cast<std::size_t>(extra_index(extra))]; };
    ExtrasShown s;
    s.edits.push_back({"editAddDate", F(eDATE_ADDED)});
    for (int i = 0; i < 10; ++i) {
        const std::string& v = F(ePARAM_ALL + i);
        // A value outside the three known words falls to 0, the blank choice, and is not reported.
        s.paramChoice[i] = v == "ANALOG" ? 1 : v == "DIGITAL" ? 2 : v == "ANA+DIG" ? 3 : 0;
    }
    // Extras shown unchanged, one field to one control. The seismic boxes take the PTID totals;
    // the single-channel, multichannel and subbottom counts have no box in this list.
    const std::pair<const char*, int> plain[] = {{"editAveSpeed", eAVE_SPEED},   {"editCpCode", eBATH_CORR_CO},
                                                 {"editNavCount", eCOUNT_ALL},   {"editNavMiles", eMILES_ALL},
                                                 {"editBathCount", eCOUNT_BATH}, {"editBathMiles", eMILES_BATH},
                                                 {"editMagCount", eCOUNT_MAG},   {"editMagMiles", eMILES_MAG},
                                                 {"editGravCount", eCOUNT_GRAV}, {"editGravMiles", eMILES_GRAV},
                                                 {"editSeisCount", eCOUNT_PTID}, {"editSeisMiles", eMILES_PTID},
                                                 {"editStartYear", eSTART_YR},   {"editEndYear", eEND_YR}};
    for (const auto& [name, extra] : plain) s.edits.push_back({name, F(extra)});
    // One box serves two kinds of survey: the SS value is shown, and the REFR value only if SS is
    // empty. Count and miles are decided separately, and a stored "0" is not empty, so it hides
    // the REFR value.
    s.edits.push_back({"editSsrefCount", F(eCOUNT_SS).empty() ? F(eCOUNT_REFR) : F(eCOUNT_SS)});
    s.edits.push_back({"editSsrefMiles", F(eMILES_SS).empty() ? F(eMILES_REFR) : F(eMILES_SS)});
    s.publish = publish_choice(F(ePUBLISH));
    s.shortInst = F(eINST_SHORT);
    return s;
}

// Built once on the first call: fixed texts first, then a count tip and a miles tip for each of
// six data kinds.
const std::vector<ControlTip>& mgd77tx_tips()
{
    static const std::vector<ControlTip> tips = [] {
        std::vector<ControlTip> t = tips_of(
            {{"editAddDate", {"Date Survey was Added/Replaced in system"}},
             {"editStartYear", {"Start Year of Survey (Required)", "ENTER FOR SURVEY DATA WITH NO DATES IN RECORDS"}},
             {"editEndYear", {"End Year of Survey (Required)"}},
             {"editAveSpeed", {"Average speed in Knots"}},
             {"editInvPts", {"Number of Inventory Records (excluding 9s rec) for this Survey"}},
             {"editCpCode",
              {"Bathymetry Sound Velocity Correction Procedure Code (most prevalent):",
               "01-55  Matthews Zones with zone", "59     Matthews Zones, no zone", "60     S. Kuwahara Formula",
               "61     Wilson Formula", "62     Del Grosso Formula", "63     Carters Tables",
               "88     Other (see Add. Doc.)", "99     Unspecified"}}});
        // The stem is the middle of the control name, so "Bath" yields editBathCount and
        // editBathMiles, the names mgd77tx_shown uses.
        const std::pair<const char*, const char*> counts[] = {{"Nav", "Navigation (total) Records"},
                                                              {"Bath", "Bathymetry"},
                                                              {"Mag", "Magnetics"},
                                                              {"Grav", "Gravity"},
                                                              {"Seis", "Seismics"},
                                                              {"Ssref", "SideScan/Refraction"}};
        for (const auto& [stem, what] : counts) {
            const std::string w(what);
            // Keeps the word from appearing twice: "Bathymetry" becomes "Number of Bathymetry
            // Records in Survey", while the navigation text already contains "Records" and is used
            // as it is.
            const bool records = w.find("Records") != std::string::npos;
            t.push_back(
                {std::string("edit") + stem + "Count", "Number of " + (records ? w : w + " Records") + " in Survey"});
            t.push_back({std::string("edit") + stem + "Miles", "Nautical Miles of " + w + " in Survey"});
        }
        return t;
    }();
    return tips;
}

// Writes the extras back from the form, trimmed but not checked, with ndx as the one-based index
// of the last field written. Extras without a put here, such as ePARAM_PTID, keep what f already
// held.
void put_mgd77tx_fields(Th77tsRay& f, int& ndx, const ControlText& control, int publish)
{
    auto put = [&](int extra, const std::string& v) {
        ndx = extra_index(extra) + 1;
        f[static_cast<std::size_t>(extra_index(extra))] = v;
    };
    auto text = [&](const char* name) { return trim(control(name)); };
    // Covers ePARAM_ALL to ePARAM_REFR, using the shared order of the combos and the enum.
    for (int i = 0; i < 9; ++i) put(ePARAM_ALL + i, text(paramCombos[i]));
    put(eDATE_ADDED, text("editAddDate"));
    put(eAVE_SPEED, text("editAveSpeed"));
    put(eBATH_CORR_CO, text("editCpCode"));
    const std::pair<int, const char*> counts[] = {{eCOUNT_ALL, "editNavCount"},   {eMILES_ALL, "editNavMiles"},
                                                  {eCOUNT_BATH, "editBathCount"}, {eMILES_BATH, "editBathMiles"},
                                                  {eCOUNT_MAG, "editMagCount"},   {eMILES_MAG, "editMagMiles"},
                                                  {eCOUNT_GRAV, "editGravCount"}, {eMILES_GRAV, "editGravMiles"},
                                                  {eCOUNT_PTID, "editSeisCount"}, {eMILES_PTID, "editSeisMiles"}};
    for (const auto& [extra, name] : counts) put(extra, text(name));
    // The form has a single pair of seismic boxes, but three seismic kinds have totals of their
    // own; these are derived from that pair and the kind's combo.
    const std::pair<int, const char*> seismic[] = {{eCOUNT_SCSEIS, "ComboBoxPARAM_SCSEIS"},
                                                   {eCOUNT_MCSEIS, "ComboBoxPARAM_MCSEIS"},
                                                   {eCOUNT_SUBBOTTOM, "ComboBoxPARAM_SUBBOTTOM"}};
    for (const auto& [extra, name] : seismic) {
        const std::string p = control(name);
        const bool digital = p == "DIGITAL" || p == "ANA+DIG";
        // A kind with digital data gets the full seismic totals, the others "0". With 1200
        // records, 85 miles, SCSEIS "DIGITAL" and MCSEIS "ANALOG", the first stores 1200 and 85,
        // the second 0 and 0. Two digital kinds both get the full figures; nothing is split.
        put(extra, digital ? text("editSeisCount") : "0");
        // The miles are reached as count plus one, which holds as long as the enum keeps each pair
        // together.
        put(extra + 1, digital ? text("editSeisMiles") : "0");
    }
    put(eSTART_YR, text("editStartYear"));
    put(eEND_YR, text("editEndYear"));
    // With neither choice made, the stored letter stays as it was; put_mag88t_fields throws in
    // that case.
    if (publish == 0) put(ePUBLISH, "Y");
    else if (publish == 1)
        put(ePUBLISH, "N");
    put(ePREVIOUS_STATE, "N");
    put(eINST_SHORT, trim_right(control("ComboBoxShortInsts")));
}

// ------------------------------------------------------------ airborne line

const std::vector<AirField>& mag88t_fields()
{
    // Fields of the airborne form in display order. Extras are given as offsets from
    // h88tsDATE_ADDED; offset 1, the project id, is left out because mag88t_shown hands it over
    // separately, as it does the publish letter.
    static const std::vector<AirField> airFields{{h88SURVEY_ID, 24, true},        {h88PARAMS_CO, 10, false},
                                                 {h88DATE_CREAT, 8, true},        {h88INST_SRC, 80, false},
                                                 {h88COUNTRY, 64, false},         {h88PLATFORM, 48, false},
                                                 {h88PLAT_TYP, 48, false},        {h88CHIEF, 96, false},
                                                 {h88PROJECT, 96, false},         {h88DATE_DEP, 8, false},
                                                 {h88PORT_DEP, 48, false},        {h88DATE_ARR, 8, false},
                                                 {h88PORT_ARR, 48, false},        {h88POS_INFO, 96, false},
                                                 {h88LAT_TOP, 8, true},           {h88LAT_BOTTOM, 8, true},
                                                 {h88LON_LEFT, 9, true},          {h88LON_RIGHT, 9, true},
                                                 {h88TRK_SPACE, 48, false},       {h88NOM_ALT, 48, false},
                                                 {h88NOM_SPEED, 48, false},       {h88TOTAL_OBS, 8, true},
                                                 {h88TOTAL_DIST, 9, true},        {h88INSTRUMENT, 96, false},
                                                 {h88SAMP_RATE, 48, false},       {h88TOW_DIST, 48, false},
                                                 {h88SENSITIV, 48, false},        {h88REF_FIELD, 48, false},
                                                 {h88tsDATE_ADDED, 8, true},      {h88tsDATE_ADDED + 2, 8, false},
                                                 {h88tsDATE_ADDED + 3, 8, false}, {h88tsDATE_ADDED + 4, 8, false},
                                                 {h88tsDATE_ADDED + 5, 8, false}, {h88tsDATE_ADDED + 6, 8, false},
                                                 {h88tsDATE_ADDED + 7, 4, false}, {h88tsDATE_ADDED + 8, 4, false},
                                                 {h88tsDATE_ADDED + 9, 94, true}, {h88tsDATE_ADDED + 10, 119, true}};
    return airFields;
}

// Builds the control's name from the inventory field name. Showing and storing both go through
// here, so the two sides agree on names. field must be a valid index into the name table, as it is
// not checked.
std::string mag88t_control(int field)
{
    return "Edit" + std::string(Mag88InventoryFieldNames[static_cast<std::size_t>(field)]);
}

// Text beside the control: the field name, but for two fields. The changes touch the label alone;
// mag88t_control still uses the plain field name.
std::string mag88t_label(int field)
{
    std::string label(Mag88InventoryFieldNames[static_cast<std::size_t>(field)]);
    if (field == h88COUNTRY) label += " ";
    if (field == h88TOTAL_DIST) label = "Nautical Miles";
    return label;
}

const char* const mag88tParamsTip =
    "Index Code (Parameter)\r\n\r\n1  T  (Total Field)\r\n2  R  (Residual Field)\r\n"
    "3  X  (North Vector Component)\r\n4  Y  (East Vector Component)\r\n5  Z  (Vertical Component)\r\n"
    "6  D  (Magnetic Declination)\r\n7  H  (Horizontal Intensity)\r\n8  I  (Magnetic Inclination)\r\n"
    "9  E  (Electromagnetics)\r\n10 O (Other (e.g. radiometrics))";

// Turns one survey's line into display texts. It works on a trimmed copy, so raw stays untouched
// and its original blanks can still be read.
AirShown mag88t_shown(const Th88tsRay& raw)
{
    Th88tsRay f;
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = trim(raw[i]);
    AirShown s;
    s.surveyId = f[h88SURVEY_ID];
    for (const AirField& a : mag88t_fields()) {
        // Every field shows this survey's value, empty where it has none:
        // a value left from the survey viewed before would pass for its own.
        const std::string& v = f[static_cast<std::size_t>(a.field)];
        // The parameter codes come from the untrimmed line, so leading blanks stay and the
        // characters keep their positions.
        s.edits.push_back({mag88t_control(a.field), a.field == h88PARAMS_CO ? raw[h88PARAMS_CO] : v});
    }
    s.addDoc = f[h88ADD_DOC];
    s.project = f[h88tsPROJECT_ID];
    // Underscores in the stored project id are shown as blanks, so "EAST_COAST" appears as "EAST
    // COAST", and that is the spelling then looked up in the project list.
    for (char& c : s.project)
        if (c == '_') c = ' ';
    s.publish = publish_choice(f[h88tsPUBLISH]);
    return s;
}

// Finds the list row of a project. An unknown project gives row -1 and a note with its name; an
// empty one gives row -1 without the note.
ProjectChoice mag88t_project_choice(const std::vector<std::string>& items, const std::string& project)
{
    ProjectChoice c;
    c.row = code_index(items, project);
    if (c.row < 0 && !project.empty()) c.note = "Note: Input PROJECT_ID Not in Aeromag Project Codes File: " + project;
    return c;
}

// Joins header and extras into one line: header field i stays at i, extra i lands at h.size() + i.
// The line must have room for both, as the loops do not check it.
Th88tsRay mag88t_line(const Th88tRay& h, const Th88txRay& x)
{
    Th88tsRay f;
    for (std::size_t i = 0; i < h.size(); ++i) f[i] = h[i];
    for (std::size_t i = 0; i < x.size(); ++i) f[h.size() + i] = x[i];
    return f;
}

// Checks the airborne form and stores it in header and extras. The first rule broken throws and
// ends the work, and since fields are written along the way, h and x may already be partly changed
// by then.
void put_mag88t_fields(Th88tRay& h, Th88txRay& x, const Mag88tPut& in)
{
    auto text = [&](int field) { return trim(in.text(mag88t_control(field))); };
    const int X = h88tsDATE_ADDED;  // index of the first extra in the line
    // The survey id is stored in upper case, whatever was typed.
    h[h88SURVEY_ID] = upper_ascii(text(h88SURVEY_ID));
    h[h88PARAMS_CO] = h88t_params_field(in.text(mag88t_control(h88PARAMS_CO)));
    // The creation date comes from the stored header, not from its read-only box.
    const std::string created = trim(h[h88DATE_CREAT]);
    // Checked before it is stored, so a date refused with an exception leaves the header's own
    // value in place.
    check_h88t_date_creat(created);
    h[h88DATE_CREAT] = created;
    // The callback is optional; when set, it receives the checked date so the form can display it.
    if (in.showCreated) in.showCreated(created);
    // Source institution, platform type and project are required. They are tested before the copy
    // loop, so a blank one does not overwrite the stored value.
    if (text(h88INST_SRC).empty()) throw MyException("Empty INST_SRC, Enter Source Institution");
    if (text(h88PLAT_TYP).empty()) throw MyException("Empty PLAT_TYP, Enter platform type (e.g. Airplane)");
    if (text(h88PROJECT).empty()) throw MyException("Empty PROJECT, Enter verbose Project (or use PROJECT_ID");
    // Fields stored as plain trimmed text. Survey id, parameter codes, creation date and
    // additional documentation are not in this list because they have steps of their own.
    for (int field : {h88INST_SRC,  h88COUNTRY,   h88PLATFORM, h88PLAT_TYP,  h88CHIEF,     h88PROJECT,    h88DATE_DEP,
                      h88PORT_DEP,  h88DATE_ARR,  h88PORT_ARR, h88POS_INFO,  h88LAT_TOP,   h88LAT_BOTTOM, h88LON_LEFT,
                      h88LON_RIGHT, h88TRK_SPACE, h88NOM_ALT,  h88NOM_SPEED, h88TOTAL_OBS, h88TOTAL_DIST, h88INSTRUMENT,
                      h88SAMP_RATE, h88TOW_DIST,  h88SENSITIV, h88REF_FIELD})
        h[static_cast<std::size_t>(field)] = text(field);
    h[h88ADD_DOC] = h88t_add_doc_field(memo_lines(in.text("MemoADD_DOC")));
    // x is indexed from its own start, the controls from X in the joined line, so x[n] belongs to
    // the control of field X + n.
    x[0] = text(X);  // DATE_ADDED
    const std::string project = trim(in.project);
    if (project.empty()) throw MyException("ERROR, ComboBoxPROJECT_id Field is Empty!");
    // The project must be in the list. List items are trimmed for the comparison, but case and
    // inner blanks must match; an empty list refuses every project.
    bool known = false;
    for (const std::string& item : in.projectItems)
        if (trim(item) == project) known = true;
    if (!known) throw MyException(std::string("ERROR, PROJECT_ID Not in Project Id Codes File:") + CRLF + project);
    x[1] = project;
    const char* paramNames[5] = {"PARAM_ALL", "PARAM_TOTF", "PARAM_RESF", "PARAM_XYZ", "PARAM_DHZ"};
    for (int i = 0; i < 5; ++i) {
        // Typed case does not matter, as the upper-case form is both checked and stored. Empty is
        // allowed and stored as empty.
        const std::string v = upper_ascii(text(X + 2 + i));
        if (!v.empty() && v != "ANALOG" && v != "DIGITAL" && v != "ANA+DIG")
            throw MyException(std::string("Bad ") + paramNames[i] +
                              ", must be \"ANALOG\" or \"DIGITAL\" or \"ANA+DIG\"");
        x[static_cast<std::size_t>(2 + i)] = v;
    }
    // Unlike the parameter words, both years are required: an empty box fails the number test.
    const char* yearNames[2] = {"START_YR", "END_YR"};
    for (int i = 0; i < 2; ++i) {
        std::int32_t year = 0;
        if (!parse_int(text(X + 7 + i), year))
            throw MyException(std::string("Bad or Missing ") + yearNames[i] + ", Enter YYYY");
        // 1800 and the current year are both accepted. The upper limit moves with the clock, so a
        // year in the future is refused.
        if (year < 1800 || year > current_year())
            throw MyException(std::string("Bad ") + yearNames[i] + ", Enter YYYY");
        // Stored from the parsed number, not from the typed text. For END_YR, i is 1: the control
        // is field X + 8 and the value goes to x[8].
        x[static_cast<std::size_t>(7 + i)] = std::to_string(year);
    }
    // These two are copied as the controls hold them, blanks included, with no trimming or check.
    x[9] = in.text(mag88t_control(X + 9));
    x[10] = in.text(mag88t_control(X + 10));
    if (in.publish < 0) throw MyException("ERROR, Public/Non-Public radio button not checked!");
    // Negative values were refused above, so 0 gives "Y" and the rest "N", the reverse of
    // publish_choice.
    x[11] = in.publish == 0 ? "Y" : "N";
    x[12] = "N";
}

}  // namespace marvik::quarion
