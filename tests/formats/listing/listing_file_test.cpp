// The listing file's codec: the head lines it writes, the verdict of its
// reader on each kind of line, and the file written whole.
#include "formats/listing/listing_file.h"

#include "foundation/textio.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::listing {

namespace {

// Degrees to whole millionths. The cast cuts towards zero, so half a unit is first added away from
// zero: -5 becomes -5000000.5 and then -5000000.
constexpr std::int32_t md(double deg) { return static_cast<std::int32_t>(deg * 1000000.0 + (deg < 0 ? -0.5 : 0.5)); }

// Every block a head line can start, read back through the reader: what it
// starts, and what the reader makes of the block.
struct ReadCase {
    const char* what;
    std::string text;  // the head, CR LF lines
    std::string got;   // the blocks as the reader gives them, or the refusal
};

// Turns a whole head into one line of text, so a case can be compared as a string. The reader is
// opened inside the try, so a file that cannot be opened is reported like a bad line. A refusal is
// appended to what was read before it, which shows how far the reader came.
std::string read_back(const std::string& path)
{
    std::string out;
    try {
        HeadReader in(path);
        Entry e;
        while (in.next(e)) {
            switch (e) {
            case Entry::Access: out += "access " + std::to_string(access_of(in.line())) + ";"; break;
            case Entry::Platform: out += "platform " + std::to_string(int(platform_of(in.line()))) + ";"; break;
            case Entry::Box: {
                // The lines hold top, then left and right together, then bottom. Separate
                // declarators are evaluated in order; calls to item() written straight into the
                // argument list could run in any order and swap the lines.
                const std::string a = in.item(), b = in.item(), c = in.item();
                const Tlimits x = decode_box(a, b, c);
                out += "box " + std::to_string(x.top) + " " + std::to_string(x.bottom) + " " + std::to_string(x.left) +
                       " " + std::to_string(x.right) + (x.zero360 ? " 360" : "") + ";";
                break;
            }
            case Entry::Polygon: {
                // The count comes from the head line itself, and exactly that many items must be
                // taken before the next call to next().
                const int n = in.count();
                // Written before the first vertex is decoded, so a bad vertex leaves "polygon"
                // without its semicolon in front of the refusal, as the "ten 20" case expects.
                out += "polygon";
                for (int i = 0; i < n; ++i) {
                    const TlatlonPoint p = decode_vertex(in.item());
                    out += " " + std::to_string(p.lat) + "/" + std::to_string(p.lon);
                }
                out += ";";
                break;
            }
            case Entry::Years:
            case Entry::Dates: {
                int from = 0, to = 0;
                in.range(from, to);
                out += (e == Entry::Years ? "years " : "dates ") + std::to_string(from) + "-" + std::to_string(to) +
                       ";";
                break;
            }
            // The remaining kinds (institutions, projects, survey ids, parameters) share one
            // shape: a count and then that many lines. The brackets make stray blanks visible: "
            // LDEO " must come back as [LDEO].
            default: {
                const int n = in.count();
                out += "list " + std::to_string(n);
                for (int i = 0; i < n; ++i) out += " [" + in.item() + "]";
                out += ";";
                break;
            }
            }
        }
    } catch (const std::exception& e) {
        out += std::string("refused: ") + e.what();
    }
    return out;
}

}  // namespace

