// marvik-probe edit: opens a data file as the sounding plotter does, runs a
// script of editing lines against it and saves through the same code as the
// map's "Save Changes to File".
//
//   edit FILE --format F [--param CODE] [--qc=SWITCH,...] [--carter=yes|no|cancel]
//        [--keep-backup=yes|no] [--as-read=yes|no] [--save-as=PATH] [--software-dir=DIR]
//        [--view T,B,L,R[,360]] [--size WxH] [--carto DIR] [--redraw=yes|no]
//        [--sizes=PLOTTED,EDITED,ADDED,MARKERS] SCRIPT
//
// SCRIPT is a file of lines, or the lines themselves separated by ";".
// Each line is one command; see the table `scriptCommands` below. The file
// is plotted headless over the view (default: the data's extent) and plotted
// again after every line that changes the edits and after a save, as a user
// refreshing the map would; --redraw=no plots it only when it opens (the
// edits and the save alone, for runs of many files). --sizes sets how many
// records a plot keeps, the edit log, the added records and the markers
// hold, as Program Preferences does. Positions are micro-degrees; N names a plotted record by its
// record number (negative for an added record as the plot numbers it).
// "edit-part N K TEXT" types TEXT over only the K-th "|"-part of record N's
// box and prints the box as first shown (box=); "edit-parts N K=TEXT ..."
// types over several parts in one edit.
// Selection polygons, profiles and markers have their lines too: polygon,
// delete-in-polygons, undelete-polygons, save-polygons, profile, mark and
// delete-marked; outside-write SOURCE [same-time] has another program write
// the open file meanwhile. "state" prints what the map shows of the
// editing (state_*=: the record identified, the label, the edit box, the
// status line, the menu items on), "cancel" is "Cancel / Remove Labels"
// and "create LAT LON" arms "Create Record" and clicks there (micro-degrees)
// without adding. A save refused for such a change offers to save
// the file as it was read under a new name: --as-read answers (no), and
// --save-as names it. "dump" prints what the last plot shows: the
// identifier list (id=), the class counts and every plotted record kept
// (rec=, its identify text last). Grids open with --format asc (ESRI ASCII) or bil, flt, bin
// (binary with its header), their header taken as it reads.
// After each line the label of the record concerned is printed (label=, line
// breaks as " | "), or the message that refused it (message=); at the end
// edit_log=, new_records= and one log= / new= line per entry:
// index,numread,survid,lat,lon,depth,type_ccode,ident,ident2.
#include "probe.h"
#include "probe_bathyra.h"
#include "probe_render.h"
#include "probe_script.h"

#include "formats/cartocodes/cartocodes.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/pointers.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "programs/bathyra/engine/read/grid_input.h"
#include "programs/bathyra/engine/edit/identify.h"
#include "programs/bathyra/engine/edit/interpolation.h"
#include "programs/bathyra/engine/edit/marker_commands.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/plot/profiles.h"
#include "programs/bathyra/engine/edit/record_editor.h"
#include "programs/bathyra/engine/edit/redraw.h"
#include "programs/bathyra/engine/save/save_changes.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace marvik::probe {

const std::map<std::string, TdataFormat>& format_names()
{
    static const std::map<std::string, TdataFormat> m = {{"A93", dfA93},     {"B93", dfB93},
                                                         {"A77", dfA77},     {"M77T", dfM77T},
                                                         {"M88T", dfM88T},   {"XYA", dfXYA},
                                                         {"XYD", dfXYD},     {"XYS", dfXYS},
                                                         {"OTHER", dfOTHER}, {"SHPT_POINT", dfSHPT_POINT}};
    return m;
}

const std::map<std::string, TdataType>& param_names()
{
    static const std::map<std::string, TdataType> m = {{"TOPO", dtTOPO},           {"TTIME", dtTTIME},
                                                       {"TOTMAG", dtTOTMAG},       {"TOTMAG2", dtTOTMAG2},
                                                       {"RESMAG", dtRESMAG},       {"OBSGRAV", dtOBSGRAV},
                                                       {"FREEAIR", dtFREEAIR},     {"LINEID_PTID", dtLINEID_PTID},
                                                       {"SURVID", dtSURVID},       {"TOTMAGOBS", dtTOTMAGOBS},
                                                       {"TOTMAGCOR", dtTOTMAGCOR}, {"MAGDECLIN", dtMAGDECLIN},
                                                       {"MAGHORIZ", dtMAGHORIZ},   {"MAGXNRTH", dtMAGXNRTH},
                                                       {"MAGYEAST", dtMAGYEAST},   {"MAGZVERT", dtMAGZVERT},
                                                       {"MAGINCLIN", dtMAGINCLIN}, {"MAGDICORR", dtMAGDICORR}};
    return m;
}

namespace {

using bathyra::BathyraState;

struct EditOptions {
    std::string carter = "no";
    std::string keepBackup = "yes";
    std::string asRead = "no";
    std::string saveAs;
    std::string softwareDir;
    std::string view, size = "800x600", cartoDir;
    bool redraw = true;
    // --sizes: plotted, edited, added, markers; empty: the program's own.
    std::vector<std::int32_t> sizes;
};

std::string flat(std::string text)
{
    for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, " | ");
    return text;
}

