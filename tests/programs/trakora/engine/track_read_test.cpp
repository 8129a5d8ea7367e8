/*
 * Checks the reading of MGD77T and MAG88T text files into records: scaling and rounding, the id
 * lists, column ranges and flags gathered on the way, the first map view, and the refusal of bad
 * files. The tests write small files to a temporary directory, and most read them through
 * read_primary, which opens the change log first and returns its text for comparison. A refused
 * file leaves no records behind. The last test covers the access to values by parameter code,
 * where two formats share the same four slots.
 */
#include "programs/trakora/engine/track_read.h"

#include "foundation/param_flags.h"
#include "programs/trakora/engine/track_values.h"
#include "support/bytes_read.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "programs/trakora/track_files.h"

#include <gtest/gtest.h>

namespace marvik::test {

namespace {

using trakora::TrakoraState;

// Everything one read leaves behind. The prompts live beside the state, so messages shown during
// the read can be examined afterwards together with the log text.
struct Opened {
    TrakoraState st;
    RecordingPrompts prompts;
    bool ok = false;
    std::string log;
};

// Reads `text` as the primary file `name`, with its change log open beside it.
void read_primary(Opened& o, TempDir& dir, const std::string& name, const std::string& text)
{
    o.st.primary.fileName = dir.write(name, text);
    // The format is chosen here by the ending of the name; a test picks MAG88T simply by naming
    // its file .m88t.
    o.st.primary.format = name.ends_with(".m88t") ? dfM88T : dfM77T;
    std::string why;
    ASSERT_TRUE(o.st.log.open(dir.file("x.log"), why)) << why;
    o.ok = trakora::read_primary_data(o.st);
    // Closed before reading it back, so that the whole text is in the file.
    o.st.log.close();
    o.log = dir.read("x.log");
}

}  // namespace

TEST(TrackRead, Mgd77tRecordsAreScaledRoundedAndCounted)
{
    TempDir dir;
    // The first record fills nearly all columns. The second and third are sparse on purpose: they
    // decide which flags are set, which ids are collected and what an empty column becomes.
    const std::string text =
        m77t_title() +
        m77t_line({{m77tSURVEY_ID, "S1"},
                   {m77tDATE, "20130105"},
                   {m77tTIME, "2359.3333"},
                   {m77tLAT, "12.5"},
                   {m77tLON, "190"},
                   {m77tNAV_QUALCO, "7"},
                   {m77tBAT_TTIME, "2.5"},
                   {m77tCORR_DEPTH, "1875.125"},
                   {m77tBAT_QUALCO, "0"},
                   {m77tMAG_TOT, "54000.125"},
                   {m77tMAG_DICORR, "-12.5"},
                   {m77tMAG_QUALCO, "x"},
                   {m77tGRA_OBS, "978000.5"},
                   {m77tFREEAIR, "-10.25"},
                   {m77tGRA_QUALCO, "6"},
                   {m77tLINEID, " L7 "},
                   {m77tPOINTID, "P9"}}) +
        m77t_line(
            {{m77tSURVEY_ID, "S1"}, {m77tLAT, "12.6"}, {m77tLON, "-170.5"}, {m77tBAT_TTIME, "3"}, {m77tLINEID, "L7"}}) +
        m77t_line({{m77tSURVEY_ID, "S0"}, {m77tLAT, "12.7"}, {m77tLON, "-170.25"}, {m77tLINEID, "L2"}});
    Opened o;
    read_primary(o, dir, "t.m77t", text);
    ASSERT_TRUE(o.ok) << o.prompts.last_text();
    const TrakoraState& st = o.st;
    ASSERT_EQ(record_count(st.primary.recs), 3);
    const TplotData7788 r = st.primary.recs.record(0);
    EXPECT_EQ(r.numread, 1);
    EXPECT_EQ(r.lat, 12500000);
    EXPECT_EQ(r.lon, -170000000);  // folded once
    EXPECT_EQ(r.date, 20130105);
    // HHMM with its decimals, times 10000.
    EXPECT_EQ(r.time, 23593333);
    // Quality codes 7, 0 and x are not accepted and become -127; the 6 in the gravity column is
    // kept. None of them refuses the file.
    EXPECT_EQ(r.nav_qualco, -127);
    EXPECT_EQ(r.bat_qualco, -127);
    EXPECT_EQ(r.mag_qualco, -127);
    EXPECT_EQ(r.gra_qualco, 6);
    // The travel time is there and back, so 2.5 * 1500 / 2 gives 1875 m.
    EXPECT_EQ(r.unc_depth(), -187500);   // 2.5 s at 1500 m/s, hundredths, negative down
    EXPECT_EQ(r.corr_depth(), -187512);  // halves go to the even neighbour
    // 54000.125 is 5400012.5 hundredths, and the half goes down to the even 5400012.
    EXPECT_EQ(r.mag_tot1, 5400012);
    EXPECT_EQ(r.mag_dicorr, -1250);
    // An empty column stays no data instead of becoming 0. Small fields use their own no-data
    // value.
    EXPECT_EQ(r.mag_declin, noDataSmallInt);
    EXPECT_EQ(r.gra_obs(), 97800050);
    EXPECT_EQ(r.freeair(), -1025);
    // Blanks around the id are cut off; otherwise L7 of the first two records would count as two
    // lines.
    EXPECT_EQ(r.lineid, "L7");
    EXPECT_EQ(r.pointid, "P9");
    EXPECT_EQ(r.edit_code, 0);
    EXPECT_EQ(st.primary.recs[1].mag_tot1, noDataInteger);
    EXPECT_EQ(st.primary.recs[1].date, noDataInteger);

    // Travel time in two records counts, total field in one does not.
    EXPECT_EQ(st.primary.paramFlags[pfBAT_TTIME], '1');
    EXPECT_EQ(st.primary.paramFlags[pfMAG_TOT], '0');
    EXPECT_EQ(st.primary.paramFlags[pfSURVEY_ID], '1');
    EXPECT_TRUE(st.carterEnabled);
    // Sorted by name, not in the order of the file, where S1 comes first.
    EXPECT_EQ(st.surveyIdList.items(), (std::vector<std::string>{"S0", "S1"}));
    // Slots 0 and 8 belong to the survey and line ids. Their maximum is the number of different
    // ids times 100, here two of each.
    EXPECT_EQ(st.columnMax[0], 200);
    EXPECT_EQ(st.columnMax[8], 200);
    // The deepest sounding is the minimum because depths are negative: 3 s gives 2250 m, stored as
    // -225000.
    EXPECT_EQ(st.columnMin[10], -225000);
    EXPECT_EQ(st.columnMax[10], -187500);
    // One value is enough for a range, although the flag of this column stays '0'.
    EXPECT_EQ(st.columnMin[2], 5400012);
    // A slot without any value reads as no data both ways.
    EXPECT_EQ(st.columnMin[4], noDataSmallInt);
    EXPECT_EQ(st.columnMax[4], noDataSmallInt);
    EXPECT_EQ(st.columnMin[12], 97800050);
    // The title line is not counted as a record.
    EXPECT_EQ(o.log, st.primary.fileName + ": 3 Records Input\r\n");
}

TEST(TrackRead, FirstLineWithoutTitleIsRecordOneAndBlankLinesAtTheEndAreNoRecords)
{
    TempDir dir;
    Opened o;
    // No title is written here. The blank lines hold spaces and a tab, so a line counts as blank
    // by its content and not only by its length.
    read_primary(o, dir, "t.m77t", m77t_point("A", "1", "2") + m77t_point("A", "1.5", "2") + "  \r\n\t\r\n");
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(record_count(o.st.primary.recs), 2);
    EXPECT_EQ(o.st.primary.recs[0].lat, 1000000);
    EXPECT_EQ(o.st.primary.recs[1].numread, 2);
}

// A data line with a 27th field after its 26 columns.
std::string with_27th_field(std::string line) { return line.insert(line.size() - 2, "\t-12.5"); }

// Text after the 26th field is not read (the format says so); the line was
// refused ("more than 26 fields").
TEST(TrackRead, TextAfterTheLastFieldIsNotRead)
{
    TempDir dir;
    Opened o;
    // The extra field sits on the second line, so the test also shows that the first record is
    // read normally beside it.
    read_primary(o, dir, "t.m77t", m77t_point("A", "1", "2") + with_27th_field(m77t_point("A", "1.5", "2")));
    ASSERT_TRUE(o.ok) << o.prompts.last_text();
    EXPECT_EQ(record_count(o.st.primary.recs), 2);
    EXPECT_EQ(o.st.primary.recs[1].lat, 1500000);
}

TEST(TrackRead, RefusedFilesNameTheRecordAndTheReason)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // The third line is the bad one, and the message has to give that number.
    const std::string bad = m77t_point("A", "1", "2") + m77t_point("A", "1", "2") + m77t_point("A", "4x", "2");
    // Messages are searched for as parts of the shown text, so some cases give only the reason and
    // others the whole start with the record number.
    const Case cases[] = {
        {"empty", "",
         "ERROR in Input Data File Read: 0  Primary Map Data\r\nFormat of MGD77T or MAG88T data file is Incorrect: "
         "Primary Map Data"},
        {"no tab", "SURVEY_ID LAT LON\r\n", "Format of MGD77T or MAG88T data file is Incorrect: Primary Map Data"},
        {"title only", m77t_title(),
         "ERROR in Input Data File Read: 0  Primary Map Data\r\nInput File appears to be Empty: Primary Map Data"},
        {"bad latitude", bad,
         "ERROR in Input Data File Read: 3  Primary Map Data\r\n'4x' is not a valid floating point value"},
        // A reader that stopped at the blank line would lose the records
        // after it: the file is refused, naming the record after it.
        {"blank line between records", m77t_point("A", "1", "2") + "  \r\n" + m77t_point("A", "1.5", "2"),
         "ERROR in Input Data File Read: 2  Primary Map Data\r\nempty line before this record"},
        {"empty longitude", m77t_point("A", "1", ""), "is not a valid floating point value"},
        {"bad date", m77t_point("A", "1", "2", "", "", "1200", "2013-01-05"),
         "'2013-01-05' is not a valid integer value"},
        {"diurnal too large for its field", m77t_line({{m77tLAT, "1"}, {m77tLON, "1"}, {m77tMAG_DICORR, "400"}}),
         "MAG_DICORR value out of range: 400"},
        {"no position on the map", m77t_point("A", "90", "2"), "No record of the file has a position on the map"},
    };
    // Each case gets its own directory and state, so no record, message or log line can come from
    // the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Opened o;
        read_primary(o, dir, "t.m77t", c.text);
        EXPECT_FALSE(o.ok);
        // Records read before the error are dropped too: the bad latitude comes after two good
        // lines.
        EXPECT_EQ(record_count(o.st.primary.recs), 0);
        // One beep and one message for each refused file, whatever the reason.
        EXPECT_EQ(o.prompts.beeps, 1);
        ASSERT_EQ(o.prompts.messages.size(), 1u);
        EXPECT_EQ(o.prompts.messages[0].kind, MsgKind::Error);
        EXPECT_NE(o.prompts.messages[0].text.find(c.message), std::string::npos) << o.prompts.messages[0].text;
        // The log gets the error as well, in place of the count of records.
        EXPECT_TRUE(o.log.starts_with("ERROR in Input Data File Read: ")) << o.log;
        EXPECT_TRUE(o.log.ends_with("\r\n"));
    }
}

