#include "programs/bathyra/engine/read/grid_input.h"

#include "foundation/strings.h"
#include "foundation/system.h"
#include "mapwindow/core/view/map_state.h"
#include "foundation/geometry.h"

#include <cmath>

namespace marvik::bathyra {

namespace {

// Cell size in degrees: the arc-second field when it is set, else the degree field.
double cell_degrees(std::int32_t secs, double degrees) { return secs > 0 ? secs / 3600.0 : degrees; }

}  // namespace

bool is_grid_format(TdataFormat f) { return f >= dfBINARYGRID && f <= dfXYZGRID; }

CellOrigin cell_origin(const TheaderGRID& h)
{
    CellOrigin o;
    o.dlat = cell_degrees(h.CellsizeLat_Secs, h.CellsizeLat);
    o.dlon = cell_degrees(h.CellsizeLon_Secs, h.CellsizeLon);
    if (h.Cell_Reg == 1) {
        o.lat0 = std::nearbyint(h.TopLatDD * 1e6);
        o.lon0 = std::nearbyint(h.LeftLonDD * 1e6);
    } else {
        // The header names the cells' outer edges: the first centre is half a cell in.
        o.lat0 = std::nearbyint(h.TopLatDD * 1e6 - 0.5 * o.dlat * 1e6);
        o.lon0 = std::nearbyint(h.LeftLonDD * 1e6 + 0.5 * o.dlon * 1e6);
    }
    return o;
}

void grid_cell_at(const TheaderGRID& h, std::int32_t lat, std::int32_t lon, std::int32_t& row, std::int32_t& col)
{
    const CellOrigin o = cell_origin(h);
    row = o.dlat > 0 ? saturate_round((o.lat0 - lat) / (o.dlat * 1e6)) + 1 : 0;
    // Longitudes may be numbered 0..360 on either side.
    double east = std::fmod(static_cast<double>(lon) - o.lon0, 360e6);
    if (east < -0.5 * o.dlon * 1e6) east += 360e6;
    col = o.dlon > 0 ? saturate_round(east / (o.dlon * 1e6)) + 1 : 0;
}

namespace {

// The grid's header read and shown in the grid tool; false on Cancel.
bool show_grid_header(BathyraState& st, GridToolState& grid, GridDialogs& dialogs)
{
    grid.gridPathName = st.inputFileName;
    grid.gridDataFormat = st.data.format;
    grid.GridHeaderDialogMode = GridDialogMode::OpenedFile;
    if (!get_info(grid)) throw MyException("Grid File Format not correct");
    // A binary grid whose cells no redraw could read would fail at every
    // redraw; say so now, while the file is being opened.
    if (is_binary_grid_kind(grid.gridDataFormat) && grid_cell_bytes(grid.currentGridHeader.NumberType) == 0)
        throw MyException(std::string("Grid File Format not correct") + CRLF +
                          "(cells must be 1-, 2- or 4-byte signed integers or 4-byte floats)");
    return dialogs.show_grid_tool(grid);
}

// The header as the tool left it: the grid's format, extent, range and units.
void take_grid_header(BathyraState& st, const GridToolState& grid)
{
    st.data.format = grid.gridDataFormat;
    const TheaderGRID& h = grid.currentGridHeader;
    st.data.desc.grid = h;
    st.data.valueScale = 100;
    st.data.title = grid.gridFileName;
    st.data.shortName.clear();
    st.data.extent.bounds = Tlimits{lsORIGINAL,
                                    saturate_round(h.TopLatDD * 1e6),
                                    saturate_round(h.BottomLatDD * 1e6),
                                    saturate_round(h.LeftLonDD * 1e6),
                                    saturate_round(h.RightLonDD * 1e6),
                                    false};
    st.data.extent.bounds.zero360 = st.data.extent.bounds.right > 180000000;
    st.data.extent.minTenths = saturate_round(h.Min_Value * 10.0);
    st.data.extent.maxTenths = saturate_round(h.Max_Value * 10.0);
    if (grid.gridDefaultUnits != duNONE) {
        st.data.units = grid.gridDefaultUnits;
        st.units.text = grid.gridUnitsText;
    }
}

// The parameter the grid's units name; false when they name none.
bool parameter_of_units(BathyraState& st)
{
    switch (st.data.units) {
    case duMETERS:
    case duFEET:
    case duFATHOMS:
        st.data.type = dtTOPO;
        st.data.paramName = "Depth/Elevation";
        return true;
    case duGAMMAS:
        st.data.type = dtMAG;
        st.data.paramName = "Magnetics";
        return true;
    case duMGALS:
        st.data.type = dtGRAV;
        st.data.paramName = "Gravity";
        return true;
    default: return false;
    }
}

// The units of the parameter the user chose, and the flag it sets; false
// when the depth units chooser is cancelled.
bool take_grid_parameter(BathyraState& st, TdataType chosen, GridDialogs& dialogs)
{
    auto take = [&st](TdataUnits units, const char* text, std::size_t flag) {
        st.data.units = units;
        st.units.text = text;
        st.data.paramFlags[flag] = '1';
    };
    switch (chosen) {
    case dtTOPO: {
        UnitsRequest ur;
        ur.label = "Depth/Elevation Units of this Grid File";
        ur.preselected = 5;
        UnitsAnswer u;
        if (!dialogs.choose_units(ur, u)) return false;
        st.data.units = u.units;
        st.units.text = u.text;
        st.data.depthSign = u.depthSign;
        if (u.depthSign == 1) st.data.valueScale = -st.data.valueScale;
        st.data.paramFlags[6] = '1';
        break;
    }
    case dtTOTMAG: take(duGAMMAS, "nanoteslas", 7); break;
    case dtRESMAG: take(duGAMMAS, "nanoteslas", 9); break;
    case dtOBSGRAV: take(duMGALS, "milligals", 17); break;
    case dtFREEAIR: take(duMGALS, "milligals", 19); break;
    default: break;
    }
    return true;
}

// A grid whose units name no parameter: the user chooses one.
bool ask_grid_parameter(BathyraState& st, GridDialogs& dialogs)
{
    st.data.type = dtNONE;
    ParameterRequest req;
    const std::string flags = "1111101111111111111100";
    std::copy(flags.begin(), flags.end(), req.offered.begin());
    req.note = "Choose the Geophysical Parameter in this Grid File";
    req.depthCaption = "Depth / Elevation";
    ParameterAnswer a;
    if (!dialogs.choose_parameter(req, a)) return false;
    st.data.type = a.dataType;
    st.data.paramName = a.name;
    if (!take_grid_parameter(st, a.dataType, dialogs)) return false;
    st.data.paramName = "Gridded Data";
    switch (a.dataType) {
    case dtNONE: st.plot.paramCaption = "Gridded Data"; break;
    case dtTOPO: st.plot.paramCaption = "Gridded Topo"; break;
    case dtMAG: st.plot.paramCaption = "Gridded Mag"; break;
    case dtGRAV: st.plot.paramCaption = "Gridded Grav"; break;
    default: break;
    }
    return true;
}

bool settle_grid(BathyraState& st, GridToolState& grid, GridDialogs& dialogs)
{
    if (!show_grid_header(st, grid, dialogs)) return false;
    take_grid_header(st, grid);
    return parameter_of_units(st) || ask_grid_parameter(st, dialogs);
}

}  // namespace

bool read_grid_setup(BathyraState& st, GridToolState& grid, GridDialogs& dialogs)
{
    if (!settle_grid(st, grid, dialogs)) return false;
    // The cells edited from now on are cells of the grid as it is now; the
    // save rewrites only this grid.
    try {
        st.data.fingerprint = file_fingerprint(st.inputFileName, KeepCopy::Yes);
    } catch (const MyException& e) {
        error_box(e.what());
        return false;
    }
    // The grid opened is the one the save rewrites: its header goes to the
    // main window's own grid header as well as to the redraw's descriptor.
    st.data.settledGrid = st.data.desc.grid;
    return true;
}

// ---------------------------------------------------------------- rows

GridRowOptions GridRecordReader::options()
{
    GridRowOptions o;
    o.delimiterFromFirstRow = true;
    return o;
}

GridRecordReader::GridRecordReader(const TheaderGRID& header, TdataFormat format, const std::string& path,
                                   std::int32_t valueScale, std::int32_t noValue)
    : h_(header), rows_(header, format, path, options()), scale_(valueScale), noValue_(noValue)
{
    const CellOrigin o = cell_origin(h_);
    dlat_ = o.dlat;
    dlon_ = o.dlon;
    lat0_ = o.lat0;
    lon0_ = o.lon0;
}

bool GridRecordReader::next_row(std::vector<TplottedRecord>& block)
{
    if (!rows_.next()) return false;
    const std::span<const float> values = rows_.values();
    const std::size_t n = values.size();
    block.resize(n);
    const GridNoData noData(h_.NoData_Value);
    const bool binary = rows_.binary();
    const std::int32_t lat = saturate_round(lat0_ - rows_.row() * dlat_ * 1e6);
    for (std::size_t c = 0; c < n; ++c) {
        TplottedRecord& r = block[c];
        r.survid.clear();
        r.ident_str.clear();
        r.numread = 0;
        r.x = r.y = 0;
        r.depthorig = 0;
        r.ident = r.ident2 = 0;
        r.lat = lat;
        r.lon = fold_longitude_micro(saturate_round(static_cast<double>(c) * dlon_ * 1e6 + lon0_));
        const float v = values[c];
        // Integer cells are compared as integers, not as the floats they plot as.
        r.noValue = binary ? noData(rows_.cell(static_cast<int>(c))) : noData(v);
        if (!r.noValue) {
            r.type_ccode = 711;
            r.depth = saturate_round(static_cast<double>(scale_) * v);
        } else {
            r.type_ccode = 9711;
            r.depth = noValue_;
        }
    }
    return true;
}

}  // namespace marvik::bathyra
