// The files the suite writes, read back by the field's own tools (GMT, GDAL),
// values compared with what went in. Each writer runs through marvik-probe,
// which runs the programs' own code.
#include "coast_fixtures.h"
#include "probe_run.h"

#include <shapefil.h>

#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

// GMT's columns for every value an MGD77 record carries but the time.
const std::string gmtColumns =
    "atime,tz,lat,lon,ptc,twt,depth,bcc,btc,mtf1,mtf2,mag,msens,diur,msd,gobs,eot,faa,sln,sspn,id,nqc";

// An MGD77 record of 120 characters with every field given; `depth` (6
// characters), `faa` (5) and the line id, point id and navigation quality
// code at the end (`tail`, 12) may be given as no value (all nines).
std::string mgd77_record(const std::string& depth, const std::string& faa, const std::string& tail = "L1234P123455")
{
    // The literal pieces and the arguments add up to 51 + 6 + 33 + 13 + 5 + 12 = 120 characters.
    // Tests cut into the result by offset: hour and minutes start at 20, the longitude at 35 and
    // the first magnetic value at 60, so no piece may change its width. Values are scaled
    // integers: " 4525000" is latitude 45.25, "-12050000" longitude -120.5 and " 16460" a travel
    // time of 1.646 s.
    std::string r = "5CRUISE1 -05198406121234567 4525000-120500001 16460" + depth +
                    "031512345512346 -12341 -123    12" + "9801234  -345" + faa + tail;
    // Catches an argument of the wrong width here, where it is easy to see, before it shifts every
    // later column and shows up as odd values in GMT's rows. The failure does not stop the test,
    // so the record is still returned.
    EXPECT_EQ(r.size(), 120u);
    return r + "\r\n";
}

// What mgd77list shows for it: time in UTC (local 12:34.567 at zone -5).
// The ids and code at the end when given, or without values: MGD77 keeps
// its nines, MGD77T leaves them empty.
enum class Tail { given, noneMgd77, noneMgd77t };
// Builds the row of text mgd77list should print for one mgd77_record. Only depth, faa and the tail
// vary; the other values are the fixed ones of the record, so a converter that disturbs an
// unrelated column fails the row comparison too.
std::vector<std::string> gmt_row(const std::string& depth, const std::string& faa, Tail tail = Tail::given)
{
    // These 18 entries and the four of the switch stand in the order of gmtColumns, and a change
    // to one needs the same change to the other. The time is 12:34.567 with the zone added, 12 - 5
    // = 7 hours, and 0.567 minutes is 34 seconds, hence 07:34:34.
    std::vector<std::string> row{"1984-06-12T07:34:34",
                                 "-5",
                                 "45.25",
                                 "-120.5",
                                 "1",
                                 "1.646",
                                 depth,
                                 "3",
                                 "1",
                                 "51234.5",
                                 "51234.6",
                                 "-123.4",
                                 "1",
                                 "-12.3",
                                 "12",
                                 "980123.4",
                                 "-34.5",
                                 faa};
    // The tail is line id, point id, survey id and navigation quality code. The survey id comes
    // from the front of the record, so it stays CRUISE1 in all three cases, even where the twelve
    // characters at the record's end are nines.
    switch (tail) {
    case Tail::given: row.insert(row.end(), {"L1234", "P12345", "CRUISE1", "5"}); break;
    case Tail::noneMgd77: row.insert(row.end(), {"99999", "999999", "CRUISE1", "9"}); break;
    case Tail::noneMgd77t: row.insert(row.end(), {"", "", "CRUISE1", "NaN"}); break;
    }
    return row;
}

// Makes the 24 header cards that go beside an .a77 file. Only the card number and, on the first
// card, the survey id are filled in; a test that needs more header values overwrites blanks by
// offset.
std::string header_cards()
{
    std::string cards;
    for (int i = 1; i <= 24; ++i) {
        // A card is 80 characters plus CR LF, so card n starts at (n - 1) * 82 in the returned
        // text. ConviraRecordShapefilesReadByOgr relies on this: its card 4 begins at 3 * 82 =
        // 246.
        std::string card(80, ' ');
        // The card's number takes the last two columns with a leading zero, 01 to 24. It replaces
        // two blanks by two digits, so the card keeps its length.
        card.replace(78, 2, (i < 10 ? "0" : "") + std::to_string(i));
        if (i == 1) card.replace(0, 8, "4CRUISE1");
        cards += card + "\r\n";
    }
    return cards;
}

// Stricter than a check of the exit status: a warning on the error stream fails the test as well,
// even when the tool ended with 0 and printed rows. Both checks are non-fatal, so the caller goes
// on to compare the rows and shows what was read.
void expect_no_complaints(const CommandResult& r)
{
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// An MGD77T file laid out as GMT writes it: the header's title line and
// record at the top, then (as the data centres write it) the data's title
// line, then the records: depths 1234.5 and 1500 m at two fixes.
std::string gmt_laid_out_m77t(const std::string& id, bool dataTitle)
{
    // The survey's line stops after its fifth column, the creation date, and leaves out the
    // columns that would follow. Readers of this fixture therefore have to accept a header line
    // shorter than its title line.
    std::string header = h77t_title_line() + "\r\n" + id + "\tMGD77T\t\t\t20200201\r\n";
    auto line = [&](const char* time, const char* lat, const char* lon, const char* depth) {
        // A fresh set of fields is made for each line, so nothing carries over from the record
        // before. The columns not assigned here are left as a new Tm77tRay holds them.
        Tm77tRay f;
        f[m77tSURVEY_ID] = id, f[m77tTIMEZONE] = "0", f[m77tDATE] = "20200115", f[m77tTIME] = time;
        f[m77tLAT] = lat, f[m77tLON] = lon, f[m77tPOS_TYPE] = "1", f[m77tCORR_DEPTH] = depth;
        return join_m77t_line(f) + "\r\n";
    };
    // Without the data's title line the first record follows the survey's header line directly. A
    // reader then has to tell the two apart by their content, since both begin with the same id.
    return header + (dataTitle ? m77t_title_line() + "\r\n" : "") + line("1230", "41.5", "-69.25", "1234.5") +
           line("1231", "41.51", "-69.24", "1500");
}

}  // namespace