// Answers every box from the options and prints it as message=... (line
// breaks as " | ").
class ProbePrompts : public PromptService {
public:
    explicit ProbePrompts(const EditOptions& o) : o_(o) { set_prompts(this); }
    ~ProbePrompts() override { set_prompts(nullptr); }

    MsgAnswer message(MsgKind kind, const std::string&, const std::string& text, MsgButtons buttons) override
    {
        const std::string line = flat(text);
        out("message", line);
        if (kind == MsgKind::Error) std::cerr << line << '\n';
        if (text.find("Carters Sound Velocity Corrections can only") != std::string::npos ||
            text.find("Files generally already contain Corrected Depths") != std::string::npos) {
            if (o_.carter == "cancel") return MsgAnswer::Cancel;
            if (buttons == MsgButtons::OKCancel) return MsgAnswer::OK;
            return o_.carter == "yes" ? MsgAnswer::Yes : MsgAnswer::No;
        }
        if (text.find("Save Original File Data?") != std::string::npos)
            return o_.keepBackup == "no" ? MsgAnswer::No : MsgAnswer::Yes;
        if (text.find("Save the file as it was read") != std::string::npos)
            return o_.asRead == "yes" ? MsgAnswer::Yes : MsgAnswer::No;
        switch (buttons) {
        case MsgButtons::OK:
        case MsgButtons::OKCancel: return MsgAnswer::OK;
        case MsgButtons::YesNo: return MsgAnswer::No;
        default: return MsgAnswer::Cancel;
        }
    }
    void beep() override {}
    bool input_query(const std::string&, const std::string&, std::string&) override { return false; }
    std::string choose_open_file(const FileChoice&) override { return {}; }
    std::vector<std::string> choose_open_files(const FileChoice&) override { return {}; }
    std::string choose_save_file(const FileChoice& c) override
    {
        out("save_dialog", c.caption);
        // The interpolated records go where the program proposes.
        if (c.caption == "Save Interpolated-Records File As:" && o_.saveAs.empty()) return c.folder + c.fileName;
        std::string a = o_.saveAs;
        o_.saveAs.clear();  // asked again: cancel
        return a;
    }
    std::string choose_folder(const std::string&, const std::string&) override { return {}; }

private:
    EditOptions o_;
};

// The grid formats by the names --format takes: the kinds of the window's
// format chooser and the extensions the grid tool knows them by.
const std::map<std::string, TdataFormat>& grid_format_names()
{
    static const std::map<std::string, TdataFormat> m = {{"ASCIIGRID", dfASCIIGRID}, {"BINARYGRID", dfBINARYGRID},
                                                         {"ASC", dfASCIIGRID},       {"BIL", dfBINARYGRID},
                                                         {"FLT", dfBINARYGRID},      {"BIN", dfBINARYGRID}};
    return m;
}

// The parameter and units questions, and the grid-header dialog left as
// the header reads.
class ParamChooser : public bathyra::GridDialogs {
public:
    explicit ParamChooser(TdataType t) : t_(t) {}
    bool choose_parameter(const bathyra::ParameterRequest&, bathyra::ParameterAnswer& a) override
    {
        a.dataType = t_;
        a.name = t_ == dtTOPO ? "Depth" : "Parameter";
        a.units = duGAMMAS;
        return true;
    }
    bool choose_units(const bathyra::UnitsRequest&, bathyra::UnitsAnswer& a) override
    {
        a.units = duMETERS;
        a.depthSign = 1;
        return true;
    }
    bool show_grid_tool(GridToolState&) override { return true; }

private:
    TdataType t_;
};

// The map window's part of editing, headless: pointers go onto a picture
// nobody looks at, a redraw plots the file again, the option dialog takes
// the answer the script line gives.
class ProbeEditHost : public bathyra::EditHost {
public:
    std::function<bool()> replot;
    int option = -1;
    MapState map_;
    std::unique_ptr<ImageCanvas> canvas;
    std::unique_ptr<CartoCodeTable> table;

    MapState& map() override { return map_; }
    void draw_pointer(int x, int y, const std::string& type, int size) override
    {
        if (canvas) draw_sounding_pointer(*canvas, x, y, type, size);
    }
    bool redraw(TuserMapType) override { return replot ? replot() : false; }
    int choose_option(const std::string&, const std::vector<std::string>&, const std::string&) override
    {
        return option;
    }
    CartoCodeTable* carto() override { return table.get(); }
};

struct Session {
    BathyraState st;
    EditOptions opt;
    ProbeEditHost host;
    bathyra::RecordEditor editor{st, host};
    bool plotted = false;
    int status = 0;
    bool stop = false;
    PlotOptionsState options;  // as the open set them

