// HYD93 text files through the reader every program reads them with: each
// tricky line (line ends, empty lines, short and long lines, signs, blanks,
// numbers out of range, characters that are no digits) gets the verdict,
// message, record number and values a plain reading of the layout gives.
// The expectations are written out by hand for a table of cases, and come
// from a model reader kept here (a line split and a digit-by-digit parse of
// its own) for files generated in bulk, large enough to cross the reader's
// blocks many times.
#include "formats/hyd93/hyd93_file.h"
#include "foundation/textio.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace marvik {

namespace {

using hyd93::Form;

// One record in the form that both ways of reading and the model are reduced to, so that they can
// be compared whole. It is filled by position, so a new or moved member means changing each brace
// list that builds a Rec.
struct Rec {
    std::string survid;
    std::int32_t lat = 0, lon = 0, depth = 0, tc = 0;
    bool wrapped = false;
    std::string line;  // the record's 37 characters
    std::int32_t number = 0;

    // Equality covers the raw line and the record number too, so readings that agree on values but
    // differ in numbering count as different.
    bool operator==(const Rec&) const = default;
};

// GoogleTest finds this operator through the namespace of Rec and prints mismatching records with
// it; the quotes make blanks at either end of the line visible.
std::ostream& operator<<(std::ostream& os, const Rec& r)
{
    return os << "#" << r.number << " [" << r.survid << "] " << r.lat << " " << r.lon << " " << r.depth << " " << r.tc
              << (r.wrapped ? " wrapped" : "") << " '" << r.line << "'";
}

// What a read of a file gives: its records, and the refusal that ended it
// with the refused record's number.
struct Outcome {
    std::vector<Rec> records;
    // Empty when the file was read to its end; errorRecord is then 0, a number no record has.
    std::string error;
    std::int32_t errorRecord = 0;
};

Outcome read_through(const std::string& path)
{
    // Lives outside the try block, so the records gathered before an exception are still returned
    // with its message.
    Outcome o;
    hyd93::Reader in(path, Form::Ascii);
    hyd93::Record r;
    try {
        while (in.next(r))
            o.records.push_back(
                Rec{r.survid, r.lat, r.lon, r.depth, r.type_ccode, r.lonWrapped, in.line(), in.record_number()});
    } catch (const MyException& e) {
        o.error = e.what();
        o.errorRecord = in.record_number();
    }
    return o;
}

// The same file a block at a time, as the passes over whole files read it.
Outcome read_in_blocks(const std::string& path)
{
    Outcome o;
    hyd93::Reader in(path, Form::Ascii);
    try {
        // The text comes as a bare pointer, so its length is taken from asciiLength. Copying the
        // id and the text into strings lets the records outlive the callback.
        while (in.next_block([&](const hyd93::Sounding& s, std::int32_t number) {
            o.records.push_back(Rec{std::string(s.survid()), s.lat, s.lon, s.depth, s.type_ccode, s.lonWrapped,
                                    std::string(s.text, hyd93::asciiLength), number});
        })) {}
    } catch (const MyException& e) {
        o.error = e.what();
        o.errorRecord = in.record_number();
    }
    return o;
}

// ---- The model: the layout read the plain way, one character at a time.

std::string model_trim(std::string s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.erase(0, 1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.pop_back();
    return s;
}

// Accepts outer blanks, at most one sign, then digits up to the end. v is written only on success.
bool model_int(const std::string& text, std::int32_t& v)
{
    // Trimming drops characters up to code 32 at both ends, so TAB, NUL and other control
    // characters pass as blanks around a number. Between the digits they still fail the digit
    // test.
    const std::string s = model_trim(text);
    std::size_t k = 0;
    bool negative = false;
    // Only one sign is taken; in +-4500000 the minus then meets the digit test and is refused.
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
    if (k == s.size()) return false;
    std::int64_t n = 0;
    for (; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return false;
        n = n * 10 + (s[k] - '0');
        // Tested after each digit, so n cannot overflow however long the text is. 2147483648
        // itself must pass here, because a minus sign turns it into the smallest 32-bit value.
        if (n > 2147483648LL) return false;
    }
    if (negative) n = -n;
    // With the sign applied, 2147483648 is refused and -2147483648 is kept.
    if (n > 2147483647LL || n < -2147483648LL) return false;
    v = static_cast<std::int32_t>(n);
    return true;
}

// Splits the text into lines, then judges them in order and stops at the first refusal. The order
// of the checks decides the message when a line has several faults: an empty line before it, too
// short, text beyond column 37, then the number fields from left to right.
Outcome model_read(const std::string& bytes)
{
    std::vector<std::string> lines;
    // A last line without line end is still added, while a line end at the very end of the file
    // adds no empty line after it.
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t j = i;
        while (j < bytes.size() && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        lines.push_back(bytes.substr(i, j - i));
        // CR LF is stepped over as one line end; taken as two, it would leave an empty line after
        // the record and get the next one refused.
        if (j + 1 < bytes.size() && bytes[j] == '\r' && bytes[j + 1] == '\n') ++j;
        i = j + 1;
    }
    Outcome o;
    // Never reset, since the first record after an empty line ends the reading. Empty lines that
    // no record follows are thereby accepted.
    int blank = 0;
    std::int32_t number = 0;
    auto refuse = [&](const std::string& why) {
        o.error = why;
        o.errorRecord = number;
        return o;
    };
    for (std::string line : lines) {
        if (model_trim(line).empty()) {
            ++blank;
            continue;
        }
        // Counted before the checks, so that a refusal carries the number of the refused record.
        // Empty lines take no number.
        ++number;
        if (blank) return refuse("empty line before this record");
        if (line.size() < 37)
            return refuse("record of " + std::to_string(line.size()) + " characters, shorter than 37");
        if (!model_trim(line.substr(37)).empty()) return refuse("text beyond column 37");
        // Only blanks can be left after column 37 here; cutting them makes r.line the bare record.
        line.resize(37);
        Rec r;
        r.line = line;
        r.number = number;
        r.survid = model_trim(line.substr(0, 8));
        // The fields start at offsets 8, 17, 27 and 33 and end at 37. Texts and values must keep
        // the same order, because the loop pairs them by index.
        const std::string texts[4] = {line.substr(8, 9), line.substr(17, 10), line.substr(27, 6), line.substr(33, 4)};
        std::int32_t* values[4] = {&r.lat, &r.lon, &r.depth, &r.tc};
        for (int f = 0; f < 4; ++f)
            if (!model_int(texts[f], *values[f]))
                return refuse("'" + model_trim(texts[f]) + "' is not a valid integer value");
        // Repeats because ten columns can hold several turns: 2147483647 less six times 360000000
        // gives -12516353. Exactly 180000000 is left alone.
        while (r.lon > 180000000) {
            r.lon -= 360000000;
            r.wrapped = true;
        }
        // The same towards the west: -999999999 needs three turns to reach 80000001.
        while (r.lon < -180000000) {
            r.lon += 360000000;
            r.wrapped = true;
        }
        o.records.push_back(r);
    }
    return o;
}

// ---- Lines by their fields: survey id 8, latitude 9, longitude 10, depth
// 6, type and carto code 4 characters.

std::string rec(const std::string& id, const std::string& lat, const std::string& lon, const std::string& depth,
                const std::string& tc)
{
    // A field of the wrong width would shift the columns after it and test something else than the
    // case says. EXPECT is used because ASSERT needs a function returning void.
    EXPECT_EQ(id.size(), 8u);
    EXPECT_EQ(lat.size(), 9u);
    EXPECT_EQ(lon.size(), 10u);
    EXPECT_EQ(depth.size(), 6u);
    EXPECT_EQ(tc.size(), 4u);
    return id + lat + lon + depth + tc;
}

// A is the plain case, B has blanks around its id and a longitude that wraps, and C has plus
// signs, a negative depth and a code padded with a blank.
const std::string A = rec("SURVEY01", " 45000000", " -65000000", "  1234", "0711");
const std::string B = rec("  AB CD ", "-12345678", " 190000000", "999999", "9004");
const std::string C = rec("X       ", "+00000001", "+179999999", "    -5", " 711");

// The values each line must give as record n. For B that means an id without its outer blanks but
// with the inner one, and 190000000 turned into -170000000.
Rec a(std::int32_t n) { return Rec{"SURVEY01", 45000000, -65000000, 1234, 711, false, A, n}; }
Rec b(std::int32_t n) { return Rec{"AB CD", -12345678, -170000000, 999999, 9004, true, B, n}; }
Rec c(std::int32_t n) { return Rec{"X", 1, 179999999, -5, 711, false, C, n}; }

// One line of A with one field replaced.
std::string with_lat(const std::string& t) { return rec("SURVEY01", t, " -65000000", "  1234", "0711"); }
std::string with_lon(const std::string& t) { return rec("SURVEY01", " 45000000", t, "  1234", "0711"); }
std::string with_depth(const std::string& t) { return rec("SURVEY01", " 45000000", " -65000000", t, "0711"); }
std::string with_tc(const std::string& t) { return rec("SURVEY01", " 45000000", " -65000000", "  1234", t); }
std::string with_id(const std::string& t) { return rec(t, " 45000000", " -65000000", "  1234", "0711"); }

// The number is fixed at 1, so this suits only a line that is the first record of its file.
Rec a_with(std::int32_t lat, std::int32_t lon, std::int32_t depth, std::int32_t tc, const std::string& line,
           bool wrapped = false, const std::string& id = "SURVEY01")
{
    return Rec{id, lat, lon, depth, tc, wrapped, line, 1};
}

// Takes the text already trimmed, as the message quotes it: a depth field of two blanks and 12x4
// is reported as '12x4'.
std::string not_integer(const std::string& text) { return "'" + text + "' is not a valid integer value"; }

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Rec> records;
    // The defaults describe a file that is read to its end; a case that ends in a refusal fills in
    // both.
    std::string error = {};
    std::int32_t errorRecord = 0;
};

// Text with a NUL is built with an explicit length, as a string made from the literal alone would
// stop there. Literals are split after \xff because the zeros that follow would otherwise be read
// as part of the hex escape.
std::vector<Case> cases()
{
    // A full-width line of blanks must count as an empty line, not as a record with blank fields.
    const std::string spaces37(37, ' ');
    return {
        {"CR LF", A + "\r\n" + B + "\r\n" + C + "\r\n", {a(1), b(2), c(3)}},
        {"LF", A + "\n" + B + "\n" + C + "\n", {a(1), b(2), c(3)}},
        {"last line without line end", A + "\r\n" + B + "\r\n" + C, {a(1), b(2), c(3)}},
        {"lone CR", A + "\r" + B + "\r" + C + "\r", {a(1), b(2), c(3)}},
        {"mixed line ends", A + "\r\n" + B + "\n" + C + "\r", {a(1), b(2), c(3)}},
        {"empty lines at the end", A + "\r\n" + B + "\r\n\r\n   \r\n\t\n", {a(1), b(2)}},
        {"empty line between records", A + "\r\n\r\n" + B + "\r\n", {a(1)}, "empty line before this record", 2},
        {"line of blanks between records",
         A + "\n" + spaces37 + "\n" + B + "\n",
         {a(1)},
         "empty line before this record",
         2},
        {"empty line first", "\r\n" + A + "\r\n", {}, "empty line before this record", 1},
        {"text after column 37", A + "\r\n" + B + "X\r\n", {a(1)}, "text beyond column 37", 2},
        {"text after blanks after column 37", A + "   7\r\n", {}, "text beyond column 37", 1},
        {"blanks after column 37", A + "   \t\r\n" + B + " \n" + C + "  ", {a(1), b(2), c(3)}},
        {"short line", A + "\r\n" + A.substr(0, 36) + "\r\n", {a(1)}, "record of 36 characters, shorter than 37", 2},
        {"short last line without line end",
         A + "\r\n" + B.substr(0, 20),
         {a(1)},
         "record of 20 characters, shorter than 37",
         2},
        {"CR inside a record",
         A.substr(0, 12) + "\r" + A.substr(12) + "\r\n",
         {},
         "record of 12 characters, shorter than 37",
         1},
        {"LF inside a record",
         A + "\n" + B.substr(0, 30) + "\n" + B.substr(30) + "\n",
         {a(1)},
         "record of 30 characters, shorter than 37",
         2},
        {"refusal numbers the refused record",
         A + "\r\n" + B + "\r\n" + with_depth("  12x4") + "\r\n" + C + "\r\n",
         {a(1), b(2)},
         not_integer("12x4"),
         3},
        // Signs.
        {"plus sign", with_lat("+45000000") + "\r\n", {a_with(45000000, -65000000, 1234, 711, with_lat("+45000000"))}},
        {"minus zero", with_lat("-00000000") + "\r\n", {a_with(0, -65000000, 1234, 711, with_lat("-00000000"))}},
        {"plus then minus", with_lat("+-4500000") + "\r\n", {}, not_integer("+-4500000"), 1},
        {"minus then plus", with_lat("-+4500000") + "\r\n", {}, not_integer("-+4500000"), 1},
        {"two minus signs", with_lat("--4500000") + "\r\n", {}, not_integer("--4500000"), 1},
        {"two plus signs", with_lat("++4500000") + "\r\n", {}, not_integer("++4500000"), 1},
        {"a minus sign alone", with_depth("     -") + "\r\n", {}, not_integer("-"), 1},
        {"a plus sign alone", with_depth("+     ") + "\r\n", {}, not_integer("+"), 1},
        {"sign after the digits", with_depth("  123-") + "\r\n", {}, not_integer("123-"), 1},
        {"blank after the sign", with_lat("- 4500000") + "\r\n", {}, not_integer("- 4500000"), 1},
        {"negative type and code",
         with_tc("-711") + "\r\n",
         {a_with(45000000, -65000000, 1234, -711, with_tc("-711"))}},
        // Blanks.
        {"blank inside a number", with_lat(" 4500 000") + "\r\n", {}, not_integer("4500 000"), 1},
        {"all-blank field", with_depth("      ") + "\r\n", {}, not_integer(""), 1},
        {"number at the left of its columns",
         with_lat("45000000 ") + "\r\n",
         {a_with(45000000, -65000000, 1234, 711, with_lat("45000000 "))}},
        {"code at the left of its columns",
         with_tc("711 ") + "\r\n",
         {a_with(45000000, -65000000, 1234, 711, with_tc("711 "))}},
        {"short code", with_tc("  12") + "\r\n", {a_with(45000000, -65000000, 1234, 12, with_tc("  12"))}},
        {"TAB before a number",
         with_lat("\t45000000") + "\r\n",
         {a_with(45000000, -65000000, 1234, 711, with_lat("\t45000000"))}},
        {"control character before a number",
         with_depth("\x01 1234") + "\r\n",
         {a_with(45000000, -65000000, 1234, 711, with_depth("\x01 1234"))}},
        {"TAB inside a number", with_lat("450000\t00") + "\r\n", {}, not_integer("450000\t00"), 1},
        {"NUL before a number",
         with_lon(std::string("\0-65000000", 10)) + "\r\n",
         {a_with(45000000, -65000000, 1234, 711, with_lon(std::string("\0-65000000", 10)))}},
        // Range.
        {"longitude beyond 32 bits", with_lon("2147483648") + "\r\n", {}, not_integer("2147483648"), 1},
        {"longitude of ten nines", with_lon("9999999999") + "\r\n", {}, not_integer("9999999999"), 1},
        {"longitude at the 32-bit limit",
         with_lon("2147483647") + "\r\n",
         {a_with(45000000, -12516353, 1234, 711, with_lon("2147483647"), true)}},
        {"longitude far west",
         with_lon("-999999999") + "\r\n",
         {a_with(45000000, 80000001, 1234, 711, with_lon("-999999999"), true)}},
        {"longitude at 180 east",
         with_lon(" 180000000") + "\r\n",
         {a_with(45000000, 180000000, 1234, 711, with_lon(" 180000000"))}},
        {"longitude just beyond 180 west",
         with_lon("-180000001") + "\r\n",
         {a_with(45000000, 179999999, 1234, 711, with_lon("-180000001"), true)}},
        {"latitude of nine nines",
         with_lat("999999999") + "\r\n",
         {a_with(999999999, -65000000, 1234, 711, with_lat("999999999"))}},
        {"no depth", with_depth("999999") + "\r\n", {a_with(45000000, -65000000, 999999, 711, with_depth("999999"))}},
        // Characters that are no digits.
        {"letter in a number", with_lat("  12x4567") + "\r\n", {}, not_integer("12x4567"), 1},
        {"decimal point", with_depth("   4.5") + "\r\n", {}, not_integer("4.5"), 1},
        {"exponent", with_depth("   1e5") + "\r\n", {}, not_integer("1e5"), 1},
        {"letter in the code", with_tc("07a1") + "\r\n", {}, not_integer("07a1"), 1},
        {"8-bit character in a number",
         with_lon(" -6500\xff"
                  "000") +
             "\r\n",
         {},
         not_integer("-6500\xff"
                     "000"),
         1},
        {"first bad field is named",
         rec("SURVEY01", " 45000000", "-6500000x ", "  12y4", "0711") + "\r\n",
         {},
         not_integer("-6500000x"),
         1},
        // Survey ids.
        {"blank survey id",
         with_id("        ") + "\r\n",
         {a_with(45000000, -65000000, 1234, 711, with_id("        "), false, "")}},
        {"survey id with TAB",
         with_id("AB\t     ") + "\r\n",
         {a_with(45000000, -65000000, 1234, 711, with_id("AB\t     "), false, "AB")}},
        {"8-bit survey id",
         with_id("\xe9"
                 "tude001") +
             "\r\n",
         {a_with(45000000, -65000000, 1234, 711,
                 with_id("\xe9"
                         "tude001"),
                 false,
                 "\xe9"
                 "tude001")}},
        {"survey id of digits and signs",
         with_id("-1234 +5") + "\r\n",
         {a_with(45000000, -65000000, 1234, 711, with_id("-1234 +5"), false, "-1234 +5")}},
    };
}

class Hyd93Read : public ::testing::Test {
protected:
    test::TempDir dir;