// Convira: MGD77 with its header cards to MGD77T with its header and back;
// values missing in the middle of a record and at its end come back as no
// value, not as 0.
TEST(ReferenceTools, ConviraMgd77AndMgd77tReadByGmt)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    // Three records: one complete, one without depth and free-air value, and one without free-air
    // value and without the twelve characters at its end. The second has its gaps in the middle
    // and the third at the end, where a writer could drop columns or a reader fill in zeros.
    const std::string in = dir.write("CRUISE1.a77", mgd77_record(" 12345", " -456") + mgd77_record("999999", "+9999") +
                                                        mgd77_record(" 12345", "+9999", "999999999999"));
    dir.write("CRUISE1.h77", header_cards());
    ToolRows want{gmt_row("1234.5", "-45.6"), gmt_row("NaN", "NaN"), gmt_row("1234.5", "NaN", Tail::noneMgd77t)};

    // The header cards are not named on the command line; Convira has to find CRUISE1.h77 beside
    // the input. In the same way it has to leave CRUISE1.h77t beside its output, because the test
    // hands that path to GMT without writing the file itself.
    auto r = run_probe({"convert", in, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    Mgd77List t = mgd77list_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t"), gmtColumns);
    expect_no_complaints(t.run);
    EXPECT_EQ(t.rows, want);
    // Only the last row differs between the two formats. The same missing ids and quality code
    // that GMT showed as empty and NaN from MGD77T are printed as 99999, 999999 and 9 once they
    // are back in MGD77's fixed columns.
    want.back() = gmt_row("1234.5", "NaN", Tail::noneMgd77);

    // The way back starts from the MGD77T just written and goes to another folder, so the original
    // .a77 and .h77 cannot be read by mistake in place of the converted ones.
    r = run_probe(
        {"convert", dir.file("t/CRUISE1.m77t"), "--from", "m77t", "--to", "a77", "--out", dir.file("a/CRUISE1.a77")});
    ASSERT_EQ(r.status, 0) << r.err;
    Mgd77List a = mgd77list_mgd77(dir.file("a/CRUISE1.a77"), dir.file("a/CRUISE1.h77"), gmtColumns);
    expect_no_complaints(a.run);
    EXPECT_EQ(a.rows, want);
}

// MGD77 positions east of 180 degrees, as cruises given in longitudes from 0
// to 360 hold them: Convira reads them like any other (it refused them as a
// bad position) and GMT reads the same places from the MGD77T it writes and
// from the MGD77 that comes back.
TEST(ReferenceTools, ConviraMgd77LongitudesUpTo360ReadByGmt)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    std::string records;
    // The longitudes are in units of 0.00001 degree: 359.5, 180.5, -180 and 360. They cover a
    // point just west of Greenwich, one just past the date line, and the two ends of the range a
    // record may hold.
    for (const char* lon : {" 35950000", " 18050000", "-18000000", " 36000000"}) {
        std::string r = mgd77_record(" 12345", " -456");
        // Nine characters at offset 35 are exchanged for nine, so the record keeps its 120
        // characters. The replace returns the record itself, which is then appended with its line
        // end.
        records += r.replace(35, 9, lon);
    }
    const std::string in = dir.write("CRUISE1.a77", records);
    dir.write("CRUISE1.h77", header_cards());
    const std::string columns = "lat,lon,depth,faa";
    // Here GMT's own reading of the input file sets the expected rows, not a list written by hand.
    // Both converted files are then held to it, whichever way GMT chooses to express a longitude
    // such as 180.5.
    Mgd77List want = mgd77list_mgd77(in, dir.file("CRUISE1.h77"), columns);
    expect_no_complaints(want.run);
    ASSERT_EQ(want.rows.size(), 4u);
    // Pins one row by value, so the comparison does not rest only on GMT agreeing with itself:
    // 359.5 in the file is printed as -0.5, which is 359.5 - 360.
    EXPECT_EQ(want.rows[0], (std::vector<std::string>{"45.25", "-0.5", "1234.5", "-45.6"}));

    auto r = run_probe({"convert", in, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    Mgd77List t = mgd77list_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t"), columns);
    expect_no_complaints(t.run);
    EXPECT_EQ(t.rows, want.rows);

    r = run_probe(
        {"convert", dir.file("t/CRUISE1.m77t"), "--from", "m77t", "--to", "a77", "--out", dir.file("a/CRUISE1.a77")});
    ASSERT_EQ(r.status, 0) << r.err;
    Mgd77List a = mgd77list_mgd77(dir.file("a/CRUISE1.a77"), dir.file("a/CRUISE1.h77"), columns);
    expect_no_complaints(a.run);
    EXPECT_EQ(a.rows, want.rows);

    r = run_probe(
        {"convert", in, "--from", "a77", "--to", "xyz", "--out", dir.file("x/CRUISE1.xyz"), "--param", "topo"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The xyz output keeps each longitude in the frame the record used: 359.5 is not turned into
    // -0.5, and 360 and -180 stay as they are. The comparison is of bytes, so the single blanks,
    // the six decimals and the CR LF are part of what is checked.
    EXPECT_EQ(dir.read("x/CRUISE1.xyz"), "359.500000 45.250000 1234.5\r\n180.500000 45.250000 1234.5\r\n"
                                         "-180.000000 45.250000 1234.5\r\n360.000000 45.250000 1234.5\r\n");
}

// An MGD77 time whose hour or whose minutes hold their no-value nines is no
// time to GMT; the MGD77T Convira writes from it has no time either, where
// it gave the hour 99 or the minutes 99.999 as a time GMT then read as a
// day later or 40 minutes on.
TEST(ReferenceTools, ConviraMgd77TimeWithoutHourOrMinutesReadByGmt)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    std::string records;
    // Each text is two digits of hour and five of minutes in thousandths. The first lacks the
    // minutes, the second the hour, the third both. The fourth is 12 hours and 60.000 minutes, a
    // full hour that must carry over, and the last is the ordinary time of the fixture.
    for (const char* time : {"1299999", "9930000", "9999999", "1260000", "1234567"}) {
        std::string r = mgd77_record(" 12345", " -456");
        records += r.replace(20, 7, time);
    }
    const std::string in = dir.write("CRUISE1.a77", records);
    dir.write("CRUISE1.h77", header_cards());
    const std::string columns = "atime,lat,depth";
    Mgd77List want = mgd77list_mgd77(in, dir.file("CRUISE1.h77"), columns);
    // Only the status is checked for this run, so messages GMT may print about the times without
    // value do not fail the test. The converted file is checked more strictly further down, with
    // nothing allowed on the error stream.
    EXPECT_EQ(want.run.status, 0) << want.run.err;
    ASSERT_EQ(want.rows.size(), 5u);
    EXPECT_EQ(want.rows[0], (std::vector<std::string>{"NaN", "45.25", "1234.5"}));
    EXPECT_EQ(want.rows[1], want.rows[0]);
    // 60.000 minutes is a time, unlike 99.999: 12:60 local is 13:00, and with the zone of -5 it
    // becomes 08:00. A check that refused every minute value from 60 up would lose this record's
    // time.
    EXPECT_EQ(want.rows[3], (std::vector<std::string>{"1984-06-12T08:00:00", "45.25", "1234.5"}));

    auto r = run_probe({"convert", in, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    Mgd77List t = mgd77list_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t"), columns);
    expect_no_complaints(t.run);
    // Compares all five rows, so the record with both parts missing and the ordinary one, which
    // have no literal check above, are covered here.
    EXPECT_EQ(t.rows, want.rows);
}

// Convira's header files: an MGD77T header with its values goes to MGD77
// header cards and back to an MGD77T header; GMT reads the same values from
// each (MGD77 keeps the sound velocity and the base station's gravity in
// tenths, as its cards do).
// Seismic line and shot-point ids stand right-aligned in their columns, as
// the format lays them out: MGD77 to MGD77T and back gives every record's
// bytes again, and GMT reads the same ids from the MGD77 that comes back
// as from the one that went in (from the MGD77T, the ids without blanks).
TEST(ReferenceTools, ConviraMgd77IdsComeBackInTheirColumns)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    // Each pair fills its columns exactly, five characters for the line and six for the shot
    // point. The cases are short numbers with blanks in front, ids that use the full width, the
    // nines that mean no value, and ids with letters, which a reader treating them as numbers
    // would lose.
    const std::vector<std::pair<std::string, std::string>> ids{
        {"  606", "   151"}, {"    1", "     2"}, {"12345", "123456"}, {"99999", "999999"}, {"  A12", "  B-34"}};
    std::string records;
    // The trailing 5 is the navigation quality code that closes the twelve characters of the tail:
    // 5 + 6 + 1.
    for (const auto& [line, shot] : ids) records += mgd77_record(" 12345", " -456", line + shot + "5");
    const std::string in = dir.write("CRUISE1.a77", records);
    dir.write("CRUISE1.h77", header_cards());

    auto r = run_probe({"convert", in, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    r = run_probe(
        {"convert", dir.file("t/CRUISE1.m77t"), "--from", "m77t", "--to", "a77", "--out", dir.file("a/CRUISE1.a77")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The strictest check of the round trip: the file must match byte for byte, line ends
    // included. It depends on MGD77T carrying the ids trimmed and on the way back padding them on
    // the left, so "  606" becomes 606 and then "  606" again.
    EXPECT_EQ(dir.read("a/CRUISE1.a77"), records);

    const Mgd77List want = mgd77list_mgd77(in, dir.file("CRUISE1.h77"), "sln,sspn");
    expect_no_complaints(want.run);
    ASSERT_EQ(want.rows.size(), ids.size());
    // GMT prints the ids with their leading blanks when it reads fixed columns, so the untrimmed
    // texts are expected, and the nines are expected as nines.
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(want.rows[i], (std::vector<std::string>{ids[i].first, ids[i].second})) << i;
    const Mgd77List back = mgd77list_mgd77(dir.file("a/CRUISE1.a77"), dir.file("a/CRUISE1.h77"), "sln,sspn");
    expect_no_complaints(back.run);
    EXPECT_EQ(back.rows, want.rows);
    const Mgd77List t = mgd77list_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t"), "sln,sspn");
    expect_no_complaints(t.run);
    ASSERT_EQ(t.rows.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The nines stand for no id, so the MGD77T column is empty. Looking at the line id is
        // enough, because in this list only one pair has 99999 and its shot point is the one with
        // nines too.
        const bool none = ids[i].first == "99999";
        EXPECT_EQ(t.rows[i],
                  (std::vector<std::string>{none ? "" : trim(ids[i].first), none ? "" : trim(ids[i].second)}))
            << i;
    }
}

TEST(ReferenceTools, ConviraHeadersReadByGmt)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    // The values are keyed by field name, which lets the list be written in any order and leaves
    // out fields that stay empty. They are picked so that no text is too long for its place on the
    // header cards, since they must survive a trip through them.
    const std::map<std::string, std::string> given{
        {"SURVEY_ID", "CRUISE1"},   {"FORMAT_77", "MGD77T"},    {"CENTER_ID", "NGDC"},
        {"PARAMS_CO", "55055"},     {"DATE_CREAT", "20200201"}, {"INST_SRC", "OCEAN INSTITUTE"},
        {"COUNTRY", "NORWAY"},      {"PLATFORM", "RV TESTER"},  {"PLAT_TYPCO", "1"},
        {"PLAT_TYP", "SHIP"},       {"CHIEF", "A SCIENTIST"},   {"PROJECT", "PROJ LEG 2"},
        {"FUNDING", "NSF"},         {"DATE_DEP", "19840610"},   {"PORT_DEP", "BERGEN"},
        {"DATE_ARR", "19840620"},   {"PORT_ARR", "TROMSO"},     {"NAV_INSTR", "GPS"},
        {"POS_INFO", "WGS84"},      {"BATH_INSTR", "12 KHZ"},   {"MAG_INSTR", "PROTON"},
        {"GRAV_INSTR", "LACOSTE"},  {"LAT_TOP", "46"},          {"LAT_BOTTOM", "45"},
        {"LON_LEFT", "-121"},       {"LON_RIGHT", "-120"},      {"SOUND_VEL", "1500"},
        {"VDATUM_CO", "03"},        {"MAG_REFFLD", "IGRF-85"},  {"GRAV_FORMU", "GRS80"},
        {"G_ST_DEP_G", "980123.4"}, {"G_ST_DEP", "BERGEN PIER"}};
    std::vector<std::string> values;
    // Puts the values into the order of the format's own list of names, which is the order of the
    // columns. A field missing from the map still adds an empty value, as skipping it would move
    // every later value one column to the left.
    for (std::string_view name : Mgd77HeaderFieldNames) {
        auto it = given.find(std::string(name));
        values.push_back(it == given.end() ? "" : it->second);
    }
    std::string header = h77t_title_line() + "\r\n";
    // The tab goes in front of every value but the first. That way empty values at the end still
    // leave their tabs, and the line has as many columns as the list has names.
    for (std::size_t i = 0; i < values.size(); ++i) header += (i ? "\t" : "") + values[i];
    dir.write("CRUISE1.h77t", header + "\r\n");
    Tm77tRay f;
    f[m77tSURVEY_ID] = "CRUISE1", f[m77tDATE] = "19840612", f[m77tTIME] = "1234", f[m77tLAT] = "45.25";
    f[m77tLON] = "-120.5", f[m77tPOS_TYPE] = "1", f[m77tCORR_DEPTH] = "1234.5";
    // One record is enough here, because only the header is under test; the data file is there
    // since the conversion runs on a data file and takes the header along. It also has to carry
    // the same survey id as the header.
    const std::string in = dir.write("CRUISE1.m77t", m77t_title_line() + "\r\n" + join_m77t_line(f) + "\r\n");

    // Items that must read the same from either format, named as GMT prints them. GMT splits a
    // date into parts, so DATE_CREAT 20200201 is looked for as 2020, 02 and 01. The last two
    // entries are fields left empty in the input, which must come back empty and not with a
    // filler.
    const std::map<std::string, std::string> common{{"Survey_Identifier", "CRUISE1"},
                                                    {"Data_Center_File_Number", "NGDC"},
                                                    {"Parameters_Surveyed_Code", "55055"},
                                                    {"File_Creation_Year", "2020"},
                                                    {"File_Creation_Month", "02"},
                                                    {"File_Creation_Day", "01"},
                                                    {"Source_Institution", "OCEAN INSTITUTE"},
                                                    {"Country", "NORWAY"},
                                                    {"Platform_Name", "RV TESTER"},
                                                    {"Platform_Type_Code", "1"},
                                                    {"Platform_Type", "SHIP"},
                                                    {"Chief_Scientist", "A SCIENTIST"},
                                                    {"Project_Cruise_Leg", "PROJ LEG 2"},
                                                    {"Funding", "NSF"},
                                                    {"Survey_Departure_Year", "1984"},
                                                    {"Survey_Departure_Month", "06"},
                                                    {"Survey_Departure_Day", "10"},
                                                    {"Port_of_Departure", "BERGEN"},
                                                    {"Survey_Arrival_Year", "1984"},
                                                    {"Survey_Arrival_Month", "06"},
                                                    {"Survey_Arrival_Day", "20"},
                                                    {"Port_of_Arrival", "TROMSO"},
                                                    {"Navigation_Instrumentation", "GPS"},
                                                    {"Geodetic_Datum_Position_Determination_Method", "WGS84"},
                                                    {"Bathymetry_Instrumentation", "12 KHZ"},
                                                    {"Magnetics_Instrumentation", "PROTON"},
                                                    {"Gravity_Instrumentation", "LACOSTE"},
                                                    {"Topmost_Latitude", "46"},
                                                    {"Bottommost_Latitude", "45"},
                                                    {"Leftmost_Longitude", "-121"},
                                                    {"Rightmost_Longitude", "-120"},
                                                    {"Bathymetry_Datum_Code", "03"},
                                                    {"Magnetics_Ref_Field", "IGRF-85"},
                                                    {"Gravity_Theoretical_Formula", "GRS80"},
                                                    {"Gravity_Departure_Base_Station_Name", "BERGEN PIER"},
                                                    {"Seismic_Instrumentation", ""},
                                                    {"Gravity_Arrival_Base_Station_Name", ""}};
    // Checks the listed items only; others that GMT prints are ignored. The assertion ends just
    // this lambda, so after a missing item the remaining ones are skipped but the test goes on to
    // its next step. An assertion of that kind needs a function that returns nothing, which the
    // lambda must remain.
    auto expect_items = [](const Mgd77Info& info, std::map<std::string, std::string> want) {
        expect_no_complaints(info.run);
        for (const auto& [item, value] : want) {
            auto it = info.items.find(item);
            ASSERT_NE(it, info.items.end()) << item << "\n" << info.run.out;
            EXPECT_EQ(it->second, value) << item;
        }
    };

    auto r = run_probe({"convert", in, "--from", "m77t", "--to", "a77", "--out", dir.file("a/CRUISE1.a77")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> cards = common;
    // The cards hold these two in tenths and GMT prints the digits as they stand there: 1500 m/s
    // becomes 15000, and 980123.4 becomes 9801234.
    cards["Bathymetry_Assumed_Sound_Velocity"] = "15000";
    cards["Gravity_Departure_Base_Station"] = "9801234";
    {
        // The block limits the trace to this one check, so a failure is labelled with the format
        // it came from, although both checks run through the same lambda.
        SCOPED_TRACE("MGD77 header cards");
        expect_items(mgd77info_mgd77(dir.file("a/CRUISE1.a77"), dir.file("a/CRUISE1.h77")), cards);
    }

    // Converts the cards from the step above, not the first input. The MGD77T header is thus built
    // from what the cards hold, and a value lost or cut on the way to them shows here as well.
    r = run_probe(
        {"convert", dir.file("a/CRUISE1.a77"), "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> fields = common;
    // Back in whole metres per second: the tenths on the card, 15000, have to be divided by ten
    // again.
    fields["Bathymetry_Assumed_Sound_Velocity"] = "1500";
    {
        SCOPED_TRACE("MGD77T header");
        expect_items(mgd77info_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t")), fields);
    }
}

// A record whose last values are all absent: its MGD77T line carries the
// empty columns up to POINTID, so GMT reads no value there, not zeros.
TEST(ReferenceTools, ConviraMgd77tWithoutTrailingValuesReadByGmt)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    std::string bare = mgd77_record(" 12345", "99999");
    // Overwrites offsets 60 to 118 and so also the free-air value passed in the line above. Only
    // the last character, the quality code 5, keeps its value. Using nines throughout, without any
    // sign, fits every field in that stretch whatever its width.
    bare.replace(60, 59, std::string(59, '9'));  // columns 61 to 119: magnetics to the shot point, no value
    const std::string in = dir.write("CRUISE1.a77", bare);
    dir.write("CRUISE1.h77", header_cards());
    auto r = run_probe({"convert", in, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The columns asked for are those the nines cover, plus position and depth, which must still
    // be read. An omitted tab would show as a shifted or zero value among them.
    Mgd77List t = mgd77list_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t"),
                                 "lat,lon,depth,mtf1,mtf2,mag,diur,msd,gobs,eot,faa");
    expect_no_complaints(t.run);
    EXPECT_EQ(t.rows,
              (ToolRows{{"45.25", "-120.5", "1234.5", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN"}}));
}

// Bathyra's save of a corrected MGD77 and MGD77T file: the value taken out
// is no value to GMT, every other value stays, empty values at the end of a
// record too.
TEST(ReferenceTools, BathyraSavesReadByGmt)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    const std::string a77 = dir.write("CRUISE1.a77", mgd77_record(" 12345", " -456") +
                                                         mgd77_record(" 23456", "+9999", "999999999999"));
    // The edit script counts records from 1 and saves over the file it opened, so the same path is
    // read again below. The first record's depth of 1234.5 is the one taken out.
    auto r = run_probe({"edit", a77, "--format", "A77", "--keep-backup=no", "remove-value 1;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The result is checked apart from the exit status, so a run that ends normally without having
    // saved cannot pass with the old file still in place.
    ASSERT_EQ(r.value("result"), "saved");
    dir.write("CRUISE1.h77", header_cards());
    Mgd77List a = mgd77list_mgd77(a77, dir.file("CRUISE1.h77"), gmtColumns);
    expect_no_complaints(a.run);
    // The first row loses its depth alone and keeps -45.6 and its ids. The second record was not
    // touched, so its depth 2345.6 stays and its nines must still be nines after the save.
    EXPECT_EQ(a.rows, (ToolRows{gmt_row("NaN", "-45.6"), gmt_row("2345.6", "NaN", Tail::noneMgd77)}));

    r = run_probe({"convert", a77, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Starts from the file already corrected in MGD77, where record 1 has no depth. Removing the
    // value of record 2 leaves both rows without depth, which also shows that the gap made by the
    // first save went through the conversion.
    r = run_probe({"edit", dir.file("t/CRUISE1.m77t"), "--format", "M77T", "--keep-backup=no", "remove-value 2;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.value("result"), "saved");
    Mgd77List t = mgd77list_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t"), gmtColumns);
    expect_no_complaints(t.run);
    EXPECT_EQ(t.rows, (ToolRows{gmt_row("NaN", "-45.6"), gmt_row("NaN", "NaN", Tail::noneMgd77t)}));
}

// Bathyra's grid saves, an ESRI ASCII grid and a float grid with its
// header, after a cell is set to a value and a cell to empty: GDAL reads the
// grid's place and size as before and every cell as saved. The probe answers
// "depths positive", so a plotted -25.5 is 25.5 in the file.
TEST(ReferenceTools, BathyraGridSavesReadByGdal)
{
    REQUIRE_TOOL("gdalinfo");
    REQUIRE_TOOL("gdallocationinfo");
    TempDir dir;
    const std::string header = "ncols 3\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.25\r\n"
                               "NODATA_value -9999\r\n";
    dir.write("g.asc", header + "-10 -20 -30\r\n-40 -9999 -60\r\n");
    // The cells match the ASCII grid above, row by row from the top. Their bytes are copied as the
    // machine stores them, so the header's byteorder LSBFIRST is true on a little-endian machine
    // only.
    const float cells[6] = {-10, -20, -30, -40, -9999, -60};
    std::string bytes(sizeof cells, '\0');
    std::memcpy(bytes.data(), cells, sizeof cells);
    dir.write("b.flt", bytes);
    dir.write("b.hdr", header + "byteorder LSBFIRST\r\n");
    for (const char* name : {"g.asc", "b.flt"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        // The format name is the file's extension without its dot, asc or flt. Cells are numbered
        // from 1 along the rows from the top left, so the edit hits the -20 and the delete hits
        // the -30.
        auto r = run_probe({"edit", path, "--format", fs::path(name).extension().string().substr(1), "--keep-backup=no",
                            "edit 2 -25.5;delete 3;save"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.value("result"), "saved");
        GdalGrid g = gdalinfo(path);
        EXPECT_EQ(g.run.status, 0) << g.run.err;
        EXPECT_EQ(g.complaints, std::vector<std::string>{});
        EXPECT_EQ(g.columns, 3);
        EXPECT_EQ(g.rows, 2);
        EXPECT_DOUBLE_EQ(g.originX, -70);
        // GDAL gives the top left corner while the header gives the lower left one: 42 + 2 rows *
        // 0.25 = 42.5. For the same reason the cell height is negative, as rows run southwards.
        EXPECT_DOUBLE_EQ(g.originY, 42.5);
        EXPECT_DOUBLE_EQ(g.pixelX, 0.25);
        EXPECT_DOUBLE_EQ(g.pixelY, -0.25);
        EXPECT_EQ(g.noData, "-9999");
        std::vector<std::string> got;
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) got.push_back(gdal_cell(path, col, row));
        // Cell 2 holds the plotted -25.5 with its sign turned, and cell 3 now holds the grid's own
        // no-data value. The other four are as they went in, so the sign change must apply to the
        // edited cell and not to the whole grid.
        EXPECT_EQ(got, (std::vector<std::string>{"-10", "25.5", "-9999", "-40", "-9999", "-60"}));
    }
}

// Convira's point shapefile: one feature per record, the fields and the
// value as Z.
TEST(ReferenceTools, ConviraShapefileReadByOgr)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir dir;
    // The two lines have longitude, latitude and value separated by tabs. The second has whole
    // numbers, which shows how the same fields are written when the input gives no decimals.
    const std::string in = dir.write("line.xyz", "-120.5\t45.25\t4050.2\r\n1\t2\t3\r\n");
    auto r = run_probe(
        {"convert", in, "--from", "xyz", "--to", "shp", "--out", dir.file("line.shp"), "--param", "totmag"});
    ASSERT_EQ(r.status, 0) << r.err;
    OgrLayer l = ogrinfo(dir.file("line.shp"));
    EXPECT_EQ(l.run.status, 0) << l.run.err;
    EXPECT_EQ(l.complaints, std::vector<std::string>{});
    EXPECT_EQ(l.featureCount, 2);
    EXPECT_EQ(l.geometryType, "3D Point");
    ASSERT_EQ(l.features.size(), 2u);
    EXPECT_EQ(l.features[0].geometry, "POINT Z (-120.5 45.25 4050.2)");
    EXPECT_EQ(l.features[1].geometry, "POINT Z (1 2 3)");
    // The xyz text holds no survey id, and the one expected is the input file's name in capitals
    // without its extension.
    EXPECT_EQ(l.features[0].fields["Survey_Id"], "LINE");
    // The attribute's name follows the parameter asked for, totmag, and the table keeps two
    // decimals, while Z keeps the value as given. Looking up a field that is not there gives an
    // empty text here, so a renamed column fails the comparison.
    EXPECT_EQ(l.features[0].fields["Mag_Tot"], "4050.20");
    EXPECT_EQ(l.features[1].fields["Longitude"], "1.000000");
    EXPECT_EQ(l.features[1].fields["Latitude"], "2.000000");
}

// Convira's point shapefiles of whole records: from MGD77 with its header,
// every attribute of each record (a value that is absent is the no-data
// value or no text) and the chosen header fields in the metadata table; from
// HYD93, the depth as Z and attribute, positive as HYD93 keeps it.
TEST(ReferenceTools, ConviraRecordShapefilesReadByOgr)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir dir;
    std::string cards = header_cards();
    // Each replacement takes out as many characters as it puts in; otherwise every later card
    // would move and the offsets of the next two lines would be wrong. Inside a card the offset
    // counts from 0.
    cards.replace(9, 9, "MGD77NGDC");        // card 1: format and centre
    cards.replace(82 + 18, 9, "RV TESTER");  // card 2: platform name
    cards.replace(3 * 82 + 8, 6, "BERGEN");  // card 4: port of departure
    const std::string in = dir.write("CRUISE1.a77",
                                     mgd77_record(" 12345", " -456") + mgd77_record("999999", "+9999", "999999999999"));
    dir.write("CRUISE1.h77", cards);
    // The numbers after --meta are positions in the MGD77T header, counted from 1: survey id,
    // centre, platform and port of departure. The same four columns are expected in the metadata
    // table below.
    auto r = run_probe({"convert", in, "--from", "a77", "--to", "shp", "--out", dir.file("s/c.shp"), "--param", "topo",
                        "--meta", "1,3,8,15"});
    ASSERT_EQ(r.status, 0) << r.err;
    OgrLayer l = ogrinfo(dir.file("s/c.shp"));
    EXPECT_EQ(l.run.status, 0) << l.run.err;
    EXPECT_EQ(l.complaints, std::vector<std::string>{});
    EXPECT_EQ(l.geometryType, "3D Point");
    EXPECT_EQ(l.featureCount, 2);
    EXPECT_EQ(l.fieldDefinitions,
              (std::vector<std::string>{"Survey_Id: String (8.0)", "Longitude: Real (11.6)", "Latitude: Real (10.6)",
                                        "Unc_Depth: Real (10.2)", "Corr_Depth: Real (10.2)", "Mag_Tot: Real (10.2)",
                                        "Mag_Res: Real (10.2)", "Grav_Ons: Real (10.2)", "Free_Air_G: Real (10.2)",
                                        "Line_Id: String (40.0)", "Point_Id: String (24.0)"}));
    ASSERT_EQ(l.features.size(), 2u);
    // Travel time 1.646 s at 1500 m/s is 1234.5 m.
    const std::map<std::string, std::string> first{{"Survey_Id", "CRUISE1"},   {"Longitude", "-120.500000"},
                                                   {"Latitude", "45.250000"},  {"Unc_Depth", "-1234.50"},
                                                   {"Corr_Depth", "-1234.50"}, {"Mag_Tot", "51234.50"},
                                                   {"Mag_Res", "-123.40"},     {"Grav_Ons", "980123.40"},
                                                   {"Free_Air_G", "-45.60"},   {"Line_Id", "L1234"},
                                                   {"Point_Id", "P12345"}};
    // The second record repeats the first except for its missing parts. Its uncorrected depth
    // stays at -1234.50, because that is worked out from the travel time, which this record still
    // has.
    std::map<std::string, std::string> second = first;
    // A number that is absent is stored as -999999, with the two decimals of its column, whereas
    // an absent text is a null in the table, which OGR prints as (null).
    second["Corr_Depth"] = second["Free_Air_G"] = "-999999.00";
    second["Line_Id"] = second["Point_Id"] = "(null)";
    EXPECT_EQ(l.features[0].fields, first);
    EXPECT_EQ(l.features[1].fields, second);
    EXPECT_EQ(l.features[0].geometry, "POINT Z (-120.5 45.25 -1234.5)");
    // Z follows the corrected depth, so a record without one gets the no-data value as its Z. The
    // point itself is kept and its position is still right.
    EXPECT_EQ(l.features[1].geometry, "POINT Z (-120.5 45.25 -999999)");

    OgrLayer meta = ogrinfo(dir.file("s/c_metadata.dbf"));
    EXPECT_EQ(meta.run.status, 0) << meta.run.err;
    EXPECT_EQ(meta.complaints, std::vector<std::string>{});
    EXPECT_EQ(meta.featureCount, 1);
    EXPECT_EQ(meta.fieldDefinitions, (std::vector<std::string>{"SURVEY_ID: String (24.0)", "CENTER_ID: String (8.0)",
                                                               "PLATFORM: String (24.0)", "PORT_DEP: String (48.0)"}));
    ASSERT_EQ(meta.features.size(), 1u);
    EXPECT_EQ(meta.features[0].fields,
              (std::map<std::string, std::string>{
                  {"SURVEY_ID", "CRUISE1"}, {"CENTER_ID", "NGDC"}, {"PLATFORM", "RV TESTER"}, {"PORT_DEP", "BERGEN"}}));

    // The positions are in millionths of a degree and the depth in tenths of a metre: 41500000 is
    // 41.5 and 12345 is 1234.5. In the third line the depth's six characters are nines and run
    // straight on from the longitude, so the line can only be split by column.
    const std::string a93 = dir.write("h/SURV1.a93", "SURV1    41500000 -69250000 123450711\r\n"
                                                     "SURV1    41510000 -69240000 150000711\r\n"
                                                     "SURV1    41520000 -692300009999990711\r\n");
    r = run_probe({"convert", a93, "--from", "a93", "--to", "shp", "--out", dir.file("h/out/d.shp")});
    ASSERT_EQ(r.status, 0) << r.err;
    OgrLayer d = ogrinfo(dir.file("h/out/d.shp"));
    EXPECT_EQ(d.run.status, 0) << d.run.err;
    EXPECT_EQ(d.complaints, std::vector<std::string>{});
    EXPECT_EQ(d.geometryType, "3D Point");
    EXPECT_EQ(d.featureCount, 3);
    // HYD93 has nothing but position and depth to give, so the table has a single value column, in
    // contrast to the eight that follow the position for MGD77.
    EXPECT_EQ(d.fieldDefinitions, (std::vector<std::string>{"Survey_Id: String (8.0)", "Longitude: Real (11.6)",
                                                            "Latitude: Real (10.6)", "Corr_Depth: Real (10.2)"}));
    ASSERT_EQ(d.features.size(), 3u);
    EXPECT_EQ(d.features[0].fields, (std::map<std::string, std::string>{{"Survey_Id", "SURV1"},
                                                                        {"Longitude", "-69.250000"},
                                                                        {"Latitude", "41.500000"},
                                                                        {"Corr_Depth", "1234.50"}}));
    EXPECT_EQ(d.features[1].fields["Corr_Depth"], "1500.00");
    EXPECT_EQ(d.features[2].fields["Corr_Depth"], "-999999.00");
    EXPECT_EQ(d.features[0].geometry, "POINT Z (-69.25 41.5 1234.5)");
    EXPECT_EQ(d.features[1].geometry, "POINT Z (-69.24 41.51 1500)");
    EXPECT_EQ(d.features[2].geometry, "POINT Z (-69.23 41.52 -999999)");
}

// Rastova's grids: size, corner, cell size, no-data value and cells as GDAL
// reads them, for each output it writes as a grid; a 2-byte grid has its
// own no-data value.
TEST(ReferenceTools, RastovaGridsReadByGdal)
{
    REQUIRE_TOOL("gdalinfo");
    REQUIRE_TOOL("gdallocationinfo");
    TempDir dir;
    const std::string in = dir.write("g.asc", "ncols 4\r\nnrows 3\r\nxllcorner -70\r\nyllcorner 40\r\ncellsize 0.5\r\n"
                                              "NODATA_value -9999\r\n1 2 3 4\r\n5 -9999 7 8\r\n9 10 11 12\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string file;
        int cols, rows;
        double left, top;
        std::string noData;
        std::vector<std::string> cells;  // row by row
    };
    // Rows and columns are counted from 0, the top row first, and both ends of a range are
    // included. For sub.bil, columns 1-2 move the left edge to -70 + 0.5 = -69.5 and rows 1-2 move
    // the top to 41.5 - 0.5 = 41. The cut begins on the empty cell, so the 2-byte grid shows its
    // own -32768 there in place of -9999.
    const std::vector<Case> cases{
        {{"--to", "bil"},
         "all.bil",
         4,
         3,
         -70,
         41.5,
         "-9999",
         {"1", "2", "3", "4", "5", "-9999", "7", "8", "9", "10", "11", "12"}},
        {{"--to", "asc"},
         "all.asc",
         4,
         3,
         -70,
         41.5,
         "-9999",
         {"1", "2", "3", "4", "5", "-9999", "7", "8", "9", "10", "11", "12"}},
        {{"--to", "bil", "--rows", "1-2", "--cols", "1-2", "--type", "int2"},
         "sub.bil",
         2,
         2,
         -69.5,
         41,
         "-32768",
         {"-32768", "7", "10", "11"}},
        {{"--to", "asc", "--rows", "0-1", "--cols", "2-3"}, "sub.asc", 2, 2, -69, 41.5, "-9999", {"3", "4", "7", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args{"grid-translate", in, "--out", dir.file(c.file)};
        // The options of the case come after the input and output, which are the same for all.
        // Each case writes to its own file name, so the grids and their side files do not
        // overwrite each other.
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = run_probe(args);
        ASSERT_EQ(r.status, 0) << r.err;
        GdalGrid g = gdalinfo(dir.file(c.file));
        EXPECT_EQ(g.run.status, 0) << g.run.err;
        EXPECT_EQ(g.complaints, std::vector<std::string>{});
        EXPECT_EQ(g.columns, c.cols);
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_DOUBLE_EQ(g.originX, c.left);
        // The top is compared because GDAL counts from there. A cut that took its rows from the
        // bottom would give the right size but a wrong top edge and wrong cells.
        EXPECT_DOUBLE_EQ(g.originY, c.top);
        EXPECT_DOUBLE_EQ(g.pixelX, 0.5);
        EXPECT_DOUBLE_EQ(g.pixelY, -0.5);
        EXPECT_EQ(g.noData, c.noData);
        std::vector<std::string> cells;
        for (int row = 0; row < c.rows; ++row)
            for (int col = 0; col < c.cols; ++col) cells.push_back(gdal_cell(dir.file(c.file), col, row));
        EXPECT_EQ(cells, c.cells);
    }
}

// Formelle's layers of an MGD77T file: the points with their depths (a
// depth without value as the no-data value), one coverage line per survey,
// and the metadata table with a row per survey.
TEST(ReferenceTools, FormelleLayersReadByOgr)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir dir;
    // Makes both the folder KEY and its subfolder out before the run, so the program is given an
    // output folder that already exists.
    fs::create_directories(dir.path() / "KEY" / "out");
    auto line = [](const std::string& id, const std::string& lat, const std::string& lon, const std::string& depth) {
        Tm77tRay f;
        // The fields are set by plain column number here: 0, 2, 3, 4, 5 and 9 are the places of
        // survey id, date, time, latitude, longitude and corrected depth.
        f[0] = id, f[2] = "20200101", f[3] = "1200", f[4] = lat, f[5] = lon, f[9] = depth;
        return join_m77t_line(f) + "\r\n";
    };
    // Each survey has two points, the least that makes a line. The first point of s2 has no depth,
    // yet it must still appear among the points and as the start of the coverage line.
    const std::string in = dir.write("KEY/key.m77t", line("s1", "1", "2", "100") + line("s1", "1", "2.01", "110") +
                                                         line("s2", "3", "4", "") + line("s2", "3", "4.01", "90"));
    auto r = run_probe({"layers", in, "--out", dir.file("KEY/out"), "--params", "5", "--layers", "points,navcov,meta",
                        "--meta", "1,3"});
    ASSERT_EQ(r.status, 0) << r.err;

    OgrLayer points = ogrinfo(dir.file("KEY/out/KEY.shp"));
    EXPECT_EQ(points.run.status, 0) << points.run.err;
    EXPECT_EQ(points.complaints, std::vector<std::string>{});
    EXPECT_EQ(points.featureCount, 4);
    EXPECT_EQ(points.fieldDefinitions, (std::vector<std::string>{"Survey_Id: String (24.0)", "Longitude: Real (11.6)",
                                                                 "Latitude: Real (10.6)", "Corr_Depth: Real (10.2)"}));
    struct Point {
        const char* id;
        const char* lon;
        const char* lat;
        const char* depth;
        const char* wkt;
    };
    // Depths come out negative, 100 as -100.00, and a missing one is the no-data value. The
    // geometry is compared as OGR's text: a pair of whole numbers has no decimals, but 1 beside
    // 2.01 is printed as 1.0.
    const std::vector<Point> want{{"s1", "2.000000", "1.000000", "-100.00", "POINT (2 1)"},
                                  {"s1", "2.010000", "1.000000", "-110.00", "POINT (2.01 1.0)"},
                                  {"s2", "4.000000", "3.000000", "-999999.00", "POINT (4 3)"},
                                  {"s2", "4.010000", "3.000000", "-90.00", "POINT (4.01 3.0)"}};
    ASSERT_EQ(points.features.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        auto& f = points.features[i].fields;
        EXPECT_EQ(f["Survey_Id"], want[i].id);
        EXPECT_EQ(f["Longitude"], want[i].lon);
        EXPECT_EQ(f["Latitude"], want[i].lat);
        EXPECT_EQ(f["Corr_Depth"], want[i].depth);
        EXPECT_EQ(points.features[i].geometry, want[i].wkt);
    }

    OgrLayer navcov = ogrinfo(dir.file("KEY/out/KEY_navcov.shp"));
    EXPECT_EQ(navcov.run.status, 0) << navcov.run.err;
    EXPECT_EQ(navcov.complaints, std::vector<std::string>{});
    EXPECT_EQ(navcov.featureCount, 2);
    ASSERT_EQ(navcov.features.size(), 2u);
    EXPECT_EQ(navcov.features[0].fields["Survey_Id"], "s1");
    // The line joins the survey's points in file order and does not run on into the next survey:
    // the step from 2.01, 1 to 4, 3 must not appear.
    EXPECT_EQ(navcov.features[0].geometry, "LINESTRING (2 1,2.01 1.0)");
    EXPECT_EQ(navcov.features[1].fields["Survey_Id"], "s2");
    EXPECT_EQ(navcov.features[1].geometry, "LINESTRING (4 3,4.01 3.0)");

    OgrLayer meta = ogrinfo(dir.file("KEY/out/KEY_metadata.dbf"));
    EXPECT_EQ(meta.run.status, 0) << meta.run.err;
    EXPECT_EQ(meta.complaints, std::vector<std::string>{});
    // There is no header file in the folder, and the table still has one row for each survey found
    // in the data.
    EXPECT_EQ(meta.featureCount, 2);
    EXPECT_EQ(meta.fieldDefinitions.size(), 2u);
}

// Formelle's layers of the other inputs, every field of every feature as
// OGR reads it: HYD93 soundings (a line feature's and an absent depth are
// the no-data value) with the carto-code table; MGD77T with two parameters
// and header fields in the metadata table; MAG88T with its coverage line.
TEST(ReferenceTools, FormelleLayersOfEachInputReadByOgr)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir dir;
    // The table of codes is read from the folder given as --appdata. One line has a blank after
    // the code and the other has not, and both descriptions must come out without it.
    dir.write("app/tarnel.ccd", "711Sounding\r\n869 Pipeline (line feature)\r\n");
    // The second line has a depth of 5000.0 but carries code 869, a line feature, so its depth
    // must be left out of the points. The third has nines for its depth. Both end up with the same
    // no-data value for different reasons.
    dir.write("H/h.a93", "SURV1    41500000 -69250000 123450711\r\n"
                         "SURV1    41510000 -69240000 500001869\r\n"
                         "SURV1    41520000 -692300009999990711\r\n");
    auto m77t = [](const char* lon, const char* depth, const char* faa) {
        Tm77tRay f;
        f[m77tSURVEY_ID] = "s1", f[m77tDATE] = "20200101", f[m77tTIME] = "1200", f[m77tLAT] = "1", f[m77tLON] = lon;
        f[m77tCORR_DEPTH] = depth, f[m77tFREEAIR] = faa;
        return join_m77t_line(f) + "\r\n";
    };
    dir.write("T/t.m77t", m77t("2", "100", "-12.5") + m77t("2.01", "", "3"));
    // The platform is the header's eighth column, hence the five tabs after NGDC that pass over
    // columns 4 to 7. The --meta numbers 3 and 8 of the case below refer to these places.
    dir.write("T/T.h77t", h77t_title_line() + "\r\ns1\tMGD77T\tNGDC\t\t\t\t\tRV TESTER\r\n");
    auto m88t = [](const char* lon, const char* total) {
        // A MAG88T line is built with all 25 columns, most of them empty, since the line id at 9
        // and the total field at 13 are found by their position.
        std::vector<std::string> f(25);
        f[0] = "a1", f[1] = "20200101", f[2] = "120000", f[3] = "10", f[4] = lon, f[9] = "L1", f[13] = total;
        std::string line;
        for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "\t" : "") + f[i];
        return line + "\r\n";
    };
    dir.write("M/m.m88t", m88t("20", "51234.5") + m88t("20.01", ""));

    using Fields = std::map<std::string, std::string>;
    struct Layer {
        std::string file;
        std::string geometryType;
        std::vector<std::string> definitions;
        std::vector<Fields> features;
        std::vector<std::string> wkt;  // empty for a table
    };
    struct Case {
        std::string input;
        std::vector<std::string> options;
        std::vector<Layer> layers;
    };
    // The columns every points layer starts with, whatever the input. The lambda below adds the
    // ones that depend on the parameters chosen, in the order they were asked for.
    const std::string pointFields[] = {"Survey_Id: String (24.0)", "Longitude: Real (11.6)", "Latitude: Real (10.6)"};
    auto point_fields = [&](std::initializer_list<std::string> more) {
        std::vector<std::string> v(std::begin(pointFields), std::end(pointFields));
        v.insert(v.end(), more);
        return v;
    };
    // Each case names its options and the full content of each layer it should give. An empty
    // definitions list means the columns are not compared, as for the MAG88T coverage line, and an
    // empty wkt list means a table without geometry. The survey id is the first metadata column
    // even though --meta asks only for 3 and 8.
    const std::vector<Case> cases{
        {"H/h.a93",
         {"--params", "5", "--layers", "points", "--appdata", dir.file("app")},
         {{"H/out/H.shp",
           "Point",
           point_fields({"Corr_Depth: Real (10.2)"}),
           {{{"Survey_Id", "SURV1"},
             {"Longitude", "-69.250000"},
             {"Latitude", "41.500000"},
             {"Corr_Depth", "-1234.50"}},
            {{"Survey_Id", "SURV1"},
             {"Longitude", "-69.240000"},
             {"Latitude", "41.510000"},
             {"Corr_Depth", "-999999.00"}},
            {{"Survey_Id", "SURV1"},
             {"Longitude", "-69.230000"},
             {"Latitude", "41.520000"},
             {"Corr_Depth", "-999999.00"}}},
           {"POINT (-69.25 41.5)", "POINT (-69.24 41.51)", "POINT (-69.23 41.52)"}},
          {"H/out/H_cartocodes.dbf",
           "None",
           {"CartoCod: String (4.0)", "CC_Descrip: String (64.0)"},
           {{{"CartoCod", "711"}, {"CC_Descrip", "Sounding"}},
            {{"CartoCod", "869"}, {"CC_Descrip", "Pipeline (line feature)"}}},
           {}}}},
        {"T/t.m77t",
         {"--params", "5,22", "--layers", "points,meta", "--meta", "3,8"},
         {{"T/out/T.shp",
           "Point",
           point_fields({"Corr_Depth: Real (10.2)", "Free_Air_G: Real (10.2)"}),
           {{{"Survey_Id", "s1"},
             {"Longitude", "2.000000"},
             {"Latitude", "1.000000"},
             {"Corr_Depth", "-100.00"},
             {"Free_Air_G", "-12.50"}},
            {{"Survey_Id", "s1"},
             {"Longitude", "2.010000"},
             {"Latitude", "1.000000"},
             {"Corr_Depth", "-999999.00"},
             {"Free_Air_G", "3.00"}}},
           {"POINT (2 1)", "POINT (2.01 1.0)"}},
          {"T/out/T_metadata.dbf",
           "None",
           {"SURVEY_ID: String (24.0)", "CENTER_ID: String (8.0)", "PLATFORM: String (24.0)"},
           {{{"SURVEY_ID", "s1"}, {"CENTER_ID", "NGDC"}, {"PLATFORM", "RV TESTER"}}},
           {}}}},
        {"M/m.m88t",
         {"--params", "8", "--layers", "points,navcov"},
         {{"M/out/M.shp",
           "Point",
           point_fields({"Mag_TotObs: Real (10.2)"}),
           {{{"Survey_Id", "a1"}, {"Longitude", "20.000000"}, {"Latitude", "10.000000"}, {"Mag_TotObs", "51234.50"}},
            {{"Survey_Id", "a1"}, {"Longitude", "20.010000"}, {"Latitude", "10.000000"}, {"Mag_TotObs", "-999999.00"}}},
           {"POINT (20 10)", "POINT (20.01 10.0)"}},
          {"M/out/M_navcov.shp",
           "Line String",
           {},
           {{{"Survey_Id", "a1"}, {"Line_Id", "L1"}}},
           {"LINESTRING (20 10,20.01 10.0)"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // The output folder lies beside each input, so the layers of one case cannot be mistaken
        // for those of another.
        const std::string folder = fs::path(dir.file(c.input)).parent_path().string();
        fs::create_directories(folder + "/out");
        std::vector<std::string> args{"layers", dir.file(c.input), "--out", folder + "/out"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        auto r = run_probe(args);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const Layer& want : c.layers) {
            // Nested inside the trace of the input, so a failure names both the case and the layer
            // file.
            SCOPED_TRACE(want.file);
            OgrLayer l = ogrinfo(dir.file(want.file));
            EXPECT_EQ(l.run.status, 0) << l.run.err;
            EXPECT_EQ(l.complaints, std::vector<std::string>{});
            EXPECT_EQ(l.geometryType, want.geometryType);
            if (!want.definitions.empty()) {
                EXPECT_EQ(l.fieldDefinitions, want.definitions);
            }
            EXPECT_EQ(l.featureCount, static_cast<long>(want.features.size()));
            // This must come before the loop and stop the test on a mismatch, because the loop
            // indexes both lists by the expected count.
            ASSERT_EQ(l.features.size(), want.features.size());
            for (std::size_t i = 0; i < want.features.size(); ++i) {
                // Compares the whole map, so an extra column fails as much as a wrong value.
                EXPECT_EQ(l.features[i].fields, want.features[i]) << i;
                EXPECT_EQ(l.features[i].geometry, want.wkt.empty() ? "" : want.wkt[i]) << i;
            }
        }
    }
}

// Litora's shapefiles: an imported line shapefile cut to a view, vertex for
// vertex with its table, and the shipped shoreline sets cut to a view.
TEST(ReferenceTools, LitoraShapefilesReadByOgr)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir dir;
    ShapeFixture lines;
    // One part of three vertices and one of two, both wholly inside the view of 0 to 10 degrees.
    // Nothing has to be cut away, so any lost, moved or reordered vertex is an error.
    lines.shapes = {{{{1, 1}, {2.5, 2}, {3, 3.25}}}, {{{5, 5}, {6, 6}}}};
    lines.ids = {7, 8};
    lines.names = {"first", "second"};
    write_shapefile(dir.file("in"), SHPT_ARC, lines);
    // The view is given as north, south, west and east in millionths of a degree, so 10000000 is
    // 10 degrees.
    auto r = run_probe({"coast-export", "--view", "10000000,0,0,10000000", "--format", "shp", "--out",
                        dir.file("cut.shp"), "--shp", dir.file("in.shp")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> files = r.values("file");
    ASSERT_FALSE(files.empty()) << r.out;
    OgrLayer cut = ogrinfo(files.front());
    EXPECT_EQ(cut.run.status, 0) << cut.run.err;
    EXPECT_EQ(cut.complaints, std::vector<std::string>{});
    EXPECT_EQ(cut.featureCount, 2);
    ASSERT_EQ(cut.features.size(), 2u);
    EXPECT_EQ(cut.features[0].geometry, "LINESTRING (1 1,2.5 2.0,3.0 3.25)");
    EXPECT_EQ(cut.features[1].geometry, "LINESTRING (5 5,6 6)");
    // The output table has the input's own columns, names and widths; the values of ID and NAME
    // must stay with the shape they belong to.
    EXPECT_EQ(cut.fieldDefinitions, (std::vector<std::string>{"ID: Integer (6.0)", "NAME: String (12.0)"}));
    EXPECT_EQ(cut.features[0].fields, (std::map<std::string, std::string>{{"ID", "7"}, {"NAME", "first"}}));
    EXPECT_EQ(cut.features[1].fields, (std::map<std::string, std::string>{{"ID", "8"}, {"NAME", "second"}}));

    r = run_probe({"coast-export", "--view", "50000000,40000000,-95000000,-65000000", "--format", "shp", "--out",
                   dir.file("lakes.shp"), "--gshhs", std::string(MARVIK_SHIPPED_COASTLINES)});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& file : r.values("file")) {
        SCOPED_TRACE(file);
        OgrLayer l = ogrinfo(file);
        EXPECT_EQ(l.run.status, 0) << l.run.err;
        EXPECT_EQ(l.complaints, std::vector<std::string>{});
        EXPECT_EQ(l.featureCount, static_cast<long>(l.features.size()));
        EXPECT_GT(l.featureCount, 0);
        for (const OgrFeature& f : l.features) {
            // Each shape crosses the view (longitude -95..-65, latitude
            // 40..50), kept whole.
            std::string wkt = f.geometry;
            // Turns brackets and commas into blanks, so that after the geometry's name the text is
            // a plain run of longitude and latitude pairs. This works the same for a line and for
            // a geometry of several parts.
            for (char& c : wkt)
                if (c == '(' || c == ')' || c == ',') c = ' ';
            std::istringstream in(wkt.substr(wkt.find(' ')));
            // The limits start inside out, so a feature from which no pair could be read fails the
            // check below: a west edge of 1e9 is not below -65.
            double lon = 0, lat = 0, west = 1e9, east = -1e9, south = 1e9, north = -1e9;
            while (in >> lon >> lat) {
                west = std::min(west, lon), east = std::max(east, lon);
                south = std::min(south, lat), north = std::max(north, lat);
            }
            // Tests whether the feature's box and the view overlap, not whether vertices lie
            // inside. A shape kept whole can reach far beyond the view, and one from -130 to -60
            // degrees is right to be there.
            EXPECT_TRUE(west <= -65 && east >= -95 && south <= 50 && north >= 40) << f.geometry;
        }
    }
}

// Litora's shapefiles of the shipped shoreline, river and border sets: one
// output per kind, each with its rebuilt table; every feature carries the
// values of the input shape it came from (as OGR reads the input) and the
// kind's type, source and resolution. A view across 180 degrees in the 0..360
// frame gives longitudes in that frame.
TEST(ReferenceTools, LitoraShorelineRiverAndBorderTablesReadByOgr)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir dir;
    const std::string sets = std::string(MARVIK_SHIPPED_COASTLINES);
    const std::string shore = sets + "/GSHHS_shp/c/GSHHS_c_L1.shp", river = sets + "/WDBII_shp/c/WDBII_river_c_L01.shp",
                      border = sets + "/WDBII_shp/c/WDBII_border_c_L1.shp";
    // One --shp option takes all three inputs. The program has to recognise the kind of each and
    // name its output after it, and the list of files must come in this order.
    auto r = run_probe({"coast-export", "--view", "50000000,40000000,-95000000,-65000000", "--format", "shp", "--out",
                        dir.file("out.shp"), "--shp", shore, river, border});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.values("file"), (std::vector<std::string>{dir.file("out_shore.shp"), dir.file("out_river.shp"),
                                                          dir.file("out_pol.shp")}));

    // The input's rows by the key the output's id comes from.
    auto rows_by = [](const std::string& shp, const std::string& key) {
        std::map<std::string, std::map<std::string, std::string>> rows;
        OgrLayer in = ogrinfo(shp);
        EXPECT_EQ(in.run.status, 0) << in.run.err;
        for (const OgrFeature& f : in.features) rows[f.fields.at(key)] = f.fields;
        return rows;
    };
    // Compared as beginnings only: the text columns are given in full, while for the numeric ones
    // just the name is fixed and their type and width are left open.
    const std::vector<std::string> fields{"id: String (80.0)",
                                          "level: ",
                                          "source: String (80.0)",
                                          "parent_id: ",
                                          "sibling_id: ",
                                          "type: String (80.0)",
                                          "resolution: String (80.0)"};
    struct Kind {
        std::string output, input, key, type;
    };
    // The river set is keyed by FID and the other two by id, and in all three that value must turn
    // up in the output's id column.
    for (const Kind& k :
         {Kind{"out_shore.shp", shore, "id", "Land Mass"}, Kind{"out_river.shp", river, "FID", "Major River"},
          Kind{"out_pol.shp", border, "id", "Country Border"}}) {
        SCOPED_TRACE(k.output);
        const auto input = rows_by(k.input, k.key);
        OgrLayer l = ogrinfo(dir.file(k.output));
        EXPECT_EQ(l.run.status, 0) << l.run.err;
        EXPECT_EQ(l.complaints, std::vector<std::string>{});
        EXPECT_EQ(l.geometryType, "Line String");
        ASSERT_EQ(l.fieldDefinitions.size(), fields.size());
        // Finding the text at position 0, with the search held to that position, means the
        // definition starts with it.
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(l.fieldDefinitions[i].rfind(fields[i], 0), 0u) << l.fieldDefinitions[i];
        EXPECT_GT(l.featureCount, 0);
        EXPECT_EQ(l.featureCount, static_cast<long>(l.features.size()));
        for (const OgrFeature& f : l.features) {
            auto field = [&](const char* name) { return f.fields.count(name) ? f.fields.at(name) : "<none>"; };
            // Looking the id up in the input shows that the feature comes from a real input row,
            // and gives the row whose values the checks below expect.
            auto from = input.find(field("id"));
            ASSERT_NE(from, input.end()) << field("id");
            EXPECT_EQ(field("type"), k.type);
            EXPECT_EQ(field("resolution"), "Crude");
            if (k.key == "FID") {
                // A river's table had only its number: the rest is filled in.
                EXPECT_EQ(field("level"), "-1");
                EXPECT_EQ(field("source"), "WDBII");
                EXPECT_EQ(field("parent_id"), "-1");
                EXPECT_EQ(field("sibling_id"), "-1");
            } else if (k.input == border) {
                // Borders lie between the other two: their level is taken from the input, but
                // source, parent and sibling are filled in as for rivers.
                EXPECT_EQ(field("level"), from->second.at("level"));
                EXPECT_EQ(field("source"), "WDBII");
                EXPECT_EQ(field("parent_id"), "-1");
                EXPECT_EQ(field("sibling_id"), "-1");
            } else {
                for (const char* name : {"level", "source", "parent_id", "sibling_id"})
                    EXPECT_EQ(field(name), from->second.at(name)) << name;
            }
        }
    }

    // The fifth value, 360, sets the frame, so the view runs from 170 to 200 degrees rather than
    // from 170 to -160. With a single kind of input the output has the plain name given, without a
    // suffix for the kind.
    r = run_probe({"coast-export", "--view", "70000000,40000000,170000000,200000000,360", "--format", "shp", "--out",
                   dir.file("dateline.shp"), "--shp", shore});
    ASSERT_EQ(r.status, 0) << r.err;
    OgrLayer l = ogrinfo(dir.file("dateline.shp"));
    EXPECT_EQ(l.complaints, std::vector<std::string>{});
    EXPECT_GT(l.featureCount, 0);
    bool east = false, west = false;
    for (const OgrFeature& f : l.features) {
        std::string wkt = f.geometry;
        for (char& c : wkt)
            if (c == '(' || c == ')' || c == ',') c = ' ';
        std::istringstream in(wkt.substr(wkt.find(' ')));
        double lon = 0, lat = 0;
        while (in >> lon >> lat) {
            // The bounds are those of the frame and not of the view, because shapes are kept whole
            // and may reach past 170 or 200. A vertex at -170 would show that part of a shape
            // stayed in the other frame.
            EXPECT_GE(lon, 0) << f.geometry;
            EXPECT_LE(lon, 360) << f.geometry;
            // A vertex at exactly 180 counts for neither side, so a shape that only touches the
            // line cannot meet both conditions.
            east = east || (lon > 180 && lon <= 200);
            west = west || (lon >= 170 && lon < 180);
        }
    }
    EXPECT_TRUE(east && west) << "shores on both sides of 180 degrees";
}

// A file as GMT lays it out is read by every program that reads MGD77T: the
// header lines are no records, the two records come through.
TEST(ReferenceTools, GmtLaidOutMgd77tIsReadByEveryReader)
{
    TempDir dir;
    // The two passes use different ids, and so different folders and file names; the second starts
    // from its own fixture and not from the file edited in the first.
    for (bool dataTitle : {true, false}) {
        SCOPED_TRACE(dataTitle ? "with the data's title line" : "without the data's title line");
        const std::string id = dataTitle ? "GMTST2" : "GMTST3";
        const std::string text = gmt_laid_out_m77t(id, dataTitle);
        fs::create_directories(dir.path() / id / "out");
        const std::string in = dir.write(id + "/" + id + ".m77t", text);
        if (!dataTitle) {
            // GMT is asked for only in this pass, as only the file without the data's title line
            // is one it reads as two records. The pass with the title line runs through the marvik
            // programs alone.
            REQUIRE_TOOL("gmt");
            // The fixture is what GMT reads: the same two records.
            Mgd77List g = mgd77list_as_is(in, "lat,lon,depth,id");
            EXPECT_EQ(g.rows, (ToolRows{{"41.5", "-69.25", "1234.5", id}, {"41.51", "-69.24", "1500", id}}))
                << g.run.err;
        }

        // Bathyra.
        auto r = run_probe({"read", in, "--format", "m77t", "--param", "topo"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("records"), "2");
        // Depths are shown in hundredths of a metre, negative downwards, with the lowest first:
        // 1500 m is -150000 and 1234.5 m is -123450. A header line taken for a record would change
        // the count or this range.
        EXPECT_EQ(r.value("range"), "-150000,-123450");
        // Trakora.
        r = run_probe({"trakora-read", in});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("records"), "2");
        // A header line read as data would show here as a second survey named after its first
        // column.
        EXPECT_EQ(r.value("surveys"), "1");
        // Convira.
        r = run_probe({"convert", in, "--from", "m77t", "--to", "a93", "--out", dir.file(id + "/out/" + id + ".a93")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("records_out"), "2");
        // The HYD93 id is eight characters wide, so the six of the id are followed by two blanks
        // and then the sign column of the latitude. Both soundings get the code 711, as MGD77T
        // gives none.
        EXPECT_EQ(dir.read(id + "/out/" + id + ".a93"),
                  id + "   41500000 -69250000 123450711\r\n" + id + "   41510000 -69240000 150000711\r\n");
        // Formelle.
        r = run_probe({"layers", in, "--out", dir.file(id + "/out"), "--params", "5", "--layers", "points"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("surveys"), "1");
        EXPECT_EQ(r.value("points"), "2");

        // Bathyra's save keeps the header at the top, as it was, and the
        // data's title line only where the file had one: GMT takes a title
        // line after its header for a record.
        r = run_probe({"edit", in, "--format", "M77T", "--keep-backup=no", "remove-value 1;save"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("result"), "saved");
        const std::string saved = dir.read(id + "/" + id + ".m77t");
        // Finds the end of the second line: the first CR LF, then the next one after it, plus its
        // own two characters. The result is the header's title line with the survey's line.
        const std::string top = text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2);
        // What must follow the header directly: the data's title line if there was one, otherwise
        // the id and tab that begin the first record. Without this a title line added by the save
        // would go unnoticed.
        const std::string next = dataTitle ? m77t_title_line() + "\r\n" : id + "\t";
        EXPECT_EQ(saved.substr(0, top.size() + next.size()), top + next);
        // Removing a depth must leave the record itself in place, so the count is still two, and
        // the saved file must be as readable as the one that came in.
        r = run_probe({"read", in, "--format", "m77t", "--param", "topo"});
        EXPECT_EQ(r.value("records"), "2") << r.err;
        if (!dataTitle && tool_installed("gmt")) {
            Mgd77List g = mgd77list_as_is(in, "lat,lon,depth,id");
            EXPECT_EQ(g.rows, (ToolRows{{"41.5", "-69.25", "NaN", id}, {"41.51", "-69.24", "1500", id}})) << g.run.err;
        }
    }
}

}  // namespace marvik::test