    // One plot pass over the view, as the redraw makes it.
    bool plot()
    {
        if (!plotted) return false;
        int legendWidth = 0;
        if (bathyra::follow_id_list(st, options, nullptr, legendWidth)) {
            bathyra::headless_contours(options);
            bathyra::take_colour_classes(st, options);
        }
        host.canvas = std::make_unique<ImageCanvas>(host.map_.imageWidth, host.map_.imageHeight);
        st.plotted.start_pass();
        bathyra::PlotRequest req{st.data.format,     st.data.fileName, st.data.type, st.plot.settings.pixelSize,
                                 st.data.valueScale, &st.data.desc};
        bathyra::PlotContext ctx{host.map_, *host.canvas, host.table.get()};
        bathyra::PlotOutcome outcome;
        const bool ok = bathyra::plot_data(st, req, ctx, outcome);
        editor.after_plot(outcome);
        return ok;
    }

    // The plot again after an edit or a save, unless --redraw=no.
    void replot()
    {
        if (opt.redraw) plot();
    }

    // The pixel of a position in micro-degrees.
    std::pair<int, int> pixel(std::int32_t lat, std::int32_t lon) const
    {
        return {host.map_.lon_to_x(lon), host.map_.lat_to_y(lat)};
    }

    // Identifies plotted record N as a user would: a click on its symbol,
    // then Alt-clicks on the label until it is the one shown.
    std::int32_t select(std::int32_t numread, const std::string& line)
    {
        std::int32_t index = 0;
        for (std::size_t i = 0; i < st.plotted.size(); ++i)
            if (st.plotted[i].numread == numread) {
                index = bathyra::PlottedRecords::number_of(i);
                break;
            }
        if (!index) throw ProbeRefused("No plotted record " + std::to_string(numread) + ": " + line);
        const TplottedRecord& r = st.plotted.numbered(index);
        editor.map_click(r.x, r.y, {});
        for (std::int32_t guard = 0; st.edit.identified() != index && guard < st.plotted.counted(); ++guard)
            editor.label_released({.alt = true});
        if (st.edit.identified() != index)
            throw ProbeRefused("Record " + std::to_string(numread) + " cannot be identified");
        return index;
    }

    void print_label(std::int32_t index)
    {
        out("label", flat(bathyra::label_text(st, st.plotted.numbered(index), host.table.get())));
    }
};

std::int32_t int_arg(const std::vector<std::string>& w, std::size_t i, const std::string& line)
{
    std::int32_t v = 0;
    if (i >= w.size() || !parse_int(w[i], v)) throw ProbeRefused("Bad number in script line: " + line);
    return v;
}

using ScriptCommand = void (*)(Session&, const std::vector<std::string>&, const std::string&);

void identify_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    auto [x, y] = s.pixel(int_arg(w, 1, line), int_arg(w, 2, line));
    const bathyra::EditState& e = s.st.edit;
    // A click that finds nothing identifies nothing.
    const std::uint32_t before = e.ident().made;
    s.editor.map_click(x, y, {});
    if (e.ident().made != before) out("label", flat(e.label().text));
    else
        out("label", "none");
    out("status", e.status());
}

void edit_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    const std::int32_t index = s.select(int_arg(w, 1, line), line);
    s.editor.edit_record();
    if (!s.st.edit.box().visible) return;
    s.editor.edit_text_changed(rest_of(line, 2));
    // A refused edit is given up, as the user cancelling the box.
    if (!s.editor.save_record_changes()) return s.editor.hide_labels();
    s.print_label(index);
    s.replot();
}

// edit-part N K TEXT: the box of record N as the window opens it,
// its K-th "|"-separated part (from 1) typed over with TEXT and the
// rest left as shown, then "Save Record Changes". Prints box= with
// the text the box showed first. edit-parts N K=TEXT K=TEXT ... types
// over several parts at once (texts without blanks).
void edit_parts(Session& s, std::int32_t numread, const std::vector<std::pair<std::int32_t, std::string>>& typedParts,
                const std::string& line)
{
    const std::int32_t index = s.select(numread, line);
    s.editor.edit_record();
    if (!s.st.edit.box().visible) return;
    const std::string shown = s.st.edit.box().text;
    out("box", shown);
    std::vector<std::string> parts{""};
    for (char c : shown) {
        if (c == '|') parts.emplace_back();
        else
            parts.back() += c;
    }
    for (const auto& [part, text] : typedParts) {
        if (part < 1 || part > static_cast<std::int32_t>(parts.size())) {
            s.editor.hide_labels();
            throw ProbeRefused("The box has " + std::to_string(parts.size()) + " parts, not part " +
                               std::to_string(part) + ": " + line);
        }
        parts[static_cast<std::size_t>(part - 1)] = text;
    }
    std::string typed = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) typed += "|" + parts[i];
    s.editor.edit_text_changed(typed);
    if (!s.editor.save_record_changes()) return s.editor.hide_labels();
    s.print_label(index);
    s.replot();
}

void edit_part_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    edit_parts(s, int_arg(w, 1, line), {{int_arg(w, 2, line), rest_of(line, 3)}}, line);
}

