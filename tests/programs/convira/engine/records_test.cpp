// What each reader and writer makes of single records, and what they refuse.
#include "programs/convira/convira_fixture.h"

#include "foundation/binio.h"
#include "foundation/strings.h"

namespace marvik::convira::test {

namespace {

// What one run left behind, copied into plain values because the directory and the run are locals
// of convert() and end with it. The flag is true only when the run counted exactly one converted
// file, which is the count for the single input convert() gives it.
struct Outcome {
    std::string output;
    std::vector<std::string> errors;
    std::string listed;
    bool written = false;
};

// Runs one conversion in a directory of its own, so tests can reuse names such as in.a93 without
// meeting each other's files. It checks nothing itself: a refusal comes back in the result, and
// the caller decides whether it was wanted.
Outcome convert(Script script, const std::string& inName, const std::string& content, const std::string& outName,
                const std::string& oldOutput = {})
{
    TempDir dir;
    std::string in = dir.write(inName, content);
    // An old output goes in before the run, under the name the run will write, so a refused
    // conversion can be checked for leaving it alone. An empty string puts no file there.
    if (!oldOutput.empty()) dir.write(outName, oldOutput);
    ChainRun r(std::move(script));
    r.go(in, dir.file(outName));
    Outcome o;
    o.output = dir.read(outName);
    o.errors = r.prompts.errors();
    o.listed = r.listed();
    o.written = r.run.settings.filesReformatted == 1;
    return o;
}

std::string value_field(const std::string& m77tText, int line, int field)
{
    std::vector<std::string> lines = lines_of(m77tText);
    return static_cast<std::size_t>(line) < lines.size()
               ? get_nth_tab_field(lines[static_cast<std::size_t>(line)], field + 1, false)
               : "<no line>";
}

std::string m77t_line_of_27_fields()
{
    // The line ends in CR LF, so inserting two characters before its end puts a TAB and one more
    // field after the 26 columns while the line end stays last.
    std::string line = m77t({{m77tSURVEY_ID, "C"}, {m77tLAT, "1"}, {m77tLON, "2"}, {m77tPOINTID, "P1"}});
    return line.insert(line.size() - 2, "\textra");
}

}  // namespace

TEST(ConviraRecords, Hyd93WithoutDepthIsLeftOutOfHyd93AndXyzAndEmptyInMgd77t)
{
    // Arguments are latitude and longitude in millionths of a degree, then the depth in tenths of
    // a metre, with 999999 for none. The four records pair a plain sounding and a feature (2315),
    // each with and without a depth, because the writers treat those combinations differently.
    const std::string in = a93("S1", 1000000, 2000000, 999999) + a93("S1", 1000000, 2000000, 123) +
                           a93("S1", 1000000, 2000000, 4560, 2315) + a93("S1", 1000000, 2000000, 999999, 2315);
    Outcome toA93 = convert(plain(dfA93, dfA93), "in.a93", in, "out.a93");
    EXPECT_EQ(toA93.output, a93("S1", 1000000, 2000000, 123) + a93("S1", 1000000, 2000000, 4560, 2315) +
                                a93("S1", 1000000, 2000000, 999999, 2315))
        << "a feature record keeps its type and carto code, with or without a depth";
    EXPECT_NE(toA93.listed.find("1 records without a value not written"), std::string::npos) << toA93.listed;

    // XYZ has no place for a record without a value, so here the feature without a depth goes too.
    // The others come out longitude first, with 123 as 12.3 and 4560 as 456.0.
    Outcome toXyz = convert(to_xyz(dfA93, 0), "in.a93", in, "out.xyz");
    EXPECT_EQ(toXyz.output, "2.000000 1.000000 12.3\r\n2.000000 1.000000 456.0\r\n");

    // MGD77T can leave a column empty, so all four records stay: with the title line that makes
    // five lines.
    Outcome toM77t = convert(plain(dfA93, dfM77T), "in.a93", in, "out.m77t");
    ASSERT_EQ(lines_of(toM77t.output).size(), 5u);
    EXPECT_EQ(value_field(toM77t.output, 1, m77tCORR_DEPTH), "");
    EXPECT_EQ(value_field(toM77t.output, 2, m77tCORR_DEPTH), "12.3");
    EXPECT_EQ(value_field(toM77t.output, 3, m77tCORR_DEPTH), "456");
    EXPECT_EQ(value_field(toM77t.output, 4, m77tCORR_DEPTH), "");
    // Four TABs after the id, one between the positions and twenty behind them make 25, which
    // separate 26 columns.
    EXPECT_EQ(lines_of(toM77t.output)[1], "S1\t\t\t\t1\t2" + std::string(20, '\t'))
        << "all 26 columns, the empty ones too, and no TAB after the last";
}

TEST(ConviraRecords, XyzValuesTakeTheChosenSignAndUnits)
{
    // Negative depths in feet, comma-delimited.
    const std::string in = "-120.5,45.25,-4050.2\r\n-120.5,45.25,10\r\n";
    // The last argument, 2, reads negative numbers as depths below the sea. So -4050.2 ft × 0.3048
    // is 1234.50 m down, stored as 12345 tenths, and 10 ft above the sea is -3.048 m, stored as
    // -30. The id IN comes from the file name in.xyz.
    Outcome toA93 = convert(from_xyz(0, dtTOPO, dfA93, duFEET, 2), "in.xyz", in, "out.a93");
    EXPECT_EQ(toA93.output, a93("IN", 45250000, -120500000, 12345) + a93("IN", 45250000, -120500000, -30));

    // MGD77 depths are tenths of metres, whatever the XYZ file's units.
    Outcome toA77 = convert(from_xyz(0, dtTOPO, dfA77, duFEET, 2), "in.xyz", in, "out.a77");
    ASSERT_EQ(lines_of(toA77.output).size(), 2u) << toA77.listed;
    // substr counts from 0, so offset 51 is column 52, where the mgd77() calls below place the
    // same depth. The number is right-aligned in six columns.
    EXPECT_EQ(lines_of(toA77.output)[0].substr(51, 6), " 12345");
    EXPECT_EQ(lines_of(toA77.output)[1].substr(51, 6), "   -30");

    // With 1 as the last argument positive numbers are depths already: 100 fathoms × 1.8288 is
    // 182.88 m, written as 182.9.
    Outcome toM77t = convert(from_xyz(0, dtTOPO, dfM77T, duFATHOMS, 1), "in.xyz", "1,2,100\r\n", "out.m77t");
    EXPECT_EQ(value_field(toM77t.output, 1, m77tCORR_DEPTH), "182.9");

    // Travel time written from a depth: 1234.5 m is 16460 ten-thousandths of a second.
    Outcome ttime = convert(from_xyz(0, dtTTIME, dfA77), "in.xyz", "1 2 1234.5\r\n", "out.a77");
    EXPECT_EQ(lines_of(ttime.output)[0].substr(45, 6), " 16460");

    // The edge of the comma reader: the value is the rest of the line.
    Outcome comma = convert(from_xyz(0, dtTOPO, dfM77T, duMETERS, 2), "in.xyz", "-120.5,45.25,-1234.5\r\n", "out.m77t");
    EXPECT_EQ(value_field(comma.output, 1, m77tCORR_DEPTH), "1234.5");
    EXPECT_EQ(value_field(comma.output, 1, m77tLAT), "45.25");

    // With yxzOrder set the first number is the latitude. A magnetic value is no depth, so it
    // passes through without a change of sign or unit.
    Script yx = from_xyz(0, dtTOTMAG, dfM77T);
    yx.yxzOrder = true;
    Outcome swapped = convert(yx, "in.xyz", "45.25\t-120.5\t51234.5\r\n", "out.m77t");
    EXPECT_EQ(value_field(swapped.output, 1, m77tLON), "-120.5");
    EXPECT_EQ(value_field(swapped.output, 1, m77tMAG_TOT), "51234.5");
}

TEST(ConviraRecords, Mgd77ParameterChoices)
{
    // Each entry gives a column counted from 1, a width and the text to put there. Positions are
    // in 1/100,000 degree, so 4525000 is 45.25. The second record has no value for the parameters
    // tried here, so each run should write one line at most.
    const std::string rec = mgd77("CR1", " 4525000", "-12050000",
                                  {{46, 6, " 20000"},
                                   {52, 6, " 12345"},
                                   {61, 6, "512345"},
                                   {73, 6, "+99999"},
                                   {91, 7, "9801234"},
                                   {104, 5, " -456"}}) +
                            mgd77("CR1", " 4525000", "-12050000", {{46, 6, "999999"}});
    struct Case {
        TdataType param;
        const char* first;  // value of the first record; the second has none
    } cases[] = {
        {dtTTIME, "1500.0"}, {dtTOPO, "1234.5"}, {dtTOTMAG, "51234.5"}, {dtOBSGRAV, "980123.4"}, {dtFREEAIR, "-45.6"},
    };
    // The travel time is turned into a depth at 1500 m/s: 20000 ten-thousandths are 2 s, and 2 ×
    // 1500 / 2 = 1500.0 m. The other fields hold tenths, such as 9801234 for 980123.4. Comparing
    // the whole output also shows that the second record was left out.
    for (const Case& c : cases) {
        Outcome o = convert(to_xyz(dfA77, 0, c.param), "in.a77", rec, "out.xyz");
        EXPECT_EQ(o.output, std::string("-120.500000 45.250000 ") + c.first + "\r\n") << int(c.param) << o.listed;
    }
    // The first record holds +99999 here, which must count as absent despite its sign. A run that
    // finds no value to write still succeeds, with an empty output.
    Outcome none = convert(to_xyz(dfA77, 0, dtRESMAG), "in.a77", rec, "out.xyz");
    EXPECT_EQ(none.output, "") << "a signed no-value field has no value";
    EXPECT_TRUE(none.written);

    Outcome negative = convert(to_xyz(dfA77, 0, dtTTIME, duMETERS, 2), "in.a77", rec, "out.xyz");
    EXPECT_EQ(negative.output, "-120.500000 45.250000 -1500.0\r\n");

    // MGD77T holds the travel time in seconds and not in ten-thousandths, so 2.0 must give the
    // same 1500.0 m as 20000 did above.
    const std::string m77tIn = m77t_title() +
                               m77t({{m77tSURVEY_ID, "CR1"}, {m77tLAT, "1"}, {m77tLON, "2"}, {m77tBAT_TTIME, "2.0"}}) +
                               m77t({{m77tSURVEY_ID, "CR1"}, {m77tLAT, "1"}, {m77tLON, "2"}});
    Outcome fromM77t = convert(to_xyz(dfM77T, 0, dtTTIME), "in.m77t", m77tIn, "out.xyz");
    EXPECT_EQ(fromM77t.output, "2.000000 1.000000 1500.0\r\n")
        << "the title line is no record, the empty time no value";
    EXPECT_NE(fromM77t.listed.find("1 records without a value not written"), std::string::npos);
}

TEST(ConviraRecords, BadInputIsRefusedAndTheOldOutputStays)
{
    // This must not be empty, or convert() would place no old file and the comparison below would
    // prove nothing.
    const std::string old = "the file that was there before\r\n";
    // A valid record to put ahead of a bad one, so that the reader fails at record 2, after it has
    // already accepted data.
    const std::string good = a93("S1", 1, 2, 3);
    struct Case {
        const char* name;
        Script script;
        const char* inName;
        // The bad spot is made by position: offset 27 is the six-character depth of a HYD93
        // record, a binary one is 14 bytes, and an 8-byte XYZ record is three numbers, 24 bytes.
        // The last case overflows by value: 100000 m is 1000000 tenths, seven digits for six
        // columns.
        std::string content;
        const char* message;
    } cases[] = {
        {"letters in a depth", plain(dfA93, dfM77T), "in.a93", good + std::string(good).replace(27, 6, "   1x3"),
         "'1x3' is not a valid integer value"},
        {"short HYD93 record", plain(dfA93, dfM77T), "in.a93", good + good.substr(0, 30) + "\r\n",
         "HYD93 Read Error at record 2"},
        {"text past the HYD93 columns", plain(dfA93, dfM77T), "in.a93", good + good.substr(0, 37) + "  99\r\n",
         "text beyond column 37"},
        {"records after an empty line", plain(dfA93, dfM77T), "in.a93", good + "\r\n" + good,
         "empty line before this record"},
        {"truncated binary HYD93", plain(dfB93, dfA93), "in.b93", b93(1, 2, 3) + b93(1, 2, 3).substr(0, 9),
         "HYD93 Read Error at record 2: Incomplete last record (9 of 14 bytes) in in.b93"},
        {"truncated 8-byte XYZ", from_xyz(1, dtTOPO, dfA93), "in.xyz", xyd(1, 2, 3) + "abc",
         "XYZ Read Error at record 2: Incomplete last record (3 of 24 bytes) in in.xyz"},
        {"MGD77 record type", plain(dfA77, dfA93), "in.a77",
         mgd77("C", " 1", " 2") + "4" + mgd77("C", " 1", " 2").substr(1), "MGD77 Read: Bad Data Record at 2"},
        {"short MGD77 record", plain(dfA77, dfA93), "in.a77", mgd77("C", " 1", " 2").substr(0, 100) + "\r\n",
         "MGD77 Read Error at record 1"},
        {"MGD77 depth not a number", plain(dfA77, dfA93), "in.a77", mgd77("C", " 1", " 2", {{52, 6, "12 345"}}),
         "'12 345' is not a valid integer value"},
        {"MGD77 ending inside its header cards, to HYD93", plain(dfA77, dfA93), "in.a77",
         h77("C").substr(0, 2 * mgd77CardBytes), "in.a77 ends inside its header (card 3)"},
        {"MGD77T latitude", plain(dfM77T, dfA93), "in.m77t", m77t({{m77tSURVEY_ID, "C"}, {m77tLAT, "north"}}),
         "'north' is not a valid floating point value"},
        {"XYZ text", from_xyz(0, dtTOPO, dfA93), "in.xyz", "1 2 3\r\n1 2 deep\r\n", "Read Error at record 2"},
        {"survey id too long for HYD93", plain(dfM77T, dfA93), "in.m77t",
         m77t({{m77tSURVEY_ID, "CRUISE2001"}, {m77tLAT, "1"}, {m77tLON, "2"}, {m77tCORR_DEPTH, "5"}}),
         "HYD93 record does not fit"},
        {"survey id too long for MGD77", plain(dfM77T, dfA77), "in.m77t",
         m77t({{m77tSURVEY_ID, "CRUISE2001"}, {m77tLAT, "1"}, {m77tLON, "2"}}), "String Too Large:CRUISE2001"},
        {"depth too large for MGD77", from_xyz(0, dtTOPO, dfA77), "in.xyz", "1 2 100000\r\n",
         "String Too Large:1000000"},
    };
    for (Case& c : cases) {
        const std::string outName = std::string("out") + (c.script.outFormat == dfA93 ? ".a93" : ".other");
        Outcome o = convert(c.script, c.inName, c.content, outName, old);
        EXPECT_FALSE(o.written) << c.name;
        EXPECT_EQ(o.output, old) << c.name << ": a failed conversion leaves the old file";
        // front() and back() need at least one error, so this must stay an ASSERT and come before
        // them.
        ASSERT_FALSE(o.errors.empty()) << c.name;
        // The first error must give the cause, and the last one must carry the program's own
        // heading. With a single error both checks look at the same text.
        EXPECT_NE(o.errors.front().find(c.message), std::string::npos) << c.name << ": " << o.errors.front();
        EXPECT_NE(o.errors.back().find("MARVIK Convira ERROR: "), std::string::npos) << c.name;
    }
}

// Text after the 26th field is not read (the format says so; the line was
// refused): a conversion to another format says how many lines held some.
TEST(ConviraRecords, TextAfterThe26thFieldIsNotReadAndCounted)
{
    Outcome o = convert(plain(dfM77T, dfA93), "in.m77t", m77t_line_of_27_fields() + m77t_line_of_27_fields(),
                        "out.a93");
    EXPECT_TRUE(o.written) << o.listed;
    EXPECT_NE(o.listed.find("   2 lines with text beyond the last field (not converted): "), std::string::npos)
        << o.listed;
}

TEST(ConviraRecords, EmptyFilesAndEmptyLinesAtTheEnd)
{
    // An input without records is a success with an empty output, not a read error.
    Outcome emptyA93 = convert(plain(dfA93, dfB93), "in.a93", "", "out.b93");
    EXPECT_TRUE(emptyA93.written) << emptyA93.listed;
    EXPECT_EQ(emptyA93.output, "");
    EXPECT_NE(emptyA93.listed.find("0 records ReFormated"), std::string::npos);

    Outcome titleOnly = convert(plain(dfM77T, dfA93), "in.m77t", m77t_title(), "out.a93");
    EXPECT_TRUE(titleOnly.written) << titleOnly.listed;

    // Empty lines are accepted only because no record follows them; the same line between two
    // records is refused above. Latitude 1 is 1/100,000 degree, which is 10 millionths in HYD93.
    Outcome trailing = convert(plain(dfA77, dfA93), "in.a77", mgd77("C", " 1", " 2", {{52, 6, "   123"}}) + "\r\n\r\n",
                               "out.a93");
    EXPECT_TRUE(trailing.written) << trailing.listed;
    EXPECT_EQ(trailing.output, a93("C", 10, 20, 123));

    // A last record without a line end is a whole record.
    std::string last = mgd77("C", " 1", " 2", {{52, 6, "   123"}});
    // The record proper is 120 characters, so this cuts off just the CR LF.
    last.resize(120);
    Outcome noEnd = convert(plain(dfA77, dfA93), "in.a77", last, "out.a93");
    EXPECT_EQ(noEnd.output, a93("C", 10, 20, 123));
}

TEST(ConviraRecords, OutputOverAnInputIsRefused)
{
    TempDir dir;
    // The second record has no depth and would be dropped by a conversion, so a rewritten file
    // could not pass for the untouched one.
    const std::string content = a93("S1", 1, 2, 3) + a93("S1", 1, 2, 999999);
    std::string in = dir.write("data.a93", content);
    ChainRun r(plain(dfA93, dfA93));
    r.go(in, in);
    EXPECT_EQ(dir.read("data.a93"), content);
    ASSERT_FALSE(r.prompts.errors().empty());
    EXPECT_NE(r.prompts.errors().front().find("STOP! Output file is one of the input files"), std::string::npos);
}

}  // namespace marvik::convira::test
