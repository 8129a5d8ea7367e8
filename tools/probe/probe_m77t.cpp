// Trackline records, parameter flags, the described-layout parser, MGD77
// header cards and the inventory and record conversions, driven headless.
#include "probe.h"

#include "formats/input_parser.h"
#include "formats/layout_options.h"
#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_tables.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77/mgd77_header.h"
#include "foundation/numtext.h"
#include "formats/mgd77t/m77t_param_flags.h"
#include "formats/mgd77t/record_conversions.h"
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

std::string extension_of(const std::string& path)
{
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return lower_ascii(path.substr(dot + 1));
}

// Converted lines go out as the file would hold them, with CR LF.
void put_line(const std::string& line) { std::cout << line << CRLF; }

[[noreturn]] void refuse_line(std::size_t n, const std::string& message)
{
    std::cout.flush();
    throw ProbeRefused("line " + std::to_string(n) + ": " + message);
}

enum class TrackFormat { Mgd77t, Mag88t, Mgd77 };

TrackFormat track_format(const std::string& path, const std::vector<std::string>& lines)
{
    std::string ext = extension_of(path);
    if (ext == "m88t") return TrackFormat::Mag88t;
    if (ext == "a77" || ext == "mgd77") return TrackFormat::Mgd77;
    if (ext == "m77t") return TrackFormat::Mgd77t;
    if (!lines.empty() && is_m88t_title_line(lines[0])) return TrackFormat::Mag88t;
    return TrackFormat::Mgd77t;
}

int flags_command(const Args& a)
{
    const std::string usage = "flags [--counted] FILE";
    bool counted = false;
    std::string path;
    for (const auto& s : a) {
        if (s == "--counted") counted = true;
        else
            path = s;
    }
    if (path.empty()) throw ProbeRefused("usage: marvik-probe " + usage);
    auto lines = file_lines(path);
    TrackFormat format = track_format(path, lines);
    TparamFlags flags = paramFlagsBase;
    Tm77tParamCounts c77{};
    Tm88tParamCounts c88{};
    for (const auto& line : lines) {
        if (format == TrackFormat::Mgd77) {
            mgd77::set_param_flags(line, flags);
            continue;
        }
        if (is_title_line(line)) continue;
        if (format == TrackFormat::Mag88t) {
            Tm88tRay rec;
            split_m88t_line(line, rec);
            counted ? count_m88t_params(c88, rec) : (void)set_m88t_param_flags(rec, flags);
        } else {
            Tm77tRay rec;
            split_m77t_line(line, rec);
            counted ? count_m77t_params(c77, rec) : (void)set_m77t_param_flags(rec, flags);
        }
    }
    if (counted && format != TrackFormat::Mgd77) {
        // A parameter counts as present when at least two records hold it.
        if (format == TrackFormat::Mag88t) m88t_flags_from_counts(c88, flags, 2);
        else
            m77t_flags_from_counts(c77, flags, 2);
        flags[pfSURVEY_ID] = '1';
    }
    out("flags", param_flags_text(flags));
    return 0;
}

struct Layout {
    std::vector<int> kinds;
    std::vector<std::string> labels;
    std::vector<layout::ColumnRange> ranges;
    bool fixed = false;
};

Layout parse_layout(const std::string& list)
{
    Layout l;
    std::size_t count = 1 + static_cast<std::size_t>(std::count(list.begin(), list.end(), ','));
    std::vector<std::string> items(count);
    split_delimited(list, items, ",", true);
    for (const auto& item : items) {
        std::size_t eq = item.find('=');
        std::string key = item.substr(0, eq);
        int kind = input_field_kind_of_key(key);
        if (kind < 0) throw ProbeRefused("unknown field kind: " + key);
        l.kinds.push_back(kind);
        l.labels.emplace_back(InputFieldCatalogue[kind].label);
        if (eq == std::string::npos) {
            l.ranges.push_back({0, 0});
            continue;
        }
        std::string range = item.substr(eq + 1);
        std::size_t dash = range.find('-');
        std::int32_t first = 0, last = 0;
        if (dash == std::string::npos || !parse_int(range.substr(0, dash), first) ||
            !parse_int(range.substr(dash + 1), last) || first < 1 || last < first)
            throw ProbeRefused("bad column range: " + item);
        l.ranges.push_back({first, last - first + 1});
        l.fixed = true;
    }
    if (l.fixed)
        for (std::size_t i = 0; i < l.ranges.size(); ++i)
            if (l.ranges[i].start == 0) throw ProbeRefused("fixed-column layout needs a range for " + items[i]);
    return l;
}