void edit_parts_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    std::vector<std::pair<std::int32_t, std::string>> typed;
    for (std::size_t i = 2; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        std::int32_t part = 0;
        if (eq == std::string::npos || !parse_int(w[i].substr(0, eq), part))
            throw ProbeRefused("edit-parts takes K=TEXT after the record number: " + line);
        typed.emplace_back(part, w[i].substr(eq + 1));
    }
    edit_parts(s, int_arg(w, 1, line), typed, line);
}

void delete_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    const std::int32_t index = s.select(int_arg(w, 1, line), line);
    const std::int32_t before = s.st.editLog.count();
    s.host.option = 0;
    s.editor.delete_command();
    if (s.st.editLog.count() == before) return;
    s.print_label(index);
    s.replot();
}

void remove_value_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    if (s.st.data.format != dfA77 && s.st.data.format != dfM77T)
        throw ProbeRefused("Only MGD77 and MGD77T records lose their value alone: " + line);
    const std::int32_t index = s.select(int_arg(w, 1, line), line);
    s.host.option = 1;
    s.editor.delete_command();
    if (!s.st.edit.box().visible) return;
    if (!s.editor.save_record_changes()) return s.editor.hide_labels();
    s.print_label(index);
    s.replot();
}

void add_line(Session& s, const std::vector<std::string>&, const std::string& line)
{
    s.editor.create_record();
    if (!s.host.map_.tools.current_as<bathyra::AddRecordTool>()) return;
    s.editor.map_click(s.host.map_.imageWidth / 2, s.host.map_.imageHeight / 2, {});
    s.editor.edit_text_changed(rest_of(line, 1));
    const std::int32_t before = s.st.editLog.added.count();
    if (!s.editor.add_this_record()) return;
    s.plot();
    // The new record as the plot shows it, when it lies in the view.
    const TplottedRecord& e = s.st.editLog.added[static_cast<std::size_t>(before)];
    for (std::size_t i = 0; i < s.st.plotted.size(); ++i) {
        const TplottedRecord& p = s.st.plotted[i];
        if (p.numread == -e.numread && p.lat == e.lat && p.depth == e.depth && p.survid == e.survid) {
            s.print_label(bathyra::PlottedRecords::number_of(i));
            return;
        }
    }
    out("label", "none");
}

void undo_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    const std::int32_t index = s.select(int_arg(w, 1, line), line);
    if (!s.editor.undo_command()) return;
    s.print_label(index);
    s.replot();
}

void interpolate_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    const std::int32_t distance = int_arg(w, 5, line);
    if (distance < 1 || distance > 1000) throw ProbeRefused("The interpolation distance is 1 to 1000 metres: " + line);
    s.st.interpDistance = distance;
    s.editor.start_interpolation();
    if (!s.host.map_.tools.find<bathyra::SeedingTool>()) return;
    auto [x1, y1] = s.pixel(int_arg(w, 1, line), int_arg(w, 2, line));
    auto [x2, y2] = s.pixel(int_arg(w, 3, line), int_arg(w, 4, line));
    const std::int32_t before = s.st.editLog.added.count();
    s.editor.map_click(x1, y1, {.ctrl = true});
    if (s.host.map_.tools.find<bathyra::SeedingTool>()) s.editor.map_click(x2, y2, {.ctrl = true, .alt = true});
    if (s.host.map_.tools.find<bathyra::SeedingTool>()) {
        s.editor.hide_labels();
        throw ProbeRefused("No sounding to seed at each end: " + line);
    }
    std::int32_t made = 0;
    for (std::int32_t i = before; i < s.st.editLog.added.count(); ++i)
        made += s.st.editLog.added[static_cast<std::size_t>(i)].survid == bathyra::interpolatedSurvid;
    out("label", flat(s.st.edit.label().text));
    out("interpolated", made);
}

void save_interpolated_line(Session& s, const std::vector<std::string>&, const std::string&)
{
    const std::string name = bathyra::proposed_interpolation_file(s.st.data.fileName);
    if (s.editor.save_interpolated()) out("interpolation_file", s.opt.saveAs.empty() ? name : s.opt.saveAs);
}

// "Delete Marked Recs"; the argument answers its "Please Choose" for
// MGD77 and MGD77T data: 0 the complete records, 1 only the value.
void delete_marked_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    const std::int32_t choice = int_arg(w, 1, line);
    if (w.size() != 2 || (choice != 0 && choice != 1))
        throw ProbeRefused("delete-marked takes 0 (complete records) or 1 (only the value): " + line);
    const std::int32_t before = s.st.editLog.count();
    const bathyra::MarkerCommandResult r =
        bathyra::delete_marked_records(s.st, [&](const std::string& caption, const std::vector<std::string>& items) {
            std::string asked = caption + ":";
            for (const std::string& item : items) asked += " " + item + " /";
            out("question", asked.substr(0, asked.size() - 2));
            return static_cast<int>(choice);
        });
    out("marked_logged", s.st.editLog.count() - before);
    if (r.redraw) s.replot();
}

