// marvik-probe edit: opens a data file as the sounding plotter does, runs a
// script of editing lines against it and saves through the same code as the
// map's "Save Changes to File".
//
//   edit FILE --format F [--param CODE] [--qc=SWITCH,...] [--carter=yes|no|cancel]
//        [--keep-backup=yes|no] [--save-as=PATH] [--software-dir=DIR] SCRIPT
//
// SCRIPT is a file of lines, or the lines themselves separated by ";".
// Each line is one command; see the table `scriptCommands` below.
#include "probe.h"
#include "probe_bathyra.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "programs/bathyra/data_read.h"
#include "programs/bathyra/save_changes.h"

#include <functional>
#include <map>

namespace marvik::probe {

const std::map<std::string, TdataFormat>& format_names()
{
    static const std::map<std::string, TdataFormat> m = {
        {"A93", dfA93}, {"B93", dfB93}, {"A77", dfA77}, {"M77T", dfM77T}, {"M88T", dfM88T}, {"XYA", dfXYA},
        {"XYD", dfXYD}, {"XYS", dfXYS}, {"OTHER", dfOTHER}, {"SHPT_POINT", dfSHPT_POINT}};
    return m;
}

const std::map<std::string, TdataType>& param_names()
{
    static const std::map<std::string, TdataType> m = {
        {"TOPO", dtTOPO}, {"TTIME", dtTTIME}, {"TOTMAG", dtTOTMAG}, {"TOTMAG2", dtTOTMAG2}, {"RESMAG", dtRESMAG},
        {"OBSGRAV", dtOBSGRAV}, {"FREEAIR", dtFREEAIR}, {"LINEID_PTID", dtLINEID_PTID}, {"SURVID", dtSURVID},
        {"TOTMAGOBS", dtTOTMAGOBS}, {"TOTMAGCOR", dtTOTMAGCOR}};
    return m;
}

namespace {

using bathyra::BathyraState;

struct EditOptions {
    std::string carter = "no";
    std::string keepBackup = "yes";
    std::string saveAs;
    std::string softwareDir;
};

// Answers every box from the options and prints it as message=... (line
// breaks as " | ").
class ProbePrompts : public PromptService {
public:
    explicit ProbePrompts(const EditOptions& o) : o_(o) { set_prompts(this); }
    ~ProbePrompts() override { set_prompts(nullptr); }

    MsgAnswer message(MsgKind kind, const std::string&, const std::string& text, MsgButtons buttons) override
    {
        std::string flat = text;
        for (std::size_t p; (p = flat.find("\r\n")) != std::string::npos;) flat.replace(p, 2, " | ");
        out("message", flat);
        if (kind == MsgKind::Error) std::cerr << flat << '\n';
        if (text.find("Carters Sound Velocity Corrections can only") != std::string::npos ||
            text.find("Files generally already contain Corrected Depths") != std::string::npos) {
            if (o_.carter == "cancel") return MsgAnswer::Cancel;
            if (buttons == MsgButtons::OKCancel) return MsgAnswer::OK;
            return o_.carter == "yes" ? MsgAnswer::Yes : MsgAnswer::No;
        }
        if (text.find("Save Original File Data?") != std::string::npos)
            return o_.keepBackup == "no" ? MsgAnswer::No : MsgAnswer::Yes;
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
        std::string a = o_.saveAs;
        o_.saveAs.clear();  // asked again: cancel
        return a;
    }
    std::string choose_folder(const std::string&, const std::string&) override { return {}; }

private:
    EditOptions o_;
};

class ParamChooser : public bathyra::ReadDialogs {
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

private:
    TdataType t_;
};

std::int32_t int_arg(const std::vector<std::string>& w, std::size_t i, const std::string& line)
{
    std::int32_t v = 0;
    if (i >= w.size() || !parse_int(w[i], v)) throw ProbeRefused("Bad number in script line: " + line);
    return v;
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> w;
    std::string cur;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!cur.empty()) w.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) w.push_back(cur);
    return w;
}

