// Bathyra's and Trakora's saves over every text format they save, with inputs
// the field's tools make here (GMT's mgd77convert, awk, gdal_translate), LF
// and CR LF: every line the user did not touch comes back byte for byte with
// its own line end, the edited fields hold what was typed, GMT reads the
// records expected, and the change log lists exactly the changes the two
// files show (computed here from them, not from the program's own reading).
#include "probe_run.h"

#include "support/reference_tools.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace marvik::test {

namespace {

// ---------------------------------------------------------------- lines

struct Line {
    std::string text, end;
    bool operator==(const Line&) const = default;
};

std::vector<Line> lines_of(const std::string& bytes)
{
    std::vector<Line> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t e = bytes.find_first_of("\r\n", at);
        if (e == std::string::npos) {
            out.push_back({bytes.substr(at), ""});
            break;
        }
        std::size_t len = bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n' ? 2 : 1;
        out.push_back({bytes.substr(at, e - at), bytes.substr(e, len)});
        at = e + len;
    }
    return out;
}

std::vector<std::string> split(const std::string& s, char d)
{
    std::vector<std::string> f{""};
    for (char c : s) {
        if (c == d) f.emplace_back();
        else
            f.back() += c;
    }
    return f;
}

std::string fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// ---------------------------------------------------------------- inputs made by the field's tools

std::string awk(const std::string& program, bool crlf, const std::string& input = {})
{
    const CommandResult r = run_command({"awk", "-v", crlf ? "ORS=\\r\\n" : "ORS=\\n", program}, {}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// Five MGD77 records of survey TEST0001 with their 24 header cards, as a
// data centre writes them: navigation code 1 in column 120.
std::string awk_mgd77_with_cards()
{
    return awk(R"(BEGIN{
        for (i = 1; i <= 24; i++) { c = (i == 1) ? "4TEST0001MGD77" : ""; printf "%-78s%02d", c, i; print "" }
        for (i = 0; i < 5; i++) {
            printf "5TEST0001+00199901151200%03d%+08d%+09d1 40000%6d999523456999999+999999+9999+999999999999+99999+9999  606   6061",
                   i * 100, 4500000 + i * 100, -7000000 - i * 100, 30000 + i
            print ""
        }
    })",
               false);
}

// MGD77T lines with a title line: positions of eight decimals, BAT_QUALCO 0
// as GMT writes it, no MAG_QUALCO, some lines without their last columns.
std::string awk_m77t(bool crlf)
{
    return awk(R"(BEGIN{
        print "SURVEY_ID\tTIMEZONE\tDATE\tTIME\tLAT\tLON\tPOS_TYPE\tNAV_QUALCO\tBAT_TTIME\tCORR_DEPTH\tBAT_CPCO\tBAT_TYPCO\tBAT_QUALCO\tMAG_TOT\tMAG_TOT2\tMAG_RES\tMAG_RESSEN\tMAG_DICORR\tMAG_SDEPTH\tMAG_QUALCO\tGRA_OBS\tEOTVOS\tFREEAIR\tGRA_QUALCO\tLINEID\tPOINTID"
        for (i = 0; i < 5; i++) {
            line = sprintf("T1\t0\t19990115\t12%02d.5\t45.00%d12345\t-70.00%d12345\t1\t1\t4.00\t30%02d.21\t\t\t0\t52345.6", i, i, i, i)
            if (i % 2 == 0) line = line "\t\t-12.5\t\t\t\t\t\t\t\t\t L1\t  60" i
            print line
        }
    })",
               crlf);
}

// MAG88T lines without a MAG_QUALCO column, as the sample survey writes them.
std::string awk_m88t(bool crlf)
{
    return awk(R"(BEGIN{
        print "SURVEY_ID\tDATE\tTIME\tLAT\tLON\tALT_BAROM\tALT_GPS\tALT_RADAR\tPOS_TYPE\tLINEID\tFIDUCIAL\tTRK_DIR\tNAV_QUALCO\tMAG_TOTOBS\tMAG_TOTCOR\tMAG_RES"
        for (i = 0; i < 5; i++)
            printf "A1\t20130105\t1205%02d.5\t45.00%d12345\t10.00%d12345\t124.3\t\t\t1\tF001\t100%d\tE\t\t5084%d.43\t5084%d.93\t-163.07" ORS, i, i, i, i, i, i
    })",
               crlf);
}

std::string awk_a93(bool crlf)
{
    return awk(R"(BEGIN{
        for (i = 0; i < 5; i++) printf "%-8s%9d%10d%6d0711" ORS, "S1", 45000000 + i * 1000, -70000000 - i * 1000, 1234 + i
    })",
               crlf);
}

std::string awk_xyz(const std::string& delimiter, bool further, bool crlf)
{
    return awk("BEGIN{ d = \"" + delimiter +
                   "\"; for (i = 0; i < 5; i++) { printf \"%.7f%s%.7f%s%.4f\", "
                   "-70.4987654 - i * 0.001, d, 42.2509877 + i * 0.001, d, 101.6234 + i; " +
                   (further ? "printf \"%s7%sA\", d, d; " : "") + "print \"\" } }",
               crlf);
}

// An ESRI ASCII grid as GDAL writes one: 3 columns, 5 rows.
std::string gdal_grid(bool crlf)
{
    TempDir d;
    d.write("g.xyz", awk(R"(BEGIN{ for (r = 0; r < 5; r++) for (c = 0; c < 3; c++)
        printf "%.3f %.3f %.2f" ORS, -70 + c * 0.01 + 0.005, 42.045 - r * 0.01, -10.5 - r * 7 - c * 10 })",
                         false));
    const CommandResult r = run_command(
        {"gdal_translate", "-q", "-of", "AAIGrid", "-a_nodata", "-9999", d.file("g.xyz"), d.file("g.asc")});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string lf = d.read("g.asc");
    return crlf ? awk("{print}", true, lf) : lf;
}

// ---------------------------------------------------------------- the cases

enum class Kind { Tab, Fixed, Tokens };

struct Layout {
    Kind kind = Kind::Tab;
    int columns = 0;       // Tab: 26 or 25
    int preamble = 0;      // lines before the records (title, header, grid header)
    char delimiter = ' ';  // Tokens: the XYZ delimiter (' ' any run of blanks)
};

enum class Change { None, Field, Delete, Add };

