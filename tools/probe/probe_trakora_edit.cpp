// marvik-probe trakora-edit: opens an MGD77T or MAG88T file in the trackline
// plotter's own window (offscreen), runs a script of editing lines through
// the window's commands and saves through "Save Changes to File".
//
//   trakora-edit FILE [--param CODE] [--view T,B,L,R[,360]] [--size WxH]
//                [--keep-backup=yes|no] [--as-read=yes|no] [--save-as=PATH]
//                [--carter-dir DIR] SCRIPT
//
// SCRIPT is a file of lines, or the lines themselves separated by ";".
// Positions are micro-degrees; N is a record number. Script lines:
//   polygon LAT LON LAT LON ...  Define pressed, the vertices clicked at their
//                                pixels (the last one double-clicked, which
//                                closes the polygon)
//   delete-in-polygons           the Delete button pressed down
//   undo-polygon                 the Undo button
//   edit N FIELD VALUE           record N in the record editor, the field of
//                                column FIELD (MAG_TOT, DATE, ...) given
//                                VALUE as typed there, Accept Changes
//   delete N                     record N in the record editor, Delete Rec
//   carter                       Options > Correct Depths (Carter's)
//   save                         File > Save Changes to File
//   outside-write SOURCE [same-time]  another program writes SOURCE's bytes
//                                over the open file (keeping its time)
// After the file is open and after each line that changes them: records=
// (records held), deleted= and edited= (the changes waiting for the save);
// every box the window shows: message= (line breaks as " | "); after save:
// records_out= (the data lines of the saved file). Questions: the backup
// is kept or not as --keep-backup says (yes), a save refused because the
// file changed saves the file as it was read or not as --as-read says (no),
// under the name --save-as gives (save_dialog= the dialog's caption),
// Carter's replaces corrected depths, any other is answered No (Cancel
// where offered). A file that
// cannot be opened, a script line the window cannot run (a field the editor
// shows read-only included) and a failed save exit 1 with the message on
// standard error.
#include "probe.h"
#include "probe_bathyra.h"
#include "probe_dialog.h"
#include "probe_render.h"
#include "probe_script.h"

#include "formats/mgd77t/m77t_file.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "mapwindow/tools/plot_options_dialog.h"
#include "programs/trakora/record_editor_window.h"
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/trakora_window.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <map>
#include <tuple>

namespace marvik::probe {

namespace {

using trakora::TrakoraWindow;

std::string flat(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\n' || text[i] == '\r' ? std::string(" | ") : std::string(1, text[i]);
    }
    return out;
}

class TrakoraEditPrompts : public PromptService {
public:
    TrakoraEditPrompts(bool keepBackup, bool asRead, std::string saveAs)
        : keepBackup_(keepBackup), asRead_(asRead), saveAs_(std::move(saveAs))
    {
        set_prompts(this);
    }
    ~TrakoraEditPrompts() override { set_prompts(nullptr); }

    MsgAnswer message(MsgKind kind, const std::string&, const std::string& text, MsgButtons buttons) override
    {
        const std::string line = flat(text);
        out("message", line);
        if (kind == MsgKind::Error) lastError = line;
        if (text.find("Save Original File Data?") != std::string::npos)
            return keepBackup_ ? MsgAnswer::Yes : MsgAnswer::No;
        if (text.find("Save the file as it was read") != std::string::npos)
            return asRead_ ? MsgAnswer::Yes : MsgAnswer::No;
        if (text.find("Replace Corrected Meters in file with Carters Corrected Meters?") != std::string::npos)
            return MsgAnswer::Yes;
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
        std::string a;
        a.swap(saveAs_);  // asked again: cancel
        return a;
    }
    std::string choose_folder(const std::string&, const std::string&) override { return {}; }