void save_line(Session& s, const std::vector<std::string>&, const std::string&)
{
    bathyra::SaveOptions so;
    so.carterFolder = s.opt.softwareDir;
    bathyra::SaveResult r = bathyra::save_file_changes(s.st, so);
    out("data_file", s.st.data.fileName);
    out("edit_log_count", s.st.editLog.count());
    out("new_rec_count", s.st.editLog.added.count());
    if (r == bathyra::SaveResult::Saved) {
        out("result", "saved");
        s.status = 0;
        // The window redraws the corrected file, numbered anew.
        s.replot();
    } else if (r == bathyra::SaveResult::Cancelled) {
        out("result", "cancelled");
        s.status = 2;
        s.stop = true;
    } else {
        out("result", "failed");
        s.status = 1;
        s.stop = true;
    }
}

// Another program writes the open file meanwhile.
void outside_write_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    outside_write(linked_file(s.st.data.fileName), w, line);
}

// A selection polygon: its vertices clicked at their pixels in
// polygon mode, then the double-click that closes it.
void polygon_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    if (w.size() < 3 || w.size() % 2 == 0) throw ProbeRefused("polygon takes LAT LON pairs: " + line);
    if (s.st.polygons.entry() == bathyra::PolygonEntry::noFile) s.st.polygons.set_entry(bathyra::PolygonEntry::idle);
    bathyra::polygon_mode_on(s.st);
    int x = 0, y = 0;
    for (std::size_t i = 1; i + 1 < w.size(); i += 2) {
        const std::int32_t lat = int_arg(w, i, line), lon = int_arg(w, i + 1, line);
        if (std::abs(lat) > 90000000 || std::abs(lon) > 180000000) throw ProbeRefused("Position out of range: " + line);
        std::tie(x, y) = s.pixel(lat, lon);
        bathyra::polygon_vertex(s.st, x, y, lat, lon, s.host.map_.mapLimits.zero360, s.host.canvas.get());
    }
    out("polygon_points", s.st.polygons.open_vertices());
    if (!bathyra::polygon_double_click(s.st, s.host.canvas.get())) {
        bathyra::undo_last_polygon(s.st);
        out("message", "the polygon is not closed: it needs three or more points");
    } else {
        bathyra::polygon_vertex(s.st, x, y, 0, 0, false, nullptr);  // the double-click's own press
    }
    out("polygons", s.st.polygons.count());
}

void delete_in_polygons_line(Session& s, const std::vector<std::string>&, const std::string&)
{
    if (bathyra::delete_in_polygons(s.st)) s.replot();
    out("poly_count", bathyra::polygon_count(s.st));
}

void undelete_polygons_line(Session& s, const std::vector<std::string>&, const std::string&)
{
    if (bathyra::undelete_polygons(s.st)) s.replot();
    out("poly_count", bathyra::polygon_count(s.st));
}

void save_polygons_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    if (w.size() != 2) throw ProbeRefused("save-polygons takes a file name: " + line);
    const std::string name = bathyra::save_polygons_named(s.st, w[1]);
    if (!name.empty()) out("polygons_file", name);
}

// The profile from record N1 to record N2, each identified and then
// accepted with a Ctrl-click on the label; prints its points as
// index,numread,distance (nautical miles),value; records without a value
// make no point.
void profile_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    ProfileData shown;
    std::string status;
    if (!bathyra::profile_start(s.st, shown, status)) return;
    bathyra::ProfilePickResult r;
    for (std::size_t i : {1u, 2u}) {
        s.select(int_arg(w, i, line), line);
        r = bathyra::profile_accept(s.st, s.st.edit.identified());
        if (r.pick == bathyra::ProfilePick::Refused) {
            s.st.profile.stop();
            out("status", r.status);
            return;
        }
    }
    const std::vector<std::int32_t> points = bathyra::profile_points(s.st, r.path, s.host.map_.mapLimits.zero360,
                                                                     shown);
    if (s.host.canvas) bathyra::draw_profile_path(s.st, r.path, shown, *s.host.canvas);
    out("profile_name", shown.profileName);
    out("profile_points", shown.profilePointCount);
    for (std::size_t i = 0; i < points.size(); ++i)
        out("point", std::to_string(i) + "," + std::to_string(s.st.plotted.numbered(points[i]).numread) + "," +
                         format_fixed(shown.profileX[i], 6) + "," + format_fixed(shown.profileY[i], 2));
}

