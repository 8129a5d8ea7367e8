// Trackline records, parameter flags, the described-layout parser, MGD77
// header cards and the inventory and record conversions, driven headless.
#include "probe.h"

#include "formats/layout/described_file.h"
#include "formats/layout/input_parser.h"
#include "formats/layout/layout_options.h"
#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_tables.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77/mgd77_header.h"
#include "foundation/numtext.h"
#include "formats/mgd77t/m77t_param_flags.h"
#include "formats/mgd77t/record_conversions.h"
#include "formats/recognise.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

#include <iterator>

namespace marvik::probe {

namespace {

std::vector<std::string> file_lines(const std::string& path)
{
    std::vector<std::string> lines;
    if (!read_lines(path, lines)) throw ProbeRefused("Cannot read " + path);
    return lines;
}

// Converted lines go out as the file would hold them, with CR LF.
void put_line(const std::string& line) { std::cout << line << CRLF; }

// Writes out the lines converted so far before the exception leaves, so the output ends just ahead
// of the refused line. Callers pass a number counted from 1.
[[noreturn]] void refuse_line(std::size_t n, const std::string& message)
{
    std::cout.flush();
    throw ProbeRefused("line " + std::to_string(n) + ": " + message);
}

enum class TrackFormat { Mgd77t, Mag88t, Mgd77 };

// The trackline files the probe takes, named as the open commands name them
// (".m77" is MGD77 beside ".a77"); a name no format claims is MAG88T when
// its first line is the MAG88T title line, else MGD77T.
constexpr formats::FileKinds trackFiles{mgd77::M77Name::Taken, false, formats::GridNames::None};

TrackFormat track_format(const std::string& path, const std::vector<std::string>& lines)
{
    // The name decides first. The contents are looked at only when no format claims the name, so a
    // file recognised as MGD77T stays so even if it begins with a MAG88T title. An empty file with
    // an unclaimed name is taken as MGD77T.
    switch (formats::recognise(path, trackFiles)) {
    case dfM88T: return TrackFormat::Mag88t;
    case dfA77: return TrackFormat::Mgd77;
    case dfM77T: return TrackFormat::Mgd77t;
    default: break;
    }
    if (!lines.empty() && is_m88t_title_line(lines[0])) return TrackFormat::Mag88t;
    return TrackFormat::Mgd77t;
}

// Prints the parameter flags for a whole file. By default each record sets flags directly; with
// --counted the records are only tallied and the flags are worked out at the end. For MGD77 files
// the option changes nothing, as their lines always set flags directly.
int flags_command(const Args& a)
{
    const std::string usage = "flags [--counted] FILE";
    bool counted = false;
    std::string path;
    // Options and file may come in either order. Whatever is not --counted is taken as the path,
    // and a later one replaces an earlier one.
    for (const auto& s : a) {
        if (s == "--counted") counted = true;
        else
            path = s;
    }
    if (path.empty()) throw ProbeRefused("usage: marvik-probe " + usage);
    // These lines serve to detect the format and to supply MGD77 records; the two tab formats are
    // read again from the path through the Reader below.
    auto lines = file_lines(path);
    TrackFormat format = track_format(path, lines);
    TparamFlags flags = paramFlagsBase;
    Tm77tParamCounts c77{};
    Tm88tParamCounts c88{};
    if (format == TrackFormat::Mgd77) {
        for (const auto& line : lines) mgd77::set_param_flags(line, flags);
    } else {
        // The records as the programs read them: title lines (files joined
        // with theirs) and a header as GMT writes it are no records.
        const bool mag = format == TrackFormat::Mag88t;
        mgd77t::Reader in;
        if (!in.open(path, mag ? mgd77t::Form::Mag88t : mgd77t::Form::Mgd77t, mgd77t::Titles::Anywhere))
            throw ProbeRefused("Cannot read " + path);
        Tm77tRay r77;
        Tm88tRay r88;
        while (in.next()) {
            if (mag) {
                in.split(r88, FieldText::AsWritten);
                // The cast to void gives both arms of the conditional the same type, since the
                // counting function returns nothing.
                counted ? count_m88t_params(c88, r88) : (void)set_m88t_param_flags(r88, flags);
            } else {
                in.split(r77, FieldText::AsWritten);
                counted ? count_m77t_params(c77, r77) : (void)set_m77t_param_flags(r77, flags);
            }
        }
    }
    if (counted && format != TrackFormat::Mgd77) {
        // A parameter counts as present when at least two records hold it.
        if (format == TrackFormat::Mag88t) m88t_flags_from_counts(c88, flags, 2);
        else
            m77t_flags_from_counts(c77, flags, 2);
        // Set regardless of the counts, so a file with a single record, which cannot reach the
        // threshold of two, still shows its survey identifier as present.
        flags[pfSURVEY_ID] = '1';
    }
    out("flags", param_flags_text(flags));
    return 0;
}

// The layout named on the command line, "KIND" or "KIND=first-last" per
// field, read as the converters read a layout from their options.
layout::DescribedLayout parse_layout(const std::string& list, const std::string& noValue, layout::Delimiter delimiter)
{
    layout::DescribedLayout l;
    l.options.noValue = noValue;
    l.delimiter = delimiter;
    // The vector is sized before splitting, one item more than there are commas: "A=1-8,B" has one
    // comma and gives two items.
    std::size_t count = 1 + static_cast<std::size_t>(std::count(list.begin(), list.end(), ','));
    std::vector<std::string> items(count);
    split_delimited(list, items, ",", true);
    bool fixed = false;
    for (const auto& item : items) {
        // Without an equals sign eq is npos, and substr then returns the whole item as the key.
        std::size_t eq = item.find('=');
        std::string key = item.substr(0, eq);
        int kind = input_field_kind_of_key(key);
        // Must come before the catalogue lookup, which uses kind as an index.
        if (kind < 0) throw ProbeRefused("unknown field kind: " + key);
        l.options.fieldKinds.push_back(kind);
        l.options.fieldNames.emplace_back(InputFieldCatalogue[kind].label);
        // An item without a range still adds an empty entry, so kinds, names and columns stay
        // parallel, one entry per field.
        l.options.columns.push_back(eq == std::string::npos ? std::string() : item.substr(eq + 1));
        // A single range is enough to make the whole layout fixed-column; only a list with no
        // equals sign at all is read as delimited.
        fixed = fixed || eq != std::string::npos;
    }
    l.options.inputFormat = fixed ? layout::fixedColumnInput : layout::delimitedInput;
    try {
        // Runs last because it works on the completed options; a layout it rejects becomes a
        // refusal with its own message.
        l.settle();
    } catch (const MyException& e) {
        throw ProbeRefused(e.what());
    }
    return l;
}

// The delimiters a described layout takes.
layout::Delimiter delimiter_of(const std::string& s)
{
    std::string w = lower_ascii(s);
    // Accepts the word in any case, the two characters backslash and t as a shell passes them on,
    // or a real tab.
    if (w == "tab" || w == "\\t" || s == "\t") return layout::Delimiter::Tab;
    if (w == "space" || w == "blank" || s == " ") return layout::Delimiter::Blank;
    if (w == "comma" || s == ",") return layout::Delimiter::Comma;
    throw ProbeRefused("delimiter must be tab, blank or comma: " + s);
}

int parse_command(const Args& a)
{
    const std::string usage = "parse KINDS [--delim C] [--novalue TEXT]";
    need(a, 1, usage);
    std::string noValue;
    layout::Delimiter delim = layout::Delimiter::Tab;
    for (std::size_t i = 1; i < a.size(); ++i) {
        // The bounds test means that an option in last place with no value falls through to the
        // usage refusal.
        if (a[i] == "--delim" && i + 1 < a.size()) delim = delimiter_of(a[++i]);
        else if (a[i] == "--novalue" && i + 1 < a.size())
            noValue = a[++i];
        else
            throw ProbeRefused("usage: marvik-probe " + usage);
    }
    // Settled before standard input is read and before the title line goes out, so a bad layout
    // produces no output.
    const layout::DescribedLayout layout = parse_layout(a[0], noValue, delim);
    std::string input(std::istreambuf_iterator<char>(std::cin), {});
    auto lines = split_lines(input);
    put_line(m77t_title_line());
    std::vector<std::string> fields;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        layout::split_fields(lines[n], layout, fields);
        // Made anew for each line, so no field can carry over from the line before.
        Tm77tRay rec;
        try {
            parse_input_line_to_rec(fields, layout.options.fieldKinds, layout.options.fieldNames, rec,
                                    layout.noValue.wholeField, layout.noValue.text);
        } catch (const MyException& e) {
            // The first bad line ends the command; the title and the lines before it have already
            // been written.
            refuse_line(n + 1, e.what());
        }
        put_line(join_m77t_line(rec));
    }
    return 0;
}

int h77_to_h77t(const Args& a)
{
    need(a, 1, "h77-to-h77t FILE");
    // The cards are read as the converter reads them: a card holding more
    // than its 80 characters, or a header cut short, refuses the file.
    std::vector<std::string> headers;
    std::string why;
    if (!read_header_file(a[0], headers, why)) throw ProbeRefused(why);
    put_line(h77t_title_line());
    bool failed = false;
    // One bad header does not stop the rest: it is reported on standard error, gets no output
    // line, and the exit status becomes 1 once all have been tried.
    for (std::size_t h = 0; h < headers.size(); ++h) {
        Th77tRay fields;
        // Declared outside the try block so that the handler can read which field the conversion
        // had reached when it threw.
        int status = 0;
        try {
            mgd77_header_to_m77t(headers[h], fields, status, error_ok_cancel);
            put_line(join_tab_line(fields));
        } catch (const MyException& e) {
            std::cout.flush();
            // Field numbers start at 1 but the name table at 0. The clamp keeps the index inside
            // the table when the failure came before any field was reached: status 0 becomes 1 and
            // so index 0, while the message still prints the 0.
            std::cerr << "header " << h + 1 << " field " << status << " "
                      << Mgd77HeaderFieldNames[std::clamp(status, 1, mgd77HeaderFieldCount) - 1] << ": " << e.what()
                      << '\n';
            failed = true;
        }
    }
    return failed ? 1 : 0;
}

int h77t_to_h77(const Args& a)
{
    need(a, 1, "h77t-to-h77 FILE");
    bool failed = false;
    for (const auto& line : file_lines(a[0])) {
        // Title lines are skipped wherever they occur, so joined files with repeated titles
        // convert as one.
        if (is_title_line(line) || trim(line).empty()) continue;
        Th77tRay fields;
        split_tab_line(line, fields);
        std::string cards;
        int status = 0;
        // Failure is told by the return value here, not by an exception, with the field number
        // left in status; the survey identifier names the header, and the loop goes on to the
        // next.
        if (m77t_header_to_mgd77(fields, cards, status)) {
            // Written as returned, without put_line, so no line end is added to the cards.
            std::cout << cards;
        } else {
            std::cout.flush();
            std::cerr << fields[h77SURVEY_ID] << ": Error in header field " << status << " "
                      << Mgd77HeaderFieldNames[status - 1] << '\n';
            failed = true;
        }
    }
    return failed ? 1 : 0;
}

// Shared body of the two record conversions. In and Out have to be named by the caller, since no
// argument shows them; Convert is deduced. The form must suit In, and the title must be that of
// the output format.
template <typename In, typename Out, typename Convert>
int convert_records(const Args& a, const std::string& usage, mgd77t::Form form, const std::string& title,
                    Convert convert)
{
    need(a, 1, usage);
    // The records as the programs read them: title lines (files joined with
    // theirs) and a header as GMT writes it are no records.
    mgd77t::Reader lines;
    // Opened before the title is written, so an unreadable file leaves the output empty.
    if (!lines.open(a[0], form, mgd77t::Titles::Anywhere)) throw ProbeRefused("Cannot read " + a[0]);
    put_line(title);
    In in;
    Out outRec;
    for (;;) {
        try {
            // Reading can throw as well as converting. Both cases are reported with the reader's
            // own line number, which allows for the title and header lines it passed over, where a
            // count of records would not.
            if (!lines.next()) break;
        } catch (const MyException& e) {
            refuse_line(lines.line_number(), e.what());
        }
        lines.split(in, FieldText::AsWritten);
        try {
            convert(in, outRec, true);
        } catch (const MyException& e) {
            refuse_line(lines.line_number(), e.what());
        }
        put_line(join_record_line(outRec));
    }
    return 0;
}

int inventory_to_header(const Args& a)
{
    need(a, 1, "inventory-to-header FILE");
    auto lines = file_lines(a[0]);
    const std::string ext = formats::lower_extension(a[0]);
    bool airborne = ext == ".h88ts";
    // Only a name with neither known extension is judged by its first line: "X.H88TS" is airborne
    // whatever it holds, while "list.txt" is airborne if its first line is not a marine inventory
    // line. An empty file of that sort keeps false and simply yields no lines.
    if (ext != ".h88ts" && ext != ".h77ts" && !lines.empty()) airborne = !is_marine_inventory_line(lines[0]);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        try {
            // The choice made above holds for the whole file, so the two inventory kinds cannot be
            // mixed. No title line is written, unlike in the other conversions.
            put_line(airborne ? reformat_h88tsrec_2_h88trec(lines[n]) : reformat_h77tsrec_2_h77trec(lines[n]));
        } catch (const MyException& e) {
            refuse_line(n + 1, e.what());
        }
    }
    return 0;
}

