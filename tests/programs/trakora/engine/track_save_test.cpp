/*
 * Checks that saving track edits is exact and loses nothing, by running real saves in a temporary
 * folder or on a small test disk and comparing the bytes left behind. A test writes an input file,
 * opens it through open_primary, changes records in the TrakoraState, queues the user's answers in
 * RecordingPrompts and then calls save_file_changes. The state carries the records, the noted
 * edits, the pending depth corrections and the log from one step to the next, so answers and edits
 * must be in place before the save. Refused saves are checked as closely as good ones: the input
 * stays as it was found and the noted edits stay in the state, so that the same save can be tried
 * again.
 */
#include "programs/trakora/engine/track_save.h"

#include "foundation/system.h"
#include "foundation/textio.h"
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/track_read.h"
#include "support/commit_fault.h"
#include "support/recording_prompts.h"
#include "support/reference_tools.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "programs/trakora/track_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace marvik::test {

namespace {

namespace fs = std::filesystem;
using trakora::TrakoraState;

// Lists one folder without descending, so a subfolder counts as a single name. Comparing the whole
// set, rather than looking for one file, also catches a leftover temporary file or an unwanted
// backup.
std::set<std::string> names_in(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A line as the save rebuilds it: every column, the empty ones too, and no
// TAB after the last (as m77t_line and m88t_line build them).
std::string rebuilt(std::string line) { return line; }

// The title line a save writes: the column names joined by TAB, no TAB after
// the last, as every other writer of the suite writes it.
std::string saved_m77t_title()
{
    // The first name is a literal and the loop starts at 1, so entry 0 of the column table is
    // never used here. Starting at 1 also puts each TAB before a name, which leaves none after the
    // last.
    std::string t = "SURVEY_ID";
    for (std::size_t i = 1; i < Mgd77tColumnNames.size(); ++i) t.append("\t").append(Mgd77tColumnNames[i]);
    return t + "\r\n";
}
std::string saved_m88t_title()
{
    // Built in the same way from the MAG88T table, again with the literal in place of entry 0.
    std::string t = "SURVEY_ID";
    for (std::size_t i = 1; i < Mag88tColumnNames.size(); ++i) t.append("\t").append(Mag88tColumnNames[i]);
    return t + "\r\n";
}

// Opens `path` as the primary file with its change log, as File > Open does.
void open_primary(TrakoraState& st, const std::string& path)
{
    // The format follows the extension: .m88t gives dfM88T and every other name is taken as
    // dfM77T. The log takes the data file's stem, so x.m77t gets x.log, which is why the folder
    // listings below include a log. The helper returns void because the ASSERT macros need that.
    st.primary.fileName = path;
    st.primary.format = path.ends_with(".m88t") ? dfM88T : dfM77T;
    std::string why;
    ASSERT_TRUE(st.log.open(path_stem(path) + ".log", why)) << why;
    ASSERT_TRUE(trakora::read_primary_data(st));
}

}  // namespace

// Puts five records through one save, one for each treatment: untouched, edited by hand, deleted,
// depth corrected, and depth correction failed. The output must mix copied and rebuilt lines in
// the input's order.
TEST(TrackSave, EditedLinesAreRebuiltAndTheRestCopiedByteForByte)
{
    TempDir dir;
    // The leading space in the latitude and the trailing zeros are deliberate. A rebuilt line
    // would write the field as 54000.5, so finding 54000.50 in the output proves that the line was
    // copied and not formatted again.
    const std::string unedited = m77t_line({{m77tSURVEY_ID, "S1"},
                                            {m77tDATE, "20130105"},
                                            {m77tTIME, "1200"},
                                            {m77tLAT, " 10.000"},
                                            {m77tLON, "20"},
                                            {m77tMAG_TOT, "54000.50"}});
    // This input has no title line, yet the expected output starts with one: the save adds it.
    const std::string original =
        unedited +
        m77t_line({{m77tSURVEY_ID, "S1"},
                   {m77tDATE, "20130105"},
                   {m77tTIME, "1201"},
                   {m77tLAT, "10.5"},
                   {m77tLON, "20.5"},
                   {m77tMAG_TOT, "54000.5"},
                   {m77tLINEID, "L1"},
                   {m77tPOINTID, "P2"}}) +
        m77t_point("S1", "10.75", "20.75") +
        m77t_line({{m77tSURVEY_ID, "S1"},
                   {m77tLAT, "11"},
                   {m77tLON, "21"},
                   {m77tBAT_TTIME, "1.6"},
                   {m77tCORR_DEPTH, "1200"},
                   {m77tBAT_CPCO, "1"},
                   {m77tPOINTID, "P4"}}) +
        m77t_line({{m77tSURVEY_ID, "S1"}, {m77tLAT, "11.5"}, {m77tLON, "21.5"}, {m77tBAT_TTIME, "0.1"}});
    const std::string path = dir.write("x.m77t", original);
    TrakoraState st;
    RecordingPrompts rp;
    open_primary(st, path);
    ASSERT_EQ(record_count(st.primary.recs), 5);
    // The record is noted as edited before its values change. This call is what makes it count as
    // a changed record; assigning to its fields alone does not.
    add_edited_orig(st, 1);
    TplotValues7788& edited = st.primary.recs[1];
    // Values are stored as scaled integers: 10250000 is latitude 10.25 in millionths of a degree,
    // and 5432150 is 54321.5 in hundredths.
    edited.lat = 10250000;
    edited.mag_tot1 = 5432150;
    edited.nav_qualco = 3;
    edited.edit_code = 1;
    // Deleting does not shift the records while the edits are pending: indexes 3 and 4 below still
    // mean the fourth and fifth lines of the input.
    delete_record(st, 2);
    // Depths are held as negative hundredths, so -123456 is written as 1234.56 and -7500 as 75.
    // The edit_code goes out in the BAT_CPCO column, where 63 replaces the 1 that was read.
    st.primary.recs[3].corr_depth() = -123456;
    st.primary.recs[3].edit_code = 63;
    st.primary.recs[4].corr_depth() = -7500;
    st.primary.recs[4].edit_code = 97;
    // The two depth changes are registered here and not through add_edited_orig, so the summary
    // counts them on their own lines and not among the edited field values.
    st.pending.carter_set(3, trakora::PendingChanges::carterCorrected, -123456);
    st.pending.carter_set(4, trakora::PendingChanges::carterFailed, -7500);

    // The answer has to be queued before the save, which asks during its run whether to keep the
    // original data. Yes leads to the x_0.m77t backup checked below.
    rp.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(trakora::save_file_changes(st)) << rp.last_text();
    // Closed before the log is read back, so that its text is complete in the file.
    st.log.close();

    const std::string expected = saved_m77t_title() + unedited +
                                 rebuilt(m77t_line({{m77tSURVEY_ID, "S1"},
                                                    {m77tDATE, "20130105"},
                                                    {m77tTIME, "1201"},
                                                    {m77tLAT, "10.25"},
                                                    {m77tLON, "20.5"},
                                                    {m77tNAV_QUALCO, "3"},
                                                    {m77tMAG_TOT, "54321.5"},
                                                    {m77tLINEID, "L1"},
                                                    {m77tPOINTID, "P2"}})) +
                                 rebuilt(m77t_line({{m77tSURVEY_ID, "S1"},
                                                    {m77tLAT, "11"},
                                                    {m77tLON, "21"},
                                                    {m77tBAT_TTIME, "1.6"},
                                                    {m77tCORR_DEPTH, "1234.56"},
                                                    {m77tBAT_CPCO, "63"},
                                                    {m77tPOINTID, "P4"}})) +
                                 rebuilt(m77t_line({{m77tSURVEY_ID, "S1"},
                                                    {m77tLAT, "11.5"},
                                                    {m77tLON, "21.5"},
                                                    {m77tBAT_TTIME, "0.1"},
                                                    {m77tCORR_DEPTH, "75"},
                                                    {m77tBAT_CPCO, "97"}}));
    EXPECT_EQ(dir.read("x.m77t"), expected);
    // The backup must equal the input byte for byte, without the title line that the corrected
    // file gained.
    EXPECT_EQ(dir.read("x_0.m77t"), original);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"x.m77t", "x_0.m77t", "x.log"}));

    ASSERT_FALSE(rp.messages.empty());
    // Five records read less one deleted gives the four output. Only index 1 counts as edited;
    // indexes 3 and 4 appear as one correction and one failure.
    const std::string summary =
        "\r\n\r\n4 Records Output\r\n1 Records had Field Values Edited\r\n1 Records Deleted"
        "\r\n\r\n1 Depths Corrected w/ Carters Tables\r\n1 Carters Correction Failures (1500 m/sec used)";
    // The message gives the data file's full path but only the bare name of the log.
    EXPECT_TRUE(rp.said("File Changes Saved as:\r\n" + path + summary +
                        "\r\n\r\nLog File: x.log\r\n\r\nSave Original File Data?"));
    EXPECT_EQ(rp.last_text(), "UnChanged Input File Data Saved as: " + dir.file("x_0.m77t"));
    const std::string log = dir.read("x.log");
    EXPECT_NE(log.find(path + ": 5 Records Input\r\n" + summary), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("UnChanged Input File Data Saved as: " + dir.file("x_0.m77t") + "\r\n")) << log;
    // A successful save clears the noted changes. Adding the four counts checks them together, as
    // the sum is zero only when none is left.
    EXPECT_EQ(st.edits.changed_count() + st.edits.deleted_count() + st.pending.carter_corrections() +
                  st.pending.carter_failures(),
              0);

    // The corrected file reads back with the corrections.
    TrakoraState again;
    // A fresh state is used so that the values can only come from the file. The old index 3 is now
    // index 2, because the deleted record is gone, and the depth regains its negative sign on
    // reading.
    again.primary.fileName = path;
    again.primary.format = dfM77T;
    ASSERT_TRUE(trakora::read_primary_data(again));
    ASSERT_EQ(record_count(again.primary.recs), 4);
    EXPECT_EQ(again.primary.recs[1].mag_tot1, 5432150);
    EXPECT_EQ(again.primary.recs[2].corr_depth(), -123456);
}

