// marvik-probe plot: opens a data file as the sounding plotter does, takes
// the plot options' defaults and runs one redraw through Bathyra's own
// sequence, headless.
//
//   plot FILE --format F [--param CODE] [--view T,B,L,R[,360]] [--size WxH]
//        [--coast DIR] [--out FILE.png]
//
// F is a data format (B93, A93, A77, XYA, XYD, XYS), a grid (ASC, BIL, FLT)
// or SHP; for a shapefile --param names the field to plot. DIR holds the
// GSHHS_shp (and WDBII_shp) folders, or is a GSHHS_shp folder itself.
// Prints plotted=, range=MIN,MAX (tenths), classes= (the class count) and
// class_counts=.
#include "probe.h"
#include "probe_bathyra.h"
#include "probe_render.h"

#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "mapwindow/core/coast/coast_layers.h"
#include "mapwindow/core/view/map_drawing.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "programs/bathyra/engine/read/grid_input.h"
#include "programs/bathyra/engine/edit/redraw.h"
#include "programs/bathyra/engine/read/shape_input.h"

#include <QImage>

#include <filesystem>

namespace marvik::probe {

namespace {

using namespace bathyra;

const std::string plotUsage = "plot FILE --format F [--param CODE] [--view T,B,L,R[,360]] [--size WxH] [--coast DIR] "
                              "[--out FILE.png]";

// Answers every question of the open as a user taking the first offer would.
class ProbeDialogs : public GridDialogs, public ShapeDialogs {
public:
    ProbeDialogs(TdataType t, std::string field) : type_(t), field_(std::move(field)) {}
    bool choose_parameter(const ParameterRequest&, ParameterAnswer& a) override
    {
        // The answer is the type from --param, or dtTOPO when none was given, whatever the request
        // holds.
        a.dataType = type_;
        a.name = type_ == dtTOPO ? "Depth" : "Parameter";
        a.units = duGAMMAS;
        return true;
    }
    bool choose_units(const UnitsRequest&, UnitsAnswer& a) override
    {
        a.units = duMETERS;
        a.text = "meters";
        a.depthSign = 2;
        return true;
    }
    bool show_grid_tool(GridToolState&) override { return true; }
    // Without a field the first item is taken. Otherwise the first item that same_text matches
    // wins, so "DEPTH" in the list ID, DEPTH gives 1. A field that is not there ends the run
    // instead of falling back to another one.
    int choose_item(const std::string&, const std::vector<std::string>& items) override
    {
        if (field_.empty()) return 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (same_text(items[i], field_)) return static_cast<int>(i);
        throw ProbeRefused("No field " + field_ + " to plot");
    }

private:
    TdataType type_;
    std::string field_;
};

// The main window's part of the redraw, without a window.
class HeadlessHost : public RedrawHost {
public:
    // The map and the coast layers are borrowed and must outlive the host. A null coast means that
    // no coastline is resolved or drawn. The drawing works on the same map state that the redraw
    // gets from map().
    HeadlessHost(MapState& map, const PlotArea& area, CoastLayers* coast)
        : map_(map), area_(area), coast_(coast), drawing_(map)
    {}
    // Filled by finish_picture and read by run_plot once draw_map has returned.
    QImage picture;