// An entry from "NUMREAD LAT LON DEPTH TYPECCODE [IDENT IDENT2 [SURVID [IDENTSTR]]]".
TplottedRecord entry_of(const std::vector<std::string>& w, const std::string& line)
{
    TplottedRecord e;
    e.numread = int_arg(w, 1, line);
    e.lat = int_arg(w, 2, line);
    e.lon = int_arg(w, 3, line);
    e.depth = int_arg(w, 4, line);
    e.type_ccode = static_cast<std::int16_t>(int_arg(w, 5, line));
    if (w.size() > 6) e.ident = static_cast<std::int16_t>(int_arg(w, 6, line));
    if (w.size() > 7) e.ident2 = static_cast<std::int16_t>(int_arg(w, 7, line));
    if (w.size() > 8) e.survid = w[8];
    if (w.size() > 9) e.ident_str = w[9];
    return e;
}

struct Session {
    BathyraState st;
    EditOptions opt;
    int status = 0;
    bool stop = false;
};

using ScriptCommand = std::function<void(Session&, const std::vector<std::string>&, const std::string&)>;

// The script lines. Editing commands join this table.
const std::map<std::string, ScriptCommand>& scriptCommands()
{
    static const std::map<std::string, ScriptCommand> m = {
        {"save",
         [](Session& s, const std::vector<std::string>&, const std::string&) {
             bathyra::SaveOptions so;
             so.carterFolder = s.opt.softwareDir;
             bathyra::SaveResult r = bathyra::save_file_changes(s.st, so);
             out("data_file", s.st.dataFileName);
             out("edit_log_count", s.st.editLogCount);
             out("new_rec_count", s.st.newRecCount);
             if (r == bathyra::SaveResult::Saved) {
                 out("result", "saved");
                 s.status = 0;
             } else if (r == bathyra::SaveResult::Cancelled) {
                 out("result", "cancelled");
                 s.status = 2;
                 s.stop = true;
             } else {
                 out("result", "failed");
                 s.status = 1;
                 s.stop = true;
             }
         }},
        // Test-only: an edit-log entry as the editing commands store it.
        {"test-edit",
         [](Session& s, const std::vector<std::string>& w, const std::string& line) {
             TplottedRecord e = entry_of(w, line);
             if (s.st.editLogCount + 1 >= static_cast<std::int32_t>(s.st.editLog.size())) throw ProbeRefused("Edit log full");
             s.st.editLog[static_cast<std::size_t>(++s.st.editLogCount)] = e;
         }},
        // Test-only: an added record.
        {"test-add",
         [](Session& s, const std::vector<std::string>& w, const std::string& line) {
             TplottedRecord e = entry_of(w, line);
             if (s.st.newRecCount + 1 >= static_cast<std::int32_t>(s.st.newRecs.size())) throw ProbeRefused("New-record list full");
             s.st.newRecs[static_cast<std::size_t>(++s.st.newRecCount)] = e;
             ++s.st.newRecAdded;
         }},
        // Test-only: a delete polygon from LAT LON pairs in micro-degrees.
        {"test-polygon",
         [](Session& s, const std::vector<std::string>& w, const std::string& line) {
             if (w.size() < 7 || (w.size() - 1) % 2) throw ProbeRefused("test-polygon needs three or more LAT LON pairs");
             auto& ps = s.st.polyStore;
             std::size_t at = static_cast<std::size_t>(ps[1]) + 1;
             std::int32_t n = static_cast<std::int32_t>((w.size() - 1) / 2);
             if (at + 1 + 2 * static_cast<std::size_t>(n) > ps.size()) throw ProbeRefused("Polygon store full");
             ps[at] = n;
             for (std::int32_t i = 0; i < 2 * n; ++i) ps[at + 1 + static_cast<std::size_t>(i)] = int_arg(w, 1 + static_cast<std::size_t>(i), line);
             ps[1] = static_cast<std::int32_t>(at + 2 * static_cast<std::size_t>(n));
             ps[0] = ps[1];
             s.st.polyCount = -(std::abs(s.st.polyCount) + 1);
         }},
    };
    return m;
}