// The first record is never marked as edited, yet its longitude 200 is written as 200 - 360 =
// -160. The fold therefore does not depend on an edit.
TEST(TrackSave, Mag88tLongitudesAreFoldedAndEmptyValuesWrittenEmpty)
{
    TempDir dir;
    const std::string far = m88t_line({{m88tSURVEY_ID, "A"},
                                       {m88tLAT, "45"},
                                       {m88tLON, "200"},
                                       {m88tLINEID, "L9"},
                                       {m88tFIDUCIAL, "F1"},
                                       {m88tMAG_TOTOBS, "50000"},
                                       {m88tMAG_DECLIN, "5"}});
    const std::string near = m88t_line(
        {{m88tSURVEY_ID, "A"}, {m88tLAT, "45.5"}, {m88tLON, "10"}, {m88tMAG_DECLIN, "5"}, {m88tMAG_QUALCO, "2"}});
    const std::string path = dir.write("a.m88t", m88t_title() + far + near);
    TrakoraState st;
    RecordingPrompts rp;
    open_primary(st, path);
    add_edited_orig(st, 1);
    // The no-data value must come out as an empty column and not as a number. The expected line
    // simply leaves MAG_DECLIN out, while the quality code after it keeps its place.
    st.primary.recs[1].mag_declin = noDataSmallInt;
    st.primary.recs[1].edit_code = 1;
    rp.answers = {MsgAnswer::No};
    ASSERT_TRUE(trakora::save_file_changes(st)) << rp.last_text();
    EXPECT_EQ(dir.read("a.m88t"),
              saved_m88t_title() +
                  rebuilt(m88t_line({{m88tSURVEY_ID, "A"},
                                     {m88tLAT, "45"},
                                     {m88tLON, "-160"},
                                     {m88tLINEID, "L9"},
                                     {m88tFIDUCIAL, "F1"},
                                     {m88tMAG_TOTOBS, "50000"},
                                     {m88tMAG_DECLIN, "5"}})) +
                  rebuilt(
                      m88t_line({{m88tSURVEY_ID, "A"}, {m88tLAT, "45.5"}, {m88tLON, "10"}, {m88tMAG_QUALCO, "2"}})));
    // No keeps no backup.
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"a.m88t", "a.log"}));
}