    // No record is ever edited here, so the pending questions answer no and the save, drop and add
    // steps have nothing to do.
    bool record_change_pending() override { return false; }
    void save_record_changes() override {}
    void drop_record_change() override {}
    bool new_record_pending() override { return false; }
    void add_new_record() override {}
    void drop_new_record() override {}
    void choose_coastline() override
    {
        if (coast_) resolve_coast_for_view(map_, *coast_, area_.width, area_.height);
    }
    void set_busy(bool) override {}
    Canvas& setup_frame() override
    {
        // A failed setup leaves by exception, as the return type has no way to report it.
        if (!drawing_.setup(area_)) throw ProbeRefused("draw_draw_map_setup failed");
        return drawing_.bitmap();
    }
    void draw_coastline(Canvas& canvas) override
    {
        if (!coast_) return;
        CanvasCoastPainter painter(canvas, map_);
        // The marvik:: is needed: inside the class the plain name finds this member function,
        // which hides the free one and takes different arguments.
        marvik::draw_coastline(map_, *coast_, painter);
    }
    MapState& map() override { return map_; }
    PlotOptionsState& plot_options() override { return options_; }
    void prepare_legend(int) override {}
    // A fixed estimate of 7 per byte in place of font measuring, so "Depth" counts as 35.
    int legend_text_width(const std::string& text) override { return static_cast<int>(text.size()) * 7; }
    void show_legend(const std::string&) override {}
    void set_plot_defaults() override { headless_plot_defaults(options_); }
    void set_plot_contours() override { headless_contours(options_); }
    void set_plot_option_captions(const std::string&, const std::string&, bool) override {}
    // Answers as if the options had been accepted, so the redraw goes on with the values held in
    // options_.
    bool show_plot_options() override { return true; }
    void close_data_file() override {}
    void set_caption(const std::string&) override {}
    PlotContext plot_context(Canvas& canvas) override { return PlotContext{map_, canvas, nullptr, &options_}; }
    void after_pass(const PlotOutcome& o) override
    {
        // A pass that sets no status leaves the text of an earlier pass in place.
        if (o.statusSet) status = o.statusHint;
    }
    bool bounds_imported() override { return false; }
    bool draw_import_bounds(Canvas&) override { return false; }
    void show_bounds_list(bool) override {}
    void finish_picture(Canvas&) override { drawing_.finish(picture); }
    void draw_overlays() override {}
    void show_histogram(bool) override {}

    std::string status;

private:
    // References and pointers only; run_plot owns both objects and declares them before the host.
    MapState& map_;
    PlotArea area_;
    CoastLayers* coast_;
    MapDrawing drawing_;
    PlotOptionsState options_;
};

// Accepts a name in either case, with or without the df prefix: "dfasc" becomes "DFASC", then
// "ASC", and gives dfASCIIGRID. Upper-casing comes first so that one prefix test is enough.
TdataFormat plot_format(const std::string& name)
{
    std::string f = upper_ascii(name);
    if (f.rfind("DF", 0) == 0) f = f.substr(2);
    if (f == "ASC" || f == "ASCIIGRID") return dfASCIIGRID;
    if (f == "BIL" || f == "FLT" || f == "BINARYGRID") return dfBINARYGRID;
    if (f == "SHP") return dfSHP;
    auto it = format_names().find(f);
    // Names outside the grid and shapefile cases must be in the format table and also be point
    // files; a known format of another kind is refused with the same message.
    if (it == format_names().end() || !point_file_format(it->second)) throw ProbeRefused("Unknown format " + name);
    return it->second;
}

int run_plot(const Args& args)
{
    std::string file, format, param, view, size = "800x600", coast, png;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i to the option's value and returns it. The reference `a` still names the option
        // itself, as it was bound before the step.
        auto next = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw ProbeRefused("usage: marvik-probe " + plotUsage);
            return args[++i];
        };
        if (a == "--format") format = next();
        else if (a == "--param")
            param = next();
        else if (a == "--view")
            view = next();
        else if (a == "--size")
            size = next();
        else if (a == "--coast")
            coast = next();
        else if (a == "--out")
            png = next();
        else if (a.rfind("--", 0) == 0 || !file.empty())
            throw ProbeRefused("usage: marvik-probe " + plotUsage);
        else
            file = a;
    }
    if (file.empty() || format.empty()) throw ProbeRefused("usage: marvik-probe " + plotUsage);
    const TdataFormat f = plot_format(format);
    TdataType type = dtTOPO;
    // For a shapefile --param is a field name, so it is not looked up as a data type; it goes to
    // the dialogs below instead.
    if (f != dfSHP && !param.empty()) {
        std::string p = upper_ascii(param);
        if (p.rfind("DT", 0) == 0) p = p.substr(2);
        auto it = param_names().find(p);
        if (it == param_names().end()) throw ProbeRefused("Unknown parameter " + param);
        type = it->second;
    }
    const PlotArea area = parse_size(size);
    // Must come before the host is used, as drawing text needs the application.
    ensure_gui();