    int files = 0;

    // Each file under a new name, removed after the read: writing over a
    // file would wait for the disk at every case. Read record by record
    // and a block at a time, which must agree.
    Outcome read_bytes(const std::string& bytes);
};

// The sizes are asserted before the loop so that indexing want.records stays in range. A failed
// ASSERT leaves only this function, so a loop that should stop must ask HasFatalFailure itself; a
// differing message or number alone is an EXPECT and lets it go on.
void expect_same(const Outcome& got, const Outcome& want, const std::string& what)
{
    EXPECT_EQ(got.error, want.error) << what;
    EXPECT_EQ(got.errorRecord, want.errorRecord) << what;
    ASSERT_EQ(got.records.size(), want.records.size()) << what;
    for (std::size_t i = 0; i < got.records.size(); ++i) ASSERT_EQ(got.records[i], want.records[i]) << what;
}

Outcome Hyd93Read::read_bytes(const std::string& bytes)
{
    const std::string path = dir.write("t" + std::to_string(++files) + ".a93", bytes);
    // Each reader lives only inside its reading function, so both are gone before the file is
    // removed. Callers compare just this outcome, the block reading having been matched against it
    // here.
    const Outcome o = read_through(path);
    expect_same(read_in_blocks(path), o, "read in blocks");
    std::filesystem::remove(path);
    return o;
}

}  // namespace