TEST(TrackSave, BackupTakesTheFirstFreeNumberAndTheHeaderIsCopied)
{
    TempDir dir;
    const std::string path = dir.write("x.m77t", m77t_point("S", "1", "2"));
    dir.write("x_0.m77t", "older");
    dir.write("x_1.m77t", "older");
    // Numbers 0 and 1 are taken by data files, so 2 is the first free one.
    EXPECT_EQ(trakora::first_free_backup(path), dir.file("x_2.m77t"));
    dir.write("x.hdr", "header");
    // No x_2.m77t exists, but a header with that number does. A number must be free for both files
    // of the pair, otherwise the older header would be overwritten, so the answer moves on to 3.
    dir.write("x_2.hdr", "older header");
    EXPECT_EQ(trakora::first_free_backup(path), dir.file("x_3.m77t"));

    TrakoraState st;
    RecordingPrompts rp;
    open_primary(st, path);
    // Deleting the only record is the empty case: the save still succeeds and leaves a file that
    // holds just the title line.
    delete_record(st, 0);
    rp.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(trakora::save_file_changes(st)) << rp.last_text();
    EXPECT_EQ(dir.read("x.m77t"), saved_m77t_title());
    EXPECT_EQ(dir.read("x_3.m77t"), m77t_point("S", "1", "2"));
    EXPECT_EQ(dir.read("x_3.hdr"), "header");
    EXPECT_EQ(dir.read("x.hdr"), "header");
    EXPECT_EQ(dir.read("x_2.hdr"), "older header");
}