    BathyraState st;
    st.data.fileName = st.inputFileName = file;
    st.data.format = f;
    st.data.title = strip_extension(extract_name(file));
    st.size_arrays();
    ProbeDialogs dialogs(type, f == dfSHP ? param : std::string());
    Tlimits bounds;
    if (f == dfSHP) {
        if (!open_data_shapefile(file, st.data.desc)) throw ProbeRefused("The shape file could not be opened: " + file);
        // The general dfSHP gives way to the shape type found in the file, which the next test
        // reads. The local f stays dfSHP and goes on choosing the branch.
        st.data.format = st.data.desc.shapes->shapeType;
        if (!is_point_shape(st.data.format) && !is_polyline_shape(st.data.format))
            throw ProbeRefused("Shape files of this type cannot be plotted: " + file);
        if (!read_shapefile_fields(st, st.data.desc, false, dialogs))
            throw ProbeRefused("The shape file could not be read: " + file);
        bounds = st.data.desc.shapes->bounds;
    } else if (is_grid_format(f)) {
        GridToolState grid;
        if (!read_grid_setup(st, grid, dialogs)) throw ProbeRefused("The grid could not be opened: " + file);
        bounds = st.data.extent.bounds;
    } else {
        if (!read_data_file(st, dialogs)) throw ProbeRefused("The data file could not be read: " + file);
        bounds = st.data.extent.bounds;
    }

    MapState map;
    // Without --view the map covers the data's own bounds and is marked lsORIGINAL. With one,
    // parse_view has already set the style.
    map.mapLimits = view.empty() ? bounds : parse_view(view);
    if (view.empty()) map.mapLimits.style = lsORIGINAL;
    // Keeps the full extent of the data even when --view shows only a part of it.
    map.origLimits = bounds;
    // Declared outside the branch because the host keeps a pointer to it through the redraw.
    CoastLayers layers;
    if (!coast.empty()) {
        namespace fs = std::filesystem;
        fs::path d(coast);
        // The hooks stand in for stored settings and a browse dialog: no path is remembered, none
        // is saved, and browsing is declined, so the run never waits for a user.
        layers.hooks.readPath = [](const std::string&) { return std::string(); };
        layers.hooks.writePath = [](const std::string&, const std::string&) {};
        layers.hooks.offerBrowse = [](const std::string&, const std::string&) { return false; };
        // If DIR holds a GSHHS_shp folder that one is used, otherwise DIR itself. With the folder
        // present, /data gives /data/GSHHS_shp/.
        layers.gshhs.gshhsFolder = (fs::exists(d / "GSHHS_shp") ? d / "GSHHS_shp" : d).string() + "/";
        layers.gshhs.wdb2Folder = (d / "WDBII_shp").string() + "/";
        map.coastType = 5;
    }
    HeadlessHost host(map, area, coast.empty() ? nullptr : &layers);
    // The whole redraw runs inside this call, which calls back into the host for the frame, coast,
    // options and picture. The results below are valid only after it succeeds.
    if (!draw_map(st, host, mtUSEROPENFILE)) throw ProbeRefused("The redraw failed");
    out("plotted", st.plotted.counted());
    out("range", std::to_string(st.data.extent.minTenths) + "," + std::to_string(st.data.extent.maxTenths));
    out("classes", st.plot.settings.colorCount);
    std::string counts;
    // Only the first colorCount entries are printed, with a comma before all but the first: counts
    // 3, 0 and 7 give "3,0,7".
    for (int i = 0; i < st.plot.settings.colorCount; ++i)
        counts += (i ? "," : "") + std::to_string(st.plot.classCounts[static_cast<std::size_t>(i)]);
    out("class_counts", counts);
    out("status", host.status);
    // The picture is saved only when --out was given, and after the figures are printed, so a
    // failed save still leaves them in the output.
    if (!png.empty() && !host.picture.save(QString::fromLocal8Bit(png.c_str()), "PNG"))
        throw ProbeRefused("Unable to write " + png);
    return 0;
}

// Placed last because it reads plotUsage, which must already be built when this static is
// initialised.
Register plotCommand("plot", plotUsage, run_plot);

}  // namespace

}  // namespace marvik::probe