TEST(ListingFile, ReaderVerdictOnEachKindOfLine)
{
    // Two box cases reach the same limits by different ways: 170 to -170 has its right edge moved
    // to -170 + 360 = 190, while 170 to 190 is taken as it stands, and both set the 360 flag.
    // Lines whose label does not match are passed over without an error, but a matched block with
    // a bad number or a missing line is refused.
    const ReadCase cases[] = {
        {"access words",
         "User Access: PUBLIC and NONPUBLIC\r\nUser Access: NONPUBLIC\r\nUser Access: PUBLIC\r\nUser Access: x\r\n",
         "access 3;access 2;access 1;access 0;"},
        {"platform words",
         "Platform Data Type: MARINE and AIRBORNE\r\nPlatform Data Type: AIRBORNE\r\nPlatform Data Type: ?\r\n",
         "platform 3;platform 2;platform 0;"},
        {"labels are exact and case-sensitive", "user access: PUBLIC\r\n  User Access: PUBLIC\r\nSurvey Ids 2\r\n", ""},
        {"box across the date line",
         "Area: Latitude and Longitude Limits:\r\n   5.000\r\n    170.000   -170.000\r\n  -5.000\r\n",
         "box 5000000 -5000000 170000000 190000000 360;"},
        {"box saved in 0..360 numbering", "Area: Latitude and Longitude Limits:\r\n1\r\n170 190\r\n0\r\n",
         "box 1000000 0 170000000 190000000 360;"},
        {"box without a blank between left and right", "Area: Latitude and Longitude Limits:\r\n1\r\n170\r\n0\r\n",
         "refused: '170' is not a valid floating point value"},
        {"box cut short", "Area: Latitude and Longitude Limits:\r\n1\r\n",
         "refused: Search listing ends inside its criteria: PATH"},
        {"polygon", "Area: Polygon Points: 2\r\n    10.5  20.25\r\n    -1  -2\r\n",
         "polygon 10500000/20250000 -1000000/-2000000;"},
        {"polygon vertex that is no number", "Area: Polygon Points: 1\r\n    ten 20\r\n",
         "polygonrefused: 'ten' is not a valid floating point value"},
        {"counted blocks",
         "Marine Source Institutions: 2\r\n    LDEO \r\nWHOI\r\nAirborne Projects:  1\r\n  Big Proj\r\n"
         "Survey Ids: 0\r\nData Parameters: 1\r\n    Magnetics\r\n",
         "list 2 [LDEO] [WHOI];list 1 [Big Proj];list 0;list 1 [Magnetics];"},
        {"count that is no number", "Survey Ids: x2\r\n", "refused: 'x2' is not a valid integer value"},
        {"years and dates", "Survey Year: 1990 - 1995\r\nDate Added:   19990101 - 20201231 \r\n",
         "years 1990-1995;dates 19990101-20201231;"},
        {"years that do not read", "Survey Year: 19x0 - 1995\r\n",
         "refused: '19x0 - 1995' is not a valid integer value"},
        {"18 dashes end the head", "User Access: PUBLIC\r\nxx------------------xx\r\nUser Access: NONPUBLIC\r\n",
         "access 1;"},
        {"17 dashes do not", "-----------------\r\nUser Access: NONPUBLIC\r\n", "access 2;"},
        {"no separator: read to the end", "\r\n\r\nSurvey Ids: 1\r\n  ab\r\n", "list 1 [ab];"},
    };
    marvik::test::TempDir dir;
    for (const ReadCase& c : cases) {
        const std::string path = dir.write("c.lst", c.text);
        // The refusal for a short box names the file, whose path is known only at run time, so the
        // table holds the word PATH and its four letters are replaced here.
        std::string want = c.got;
        const std::size_t at = want.find("PATH");
        if (at != std::string::npos) want.replace(at, 4, path);
        EXPECT_EQ(read_back(path), want) << c.what;
    }
    EXPECT_EQ(read_back(dir.file("missing.lst")), "refused: Cannot open file \"" + dir.file("missing.lst") + "\"");
}