// The corrected file and the header's copy beside the backup take their
// names as one set: when the copy cannot be put in place the save fails and
// leaves the data file and its header as they were, never a backup without
// its header. A folder standing under a backup header's name takes that
// number away, as a file does.
TEST(TrackSave, AHeaderCopyThatCannotTakeItsNameLeavesTheDataFileAsItWas)
{
    TempDir dir;
    const std::string original = m77t_point("S", "1", "2") + m77t_point("S", "3", "4");
    const std::string path = dir.write("x.m77t", original);
    dir.write("x.hdr", "header");
    // Creating the nested path makes x_0.hdr itself a folder that is not empty.
    fs::create_directories(dir.file("x_0.hdr/inside"));
    EXPECT_EQ(trakora::first_free_backup(path), dir.file("x_1.m77t"));

    TrakoraState st;
    RecordingPrompts rp;
    open_primary(st, path);
    delete_record(st, 0);
    rp.answers = {MsgAnswer::Yes};
    {
        // The fault lasts only as long as this block, and its name matches the header copy due
        // beside backup number 1. The later save therefore runs without it.
        CommitFault fault("/x_1.hdr");
        EXPECT_FALSE(trakora::save_file_changes(st));
    }
    EXPECT_TRUE(rp.said("Save File Changes ERROR: ")) << rp.last_text();
    EXPECT_TRUE(rp.said("Cannot create " + dir.file("x_1.hdr"))) << rp.last_text();
    EXPECT_TRUE(rp.said("Original File Data Exists as: " + path)) << rp.last_text();
    EXPECT_EQ(dir.read("x.m77t"), original);
    EXPECT_EQ(dir.read("x.hdr"), "header");
    // Neither x_1.m77t nor a temporary file may remain; x_0.hdr in this list is the folder made
    // above.
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"x.m77t", "x.hdr", "x_0.hdr", "x.log"}));
    EXPECT_EQ(st.primary.fileName, path);
    // The deletion is still noted after the failure, which lets the second save below work without
    // repeating the edit.
    EXPECT_EQ(st.edits.deleted_count(), 1);

    // With the disk sound again the same changes save, the header's copy
    // beside the backup.
    ASSERT_TRUE(trakora::save_file_changes(st)) << rp.last_text();
    EXPECT_EQ(dir.read("x.m77t"), saved_m77t_title() + m77t_point("S", "3", "4"));
    EXPECT_EQ(dir.read("x_1.m77t"), original);
    EXPECT_EQ(dir.read("x_1.hdr"), "header");
}

