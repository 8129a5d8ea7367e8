/*
 * Decides how a format is opened and which reference parameters suit the main data, and resets the
 * shared BathyraState as files open and close. The flag functions start from flags_with and add
 * slots for the main parameter; reference_type_fits then judges the parameter that was settled.
 * Closing main data takes two steps: close_main_data drops shapes, polygons and markers, then
 * main_data_closed turns polygon entry off and sets the format to dfNONE.
 */
#include "programs/bathyra/engine/read/file_rules.h"

#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/bathyra/engine/read/grid_input.h"

#include <filesystem>
#include <initializer_list>

namespace marvik::bathyra {

namespace {

// Fills with the character '0', not a zero byte, then marks the listed slots '1'. Slot numbers
// index the array directly, so they must lie within its size.
TparamFlags flags_with(std::initializer_list<int> slots)
{
    TparamFlags f;
    f.fill('0');
    for (int s : slots) f[static_cast<std::size_t>(s)] = '1';
    return f;
}

void set_slots(TparamFlags& f, std::initializer_list<int> slots)
{
    for (int s : slots) f[static_cast<std::size_t>(s)] = '1';
}

// The magnetic parameters of MAG88T data and the slots they open.
bool set_magnetic_slots(TparamFlags& f, TdataType main)
{
    switch (main) {
    case dtTOTMAG:
    case dtTOTMAG2:
    case dtRESMAG:
    case dtMAGHORIZ:
    case dtMAGXNRTH:
    case dtMAGYEAST:
    case dtMAGZVERT:
    case dtMAGDICORR: set_slots(f, {7, 8, 9, 11, 12, 13, 14, 16}); return true;
    case dtMAGDECLIN:
    case dtMAGINCLIN: set_slots(f, {10, 15}); return true;
    // False leaves f untouched and sends reference_flags_xyz on to its own switch.
    default: return false;
    }
}

}  // namespace

// The variants dfXYA, dfXYD and dfXYS and the dfSHPT shape types fall to Unknown, so ask this
// before the state's format is narrowed to one of them, as open_main_data does with its local
// copy.
OpenKind open_kind(TdataFormat f)
{
    switch (f) {
    case dfASCIIGRID:
    case dfBINARYGRID: return OpenKind::Grid;
    case dfA93:
    case dfB93:
    case dfA77:
    case dfM77T:
    case dfM88T:
    case dfXYZ: return OpenKind::Records;
    case dfSHP: return OpenKind::Shapefile;
    case dfOTHER: return OpenKind::Layout;
    default: return OpenKind::Unknown;
    }
}

TparamFlags reference_flags_m77(TdataType main)
{
    // Slots 0, 20 and 21 are open whatever the main parameter is; dtTOTMAG adds 7, giving 0, 7, 20
    // and 21.
    TparamFlags f = flags_with({0, 20, 21});
    switch (main) {
    case dtTTIME:
    case dtTOPO: set_slots(f, {5, 6}); break;
    case dtTOTMAG: set_slots(f, {7}); break;
    case dtRESMAG: set_slots(f, {9}); break;
    case dtOBSGRAV: set_slots(f, {17}); break;
    case dtFREEAIR: set_slots(f, {19}); break;
    default: break;
    }
    return f;
}

TparamFlags reference_flags_m88(TdataType main)
{
    TparamFlags f = flags_with({0, 20, 21});
    set_magnetic_slots(f, main);
    return f;
}

TparamFlags reference_flags_xyz(TdataType main)
{
    TparamFlags f = flags_with({0, 20, 21});
    if (set_magnetic_slots(f, main)) return f;
    switch (main) {
    case dtTTIME:
    case dtTOPO: set_slots(f, {5, 6}); break;
    case dtOBSGRAV:
    // Either gravity parameter opens both 17 and 19 here, while reference_flags_m77 opens only the
    // slot of the main parameter itself.
    case dtFREEAIR: set_slots(f, {17, 19}); break;
    default: break;
    }
    return f;
}

bool reference_type_fits(TdataType main, int ref)
{
    auto one_of = [&](std::initializer_list<int> codes) {
        for (int c : codes)
            if (ref == c) return true;
        return false;
    };
    switch (main) {
    case dtTTIME:
    case dtTOPO: return one_of({dtTTIME, dtTOPO, shapeFieldParam, dtNONE});
    case dtTOTMAG:
    case dtRESMAG:
    case dtTOTMAGOBS:
    case dtTOTMAGCOR: return one_of({dtTOTMAG, dtRESMAG, dtTOTMAGOBS, dtTOTMAGCOR, shapeFieldParam, dtNONE});
    default:
        // Main data of dtNONE takes any reference. A reference of dtNONE, as a grid has, is
        // refused beside dtFREEAIR, though the cases above accept it beside dtTOPO and dtTOTMAG.
        return main == dtNONE || ref == main || ref == shapeFieldParam || main == dtLINEID_PTID || main == dtLINEID ||
               ref == dtPTID;
    }
}

namespace {

// No polygons, no markers, markers shown again when there are some;
// polygon entry `entry`.
void forget_polygons_and_markers(BathyraState& st, PolygonEntry entry)
{
    st.polygons.forget(entry);
    st.markers.clear();
    st.markerDisplay.reset();
}

}  // namespace

void clear_for_open(BathyraState& st)
{
    // No file until this one is read: a failed open leaves polygon entry
    // off, as it is before any file.
    forget_polygons_and_markers(st, PolygonEntry::noFile);
    st.data.format = dfNONE;
    st.editLog.clear();
    st.editLog.added.clear();
    st.edit.changes_settled();
    st.ref.caption.clear();
    st.data.title.clear();
    st.data.shortName.clear();
}

void take_command_line(BathyraState& st, const std::vector<std::string>& args)
{
    st.layout = Layout{};
    st.data.commandLine.clear();
    st.ref.commandLine.clear();
    // With an error code the file test returns false on failure instead of throwing; the name is
    // kept either way.
    std::error_code ec;
    auto take = [&](const std::string& name, std::string& into) {
        into = name;
        if (!std::filesystem::is_regular_file(name, ec)) plain_box("Unable to open Input file: " + name);
    };
    if (!args.empty()) take(args[0], st.data.commandLine);
    if (args.size() >= 2) take(args[1], st.ref.commandLine);
    st.units.shpNoValue = -999999;
}

void close_edit_menu(BathyraState& st) { st.edit.close_menu(); }

void release_shapefiles(BathyraState& st)
{
    st.data.release_shapefile();
    st.ref.release_shapefile();
}

void close_main_data(BathyraState& st)
{
    release_shapefiles(st);
    forget_polygons_and_markers(st, PolygonEntry::idle);
    st.ref.loaded = false;
}

void main_data_closed(BathyraState& st)
{
    st.edit.say("");
    // No file: polygon entry waits for the next one.
    st.polygons.set_entry(PolygonEntry::noFile);
    st.data.format = dfNONE;
}

void close_reference_data(BathyraState& st)
{
    st.ref.loaded = false;
    st.ref.caption.clear();
    st.polygons.set_entry(PolygonEntry::idle);
}

}  // namespace marvik::bathyra