struct FieldChange {
    int at;            // Tab: the column; Fixed: the first character (0-based); Tokens: the token
    std::string text;  // the field's text after the save
};

enum class Log { Bathyra, Trakora };

struct Case {
    std::string name = {};
    std::string file = {};
    std::string input = {};
    Layout layout = {};
    std::vector<std::string> args = {};  // the probe's command and options, the file and script added
    std::string script = {};
    Change change = Change::None;
    int record = 3;  // the record touched, 1-based
    std::vector<FieldChange> fields = {};
    std::string gmt = {};  // "", "m77t" (listed with a header made beside), "m77t-as-is", "mgd77"
    std::string h77 = {};  // the header cards for "mgd77"
    int line = -1;         // the touched record's line among the lines after the preamble (-1: record - 1)
};

// Two MGD77T files joined into one: the depth of record 7, the first after
// the middle title line (line 7 of the records), set to 3100.5 by
// `editScript`, and record 3 deleted.
void add_joined_cases(std::vector<Case>& cases, const std::string& ends, const std::string& joined,
                      const Layout& layout, const std::vector<std::string>& args, const std::string& editScript)
{
    Case edit{"joined MGD77T" + ends + ": a record after the middle title",
              "t.m77t",
              joined,
              layout,
              args,
              editScript,
              Change::Field,
              7,
              {{9, "3100.5"}},
              "m77t"};
    edit.line = 7;
    cases.push_back(edit);
    cases.push_back({"joined MGD77T" + ends + ": delete",
                     "t.m77t",
                     joined,
                     layout,
                     args,
                     "delete 3",
                     Change::Delete,
                     3,
                     {},
                     "m77t"});
}

// The first edit of each file of the table (LF and CR LF alike) again on
// the file with a UTF-8 byte-order mark before its first line, as editors on
// other systems write it: the readers pass over the mark, and the save gives
// it back, so the first line stays as it was. GMT reads no mark: its
// read-back is left to the cases without one.
void add_byte_order_mark_cases(std::vector<Case>& cases)
{
    std::vector<Case> more;
    std::set<std::string> files;
    for (const Case& c : cases) {
        const std::string file = c.name.substr(0, c.name.find(':'));
        if (c.change == Change::None || !files.insert(file).second) continue;
        Case m = c;
        m.name = file + " with a byte-order mark" + c.name.substr(file.size());
        m.input = "\xEF\xBB\xBF" + c.input;
        m.gmt.clear();
        more.push_back(std::move(m));
    }
    cases.insert(cases.end(), more.begin(), more.end());
}

// A title line of either TAB format, wherever it stands.
bool title_line(const std::string& s)
{
    std::string first = s.substr(0, s.find('\t'));
    for (char& ch : first) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return first.find("SURVEY_ID") != std::string::npos;
}

std::vector<std::string> tokens(const std::string& line, char d)
{
    if (d != ' ') return split(line, d);
    std::vector<std::string> t;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t e = line.find(' ', at);
        t.push_back(line.substr(at, e == std::string::npos ? std::string::npos : e - at));
        at = e;
    }
    return t;
}

// The lines of a save's log section: from the last opening line (the date and
// the file's name) on.
std::vector<std::string> last_log_section(const std::string& log, const std::string& name)
{
    std::vector<std::string> all;
    for (const Line& l : lines_of(log)) all.push_back(l.text);
    std::size_t start = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].size() > name.size() + 2 && all[i].substr(all[i].size() - name.size() - 2) == "  " + name)
            start = i + 1;
    return {all.begin() + static_cast<long>(start), all.end()};
}

// ---------------------------------------------------------------- log entries from the two files

// Bathyra's log words for a column of MGD77T (by index) and MAG88T.
const std::map<int, std::string>& m77t_labels()
{
    static const std::map<int, std::string> m = {{7, "Nav Quality Code"},        {8, "Uncorrected 2-way Travel Time"},
                                                 {9, "Corrected Depth"},         {12, "Bathymetry Quality Code"},
                                                 {13, "Total Field Magnetics"},  {15, "Residual Field Magnetics"},
                                                 {19, "Magnetics Quality Code"}, {20, "Observed Gravity"},
                                                 {22, "Free Air Gravity"},       {23, "Gravity Quality Code"}};
    return m;
}
const std::map<int, std::string>& m88t_labels()
{
    static const std::map<int, std::string> m = {{12, "Nav Quality Code"},
                                                 {13, "Mag Tot Field Observed"},
                                                 {14, "Mag Tot Field Corrected"},
                                                 {15, "Residual Field Mag"},
                                                 {24, "Magnetics Quality Code"}};
    return m;
}

std::string code_label(const std::string& t, bool nav)
{
    static const std::map<std::string, std::string> labels = {{"1", "1-Good"},
                                                              {"2", "2-Fair"},
                                                              {"3", "3-Poor"},
                                                              {"4", "4-Bad"},
                                                              {"5", "5-Suspected, by Contributor"},
                                                              {"6", "6-Suspected, by Data Center"},
                                                              {"9", "NIL-Unspecified"}};
    if (t.empty()) return "";
    auto it = labels.find(t);
    if (it != labels.end()) return it->second;
    return nav ? "Illegal Nav Code" : t;
}

bool is_code_column(const std::string& label) { return label.find("Quality Code") != std::string::npos; }

// What a Bathyra log entry says, in a form both sides are brought to.
using Entries = std::multiset<std::string>;

// The entries of one changed TAB record: each column that differs, and the
// position when it moved.
void tab_entries(const Case& c, int k, const std::vector<std::string>& was, const std::vector<std::string>& now,
                 Entries& e)
{
    const bool m88 = c.layout.columns == 25;
    const int lat = m88 ? 3 : 4, lon = m88 ? 4 : 5;
    const std::string rec = std::to_string(k);
    if (was[static_cast<std::size_t>(lat)] != now[static_cast<std::size_t>(lat)] ||
        was[static_cast<std::size_t>(lon)] != now[static_cast<std::size_t>(lon)])
        e.insert("position " + rec + " " + now[static_cast<std::size_t>(lat)] + " " +
                 now[static_cast<std::size_t>(lon)]);
    for (const auto& [col, label] : m88 ? m88t_labels() : m77t_labels()) {
        const std::string& a = was[static_cast<std::size_t>(col)];
        const std::string& b = now[static_cast<std::size_t>(col)];
        if (a == b) continue;
        const bool code = is_code_column(label);
        const bool nav = label == "Nav Quality Code";
        if (!code && b.empty()) e.insert("removed " + label + " " + rec + " " + a);
        else
            e.insert("changed " + label + " " + rec + " " + (code ? code_label(a, nav) : a) + " -> " +
                     (code ? (b.empty() ? "NIL-Unspecified" : code_label(b, nav)) : b));
    }
}