// A header named in capitals (x.HDR) is the one the grid reader finds: it
// is copied beside the backup under the same extension, and a backup number
// whose header exists in either letter case is passed over.
TEST(TrackSave, CapitalHeaderIsCopiedBesideTheBackup)
{
    TempDir dir;
    const std::string path = dir.write("x.m77t", m77t_point("S", "1", "2"));
    dir.write("x.HDR", "header");
    dir.write("x_0.hdr", "older header");
    // The source header is x.HDR, but the lower-case x_0.hdr still blocks number 0.
    EXPECT_EQ(trakora::first_free_backup(path), dir.file("x_1.m77t"));

    TrakoraState st;
    RecordingPrompts rp;
    open_primary(st, path);
    delete_record(st, 0);
    rp.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(trakora::save_file_changes(st)) << rp.last_text();
    EXPECT_EQ(dir.read("x_1.m77t"), m77t_point("S", "1", "2"));
    // The exact names matter here: the copy must be x_1.HDR, keeping the capitals of its source.
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"x.m77t", "x.HDR", "x_0.hdr", "x_1.m77t", "x_1.HDR", "x.log"}));
    EXPECT_EQ(dir.read("x_1.HDR"), "header");
}

// A file as GMT writes it, its header at the top: read past the header, and
// saved with the header at the top as it was; with GMT at hand, GMT reads the
// save with the edit.
TEST(TrackSave, HeaderAtTheTopIsKeptAndTheSaveIsReadByGmt)
{
    TempDir dir;
    // The header is two lines, its own title and one line of values, and stands before the column
    // title. Neither may be counted as a record, which the count of 2 after opening confirms.
    const std::string header = h77t_title_line() + "\r\nTRAK0001\tMGD77T\t\t\t20200201\r\n";
    const std::string first = m77t_line({{m77tSURVEY_ID, "TRAK0001"},
                                         {m77tTIMEZONE, "0"},
                                         {m77tDATE, "20130105"},
                                         {m77tTIME, "1200"},
                                         {m77tLAT, "10"},
                                         {m77tLON, "20"},
                                         {m77tMAG_TOT, "54000.5"},
                                         {m77tFREEAIR, "12.5"},
                                         {m77tPOINTID, "P1"}});
    const std::string second = m77t_line({{m77tSURVEY_ID, "TRAK0001"},
                                          {m77tTIMEZONE, "0"},
                                          {m77tDATE, "20130105"},
                                          {m77tTIME, "1201"},
                                          {m77tLAT, "10.5"},
                                          {m77tLON, "20.5"},
                                          {m77tMAG_TOT, "54001.5"},
                                          {m77tFREEAIR, "13.5"},
                                          {m77tPOINTID, "P2"}});
    const std::string path = dir.write("TRAK0001.m77t", header + saved_m77t_title() + first + second);
    TrakoraState st;
    RecordingPrompts rp;
    open_primary(st, path);
    ASSERT_EQ(record_count(st.primary.recs), 2);
    // Deleting the first record makes the save a real change while the second line can still be
    // compared exactly as it was written.
    delete_record(st, 0);
    rp.answers = {MsgAnswer::No};
    ASSERT_TRUE(trakora::save_file_changes(st)) << rp.last_text();
    st.log.close();
    EXPECT_EQ(dir.read("TRAK0001.m77t"), header + saved_m77t_title() + second);

    // The byte comparison comes before this check, so it is made whether or not the tool is found.
    REQUIRE_TOOL("gmt");
    // GMT takes a line after the header for a record, the title too; it reads
    // the save without its title line.
    Mgd77List g = mgd77list_m77t(path, dir.write("TRAK0001.h77t", header), "atime,lat,lon,mtf1,faa,sspn,id");
    EXPECT_EQ(g.run.err, "");
    // One row is left after the deletion. Date 20130105 and time 1201 in timezone 0 become
    // 2013-01-05T12:01:00.
    EXPECT_EQ(g.rows, (ToolRows{{"2013-01-05T12:01:00", "10.5", "20.5", "54001.5", "13.5", "P2", "TRAK0001"}}));
}