// A file refused at its first record is read no further, however large:
// what follows the refusal (a gigabyte of nothing) is not read, neither by
// the reader nor by the save's guard taking the file's checksum.
TEST(TrackRead, ARefusalStopsReading)
{
    TempDir dir;
    // Far more than the limit checked below, so a reader that carries on after the refusal cannot
    // stay under it.
    const std::uint64_t gigabyte = std::uint64_t(1) << 30;
    for (const char* name : {"lat.m77t", "lat.m88t"}) {
        SCOPED_TRACE(name);
        Opened o;
        const bool mag88 = std::string(name).ends_with(".m88t");
        // The latitude is no number and there is no title, so the very first record is refused.
        const std::string head = mag88 ? m88t_line({{m88tSURVEY_ID, "A1"}, {m88tLAT, "north"}, {m88tLON, "-70"}})
                                       : m77t_line({{m77tSURVEY_ID, "S1"}, {m77tLAT, "north"}, {m77tLON, "-70"}});
        o.st.primary.fileName = dir.file(name);
        o.st.primary.format = mag88 ? dfM88T : dfM77T;
        // The tail is a hole in the file: the size is a gigabyte, but the data is not written out.
        write_sparse_tail(o.st.primary.fileName, head, gigabyte);
        // Taken after the file is made, so only what the read itself adds is measured.
        const std::uint64_t before = bytes_read_so_far();
        EXPECT_FALSE(trakora::read_primary_data(o.st));
        // The limit is 64 MiB, which leaves room for reading in blocks but not for running through
        // the tail.
        EXPECT_LT(bytes_read_so_far() - before, gigabyte / 16);
        EXPECT_FALSE(o.prompts.messages.empty());
    }
}