std::string mgd77_value(const std::string& line, int from, int width, double divisor, int decimals)
{
    const std::string f = line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(width));
    if (f.find_first_not_of('9', f[0] == '+' ? 1 : 0) == std::string::npos) return "NIL";
    return fixed(std::atof(f.c_str()) / divisor, decimals);
}

void mgd77_entries(int k, const std::string& was, const std::string& now, Entries& e)
{
    const std::string rec = std::to_string(k);
    const std::string latlon = fixed(std::atof(now.substr(27, 8).c_str()) / 1e5, 5) + " " +
                               fixed(std::atof(now.substr(35, 9).c_str()) / 1e5, 5);
    if (was.substr(27, 17) != now.substr(27, 17)) e.insert("position " + rec + " " + latlon);
    struct F {
        int from, width;
        const char* label;
        double divisor;
        int decimals;
    };
    for (const F& f : {F{45, 6, "Uncorrected 2-way Travel Time", 10000, 4}, F{51, 6, "Corrected Depth", 10, 1},
                       F{60, 6, "Total Field Magnetics", 10, 1}}) {
        const std::string a = mgd77_value(was, f.from, f.width, f.divisor, f.decimals),
                          b = mgd77_value(now, f.from, f.width, f.divisor, f.decimals);
        if (a == b) continue;
        if (b == "NIL") e.insert("removed " + std::string(f.label) + " " + rec + " " + a);
        else
            e.insert("changed " + std::string(f.label) + " " + rec + " " + a + " -> " + b);
    }
    if (was[119] != now[119])
        e.insert("changed Nav Quality Code " + rec + " " + code_label(was.substr(119, 1), true) + " -> " +
                 code_label(now.substr(119, 1), true));
}

// The entries Bathyra's log shows: a changed line and its NEW line, a
// removed line, a position line, a deleted, added or polygon-deleted record,
// a corrected point record, a grid cell.
Entries bathyra_log_entries(const std::vector<std::string>& lines)
{
    Entries e;
    auto after = [](const std::string& s, const std::string& key) {
        const std::size_t p = s.find(key);
        return p == std::string::npos ? std::string() : s.substr(p + key.size());
    };
    auto rec_of = [](const std::string& s) {
        const std::size_t p = s.find("Rec# ");
        return p == std::string::npos ? std::string() : std::to_string(std::atoi(s.c_str() + p + 5));
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const std::string next = i + 1 < lines.size() ? lines[i + 1] : std::string();
        if (l.rfind("  Changed ", 0) == 0) {
            // "  Changed LABEL  KIND (output) Rec# N OLD: ID LAT LON OLDVALUE"
            const std::string label = l.substr(10, l.find("  ", 10) - 10);
            std::vector<std::string> oldw = split(after(l, " OLD: "), ' ');
            std::vector<std::string> neww = split(after(next, "NEW: "), ' ');
            const std::string rec = rec_of(l);
            if (oldw.size() >= 3 && neww.size() >= 3 && (oldw[1] != neww[1] || oldw[2] != neww[2]))
                e.insert("position " + rec + " " + neww[1] + " " + neww[2]);
            if (label != "Position") {
                auto value = [](const std::vector<std::string>& w) {
                    std::string v;
                    for (std::size_t j = 3; j < w.size(); ++j) v += (j > 3 ? " " : "") + w[j];
                    return v;
                };
                e.insert("changed " + label + " " + rec + " " + value(oldw) + " -> " + value(neww));
            }
            ++i;
        } else if (l.rfind("  Removed (set to ", 0) == 0) {
            const std::string rest = after(l, ") ");
            const std::string label = rest.substr(0, rest.find(" in  "));
            std::vector<std::string> w = split(after(l, ": "), ' ');
            e.insert("removed " + label + " " + rec_of(l) + " " + (w.size() > 3 ? w[3] : ""));
        } else if (l.rfind("  Deleted ", 0) == 0 || l.rfind("  Polygon Delete ", 0) == 0) {
            e.insert("deleted " + rec_of(l));
        } else if (l.rfind("  Added New ", 0) == 0) {
            e.insert("added " + rec_of(l));
        } else if (l.rfind("  Corrected (output) ", 0) == 0) {
            e.insert("corrected " + rec_of(l));
            ++i;
        } else if (l.rfind("  Edited grid: ", 0) == 0) {
            e.insert("cell " + l.substr(15, l.find(" set to") - 15));
        } else if (l.rfind("  Fixed Bad ", 0) == 0) {
            e.insert("fixed " + rec_of(l));  // the format repair: never expected of these files
        }
    }
    return e;
}

// ---------------------------------------------------------------- the check

