// Bathyra's and Trakora's saves, driven as the windows drive them, over every
// format each saves and every kind of edit: after the save, every record the
// user did not touch is the input's line (or bytes) as it stood, the touched
// record differs only in the touched field, and GMT reads the MGD77 family
// with the records and values expected. The GMT-headed inputs are made by
// GMT itself (mgd77convert of an MGD77 file made here).
#include "probe_run.h"

#include "support/carter_text.h"
#include "support/reference_tools.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace marvik::test {

namespace {

namespace fs = std::filesystem;

// Kept odd and small so that the touched record has two neighbours on each side. The builders
// below loop to this count, and check_case asserts that every input holds exactly this many
// records, including the ESRI grid with its five data rows.
constexpr int records = 5;
// The scripts spell this number out ("edit 3", "delete 3"), and the polygons, the byte offsets 28
// and 48 and the i == 2 in b93_records follow from it too, so changing the constant alone would
// leave the scripts editing another record than the one checked.
constexpr int touched = 3;  // the record every case edits (1-based)

// The format must take exactly one long. The result is cut at 31 characters, which is ample for
// the fields built here; "%+08ld" with 4500200 gives "+4500200".
std::string fmt(const char* f, long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// The same for one double; the caller's format fixes the number of decimals, and so the exact text
// that a save has to preserve.
std::string fmtf(const char* f, double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// ---------------------------------------------------------------- input files

// MGD77 record i (0-based) of survey TEST0001: 45 + i/1000 N, 70 + i/1000 W
// written with their signs ("+4500000"), a travel time, a corrected depth
// (none for record `noDepth`), a total field, and a line and shot point
// written right-aligned.
std::string mgd77_record(int i, int noDepth = -1, int onlyTtime = -1, int alsoTtime = -1)
{
    // The strings join into one line of 120 characters, and the cases rely on the offsets: the
    // latitude starts at 27, the corrected depth at 51, its two-digit code at 57, and the
    // navigation code is the last character, at 119. Changing the width of any entry shifts every
    // later offset. For i = 2 the latitude is "+4500200" (45.002) and the depth " 30002" (3000.2 m
    // in tenths).
    const std::vector<std::string> f = {"5",
                                        "TEST0001",
                                        "+00",
                                        "1999",
                                        "01",
                                        "15",
                                        "12",
                                        fmt("%05ld", i * 1000L),
                                        fmt("%+08ld", 4500000L + i * 100L),
                                        fmt("%+09ld", -7000000L - i * 100L),
                                        "1",
                                        onlyTtime >= 0 && i != onlyTtime && i != alsoTtime ? "999999" : " 40000",
                                        i == noDepth ? "999999" : fmt("%6ld", 30000L + i),
                                        "99",
                                        "9",
                                        "523456",
                                        "999999",
                                        "+99999",
                                        "9",
                                        "+9999",
                                        "+99999",
                                        "9999999",
                                        "+99999",
                                        "+9999",
                                        "  606",
                                        "   606",
                                        "9"};
    // With the default arguments of -1 no index matches, so each record gets both a travel time
    // and a depth. A non-negative onlyTtime leaves the travel time in that record and in
    // alsoTtime, and fills the others with nines.
    std::string r;
    for (const std::string& s : f) r += s;
    return r + "\r\n";
}

std::string mgd77_header()
{
    std::string h;
    // Each of the 24 cards is 78 characters padded with blanks plus a two-digit sequence number,
    // which makes 80 before the line end. Apart from the first, the cards are blank but for that
    // number.
    for (int i = 1; i <= 24; ++i) {
        std::string card = i == 1 ? "4TEST0001MGD77" : "";
        card.resize(78, ' ');
        h += card + fmt("%02ld", i) + "\r\n";
    }
    return h;
}

std::string mgd77_records(int noDepth = -1, int onlyTtime = -1, int alsoTtime = -1)
{
    std::string s;
    for (int i = 0; i < records; ++i) s += mgd77_record(i, noDepth, onlyTtime, alsoTtime);
    return s;
}

// The MGD77T file GMT makes of the MGD77 records: its header's two lines,
// then the data lines; LF line ends.
std::string gmt_m77t(int noDepth = -1, int onlyTtime = -1, int alsoTtime = -1)
{
    // The directory serves as data directory, home and working directory at once: GMT finds the
    // survey through mgd77_paths.txt, and the converted file is read back from the same place. It
    // is removed when the function returns, so the text is returned and not a path.
    TempDir home;
    home.write("mgd77_paths.txt", home.path().string() + "\n");
    home.write("TEST0001.mgd77", mgd77_header() + mgd77_records(noDepth, onlyTtime, alsoTtime));
    // -Fa names the input as MGD77 ASCII and -Tm asks for MGD77T output. The survey is given
    // without its extension, so the name written above has to be TEST0001.mgd77.
    const CommandResult r = run_command({"gmt", "mgd77convert", "TEST0001", "-Fa", "-Tm"},
                                        {"MGD77_HOME=" + home.path().string(), "HOME=" + home.path().string()}, {},
                                        home.path().string());
    // An ASSERT would not compile in a function that returns a value, so a failed conversion is
    // recorded here and the caller goes on with whatever text was read.
    EXPECT_EQ(r.status, 0) << r.err;
    return home.read("TEST0001.m77t");
}

std::string m77t_title()
{
    // 26 names, counted from 0 in the cases: LAT is 4, CORR_DEPTH 9, BAT_CPCO 10 and BAT_QUALCO
    // 12. check_case compares the first line of a saved file with this text, so the order and
    // spelling must match what the save writes.
    return "SURVEY_ID\tTIMEZONE\tDATE\tTIME\tLAT\tLON\tPOS_TYPE\tNAV_QUALCO\tBAT_TTIME\tCORR_DEPTH\tBAT_CPCO\t"
           "BAT_TYPCO\tBAT_QUALCO\tMAG_TOT\tMAG_TOT2\tMAG_RES\tMAG_RESSEN\tMAG_DICORR\tMAG_SDEPTH\tMAG_QUALCO\t"
           "GRA_OBS\tEOTVOS\tFREEAIR\tGRA_QUALCO\tLINEID\tPOINTID";
}

std::string m88t_title()
{
    // 25 names, one fewer than MGD77T. The cases use LAT at 3, MAG_TOTOBS at 13 and MAG_QUALCO at
    // 24, the last column.
    return "SURVEY_ID\tDATE\tTIME\tLAT\tLON\tALT_BAROM\tALT_GPS\tALT_RADAR\tPOS_TYPE\tLINEID\tFIDUCIAL\t"
           "TRK_DIR\tNAV_QUALCO\tMAG_TOTOBS\tMAG_TOTCOR\tMAG_RES\tMAG_DECLIN\tMAG_HORIZ\tMAG_X_NRTH\t"
           "MAG_Y_EAST\tMAG_Z_VERT\tMAG_INCLIN\tMAG_DICORR\tIGRF_CORR\tMAG_QUALCO";
}

// MGD77T data lines as other writers leave them: positions with more
// decimals than the suite writes, a depth of three decimals, line and point
// ids with blanks, some lines with their trailing columns left off, some with
// all 26.
std::string m77t_lines()
{
    std::string s;
    for (int i = 0; i < records; ++i) {
        // Record 3 (i = 2) reads 45.0020000, -70.0020000 and 3002.210. The edit boxes give the
        // same values with fewer decimals, so a save that rewrote an unedited field from its shown
        // value would change its text and fail the comparison.
        std::string line = "T1\t0\t19990115\t12" + fmt("%02ld", i) + "\t" + fmt("45.00%ld0000", i) + "\t" +
                           fmt("-70.00%ld0000", i) + "\t1\t1\t4.00\t" + fmt("30%02ld.210", i) +
                           "\t\t\t1\t52345.60\t\t\t\t\t\t\t\t\t\t\t 606\t  606";
        // The tab and the eight characters of the field make the 9. Records 2 and 4 therefore end
        // after 14 columns, while the touched record 3 keeps all 26, so a save that pads its
        // untouched neighbours with tabs is caught.
        if (i % 2) line = line.substr(0, line.find("\t52345.60") + 9);  // ends after MAG_TOT
        s += line + "\r\n";
    }
    return s;
}

// MAG88T data lines as the sample survey writes them: trailing columns left
// off.
std::string m88t_lines()
{
    std::string s;
    // Record 3 has the field 50842.43 and a quality code in column 24. Records 2 and 4 end at
    // MAG_TOTOBS and have no code, which makes them the short neighbours that must come back
    // unpadded.
    for (int i = 0; i < records; ++i)
        s += "A1\t20130105\t1205" + fmt("%02ld", i) + ".5\t" + fmt("45.00%ld0000", i) + "\t" + fmt("10.00%ld0000", i) +
             "\t\t\t\t1\t L9\t F" + fmt("%ld", i) + "\t\t1\t5084" + fmt("%ld", i) + ".43" +
             (i % 2 ? "" : "\t\t\t\t\t\t\t\t\t\t\t1") + "\r\n";
    return s;
}

// A MAG88T header as the data centres put it at the top of the data file.
std::string m88t_header() { return "SURVEY_ID\tFORMAT_88\tCENTER_ID\r\nA1\t88\tNGDC\r\n"; }

// Soundings; with `onlyTouched`, only record `touched` has a depth (deep
// enough for Carter's tables to correct it).
std::string a93_records(bool onlyTouched = false)
{
    std::string s;
    for (int i = 0; i < records; ++i) {
        char buf[64];
        // The widths place the survey id at 0, the latitude at 8, the longitude at 17, the depth
        // at 27 and the four digits of the two codes at 33. Positions are in millionths of a
        // degree and depths in tenths of a metre, so record 3 reads 45002000 and 1236, that is
        // 45.002 and 123.6 m. With onlyTouched, the other depths are filled with nines and record
        // 3 holds 30002, or 3000.2 m.
        std::snprintf(buf, sizeof buf, "%-8s%9.7d%10.7d%6d%04d\r\n", "S1", 45000000 + i * 1000, -70000000 - i * 1000,
                      onlyTouched ? (i != touched - 1 ? 999999 : 30000 + i) : 1234 + i, 711);
        s += buf;
    }
    return s;
}

std::string le32(std::int32_t v)
{
    // Writes the low byte first whatever the byte order of the host. The value is made unsigned
    // before the shift so that negative longitudes give their two's complement bytes: -1 becomes
    // four bytes of 0xff.
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xff);
    return s;
}

// Soundings (code 711), the third of type and carto code `third` (-711: an
// interpolated record).
std::string b93_records(std::int16_t third = 711)
{
    std::string s;
    for (int i = 0; i < records; ++i) {
        // The index is the touched record, counted from 0. A record is three 4-byte integers and
        // this 2-byte code, 14 bytes in all, so record 3 starts at byte 28 and its depth at byte
        // 36.
        const std::int16_t code = i == 2 ? third : 711;
        s += le32(45000000 + i * 1000) + le32(-70000000 - i * 1000) + le32(1234 + i);
        // The code goes through an unsigned 16-bit value so that a negative one splits into its
        // two bytes: 711 is written as C7 02, and -711, which is 64825 unsigned, as 39 FD.
        s += static_cast<char>(static_cast<std::uint16_t>(code) & 0xff);
        s += static_cast<char>(static_cast<std::uint16_t>(code) >> 8);
    }
    return s;
}

std::string xyz_lines(char d)
{
    // The positions have seven decimals and the depth four, and two more columns follow that the
    // edit boxes do not have. Record 3 is -70.5007654, 42.2529877, 103.6234, 7, A; those last two
    // have to come through an edit of the first three.
    std::string s;
    for (int i = 0; i < records; ++i)
        s += fmtf("%.7f", -70.4987654 - i * 0.001) + d + fmtf("%.7f", 42.2509877 + i * 0.001) + d +
             fmtf("%.4f", 101.6234 + i) + d + "7" + d + "A\r\n";
    return s;
}

std::string xyd_records()
{
    std::string s;
    for (int i = 0; i < records; ++i) {
        // Three doubles in the byte order of the host, 24 bytes a record, so record 3 starts at
        // byte 48 and its third value at byte 64. The ten decimals cannot be rebuilt from a value
        // shown with six, which is what the binary XYZ edit relies on.
        const double v[3] = {-70.4987654321 - i * 0.001, 42.2509876543 + i * 0.001, 101.62345 + i};
        s.append(reinterpret_cast<const char*>(v), sizeof v);
    }
    return s;
}

// ---------------------------------------------------------------- records of a file

enum class Kind { Tab, Fixed, Binary };

// The cases fill this by position, so the order of the members matters: {Kind::Tab, 26, 0, 1} is
// an MGD77T file with one line before its data, and {Kind::Binary, 0, 14} has records of 14 bytes.
// A binary layout needs a size above zero, or the loop in records_of would not advance.
struct Layout {
    Kind kind;
    int columns = 0;        // TAB formats: 26 or 25
    std::size_t size = 0;   // binary records: bytes
    // For TAB files 0 means neither title nor header, 1 a title line and 2 a two-line header;
    // check_case decides from this what the saved file must start with. For a fixed layout it is
    // the number of grid header lines.
    int preambleLines = 0;  // lines before the data (a title line, a header)
};

// The data records of a file: its lines without their ends (LF or CR LF)
// after the preamble, or its binary records.
std::vector<std::string> records_of(const std::string& bytes, const Layout& l)
{
    // The preamble lines are returned along with the data, and check_case takes them off, because
    // input and saved file may have different numbers of them. A binary tail shorter than one
    // record is left out.
    std::vector<std::string> out;
    if (l.kind == Kind::Binary) {
        for (std::size_t at = 0; at + l.size <= bytes.size(); at += l.size) out.push_back(bytes.substr(at, l.size));
        return out;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        // A last line without a line feed still counts, and a file that ends with one yields no
        // extra empty item. The carriage return is dropped, so a CR LF line and an LF line with
        // the same text compare as equal.
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

// Splits at each TAB and keeps empty fields, since a field's position is its meaning; "a", two
// TABs and "b" give "a", "" and "b".
std::vector<std::string> fields_of(const std::string& line, int columns)
{
    std::vector<std::string> f;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    // Columns left off at the end of a line become empty strings, so any column number below
    // `columns` can be indexed, and a short line equals one that spells out its empty columns.
    // Fields beyond that number are dropped.
    f.resize(static_cast<std::size_t>(columns));
    return f;
}

// ---------------------------------------------------------------- the cases

// What the save does to the input's records.
enum class Change {
    Field,   // record `touched` differs only in the fields given
    Delete,  // record `touched` is gone
    Add,     // one record more, before record `touched`
    Carter,  // record `touched` gets its corrected depth (and its code)
};

// For a Carter case the new value is not stated: a TAB change then uses just the column, and a
// fixed one takes from the text nothing but its length, as the width of the window that may
// differ.
struct FieldChange {
    int column;        // TAB formats: the column; fixed: the first character (0-based), -1 the whole record
    std::string text;  // the field's new text; fixed: the characters from `column`
};

// Filled by position as well. The list of further corrected records stands last with an empty
// default so that the cases without one can leave it out.
struct Case {
    std::string name;
    std::string file;   // the data file's name
    std::string input;  // its bytes
    Layout layout;
    // The last argument is the script, its steps separated by semicolons. It has to end in "save",
    // since the checks read the file back from disk.
    std::vector<std::string> args;  // the probe's arguments after the file
    Change change;
    std::vector<FieldChange> fields;  // Change::Field; Carter: the columns that may change
    // The GMT check: "m77t" (title or none: listed with a header beside),
    // "m77t-as-is" (the file as GMT reads it), "mgd77", or none.
    std::string gmt;
    // Carter: other records (1-based) it corrects the same way.
    std::vector<int> also = {};
};

// The probe run of one case, then the checks.
void check_case(const Case& c,
                const std::function<ProbeResult(const std::string&, const std::vector<std::string>&)>& run)
{
    // Names the case in each failure message. A failed ASSERT returns from this function alone, so
    // the loops in the tests still run the cases that follow.
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.write(c.file, c.input);
    // The run function is a parameter because the two tests start the probe differently, while the
    // checks are the same for both. The file is edited in place, so the saved bytes are read back
    // under the same name.
    const ProbeResult r = run(path, c.args);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string saved = dir.read(c.file);

    std::vector<std::string> in = records_of(c.input, c.layout), out = records_of(saved, c.layout);
    // The preamble: a header stays as it was with no title line after it;
    // otherwise the file starts with the title line.
    if (c.layout.kind == Kind::Tab) {
        // Input and output lose different numbers of lines. An input with neither title nor header
        // still has to come back with a title line, so one line is taken from the output and none
        // from the input; a titled file loses one from each, and a headed file two from each.
        const bool header = c.layout.preambleLines == 2;
        const std::string title = c.layout.columns == 26 ? m77t_title() : m88t_title();
        ASSERT_GE(out.size(), 2u);
        if (header) {
            EXPECT_EQ(out[0], in[0]);
            EXPECT_EQ(out[1], in[1]);
            EXPECT_NE(out[2].rfind("SURVEY_ID", 0), 0u) << "a title line after GMT's header: " << out[2];
            out.erase(out.begin(), out.begin() + 2);
        } else {
            EXPECT_EQ(out[0], title);
            out.erase(out.begin());
        }
        in.erase(in.begin(), in.begin() + c.layout.preambleLines);
    } else if (c.layout.preambleLines > 0) {
        // A grid's header lines stay as they were.
        ASSERT_GE(out.size(), static_cast<std::size_t>(c.layout.preambleLines));
        for (int i = 0; i < c.layout.preambleLines; ++i)
            EXPECT_EQ(out[static_cast<std::size_t>(i)], in[static_cast<std::size_t>(i)]);
        in.erase(in.begin(), in.begin() + c.layout.preambleLines);
        out.erase(out.begin(), out.begin() + c.layout.preambleLines);
    }
    while (!in.empty() && in.back().empty()) in.pop_back();
    while (!out.empty() && out.back().empty()) out.pop_back();
    // Checks the test's own input: a builder or a preamble count that disagrees with the layout
    // stops the case here, before records are compared at the wrong index.
    ASSERT_EQ(in.size(), static_cast<std::size_t>(records));

    const std::size_t k = touched - 1;
    // The expected file starts as the input and gets the same deletion or insertion as the save.
    // After a deletion of record 3 the saved index 2 is thus compared with input record 4, and a
    // shift in the order shows up as a mismatch.
    std::vector<std::string> want = in;
    if (c.change == Change::Delete) want.erase(want.begin() + static_cast<long>(k));
    // The added record is copied from the output, so its text is not judged here; what is checked
    // is that exactly one record was put in before record 3 and that the others kept their text
    // and order. An output too short to have that index gets an empty entry, and the size check
    // below then fails.
    if (c.change == Change::Add) want.insert(want.begin() + static_cast<long>(k), out.size() > k ? out[k] : "");
    // Must come before the loop, which indexes both lists with the same number.
    ASSERT_EQ(out.size(), want.size()) << saved;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // With Delete and Add no record counts as touched, so each one must equal its expected
        // text. The numbers in `also` are 1-based, hence the + 1.
        const bool isTouched = (i == k && (c.change == Change::Field || c.change == Change::Carter)) ||
                               std::find(c.also.begin(), c.also.end(), static_cast<int>(i) + 1) != c.also.end();
        if (!isTouched) {
            EXPECT_EQ(out[i], want[i]) << "record " << i + 1 << " the user did not touch";
            continue;
        }
        if (c.layout.kind == Kind::Tab) {
            // Splitting both lines lets the listed columns be judged one by one. The input line is
            // found with the same index, which holds because Field and Carter leave the number of
            // records as it was.
            std::vector<std::string> got = fields_of(out[i], c.layout.columns),
                                     was = fields_of(in[i], c.layout.columns);
            for (const FieldChange& f : c.fields) {
                const auto col = static_cast<std::size_t>(f.column);
                // An edit has one right text, so the column must match it exactly. A Carter value
                // is not predicted here; it has to differ from the old one.
                if (c.change == Change::Field) EXPECT_EQ(got[col], f.text) << "column " << f.column;
                else
                    EXPECT_NE(got[col], was[col]) << "column " << f.column;
                // Once judged, the column gets its old text back, so the comparison after the loop
                // covers just the columns that the case does not list.
                got[col] = was[col];
            }
            EXPECT_EQ(got, was) << "the touched record's other fields\n" << out[i] << "\n" << in[i];
        } else {
            // Built from the input line by overwriting characters at their offsets with text of
            // the same length, so the record keeps its width. A column of -1 replaces the whole
            // record, for XYZ lines and grid rows whose fields have no fixed place.
            std::string expected = in[i];
            for (const FieldChange& f : c.fields) {
                if (f.column < 0) expected = f.text;
                else if (c.change == Change::Field)
                    expected.replace(static_cast<std::size_t>(f.column), f.text.size(), f.text);
                else
                    expected.replace(static_cast<std::size_t>(f.column), f.text.size(),
                                     out[i].substr(static_cast<std::size_t>(f.column), f.text.size()));
            }
            EXPECT_EQ(out[i], expected) << "the touched record's other characters";
            // Since the window accepts any content, an unchanged record would pass the comparison
            // above; this makes sure that the correction took place.
            if (c.change == Change::Carter) {
                EXPECT_NE(out[i], in[i]) << r.out;
            }
        }
    }

    // GMT reads the saved file with the records expected and nothing it
    // takes for a record that is none.
    if (c.gmt.empty()) return;
    // The MGD77 header is passed along for a file that has none of its own. Each row returned is
    // expected to hold the three fields asked for, in this order, so row[0] is the latitude.
    const Mgd77List l = mgd77list_saved(c.gmt, dir.file(c.file), saved, mgd77_header(), "lat,lon,depth");
    // One row for each expected record: 5 after an edit or a correction, 4 after a deletion and 6
    // after an addition. A title line read as data would raise the count.
    EXPECT_EQ(l.rows.size(), want.size()) << l.run.err << l.run.out;
    EXPECT_EQ(l.run.err.find("ERROR"), std::string::npos) << l.run.err;
    for (const auto& row : l.rows) {
        ASSERT_EQ(row.size(), 3u);
        EXPECT_NE(row[0], "0") << "a record at 0,0";
    }
}

}  // namespace

TEST(BathyraSaveChangesOnlyWhatWasEdited, EveryFormatAndEditKind)
{
    // The headed MGD77T inputs are made by GMT and the MGD77 family is read back with it, so
    // without it the whole test is skipped, including the formats that do not need it.
    if (!tool_installed("gmt")) GTEST_SKIP() << "gmt is not installed here (scripts/setup.sh --tests installs it)";
    const std::string gmt = gmt_m77t();
    const std::string gmtNoDepth = gmt_m77t(touched - 1);
    CarterText carter;
    // Sixty depths from 110 to 6010 in steps of 100, so the 30th is 3010. The constant 10 keeps a
    // corrected depth from equalling the uncorrected one, which the "must differ" checks for
    // Carter depend on.
    for (int k = 1; k <= 60; ++k) carter.areas[1].push_back(k * 100 + 10);  // 10 m more than 1500 m/s
    // The cases run at the end of the test and carry this directory's path in their arguments, so
    // it has to live until then.
    TempDir tables;
    std::string error;
    ASSERT_TRUE(carter.write_tables(tables.path().string(), error)) << error;
    const std::string carterArgs = "--software-dir=" + tables.path().string();

    // The three forms of a TAB file: a title line, nothing before the data, and a two-line header.
    // The count at the end is what check_case branches on.
    const Layout titled{Kind::Tab, 26, 0, 1}, bare{Kind::Tab, 26, 0, 0}, headed{Kind::Tab, 26, 0, 2};
    const Layout titled88{Kind::Tab, 25, 0, 1}, bare88{Kind::Tab, 25, 0, 0}, headed88{Kind::Tab, 25, 0, 2};
    const Layout fixed{Kind::Fixed}, b93{Kind::Binary, 0, 14}, xyd{Kind::Binary, 0, 24};
    // Polygons drawn around record `touched` only.
    const std::string m77tPoly = "polygon 45001500 -70002500 45002500 -70002500 45002500 -70001500 45001500 "
                                 "-70001500;delete-in-polygons;save";
    const std::string m88tPoly = "polygon 45001500 10001500 45002500 10001500 45002500 10002500 45001500 "
                                 "10002500;delete-in-polygons;save";
    // The same idea around record 3 of the XYZ inputs, 42.2529877 and -70.5007654; the neighbours
    // at 42.2519877 and 42.2539877 fall outside the box.
    const std::string xyzPoly = "polygon 42252488 -70501265 42253488 -70501265 42253488 -70500265 42252488 "
                                "-70500265;delete-in-polygons;save";
    const std::string hydPoly = "polygon 45001500 -70002500 45002500 -70002500 45002500 -70001500 45001500 "
                                "-70001500;delete-in-polygons;save";

    std::vector<Case> cases;
    // MGD77T: with the title line, without it, and as GMT wrote it.
    struct M77t {
        const char* name;
        std::string text;
        Layout layout;
        const char* gmt;
    };
    for (const M77t& m : {M77t{"title", m77t_title() + "\r\n" + m77t_lines(), titled, "m77t"},
                          M77t{"no title", m77t_lines(), bare, "m77t"}, M77t{"GMT", gmt, headed, "m77t-as-is"}}) {
        // The headed form is the one GMT made from the MGD77 records, so its survey id, depth and
        // codes differ from those of the lines written here, and the box contents below have to
        // follow.
        const bool g = m.layout.preambleLines == 2;
        const std::string id = g ? "TEST0001" : "T1";
        const std::string lat = g ? "45.002" : "45.002";
        // The shown depth has the opposite sign to the file's. GMT's record 3 comes from 30002
        // tenths, shown as -3000.20, while the hand-written line has 3002.210, shown as -3002.21.
        const std::string depth = g ? "-3000.20" : "-3002.21";
        // Builds the full set of boxes for record 3. Each box that is not under test has to repeat
        // what the record already shows, otherwise the edit would change a second field and the
        // case would fail.
        auto box = [&](const std::string& la, const std::string& d, const std::string& code) {
            return id + " | " + la + " | -70.002 | " + d + " | " + (g ? "" : "1") + " | " + code;
        };
        // GMT writes quality code 0, which the editor shows and, left as
        // shown, keeps: only the column edited changes.
        const std::string code = g ? "0" : "1";
        auto plus = [&](std::vector<FieldChange> v) { return v; };
        const std::vector<std::string> a = {"--format", "M77T", "--param", "TOPO", "--keep-backup=no"};
        // Takes the arguments by value, so the shared list stays without a script and each case
        // gets its own copy with one added.
        auto with = [&](std::vector<std::string> v, const std::string& s) {
            v.push_back(s);
            return v;
        };
        // The box value -3100.50 is expected in the file as 3100.5: positive, and without the
        // trailing zero. The other 25 columns keep their text.
        cases.push_back({std::string("MGD77T ") + m.name + ": value", "c.m77t", m.text, m.layout,
                         with(a, "edit 3 " + box(lat, "-3100.50", code) + ";save"), Change::Field,
                         plus({{9, "3100.5"}}), m.gmt});
        // The depth is typed as shown, -3002.21 for the hand-written lines, while the file has
        // 3002.210. As column 12 is the one change listed, the third decimal must survive.
        cases.push_back({std::string("MGD77T ") + m.name + ": code only",
                         "c.m77t",
                         m.text,
                         m.layout,
                         with(a, "edit 3 " + box(lat, depth, "2") + ";save"),
                         Change::Field,
                         {{12, "2"}},
                         m.gmt});
        // The longitude is typed as -70.002 and stays -70.0020000 in the hand-written lines; the
        // edited latitude is written with the decimals that were typed.
        cases.push_back({std::string("MGD77T ") + m.name + ": position only", "c.m77t", m.text, m.layout,
                         with(a, "edit 3 " + box("45.0025", depth, code) + ";save"), Change::Field,
                         plus({{4, "45.0025"}}), m.gmt});
        cases.push_back({std::string("MGD77T ") + m.name + ": delete",
                         "c.m77t",
                         m.text,
                         m.layout,
                         with(a, "delete 3;save"),
                         Change::Delete,
                         {},
                         m.gmt});
        // The last number of the script is the place, so the new record goes in before the old
        // record 3, as Change::Add expects.
        cases.push_back({std::string("MGD77T ") + m.name + ": add",
                         "c.m77t",
                         m.text,
                         m.layout,
                         with(a, "add " + id + " | 45.0015 | -70.0015 | -2999.5 | 1 | 1 | 3;save"),
                         Change::Add,
                         {},
                         m.gmt});
        cases.push_back({std::string("MGD77T ") + m.name + ": polygon delete",
                         "c.m77t",
                         m.text,
                         m.layout,
                         with(a, m77tPoly),
                         Change::Delete,
                         {},
                         m.gmt});
    }
    // Carter's correction of the record without a corrected depth.
    {
        std::string text = m77t_title() + "\r\n" + m77t_lines();
        const std::size_t at = text.find("\t3002.210");
        // Removes the eight characters of the depth after its TAB, so the column count stays the
        // same and CORR_DEPTH is empty. The other records keep their depths and must come back
        // unchanged.
        text.erase(at + 1, 8);
        cases.push_back({"MGD77T title: Carter",
                         "c.m77t",
                         text,
                         titled,
                         {"--format", "M77T", "--param", "TTIME", "--keep-backup=no", "--qc=enabled,correctdepths",
                          "--carter=yes", carterArgs, "save"},
                         Change::Carter,
                         {{9, ""}, {10, ""}},
                         "m77t"});
        // The same correction on GMT's own file, made from MGD77 records where record 3 has no
        // depth. Columns 9 and 10, the depth and its code, must both differ from the input.
        cases.push_back({"MGD77T GMT: Carter",
                         "c.m77t",
                         gmtNoDepth,
                         headed,
                         {"--format", "M77T", "--param", "TTIME", "--keep-backup=no", "--qc=enabled,correctdepths",
                          "--carter=yes", carterArgs, "save"},
                         Change::Carter,
                         {{9, ""}, {10, ""}},
                         "m77t-as-is"});
    }
    // MAG88T: with the title line, without it, and with a header.
    for (const M77t& m :
         {M77t{"title", m88t_title() + "\r\n" + m88t_lines(), titled88, ""}, M77t{"no title", m88t_lines(), bare88, ""},
          M77t{"header", m88t_header() + m88t_lines(), headed88, ""}}) {
        const std::vector<std::string> a = {"--format", "M88T", "--param", "TOTMAG", "--keep-backup=no"};
        auto with = [&](std::vector<std::string> v, const std::string& s) {
            v.push_back(s);
            return v;
        };
        // Magnetic values go to the file with the sign as typed, unlike the depths: 50900.5 in the
        // box is 50900.5 in column 13.
        auto box = [](const std::string& la, const std::string& v, const std::string& code) {
            return "A1 | " + la + " | 10.002 | " + v + " | 1 | " + code;
        };
        cases.push_back({std::string("MAG88T ") + m.name + ": value",
                         "a.m88t",
                         m.text,
                         m.layout,
                         with(a, "edit 3 " + box("45.002", "50900.5", "1") + ";save"),
                         Change::Field,
                         {{13, "50900.5"}},
                         ""});
        // 50842.43 is the value record 3 already has, so column 24 is the sole difference. This
        // record has all 25 columns, so the code replaces an existing one.
        cases.push_back({std::string("MAG88T ") + m.name + ": code only",
                         "a.m88t",
                         m.text,
                         m.layout,
                         with(a, "edit 3 " + box("45.002", "50842.43", "3") + ";save"),
                         Change::Field,
                         {{24, "3"}},
                         ""});
        cases.push_back({std::string("MAG88T ") + m.name + ": position only",
                         "a.m88t",
                         m.text,
                         m.layout,
                         with(a, "edit 3 " + box("45.0025", "50842.43", "1") + ";save"),
                         Change::Field,
                         {{3, "45.0025"}},
                         ""});
        cases.push_back({std::string("MAG88T ") + m.name + ": delete",
                         "a.m88t",
                         m.text,
                         m.layout,
                         with(a, "delete 3;save"),
                         Change::Delete,
                         {},
                         ""});
        cases.push_back({std::string("MAG88T ") + m.name + ": add",
                         "a.m88t",
                         m.text,
                         m.layout,
                         with(a, "add A1 | 45.0015 | 10.0015 | 50000 | 1 | 1 | 3;save"),
                         Change::Add,
                         {},
                         ""});
        cases.push_back({std::string("MAG88T ") + m.name + ": polygon delete",
                         "a.m88t",
                         m.text,
                         m.layout,
                         with(a, m88tPoly),
                         Change::Delete,
                         {},
                         ""});
    }
    // MGD77: only the edited field's columns change (positions keep their
    // "+", the survey id its place).
    {
        // The data records have no header in front, which is why the layout has no preamble;
        // check_case passes mgd77_header() separately for the GMT check.
        const std::string text = mgd77_records();
        const std::vector<std::string> a = {"--format", "A77", "--param", "TOPO", "--keep-backup=no"};
        auto with = [&](const std::string& s) {
            std::vector<std::string> v = a;
            v.push_back(s);
            return v;
        };
        // 3100.5 m becomes 31005 tenths, right-aligned in the six characters from offset 51. The
        // leading blank belongs to the expected text, since a replacement of another length would
        // shift the rest of the line.
        cases.push_back({"MGD77: value",
                         "m.a77",
                         text,
                         fixed,
                         with("edit 3 TEST0001 | 45.002 | -70.002 | -3100.5 | 9;save"),
                         Change::Field,
                         {{51, " 31005"}},
                         "mgd77"});
        cases.push_back({"MGD77: nav code only",
                         "m.a77",
                         text,
                         fixed,
                         with("edit 3 TEST0001 | 45.002 | -70.002 | -3000.2 | 5;save"),
                         Change::Field,
                         {{119, "5"}},
                         "mgd77"});
        // The edited latitude is expected with a blank in the sign's place, 45.0025 as " 4500250",
        // while the untouched records keep their "+".
        cases.push_back({"MGD77: position only",
                         "m.a77",
                         text,
                         fixed,
                         with("edit 3 TEST0001 | 45.0025 | -70.002 | -3000.2 | 9;save"),
                         Change::Field,
                         {{27, " 4500250"}},
                         "mgd77"});
        cases.push_back({"MGD77: delete", "m.a77", text, fixed, with("delete 3;save"), Change::Delete, {}, "mgd77"});
        cases.push_back({"MGD77: add",
                         "m.a77",
                         text,
                         fixed,
                         with("add TEST0001 | 45.0015 | -70.0015 | -2999.5 | 9 | 3;save"),
                         Change::Add,
                         {},
                         "mgd77"});
        cases.push_back({"MGD77: polygon delete", "m.a77", text, fixed, with(hydPoly), Change::Delete, {}, "mgd77"});
        // The window of eight characters covers the six of the depth and the two of its code.
        // Record 3 starts with nines in both, and the characters in the text itself are not
        // compared.
        cases.push_back({"MGD77: Carter",
                         "m.a77",
                         mgd77_records(touched - 1),
                         fixed,
                         {"--format", "A77", "--param", "TTIME", "--keep-backup=no", "--qc=enabled,correctdepths",
                          carterArgs, "save"},
                         Change::Carter,
                         {{51, "      99"}},
                         "mgd77"});
    }
    // HYD93 ASCII and binary.
    {
        const std::vector<std::string> a = {"--format", "A93", "--keep-backup=no"};
        auto with = [&](std::vector<std::string> v, const std::string& s) {
            v.push_back(s);
            return v;
        };
        const std::string t = a93_records();
        // The depth field is six characters from offset 27, in tenths: 150.0 m is "  1500".
        cases.push_back({"HYD93 ASCII: value",
                         "h.a93",
                         t,
                         fixed,
                         with(a, "edit 3 S1 | 45.002 | -70.002 | -150.0 | 0 | 711;save"),
                         Change::Field,
                         {{27, "  1500"}},
                         ""});
        // The two codes share four digits, "0711". The first, at 33, is the type 0, and the three
        // from 34 are the carto code, so 712 replaces just those.
        cases.push_back({"HYD93 ASCII: code only",
                         "h.a93",
                         t,
                         fixed,
                         with(a, "edit 3 S1 | 45.002 | -70.002 | -123.6 | 0 | 712;save"),
                         Change::Field,
                         {{34, "712"}},
                         ""});
        // Nine characters from offset 8, in millionths of a degree: 45.0025 is 45002500 after one
        // blank.
        cases.push_back({"HYD93 ASCII: position only",
                         "h.a93",
                         t,
                         fixed,
                         with(a, "edit 3 S1 | 45.0025 | -70.002 | -123.6 | 0 | 711;save"),
                         Change::Field,
                         {{8, " 45002500"}},
                         ""});
        cases.push_back({"HYD93 ASCII: delete", "h.a93", t, fixed, with(a, "delete 3;save"), Change::Delete, {}, ""});
        cases.push_back({"HYD93 ASCII: add",
                         "h.a93",
                         t,
                         fixed,
                         with(a, "add S1 | 45.0015 | -70.0015 | -5.0 | 0 | 711 | 3;save"),
                         Change::Add,
                         {},
                         ""});
        cases.push_back({"HYD93 ASCII: polygon delete", "h.a93", t, fixed, with(a, hydPoly), Change::Delete, {}, ""});
        // The other records have no depth and must stay so. In record 3 the six characters of the
        // depth may change and, as the line as a whole must differ from the input, they have to.
        cases.push_back(
            {"HYD93 ASCII: Carter",
             "h.a93",
             a93_records(true),
             fixed,
             {"--format", "A93", "--keep-backup=no", "--qc=enabled,correctdepths", "--carter=yes", carterArgs, "save"},
             Change::Carter,
             {{27, "      "}},
             ""});
        const std::vector<std::string> b = {"--format", "B93", "--keep-backup=no"};
        const std::string bt = b93_records();
        // Record 3 is bytes 28 to 41. Its depth, at offset 8 within the record, becomes 1500
        // tenths, and the position and code bytes keep their values.
        std::string edited = bt.substr(28, 14);
        edited.replace(8, 4, le32(1500));
        cases.push_back({"HYD93 binary: value",
                         "h.b93",
                         bt,
                         b93,
                         with(b, "edit 3 45.002 | -70.002 | -150.0 | 0 | 711;save"),
                         Change::Field,
                         {{0, edited}},
                         ""});
        cases.push_back({"HYD93 binary: delete", "h.b93", bt, b93, with(b, "delete 3;save"), Change::Delete, {}, ""});
        cases.push_back({"HYD93 binary: add",
                         "h.b93",
                         bt,
                         b93,
                         with(b, "add 45.0015 | -70.0015 | -5.0 | 0 | 711 | 3;save"),
                         Change::Add,
                         {},
                         ""});
        cases.push_back({"HYD93 binary: polygon delete", "h.b93", bt, b93, with(b, hydPoly), Change::Delete, {}, ""});
        // An interpolated record's code is negative: deleted, it must not
        // read as another code (-711 + 10000 is a flagged 9289) and stay.
        const std::string interpolated = b93_records(-711);
        // Three ways to the same result: a direct deletion, a mark followed by a deletion of the
        // marked records, and a deletion that is undone and repeated, so the negative code has to
        // survive being restored. In each, the other four records keep their bytes.
        for (const auto& [how, script] : {std::pair{"deleted", "delete 3;save"},
                                          std::pair{"marked and deleted", "mark recs=3;delete-marked 0;save"},
                                          std::pair{"deleted and undone", "delete 3;undo 3;delete 3;save"}})
            cases.push_back({std::string("HYD93 binary: an interpolated record ") + how,
                             "h.b93",
                             interpolated,
                             b93,
                             with(b, script),
                             Change::Delete,
                             {},
                             ""});
    }
    // ASCII XYZ with columns after the third, blank, TAB and comma
    // delimited; and binary XYZ whose numbers have more decimals than the box
    // shows.
    for (char d : {' ', '\t', ','}) {
        const std::string t = xyz_lines(d);
        const std::string kind = d == ' ' ? "blank" : d == '\t' ? "TAB" : "comma";
        const std::vector<std::string> a = {"--format", "XYA", "--keep-backup=no"};
        auto with = [&](const std::string& s) {
            std::vector<std::string> v = a;
            v.push_back(s);
            return v;
        };
        // The whole line is expected, because the fields of a delimited line have no fixed
        // offsets. The depth is written as 150.25, the position keeps its seven decimals, and the
        // 7 and the A after it stay.
        std::string edited = "-70.5007654" + std::string(1, d) + "42.2529877" + d + "150.25" + d + "7" + d + "A";
        cases.push_back({"XYZ " + kind + ": value",
                         "x.xyz",
                         t,
                         fixed,
                         with("edit 3 -70.5007654 | 42.2529877 | -150.25;save"),
                         Change::Field,
                         {{-1, edited}},
                         ""});
        // The typed latitude 42.253 is written with six decimals, as 42.253000, while the
        // longitude, typed as it stands, keeps its seven and the depth its four.
        edited = "-70.5007654" + std::string(1, d) + "42.253000" + d + "103.6234" + d + "7" + d + "A";
        cases.push_back({"XYZ " + kind + ": position only",
                         "x.xyz",
                         t,
                         fixed,
                         with("edit 3 -70.5007654 | 42.253 | -103.6234;save"),
                         Change::Field,
                         {{-1, edited}},
                         ""});
        cases.push_back({"XYZ " + kind + ": delete", "x.xyz", t, fixed, with("delete 3;save"), Change::Delete, {}, ""});
        cases.push_back({"XYZ " + kind + ": add",
                         "x.xyz",
                         t,
                         fixed,
                         with("add -70.4 | 42.2 | -5.0 | 3;save"),
                         Change::Add,
                         {},
                         ""});
        cases.push_back({"XYZ " + kind + ": polygon delete", "x.xyz", t, fixed, with(xyzPoly), Change::Delete, {}, ""});
    }
    {
        const std::string t = xyd_records();
        // The position is typed with six decimals, -70.500765 and 42.252988, but the file has
        // -70.5007654321 and 42.2529876543. The first 16 bytes are expected unchanged, so an
        // unedited position must not be rebuilt from the boxes.
        std::string edited = t.substr(48, 24);
        const double z = 150.25;
        edited.replace(16, 8, std::string(reinterpret_cast<const char*>(&z), 8));
        cases.push_back({"XYZ binary: value",
                         "x.xyz",
                         t,
                         xyd,
                         {"--format", "XYD", "--keep-backup=no", "edit 3 -70.500765 | 42.252988 | -150.25;save"},
                         Change::Field,
                         {{0, edited}},
                         ""});
        cases.push_back({"XYZ binary: delete",
                         "x.xyz",
                         t,
                         xyd,
                         {"--format", "XYD", "--keep-backup=no", "delete 3;save"},
                         Change::Delete,
                         {},
                         ""});
    }

    // An ESRI ASCII grid whose cells are written in several forms: a cell
    // set and a cell emptied change only their own text.
    {
        const std::string grid = "ncols 3\r\nnrows 5\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.01\r\n"
                                 "NODATA_value -9999\r\n-10.50  -20 -30.0\r\n-40.50  -50 -60.0\r\n-70.50  -80 -90.0\r\n"
                                 "-11.50  -21 -31.0\r\n-41.50  -51 -61.0\r\n";
        // A record is here a row of the grid: six header lines are taken off and five rows remain,
        // the number check_case requires.
        const Layout rows{Kind::Fixed, 0, 0, 6};
        // Cells are counted row by row from the top, three to a row, so cell 8 is the middle one
        // of row 3, written -80. The entry -25.5 is stored as 25.5, with its sign turned, and both
        // blanks before the cell stay.
        cases.push_back({"ESRI ASCII grid: value",
                         "g.asc",
                         grid,
                         rows,
                         {"--format", "asc", "--keep-backup=no", "edit 8 -25.5;save"},
                         Change::Field,
                         {{-1, "-70.50  25.5 -90.0"}},
                         ""});
        // Emptying a cell writes the file's NODATA_value, -9999, in its place. The row itself
        // remains, so this counts as a field change and not as a deletion.
        cases.push_back({"ESRI ASCII grid: cell emptied",
                         "g.asc",
                         grid,
                         rows,
                         {"--format", "asc", "--keep-backup=no", "delete 9;save"},
                         Change::Field,
                         {{-1, "-70.50  -80 -9999"}},
                         ""});
    }

    // The cases run after all of them have been collected. The probe gets "edit", the path and
    // then the arguments of the case, so the script comes last.
    for (const Case& c : cases)
        check_case(c, [](const std::string& path, const std::vector<std::string>& args) {
            std::vector<std::string> v = {"edit", path};
            v.insert(v.end(), args.begin(), args.end());
            return run_probe(v);
        });
}

}  // namespace marvik::test

namespace marvik::test {

TEST(TrakoraSaveChangesOnlyWhatWasEdited, EveryFormatAndEditKind)
{
    if (!tool_installed("gmt")) GTEST_SKIP() << "gmt is not installed here (scripts/setup.sh --tests installs it)";
    TempDir user;
    // The settings file goes under "user", the directory handed to the probe as XDG_CONFIG_HOME
    // below; the two names have to agree for these settings to be found in place of those of
    // whoever runs the test.
    user.write("user/MARVIK-NG/marvik-ng.ini",
               "[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Options]\r\nUSECOAST=NONE\r\n");
    CarterText carter;
    for (int k = 1; k <= 60; ++k) carter.areas[1].push_back(k * 100 + 10);
    std::string error;
    // The tables share the temporary directory with the settings. It outlives the case loop, so
    // the path given with --carter-dir stays valid.
    ASSERT_TRUE(carter.write_tables(user.file("tables"), error)) << error;

    const Layout titled{Kind::Tab, 26, 0, 1}, bare{Kind::Tab, 26, 0, 0}, headed{Kind::Tab, 26, 0, 2};
    const Layout titled88{Kind::Tab, 25, 0, 1}, bare88{Kind::Tab, 25, 0, 0}, headed88{Kind::Tab, 25, 0, 2};
    const std::string m77tPoly = "polygon 45001500 -70002500 45002500 -70002500 45002500 -70001500 45001500 "
                                 "-70001500;delete-in-polygons;save";
    const std::string m88tPoly = "polygon 45001500 10001500 45002500 10001500 45002500 10002500 45001500 "
                                 "10002500;delete-in-polygons;save";
    // Travel times in record `touched` only, for Carter's correction.
    std::string onlyTtime = m77t_lines();
    // Records 3 and 5 keep their travel time (n = 2 and n = 4). For those the search moves on by
    // the six characters of the match; for the others the four digits are erased and both TABs
    // stay, so the columns do not shift and the next search finds the following record.
    for (std::size_t at = 0, n = 0; (at = onlyTtime.find("\t4.00\t", at)) != std::string::npos; ++n)
        if (n == touched - 1 || n == records - 1) at += 6;
        else
            onlyTtime.erase(at + 1, 4);

    struct Input {
        std::string name, text;
        Layout layout;
        std::string gmt;
    };
    std::vector<Case> cases;
    for (const Input& m :
         {Input{"title", m77t_title() + "\r\n" + m77t_lines(), titled, "m77t"},
          Input{"no title", m77t_lines(), bare, "m77t"}, Input{"GMT", gmt_m77t(), headed, "m77t-as-is"}}) {
        // Fixes the name, layout and GMT check of the current input, so that each call states just
        // the script and its expected effect.
        auto add = [&](const std::string& kind, const std::string& script, Change change, std::vector<FieldChange> f) {
            cases.push_back({"MGD77T " + m.name + ": " + kind,
                             "c.m77t",
                             m.text,
                             m.layout,
                             {"--param", "TOPO", "--keep-backup=no", script},
                             change,
                             std::move(f),
                             m.gmt});
        };
        // Here an edit names one column, so there are no other boxes to fill in again. The depth
        // is typed negative and stored positive, as in the Bathyra cases.
        add("value", "edit 3 CORR_DEPTH -3100.5;save", Change::Field, {{9, "3100.5"}});
        add("code only", "edit 3 BAT_QUALCO 2;save", Change::Field, {{12, "2"}});
        add("position only", "edit 3 LAT 45.0025;save", Change::Field, {{4, "45.0025"}});
        add("delete", "delete 3;save", Change::Delete, {});
        add("polygon delete", m77tPoly, Change::Delete, {});
    }
    // Both inputs have travel times in records 3 and 5 and a depth in each record, so the
    // correction replaces a depth that is already there. The last member, {records}, tells
    // check_case that record 5 changes like record 3; records 1, 2 and 4 must stay as they were.
    for (const Input& m : {Input{"title", m77t_title() + "\r\n" + onlyTtime, titled, "m77t"},
                           Input{"GMT", gmt_m77t(-1, touched - 1, records - 1), headed, "m77t-as-is"}})
        cases.push_back({"MGD77T " + m.name + ": Carter",
                         "c.m77t",
                         m.text,
                         m.layout,
                         {"--param", "TTIME", "--keep-backup=no", "--carter-dir", user.file("tables"), "carter;save"},
                         Change::Carter,
                         {{9, ""}, {10, ""}},
                         m.gmt,
                         {records}});
    for (const Input& m :
         {Input{"title", m88t_title() + "\r\n" + m88t_lines(), titled88, ""},
          Input{"no title", m88t_lines(), bare88, ""}, Input{"header", m88t_header() + m88t_lines(), headed88, ""}}) {
        auto add = [&](const std::string& kind, const std::string& script, Change change, std::vector<FieldChange> f) {
            cases.push_back({"MAG88T " + m.name + ": " + kind,
                             "a.m88t",
                             m.text,
                             m.layout,
                             {"--param", "TOTMAG", "--keep-backup=no", script},
                             change,
                             std::move(f),
                             ""});
        };
        // The columns are those of the 25-column format: 13 for the value, 24 for the quality code
        // and 3 for the latitude. The value keeps its sign.
        add("value", "edit 3 MAG_TOTOBS 50900.5;save", Change::Field, {{13, "50900.5"}});
        add("code only", "edit 3 MAG_QUALCO 3;save", Change::Field, {{24, "3"}});
        add("position only", "edit 3 LAT 45.0025;save", Change::Field, {{3, "45.0025"}});
        add("delete", "delete 3;save", Change::Delete, {});
        add("polygon delete", m88tPoly, Change::Delete, {});
    }
    // The lambda refers to `user` for the directories in the environment, which is fine because
    // the loop ends before that directory is removed.
    for (const Case& c : cases)
        check_case(c, [&](const std::string& path, const std::vector<std::string>& args) {
            std::vector<std::string> v = {"trakora-edit", path};
            v.insert(v.end(), args.begin(), args.end());
            // Points the home directory and both kinds of XDG configuration path into the
            // temporary directory, so the outcome does not depend on the settings of the machine.
            return run_probe(v, {"HOME=" + user.file("home"), "XDG_CONFIG_HOME=" + user.file("user"),
                                 "XDG_CONFIG_DIRS=" + user.file("common")});
        });
}

}  // namespace marvik::test
