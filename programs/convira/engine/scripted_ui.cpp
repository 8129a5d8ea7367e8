/*
 * Plays back a Script in place of dialogs: a choice records that it was asked, then takes its
 * answer from the script. Input and output stages share the same methods and are told apart by
 * request.output or by the wording of the note. Formats and data types are applied to the state
 * objects behind the dialogs, and the answer is read back from there. A missing answer returns
 * false, while a format, parameter or header field that is not on offer throws MyException.
 */
#include "programs/convira/engine/scripted_ui.h"

#include "foundation/chooser_state.h"
#include "formats/mgd77t/m77t_tables.h"

#include <algorithm>

namespace marvik::convira {

namespace {

// The note is the only sign of the stage here: without upper-case "INPUT" in it, the output
// answers of the script are used.
bool is_input(const std::string& note) { return note.find("INPUT") != std::string::npos; }

// Stands in for the dialog's widgets: index i means the same entry in the table and in the three
// lists. All start enabled and unticked, then data_type_enable applies what the input has
// available.
DataTypeControls controls_of(const DataTypeControl* table, std::size_t n, const DataTypeRequest& r)
{
    DataTypeControls c;
    for (std::size_t i = 0; i < n; ++i) {
        c.enabled.push_back(true);
        c.checked.push_back(false);
        c.captions.push_back(table[i].caption);
    }
    // Entries 0 and 1 are travel time and topography in the radio table and in the check-box table
    // alike.
    if (!r.ttimeCaption.empty()) c.captions[0] = r.ttimeCaption;
    if (!r.topoCaption.empty()) c.captions[1] = r.topoCaption;
    data_type_enable(r.available, table, c);
    return c;
}

// Ticks the control of `type`; false when the chooser does not offer it.
bool tick(const DataTypeControl* table, DataTypeControls& c, TdataType type)
{
    for (std::size_t i = 0; i < c.enabled.size(); ++i)
        if (table[i].type == type) {
            // A type that is listed but disabled is refused just like one that is not in the
            // table.
            if (!c.enabled[i]) return false;
            c.checked[i] = true;
            return true;
        }
    return false;
}

}  // namespace

bool ScriptedUi::choose_format(const FormatRequest& request, FormatAnswer& answer)
{
    formatRequests.push_back(request);
    const std::optional<TdataFormat>& f = request.output ? script_.outFormat : script_.inFormat;
    if (!f) return false;
    const auto& buttons = dataFormatButtons;
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const DataFormatButton& b) { return b.format == *f; });
    if (it == buttons.end()) throw MyException("Sorry, no such data format to choose");
    const bool hyd = *f == dfA93 || *f == dfB93;
    // A shapefile can only be written, and the two grid formats are refused at both stages.
    if ((*f == dfSHP && !request.output) || (hyd && !request.hydEnabled) || *f == dfASCIIGRID || *f == dfBINARYGRID)
        throw MyException(std::string("Sorry, ") + it->caption + " is not offered here");
    DataFormatState st;
    st.allowYXZOrder = request.allowYXZOrder;
    // The button's position in dataFormatButtons is the choice passed on. Latitude-first order
    // counts only for dfXYZ, and only where the request allows it.
    data_format_ok(st, static_cast<int>(it - buttons.begin()),
                   request.allowYXZOrder && script_.yxzOrder && *f == dfXYZ);
    answer = format_answer(st);
    return true;
}

bool ScriptedUi::choose_option(const std::string& note, const std::vector<std::string>& items, int& index)
{
    optionNotes.push_back(note);
    const std::optional<int>& o = is_input(note) ? script_.inXyz : script_.outXyz;
    // An index outside the list counts as Cancel: with three items, 2 is taken and 3 returns
    // false.
    if (!o || *o < 0 || *o >= static_cast<int>(items.size())) return false;
    index = *o;
    return true;
}

bool ScriptedUi::choose_data_type(const DataTypeRequest& request, DataTypeAnswer& answer)
{
    dataTypeRequests.push_back(request);
    DataTypeState st;
    preset_data_type(st, request);
    DataTypeControls radios = controls_of(dataTypeRadios.data(), dataTypeRadios.size(), request);
    DataTypeControls checks = controls_of(dataTypeChecks.data(), dataTypeChecks.size(), request);
    // Radio 7 is the survey identifier. It is turned off after controls_of, which has already set
    // the enabled flags, so a script asking for it gets the exception below.
    if (request.surveyIdOff) radios.enabled[7] = false;
    data_type_names_from_captions(st, radios.captions[0], radios.captions[1], checks.captions[0], checks.captions[1]);
    if (request.mode == 2) {
        if (!script_.dbfParams) return false;
        for (TdataType t : *script_.dbfParams)
            if (!tick(dataTypeChecks.data(), checks, t)) throw MyException("Sorry, that parameter is not offered here");
    } else {
        const std::optional<TdataType>& t = is_input(request.note) ? script_.inParam : script_.outParam;
        if (!t) return false;
        if (!tick(dataTypeRadios.data(), radios, *t)) throw MyException("Sorry, that parameter is not offered here");
    }
    data_type_ok(st, radios, checks);
    answer = data_type_answer(st);
    return true;
}

bool ScriptedUi::choose_units(const std::string& note, TdataUnits& units, int& depthSign)
{
    unitNotes.push_back(note);
    const bool in = is_input(note);
    const std::optional<TdataUnits>& u = in ? script_.inUnits : script_.outUnits;
    if (!u) return false;
    units = *u;
    depthSign = in ? script_.inDepthSign : script_.outDepthSign;
    return true;
}

bool ScriptedUi::choose_meta_fields(std::vector<std::string>& keys, std::vector<int>& indexes)
{
    ++metaAsked;
    // No list at all means field 0, but a list that is present and empty is a Cancel.
    std::vector<int> chosen = script_.metaIndexes.value_or(std::vector<int>{0});
    if (chosen.empty()) return false;
    keys.clear();
    indexes.clear();
    for (int i : chosen) {
        if (i < 0 || i >= mgd77HeaderFieldCount) throw MyException("Sorry, no header field " + std::to_string(i));
        // Both lists grow together, so keys[k] is the name of header field indexes[k].
        keys.emplace_back(Mgd77HeaderFieldNames[static_cast<std::size_t>(i)]);
        indexes.push_back(i);
    }
    return true;
}

bool ScriptedUi::step(double)
{
    // The step is counted before the test: with cancelAfterSteps at 3, three calls return true and
    // the fourth returns false; 0 cancels at the first.
    ++steps;
    return script_.cancelAfterSteps < 0 || steps <= script_.cancelAfterSteps;
}

}  // namespace marvik::convira