std::vector<std::string> script_lines(const std::string& script)
{
    std::string text;
    if (!read_file(script, text)) {
        text = script;
        for (char& c : text)
            if (c == ';') c = '\n';
    }
    return split_lines(text);
}

int run_edit(const Args& args)
{
    const std::string usage =
        "edit FILE --format F [--param CODE] [--qc=LIST] [--carter=yes|no|cancel] [--keep-backup=yes|no] "
        "[--save-as=PATH] [--software-dir=DIR] SCRIPT";
    Session s;
    std::string file, script, format, param = "TOPO";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const std::string& key) { return a.substr(key.size()); };
        if (a == "--format" && i + 1 < args.size()) format = args[++i];
        else if (a == "--param" && i + 1 < args.size()) param = args[++i];
        else if (a.rfind("--carter=", 0) == 0) s.opt.carter = value("--carter=");
        else if (a.rfind("--keep-backup=", 0) == 0) s.opt.keepBackup = value("--keep-backup=");
        else if (a.rfind("--save-as=", 0) == 0) s.opt.saveAs = value("--save-as=");
        else if (a.rfind("--software-dir=", 0) == 0) s.opt.softwareDir = value("--software-dir=");
        else if (a.rfind("--qc=", 0) == 0) {
            std::string list = value("--qc=") + ",";
            auto& q = s.st.qcInForce;
            std::map<std::string, bool*> sw = {{"enabled", &q.qcEnabled},        {"fixformat", &q.qcFixFormat},
                                               {"correctdepths", &q.qcCorrectDepths}, {"resetsuspect", &q.qcResetSuspectSpeeds}};
            for (std::size_t p = 0, c; (c = list.find(',', p)) != std::string::npos; p = c + 1) {
                std::string k = list.substr(p, c - p);
                if (k.empty()) continue;
                auto it = sw.find(k);
                if (it == sw.end()) throw ProbeRefused("Unknown quality-control switch: " + k);
                *it->second = true;
            }
        } else if (a.rfind("--", 0) == 0) throw ProbeRefused("Unknown option " + a + "\nusage: " + usage);
        else if (file.empty()) file = a;
        else if (script.empty()) script = a;
        else throw ProbeRefused("usage: " + usage);
    }
    if (file.empty() || script.empty() || format.empty()) throw ProbeRefused("usage: " + usage);
    if (s.opt.carter != "yes" && s.opt.carter != "no" && s.opt.carter != "cancel")
        throw ProbeRefused("--carter takes yes, no or cancel, not '" + s.opt.carter + "'");
    if (s.opt.keepBackup != "yes" && s.opt.keepBackup != "no")
        throw ProbeRefused("--keep-backup takes yes or no, not '" + s.opt.keepBackup + "'");
    std::string f = upper_ascii(format);
    if (f.rfind("DF", 0) == 0) f = f.substr(2);
    auto fi = format_names().find(f);
    if (fi == format_names().end()) throw ProbeRefused("Unknown format " + format);
    std::string p = upper_ascii(param);
    if (p.rfind("DT", 0) == 0) p = p.substr(2);
    auto pi = param_names().find(p);
    if (pi == param_names().end()) throw ProbeRefused("Unknown parameter " + param);

    ProbePrompts prompts(s.opt);
    s.st.dataFileName = s.st.inputFileName = file;
    s.st.dataFormat = fi->second;
    s.st.size_arrays();
    if (fi->second != dfOTHER && fi->second != dfSHPT_POINT) {
        ParamChooser chooser(pi->second);
        if (!bathyra::read_data_file(s.st, chooser)) throw ProbeRefused("The data file could not be read: " + file);
    }
    out("records_logged", s.st.editLogCount);
    for (const std::string& line : script_lines(script)) {
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        auto it = scriptCommands().find(w[0]);
        if (it == scriptCommands().end()) throw ProbeRefused("Unknown script line: " + line);
        it->second(s, w, line);
        if (s.stop) break;
    }
    return s.status;
}

Register editCommand("edit", "edit FILE --format F [--param CODE] [options] SCRIPT", run_edit);

}  // namespace

}  // namespace marvik::probe