    std::string lastError;

private:
    bool keepBackup_, asRead_;
    std::string saveAs_;
};

// The parameter the script names; the plot options as the dialog offers them.
class TrakoraEditDialogs : public trakora::TrakoraDialogs {
public:
    explicit TrakoraEditDialogs(TdataType param) : param_(param) {}
    bool choose_parameter(bool, const TparamFlags&, const std::string&, trakora::ParameterChoice& c) override
    {
        c.code = param_;
        return true;
    }
    bool show_plot_options(TdialogPlotOptions& d) override
    {
        d.open();
        d.buttonOK->click();
        return d.result() == QDialog::Accepted;
    }
    bool choose_units(TdataUnits&, std::string&) override { return false; }
    bool quality_control(trakora::QcDialogState&) override { return false; }
    trakora::AddMarkersAnswer add_markers(HighlightState&, std::int32_t) override
    {
        return trakora::AddMarkersAnswer::Cancel;
    }
    bool edit_markers(MarkerListState&) override { return false; }
    void show_help_page(const std::string&) override {}
    void show_about(const std::string&, const std::string&, const std::string&, const std::string&) override {}

private:
    TdataType param_;
};

// The editor field that shows each column.
const std::map<std::string, std::string>& m77t_fields()
{
    static const std::map<std::string, std::string> m = {{"DATE", "EditDate"},
                                                         {"TIME", "EditTime"},
                                                         {"LAT", "EditLat"},
                                                         {"LON", "EditLon"},
                                                         {"BAT_TTIME", "EditUncDepth"},
                                                         {"CORR_DEPTH", "EditCorrDepth"},
                                                         {"MAG_TOT", "EditTotField1"},
                                                         {"MAG_TOT2", "EditTotField2"},
                                                         {"MAG_RES", "EditResField"},
                                                         {"MAG_DICORR", "EditDiurnal"},
                                                         {"GRA_OBS", "EditGravObs"},
                                                         {"FREEAIR", "EditFreeAir"},
                                                         {"LINEID", "EditLineId"},
                                                         {"POINTID", "EditPointId"},
                                                         {"NAV_QUALCO", "EditNavQualCode"},
                                                         {"BAT_QUALCO", "EditBathQualCode"},
                                                         {"MAG_QUALCO", "EditMagQualCode"},
                                                         {"GRA_QUALCO", "EditGravQualCode"}};
    return m;
}

const std::map<std::string, std::string>& m88t_fields()
{
    static const std::map<std::string, std::string> m = {{"DATE", "EditDate"},
                                                         {"TIME", "EditTime"},
                                                         {"LAT", "EditLat"},
                                                         {"LON", "EditLon"},
                                                         {"MAG_TOTOBS", "EditTotField1"},
                                                         {"MAG_TOTCOR", "EditTotField2"},
                                                         {"MAG_RES", "EditResField"},
                                                         {"MAG_DECLIN", "EditDeclination"},
                                                         {"MAG_INCLIN", "EditInclination"},
                                                         {"MAG_HORIZ", "EditHorizontal"},
                                                         {"MAG_X_NRTH", "EditXNorth"},
                                                         {"MAG_Y_EAST", "EditYEast"},
                                                         {"MAG_Z_VERT", "EditZVert"},
                                                         {"MAG_DICORR", "EditDiurnal"},
                                                         {"LINEID", "EditLineId"},
                                                         {"FIDUCIAL", "EditPointId"},
                                                         {"NAV_QUALCO", "EditNavQualCode"},
                                                         {"MAG_QUALCO", "EditMagQualCode"}};
    return m;
}

std::int32_t number(const std::vector<std::string>& w, std::size_t i, const std::string& line)
{
    std::int32_t v = 0;
    if (i >= w.size() || !parse_int(w[i], v)) throw ProbeRefused("Bad number in script line: " + line);
    return v;
}

// Data lines of a saved file as every program reads them: title lines and a
// header at the top are none.
std::int32_t data_lines_of(const std::string& path)
{
    mgd77t::Form form = mgd77t::Form::Mgd77t;
    mgd77t::recognise(path, form);
    mgd77t::Reader saved;
    if (!saved.open(path, form)) throw ProbeRefused("The saved file cannot be read: " + path);
    while (saved.next()) {}
    return saved.record_number();
}

class Session {
public:
    Session(TrakoraWindow& w, TrakoraEditPrompts& prompts) : w_(w), st_(w.plotter()), prompts_(prompts) {}

    void report_counts(bool always)
    {
        const auto now = std::make_tuple(record_count(st_.primary.recs), st_.edits.deleted_count(),
                                         st_.edits.changed_count());
        if (!always && now == last_) return;
        last_ = now;
        out("records", record_count(st_.primary.recs));
        out("deleted", st_.edits.deleted_count());
        out("edited", st_.edits.changed_count());
    }