TEST(ListingFile, HeadAndBodyLines)
{
    // The right edge is 190, not -170, because the last member selects 0..360 numbering. The head
    // writes 190.000, and the reader sets the flag again from that number.
    const Tlimits box{lsZOOMED, md(5), md(-5), md(170), md(190), true};
    const std::vector<std::string> sources{"LDEO"}, ids{"ab"};
    // Box, sources and survey ids are handed over by address, so these objects have to outlive the
    // encode_head call.
    Head h;
    h.access = 3;
    h.platform = dptMARINE;
    h.magneticsOnly = true;
    h.parameterCount = 1;
    h.box = &box;
    h.sources = &sources;
    h.years = true, h.yearFrom = 1990, h.yearTo = 1995;
    h.surveyIds = &ids;
    std::vector<std::string> lines;
    encode_head(h, lines);
    // The third argument is true for the first group after the head. With false, the heading is
    // preceded by a blank line, a row of dashes and another blank, which close the group before
    // it.
    encode_group(true, "LDEO", true, lines);
    lines.push_back(survey_line("AB1", " 42"));
    encode_group(true, "WHOI", false, lines);
    // The totals are taken from the arguments and not counted from the lines: one survey line was
    // added above, yet the text says 2 met the criteria and 1 was plotted.
    encode_totals(2, 1, lines);
    // With 39 dashes, this row is well over the 18 that end the head for the reader, so the group
    // headings and survey lines after it are never taken for criteria.
    const std::string dashes(39, '-');
    const std::vector<std::string> want{std::string(33, ' ') + "Search Results Listing",
                                        "      User Criteria:",
                                        "User Access: PUBLIC and NONPUBLIC",
                                        "Platform Data Type: MARINE",
                                        "Data Parameters: 1",
                                        "    Magnetics",
                                        "Area: Latitude and Longitude Limits:",
                                        std::string(14, ' ') + "5.000",
                                        "    170.000          190.000",
                                        std::string(16, ' ') + "-5.000",
                                        "Marine Source Institutions: 1",
                                        "    LDEO",
                                        "Survey Year: 1990 - 1995",
                                        "Survey Ids: 1",
                                        "    AB",
                                        dashes,
                                        "",
                                        "",
                                        "       MARINE  LDEO",
                                        dashes,
                                        "AB1  magnetics  42 recs",
                                        "",
                                        dashes,
                                        "",
                                        "       MARINE  WHOI",
                                        dashes,
                                        dashes,
                                        "",
                                        "2 Surveys met Search Criteria",
                                        "1 Surveys Plotted on Map"};
    EXPECT_EQ(lines, want);
    // The titles with a key differ from each other only in their indent, 26 blanks here and 36 in
    // the saved form.
    EXPECT_EQ(title_line("k1"), std::string(26, ' ') + "Search Results Listing   Key: k1");
    EXPECT_EQ(saved_title_line("k1"), std::string(36, ' ') + "Search Results Listing   Key: k1");

    // What the head writes, the reader gives back.
    marvik::test::TempDir dir;
    std::string why;
    // Fatal on failure, as reading back makes sense only once the file exists; the reason given by
    // the writer is printed.
    ASSERT_TRUE(write_file(dir.file("s.lst"), lines, why)) << why;
    // The title and "User Criteria:" lines match no label and add nothing here. The survey id
    // given as "ab" comes back as AB, since the head is written with it in capitals.
    EXPECT_EQ(read_back(dir.file("s.lst")),
              "access 3;platform 1;list 1 [Magnetics];box 5000000 -5000000 170000000 190000000 360;list 1 [LDEO];"
              "years 1990-1995;list 1 [AB];");
}

TEST(ListingFile, WrittenWholeWithCrLfOrNotAtAll)
{
    marvik::test::TempDir dir;
    std::string why;
    ASSERT_TRUE(write_file(dir.file("a.lst"), {"one", "", "three"}, why)) << why;
    // The last line gets its CR LF as well, and an empty string becomes an empty line rather than
    // being dropped.
    EXPECT_EQ(dir.read("a.lst"), "one\r\n\r\nthree\r\n");
    // A folder that does not exist: refused with the reason, nothing made.
    EXPECT_FALSE(write_file(dir.file("none/a.lst"), {"one"}, why));
    EXPECT_FALSE(why.empty());
    // The writer must not create the folder on its own to make the call succeed.
    EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
    // Only the extension counts, in either letter case and with a folder in front. A bare ".lst"
    // has no name before it, and in "k.lst.bak" the extension is no longer last.
    EXPECT_TRUE(recognise("x/KEY.LST"));
    EXPECT_TRUE(recognise("k.lst"));
    EXPECT_FALSE(recognise(".lst"));
    EXPECT_FALSE(recognise("k.lst.bak"));
}

}  // namespace marvik::listing