// "Add Markers" with the criteria given as survid=ID value=MIN,MAX
// code=N recs=FIRST[,LAST] edited (values in the data's unit), and
// clear for "Clear Current Markers First" (alone: that button, then
// Cancel); the plot then collects them. Prints every marker as the
// "Data Markers" list shows it.
void mark_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    HighlightState dialog;
    bathyra::preset_add_markers(s.st, dialog);
    HighlightEdits e;
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        const std::string key = w[i].substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : w[i].substr(eq + 1);
        const std::size_t comma = value.find(',');
        const std::string first = value.substr(0, comma);
        const std::string second = comma == std::string::npos ? std::string() : value.substr(comma + 1);
        if (key == "survid") {
            e.survIdOn = true;
            e.survId = value;
        } else if (key == "value") {
            e.valueOn = true;
            e.value1 = first;
            e.value2 = second;
        } else if (key == "code") {
            e.codeOn = true;
            e.code = value;
        } else if (key == "recs") {
            e.recNumOn = true;
            e.recNum1 = first;
            e.recNum2 = second;
        } else if (w[i] == "edited") {
            e.editedOn = true;
        } else if (w[i] == "clear") {
            highlight_request_clear(dialog);
        } else {
            throw ProbeRefused("Unknown marker criterion " + w[i] + ": " + line);
        }
    }
    // "clear" alone is the button and then Cancel: the markers go, none come.
    const bool onlyClear = w.size() == 2 && w[1] == "clear";
    if (!onlyClear && !highlight_ok(dialog, e)) return;
    if (bathyra::take_add_markers(s.st, dialog, !onlyClear).redraw) s.plot();
    out("marker_count", s.st.markers.count());
    for (const TplottedRecord& m : s.st.markers) out("marker", trim(marker_line(m, s.st.data.format)));
}

// state: what the map shows of the editing now: the record identified,
// the point label, the edit box, the status line and which items of the
// right-click menu are on (state_menu=, in the menu's order).
void state_line(Session& s, const std::vector<std::string>&, const std::string&)
{
    const bathyra::EditState& e = s.st.edit;
    const bathyra::LabelState& label = e.label();
    out("state_ident", std::to_string(e.ident().index) + "," + std::to_string(e.ident().previous) + "," +
                           std::to_string(e.ident().reveal));
    out("state_label", std::string(label.enabled ? "enabled" : "disabled") + "," +
                           (label.visible ? "shown" : "hidden") + "," + (label.markPoint ? "mark" : "nomark") + "," +
                           flat(label.text));
    out("state_box", std::string(e.box().visible ? "shown" : "hidden") + "," + e.box().text + "," + e.box().hint);
    out("state_status", e.status());
    const bathyra::PopupMenuState& m = e.menu();
    std::string items;
    const std::pair<const char*, bool> flags[] = {{"edit", m.editRec},
                                                  {"save", m.saveRec},
                                                  {"delete", m.deleteRec},
                                                  {"undo", m.undoRec},
                                                  {"create", m.createRec},
                                                  {"interp", m.interpRecs},
                                                  {"save-interp", m.saveInterp},
                                                  {"add", m.addRec},
                                                  {"hide", m.hideLabel},
                                                  {"save-changes", m.saveChanges},
                                                  {"editing-visible", m.editingVisible},
                                                  {"create-visible", m.createVisible},
                                                  {"add-visible", m.addVisible},
                                                  {"interp-visible", m.interpVisible},
                                                  {"create-offered", m.createOffered}};
    for (const auto& [name, on] : flags)
        if (on) items += std::string(items.empty() ? "" : ",") + name;
    out("state_menu", items + ";" + m.deleteCaption);
}

void cancel_line(Session& s, const std::vector<std::string>&, const std::string&) { s.editor.hide_labels(); }

void create_line(Session& s, const std::vector<std::string>& w, const std::string& line)
{
    auto [x, y] = s.pixel(int_arg(w, 1, line), int_arg(w, 2, line));
    s.editor.create_record();
    if (s.host.map_.tools.current_as<bathyra::AddRecordTool>()) s.editor.map_click(x, y, {});
}

// What the last plot shows: the identifier list in its order (the classes
// of a plot by identifier), the class counts, and every plotted record kept
// with the text identify shows of it.
void dump_line(Session& s, const std::vector<std::string>&, const std::string&)
{
    out("id_count", s.st.idList.size());
    for (const std::string& id : s.st.idList) out("id", id);
    std::string counts;
    for (int i = 0; i < s.st.plot.settings.colorCount; ++i)
        counts += (i ? "," : "") + std::to_string(s.st.plot.classCounts[static_cast<std::size_t>(i)]);
    out("class_counts", counts);
    out("plotted", s.st.plotted.counted());
    for (std::size_t i = 0; i < s.st.plotted.size(); ++i) {
        const TplottedRecord& p = s.st.plotted[i];
        out("rec", std::to_string(p.numread) + "," + p.survid + "," + std::to_string(p.lat) + "," +
                       std::to_string(p.lon) + "," + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                       std::to_string(p.depth) + "," + std::to_string(p.type_ccode) + "," +
                       std::to_string(p.depthorig) + "," + std::to_string(p.ident) + "," + std::to_string(p.ident2) +
                       "," + (p.noValue ? "1" : "0") + "," + p.ident_str);
    }
}

// The script lines: each runs the map window's own command for it.
const std::map<std::string, ScriptCommand>& scriptCommands()
{
    static const std::map<std::string, ScriptCommand> m = {
        {"identify", identify_line},
        {"edit", edit_line},
        {"edit-part", edit_part_line},
        {"edit-parts", edit_parts_line},
        {"delete", delete_line},
        {"remove-value", remove_value_line},
        {"add", add_line},
        {"undo", undo_line},
        {"interpolate", interpolate_line},
        {"save-interpolated", save_interpolated_line},
        {"delete-marked", delete_marked_line},
        {"save", save_line},
        {"outside-write", outside_write_line},
        {"polygon", polygon_line},
        {"delete-in-polygons", delete_in_polygons_line},
        {"undelete-polygons", undelete_polygons_line},
        {"save-polygons", save_polygons_line},
        {"profile", profile_line},
        {"mark", mark_line},
        {"state", state_line},
        {"cancel", cancel_line},
        {"create", create_line},
        {"dump", dump_line},
    };
    return m;
}