    void run(const std::string& line)
    {
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') return;
        if (st_.primary.format == dfNONE) throw ProbeRefused("No data file is open: " + line);
        const std::string& verb = w[0];
        if (verb == "polygon") polygon(w, line);
        else if (verb == "delete-in-polygons")
            press(w_.sbuttonPolyDelete, true, "No polygon to delete in: " + line);
        else if (verb == "undo-polygon")
            press(w_.sbuttonPolyUndo, false, "No polygon to undo: " + line);
        else if (verb == "edit")
            edit(w, line);
        else if (verb == "delete")
            remove(w, line);
        else if (verb == "carter")
            carter(line);
        else if (verb == "save")
            return save(line);
        else if (verb == "outside-write")
            return outside_write(linked_file(st_.primary.fileName), w, line);
        else
            throw ProbeRefused("Unknown script line: " + line);
        report_counts(false);
    }

private:
    std::pair<int, int> pixel(std::int32_t lat, std::int32_t lon) const
    {
        const MapState& map = w_.state();
        return {map.lon_to_x(lon), map.lat_to_y(lat)};
    }

    void click(int x, int y)
    {
        w_.image_mouse_down(x, y, MouseButton::Left);
        w_.image_mouse_up(x, y);
    }

    void polygon(const std::vector<std::string>& w, const std::string& line)
    {
        if (w.size() < 7 || w.size() % 2 == 0) throw ProbeRefused("polygon takes three or more LAT LON pairs: " + line);
        if (!w_.sbuttonPolyDefine->isEnabled()) throw ProbeRefused("No polygon can be drawn now: " + line);
        if (!w_.sbuttonPolyDefine->isChecked()) w_.sbuttonPolyDefine->click();
        int x = 0, y = 0;
        for (std::size_t i = 1; i + 1 < w.size(); i += 2) {
            std::tie(x, y) = pixel(number(w, i, line), number(w, i + 1, line));
            click(x, y);
        }
        // The last vertex is double-clicked: the double-click, then its press.
        w_.image_double_click();
        click(x, y);
    }

    void press(QToolButton* b, bool down, const std::string& refusal)
    {
        if (!b->isEnabled()) throw ProbeRefused(refusal);
        if (!down || !b->isChecked()) b->click();
    }

    trakora::RecordEditorWindow& editor_on(std::int32_t n, const std::string& line)
    {
        if (n < 1 || n > record_count(st_.primary.recs))
            throw ProbeRefused("No record " + std::to_string(n) + ": " + line);
        // The script names records by number; the window's engine by place.
        const std::int32_t i = n - 1;
        const TplotValues7788& r = st_.primary.recs[static_cast<std::size_t>(i)];
        // A click on its symbol when it is the record found there, else the
        // record identified by place (another lies on the same pixel).
        const int t = st_.plot.pixelSize / 2 + 1;
        if (trakora::record_at(st_.primary.recs, st_.primary.firstInView, st_.primary.lastInView, r.x, r.y, t) == i)
            click(r.x, r.y);
        else
            w_.identify_record(i, false);
        trakora::RecordEditorWindow& e = st_.primary.format == dfM88T ? w_.editor88() : w_.editor77();
        if (e.isHidden() || e.session().reference || e.session().recIndex != i)
            throw ProbeRefused("Record " + std::to_string(n) + " cannot be opened in the editor: " + line);
        return e;
    }

    void edit(const std::vector<std::string>& w, const std::string& line)
    {
        if (w.size() < 3) throw ProbeRefused("edit takes N FIELD VALUE: " + line);
        const auto& fields = st_.primary.format == dfM88T ? m88t_fields() : m77t_fields();
        const auto f = fields.find(upper_ascii(w[2]));
        if (f == fields.end()) throw ProbeRefused("The record editor has no field for " + w[2] + ": " + line);
        trakora::RecordEditorWindow& e = editor_on(number(w, 1, line), line);
        const auto* field = e.findChild<QLineEdit*>(QString::fromStdString(f->second));
        if (!field || field->isReadOnly())
            throw ProbeRefused("The editor's field for " + w[2] + " is read-only: " + line);
        e.set_field(f->second, rest_of(line, 3));
        // Accept Changes shows once a field was changed.
        if (!e.buttonAccept->isHidden()) e.buttonAccept->click();
    }

    void remove(const std::vector<std::string>& w, const std::string& line)
    {
        trakora::RecordEditorWindow& e = editor_on(number(w, 1, line), line);
        if (!e.buttonDeleteRec->isHidden()) e.buttonDeleteRec->click();
    }

    void carter(const std::string& line)
    {
        if (!w_.menuCorrectDepths->isEnabled())
            throw ProbeRefused("Correct Depths (Carter's) is not offered for this file: " + line);
        w_.menuCorrectDepths->trigger();
    }