void check_case(const Case& c, const std::vector<std::string>& env, Log logKind)
{
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.write(c.file, c.input);
    std::vector<std::string> args = c.args;
    args.insert(args.begin() + 1, path);
    args.push_back(c.script + (c.script.empty() ? "" : ";") + "save");
    const ProbeResult r = run_probe(args, env);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string saved = dir.read(c.file);

    std::vector<Line> in = lines_of(c.input), out = lines_of(saved);
    ASSERT_GE(in.size(), static_cast<std::size_t>(c.layout.preamble));
    ASSERT_GE(out.size(), static_cast<std::size_t>(c.layout.preamble));
    // Lines before the records stay as they stood, their ends too.
    for (int i = 0; i < c.layout.preamble; ++i)
        EXPECT_EQ(out[static_cast<std::size_t>(i)], in[static_cast<std::size_t>(i)]) << "line " << i + 1;
    std::vector<Line> inRecs(in.begin() + c.layout.preamble, in.end()),
        outRecs(out.begin() + c.layout.preamble, out.end());

    const std::size_t k = static_cast<std::size_t>(c.line >= 0 ? c.line : c.record - 1);
    std::vector<Line> want = inRecs;
    if (c.change == Change::Delete) want.erase(want.begin() + static_cast<long>(k));
    if (c.change == Change::Add) {
        ASSERT_GT(outRecs.size(), k);
        want.insert(want.begin() + static_cast<long>(k), outRecs[k]);
        // An added line ends as the file's lines end.
        EXPECT_EQ(outRecs[k].end, in.front().end) << "the added line's end";
    }
    ASSERT_EQ(outRecs.size(), want.size()) << saved;
    for (std::size_t i = 0; i < outRecs.size(); ++i) {
        if (c.change != Change::Field || i != k) {
            EXPECT_EQ(outRecs[i], want[i]) << "record " << i + 1 << " the user did not touch";
            continue;
        }
        EXPECT_EQ(outRecs[i].end, want[i].end) << "the edited line keeps its line end";
        const std::string& got = outRecs[i].text;
        const std::string& was = want[i].text;
        if (c.layout.kind == Kind::Tab) {
            std::vector<std::string> g = split(got, '\t'), w = split(was, '\t');
            g.resize(static_cast<std::size_t>(c.layout.columns));
            w.resize(static_cast<std::size_t>(c.layout.columns));
            for (const FieldChange& f : c.fields) {
                EXPECT_EQ(g[static_cast<std::size_t>(f.at)], f.text) << "column " << f.at;
                g[static_cast<std::size_t>(f.at)] = w[static_cast<std::size_t>(f.at)];
            }
            EXPECT_EQ(g, w) << "the edited line's other fields\n" << got << "\n" << was;
        } else if (c.layout.kind == Kind::Fixed) {
            std::string expected = was;
            for (const FieldChange& f : c.fields)
                expected.replace(static_cast<std::size_t>(f.at), f.text.size(), f.text);
            EXPECT_EQ(got, expected) << "the edited line's other characters";
        } else {
            std::vector<std::string> g = tokens(got, c.layout.delimiter), w = tokens(was, c.layout.delimiter);
            ASSERT_EQ(g.size(), w.size()) << got;
            for (const FieldChange& f : c.fields) {
                EXPECT_EQ(g[static_cast<std::size_t>(f.at)], f.text) << "token " << f.at;
                g[static_cast<std::size_t>(f.at)] = w[static_cast<std::size_t>(f.at)];
            }
            EXPECT_EQ(g, w) << "the edited line's other numbers\n" << got << "\n" << was;
        }
    }

    // The change log lists exactly the changes the two files show.
    const std::string logName = c.file.substr(0, c.file.find('.')) + ".log";
    const std::vector<std::string> section = last_log_section(dir.read(logName), c.file);
    if (logKind == Log::Bathyra) {
        Entries expected;
        const std::string rec = std::to_string(c.record);
        if (c.change == Change::Delete) expected.insert("deleted " + rec);
        if (c.change == Change::Add) expected.insert("added " + rec);
        if (c.change == Change::Field) {
            const std::string& was = inRecs[k].text;
            const std::string& now = outRecs[k].text;
            if (c.layout.kind == Kind::Tab) {
                std::vector<std::string> w = split(was, '\t'), n = split(now, '\t');
                w.resize(static_cast<std::size_t>(c.layout.columns));
                n.resize(static_cast<std::size_t>(c.layout.columns));
                tab_entries(c, c.record, w, n, expected);
            } else if (c.layout.kind == Kind::Fixed && was.size() >= 120) {  // MGD77, padded or not
                mgd77_entries(c.record, was, now, expected);
            } else if (c.layout.preamble == 6) {
                // A grid cell: "Row R Col C" (no blank before "Col").
                for (const FieldChange& f : c.fields)
                    expected.insert("cell Row " + std::to_string(c.record) + "Col " + std::to_string(f.at + 1));
            } else {
                expected.insert("corrected " + rec);
            }
        }
        EXPECT_EQ(bathyra_log_entries(section), expected) << dir.read(logName);
        // The report counts the records as the file holds them (a grid's
        // cells, not its lines).
        const long records = std::count_if(outRecs.begin(), outRecs.end(),
                                           [](const Line& l) { return !l.text.empty() && !title_line(l.text); });
        if (c.layout.preamble != 6) {
            EXPECT_NE(std::find(section.begin(), section.end(), std::to_string(records) + " Records Output"),
                      section.end())
                << dir.read(logName);
        }
    } else {
        Entries expected, got;
        const std::string rec = std::to_string(c.record);
        if (c.change == Change::Delete) expected.insert("deleted " + rec);
        if (c.change == Change::Field) expected.insert("edited " + rec);
        for (const Line& l : lines_of(dir.read(logName))) {
            if (l.text.rfind("  Edited Rec Num: ", 0) == 0) got.insert("edited " + l.text.substr(18));
            if (l.text.rfind("  Deleted Rec Num: ", 0) == 0) got.insert("deleted " + l.text.substr(19));
            if (l.text.rfind("  Polygon Deleted Rec Num: ", 0) == 0) got.insert("deleted " + l.text.substr(27));
        }
        EXPECT_EQ(got, expected) << dir.read(logName);
        // Each part of the summary stands on a line of its own.
        const std::string log = dir.read(logName);
        for (const char* part : {" Records Output", " Records had Field Values Edited", " Records Deleted"}) {
            const std::size_t at = log.find(part);
            ASSERT_NE(at, std::string::npos) << part << "\n" << log;
            const std::size_t end = at + std::string(part).size();
            EXPECT_EQ(log.substr(end, 2), "\r\n") << part << "\n" << log;
        }
    }

    // GMT reads the saved file with the records expected.
    if (c.gmt.empty()) return;
    const Mgd77List l = mgd77list_saved(c.gmt, dir.file(c.file), saved, c.h77, "lat,lon,depth");
    const auto records = std::count_if(want.begin(), want.end(), [](const Line& w) { return !title_line(w.text); });
    EXPECT_EQ(static_cast<long>(l.rows.size()), records) << l.run.err << l.run.out;
    EXPECT_EQ(l.run.err.find("ERROR"), std::string::npos) << l.run.err;
}

std::vector<std::string> trakora_env(const TempDir& user)
{
    return {"HOME=" + user.file("home"), "XDG_CONFIG_HOME=" + user.file("user"),
            "XDG_CONFIG_DIRS=" + user.file("common")};
}

}  // namespace