std::string entry_line(std::int32_t i, const TplottedRecord& e)
{
    return std::to_string(i) + "," + std::to_string(e.numread) + "," + e.survid + "," + std::to_string(e.lat) + "," +
           std::to_string(e.lon) + "," + std::to_string(e.depth) + "," + std::to_string(e.type_ccode) + "," +
           std::to_string(e.ident) + "," + std::to_string(e.ident2);
}

const std::string editUsage =
    "edit FILE --format F [--param CODE] [--qc=LIST] [--carter=yes|no|cancel] [--keep-backup=yes|no] "
    "[--as-read=yes|no] [--save-as=PATH] [--software-dir=DIR] [--view T,B,L,R[,360]] [--size WxH] [--carto DIR] "
    "[--redraw=yes|no] [--sizes=P,E,A,M] SCRIPT";

// --qc=LIST: the quality-control switches the opening read has on.
void set_qc_switches(bathyra::BathyraState& st, const std::string& given)
{
    std::string list = given + ",";
    auto& q = st.qcInForce;
    std::map<std::string, bool*> sw = {{"enabled", &q.qcEnabled},
                                       {"fixformat", &q.qcFixFormat},
                                       {"correctdepths", &q.qcCorrectDepths},
                                       {"resetsuspect", &q.qcResetSuspectSpeeds},
                                       {"depth", &q.qcDepth},
                                       {"cartocode", &q.qcCartoCode},
                                       {"latlon", &q.qcLatLon},
                                       {"speed", &q.qcSpeed},
                                       {"xyz", &q.qcXyz}};
    for (std::size_t p = 0, c; (c = list.find(',', p)) != std::string::npos; p = c + 1) {
        std::string k = list.substr(p, c - p);
        if (k.empty()) continue;
        auto it = sw.find(k);
        if (it == sw.end()) throw ProbeRefused("Unknown quality-control switch: " + k);
        *it->second = true;
    }
}

// --sizes=PLOTTED,EDITED,ADDED,MARKERS: four numbers of at least 1.
std::vector<std::int32_t> parse_sizes(const std::string& given)
{
    std::vector<std::int32_t> sizes;
    for (std::size_t p = 0, c;; p = c + 1) {
        c = given.find(',', p);
        std::int32_t n = 0;
        if (!parse_int(given.substr(p, c == std::string::npos ? c : c - p), n) || n < 1) {
            sizes.clear();
            break;
        }
        sizes.push_back(n);
        if (c == std::string::npos) break;
    }
    if (sizes.size() != 4)
        throw ProbeRefused("--sizes takes four numbers of records (plotted, edited, added, markers), not '" + given +
                           "'");
    return sizes;
}

struct EditRequest {
    std::string file, script, format, param = "TOPO";
};

// The command line into the request and the session's options.
EditRequest parse_edit_args(const Args& args, Session& s)
{
    EditRequest r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const std::string& key) { return a.substr(key.size()); };
        if (a == "--format" && i + 1 < args.size()) r.format = args[++i];
        else if (a == "--param" && i + 1 < args.size())
            r.param = args[++i];
        else if (a == "--view" && i + 1 < args.size())
            s.opt.view = args[++i];
        else if (a == "--size" && i + 1 < args.size())
            s.opt.size = args[++i];
        else if (a == "--carto" && i + 1 < args.size())
            s.opt.cartoDir = args[++i];
        else if (a.rfind("--carter=", 0) == 0)
            s.opt.carter = value("--carter=");
        else if (a.rfind("--keep-backup=", 0) == 0)
            s.opt.keepBackup = value("--keep-backup=");
        else if (a.rfind("--as-read=", 0) == 0)
            s.opt.asRead = value("--as-read=");
        else if (a.rfind("--save-as=", 0) == 0)
            s.opt.saveAs = value("--save-as=");
        else if (a.rfind("--software-dir=", 0) == 0)
            s.opt.softwareDir = value("--software-dir=");
        else if (a.rfind("--qc=", 0) == 0)
            set_qc_switches(s.st, value("--qc="));
        else if (a == "--redraw=yes" || a == "--redraw=no")
            s.opt.redraw = a == "--redraw=yes";
        else if (a.rfind("--sizes=", 0) == 0)
            s.opt.sizes = parse_sizes(value("--sizes="));
        else if (a.rfind("--", 0) == 0)
            throw ProbeRefused("Unknown option " + a + "\nusage: " + editUsage);
        else if (r.file.empty())
            r.file = a;
        else if (r.script.empty())
            r.script = a;
        else
            throw ProbeRefused("usage: " + editUsage);
    }
    if (r.file.empty() || r.script.empty() || r.format.empty()) throw ProbeRefused("usage: " + editUsage);
    if (s.opt.carter != "yes" && s.opt.carter != "no" && s.opt.carter != "cancel")
        throw ProbeRefused("--carter takes yes, no or cancel, not '" + s.opt.carter + "'");
    if (s.opt.keepBackup != "yes" && s.opt.keepBackup != "no")
        throw ProbeRefused("--keep-backup takes yes or no, not '" + s.opt.keepBackup + "'");
    if (s.opt.asRead != "yes" && s.opt.asRead != "no")
        throw ProbeRefused("--as-read takes yes or no, not '" + s.opt.asRead + "'");
    return r;
}