    void save(const std::string& line)
    {
        if (!w_.menuSaveFileChanges->isEnabled()) throw ProbeRefused("There are no changes to save: " + line);
        prompts_.lastError.clear();
        w_.menuSaveFileChanges->trigger();
        // A save that wrote the file closes it.
        if (st_.primary.format != dfNONE)
            throw ProbeRefused(prompts_.lastError.empty() ? "The save did not write the file" : prompts_.lastError);
        out("records_out", data_lines_of(st_.primary.fileName));
    }

    TrakoraWindow& w_;
    trakora::TrakoraState& st_;
    TrakoraEditPrompts& prompts_;
    std::tuple<std::int32_t, std::int32_t, std::int32_t> last_{-1, -1, -1};
};

const char* const usage = "trakora-edit FILE [--param CODE] [--view T,B,L,R[,360]] [--size WxH] [--keep-backup=yes|no] "
                          "[--as-read=yes|no] [--save-as=PATH] [--carter-dir DIR] SCRIPT";

int run_trakora_edit(const Args& args)
{
    std::string file, script, param, view, size = "800x600", keepBackup = "yes", asRead = "no", saveAs, carterDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--param" && i + 1 < args.size()) param = args[++i];
        else if (a == "--view" && i + 1 < args.size())
            view = args[++i];
        else if (a == "--size" && i + 1 < args.size())
            size = args[++i];
        else if (a == "--carter-dir" && i + 1 < args.size())
            carterDir = args[++i];
        else if (a.rfind("--keep-backup=", 0) == 0)
            keepBackup = a.substr(14);
        else if (a.rfind("--as-read=", 0) == 0)
            asRead = a.substr(10);
        else if (a.rfind("--save-as=", 0) == 0)
            saveAs = a.substr(10);
        else if (a.rfind("--", 0) == 0)
            throw ProbeRefused("Unknown option " + a + "\nusage: marvik-probe " + usage);
        else if (file.empty())
            file = a;
        else if (script.empty())
            script = a;
        else
            throw ProbeRefused(std::string("usage: marvik-probe ") + usage);
    }
    if (file.empty() || script.empty()) throw ProbeRefused(std::string("usage: marvik-probe ") + usage);
    if (keepBackup != "yes" && keepBackup != "no")
        throw ProbeRefused("--keep-backup takes yes or no, not '" + keepBackup + "'");
    if (asRead != "yes" && asRead != "no") throw ProbeRefused("--as-read takes yes or no, not '" + asRead + "'");
    const bool mag88 = lower_ascii(file).ends_with(".m88t");
    std::string p = upper_ascii(param.empty() ? std::string(mag88 ? "TOTMAGOBS" : "TOPO") : param);
    if (p.rfind("DT", 0) == 0) p = p.substr(2);
    const auto pi = param_names().find(p);
    if (pi == param_names().end()) throw ProbeRefused("Unknown parameter " + param);
    const PlotArea area = parse_size(size);
    const Tlimits viewLimits = view.empty() ? Tlimits{} : parse_view(view);
    const std::vector<std::string> lines = script_lines(script);

    auto app = offscreen_app();
    TrakoraEditPrompts prompts(keepBackup == "yes", asRead == "yes", saveAs);
    TrakoraEditDialogs dialogs(pi->second);
    TrakoraWindow w(dialogs, {});
    w.carterFolder = carterDir;
    w.show();
    QApplication::processEvents();
    // The map's plot area takes the size asked for.
    const QSize plotArea = w.plot_area_size();
    w.resize(w.width() + area.width - plotArea.width(), w.height() + area.height - plotArea.height());
    QApplication::processEvents();

    w.open_command(file);
    trakora::TrakoraState& st = w.plotter();
    if (st.primary.format == dfNONE) throw ProbeRefused("The data file could not be opened: " + file);
    if (!view.empty()) {
        // View > Zoom with the lat/lon box filled in.
        w.latLonBoxRunner = [viewLimits](Tlimits& io) {
            io = viewLimits;
            return true;
        };
        // As a user finds it: the View menu's item by its name.
        w.findChild<QAction*>("menuViewZoomDialog")->trigger();
        QApplication::processEvents();
    }
    Session s(w, prompts);
    s.report_counts(true);
    for (const std::string& line : lines) s.run(line);
    return 0;
}

Register trakoraEditCommand("trakora-edit", usage, run_trakora_edit);

}  // namespace

}  // namespace marvik::probe
