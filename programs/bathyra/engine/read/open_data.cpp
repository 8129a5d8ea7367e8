/*
 * Opens main and reference files into BathyraState, asking the user whatever the file itself does
 * not settle. open_main_data clears the old state, finds the format and hands over to one helper
 * per OpenKind; polygon entry becomes idle only once that helper succeeds. For reference data,
 * start_reference_open must run first, because it saves the fields that undo_reference_open puts
 * back and resets type and units. open_reference_data then settles the format, parameter, units
 * and scale, and accepts the file only if they fit the main data. Both paths share
 * st.inputFileName.
 */
#include "programs/bathyra/engine/read/open_data.h"

#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "formats/layout/layout_options.h"
#include "formats/recognise.h"
#include "formats/xyz/xyz.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "programs/bathyra/engine/read/file_rules.h"

namespace marvik::bathyra {

namespace {

// The option chosen is used as an index into xyzFormats, so the two lists must keep the same
// order: choice 0 gives dfXYA, choice 2 gives dfXYS. The fourth entry is offered for main data
// only.
const std::vector<std::string> xyzVariants = {xyz::asciiItem, xyz::binary8Item, xyz::binary4Item,
                                              "MARVIK Binary 4-byte Integer XYZ"};
constexpr TdataFormat xyzFormats[] = {dfXYA, dfXYD, dfXYS, dfXYZ};

// The units an MGD77 parameter's values are in; travel times are drawn as
// depths in metres.
TdataUnits m77_units(TdataType t)
{
    switch (t) {
    case dtTTIME:
    case dtTOPO: return duMETERS;
    case dtTOTMAG:
    case dtRESMAG: return duGAMMAS;
    case dtOBSGRAV:
    case dtFREEAIR: return duMGALS;
    case dtLINEID_PTID:
    case dtSURVID: return duIDS;
    // With duNONE, reference_fits skips its comparison of units.
    default: return duNONE;
    }
}

const char* shapeTypeRefusal(bool reference)
{
    return reference ? "Stop! Reference shape file  must be of type Point, PointZ, PointM or MultiPointZ, PolyLine, "
                       "PolyLineZ, or PolyLineM"
                     : "Stop! Data shape file  must be of type Point, PointZ, PointM or MultiPointZ, PolyLine, "
                       "PolyLineZ, or PolyLineM";
}

// ---------------------------------------------------------------- main data

// The format of the main data file: as its codec recognises it, or as the
// user chooses; dfNONE when the user cancels or chooses none that opens.
TdataFormat main_format(const std::string& path, OpenDialogs& dialogs)
{
    TdataFormat f = formats::recognise(path, formats::bathyraMainFile);
    if (f != dfNONE) return f;
    if (!dialogs.choose_data_format(f)) return dfNONE;
    // Only a format the user chose is tested here; a recognised one has already been returned
    // above. Refusing it now keeps open_main_data from storing a format that no helper opens.
    if (open_kind(f) == OpenKind::Unknown) {
        beep();
        error_box("Sorry, File not recognized by MARVIK Bathyra");
        return dfNONE;
    }
    return f;
}

// MAG88T files are checked like the other track files; shapefiles and grids
// are not checked at all.
void tell_unchecked_kinds(const BathyraState& st, TdataFormat f)
{
    // These are notes only: the open goes on after either message.
    if (!st.qcInForce.qcEnabled) return;
    if (f == dfSHP) info_box("Note: Quality Contol does not work with Shape Files");
    else if (open_kind(f) == OpenKind::Grid)
        info_box(std::string("Quality Contol does not work with Gridded Datasets") + CRLF +
                 "Use Markers to set out-of-bound grid cell values to Empty");
}

bool open_main_grid(BathyraState& st, OpenDialogs& dialogs)
{
    GridToolState grid;
    // The tool state is local, so whatever must outlast the open has to be copied into st by
    // read_grid_setup.
    if (!read_grid_setup(st, grid, dialogs)) return false;
    dialogs.set_depth_max_default(8900);
    return true;
}

bool open_main_records(BathyraState& st, TdataFormat f, OpenDialogs& dialogs, bool zero360View, Progress* progress)
{
    if (f == dfXYZ) {
        const int i = dialogs.choose_option("Please choose Format of XYZ file", xyzVariants, "h_filemv");
        if (i < 0) return false;
        // The variant has to be in place before read_data_file runs, since that call is given only
        // the state and not f.
        st.data.format = xyzFormats[i];
    }
    // f still says dfXYZ after the state's format has become a variant, so every XYZ file gets
    // 8900 and the track formats get 0.
    dialogs.set_depth_max_default(f == dfXYZ ? 8900 : 0);
    ReadOptions options;
    options.zero360View = zero360View;
    options.progress = progress;
    return read_data_file(st, dialogs, options);
}

bool open_main_shapefile(BathyraState& st, const std::string& path, OpenDialogs& dialogs)
{
    // Undoes a half-opened shapefile and returns false, so each failure below can leave through
    // one statement and no shapes or format stay behind.
    auto drop = [&] {
        st.data.desc.shapes.reset();
        st.data.format = dfNONE;
        st.inputFileName.clear();
        return false;
    };
    if (!open_data_shapefile(path, st.data.desc)) return drop();
    // The general dfSHP gives way to the file's own shape type, which the test below and later
    // code go by. The shapes pointer may be followed only because open_data_shapefile succeeded.
    st.data.format = st.data.desc.shapes->shapeType;
    st.data.extent.bounds = st.data.desc.shapes->bounds;
    if (!is_point_shape(st.data.format) && !is_polyline_shape(st.data.format)) {
        error_box(shapeTypeRefusal(false));
        return drop();
    }
    if (!read_shapefile_fields(st, st.data.desc, false, dialogs)) return drop();
    st.data.title = extract_name(path);
    st.data.shortName.clear();
    dialogs.set_depth_max_default(8900);
    return true;
}

bool open_main_layout(BathyraState& st, OpenDialogs& dialogs, Progress* progress)
{
    st.units.noValue = -999999;
    FileChoice c;
    c.caption = "Open Gravelo Options File";
    c.folder = suite_settings().appDataFolder;
    c.filter = "Gravelo Options File (*.opt77t)";
    const std::string options = prompts().choose_open_file(c);
    // Cancel keeps the layout loaded before.
    if (!options.empty()) st.layout = layout::read_layout_options(options);
    // This path is not given zero360View, so the read keeps the default that ReadOptions has for
    // it.
    ReadOptions read;
    read.progress = progress;
    return read_data_file(st, dialogs, read);
}

// ---------------------------------------------------------------- reference data

bool reference_grid(BathyraState& st, const std::string& path, OpenDialogs& dialogs)
{
    // Works on a tool state of its own and fills st.ref only after the dialog is accepted. No
    // parameter is asked for, so the reference type stays dtNONE.
    GridToolState grid;
    grid.gridPathName = path;
    grid.gridDataFormat = st.ref.format;
    grid.GridHeaderDialogMode = GridDialogMode::OpenedFile;
    if (!get_info(grid)) throw MyException("REF Grid File Format not correct");
    if (!dialogs.show_grid_tool(grid)) return false;
    // The dialog may change the tool state, so format and header are taken from there and not from
    // what was recognised.
    st.ref.format = grid.gridDataFormat;
    st.ref.desc.grid = grid.currentGridHeader;
    st.ref.valueScale = 100;
    return true;
}

bool reference_mgd77(BathyraState& st, OpenDialogs& dialogs, int& refType)
{
    ParameterRequest r;
    // The offered flags are also kept in st.ref.paramFlags, even if the chooser is then cancelled.
    r.offered = st.ref.paramFlags = reference_flags_m77(st.data.type);
    r.note = "Choose MGD77 Geophysical Parameter to Plot";
    r.depthCaption = "Corrected Depth";
    ParameterAnswer a;
    if (!dialogs.choose_parameter(r, a)) return false;
    refType = a.dataType;
    st.ref.units = m77_units(a.dataType);
    // Two factors make the scale: dfA77 gives 10 and dfM77T 100, and dtTOPO turns the sign.
    // Topography from dfA77 thus gets -10 and magnetics from dfM77T 100; dtTTIME stays positive.
    st.ref.valueScale = (st.ref.format == dfA77 ? 10 : 100) * (a.dataType == dtTOPO ? -1 : 1);
    return true;
}

bool reference_m88t(BathyraState& st, OpenDialogs& dialogs, int& refType)
{
    ParameterRequest r;
    r.mag88t = true;
    r.offered = st.ref.paramFlags = reference_flags_m88(st.data.type);
    r.note = "Choose MAG88T Geophysical Parameter for Reference Data";
    ParameterAnswer a;
    if (!dialogs.choose_parameter(r, a)) return false;
    refType = a.dataType;
    // The chooser supplies the units here, where reference_mgd77 derives them from the parameter.
    st.ref.units = a.units;
    st.ref.valueScale = 100;
    return true;
}

bool reference_xyz(BathyraState& st, OpenDialogs& dialogs, int& refType)
{
    // Taking the first three from the front keeps each index in step with xyzFormats, so only
    // dfXYA, dfXYD or dfXYS can result.
    const std::vector<std::string> three(xyzVariants.begin(), xyzVariants.begin() + 3);
    const int i = dialogs.choose_option("Please choose Format of Reference XYZ file", three, "h_filemv");
    if (i < 0) return false;
    st.ref.format = xyzFormats[i];
    st.ref.valueScale = 100;
    ParameterRequest r;
    r.offered = st.ref.paramFlags = reference_flags_xyz(st.data.type);
    r.note = "Choose the Geophysical Parameter in this XYZ File";
    r.depthCaption = "Depth / Elevation";
    ParameterAnswer a;
    if (!dialogs.choose_parameter(r, a)) return false;
    refType = a.dataType;
    if (a.dataType == dtTOPO) {
        UnitsAnswer u;
        if (!dialogs.choose_units(UnitsRequest{"Depth Units of this XYZ File", dfA77}, u)) return false;
        st.ref.units = u.units;
        st.ref.depthSign = u.depthSign;
        // A depth sign of 1 flips the scale from 100 to -100, the same rule take_grid_parameter
        // applies to main grids.
        if (u.depthSign == 1) st.ref.valueScale = -100;
    } else if (a.dataType == dtTOTMAG || a.dataType == dtRESMAG) {
        st.ref.units = duGAMMAS;
    } else if (a.dataType == dtOBSGRAV || a.dataType == dtFREEAIR) {
        st.ref.units = duMGALS;
    }
    // Other parameters leave st.ref.units as it was, which is duNONE after start_reference_open,
    // so no comparison of units follows.
    return true;
}

bool reference_shapefile(BathyraState& st, const std::string& path, OpenDialogs& dialogs, int& refType)
{
    if (!open_data_shapefile(path, st.ref.desc)) {
        st.ref.format = dfNONE;
        st.inputFileName.clear();
        return false;
    }
    st.ref.format = st.ref.desc.shapes->shapeType;
    if (!is_point_shape(st.ref.format) && !is_polyline_shape(st.ref.format)) {
        error_box(shapeTypeRefusal(true));
        st.ref.desc.shapes.reset();
        return false;
    }
    if (!read_shapefile_fields(st, st.ref.desc, true, dialogs)) {
        st.ref.desc.shapes.reset();
        return false;
    }
    // reference_type_fits accepts this value beside every main parameter, so a shapefile is never
    // refused for its type.
    refType = shapeFieldParam;
    return true;
}

// The questions of the reference file's kind; false on Cancel or a refusal.
bool settle_reference(BathyraState& st, const std::string& path, OpenDialogs& dialogs, int& refType)
{
    // Grids and the kinds in the default case keep this dtNONE; the other cases set their own
    // parameter.
    refType = dtNONE;
    switch (st.ref.format) {
    case dfASCIIGRID:
    case dfBINARYGRID: return reference_grid(st, path, dialogs);
    case dfA93:
    case dfB93:
        refType = dtTOPO;
        st.ref.units = duMETERS;
        // These two formats ask nothing: parameter, units and scale are fixed.
        st.ref.valueScale = -10;
        return true;
    case dfA77:
    case dfM77T: return reference_mgd77(st, dialogs, refType);
    case dfM88T: return reference_m88t(st, dialogs, refType);
    case dfXYZ: return reference_xyz(st, dialogs, refType);
    case dfSHP: return reference_shapefile(st, path, dialogs, refType);
    default: return true;
    }
}

// Whether the reference's units and parameter fit the main data's.
bool reference_fits(BathyraState& st, int refType)
{
    // Starts as accepted, and either check below may take it back. After a units mismatch the type
    // check is skipped, but the general refusal still follows the units message.
    st.ref.loaded = true;
    // Units must be equal, not merely of the same kind: a dfA93 reference in duMETERS is refused
    // beside main data in duFEET. duNONE passes.
    if (st.ref.units != duNONE && st.ref.units != st.data.units) {
        error_box(std::string("Stop! Data Units of Reference Data do not agree with current Plotted Data:") + CRLF +
                  "Use menu Options -> Specify Units to set main data units");
        st.ref.loaded = false;
    }
    if (st.ref.loaded && !reference_type_fits(st.data.type, refType)) st.ref.loaded = false;
    if (!st.ref.loaded) {
        error_box("Stop!Reference Data Type will not work with current Plotted Data!");
        st.ref.desc.shapes.reset();
        return false;
    }
    return true;
}

}  // namespace

bool open_main_data(BathyraState& st, const std::string& path, OpenDialogs& dialogs, bool zero360View,
                    Progress* progress)
{
    st.data.ext = formats::lower_extension(path);
    // Clearing comes before the format is known, so cancelling the format chooser still leaves the
    // earlier file's polygons, markers and edit log gone.
    clear_for_open(st);
    const TdataFormat f = main_format(path, dialogs);
    if (f == dfNONE) return false;
    st.data.format = f;
    tell_unchecked_kinds(st, f);
    // Set before the helpers run, because they read the path from the state; read_grid_setup, for
    // one, takes its file from here.
    st.inputFileName = path;
    bool read = false;
    switch (open_kind(f)) {
    case OpenKind::Grid: read = open_main_grid(st, dialogs); break;
    case OpenKind::Records: read = open_main_records(st, f, dialogs, zero360View, progress); break;
    case OpenKind::Shapefile: read = open_main_shapefile(st, path, dialogs); break;
    case OpenKind::Layout: read = open_main_layout(st, dialogs, progress); break;
    case OpenKind::Unknown: break;
    }
    if (!read) return false;
    // Reached only after a successful read, so a failed open does not change st.data.fileName.
    st.data.fileName = st.inputFileName;
    st.polygons.set_entry(PolygonEntry::idle);
    return true;
}

ReferenceOpenStart start_reference_open(BathyraState& st, const std::string& path)
{
    // The snapshot must be taken before the lines below overwrite these fields. It holds the
    // polygons whole, since forget discards them.
    ReferenceOpenStart start{st.inputFileName, st.ref.type, st.ref.units, st.polygons};
    st.inputFileName = path;
    st.ref.type = dtNONE;
    st.ref.units = duNONE;
    st.polygons.forget(PolygonEntry::noFile);
    return start;
}

// Puts back just the four saved fields; others that the attempt may have set, such as
// st.ref.format and st.ref.valueScale, keep their new values.
void undo_reference_open(BathyraState& st, const ReferenceOpenStart& start)
{
    st.inputFileName = start.inputFileName;
    st.ref.type = start.refType;
    st.ref.units = start.refUnits;
    st.polygons = start.polygons;
}

bool open_reference_data(BathyraState& st, const std::string& path, OpenDialogs& dialogs)
{
    st.ref.format = formats::recognise(path, formats::bathyraReferenceFile);
    if (st.ref.format == dfNONE && !dialogs.choose_data_format(st.ref.format)) return false;
    st.ref.ext = formats::lower_extension(path);
    int refType = dtNONE;
    if (!settle_reference(st, path, dialogs, refType)) return false;
    // Stored before the fit is checked, so after a refusal the new type stays until
    // undo_reference_open restores the old one.
    st.ref.type = static_cast<TdataType>(refType);
    if (!reference_fits(st, refType)) return false;
    st.ref.name(path);
    // Set only after the fit is accepted, so a refused file never shows its caption.
    st.ref.caption = "  Reference Data: " + st.ref.shortName;
    st.polygons.set_entry(PolygonEntry::idle);
    return true;
}

// Unlike close_reference_data, this lets the shapefile go at once and leaves polygon entry as it
// is.
void drop_reference(BathyraState& st)
{
    st.ref.loaded = false;
    st.ref.caption.clear();
    st.ref.release_shapefile();
}

}  // namespace marvik::bathyra