std::string delimiter_of(const std::string& s)
{
    std::string w = lower_ascii(s);
    if (w == "tab" || w == "\\t") return "\t";
    if (w == "space" || w == "blank") return " ";
    if (w == "comma") return ",";
    if (s.size() != 1) throw ProbeRefused("delimiter must be one character: " + s);
    return s;
}

int parse_command(const Args& a)
{
    const std::string usage = "parse KINDS [--delim C] [--novalue TEXT]";
    need(a, 1, usage);
    Layout layout = parse_layout(a[0]);
    std::string delim = "\t", noValue;
    bool exact = false;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--delim" && i + 1 < a.size()) delim = delimiter_of(a[++i]);
        else if (a[i] == "--novalue" && i + 1 < a.size())
            noValue = a[++i];
        else
            throw ProbeRefused("usage: marvik-probe " + usage);
    }
    // A quoted no-value text must match the whole field.
    if (noValue.size() >= 2 && noValue.front() == '"' && noValue.back() == '"') {
        noValue = noValue.substr(1, noValue.size() - 2);
        exact = true;
    }
    std::string input(std::istreambuf_iterator<char>(std::cin), {});
    auto lines = split_lines(input);
    put_line(m77t_title_line());
    std::vector<std::string> fields(layout.kinds.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (layout.fixed) layout::split_fixed(line, layout.ranges, fields);
        else
            split_delimited(line, fields, delim, true);
        Tm77tRay rec;
        try {
            parse_input_line_to_rec(fields, layout.kinds, layout.labels, rec, exact, noValue);
        } catch (const MyException& e) {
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
    for (std::size_t h = 0; h < headers.size(); ++h) {
        Th77tRay fields;
        int status = 0;
        try {
            mgd77_header_to_m77t(headers[h], fields, status, error_ok_cancel);
            put_line(join_tab_line(fields));
        } catch (const MyException& e) {
            std::cout.flush();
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
        if (is_title_line(line) || trim(line).empty()) continue;
        Th77tRay fields;
        split_tab_line(line, fields);
        std::string cards;
        int status = 0;
        if (m77t_header_to_mgd77(fields, cards, status)) {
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

template <typename In, typename Out, typename Convert>
int convert_records(const Args& a, const std::string& usage, const std::string& title, Convert convert)
{
    need(a, 1, usage);
    auto lines = file_lines(a[0]);
    put_line(title);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (is_title_line(lines[n])) continue;
        In in;
        Out outRec;
        split_tab_line(lines[n], in);
        try {
            convert(in, outRec, true);
        } catch (const MyException& e) {
            refuse_line(n + 1, e.what());
        }
        put_line(join_record_line(outRec));
    }
    return 0;
}

int inventory_to_header(const Args& a)
{
    need(a, 1, "inventory-to-header FILE");
    auto lines = file_lines(a[0]);
    std::string ext = extension_of(a[0]);
    bool airborne = ext == "h88ts";
    if (ext != "h88ts" && ext != "h77ts" && !lines.empty()) airborne = !is_marine_inventory_line(lines[0]);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        try {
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
Register m77tCmd("m77t-to-m88t", "m77t-to-m88t FILE", [](const Args& a) {
    return convert_records<Tm77tRay, Tm88tRay>(a, "m77t-to-m88t FILE", m88t_title_line(), m77t_rec_to_m88t_rec);
});
Register m88tCmd("m88t-to-m77t", "m88t-to-m77t FILE", [](const Args& a) {
    return convert_records<Tm88tRay, Tm77tRay>(a, "m88t-to-m77t FILE", m77t_title_line(), m88t_rec_to_m77t_rec);
});
Register inventoryCmd("inventory-to-header", "inventory-to-header FILE", inventory_to_header);

}  // namespace

}  // namespace marvik::probe