// Each case opens a two-record file, rewrites it behind the program's back and then saves. It runs
// once with the fingerprint from the open and once without, so both lines of defence are
// exercised.
TEST(TrackSave, AFileChangedSinceItWasReadIsLeftAsItIs)
{
    const std::string a = m77t_point("S", "1", "2"), b = m77t_point("S", "1.5", "2.5");
    // The reason and record number apply only to the runs without a fingerprint; with one, the
    // message is the same for every case and the record is 0.
    struct Case {
        const char* what;
        std::string changed;
        const char* reason;
        int record;
    };
    // Two records were read. One remaining line fails at record 1, a third line fails at record 3,
    // and the comma in the second line fails at record 2. That second line belongs to the deleted
    // record, so a deleted line is still checked.
    const Case cases[] = {
        {"shorter", a, "fewer records than were read", 1},
        {"longer", a + b + b, "more records than were read", 3},
        {"longitude no number", a + m77t_point("S", "1.5", "2,5"), "'2,5' is not a valid floating point value", 2},
    };
    // The save refuses the changed file before it reads a line; without
    // what the open noted of the file, the reading itself still refuses it.
    for (const bool noted : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (noted ? "" : ", nothing noted at the open"));
            TempDir dir;
            const std::string path = dir.write("x.m77t", a + b);
            TrakoraState st;
            RecordingPrompts rp;
            open_primary(st, path);
            // An empty fingerprint turns off the early comparison, so the save goes on to read the
            // lines and must find the mismatch there.
            if (!noted) st.primary.fingerprint = {};
            delete_record(st, 1);
            dir.write("x.m77t", c.changed);
            EXPECT_FALSE(trakora::save_file_changes(st));
            EXPECT_EQ(rp.beeps, 1);
            EXPECT_EQ(rp.last_text().rfind("Save File Changes ERROR: \r\n", 0), 0u) << rp.last_text();
            EXPECT_TRUE(rp.said(noted ? "has changed since it was opened; nothing was written." : c.reason))
                << rp.last_text();
            // Record 0 shows that the save stopped before reaching a line.
            EXPECT_TRUE(rp.said("  Record:" + std::to_string(noted ? 0 : c.record) +
                                "\r\nOriginal File Data Exists as: " + path));
            // The changed content must survive: the save may not put back what it had read
            // earlier.
            EXPECT_EQ(dir.read("x.m77t"), c.changed);
            EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"x.m77t", "x.log"}));
            EXPECT_EQ(st.edits.deleted_count(), 1);
            EXPECT_EQ(st.primary.fileName, path);
        }
}