TEST(SavesKeepWhatWasNotEdited, BathyraEveryTextFormatLfAndCrLfEveryEditKind)
{
    REQUIRE_TOOL("gmt");
    REQUIRE_TOOL("gdal_translate");
    REQUIRE_TOOL("awk");
    // GMT's MGD77T of an MGD77 file (header and codes 0), and GMT's MGD77
    // back from it (navigation code 1), their records without the cards.
    const std::string cards = awk_mgd77_with_cards();
    const GmtConverted m77t = gmt_mgd77convert("TEST0001", cards, "am");
    ASSERT_EQ(m77t.run.status, 0) << m77t.run.err;
    const GmtConverted mgd77 = gmt_mgd77convert("TEST0001", m77t.bytes, "ma");
    ASSERT_EQ(mgd77.run.status, 0) << mgd77.run.err;
    std::string h77, a77;
    {
        const std::vector<Line> l = lines_of(mgd77.bytes);
        ASSERT_GT(l.size(), 24u);
        for (std::size_t i = 0; i < l.size(); ++i) (i < 24 ? h77 : a77) += l[i].text + l[i].end;
    }
    const std::string polygon = "polygon 45001500 -70002500 45002500 -70002500 45002500 -70001500 45001500 -70001500;"
                                "delete-in-polygons";

    std::vector<Case> cases;
    for (const bool crlf : {false, true}) {
        const std::string ends = crlf ? " CR LF" : " LF";
        auto as = [&](const std::string& lf) { return crlf ? awk("{print}", true, lf) : lf; };
        // MGD77T as GMT wrote it: its header's two lines, codes 0.
        {
            const std::string text = as(m77t.bytes);
            const Layout l{Kind::Tab, 26, 2};
            const std::vector<std::string> a = {"edit", "--format", "M77T", "--param", "TOPO", "--keep-backup=no"};
            auto add = [&](const std::string& kind, const std::string& script, Change ch,
                           std::vector<FieldChange> f = {}) {
                cases.push_back({"GMT MGD77T" + ends + ": " + kind, "TEST0001.m77t", text, l, a, script, ch, 3,
                                 std::move(f), "m77t-as-is"});
            };
            add("nothing", "", Change::None);
            add("value", "edit-part 3 4 -3100.5", Change::Field, {{9, "3100.5"}});
            add("position, the code 0 kept", "edit-part 3 2 45.0025", Change::Field, {{4, "45.0025"}});
            add("data code set, position moved", "edit-parts 3 2=45.0025 6=2", Change::Field,
                {{4, "45.0025"}, {12, "2"}});
            add("navigation code", "edit-part 3 5 3", Change::Field, {{7, "3"}});
            add("value removed", "remove-value 3", Change::Field, {{9, ""}});
            add("delete", "delete 3", Change::Delete);
            add("add", "add TEST0001 | 45.0015 | -70.0015 | -2999.5 | 1 | 1 | 3", Change::Add);
            add("polygon delete", polygon, Change::Delete);
            add("marked and deleted", "mark recs=3;delete-marked 0", Change::Delete);
            add("edit undone", "edit-part 3 4 -3100.5;undo 3", Change::None);
        }
        // MGD77T by awk: a title line, positions of eight decimals.
        {
            const std::string text = awk_m77t(crlf);
            const Layout l{Kind::Tab, 26, 1};
            const std::vector<std::string> a = {"edit", "--format", "M77T", "--param", "TOPO", "--keep-backup=no"};
            auto add = [&](const std::string& kind, const std::string& script, Change ch,
                           std::vector<FieldChange> f = {}) {
                cases.push_back(
                    {"awk MGD77T" + ends + ": " + kind, "t.m77t", text, l, a, script, ch, 3, std::move(f), "m77t"});
            };
            add("nothing", "", Change::None);
            add("value", "edit-part 3 4 -3100.5", Change::Field, {{9, "3100.5"}});
            add("position", "edit-part 3 3 -70.0025", Change::Field, {{5, "-70.0025"}});
            add("data code", "edit-part 3 6 4", Change::Field, {{12, "4"}});
            add("delete", "delete 3", Change::Delete);
            add("add", "add T1 | 45.0015 | -70.0015 | -2999.5 | 1 | 1 | 3", Change::Add);
            cases.push_back(
                {"awk MGD77T" + ends + ": format repair on",
                 "t.m77t",
                 text,
                 l,
                 {"edit", "--format", "M77T", "--param", "TOPO", "--keep-backup=no", "--qc=enabled,fixformat"},
                 "",
                 Change::None,
                 3,
                 {},
                 "m77t"});
            // Two files joined, the second's title line in the middle: it
            // stays where it stood, the records after it keep their numbers.
            const std::string joined = text + text;
            add_joined_cases(cases, ends, joined, l, a, "edit-part 7 4 -3100.5");
        }
        // MAG88T by awk, without a MAG_QUALCO column.
        {
            const std::string text = awk_m88t(crlf);
            const Layout l{Kind::Tab, 25, 1};
            for (const char* param : {"TOTMAG", "TOTMAGOBS"}) {
                const std::vector<std::string> a = {"edit", "--format", "M88T", "--param", param, "--keep-backup=no"};
                auto add = [&](const std::string& kind, const std::string& script, Change ch,
                               std::vector<FieldChange> f = {}) {
                    cases.push_back({"awk MAG88T " + std::string(param) + ends + ": " + kind, "a.m88t", text, l, a,
                                     script, ch, 3, std::move(f)});
                };
                add("value", "edit-part 3 4 50900.5", Change::Field, {{13, "50900.5"}});
                add("position, no code shown", "edit-part 3 2 45.0025", Change::Field, {{3, "45.0025"}});
                add("delete", "delete 3", Change::Delete);
                add("add", "add A1 | 45.0015 | 10.0015 | 50000 |  |  | 3", Change::Add);
            }
        }
        // MGD77 as GMT wrote it: navigation code 1.
        {
            const std::string text = as(a77);
            const Layout l{Kind::Fixed};
            const std::vector<std::string> a = {"edit", "--format", "A77", "--param", "TOPO", "--keep-backup=no"};
            auto add = [&](const std::string& kind, const std::string& script, Change ch,
                           std::vector<FieldChange> f = {}) {
                Case c{
                    "GMT MGD77" + ends + ": " + kind, "TEST0001.a77", text, l, a, script, ch, 3, std::move(f), "mgd77"};
                c.h77 = h77;
                cases.push_back(c);
            };
            add("value, code 1 kept", "edit-part 3 4 -3100.5", Change::Field, {{51, " 31005"}});
            add("position", "edit-part 3 2 45.0025", Change::Field, {{27, " 4500250"}});
            add("navigation code", "edit-part 3 5 5", Change::Field, {{119, "5"}});
            add("value removed", "remove-value 3", Change::Field, {{51, "999999"}});
            add("delete", "delete 3", Change::Delete);
            add("add", "add TEST0001 | 45.0015 | -70.0015 | -2999.5 | 9 | 3", Change::Add);
            add("polygon delete", polygon, Change::Delete);
        }
        // HYD93 ASCII by awk.
        {
            const std::string text = awk_a93(crlf);
            const Layout l{Kind::Fixed};
            const std::vector<std::string> a = {"edit", "--format", "A93", "--keep-backup=no"};
            auto add = [&](const std::string& kind, const std::string& script, Change ch,
                           std::vector<FieldChange> f = {}) {
                cases.push_back({"awk HYD93" + ends + ": " + kind, "h.a93", text, l, a, script, ch, 3, std::move(f)});
            };
            add("value", "edit-part 3 4 -150.0", Change::Field, {{27, "  1500"}});
            add("code", "edit-part 3 6 712", Change::Field, {{34, "712"}});
            add("delete", "delete 3", Change::Delete);
            add("add", "add S1 | 45.0015 | -70.0015 | -5.0 | 0 | 711 | 3", Change::Add);
        }
        // Fixed-width lines padded with blanks after their last column, as
        // some editors and writers leave them: every line keeps its blanks,
        // an edited one too.
        {
            const Layout l{Kind::Fixed};
            const std::string a93 = awk("{print $0 \"   \"}", crlf, awk_a93(false));
            const std::vector<std::string> a = {"edit", "--format", "A93", "--keep-backup=no"};
            cases.push_back({"padded HYD93" + ends + ": value",
                             "h.a93",
                             a93,
                             l,
                             a,
                             "edit-part 3 4 -150.0",
                             Change::Field,
                             3,
                             {{27, "  1500"}}});
            cases.push_back({"padded HYD93" + ends + ": delete", "h.a93", a93, l, a, "delete 3", Change::Delete});
            const std::string mgd = awk("{print $0 \"  \"}", crlf, a77);
            const std::vector<std::string> m = {"edit", "--format", "A77", "--param", "TOPO", "--keep-backup=no"};
            cases.push_back({"padded MGD77" + ends + ": value",
                             "TEST0001.a77",
                             mgd,
                             l,
                             m,
                             "edit-part 3 4 -3100.5",
                             Change::Field,
                             3,
                             {{51, " 31005"}}});
            cases.push_back(
                {"padded MGD77" + ends + ": delete", "TEST0001.a77", mgd, l, m, "delete 3", Change::Delete});
        }
        // XYZ by awk: blank and TAB with further columns, comma of three.
        for (const auto& [name, delim, further] :
             {std::tuple{"blank", ' ', true}, std::tuple{"TAB", '\t', true}, std::tuple{"comma", ',', false}}) {
            const std::string text = awk_xyz(delim == '\t' ? "\\t" : std::string(1, delim), further, crlf);
            const Layout l{Kind::Tokens, 0, 0, delim};
            const std::vector<std::string> a = {"edit", "--format", "XYA", "--keep-backup=no"};
            auto add = [&, &name = name](const std::string& kind, const std::string& script, Change ch,
                                         std::vector<FieldChange> f = {}) {
                cases.push_back({"awk XYZ " + std::string(name) + ends + ": " + kind, "x.xyz", text, l, a, script, ch,
                                 3, std::move(f)});
            };
            add("value", "edit-part 3 3 -150.25", Change::Field, {{2, "150.25"}});
            add("delete", "delete 3", Change::Delete);
            add("add", "add -70.4 | 42.2 | -5.0 | 3", Change::Add);
        }
        // An ESRI ASCII grid as gdal_translate writes it.
        {
            const std::string text = gdal_grid(crlf);
            const Layout l{Kind::Tokens, 0, 6, ' '};
            const std::vector<std::string> a = {"edit", "--format", "asc", "--keep-backup=no"};
            cases.push_back({"GDAL grid" + ends + ": cell set",
                             "g.asc",
                             text,
                             l,
                             a,
                             "edit 8 -25.5",
                             Change::Field,
                             3,
                             {{1, "25.5"}}});
            cases.push_back({"GDAL grid" + ends + ": cell emptied",
                             "g.asc",
                             text,
                             l,
                             a,
                             "delete 9",
                             Change::Field,
                             3,
                             {{2, "-9999"}}});
        }
    }
    add_byte_order_mark_cases(cases);
    for (const Case& c : cases) check_case(c, {}, Log::Bathyra);
}

