/*
 * Runs the survey-opening command without a window and prints what came of it. The command line is
 * turned into a script of answers, which a scripted interface gives where the program would show
 * its dialogs, and into a state holding the folders and, after the run, the surveys. Message boxes
 * and the folder choice go to a prompt object that must stay alive for the whole run. Afterwards
 * the counts, file names and messages are written to standard output, and a message of the error
 * kind makes the exit status 1.
 */
#include "probe.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/formelle/engine/formelle_run.h"
#include "programs/formelle/engine/scripted_ui.h"

#include <iostream>

namespace marvik::probe {

namespace {

const char* const usage =
    "layers INPUT... [--out DIR] [--layers points,navcov,meta] [--type single|multiple] [--params CODE,...] "
    "[--xyz ascii|double|single] [--units meters|feet|fathoms] [--positive] [--meta FIELD,...] "
    "[--appdata DIR]";

// Keeps the run's messages for the report; every question is answered No,
// the output folder is the one asked for.
class LayerPrompts final : public MessageOnlyPrompts {
public:
    // The object installs itself as the program's prompts and takes itself out again when
    // destroyed, so it has to be constructed before the run starts and outlive it. The destructor
    // leaves no prompts set; it does not put back earlier ones.
    explicit LayerPrompts(std::string folder) : folder_(std::move(folder)) { set_prompts(this); }
    ~LayerPrompts() override { set_prompts(nullptr); }
    MsgAnswer message(MsgKind kind, const std::string&, const std::string& text, MsgButtons buttons) override
    {
        // An error goes into both lists: messages keeps the full order for the report, errors
        // decides the exit status.
        if (kind == MsgKind::Error) errors.push_back(text);
        messages.push_back(text);
        // Button sets other than the two yes/no ones get Cancel, so a question of that sort is
        // declined too.
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::No : MsgAnswer::Cancel;
    }
    std::string choose_folder(const std::string&, const std::string& start) override
    {
        // Without --out the folder is empty and the start folder proposed by the caller is
        // accepted as it stands.
        return folder_.empty() ? start : folder_;
    }
    std::vector<std::string> messages, errors;

private:
    std::string folder_;
};

// Messages on one line each: line breaks shown as " | ".
std::string one_line(std::string text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Dropping the carriage return makes CR LF count as one break: "a\r\nb" becomes "a | b".
        if (text[i] == '\r') continue;
        if (text[i] == '\n') out += " | ";
        else
            out += text[i];
    }
    return out;
}

int layers(const Args& a)
{
    need(a, 1, usage);
    formelle::UiScript script;
    // These defaults hold only while --layers is absent; that option sets all three switches anew,
    // so "--layers meta" also turns points and navcov off.
    script.options.layerData = true;
    script.options.layerNavCov = true;
    script.options.layerMeta = false;
    script.options.shapeFileType = "Single";
    std::vector<std::string> inputs;
    std::string outFolder;
    formelle::FormelleState s;
    // Both folders start as the program's own; --appdata moves only appDataFolder.
    s.appDataFolder = get_program_dir();
    s.softwareFolder = get_program_dir();
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Returns the argument after the option and moves i onto it, so the loop's own step then
        // passes over the value. The check comes before the move, which is why the message still
        // names the option. A value that itself begins with "--" is accepted.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= a.size()) throw ProbeRefused(a[i] + " needs a value; usage: marvik-probe " + usage);
            return a[++i];
        };
        if (a[i] == "--out") outFolder = value();
        else if (a[i] == "--layers") {
            // The added commas let whole names be matched at either end of the list: "points,meta"
            // becomes ",points,meta,", which holds ",points," and ",meta," but not ",navcov,". A
            // longer word such as "metadata" does not match.
            const std::string v = "," + value() + ",";
            script.options.layerData = v.find(",points,") != std::string::npos;
            script.options.layerNavCov = v.find(",navcov,") != std::string::npos;
            script.options.layerMeta = v.find(",meta,") != std::string::npos;
        } else if (a[i] == "--type") {
            const std::string t = value();
            if (t == "single") script.options.shapeFileType = "Single";
            else if (t == "multiple")
                script.options.shapeFileType = "Multiple";
            else
                throw ProbeRefused("--type must be single or multiple");
        } else if (a[i] == "--params")
            script.paramCodes = int_list(value(), "--params");
        else if (a[i] == "--meta")
            script.metaFields = int_list(value(), "--meta");
        else if (a[i] == "--xyz") {
            const std::string t = value();
            if (t == "ascii") script.xyzFormat = dfXYA;
            else if (t == "double")
                script.xyzFormat = dfXYD;
            else if (t == "single")
                script.xyzFormat = dfXYS;
            else
                throw ProbeRefused("--xyz must be ascii, double or single");
        } else if (a[i] == "--units") {
            const std::string u = value();
            if (u == "meters") script.depthUnits = duMETERS;
            else if (u == "feet")
                script.depthUnits = duFEET;
            else if (u == "fathoms")
                script.depthUnits = duFATHOMS;
            else
                throw ProbeRefused("--units must be meters, feet or fathoms");
        } else if (a[i] == "--positive")
            script.depthsPositive = true;
        else if (a[i] == "--appdata")
            s.appDataFolder = value();
        else if (starts_with_text(a[i], "--"))
            throw ProbeRefused("unknown option " + a[i] + "; usage: marvik-probe " + usage);
        else
            inputs.push_back(a[i]);
    }
    if (inputs.empty()) throw ProbeRefused(std::string("no input file; usage: marvik-probe ") + usage);
    // The meta layer cannot stand alone: "--layers meta" ends here, before prompts are installed
    // or a file is opened.
    if (!script.options.layerData && !script.options.layerNavCov)
        throw ProbeRefused("Stop! Please Choose Data and/or Nav-Coverage Layer!");

    LayerPrompts prompts(outFolder);
    formelle::ScriptedUi ui(script);
    formelle::RunResult r;
    formelle::open_files_command(s, ui, inputs, &r);
    out("surveys", s.surveys.size());
    out("mode", s.surveyFileMode);
    out("key", s.searchKey);
    out("points", r.points);
    out("segments", r.segments);
    out("files", r.files.size());
    for (const std::string& f : r.files) out("file", f);
    if (!r.litoraArgs.empty()) out("litora", r.litoraArgs);
    for (const std::string& m : prompts.messages) out("message", one_line(m));
    // The report is already complete on standard output at this point; only the first error is
    // repeated on standard error.
    if (!prompts.errors.empty()) {
        std::cerr << one_line(prompts.errors.front()) << '\n';
        return 1;
    }
    return 0;
}

Register layersCommand("layers", usage, layers);

}  // namespace

}  // namespace marvik::probe