TEST(TrackSave, AFullDiskLosesNothing)
{
    TempDir dir;
    SmallDisk disk(dir.path() / "disk", 256 * 1024);
    REQUIRE_DISK(disk);
    std::string original;
    // The values alone take 31 characters a line, so 1500 lines are over 46,000 bytes, far more
    // than the 16 KiB left free later. The output therefore cannot fit.
    for (int i = 0; i < 1500; ++i)
        original += m77t_point("SURVEY", std::to_string(10 + i / 1000.0), "20", "1500.5", "54000.25");
    const std::string path = (disk.path() / "d.m77t").string();
    ASSERT_TRUE(write_file_replacing(path, original));
    TrakoraState st;
    RecordingPrompts rp;
    open_primary(st, path);
    add_edited_orig(st, 6);
    st.primary.recs[6].corr_depth() = -100;
    st.primary.recs[6].edit_code = 1;
    // The space is taken only after the open, so that the input and the log are already on the
    // disk and the save is the step that runs out.
    ASSERT_TRUE(disk.leave_free(16 * 1024));
    EXPECT_FALSE(trakora::save_file_changes(st));
    EXPECT_TRUE(rp.said("No space left on device")) << rp.last_text();
    std::string kept;
    ASSERT_TRUE(read_file(path, kept));
    EXPECT_EQ(kept, original);
    std::set<std::string> names = names_in(disk.path());
    names.erase(".filler");
    // Names starting with a dot are tolerated. Under a visible name, only the data file and its
    // log may exist, so a half-written result cannot pass for a finished one.
    for (const std::string& n : names) EXPECT_TRUE(n == "d.m77t" || n == "d.log" || n.starts_with(".")) << n;
    EXPECT_FALSE(fs::exists(disk.path() / "d_0.m77t"));
    EXPECT_EQ(st.edits.changed_count(), 1);

    // With room again the same changes save.
    disk.release();
    // No edit is repeated before this save; it relies on the change still noted after the failure.
    rp.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(trakora::save_file_changes(st)) << rp.last_text();
    ASSERT_TRUE(read_file((disk.path() / "d_0.m77t").string(), kept));
    EXPECT_EQ(kept, original);
}

TEST(TrackSave, AReadOnlyFolderAsksForAnotherName)
{
    TempDir dir;
    SmallDisk disk(dir.path() / "disk", 64 * 1024);
    REQUIRE_DISK(disk);
    const std::string original = m77t_point("S", "1", "2") + m77t_point("S", "1.5", "2");
    const std::string path = (disk.path() / "d.m77t").string();
    ASSERT_TRUE(write_file_replacing(path, original));
    TrakoraState st;
    RecordingPrompts rp;
    open_primary(st, path);
    delete_record(st, 0);
    st.log.close();  // a disk with a file open for writing stays writable
    ASSERT_TRUE(disk.make_read_only());

    // Cancel: nothing written, nothing lost.
    EXPECT_FALSE(trakora::save_file_changes(st));
    // No file answer has been queued yet, which acts as Cancel. The save asks for a name once and
    // then gives up.
    ASSERT_EQ(rp.fileRequests.size(), 1u);
    EXPECT_EQ(rp.fileRequests[0].caption, "Save New File As:");
    EXPECT_EQ(rp.fileRequests[0].filter, "MARVIK files (*.m77t)|*.m77t");
    EXPECT_EQ(st.edits.deleted_count(), 1);

    // The data file's own name and the reference track's (by any spelling)
    // are refused; a name without an extension gets it.
    fs::create_directory(dir.path() / "out");
    const std::string reference = dir.write("out/ref.m77t", m77t_point("R", "3", "4"));
    // Only the reference's file name is set, with no records loaded, as the name is all that the
    // comparison needs.
    st.reference.fileName = reference;
    // The answers are used in order: the data file itself, then the reference spelled with an
    // extra "./", then a usable name without an extension, which becomes e.m77t. The first two
    // each cause a STOP message and another request.
    rp.fileAnswers = {path, dir.file("out/./ref.m77t"), dir.file("out/e")};
    ASSERT_TRUE(trakora::save_file_changes(st)) << rp.last_text();
    int stops = 0;
    for (const auto& m : rp.messages) stops += m.text == "STOP! New file is the same as old file";
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(dir.read("out/ref.m77t"), m77t_point("R", "3", "4"));
    EXPECT_TRUE(rp.said("File Changes Saved as:\r\n" + dir.file("out/e.m77t") +
                        "\r\nOriginal File Data Exists as: \r\n" + path));
    // After saving under a new name, the state points to the new file, so later work no longer
    // refers to the read-only one.
    EXPECT_EQ(st.primary.fileName, dir.file("out/e.m77t"));
    EXPECT_EQ(dir.read("out/e.m77t"), saved_m77t_title() + m77t_point("S", "1.5", "2"));
    std::string kept;
    // The original can still be read on the read-only disk, and it keeps both records, while the
    // new file holds only the second.
    ASSERT_TRUE(read_file(path, kept));
    EXPECT_EQ(kept, original);
}

}  // namespace marvik::test
