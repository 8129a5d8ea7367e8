/*
 * Translates positions of radio buttons and check boxes into formats, units and data types. Index
 * i of a control group is row i of the matching constant table, so table order, control order and
 * field-name order must change together. For units, units_show has to run first because it fills
 * the item list that units_clicked and units_ok index into. For data types, the pick functions
 * gather a choice into a local struct and throw when nothing is ticked, so the OK functions touch
 * the caller's state only after a valid choice.
 */
#include "foundation/chooser_state.h"

#include "foundation/strings.h"

namespace marvik {

// ================================================================ data format

const std::array<DataFormatButton, 9> dataFormatButtons{{
    {"radioA93", "ASCII HYD93 Format", dfA93, "MARVIK ASCII HYD93"},
    {"radioB93", "Binary HYD93 Format", dfB93, "MARVIK Binary HYD93"},
    {"radioA77", "MGD77 Legacy ASCII Format", dfA77, "MARVIK ASCII MGD77"},
    {"radioM77T", "MGD77T Tab-Delimited Format", dfM77T, "MARVIK Tab-Delimited MGD77T"},
    {"radioXYZ", "ASCII or Binary XYZ Format", dfXYZ, "ASCII or Binary XYZ"},
    {"radioASCGRID", "ESRI ASCII Raster Grid Format", dfASCIIGRID, "ASCII Grid"},
    {"radioBINGRID", "Binary  Raster Grid Format", dfBINARYGRID, "Binary Grid"},
    {"radioSHP", "Point/PointZ Shapefile Format", dfSHP, "Shapefile"},
    {"radioOTHER", "Other ASCII Format", dfOTHER, "Other"},
}};

bool yxz_box_on_show(const DataFormatState& s) { return s.allowYXZOrder && s.chosenDataFormat == dfXYZ; }

// The range is tested before the table is indexed, so -1 for no button simply gives false. When
// the order may be chosen, index 4 (radioXYZ) gives true and index 5 (radioASCGRID) false.
bool yxz_box_on_click(const DataFormatState& s, int clicked)
{
    return s.allowYXZOrder && clicked >= 0 && clicked < static_cast<int>(dataFormatButtons.size()) &&
           dataFormatButtons[static_cast<std::size_t>(clicked)].format == dfXYZ;
}

// Both ends of the range are checked before the first assignment, so a refused OK leaves the
// earlier choice whole. yxzTicked is stored as it comes, whatever the format, so a caller whose
// box is hidden has to pass false.
void data_format_ok(DataFormatState& s, int checked, bool yxzTicked)
{
    if (checked < 0 || checked >= static_cast<int>(dataFormatButtons.size()))
        throw MyException("Stop! Choose Data Format!");
    const DataFormatButton& b = dataFormatButtons[static_cast<std::size_t>(checked)];
    s.chosenDataFormat = b.format;
    s.chosenDataFormatName = b.name;
    s.chosenYXZOrder = yxzTicked;
}

// ================================================================ units

const std::array<const char*, 2> unitsSignItems{"Depths are Negative Values (Positive Elevations)",
                                                "Depths are Postitive Values"};

namespace {

bool is_depth_unit(TdataUnits u) { return u == duMETERS || u == duFEET || u == duFATHOMS; }

// The sign group's item for chosenDepthSign; a sign not yet chosen becomes
// "depths negative".
int preset_sign(ChooseUnitsState& s)
{
    // Sign codes and item positions differ: sign 1 is item 1, but sign 2 is item 0. A value other
    // than 1 is also written back as 2, so state and shown item agree. units_ok does the reverse
    // mapping.
    if (s.chosenDepthSign == 1) return 1;
    s.chosenDepthSign = 2;
    return 0;
}

// Positions 0 to 2 count as depths because the lists of units_items begin with Meters, Feet and
// Fathoms; a reordered list would break this test. The dfA77 list holds nothing but depths, so its
// group shows whatever the index.
bool sign_group_for(TdataFormat f, int unitsIndex)
{
    if (f == dfA00) return false;
    if (f == dfA77) return true;
    return unitsIndex >= 0 && unitsIndex < 3;
}

}  // namespace

std::vector<std::string> units_items(TdataFormat f)
{
    // Each text here needs an exact match in units_of_item, or choosing it yields duNONE. The
    // magnetic item is worded differently in the two longer lists, yet both wordings stand for
    // duGAMMAS.
    if (f == dfA77) return {"Meters", "Feet", "Fathoms"};
    if (f == dfA00) return {"Meters", "Feet", "Fathoms", "nanoTeslas", "Milligals", "Other"};
    return {"Meters", "Feet", "Fathoms", "Gammas", "Milligals", "Other", "IDs"};
}

// The comparison is exact and case-sensitive, so the lower-case words of units_text, such as
// "meters", are not recognised here.
TdataUnits units_of_item(const std::string& item)
{
    struct Item {
        const char* text;
        TdataUnits units;
    };
    static const Item items[] = {{"Meters", duMETERS},     {"Feet", duFEET},     {"Fathoms", duFATHOMS},
                                 {"nanoTeslas", duGAMMAS}, {"Gammas", duGAMMAS}, {"Milligals", duMGALS},
                                 {"Other", duOTHER},       {"IDs", duIDS}};
    for (const Item& i : items)
        if (item == i.text) return i.units;
    return duNONE;
}

std::string units_text(TdataUnits u)
{
    switch (u) {
    case duIDS: return "IDs";
    case duMETERS: return "meters";
    case duFEET: return "feet";
    case duFATHOMS: return "fathoms";
    case duGAMMAS: return "nanoTeslas";
    case duMGALS: return "mgals";
    case duPOINTS: return "points";
    case duCELLS: return "cells";
    case duOTHER: return "units";
    default: return "";
    }
}

void units_show(ChooseUnitsState& s, UnitsControls& c)
{
    c.items = units_items(s.unitsDataFormat);
    c.unitsIndex = -1;
    // No list has two items for one unit, so at most one index matches. duGAMMAS gives 3 in both
    // longer lists, while duNONE matches no item and leaves -1.
    for (std::size_t i = 0; i < c.items.size(); ++i)
        if (units_of_item(c.items[i]) == s.chosenUnits) c.unitsIndex = static_cast<int>(i);
    // With no matching unit, the dfA77 list starts on Meters, so OK works without a click.
    if (s.unitsDataFormat == dfA77 && c.unitsIndex < 0) c.unitsIndex = 0;
    if (s.unitsDataFormat == dfA00) {
        c.signShown = false;
        // Item 0 is set although the group is hidden, because units_ok refuses a depth unit whose
        // sign index is negative. A depth chosen from this list is therefore recorded with sign 2.
        c.signIndex = 0;
        return;
    }
    c.signShown = sign_group_for(s.unitsDataFormat, c.unitsIndex);
    if (c.signShown) c.signIndex = preset_sign(s);
}

void units_clicked(ChooseUnitsState& s, UnitsControls& c)
{
    if (s.unitsDataFormat == dfA00) return;
    // Here the unit itself decides, not its position, and an index outside the list counts as no
    // depth.
    const bool depth = c.unitsIndex >= 0 && c.unitsIndex < static_cast<int>(c.items.size()) &&
                       is_depth_unit(units_of_item(c.items[static_cast<std::size_t>(c.unitsIndex)]));
    c.signShown = depth;
    if (depth) c.signIndex = preset_sign(s);
}

// The two refusals differ in what they leave behind: a missing unit resets chosenUnits to duNONE,
// while a missing sign leaves the state untouched because its check comes before the assignments.
void units_ok(ChooseUnitsState& s, const UnitsControls& c)
{
    if (c.unitsIndex < 0 || c.unitsIndex >= static_cast<int>(c.items.size())) {
        s.chosenUnits = duNONE;
        throw MyException("You Must Select Units!");
    }
    const TdataUnits u = units_of_item(c.items[static_cast<std::size_t>(c.unitsIndex)]);
    const bool depth = is_depth_unit(u);
    if (depth && c.signIndex < 0) throw MyException("You Must Select Sign for Depths!");
    s.chosenUnits = u;
    // Item 1 becomes sign 1 and item 0 becomes sign 2. Other units get 2 even if signIndex still
    // holds 1 from a depth picked earlier.
    s.chosenDepthSign = depth && c.signIndex == 1 ? 1 : 2;
    s.chosenUnitsText = units_text(u);
}

// ================================================================ data type

const std::array<DataTypeControl, 8> dataTypeRadios{{
    {"radioTTime", "2-way Travel Time", 5, -1, dtTTIME, duSECONDS},
    {"radioTopo", "Depth / Elevation", 6, -1, dtTOPO, duMETERS},
    {"radioTotMag", "Total Field Magnetics", 7, -1, dtTOTMAG, duGAMMAS},
    {"radioResMag", "Residual Field Magnetics", 9, -1, dtRESMAG, duGAMMAS},
    {"radioObsGrav", "Observed Gravity", 17, -1, dtOBSGRAV, duMGALS},
    {"radioFreeAir", "Free Air Gravity", 19, -1, dtFREEAIR, duMGALS},
    {"radioLineIdPtId", "Line Id / Point Id", 20, 21, dtLINEID_PTID, duIDS},
    {"radioSurveyId", "Survey Id  (multipleSurvey Ids) ", -1, -1, dtSURVID, duIDS},
}};

// Row i takes its field name from dataTypeFieldNames[8 + i], so row 6 (Line Id) uses entry 14,
// "Line_Id". Line and point ids are separate boxes here, whereas the radio group joins them in one
// button with slots 20 and 21.
const std::array<DataTypeControl, 8> dataTypeChecks{{
    {"CheckBoxTTime", "2-way Travel Time ", 5, -1, dtTTIME, duSECONDS},
    {"CheckBoxTopo", "Depth / Elevation", 6, -1, dtTOPO, duMETERS},
    {"CheckBoxTotMag", "Total Field Magnetics", 7, -1, dtTOTMAG, duGAMMAS},
    {"CheckBoxResMag", "Residual Field Magnetics", 9, -1, dtRESMAG, duGAMMAS},
    {"CheckBoxObsGrav", "Observed Gravity", 17, -1, dtOBSGRAV, duMGALS},
    {"CheckBoxFreeAir", "Free Air Gravity", 19, -1, dtFREEAIR, duMGALS},
    {"CheckBoxLineId", "Line Id", 20, -1, dtLINEID, duIDS},
    {"CheckBoxPointId", "Point Id", 21, -1, dtPTID, duIDS},
}};

// Row i uses dataType88TFieldNames[i]. The survey id depends on slot 0 of the availability mask
// here; in dataTypeRadios it has slot -1 and is always enabled.
const std::array<DataTypeControl, 12> dataType88TRadios{{
    {"radioTotMag", "Mag Total Field Obs/Calc/1st Sensor", 7, -1, dtTOTMAG, duGAMMAS},
    {"radioTotMag2", "Mag Total Field Corrected/2nd Sensor", 8, -1, dtTOTMAG2, duGAMMAS},
    {"radioResMag", "Magnetics Residual Field", 9, -1, dtRESMAG, duGAMMAS},
    {"radioDeclin", "D: Magnetics Field Declination", 10, -1, dtMAGDECLIN, duDEGREES},
    {"radioHoriz", "H: Magnetics Horizontal Intensity", 11, -1, dtMAGHORIZ, duGAMMAS},
    {"radioXNrth", "X: North Component of Horizontal Intensity", 12, -1, dtMAGXNRTH, duGAMMAS},
    {"radioYEast", "Y: East Component of Horizontal Intensity", 13, -1, dtMAGYEAST, duGAMMAS},
    {"radioZVert", "Z: Vertical Component of Total Field", 14, -1, dtMAGZVERT, duGAMMAS},
    {"radioInclin", "I: Magnetic Field Inclination", 15, -1, dtMAGINCLIN, duDEGREES},
    {"radioDicorr", "Magnetics Diurnal Correction", 16, -1, dtMAGDICORR, duGAMMAS},
    {"radioLineIdPtId", "Line Id / Point Id (Fiducial)", 20, 21, dtLINEID_PTID, duIDS},
    {"radioSurveyId", "Survey Id  (multipleSurvey Ids) ", 0, -1, dtSURVID, duIDS},
}};

// Row i uses dataType88TFieldNames[12 + i], after the twelve radio names: row 10 (line id) gets
// entry 22, "Line_Id".
const std::array<DataTypeControl, 12> dataType88TChecks{{
    {"CheckBoxTotMag", "Mag Total Field Observed/Calculated/1st Sensor", 7, -1, dtTOTMAG, duGAMMAS},
    {"CheckBoxTotMag2", "Mag Total Field Corrected/2nd Sensor", 8, -1, dtTOTMAG2, duGAMMAS},
    {"CheckBoxResMag", "Magnetics Residual Field", 9, -1, dtRESMAG, duGAMMAS},
    {"CheckBoxDeclin", "D: Magnetics Field Declination", 10, -1, dtMAGDECLIN, duDEGREES},
    {"CheckBoxHoriz", "H: Magnetics Horizontal Intensity", 11, -1, dtMAGHORIZ, duGAMMAS},
    {"CheckBoxXNrth", "X: North Component of Horizontal Intensity", 12, -1, dtMAGXNRTH, duGAMMAS},
    {"CheckBoxYEast", "Y: East Component of Horizontal Intensity", 13, -1, dtMAGYEAST, duGAMMAS},
    {"CheckBoxZVert", "Z: Vertical Component of Total Field", 14, -1, dtMAGZVERT, duGAMMAS},
    {"CheckBoxInclin", "I: Magnetic Field Inclination", 15, -1, dtMAGINCLIN, duDEGREES},
    {"CheckBoxDicorr", "Magnetics Diurnal Correction", 16, -1, dtMAGDICORR, duGAMMAS},
    {"CheckBoxLineId", "Line/Track/Segment ID", 20, -1, dtLINEID, duIDS},
    {"CheckBoxPointId", "Fiducial/Point ID", 21, -1, dtPTID, duIDS},
}};

namespace {

// A slot outside the mask counts as off, so an unused slot2 of -1 never enables a control.
bool slot_on(const TparamFlags& f, int slot)
{
    return slot >= 0 && slot < static_cast<int>(f.size()) && f[static_cast<std::size_t>(slot)] == '1';
}

// A missing entry counts as unticked, so the checked list may be shorter than the table.
bool checked_at(const DataTypeControls& c, std::size_t i) { return i < c.checked.size() && c.checked[i]; }

std::string caption_at(const DataTypeControls& c, std::size_t i, const DataTypeControl& fallback)
{
    return i < c.captions.size() ? c.captions[i] : std::string(fallback.caption);
}

// The travel-time control's field name from its caption: a caption that
// speaks of depth means the depth computed from the travel time.
std::string travel_time_field(const std::string& caption)
{
    // Depth is tested before time, so "Depth from Travel Time" gives "Unc_Depth". A caption with
    // neither word gives the same.
    const std::string lc = lower_ascii(caption);
    if (lc.find("depth") != std::string::npos) return "Unc_Depth";
    if (lc.find("time") != std::string::npos) return "2way_TTime";
    return "Unc_Depth";
}

std::string depth_field(const std::string& caption)
{
    // The order of the tests decides mixed captions: "Corrected Depth / Elevation" gives
    // "Depth/Elev", while "Corrected Depth" gives "Corr_Depth".
    const std::string lc = lower_ascii(caption);
    if (lc.find("elev") != std::string::npos || lc.find("topo") != std::string::npos) return "Depth/Elev";
    if (lc.find("corr") != std::string::npos) return "Corr_Depth";
    return "Depth";
}

struct SingleChoice {
    TdataType type = dtNONE;
    TdataUnits units = duNONE;
    std::string caption, field;
};

// The first ticked row in table order wins if several are ticked. fieldNames must point at n or
// more names that run parallel to the table.
SingleChoice pick_single(const DataTypeControl* table, std::size_t n, const DataTypeControls& c,
                         const std::string* fieldNames)
{
    for (std::size_t i = 0; i < n; ++i)
        if (checked_at(c, i)) return {table[i].type, table[i].units, caption_at(c, i, table[i]), fieldNames[i]};
    throw MyException("Stop! Choose a Data Type!");
}

// The five vectors grow together, so entry k of each describes the same ticked box. The mask is
// indexed by slot instead.
struct MultipleChoice {
    std::vector<TdataType> list;
    std::vector<int> codes;
    std::vector<TdataUnits> units;
    std::vector<std::string> names, fields;
    TparamFlags mask{};
};

MultipleChoice pick_multiple(const DataTypeControl* table, std::size_t n, const DataTypeControls& c,
                             const std::string* fieldNames)
{
    MultipleChoice m;
    // The flags are characters, and slot_on looks for '1'. Value initialization leaves zero bytes,
    // not '0', hence the explicit fill.
    m.mask.fill('0');
    for (std::size_t i = 0; i < n; ++i) {
        if (!checked_at(c, i)) continue;
        // Just the first slot is marked, which is enough because both check-box tables have slot2
        // at -1.
        if (table[i].slot >= 0) m.mask[static_cast<std::size_t>(table[i].slot)] = '1';
        m.list.push_back(table[i].type);
        m.codes.push_back(table[i].type);
        m.units.push_back(table[i].units);
        m.names.push_back(caption_at(c, i, table[i]));
        m.fields.push_back(fieldNames[i]);
    }
    if (m.list.empty()) throw MyException("Stop! Choose Data Type(s)!");
    return m;
}

}  // namespace

// The loop runs over c.enabled, so the caller sizes that list to the table's rows; a longer one
// would read past the table. A button with slots 20 and 21 is enabled when either flag is '1'.
void data_type_enable(const TparamFlags& available, const DataTypeControl* table, DataTypeControls& c)
{
    for (std::size_t i = 0; i < c.enabled.size(); ++i) {
        const DataTypeControl& t = table[i];
        const bool on = t.slot < 0 || slot_on(available, t.slot) || slot_on(available, t.slot2);
        c.enabled[i] = on;
        // The pick functions look at checked and not at enabled, so a tick left on a disabled
        // control would still be chosen.
        if (!on && i < c.checked.size()) c.checked[i] = false;
    }
}

// Rows 0 and 1 of both groups are travel time and depth; the check-box names begin at 8, hence
// entries 8 and 9. Call this before data_type_ok, which copies the names as they stand.
void data_type_names_from_captions(DataTypeState& s, const std::string& radioTTime, const std::string& radioTopo,
                                   const std::string& checkTTime, const std::string& checkTopo)
{
    s.dataTypeFieldNames[0] = travel_time_field(radioTTime);
    s.dataTypeFieldNames[1] = depth_field(radioTopo);
    s.dataTypeFieldNames[8] = travel_time_field(checkTTime);
    s.dataTypeFieldNames[9] = depth_field(checkTopo);
}

// Any mode other than 2 is a single choice. Each branch leaves the other's results from an earlier
// OK in place; only the count and chosenDataTypeFields are written by both. Readers therefore have
// to go by the mode.
void data_type_ok(DataTypeState& s, const DataTypeControls& radios, const DataTypeControls& checks)
{
    if (s.dataTypeChooserMode == 2) {
        MultipleChoice m = pick_multiple(dataTypeChecks.data(), dataTypeChecks.size(), checks,
                                         s.dataTypeFieldNames.data() + dataTypeRadios.size());
        // The size is taken before the list is moved away on the next line.
        s.chosenDataTypeCount = static_cast<int>(m.list.size());
        s.chosenDataTypeList = std::move(m.list);
        s.chosenDataTypeCodes = std::move(m.codes);
        s.chosenDataTypeUnitsList = std::move(m.units);
        s.chosenDataTypeNames = std::move(m.names);
        s.chosenDataTypeFields = std::move(m.fields);
        s.chosenDataTypeMask = m.mask;
        return;
    }
    SingleChoice c = pick_single(dataTypeRadios.data(), dataTypeRadios.size(), radios, s.dataTypeFieldNames.data());
    s.chosenDataType = c.type;
    s.chosenDataTypeUnits = c.units;
    s.chosenDataTypeCaption = c.caption;
    s.chosenDataTypeField = c.field;
    s.chosenDataTypeFields = {c.field};
    s.chosenDataTypeCount = 1;
}

// Works as data_type_ok does, on the twelve-row tables, so the check-box names start at entry 12.
// Here too a throw from the pick functions comes before the first assignment and keeps the
// previous choice.
void data_type_88t_ok(DataType88TState& s, const DataTypeControls& radios, const DataTypeControls& checks)
{
    if (s.dataType88TChooserMode == 2) {
        MultipleChoice m = pick_multiple(dataType88TChecks.data(), dataType88TChecks.size(), checks,
                                         s.dataType88TFieldNames.data() + dataType88TRadios.size());
        s.chosenDataType88TCount = static_cast<int>(m.list.size());
        s.chosenDataType88TList = std::move(m.list);
        s.chosenDataType88TCodes = std::move(m.codes);
        s.chosenDataType88TUnitsList = std::move(m.units);
        s.chosenDataType88TNames = std::move(m.names);
        s.chosenDataType88TFields = std::move(m.fields);
        s.chosenDataType88TMask = m.mask;
        return;
    }
    SingleChoice c = pick_single(dataType88TRadios.data(), dataType88TRadios.size(), radios,
                                 s.dataType88TFieldNames.data());
    s.chosenDataType88T = c.type;
    s.chosenDataType88TUnits = c.units;
    s.chosenDataType88TCaption = c.caption;
    s.chosenDataType88TField = c.field;
    s.chosenDataType88TFields = {c.field};
    s.chosenDataType88TCount = 1;
}

}  // namespace marvik