Register flagsCmd("flags", "flags [--counted] FILE", flags_command);
Register parseCmd("parse", "parse KINDS [--delim C] [--novalue TEXT]", parse_command);
Register h77Cmd("h77-to-h77t", "h77-to-h77t FILE", h77_to_h77t);
Register h77tCmd("h77t-to-h77", "h77t-to-h77 FILE", h77t_to_h77);
// A lambda is needed because the template has to be given its record types, input form and output
// title; the commands registered above are plain functions.
Register m77tCmd("m77t-to-m88t", "m77t-to-m88t FILE", [](const Args& a) {
    return convert_records<Tm77tRay, Tm88tRay>(a, "m77t-to-m88t FILE", mgd77t::Form::Mgd77t, m88t_title_line(),
                                               m77t_rec_to_m88t_rec);
});
Register m88tCmd("m88t-to-m77t", "m88t-to-m77t FILE", [](const Args& a) {
    return convert_records<Tm88tRay, Tm77tRay>(a, "m88t-to-m77t FILE", mgd77t::Form::Mag88t, m77t_title_line(),
                                               m88t_rec_to_m77t_rec);
});
Register inventoryCmd("inventory-to-header", "inventory-to-header FILE", inventory_to_header);

}  // namespace

}  // namespace marvik::probe