TEST(SavesKeepWhatWasNotEdited, TrakoraMgd77tAndMag88tLfAndCrLfEveryEditKind)
{
    REQUIRE_TOOL("gmt");
    REQUIRE_TOOL("awk");
    TempDir user;
    user.write("user/MARVIK-NG/marvik-ng.ini",
               "[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Options]\r\nUSECOAST=NONE\r\n");
    const GmtConverted m77t = gmt_mgd77convert("TEST0001", awk_mgd77_with_cards(), "am");
    ASSERT_EQ(m77t.run.status, 0) << m77t.run.err;
    const std::string polygon = "polygon 45001500 -70002500 45002500 -70002500 45002500 -70001500 45001500 -70001500;"
                                "delete-in-polygons";
    const std::string polygon88 = "polygon 45001500 10001500 45002500 10001500 45002500 10002500 45001500 10002500;"
                                  "delete-in-polygons";
    std::vector<Case> cases;
    for (const bool crlf : {false, true}) {
        const std::string ends = crlf ? " CR LF" : " LF";
        for (const auto& [name, text, layout, gmt, file] :
             {std::tuple{std::string("GMT MGD77T"), crlf ? awk("{print}", true, m77t.bytes) : m77t.bytes,
                         Layout{Kind::Tab, 26, 2}, std::string("m77t-as-is"), std::string("TEST0001.m77t")},
              std::tuple{std::string("awk MGD77T"), awk_m77t(crlf), Layout{Kind::Tab, 26, 1}, std::string("m77t"),
                         std::string("t.m77t")}}) {
            const std::vector<std::string> a = {"trakora-edit", "--param", "TOPO", "--keep-backup=yes"};
            auto add = [&, &name = name, &file = file, &text = text, &layout = layout,
                        &gmt = gmt](const std::string& kind, const std::string& script, Change ch,
                                    std::vector<FieldChange> f = {}) {
                cases.push_back({name + ends + ": " + kind, file, text, layout, a, script, ch, 3, std::move(f), gmt});
            };
            // The editor shows depths negative downwards.
            add("value", "edit 3 CORR_DEPTH -3100.5", Change::Field, {{9, "3100.5"}});
            add("code", "edit 3 BAT_QUALCO 2", Change::Field, {{12, "2"}});
            add("position", "edit 3 LAT 45.0025", Change::Field, {{4, "45.0025"}});
            add("line id", "edit 3 LINEID L9", Change::Field, {{24, "L9"}});
            add("delete", "delete 3", Change::Delete);
            add("polygon delete", polygon, Change::Delete);
        }
        {
            // Two files joined: read as the sounding plotter reads them, the
            // middle title line kept where it stood.
            const std::string joined = awk_m77t(crlf) + awk_m77t(crlf);
            const std::vector<std::string> a = {"trakora-edit", "--param", "TOPO", "--keep-backup=yes"};
            add_joined_cases(cases, ends, joined, Layout{Kind::Tab, 26, 1}, a, "edit 7 CORR_DEPTH -3100.5");
        }
        const std::vector<std::string> a = {"trakora-edit", "--param", "TOTMAG", "--keep-backup=yes"};
        auto add = [&](const std::string& kind, const std::string& script, Change ch, std::vector<FieldChange> f = {}) {
            cases.push_back({"awk MAG88T" + ends + ": " + kind, "a.m88t", awk_m88t(crlf), Layout{Kind::Tab, 25, 1}, a,
                             script, ch, 3, std::move(f)});
        };
        add("value", "edit 3 MAG_TOTOBS 50900.5", Change::Field, {{13, "50900.5"}});
        add("code", "edit 3 MAG_QUALCO 3", Change::Field, {{24, "3"}});
        add("position", "edit 3 LON 10.0025", Change::Field, {{4, "10.0025"}});
        add("delete", "delete 3", Change::Delete);
        add("polygon delete", polygon88, Change::Delete);
    }
    add_byte_order_mark_cases(cases);
    for (const Case& c : cases) check_case(c, trakora_env(user), Log::Trakora);
}