TEST_F(Hyd93Read, TrickyLinesGetTheirVerdictsMessagesNumbersAndValues)
{
    for (const Case& c : cases()) {
        const Outcome want{c.records, c.error, c.errorRecord};
        expect_same(read_bytes(c.bytes), want, c.name);
        // The model agrees with the hand-written expectations, so it can
        // judge the generated files below.
        expect_same(model_read(c.bytes), want, std::string("model: ") + c.name);
    }
}

TEST_F(Hyd93Read, TrickyLinesKeepTheirVerdictsAcrossTheReadBlocks)
{
    // The same lines after 64 KiB of plain records, shifted a character at a
    // time (by blanks after column 37) across the end of the first 64 KiB.
    std::string head;
    // 1679 records of 39 bytes make 65481, and the record of A added below brings the text to
    // 65518 bytes before its blanks and line end.
    for (int i = 0; i < 1679; ++i) head += (i % 3 ? A : B) + "\r\n";
    for (const Case& c : cases()) {
        // The case starts at byte 65520 + shift. The 64 KiB mark thus falls 16 characters into it
        // at shift 0, at its start at shift 16, between the CR and LF before it at shift 17, and
        // in the blanks from shift 18 on.
        for (std::size_t shift = 0; shift < 40; ++shift) {
            const std::string bytes = head + A + std::string(shift, ' ') + "\r\n" + c.bytes;
            // The model gives the expectation because the table's numbers no longer hold: a case's
            // record 1 is record 1681 here.
            expect_same(read_bytes(bytes), model_read(bytes),
                        std::string(c.name) + " shifted by " + std::to_string(shift));
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(Hyd93Read, GeneratedLinesReadAsTheModelReadsThem)
{
    // Lines built from the characters that matter to the layout, in each
    // field: most read, many are refused in every way the layout refuses.
    std::mt19937 rng(93);
    auto pick = [&](const std::string& from) { return from[rng() % from.size()]; };
    // CR and LF are among these, so a stray character can also cut a line in two. The length must
    // match the 20 characters of the literal.
    const std::string anyChar = std::string("0123456789 +-x.\t\x01\xff\r\n", 20);
    // Right-aligns zero to width digits and may put a sign just left of them: 4 digits in 6
    // columns leave the sign at index 1. Zero digits give a blank field or a lone sign, both
    // refused.
    auto field = [&](std::size_t width) {
        std::string t(width, ' ');
        const std::size_t digits = rng() % (width + 1);
        for (std::size_t i = width - digits; i < width; ++i) t[i] = pick("0123456789");
        if (digits < width && rng() % 3 == 0) t[width - digits - 1] = pick("+-");
        // Overwrites one column in about one field of eight, so most fields stay plain numbers.
        if (rng() % 8 == 0) t[rng() % width] = pick(anyChar);
        return t;
    };
    auto line = [&] {
        // Either SURV, a digit and three blanks, or all blanks; both fill the id's eight columns
        // exactly, which keeps the later fields in place.
        std::string id = rng() % 2 ? std::string("SURV") + pick("0123456789") + "   " : std::string(8, ' ');
        if (rng() % 16 == 0) id[rng() % 8] = pick(anyChar);
        return id + field(9) + field(10) + field(6) + field(4);
    };
    // Repeated entries set the odds: the bare CR LF is drawn three times in eight. The last two
    // put blanks after column 37.
    const std::string ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\n", "\r", "  \r\n", "\t\n"};

    // Small files of two or three lines each: one refusal per file.
    for (int i = 0; i < 3000; ++i) {
        // The plain first record gives each file one accepted record before whatever the generated
        // line brings.
        std::string bytes = A + "\r\n" + line() + ends[rng() % 8];
        // Added without a line end, so that the text may also stop right after a record.
        if (rng() % 2) bytes += line();
        expect_same(read_bytes(bytes), model_read(bytes), "file " + std::to_string(i) + ": '" + bytes + "'");
        if (HasFatalFailure()) return;
    }

    // One large file of lines that all read, crossing many blocks.
    std::string bytes;
    int lines = 0;
    while (lines < 60000) {
        const std::string l = line();
        const std::string end = ends[rng() % 8];
        const Outcome one = model_read(l + end);
        // The record count is checked besides the error, since a line of blanks gives neither
        // error nor record and would get the next record refused.
        if (!one.error.empty() || one.records.size() != 1) continue;
        bytes += l + end;
        ++lines;
    }
    // Read again as a whole, because each line judged alone was record 1 and the numbers must now
    // run to 60000.
    const Outcome want = model_read(bytes);
    ASSERT_EQ(want.records.size(), 60000u);
    expect_same(read_bytes(bytes), want, "large file");
}

}  // namespace marvik

namespace marvik {

TEST(Hyd93ReadLines, AnOverLongLineIsNamedByItsLineNumberAfterThousandsOfRecords)
{
    // Records of every line end, an empty line among the trailing blanks of
    // none, then a line without end beyond the general limit: the refusal
    // names the line as the file numbers it.
    test::TempDir dir;
    std::string bytes;
    // The three line ends take turns, so the line count has to come out right for CR LF, LF and
    // blanks before CR LF alike.
    for (int i = 0; i < 3000; ++i) bytes += A + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "  \r\n");
    // Ten characters over the limit and without a line end, so it is the line's length that stops
    // the read and not its layout.
    bytes += std::string(defaultLineLimit + 10, 'x');
    const std::string path = dir.write("long.a93", bytes);
    const Outcome o = read_through(path);
    EXPECT_EQ(o.records.size(), 3000u);
    // Each record took one line, so the 3000 records put the long line at 3001.
    EXPECT_EQ(o.error, "Stop! Line 3001 of " + path + " is longer than " + std::to_string(defaultLineLimit) +
                           " characters: the file is damaged or is not a text file.");
}

}  // namespace marvik