TEST(TrackRead, BoundsArePaddedIntoAFirstView)
{
    struct Case {
        const char* name;
        std::string text;
        Tlimits want;
    };
    const Case cases[] = {
        // One position: 0.02 degree square, widened to a ratio of 1, padded 5 %.
        {"one position",
         m77t_point("A", "10", "20") + m77t_point("A", "10", "20"),
         {lsORIGINAL, 10011000, 9989000, 19989000, 20011000, false}},
        // North-south line: widened in 0.01 degree steps to 0.2 degree.
        {"meridian track",
         m77t_point("A", "0", "5") + m77t_point("A", "10", "5"),
         {lsORIGINAL, 10500000, -500000, 4400000, 5600000, false}},
        // 540 degrees folds once to 180 and stays out of the bounds.
        {"longitude 540",
         m77t_point("A", "1", "2") + m77t_point("A", "1", "3") + m77t_point("A", "1", "540"),
         {lsORIGINAL, 1060000, 940000, 1950000, 3050000, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Opened o;
        read_primary(o, dir, "t.m77t", c.text);
        ASSERT_TRUE(o.ok) << o.prompts.last_text();
        EXPECT_EQ(o.st.dataLimits, c.want);
    }
}

TEST(TrackRead, FiveThousandLinesFillOneBlockExactly)
{
    TempDir dir;
    std::string text = m77t_title();
    // Latitudes rise from 0 to 4.999 so that the records differ, while the survey id is the same
    // throughout.
    for (int i = 0; i < 5000; ++i) text += m77t_point("A", std::to_string(i / 1000.0), "2", "", "", "1200", "20130105");
    Opened o;
    read_primary(o, dir, "t.m77t", text);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(record_count(o.st.primary.recs), 5000);
    // The last record of the full block must be there with its number; an error at the block's
    // edge would show here.
    EXPECT_EQ(o.st.primary.recs[4999].numread, 5000);

    // Reading again gives the same lists, not doubled ones.
    ASSERT_TRUE(trakora::read_primary_data(o.st));
    EXPECT_EQ(o.st.surveyIdList.count(), 1);
    // One survey id gives 100. If the second read added to the old list, the count or this maximum
    // would grow.
    EXPECT_EQ(o.st.columnMax[0], 100);
}

// The line id and fiducial are held for the record editor; the line-id list
// and its colour slot stay MGD77T's alone.
TEST(TrackRead, Mag88tReadsTheMagneticComponentsAndTheIdsForTheEditor)
{
    TempDir dir;
    // Written twice into the file, since a column flag needs a value in more than one record.
    const std::string line = m88t_line({{m88tSURVEY_ID, "AIR1"},
                                        {m88tDATE, "19990101"},
                                        {m88tTIME, "120507.25"},
                                        {m88tLAT, "45"},
                                        {m88tLON, "-100"},
                                        {m88tLINEID, "L1"},
                                        {m88tFIDUCIAL, "F7"},
                                        {m88tNAV_QUALCO, "2"},
                                        {m88tMAG_TOTOBS, "55000"},
                                        {m88tMAG_DECLIN, "-12.34"},
                                        {m88tMAG_HORIZ, "20000"},
                                        {m88tMAG_X_NRTH, "19000"},
                                        {m88tMAG_Y_EAST, "-300.5"},
                                        {m88tMAG_Z_VERT, "50000"},
                                        {m88tMAG_INCLIN, "70.01"},
                                        {m88tMAG_QUALCO, "1"}});
    Opened o;
    read_primary(o, dir, "a.m88t", m88t_title() + line + line);
    ASSERT_TRUE(o.ok) << o.prompts.last_text();
    const TplotData7788 r = o.st.primary.recs.record(1);
    // MAG88T times are HHMMSS with two decimals, so the factor is 100, where MGD77T uses 10000.
    EXPECT_EQ(r.time, 12050725);
    EXPECT_EQ(r.mag_tot1, 5500000);
    EXPECT_EQ(r.mag_declin, -1234);
    EXPECT_EQ(r.mag_inclin, 7001);
    // The components lie in the slots that hold depths and gravity in an MGD77T record.
    EXPECT_EQ(r.mag_horiz(), 2000000);
    EXPECT_EQ(r.mag_y_east(), -30050);
    EXPECT_EQ(r.nav_qualco, 2);
    // This format has no depth quality code here, so the field keeps the value for no code.
    EXPECT_EQ(r.bat_qualco, -127);
    EXPECT_EQ(r.lineid, "L1");
    EXPECT_EQ(r.pointid, "F7");
    EXPECT_EQ(o.st.lineIdList.count(), 0);
    // The slot stays at 0 although both records carry a line id, which agrees with the empty list
    // above. The flag for the column is set all the same.
    EXPECT_EQ(o.st.columnMax[8], 0);
    EXPECT_EQ(o.st.columnMin[4], -1234);
    EXPECT_EQ(o.st.primary.paramFlags[pfMAG_DECLIN], '1');
    EXPECT_EQ(o.st.primary.paramFlags[pfLINEID], '1');
    EXPECT_FALSE(o.st.carterEnabled);
}

TEST(TrackRead, ReferenceRecordsCarryTheirValuesAndAreMarkedReference)
{
    TempDir dir;
    const std::string line = m88t_line(
        {{m88tSURVEY_ID, "R"}, {m88tLAT, "45"}, {m88tLON, "200"}, {m88tMAG_TOTOBS, "51000.5"}});
    TrakoraState st;
    RecordingPrompts prompts;
    // The title comes again between the records, as in files joined end to end. It is passed over
    // and leaves three records, not four.
    st.reference.fileName = dir.write("r.m88t", m88t_title() + line + m88t_title() + line + line);
    st.reference.format = dfM88T;
    ASSERT_TRUE(trakora::read_reference_data(st)) << prompts.last_text();
    ASSERT_EQ(record_count(st.reference.recs), 3);
    // 200 degrees east is folded to -160, as in the primary file.
    EXPECT_EQ(st.reference.recs[2].lon, -160000000);
    EXPECT_EQ(st.reference.recs[2].mag_tot1, 5100050);
    // The edit code -127 tells a reference record from a primary one, whose code is 0 after
    // reading.
    EXPECT_EQ(st.reference.recs[2].edit_code, -127);
    EXPECT_EQ(st.reference.paramFlags[pfMAG_TOT], '1');
    // The two sets are separate: reading reference data leaves the primary records empty.
    EXPECT_EQ(record_count(st.primary.recs), 0);

    // A refused reference file says so and writes no change log.
    st.reference.fileName = dir.write("e.m77t", m77t_title());
    // The format has to be changed with the file name, since it is a field of its own and is not
    // taken from the ending here.
    st.reference.format = dfM77T;
    EXPECT_FALSE(trakora::read_reference_data(st));
    EXPECT_EQ(prompts.last_text(),
              "ERROR in Input Data File Read: 0  Reference Data\r\nInput File appears to be Empty: Reference Data\r\n"
              "File: " +
                  st.reference.fileName);
}

TEST(TrackValues, ParameterCodesReadTheirFields)
{
    TplotData7788 r;
    // Four different numbers, so that a code reading the wrong slot shows at once. The table lists
    // the two codes for each slot, one for each format.
    r.tail = {1, 2, 3, 4};
    r.mag_tot1 = 5;
    r.mag_tot2 = 6;
    r.mag_res = 7;
    r.mag_declin = noDataSmallInt;
    r.mag_inclin = -9;
    r.mag_dicorr = 10;
    const std::pair<TdataType, std::int32_t> table[] = {{dtTTIME, 1},
                                                        {dtMAGHORIZ, 1},
                                                        {dtTOPO, 2},
                                                        {dtMAGXNRTH, 2},
                                                        {dtOBSGRAV, 3},
                                                        {dtMAGYEAST, 3},
                                                        {dtFREEAIR, 4},
                                                        {dtMAGZVERT, 4},
                                                        {dtTOTMAG, 5},
                                                        {dtTOTMAGOBS, 5},
                                                        {dtTOTMAG2, 6},
                                                        {dtTOTMAGCOR, 6},
                                                        {dtRESMAG, 7},
                                                        {dtMAGDECLIN, noDataInteger},
                                                        {dtMAGINCLIN, -9},
                                                        {dtMAGDICORR, 10},
                                                        {dtSURVID, noDataInteger},
                                                        {dtLINEID_PTID, noDataInteger}};
    for (const auto& [code, want] : table) {
        EXPECT_EQ(trakora::record_value(r, code), want) << int(code);
        EXPECT_EQ(trakora::has_value_field(code), code != dtSURVID && code != dtLINEID_PTID) << int(code);
        // The two id codes have a slot as well, though they have no value field: the ids are
        // collected in their own range columns.
        EXPECT_EQ(trakora::value_slot(code) >= 0, true) << int(code);
    }
    // Each field is cleared with the no-data value of its own width: the small one for the
    // inclination, the wide one for free air.
    trakora::clear_value(r, dtMAGINCLIN);
    trakora::clear_value(r, dtFREEAIR);
    EXPECT_EQ(r.mag_inclin, noDataSmallInt);
    EXPECT_EQ(r.freeair(), noDataInteger);
    // Hundredths become units without needless zeros: -1050000 is printed without a decimal point
    // and 1250 with one decimal.
    EXPECT_EQ(trakora::hundredths_text(-1050000), "-10500");
    EXPECT_EQ(trakora::hundredths_text(1250), "12.5");
}

}  // namespace marvik::test