// Values at and beside each format's no-value marker, for every parameter
// the marker can meet: what the file holds as a value is read, shown in the
// label and the edit box, counted in the value range and saved back as it
// stands; only the format's own "no value" (an empty MGD77T/MAG88T field,
// an MGD77 field of nines, the HYD93 depth 999999, a grid's NODATA) reads as
// none. Record 1 holds the value; an edit moves its position only.
TEST(SavesKeepWhatWasNotEdited, ValuesAtAndBesideEachNoValueMarker)
{
    REQUIRE_TOOL("awk");
    struct Row {
        std::string what = {}, format = {}, param = {}, file = {};
        std::string first = {};  // record 1
        std::string value = {};  // the value's text in it
        bool hasValue = true;
        std::string second = {};  // record 2
        int preamble = 0;
    };
    auto m77t = [&](int column, const std::string& v) {
        std::vector<std::string> f = {"S1", "0", "19990115", "1200", "45", "-70", "1", "1"};
        f.resize(26);
        f[static_cast<std::size_t>(column)] = v;
        std::string line = f[0];
        for (std::size_t i = 1; i < f.size(); ++i) line += "\t" + f[i];
        while (!line.empty() && line.back() == '\t') line.pop_back();
        return line;
    };
    auto m88t = [&](int column, const std::string& v) {
        std::vector<std::string> f = {"A1", "20130105", "120500", "45", "-70"};
        f.resize(25);
        f[static_cast<std::size_t>(column)] = v;
        std::string line = f[0];
        for (std::size_t i = 1; i < f.size(); ++i) line += "\t" + f[i];
        while (!line.empty() && line.back() == '\t') line.pop_back();
        return line;
    };
    // An MGD77 record with `text` at the 0-based column `from`; 45 N, 70 W,
    // every measured field in its no-value form.
    auto a77 = [](int from, const std::string& text) {
        std::string r = std::string("5") + "S1      " + "+00" + "19990115" + "12" + "00000" + "+4500000" + "-07000000" +
                        "1" + "999999" + "999999" + "99" + "9" + "999999" + "999999" + "+99999" + "9" + "+9999" +
                        "+99999" + "9999999" + "+99999" + "+9999" + "99999" + "999999" + "9";
        r.replace(static_cast<std::size_t>(from), text.size(), text);
        return r;
    };
    std::vector<Row> rows;
    for (const auto& [v, has] :
         {std::pair<std::string, bool>{"9999.99", true}, {"9999.98", true}, {"10000", true}, {"", false}})
        rows.push_back(
            {"MGD77T corrected depth '" + v + "'", "M77T", "TOPO", "m.m77t", m77t(9, v), v, has, m77t(9, "100")});
    for (const auto& [v, has] : {std::pair<std::string, bool>{"13.33332", true}, {"13.33333", true}, {"", false}})
        rows.push_back(
            {"MGD77T travel time '" + v + "'", "M77T", "TTIME", "m.m77t", m77t(8, v), v, has, m77t(8, "1.5")});
    for (const auto& [column, param] :
         {std::pair<int, std::string>{13, "TOTMAG"}, {15, "RESMAG"}, {20, "OBSGRAV"}, {22, "FREEAIR"}})
        for (const auto& [v, has] : {std::pair<std::string, bool>{"-9999.99", true}, {"-9999.98", true}, {"", false}})
            rows.push_back({"MGD77T " + param + " '" + v + "'", "M77T", param, "m.m77t", m77t(column, v), v, has,
                            m77t(column, "12")});
    for (const auto& [column, param] : {std::pair<int, std::string>{13, "TOTMAG"}, {15, "RESMAG"}, {16, "MAGDECLIN"}})
        for (const auto& [v, has] : {std::pair<std::string, bool>{"-9999.99", true}, {"-9999.98", true}, {"", false}})
            rows.push_back({"MAG88T " + param + " '" + v + "'", "M88T", param, "a.m88t", m88t(column, v), v, has,
                            m88t(column, "12")});
    // MGD77: the field of nines is none; one nine less, or the other sign, a value.
    struct Field77 {
        const char* param;
        int from;
        const char* none;
        const char* beside;
        const char* other;  // record 2's value
    };
    for (const Field77& f :
         {Field77{"TOPO", 51, "999999", "999998", "001234"}, Field77{"TTIME", 45, "999999", "999998", "012345"},
          Field77{"TOTMAG", 60, "999999", "999998", "523456"}, Field77{"RESMAG", 72, "+99999", "-99999", "+01234"},
          Field77{"OBSGRAV", 90, "9999999", "9999998", "9801234"}, Field77{"FREEAIR", 103, "+9999", "-9999", "+0123"}})
        for (const auto& [v, has] : {std::pair<std::string, bool>{f.none, false}, {f.beside, true}})
            rows.push_back({std::string("MGD77 ") + f.param + " '" + v + "'", "A77", f.param, "m.a77", a77(f.from, v),
                            v, has, a77(f.from, f.other)});
    // HYD93: the depth 999999 is none.
    auto a93 = [](const std::string& depth) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%-8s%9d%10d%6s0711", "S1", 45000000, -70000000, depth.c_str());
        return std::string(buf);
    };
    rows.push_back({"HYD93 '999999'", "A93", "TOPO", "h.a93", a93("999999"), "999999", false, a93("  1234")});
    rows.push_back({"HYD93 '999998'", "A93", "TOPO", "h.a93", a93("999998"), "999998", true, a93("  1234")});
    // XYZ has no marker: every Z is a value.
    for (const char* z : {"-9999.99", "9999.99"})
        rows.push_back({std::string("XYZ '") + z + "'", "XYA", "TOPO", "x.xyz", std::string("-70 45 ") + z, z, true,
                        "-70.001 45.001 12"});
    // A grid cell of NODATA is none; one beside it a value.
    const std::string grid = "ncols 2\nnrows 1\nxllcorner -70\nyllcorner 45\ncellsize 0.01\nNODATA_value -9999\n";
    for (const auto& [v, has] : {std::pair<std::string, bool>{"-9999", false}, {"-9999.99", true}, {"-9998.99", true}})
        rows.push_back({"grid '" + v + "'", "asc", "TOPO", "g.asc", v + " 12", v, has, "", 6});

    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        std::string text;
        if (r.format == "asc") {
            text = grid + r.first + "\n";
        } else {
            const std::string title = r.format == "M77T"
                                          ? "SURVEY_ID\tTIMEZONE\tDATE\tTIME\tLAT\tLON\n"
                                          : (r.format == "M88T" ? "SURVEY_ID\tDATE\tTIME\tLAT\tLON\n" : "");
            text = title + r.first + "\n" + r.second + "\n";
        }
        text = awk("{print}", false, text);  // made by awk, as the field's files are
        const std::string path = dir.write(r.file, text);
        // The label and the box of record 1, then an edit of its position only.
        const bool grid = r.format == "asc";
        const std::string script = grid ? "identify 45005000 -69995000;save"
                                        : "identify 45000000 -70000000;edit-part 1 " +
                                              std::string(r.format == "XYA" ? "2" : "2") + " 45.0005;save";
        const ProbeResult p = run_probe(
            {"edit", path, "--format", r.format, "--param", r.param, "--keep-backup=no", script});
        ASSERT_EQ(p.status, 0) << p.err << p.out;
        const std::string label = p.values("label").empty() ? std::string() : p.values("label").front();
        EXPECT_EQ(label.find("No-Data!") == std::string::npos && label.find("Empty Cell!") == std::string::npos,
                  r.hasValue)
            << label;
        if (r.format == "M77T" || r.format == "M88T") {
            // The box shows the value as a value, none as an empty field.
            const std::vector<std::string> box = split(p.value("box"), '|');
            ASSERT_GT(box.size(), 3u) << p.out;
            EXPECT_EQ(box[3].find_first_not_of(' ') != std::string::npos, r.hasValue) << p.value("box");
        }
        // The saved file: the value's text as it stood, record 2 as it stood.
        const std::vector<Line> in = lines_of(text), out = lines_of(dir.read(r.file));
        ASSERT_EQ(out.size(), in.size()) << dir.read(r.file);
        if (grid) {
            EXPECT_EQ(out, in);
            continue;
        }
        const std::size_t first = r.format == "M77T" || r.format == "M88T" ? 1 : 0;
        EXPECT_EQ(out[first + 1], in[first + 1]);
        const std::string& was = in[first].text;
        const std::string& now = out[first].text;
        if (r.format == "A77") {
            EXPECT_EQ(now.substr(44), was.substr(44)) << now;
            EXPECT_EQ(now.substr(27, 8), " 4500050") << now;
        } else if (r.format == "A93") {
            EXPECT_EQ(now.substr(27, 6), was.substr(27, 6)) << now;
        } else if (r.format == "XYA") {
            EXPECT_EQ(tokens(now, ' ')[2], r.value) << now;
        } else {
            const int column = r.format == "M77T" ? (r.param == "TTIME"     ? 8
                                                     : r.param == "TOPO"    ? 9
                                                     : r.param == "TOTMAG"  ? 13
                                                     : r.param == "RESMAG"  ? 15
                                                     : r.param == "OBSGRAV" ? 20
                                                                            : 22)
                                                  : (r.param == "TOTMAG"   ? 13
                                                     : r.param == "RESMAG" ? 15
                                                                           : 16);
            std::vector<std::string> f = split(now, '\t');
            f.resize(26);
            EXPECT_EQ(f[static_cast<std::size_t>(column)], r.value) << now;
        }
        // A value counts in the file's value range; none does not (record 2
        // alone makes a range of one value).
        const ProbeResult read = run_probe({"read", path, "--format", r.format, "--param", r.param});
        ASSERT_EQ(read.status, 0) << read.err;
        const std::vector<std::string> range = split(read.value("range"), ',');
        ASSERT_EQ(range.size(), 2u) << read.out;
        EXPECT_EQ(range[0] != range[1], r.hasValue) << read.value("range");
    }
}

}  // namespace marvik::test