TdataFormat edit_format(const std::string& format)
{
    std::string f = upper_ascii(format);
    if (f.rfind("DF", 0) == 0) f = f.substr(2);
    auto fi = format_names().find(f);
    auto gi = grid_format_names().find(f);
    if (fi == format_names().end() && gi == grid_format_names().end()) throw ProbeRefused("Unknown format " + format);
    return fi != format_names().end() ? fi->second : gi->second;
}

TdataType edit_param(const std::string& param)
{
    std::string p = upper_ascii(param);
    if (p.rfind("DT", 0) == 0) p = p.substr(2);
    auto pi = param_names().find(p);
    if (pi == param_names().end()) throw ProbeRefused("Unknown parameter " + param);
    return pi->second;
}

// The file opened and drawn as the window's File > Open does.
void open_and_plot(Session& s, const std::string& file, TdataType param)
{
    ParamChooser chooser(param);
    // Grids open through the grid set-up of the window's File > Open,
    // everything else through the reader.
    if (bathyra::is_grid_format(s.st.data.format)) {
        GridToolState grid;
        if (!bathyra::read_grid_setup(s.st, grid, chooser)) throw ProbeRefused("The grid could not be opened: " + file);
    } else if (!bathyra::read_data_file(s.st, chooser)) {
        throw ProbeRefused("The data file could not be read: " + file);
    }
    // The map of the data as the open draws it, every record shown.
    s.host.map_ = laid_out(s.opt.view.empty() ? s.st.data.extent.bounds : parse_view(s.opt.view),
                           parse_size(s.opt.size));
    static BoxWarnings cartoWarnings;  // as the window tells them
    if (!s.opt.cartoDir.empty())
        s.host.table = std::make_unique<CartoCodeTable>(with_trailing_delim(s.opt.cartoDir), &cartoWarnings);
    PlotOptionsState& options = s.options;
    bathyra::prepare_plot_options(s.st, options, nullptr);
    bathyra::headless_plot_defaults(options);
    bathyra::take_plot_settings(s.st, options);
    s.st.plot.settings.plotFeatures = true;
    s.plotted = true;
    s.editor.set_edit_menu_items("zqm");
    s.plot();
}

void run_script(Session& s, const std::string& script)
{
    for (const std::string& line : script_lines(script)) {
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        auto it = scriptCommands().find(w[0]);
        if (it == scriptCommands().end()) throw ProbeRefused("Unknown script line: " + line);
        it->second(s, w, line);
        if (s.stop) break;
    }
}

void report_edit_log(const Session& s)
{
    out("edit_log", s.st.editLog.count());
    out("new_records", s.st.editLog.added.count());
    // Entries are numbered from 1 in the output, as the user counts them.
    using bathyra::RecordList;
    // An entry taken back, or an added record no longer waiting (taken back
    // or written), shows record number 0.
    for (std::size_t i = 0; i < s.st.editLog.entries().size(); ++i) {
        TplottedRecord e = s.st.editLog[i];
        if (s.st.editLog.taken_back(i)) e.numread = 0;
        out("log", entry_line(RecordList::number_of_index(i), e));
    }
    for (std::size_t i = 0; i < s.st.editLog.added.entries().size(); ++i) {
        TplottedRecord e = s.st.editLog.added[i];
        if (!s.st.editLog.added.waiting(i)) e.numread = 0;
        out("new", entry_line(RecordList::number_of_index(i), e));
    }
}

int run_edit(const Args& args)
{
    Session s;
    const EditRequest r = parse_edit_args(args, s);
    const TdataFormat dataFormat = edit_format(r.format);
    const TdataType param = edit_param(r.param);

    ProbePrompts prompts(s.opt);
    s.st.data.fileName = s.st.inputFileName = r.file;
    s.st.data.format = dataFormat;
    // As Program Preferences takes them.
    if (!s.opt.sizes.empty()) s.st.set_capacities({s.opt.sizes[0], s.opt.sizes[1], s.opt.sizes[2], s.opt.sizes[3]});
    else
        s.st.size_arrays();
    if (dataFormat != dfOTHER && dataFormat != dfSHPT_POINT) open_and_plot(s, r.file, param);
    out("records_logged", s.st.editLog.count());
    run_script(s, r.script);
    report_edit_log(s);
    return s.status;
}

Register editCommand("edit", "edit FILE --format F [--param CODE] [options] SCRIPT", run_edit);

}  // namespace

}  // namespace marvik::probe
