/*
 * Registers a subcommand that translates a grid file from the command line. The options are
 * gathered into a HeadlessRequest, prepare_headless makes a job of it, and translate_grid runs the
 * job, after which the window's size, the cell count and the output path are printed. When a row
 * or column range is given, the request is prepared twice: once without a window to learn the
 * grid's full extent, then with the narrowed window.
 */
#include "probe.h"

#include "foundation/numtext.h"
#include "programs/rastova/engine/headless.h"

namespace marvik::probe {

namespace {

const char* const usage = "grid-translate IN --to bil|asc|xyz --out PATH [--rows R1-R2] [--cols C1-C2] "
                          "[--type int1|int2|int4|float4] [--delimiter space|tab|comma] [--omit-empty]";

// "R1-R2": two whole 0-based indices.
void parse_range(const std::string& text, const char* what, int& first, int& last)
{
    // The search starts at the second character, so a leading minus belongs to the first number:
    // 10-20 gives 10 and 20, and -5-10 gives -5 and 10. Empty text finds no dash and is refused.
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos || !parse_int(text.substr(0, dash), first) || !parse_int(text.substr(dash + 1), last))
        throw ProbeRefused(std::string("bad ") + what + " range (want FIRST-LAST): " + text);
}

int grid_translate(const Args& a)
{
    need(a, 1, usage);
    rastova::HeadlessRequest r;
    r.input = a[0];
    std::string to, rows, cols;
    // Defaults for options not given: 3 is the code --delimiter comma sets below, and the 1 on the
    // next line stays unless --omit-empty makes it 2.
    r.options.gridOutDelimiter = 3;
    r.options.gridOutOmitNulls = 1;
    for (std::size_t i = 1; i < a.size(); ++i) {
        // Steps i onto the value, and the loop's own increment then passes it: with --to at 1,
        // a[2] is returned and the loop goes on at 3. The check comes before the step, so the
        // refusal still names the option.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= a.size()) throw ProbeRefused(a[i] + " needs a value; usage: marvik-probe " + usage);
            return a[++i];
        };
        if (a[i] == "--to") to = value();
        else if (a[i] == "--out")
            r.output = value();
        else if (a[i] == "--rows")
            rows = value();
        else if (a[i] == "--cols")
            cols = value();
        else if (a[i] == "--type") {
            const std::string t = value();
            if (t == "int1") r.numberType = "Binary 1-byte Integers";
            else if (t == "int2")
                r.numberType = "Binary 2-byte Integers";
            else if (t == "int4")
                r.numberType = "Binary 4-byte Integers";
            else if (t == "float4")
                r.numberType = "Binary 4-byte Floats";
            else
                throw ProbeRefused("unknown --type: " + t);
        } else if (a[i] == "--delimiter") {
            const std::string d = value();
            if (d == "space") r.options.gridOutDelimiter = 1;
            else if (d == "tab")
                r.options.gridOutDelimiter = 2;
            else if (d == "comma")
                r.options.gridOutDelimiter = 3;
            else
                throw ProbeRefused("unknown --delimiter: " + d);
        } else if (a[i] == "--omit-empty") {
            r.options.gridOutOmitNulls = 2;
        } else {
            throw ProbeRefused("unknown option " + a[i] + "; usage: marvik-probe " + usage);
        }
    }
    // Checked after the loop, so the options may come in any order and a missing --to is refused
    // here too.
    if (to == "bil") r.options.gridOutFormat = dfBILBINARYGRID;
    else if (to == "asc")
        r.options.gridOutFormat = dfARCASCIIGRID;
    else if (to == "xyz")
        r.options.gridOutFormat = dfXYZGRID;
    else
        throw ProbeRefused("--to must be bil, asc or xyz; usage: marvik-probe " + std::string(usage));
    r.options.gridOutByteOrder = to == "bil" ? boLITTLEENDIAN : boASCIIENDIAN;
    if (r.output.empty()) throw ProbeRefused("--out PATH is needed; usage: marvik-probe " + std::string(usage));
    // Text outputs always hold ASCII values.
    if (!r.numberType.empty() && to != "bil") throw ProbeRefused("--type is for --to bil only");
    if (!rows.empty() || !cols.empty()) {
        // The whole grid's size is known only after its header is read.
        rastova::HeadlessRequest whole = r;
        whole.window.reset();
        rastova::TranslateJob all = rastova::prepare_headless(whole);
        // Starting from the full window keeps the axis that was not named whole: --rows 10-19
        // alone changes the rows and leaves the columns as they were.
        rastova::GridWindow w = all.window;
        if (!rows.empty()) parse_range(rows, "--rows", w.rowFirst, w.rowLast);
        if (!cols.empty()) parse_range(cols, "--cols", w.colFirst, w.colLast);
        r.window = w;
    }
    rastova::TranslateJob job = rastova::prepare_headless(r);
    NoProgress progress;
    // Declared outside the try so that the catch can still report the step translate_grid had
    // stored when it failed.
    std::string step;
    rastova::TranslateOutcome outcome;
    try {
        outcome = rastova::translate_grid(job, progress, step);
    } catch (const MyException& e) {
        throw MyException("reformat_file Error\n" + step + "\n" + e.what());
    }
    out("rows", job.window.rows());
    out("cols", job.window.cols());
    out("cells", outcome.cells);
    out("out", job.outputFile);
    return 0;
}

Register gridTranslateCommand("grid-translate", usage, grid_translate);

}  // namespace

}  // namespace marvik::probe
