// The format converter headless: `convert` runs one file through the same
// dialog chain and engine as Proceed, the choices answered from the command
// line, and prints the record counts and the run's message list (listed=);
// a refused input exits 1 with the run's error messages on standard error.
#include "probe.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/convira/engine/scripted_ui.h"

#include <filesystem>
#include <map>

namespace marvik::probe {

namespace {

const std::string usage =
    "convert IN --from a93|b93|a77|m77t|xyz|xyd|xys --to a93|b93|a77|m77t|xyz|xyd|xys|shp --out PATH "
    "[--param ttime|topo|totmag|resmag|obsgrav|freeair|CODE] [--units meters|feet|fathoms] [--meta FIELD,...]";

// Answers the run's file choosers and boxes as a user converting IN to OUT:
// OK to the confirmation and warnings, Cancel to an error's question (the
// run stops), no header file located. Error texts are kept for the refusal.
class ConvertPrompts final : public MessageOnlyPrompts {
public:
    ConvertPrompts(std::string in, std::string out) : in_(std::move(in)), out_(std::move(out)) { set_prompts(this); }
    ~ConvertPrompts() override { set_prompts(nullptr); }

    MsgAnswer message(MsgKind kind, const std::string&, const std::string& text, MsgButtons buttons) override
    {
        if (kind == MsgKind::Error) {
            std::string t = text;
            replace_char(t, '\r', ' ');
            replace_char(t, '\n', ' ');
            errors.push_back(t);
            return buttons == MsgButtons::OK ? MsgAnswer::OK : MsgAnswer::Cancel;
        }
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::OK;
    }
    std::vector<std::string> choose_open_files(const FileChoice&) override { return {in_}; }
    std::string choose_save_file(const FileChoice& c) override
    {
        if (starts_with_text(c.caption, "Save Re-Formatted")) return out_;
        return c.folder + c.fileName;  // keeps the proposed name (a metadata table)
    }

    std::vector<std::string> errors;

private:
    std::string in_, out_;
};

struct FormatWord {
    TdataFormat format;
    int xyz;  // the XYZ variant, -1 for the others
};

FormatWord format_word(const std::string& word)
{
    static const std::map<std::string, FormatWord> words{
        {"a93", {dfA93, -1}}, {"b93", {dfB93, -1}}, {"a77", {dfA77, -1}}, {"m77t", {dfM77T, -1}},
        {"xyz", {dfXYZ, 0}},  {"xyd", {dfXYZ, 1}},  {"xys", {dfXYZ, 2}},  {"shp", {dfSHP, -1}},
    };
    auto it = words.find(lower_ascii(word));
    if (it == words.end()) throw ProbeRefused("unknown format: " + word + "\nusage: marvik-probe " + usage);
    return it->second;
}

TdataType param_word(const std::string& word)
{
    static const std::map<std::string, TdataType> words{
        {"ttime", dtTTIME},   {"topo", dtTOPO},       {"totmag", dtTOTMAG},
        {"resmag", dtRESMAG}, {"obsgrav", dtOBSGRAV}, {"freeair", dtFREEAIR},
    };
    auto it = words.find(lower_ascii(word));
    if (it != words.end()) return it->second;
    std::int32_t code = 0;
    if (parse_int(word, code))
        for (const auto& [name, type] : words)
            if (type == code) return type;
    throw ProbeRefused("unknown parameter: " + word);
}

TdataUnits units_word(const std::string& word)
{
    static const std::map<std::string, TdataUnits> words{{"meters", duMETERS},
                                                         {"feet", duFEET},
                                                         {"fathoms", duFATHOMS}};
    auto it = words.find(lower_ascii(word));
    if (it == words.end()) throw ProbeRefused("unknown units: " + word);
    return it->second;
}

int convert_command(const Args& a)
{
    need(a, 1, usage);
    std::string in = a[0], from, to, outPath, param, units;
    std::vector<int> metaIndexes;
    for (std::size_t i = 1; i < a.size(); ++i) {
        auto value = [&]() -> std::string {
            if (i + 1 >= a.size()) throw ProbeRefused("usage: marvik-probe " + usage);
            return a[++i];
        };
        if (a[i] == "--from") from = value();
        else if (a[i] == "--to")
            to = value();
        else if (a[i] == "--out")
            outPath = value();
        else if (a[i] == "--param")
            param = value();
        else if (a[i] == "--units")
            units = value();
        else if (a[i] == "--meta") {
            // Header fields of the metadata table, numbered from 1 as in the header.
            for (int n : int_list(value(), "--meta")) {
                if (n < 1) throw ProbeRefused("bad --meta list; usage: marvik-probe " + usage);
                metaIndexes.push_back(n - 1);
            }
        } else
            throw ProbeRefused("usage: marvik-probe " + usage);
    }
    if (from.empty() || to.empty() || outPath.empty()) throw ProbeRefused("usage: marvik-probe " + usage);
    // The chain works with folders, as the file choosers give them.
    in = std::filesystem::absolute(in).string();
    outPath = std::filesystem::absolute(outPath).string();
    const FormatWord f = format_word(from), t = format_word(to);
    if (f.format == dfSHP) throw ProbeRefused("shapefiles are written, not read");

    convira::Script script;
    script.inFormat = f.format;
    script.outFormat = t.format;
    if (f.xyz >= 0) script.inXyz = f.xyz;
    if (t.xyz >= 0) script.outXyz = t.xyz;
    const bool wholeRecords = f.format == dfA77 || f.format == dfM77T;
    if (!param.empty()) {
        (wholeRecords ? script.outParam : script.inParam) = param_word(param);
    } else if (f.xyz >= 0 || (wholeRecords && t.xyz >= 0)) {
        (wholeRecords ? script.outParam : script.inParam) = dtTOPO;
    }
    const TdataUnits u = units.empty() ? duMETERS : units_word(units);
    script.inUnits = script.outUnits = u;
    // Every attribute the shapefile of whole records can carry.
    script.dbfParams = std::vector<TdataType>{dtTTIME,   dtTOPO,    dtTOTMAG, dtRESMAG,
                                              dtOBSGRAV, dtFREEAIR, dtLINEID, dtPTID};
    if (!metaIndexes.empty()) script.metaIndexes = metaIndexes;

    ConvertPrompts prompts(in, outPath);
    convira::ScriptedUi ui(script);
    convira::ConviraRun run(ui);
    run.proceed();
    if (!prompts.errors.empty()) {
        std::string message;
        for (const std::string& e : prompts.errors) message += (message.empty() ? "" : "\n") + e;
        throw ProbeRefused(message);
    }
    if (run.settings.filesReformatted != 1) throw ProbeRefused("the conversion did not run");
    out("records_in", run.engine().records_read());
    out("records_out", run.settings.recordsReformatted);
    out("out", outPath);
    // The run's message list, as the form shows it.
    for (const std::string& line : ui.lines) out("listed", line);
    return 0;
}

static Register convertCmd("convert", usage, convert_command);

}  // namespace

}  // namespace marvik::probe
