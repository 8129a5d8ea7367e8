/*
 * Checks how pending corrections in a BathyraState's edit log reach the data file through
 * save_file_changes, and what stays behind when the save fails or is cancelled. A typical test
 * writes a small file into a temporary folder, builds a state with state_for, logs entries with
 * add_edit or add_new, queues answers in a RecordingPrompts and then saves. The result is judged
 * by the bytes written, the names left in the folder, the text of the change log and the entries
 * still pending. Entry values are in hundredths with depths negative, and entry positions are in
 * millionths of a degree, so expected bytes must be converted to the units of the format under
 * test.
 */
#include "foundation/binio.h"
#include "foundation/numtext.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "formats/hyd93/hyd93.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/save/save_changes.h"
#include "support/commit_fault.h"
#include "support/recording_prompts.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace marvik::bathyra {

namespace {

namespace fs = std::filesystem;

// Returns the names of files and subfolders directly inside dir. Being a set, it does not depend
// on the order in which the directory is read, and comparing it whole also catches a leftover
// temporary file or an unexpected backup.
std::set<std::string> names_in(const fs::path& dir)
{
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(dir)) s.insert(e.path().filename().string());
    return s;
}

// Encodes one binary HYD93 record. Positions are in millionths of a degree and depth in
// decimetres, so 45000000 is 45 degrees and 1000 is 100.0 m. The survey id is left empty, and
// read_b93 gives none of the tests an id to compare.
std::string b93(std::int32_t lat, std::int32_t lon, std::int32_t depth, std::int32_t tc = 711)
{
    unsigned char buf[hyd93::binaryLength];
    hyd93::encode_binary(hyd93::Record{"", lat, lon, depth, tc}, buf);
    return std::string(reinterpret_cast<char*>(buf), sizeof buf);
}

// Splits the bytes into 14-byte records. The loop condition lets in whole records only: 42 bytes
// give offsets 0, 14 and 28, while a shorter remainder at the end is dropped without a failure. A
// test that cares about the exact length has to check the count or the size itself.
std::vector<hyd93::TrecordB93> read_b93(const std::string& bytes)
{
    std::vector<hyd93::TrecordB93> v;
    for (std::size_t i = 0; i + 14 <= bytes.size(); i += 14)
        v.push_back(hyd93::decode_b93(reinterpret_cast<const unsigned char*>(bytes.data()) + i));
    return v;
}

// Builds one HYD93 text record without a line end, so the caller chooses LF, CR LF or nothing. A
// record that cannot be encoded is reported as a test failure with the encoder's message, but the
// function still returns.
std::string a93(const char* id, int lat, int lon, int depth, int tc = 711)
{
    std::string line, err;
    EXPECT_TRUE(hyd93::encode_ascii(hyd93::Record{id, lat, lon, depth, tc}, line, err)) << err;
    return line;
}

// An MGD77 record: no values except position, travel time and depth.
std::string a77(int lat1e5, int lon1e5, const char* ttime = "999999", const char* depth = "999999", char type = '5')
{
    // Zero-based offsets the tests rely on: survey id 1, time zone 9, month 16, hour 20, latitude
    // 27, longitude 35, travel time 45, depth 51, the two-digit code after it 57, magnetics 60,
    // residual 72, seismic ids 108 and navigation code 119. Inserting or widening a field here
    // shifts the ones behind it and breaks the substr checks. Positions are in hundred-thousandths
    // of a degree, so 4500000 is 45 degrees, where an entry uses 45000000.
    std::string line = std::string(1, type) +
                       "TEST0001+00"
                       "1999"
                       "01"
                       "15"
                       "12"
                       "30000" +
                       fmtv("%+08d", lat1e5) + fmtv("%+09d", lon1e5) + "1" + ttime + depth +
                       "99"
                       "9"
                       "999999"
                       "999999"
                       "+99999"
                       "9"
                       "+9999"
                       "+99999"
                       "9999999"
                       "+99999"
                       "+9999"
                       "99999"
                       "999999"
                       "9";
    // Catches a travel time or depth argument that is not six characters wide, or a position with
    // too many digits for its field, before it shows up as a puzzling failure in the save.
    EXPECT_EQ(line.size(), 120u);
    return line;
}

// Makes the state as it would be with the file open. The tests pass -10 for HYD93 and MGD77
// depths, -100 for XYZ depths and 100 for grids. Type and parameter name start out as depth, and a
// test of magnetics overwrites them afterwards.
BathyraState state_for(const std::string& path, TdataFormat f, std::int32_t valueScale)
{
    BathyraState s;
    s.data.fileName = s.inputFileName = path;
    s.data.format = f;
    s.data.valueScale = valueScale;
    // The same number that the tests put into an entry's depth when the entry is to carry no
    // value.
    s.units.noValue = -999999;
    s.data.type = dtTOPO;
    s.data.paramName = "Depth";
    s.size_arrays();
    return s;
}

// Builds one log entry. numread counts records from 1: for an edit it is the record changed, for
// an added record the one it goes in front of. The depth is in hundredths, negative downwards, so
// -15000 is 150.00 m. In these tests tc is 711 for an ordinary value, 9711 for a removed one and
// 10711 for a deleted record.
TplottedRecord entry(std::int32_t numread, std::int32_t lat, std::int32_t lon, std::int32_t depth, std::int16_t tc,
                     std::string survid = "")
{
    TplottedRecord e;
    e.numread = numread;
    e.lat = lat;
    e.lon = lon;
    e.depth = depth;
    e.type_ccode = tc;
    e.survid = std::move(survid);
    return e;
}

void add_edit(BathyraState& s, const TplottedRecord& e) { s.editLog.add(e); }
// Logs a new record by one of two routes. A record added by hand goes out with the next save,
// while an interpolated one passes through a run and is still waiting after that save, as the
// first test checks.
void add_new(BathyraState& s, const TplottedRecord& e, bool interpolated = false)
{
    if (!interpolated) return s.editLog.add_by_hand(e);
    // A seeding run of one record.
    s.editLog.added.start_run();
    // The run is started first, extended by one record and then kept with a count of 1, which has
    // to match the number of records put into it.
    s.editLog.added.extend_run(e);
    s.editLog.keep_interpolated(1);
}

// Carter's tables with every place in area 1 (100 m steps, 1 % deeper)
// except latitudes -11..-10, which point to an area that does not exist.
void write_carter_tables(const test::TempDir& dir)
{
    // Packs the numbers as consecutive 4-byte integers, number i at byte 4 * i, through binio so
    // that the byte order is the one the program's own readers use.
    auto words = [](const std::vector<std::int32_t>& w) {
        std::string s(w.size() * 4, '\0');
        for (std::size_t i = 0; i < w.size(); ++i)
            binio::put_i32(reinterpret_cast<unsigned char*>(s.data()) + 4 * i, w[i]);
        return s;
    };
    // One pointer for each degree of latitude from north to south, then the list of pairs they
    // point into. Row 1 covers 90 to 89 degrees and points at 181; as a row adds two words, row 2
    // points at 183 and row 101, latitudes -10 to -11, at 381.
    std::vector<std::int32_t> ptr, list;
    for (int r = 1; r <= 180; ++r) {
        ptr.push_back(181 + static_cast<std::int32_t>(list.size()));
        list.push_back(-180);
        // Area 86 is one more than the 85 areas written below, so a record at latitude -10.5 finds
        // no table and forces the 1500 m/s fallback.
        list.push_back(r == 101 ? 86 : 1);
    }
    // A closing pointer after the last row, here 181 + 360 = 541, gives row 180 an end just as the
    // next row's pointer does for the others.
    ptr.push_back(181 + static_cast<std::int32_t>(list.size()));
    ptr.insert(ptr.end(), list.begin(), list.end());
    dir.write("cartarea.bin", words(ptr));
    // The same scheme for the depth values, with the first area's pointer at 87. Area 1 has 100
    // values, so area 2 points at 187 and area 3, after two more, at 189.
    std::vector<std::int32_t> dptr, vals;
    for (int a = 1; a <= 85; ++a) {
        dptr.push_back(87 + static_cast<std::int32_t>(vals.size()));
        // Value i stands for a depth of i times 100 m and is 1 % larger: 3000 m is step 30, which
        // gives 30 * 101 = 3030 m. The other areas get two values each, just enough to have an
        // entry.
        if (a == 1)
            for (int i = 1; i <= 100; ++i) vals.push_back(i * 101);
        else
            vals.insert(vals.end(), {100, 200});
    }
    // The closing pointer is 87 + 100 + 84 * 2 = 355, the end of area 85.
    dptr.push_back(87 + static_cast<std::int32_t>(vals.size()));
    dptr.insert(dptr.end(), vals.begin(), vals.end());
    dir.write("cartdata.bin", words(dptr));
}

// Read-only folders hold only for a user other than root, so when the tests
// run as root the body runs in a child that has given up root. The body's
// return value is the status (0 for success; 20 when the child could not
// give up root, 30 when it did not exit normally; -1 when it could not start).
template <typename Body>
int exit_status_as_unprivileged_user(Body&& body)
{
    // Without root the body runs in the test process itself. As it may instead run in a child,
    // whose gtest failures the parent would not see, the body has to report through its return
    // value.
    if (::geteuid() != 0) return body();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    // The child leaves through _exit on both paths, so it does not return into the test and run
    // the destructors of the parent's objects, such as the one that owns the temporary folder.
    if (pid == 0) {
        // The group has to go first, because after setuid the process no longer has the right to
        // change its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(20);
        ::_exit(body());
    }
    int ws = 0;
    ::waitpid(pid, &ws, 0);
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 30;
}

}  // namespace

// Puts edits, a deletion, additions and an undone addition through one save. Four input records
// lose one and gain five, which gives eight. The checks then follow the order of the output, the
// backup's name and contents, the file mode, the log and what remains pending.
TEST(SaveChanges, Hyd93BinaryInsertsEditsFixesLongitudesAndKeepsTheOriginal)
{
    test::TempDir dir;
    // Two of the longitudes are 190 degrees, which the save has to bring to -170 even though no
    // entry touches those records.
    const std::string original = b93(45000000, 190000000, 1000) + b93(45100000, -70000000, 1100) +
                                 b93(45200000, 190000000, 1200) + b93(45300000, -70200000, 1300);
    const std::string path = dir.write("d.b93", original);
    // This name is taken, so the backup has to become d_2.b93 and the stranger's file has to keep
    // its contents.
    dir.write("d_1.b93", "someone else's file");
    dir.write("d.hdr", "not a grid header");  // never moved for a point format
    ::chmod(path.c_str(), 0640);
    BathyraState s = state_for(path, dfB93, -10);
    add_edit(s, entry(2, 45100000, -70000000, -15000, 711));   // 1500 dm
    add_edit(s, entry(4, 45300000, -70200000, -1300, 10711));  // deleted
    add_new(s, entry(5, 1, 1, -100, 711));                     // at "EOF"
    add_new(s, entry(9, 2, 2, -200, 711));                     // past the end
    add_new(s, entry(1, 3, 3, -300, 711));                     // before the first record
    add_new(s, entry(5, 4, 4, -400, 711));                     // same number: list order
    add_new(s, entry(7, 5, 5, -500, 711));                     // past the end, smaller number first
    add_new(s, entry(3, 6, 6, -600, 711));                     // undone
    // Takes back the addition made last, the one with latitude 6. Its absence from the expected
    // latitudes below shows that an undone record is not written.
    ASSERT_TRUE(s.editLog.undo_last());
    add_new(s, entry(maxInt32, 7, 7, -700, -711), true);  // interpolated: waits for its own save

    test::RecordingPrompts rp;
    rp.answers = {MsgAnswer::Yes};  // keep the backup
    ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << rp.last_text();

    // The backup holds the bytes from before the save, including the 190 degree longitudes that
    // were put right in the new file.
    EXPECT_EQ(dir.read("d_2.b93"), original);
    EXPECT_EQ(dir.read("d_1.b93"), "someone else's file");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The corrected file takes over the permissions of the old one. With the process's default
    // mode a file closed to other users could become readable by them.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.read("d.hdr"), "not a grid header");
    auto out = read_b93(dir.read("d.b93"));
    std::vector<std::int32_t> lats, lons, depths;
    for (auto& r : out) {
        lats.push_back(r.lat);
        lons.push_back(r.lon);
        depths.push_back(r.depth);
    }
    // Latitudes serve as labels here. Latitude 3 was added before record 1; input records 1, 2 and
    // 3 follow and record 4 is deleted. The additions numbered beyond the file then come by
    // number, 5, 5, 7, 9, and the two with number 5 keep the order in which they were added,
    // giving 1, 4, 5, 2.
    EXPECT_EQ(lats, (std::vector<std::int32_t>{3, 45000000, 45100000, 45200000, 1, 4, 5, 2}));
    EXPECT_EQ(lons[1], -170000000);
    EXPECT_EQ(lons[3], -170000000);
    EXPECT_EQ(depths[2], 1500);
    // The entry's -300 hundredths are 3 m, or 30 decimetres.
    EXPECT_EQ(depths[0], 30);

    const std::string log = dir.read("d.log");
    // The record was number 2 on input and is reported as 3, because the log gives output numbers
    // for corrections and a new record went in before it. The deleted record below is given by its
    // input number, having no place in the output.
    EXPECT_NE(log.find("  Corrected (output) Rec# 3 OLD: 45.100000 -70.000000 110.0 0 711\r\n" + std::string(31, ' ') +
                       "NEW: 45.100000 -70.000000 150.0 0 711\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("  Deleted (input) Rec# 4: 45.300000 -70.200000 130.0 0 711"), std::string::npos);
    EXPECT_NE(log.find(" \r\n  Added New (output) Binary Hyd93 Rec# 1: 0.000003 0.000003 3.0 0 711"),
              std::string::npos);
    EXPECT_NE(log.find("8 Records Output\r\n1 Record Field Values Edited\r\n1 Records Deleted\r\n5 Records Created"),
              std::string::npos);
    EXPECT_NE(log.find("2 Longitudes fixed to -180 to 180 reference"), std::string::npos);
    EXPECT_NE(log.find("Log File: d.log"), std::string::npos);
    EXPECT_TRUE(rp.said("Original File Data Saved as: \r\n" + dir.file("d_2.b93")));

    EXPECT_EQ(s.editLog.count(), 0);
    EXPECT_EQ(s.editLog.added.live(), 0);
    // Saved and undone records keep their slots: five written, one undone and one interpolated
    // make 7. That is why the interpolated record is found at index 6, and why live() rather than
    // count() tells whether hand-added records are left.
    EXPECT_EQ(s.editLog.added.count(), 7);  // the interpolated record still waits
    EXPECT_EQ(s.editLog.added[6].numread, maxInt32);
    EXPECT_FALSE(s.editLog.added.waiting(0));
}

// Answering No after a successful save must remove the backup and the copy of the header made with
// it, and nothing else. The grid is 2 by 2 with 4-byte cells, hence the 16 bytes.
TEST(SaveChanges, NoToKeepingTheBackupDeletesItAndItsGridHeaderOnly)
{
    test::TempDir dir;
    const std::string path = dir.write("g.flt", std::string(16, '\0'));
    dir.write("g.hdr", "ncols 2\r\nnrows 2\r\n");
    dir.write("g_1.hdr", "a header left from something else");  // name_1.hdr without name_1.flt
    BathyraState s = state_for(path, dfARCBINARYGRID, 100);
    s.data.settledGrid.Numcols = s.data.settledGrid.Numrows = 2;
    s.data.settledGrid.NumberType = ntFLOAT4;
    s.data.settledGrid.NoData_Value = -9999;
    // Cells are numbered from 1 along the rows, so entry 3 in a grid two columns wide is row 2,
    // column 1. Its value of 1250 hundredths becomes 12.5.
    add_edit(s, entry(3, 1000000, 2000000, 1250, 711));
    // An emptied cell is written as the grid's own NoData value of -9999, not as the program's
    // marker -999999.
    add_edit(s, entry(4, 1000000, 2000000, -999999, 9711));  // set to empty

    test::RecordingPrompts rp;
    rp.answers = {MsgAnswer::No};
    ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << rp.last_text();
    std::string bytes = dir.read("g.flt");
    ASSERT_EQ(bytes.size(), 16u);
    // Takes a zero-based cell index, one less than the entry's record number: entry 3 is cell(2),
    // at byte 8.
    auto cell = [&](int i) { return binio::get_f32(reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i); };
    EXPECT_EQ(cell(2), 12.5f);
    EXPECT_EQ(cell(3), -9999.0f);
    // The exact set shows that the backup pair is gone, the unrelated g_1.hdr is still there and
    // no temporary file was left.
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"g.flt", "g.hdr", "g_1.hdr", "g.log"}));
    EXPECT_EQ(dir.read("g_1.hdr"), "a header left from something else");
    EXPECT_NE(dir.read("g.log").find("  Edited grid: Row 2Col 1 set to 12.5 1 2"), std::string::npos)
        << dir.read("g.log");
    EXPECT_NE(dir.read("g.log").find("  Edited grid: Row 2Col 2 set to Empty 1 2"), std::string::npos);
    EXPECT_TRUE(rp.said("Carters") == false);
}

// Uses a limit on file size in place of a full disk. It checks that a save which breaks off
// partway changes neither the data file nor the log of edits, and that the same edits can then be
// saved without being applied twice.
TEST(SaveChanges, FailedSaveOnAFullDiskChangesNothingAndKeepsEverythingPending)
{
    test::TempDir dir;
    std::string original;
    // 3000 records of 14 bytes make 42000, well above the 8192 byte limit set below.
    for (int i = 0; i < 3000; ++i) original += b93(45000000 + i, -70000000, 1000 + i);
    const std::string path = dir.write("d.b93", original);
    dir.write("d.log", "earlier log\r\n");
    BathyraState s = state_for(path, dfB93, -10);
    add_edit(s, entry(2, 45000001, -70000000, -20000, 711));
    add_new(s, entry(1, 1, 1, -100, 711));

    test::RecordingPrompts rp;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. An unprivileged process can raise that again up to the hard
    // limit, whereas a lowered hard limit would stay down.
    small.rlim_cur = 8192;  // the corrected file cannot be written whole
    setrlimit(RLIMIT_FSIZE, &small);
    SaveResult r = save_file_changes(s);
    // The limit goes back before the first assertion, since a failing ASSERT returns from the test
    // and would leave the limit in force for the tests after it.
    setrlimit(RLIMIT_FSIZE, &old);
    ASSERT_EQ(r, SaveResult::Failed);
    EXPECT_TRUE(rp.said("Save File Changes ERROR: ")) << rp.last_text();
    EXPECT_TRUE(rp.said("Original File Data Exists as: " + path));
    EXPECT_EQ(dir.read("d.b93"), original);
    // A half-written corrected file would show here under some other name.
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"d.b93", "d.log"}));
    EXPECT_NE(dir.read("d.log").find("ERROR, Save File Changes Failed:"), std::string::npos);
    EXPECT_EQ(s.data.fileName, path);
    EXPECT_EQ(s.editLog.count(), 1);
    EXPECT_EQ(s.editLog.added[0].numread, 1);

    // Once there is room, the same corrections go in exactly once.
    rp.answers = {MsgAnswer::Yes};
    ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << rp.last_text();
    auto out = read_b93(dir.read("d.b93"));
    // One more than the 3000 originals: had the failed attempt left its added record behind, there
    // would be 3002. The exact size also makes the indexing below valid.
    ASSERT_EQ(out.size(), 3001u);
    EXPECT_EQ(out[0].lat, 1);
    EXPECT_EQ(out[1].lat, 45000000);
    // Input record 2 has moved to index 2 behind the added record, and -20000 hundredths are 2000
    // decimetres.
    EXPECT_EQ(out[2].depth, 2000);
    EXPECT_EQ(dir.read("d_1.b93"), original);
}

// The reasons to stop before writing: a format that cannot be saved, or a question answered with
// Cancel. In these cases the folder must still hold the data file alone, without even a change
// log, unlike a save that fails later.
TEST(SaveChanges, QuestionsAndRefusalsComeBeforeAnyFileChanges)
{
    struct Case {
        const char* what;
        TdataFormat format;
        bool carter;
        std::vector<MsgAnswer> answers;
        SaveResult result;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"shapefile",
         dfSHPT_POINT,
         false,
         {},
         SaveResult::Failed,
         "Sorry, Cannot Edit/Add/Delete Shape File Format at this time!"},
        {"other layout",
         dfOTHER,
         false,
         {},
         SaveResult::Failed,
         "Sorry, Cannot Edit/Add/Delete \"Other\" File Format at this time!"},
        {"Carter question cancelled",
         dfB93,
         true,
         {MsgAnswer::Cancel},
         SaveResult::Cancelled,
         "WAIT! Binary HYD93 Files generally already contain Corrected Depths."},
        {"XYZ of another parameter, cancelled",
         dfXYD,
         true,
         {MsgAnswer::Cancel},
         SaveResult::Cancelled,
         "You have indicated this XYZ file does not contain depth/elevation data."},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // The cases share the same HYD93 bytes whatever their format says, because the save is
        // expected to stop before the contents matter.
        const std::string path = dir.write("d.dat", b93(1, 2, 3));
        BathyraState s = state_for(path, c.format, -10);
        // An XYZ file whose parameter is not a depth or elevation brings up the extra question.
        // With the depth type that state_for sets, the case would not reach it.
        if (c.format == dfXYD) s.data.type = dtTOTMAG;
        s.qcInForce.qcEnabled = s.qcInForce.qcCorrectDepths = c.carter;
        add_edit(s, entry(1, 1, 2, -100, 711));
        test::RecordingPrompts rp;
        rp.answers = {c.answers.begin(), c.answers.end()};
        EXPECT_EQ(save_file_changes(s), c.result) << c.what;
        EXPECT_TRUE(rp.said(c.said)) << c.what << ": " << rp.last_text();
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"d.dat"}) << c.what;
        // After a refusal or a Cancel the edit is still in the log, so the user can try again.
        EXPECT_EQ(s.editLog.count(), 1) << c.what;
    }

    // A pending record edit answered Cancel stops the command at once.
    struct Pending : PendingEdits {
        // Reports an unsaved record edit whenever it is asked, which makes the save put its
        // question about that edit first.
        bool record_edit_pending() override { return true; }
    } pending;
    test::TempDir dir;
    BathyraState s = state_for(dir.write("d.b93", b93(1, 2, 3)), dfB93, -10);
    test::RecordingPrompts rp;
    rp.answers = {MsgAnswer::Cancel};
    SaveOptions o;
    o.pending = &pending;
    EXPECT_EQ(save_file_changes(s, o), SaveResult::Cancelled);
    EXPECT_TRUE(rp.said("WAIT! Record was Changed.  Save Changes?"));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"d.b93"});
}

// A saved record keeps the line end it had: an LF file stays LF, a last
// line without an end stays without one.
TEST(SaveChanges, TextRecordsMustHaveTheirLengthAndAnyLineEnding)
{
    struct Case {
        // The result expected for each text: whether the save goes through and, if so, what must
        // follow each of the two saved lines. end1 and end2 stay empty in the refused cases, where
        // they are not looked at.
        const char* what;
        TdataFormat format;
        std::string text;
        bool saved;
        std::string end1 = "", end2 = "";  // the saved lines' ends
    };
    // The second record of each file is the one edited. The first is there to show that its line
    // end survives even though nothing in the record changes.
    const std::string h1 = a93("S1", 45000000, -70000000, 1234), h2 = a93("S1", 45100000, -70100000, 1240);
    const std::string m1 = a77(4500000, -7000000), m2 = a77(4510000, -7010000);
    const std::vector<Case> cases = {
        {"HYD93, LF line ends, last line unterminated", dfA93, h1 + "\n" + h2, true, "\n", ""},
        {"HYD93, CR LF", dfA93, h1 + "\r\n" + h2 + "\r\n", true, "\r\n", "\r\n"},
        {"HYD93, a short line", dfA93, h1 + "\r\n" + h2.substr(0, 36) + "\r\n", false},
        {"HYD93, a blank line", dfA93, h1 + "\r\n\r\n" + h2 + "\r\n", false},
        {"MGD77, LF line ends", dfA77, m1 + "\n" + m2 + "\n", true, "\n", "\n"},
        // Blanks after column 120 are no text: the opening read takes the
        // file, so the save must too, and gives the line back with them.
        {"MGD77, blanks after column 120", dfA77, m1 + "   \r\n" + m2 + "\r\n", true, "   \r\n", "\r\n"},
        {"MGD77, text after column 120", dfA77, m1 + " 9\r\n" + m2 + "\r\n", false},
        {"MGD77, a short line", dfA77, m1 + "\r\n" + m2.substr(0, 119) + "\r\n", false},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir.write(c.format == dfA93 ? "d.a93" : "d.a77", c.text);
        BathyraState s = state_for(path, c.format, -10);
        s.data.type = dtTOPO;
        // The entry gives record 2 a new survey id as well as a new depth. -200000 hundredths are
        // 2000 m, which both formats store as 20000 tenths.
        add_edit(s, entry(2, c.format == dfA93 ? 45100000 : 45100000, -70100000, -200000, 711, "S2"));
        test::RecordingPrompts rp;
        rp.answers = {MsgAnswer::Yes};
        EXPECT_EQ(save_file_changes(s), c.saved ? SaveResult::Saved : SaveResult::Failed) << c.what << rp.last_text();
        if (!c.saved) {
            // A refused file must come back byte for byte, with its wrong line still in it and no
            // backup beside it.
            EXPECT_EQ(dir.read(extract_name(path)), c.text) << c.what;
            EXPECT_FALSE(fs::exists(dir.file(c.format == dfA93 ? "d_1.a93" : "d_1.a77"))) << c.what;
            continue;
        }
        std::string out = dir.read(extract_name(path));
        const std::size_t width = c.format == dfA93 ? 37 : 120;
        // Two records and the two expected ends, nothing more: the HYD93 file with LF and no last
        // line end gives 2 * 37 + 1 + 0 = 75 bytes. An added or dropped line end would change the
        // sum.
        EXPECT_EQ(out.size(), 2 * width + c.end1.size() + c.end2.size()) << c.what;
        EXPECT_EQ(out.substr(width, c.end1.size()), c.end1) << c.what;
        EXPECT_EQ(out.substr(out.size() - c.end2.size()), c.end2) << c.what;
        // The second record starts after the first one's full end, which in the case with blanks
        // after column 120 is five characters long.
        const std::size_t second = width + c.end1.size();
        // A HYD93 line is compared whole with a freshly encoded one. In MGD77 only the depth field
        // is compared, six columns from offset 51, right-aligned.
        if (c.format == dfA93) EXPECT_EQ(out.substr(second, 37), a93("S2", 45100000, -70100000, 20000)) << c.what;
        else
            EXPECT_EQ(out.substr(second + 51, 6), " 20000") << c.what;
    }
}

// Each format has its own way to say that there is no value: nines in an MGD77 field, 999999 in a
// binary HYD93 depth and the NODATA number in a grid. The program's marker must not reach the file
// as if it were a measurement.
TEST(SaveChanges, EntriesWithoutAValueWriteTheFieldsOwnNoValueForm)
{
    test::RecordingPrompts rp;
    {
        test::TempDir dir;
        const std::string path = dir.write("m.a77", a77(4500000, -7000000, "040000", " 30000") + "\r\n" +
                                                        a77(4510000, -7010000, "040000") + "\r\n");
        BathyraState s = state_for(path, dfA77, -10);
        TplottedRecord qc = entry(1, 45000000, -70000000, -9999990, 9711, "TEST0001");  // travel time removed
        // A negated parameter type in ident directs the removal to that parameter's field, here
        // the travel time. The entry after it has no ident and removes the corrected depth of the
        // same record, so two entries for one record both have to take effect.
        qc.ident = -static_cast<std::int16_t>(dtTTIME);
        add_edit(s, qc);
        add_edit(s, entry(1, 45000000, -70000000, -999999, 9711, "TEST0001"));   // corrected depth removed
        add_edit(s, entry(2, 45100000, -70100000, -99999900, 711, "TEST0001"));  // the start-up marker
        rp.answers = {MsgAnswer::Yes};
        ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << rp.last_text();
        std::string out = dir.read("m.a77");
        // Travel time and depth are adjacent, six columns each from offset 45, so twelve nines
        // show that both were cleared.
        EXPECT_EQ(out.substr(45, 12), "999999999999");
        // The second record starts at 122, that is 120 columns and CR LF.
        EXPECT_EQ(out.substr(122 + 51, 6), "999999");
        EXPECT_NE(dir.read("m.log").find("  Removed (set to NIL) Corrected Depth in  MGD77 (input) Rec# 1: TEST0001 "
                                         "45.00000 -70.00000 3000.0"),
                  std::string::npos)
            << dir.read("m.log");
    }
    {
        test::TempDir dir;
        const std::string path = dir.write("h.b93", b93(1, 2, 3000));
        BathyraState s = state_for(path, dfB93, -10);
        // The code is the ordinary 711, so here it is the no-value number in the entry that has to
        // lead to the HYD93 no-value form.
        add_edit(s, entry(1, 1, 2, -999999, 711));
        rp.answers = {MsgAnswer::Yes};
        ASSERT_EQ(save_file_changes(s), SaveResult::Saved);
        EXPECT_EQ(read_b93(dir.read("h.b93")).at(0).depth, 999999);
    }
    {
        test::TempDir dir;
        const std::string path = dir.write("g.asc", "ncols 2\r\nnrows 1\r\nNODATA_value -32768\r\n 1.5 0.1\r\n");
        BathyraState s = state_for(path, dfARCASCIIGRID, 100);
        s.data.settledGrid.Numcols = 2;
        s.data.settledGrid.Numrows = 1;
        // The three header lines come before the cells; cell 1 is the first number after them.
        s.data.settledGrid.Num_Headrecs = 3;
        s.data.settledGrid.NoData_Value = -32768;
        add_edit(s, entry(1, 0, 0, -999999, 9711));
        rp.answers = {MsgAnswer::Yes};
        ASSERT_EQ(save_file_changes(s), SaveResult::Saved);
        // The second cell keeps its text 0.1 exactly. The emptied one is replaced by the header's
        // NODATA number, and the blank before it stays.
        EXPECT_EQ(dir.read("g.asc"), "ncols 2\r\nnrows 1\r\nNODATA_value -32768\r\n -32768 0.1\r\n");
    }
}

// A value too large for the cell type must stop the save, because cutting it to two bytes would
// store a different number. Four cells of two bytes make the 8-byte file.
TEST(SaveChanges, IntegerGridCellsRefuseValuesOutsideTheirType)
{
    test::TempDir dir;
    const std::string original(8, '\0');
    const std::string path = dir.write("g.bil", original);
    BathyraState s = state_for(path, dfBILBINARYGRID, 100);
    s.data.settledGrid.Numcols = 2;
    s.data.settledGrid.Numrows = 2;
    s.data.settledGrid.NumberType = ntINT2;
    s.data.settledGrid.NoData_Value = -32768;
    add_edit(s, entry(2, 0, 0, 4000000, 711));  // 40000 does not fit two bytes
    test::RecordingPrompts rp;
    EXPECT_EQ(save_file_changes(s), SaveResult::Failed);
    EXPECT_TRUE(rp.said("does not fit a 2-byte integer cell")) << rp.last_text();
    EXPECT_EQ(dir.read("g.bil"), original);
    // The log is there because this save failed while it was under way; a backup or temporary file
    // would be an extra name.
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"g.bil", "g.log"}));

    // The refused entry is still pending after the failure and would stop the next save as well,
    // so it is cleared first.
    s.editLog.clear();
    // Close to the lower limit and next to the NoData value of -32768: it has to be stored as an
    // ordinary number.
    add_edit(s, entry(2, 0, 0, -3276700, 711));  // -32767 fits
    rp.answers = {MsgAnswer::Yes};
    ASSERT_EQ(save_file_changes(s), SaveResult::Saved);
    std::string bytes = dir.read("g.bil");
    // Cell 2 starts at byte 2.
    EXPECT_EQ(binio::get_i16(reinterpret_cast<const unsigned char*>(bytes.data()) + 2), -32767);
}

// Travel time 040000 is 4 seconds there and back, which at 1500 m/s gives 4 * 1500 / 2 = 3000 m.
// The three records cover a place with a table, one without, and a record that already has a
// corrected depth.
TEST(SaveChanges, CarterCorrectionsOfMgd77TravelTimes)
{
    // The tables have a folder of their own, so the save has to find them through carterFolder and
    // not beside the data file.
    test::TempDir tables, dir;
    write_carter_tables(tables);
    const std::string path = dir.write("m.a77", a77(3000000, 2000000, "040000") + "\r\n" +
                                                    a77(-1050000, 2000000, "040000") + "\r\n" +
                                                    a77(3000000, 2000000, "040000", " 12345") + "\r\n");
    BathyraState s = state_for(path, dfA77, -10);
    s.qcInForce.qcEnabled = s.qcInForce.qcCorrectDepths = true;
    test::RecordingPrompts rp;
    rp.answers = {MsgAnswer::Yes};
    SaveOptions o;
    o.carterFolder = tables.path().string();
    ASSERT_EQ(save_file_changes(s, o), SaveResult::Saved) << rp.last_text();
    std::string out = dir.read("m.a77");
    // Eight columns are the six of the depth in tenths and the two of the code: 3030.0 m is "
    // 30300", followed by 63.
    EXPECT_EQ(out.substr(51, 8), " 3030063");        // 3000 m found 1 % deeper, code 63
    // Latitude -10.5 leads to area 86, which has no values, so the plain 3000.0 m is stored and
    // the record is counted as a failure in the log.
    EXPECT_EQ(out.substr(122 + 51, 8), " 3000097");  // 1500 m/s used, code 97
    EXPECT_EQ(out.substr(244 + 51, 8), " 1234599");  // already corrected: untouched
    const std::string log = dir.read("m.log");
    EXPECT_NE(log.find(". 1500 m/s used. (out) rec#2"), std::string::npos) << log;
    EXPECT_NE(log.find("1 Depths Corrected w/ Carters Tables\r\n1 Carters Correction Failures (1500 m/s used)"),
              std::string::npos);
}

// Converting the header is a step of its own within the save. When it succeeds, the user is asked
// about the backup; when the header proves to be of the new kind already, the data are still
// saved, the header stays as it was and the backup is kept without asking.
TEST(SaveChanges, OldVersionMgd77HeaderIsConvertedOrLeftWholeWithTheBackupKept)
{
    auto header = [](char first) {
        std::string h;
        // 24 cards of 80 columns, each closed by CR LF. The x in the last column keeps a card at
        // full length, and the 85 at offset 31 is the two-digit year that the conversion has to
        // turn into 1985.
        for (int i = 1; i <= 24; ++i) {
            std::string card(80, ' ');
            if (i == 1) card[0] = first;
            card[79] = 'x';
            card.replace(31, 2, "85");
            h += card + "\r\n";
        }
        return h;
    };
    // First card type 1 is a header that can be converted, type 4 one that cannot.
    for (char first : {'1', '4'}) {
        test::TempDir dir;
        const std::string path = dir.write("m.a77", a77(4500000, -7000000, "999999", "999999", '3') + "\r\n");
        const std::string oldHeader = header(first);
        dir.write("m.h77", oldHeader);
        dir.write("m_1.h77", "another survey's header");  // without m_1.a77: n = 2 all the same
        BathyraState s = state_for(path, dfA77, -10);
        s.data.mgd77OldFormat = true;
        add_edit(s, entry(1, 45000000, -70000000, -100000, 711, "TEST0001"));
        test::RecordingPrompts rp;
        // Answered No in both rounds, yet the second must end with the backup in place: there the
        // question is not asked, so this answer cannot delete the only copy of the old pair.
        rp.answers = {MsgAnswer::No};
        ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << rp.last_text();
        if (first == '1') {
            std::string h = dir.read("m.h77");
            EXPECT_EQ(h.substr(0, 1), "4");
            EXPECT_EQ(h.substr(31, 4), "1985");
            EXPECT_TRUE(rp.said("MGD77 Header converted from old version to new:"));
            EXPECT_TRUE(rp.said("Save Original File Data?"));
            EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"m.a77", "m.h77", "m.log", "m_1.h77"}));
            EXPECT_EQ(dir.read("m_1.h77"), "another survey's header");
        } else {
            EXPECT_TRUE(rp.said("MGD77 Header Record Type equals 4")) << rp.last_text();
            EXPECT_EQ(dir.read("m.h77"), oldHeader);
            EXPECT_FALSE(rp.said("Save Original File Data?"));
            // m_1.h77 belongs to something else, so the data backup and its header share the
            // number 2 although m_1.a77 was free.
            EXPECT_EQ(dir.read("m_2.h77"), oldHeader);
            EXPECT_TRUE(fs::exists(dir.file("m_2.a77")));
            EXPECT_NE(dir.read("m.log").find(" \r\nProblem in MGD77 Header conversion to current version!"),
                      std::string::npos);
        }
    }
}

// The corrected file and the header files that go with it take their names
// as one set: when a header cannot be put in place, the corrected file is
// not either, the save fails as any other, and the data file and its header
// are as they were (never a new data file beside an old header, or a backup
// without its own).
TEST(SaveChanges, AHeaderThatCannotTakeItsNameLeavesTheDataFileAsItWas)
{
    // The letters B to Y at the ends make the cards differ, so a header with cards lost or
    // exchanged would not compare equal. Each card is 1 + 78 + 1 = 80 columns.
    std::string cards;
    for (int i = 1; i <= 24; ++i) cards += "1" + std::string(78, ' ') + static_cast<char>('A' + i) + "\r\n";
    const std::string record = a77(4500000, -7000000, "999999", "999999", '3') + "\r\n";
    struct Case {
        const char* what;
        const char* data;
        std::string dataBytes;
        const char* header;
        std::string headerBytes;
        TdataFormat format;
        bool oldVersion;
        const char* failing;  // the file that cannot take its name
    };
    const std::vector<Case> cases = {
        {"the grid header's copy beside the backup", "g.flt", std::string(4, '\0'), "g.hdr", "ncols 1\r\nnrows 1\r\n",
         dfARCBINARYGRID, false, "g_1.hdr"},
        {"the MGD77 header's copy beside the backup", "m.a77", record, "m.h77", cards, dfA77, false, "m_1.h77"},
        {"the converted old-version MGD77 header", "m.a77", record, "m.h77", cards, dfA77, true, "m.h77"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir.write(c.data, c.dataBytes);
        dir.write(c.header, c.headerBytes);
        BathyraState s = state_for(path, c.format, c.format == dfA77 ? -10 : 100);
        // Set for every case, but the 1 by 1 grid size has a meaning only for the grid file of 4
        // bytes.
        s.data.settledGrid.Numcols = s.data.settledGrid.Numrows = 1;
        s.data.settledGrid.NumberType = ntFLOAT4;
        s.data.mgd77OldFormat = c.oldVersion;
        add_edit(s, entry(1, 45000000, -70000000, -100000, 711, "TEST0001"));
        test::RecordingPrompts rp;
        rp.answers = {MsgAnswer::Yes};
        {
            // Makes the file whose path ends in this name fail to take it. The fault lasts to the
            // end of the block, so the second save below runs without it.
            test::CommitFault fault(std::string("/") + c.failing);
            EXPECT_EQ(save_file_changes(s), SaveResult::Failed) << c.what << ": " << rp.last_text();
        }
        EXPECT_TRUE(rp.said("Save File Changes ERROR: ")) << c.what;
        EXPECT_TRUE(rp.said("Cannot create " + dir.file(c.failing))) << c.what << ": " << rp.last_text();
        EXPECT_TRUE(rp.said("Original File Data Exists as: " + path)) << c.what;
        EXPECT_EQ(dir.read(c.data), c.dataBytes) << c.what;
        EXPECT_EQ(dir.read(c.header), c.headerBytes) << c.what;
        const std::string log = extract_name(change_log_name(path));
        // Beyond the data file and its header only the log may exist: no backup without its
        // header, and no temporary file from the part of the set that had succeeded.
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{c.data, c.header, log})) << c.what;
        EXPECT_EQ(s.data.fileName, path) << c.what;
        EXPECT_EQ(s.editLog.count(), 1) << c.what;

        // With the disk sound again the same changes save, headers and all.
        ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << c.what << ": " << rp.last_text();
        EXPECT_NE(dir.read(c.data), c.dataBytes) << c.what;
        EXPECT_TRUE(fs::exists(dir.file(c.failing))) << c.what;
    }
}

// The save-as path (the data file's folder takes no new file): the new grid
// and the copy of its header beside it are one set, so a header that cannot
// take its name leaves no grid without a header under the chosen name. Run
// as an unprivileged user (a child process when the tests run as root).
TEST(SaveChanges, SavedAsAGridWithoutItsHeaderIsNeverLeft)
{
    // The folder ro will refuse new files and out will accept them. Both files in ro are written
    // before its mode is taken down to 0555, and the parent gets 0755 so that the unprivileged
    // user can reach either folder.
    test::TempDir dir;
    fs::create_directory(dir.path() / "ro");
    fs::create_directory(dir.path() / "out");
    const std::string original(4, '\0');
    const std::string path = dir.write("ro/g.flt", original);
    dir.write("ro/g.hdr", "header\r\n");
    ::chmod(dir.file("ro").c_str(), 0555);
    ::chmod(dir.file("out").c_str(), 0777);
    ::chmod(dir.path().c_str(), 0755);

    auto body = [&]() -> int {
        BathyraState s = state_for(path, dfARCBINARYGRID, 100);
        s.data.settledGrid.Numcols = s.data.settledGrid.Numrows = 1;
        s.data.settledGrid.NumberType = ntFLOAT4;
        add_edit(s, entry(1, 0, 0, 250, 711));
        test::RecordingPrompts rp;
        // The name is given without an extension; the save adds those of the grid and of its
        // header, which is why the fault waits for new.hdr.
        rp.fileAnswers = {dir.file("out/new")};
        test::CommitFault fault("/new.hdr");
        // The codes 10 to 13 tell which check failed. They pass through the child's exit status,
        // and differ from the 20 and 30 that the helper itself returns.
        if (save_file_changes(s) != SaveResult::Failed) return 10;
        if (!rp.said("Cannot create " + dir.file("out/new.hdr"))) return 11;
        if (!rp.said("Original File Data Exists as: " + path)) return 12;
        if (s.data.fileName != path) return 13;
        return 0;
    };
    // The write permission on ro comes back straight after this call and before the assertion, so
    // that the folder can be cleared away even when the test fails.
    const int status = exit_status_as_unprivileged_user(body);
    ::chmod(dir.file("ro").c_str(), 0755);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(dir.read("ro/g.flt"), original);
    EXPECT_EQ(dir.read("ro/g.hdr"), "header\r\n");
    EXPECT_EQ(names_in(dir.path() / "ro"), (std::set<std::string>{"g.flt", "g.hdr"}));
    // The change log of the failed save is all the chosen folder holds.
    EXPECT_EQ(names_in(dir.path() / "out"), (std::set<std::string>{"new.log"}));
}

// The log is named from the part of the file name before its first dot, while dots in folder names
// do not count. So survey.x.b93 gives survey.log, and the folder v1.2 stays whole.
TEST(SaveChanges, LogNameIsCutAtTheFileNamesFirstDot)
{
    EXPECT_EQ(change_log_name("/data/v1.2/survey.x.b93"), "/data/v1.2/survey.log");
    EXPECT_EQ(change_log_name("survey"), "survey.log");

    test::TempDir dir;
    fs::create_directory(dir.path() / "cruise.2024");
    // The same rule in a real save: cutting at the first dot of the whole path would put the log
    // outside the folder cruise.2024.
    const std::string path = dir.write("cruise.2024/s.b93", b93(1, 2, 3));
    BathyraState s = state_for(path, dfB93, -10);
    add_edit(s, entry(1, 1, 2, -100, 711));
    test::RecordingPrompts rp;
    rp.answers = {MsgAnswer::Yes};
    ASSERT_EQ(save_file_changes(s), SaveResult::Saved);
    EXPECT_TRUE(fs::exists(dir.path() / "cruise.2024" / "s.log"));

    // A data file that is its own log name is refused.
    const std::string odd = dir.write("x.log", b93(1, 2, 3));
    // The log of x.log would be x.log itself, so writing the log would write into the data.
    BathyraState t = state_for(odd, dfB93, -10);
    add_edit(t, entry(1, 1, 2, -100, 711));
    EXPECT_EQ(save_file_changes(t), SaveResult::Failed);
    EXPECT_EQ(dir.read("x.log"), b93(1, 2, 3));
    EXPECT_FALSE(fs::exists(dir.file("x_1.log")));
}

// Covers two things in XYZ text: deleting what lies inside a polygon, and rewriting a line without
// disturbing the parts that nobody edited.
TEST(SaveChanges, PolygonDeletesAndXyzRewriting)
{
    test::TempDir dir;
    const std::string path = dir.write("p.xyz", "-70.0 45.0 12.3456\n-60.0 40.0 7\n");
    BathyraState s = state_for(path, dfXYA, -100);
    // One square around (45, -70) in delete mode.
    s.polygons.set_entry(PolygonEntry::idle);
    polygon_mode_on(s);
    // The four corners go round the square in order, latitudes 44 to 46 and longitudes -71 to -69.
    // The double click closes the figure. Record 1 at 45, -70 is inside; record 2 at 40, -60 is
    // not.
    for (auto [lat, lon] :
         {std::pair{44000000, -71000000}, {46000000, -71000000}, {46000000, -69000000}, {44000000, -69000000}})
        polygon_vertex(s, 0, 0, lat, lon, false, nullptr);
    ASSERT_TRUE(polygon_double_click(s, nullptr));
    ASSERT_TRUE(delete_in_polygons(s));
    // The file has two records, so number 3 means after the last one.
    add_new(s, entry(3, 41000000, -61000000, -1234, 711));
    test::RecordingPrompts rp;
    rp.answers = {MsgAnswer::Yes};
    ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << rp.last_text();
    // The line the user did not touch is copied as it stands, its line end
    // too; the added line takes the file's.
    EXPECT_EQ(dir.read("p.xyz"), "-60.0 40.0 7\n-61.000000 41.000000 12.34\n");
    // The log shows the deleted 12.3456 rounded to two decimals, although the file itself held
    // four.
    EXPECT_NE(dir.read("p.log").find(" \r\n  Polygon Delete (input) Rec# 1: 45.000000 -70.000000 12.35"),
              std::string::npos)
        << dir.read("p.log");
    EXPECT_EQ(polygon_count(s), -1);  // polygons stay after the save

    // The second line has a word where a number belongs. As no entry touches it, the save has to
    // copy it and not refuse the file.
    const std::string xa = dir.write("q.xyz", "-70.0,45.0,12.3456\r\n1,bad,3\r\n");
    BathyraState t = state_for(xa, dfXYA, -100);
    add_edit(t, entry(1, 45000000, -70000000, -1000, 711));
    ASSERT_EQ(save_file_changes(t), SaveResult::Saved);
    // Only the number the edit changed is written anew.
    EXPECT_EQ(dir.read("q.xyz"), "-70.0,45.0,10.00\r\n1,bad,3\r\n");
}

// The save-as path: the data file's folder takes no new file. Run as an
// unprivileged user (a child process when the tests run as root).
TEST(SaveChanges, ReadOnlyFolderAsksForAnotherNameAndRefusesTheSameFile)
{
    test::TempDir dir;
    fs::create_directory(dir.path() / "ro");
    fs::create_directory(dir.path() / "out");
    const std::string original(4, '\0');
    const std::string path = dir.write("ro/g.flt", original);
    dir.write("ro/g.hdr", "header\r\n");
    // Gives the original a second path that has no text in common with ro/g.flt beyond the file
    // name, so comparing path strings would not find them equal.
    fs::create_symlink(dir.path() / "ro", dir.path() / "link");
    // The reference data read beside the new name is no name for it either.
    const std::string reference = dir.write("out/ref.xyz", "-70.0,45.0,12.5\r\n");
    ::chmod(dir.file("ro").c_str(), 0555);
    ::chmod(dir.file("out").c_str(), 0777);
    ::chmod(reference.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0755);

    auto body = [&]() -> int {
        BathyraState s = state_for(path, dfARCBINARYGRID, 100);
        s.data.settledGrid.Numcols = s.data.settledGrid.Numrows = 1;
        s.data.settledGrid.NumberType = ntFLOAT4;
        // The reference file is named both as the input and as the reference data of this state,
        // so it is in use although it is not the file being saved.
        s.inputFileName = s.ref.fileName = reference;
        add_edit(s, entry(1, 0, 0, 250, 711));
        test::RecordingPrompts rp;
        // The first three answers are the original through a detour, the original through the link
        // and the reference file with a dot in its path. The fourth is a free name and ends the
        // questions.
        rp.fileAnswers = {dir.file("ro/../ro/g.flt"), dir.file("link/g.flt"), dir.file("out/./ref.xyz"),
                          dir.file("out/new")};
        if (save_file_changes(s) != SaveResult::Saved) return 10;
        int stops = 0;
        for (auto& m : rp.messages)
            if (m.text == "STOP! New file is the same as old file") ++stops;
        if (stops != 3) return 11;
        if (!rp.said("Original File Data Exists as: \r\n" + path)) return 12;
        // Nothing was moved, so there is no backup to keep or delete and the question would make
        // no sense.
        if (rp.said("Save Original File Data?")) return 13;
        // After a save under another name, the state goes on with the new file, extension
        // included.
        if (s.data.fileName != dir.file("out/new.flt")) return 14;
        return 0;
    };
    const int status = exit_status_as_unprivileged_user(body);
    ::chmod(dir.file("ro").c_str(), 0755);
    // A status other than 0 is the code of the first check that failed in the body.
    ASSERT_EQ(status, 0);
    EXPECT_EQ(dir.read("ro/g.flt"), original);
    EXPECT_EQ(names_in(dir.path() / "ro"), (std::set<std::string>{"g.flt", "g.hdr"}));
    EXPECT_EQ(dir.read("out/ref.xyz"), "-70.0,45.0,12.5\r\n");
    // The grid could not be opened without its header, so the header has to go along under the new
    // name.
    EXPECT_EQ(dir.read("out/new.hdr"), "header\r\n");
    std::string bytes = dir.read("out/new.flt");
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(binio::get_f32(reinterpret_cast<const unsigned char*>(bytes.data())), 2.5f);
    EXPECT_TRUE(fs::exists(dir.file("out/new.log")));
}

}  // namespace marvik::bathyra

namespace marvik::bathyra {

TEST(SaveChanges, Mgd77FieldEditsAndFormatRepair)
{
    // Record 1: navigation code 7, time zone " 00", hour 25, blank month digit.
    std::string r1 = a77(4500000, -7000000);
    // The offsets are those of a77: 119 navigation code, 9 time zone, 16 month, 20 hour. The
    // replacements keep the length of the field, so the record stays at 120 columns.
    r1[119] = '7';
    r1.replace(9, 3, " 00");
    r1.replace(20, 2, "25");
    r1.replace(16, 2, " 1");
    // Record 2: longitude beyond -180, suspect navigation, residual "999999".
    std::string r2 = a77(4510000, -18500000);
    r2[119] = '6';
    r2.replace(72, 6, "999999");
    struct Case {
        // One row for each setting of the repair, holding the fields expected in the two output
        // records. With the repair on, a bad hour clears the whole time to nines, while the month
        // is only given its leading zero.
        const char* what;
        bool fix;
        std::string rec1Nav, rec1Zone, rec1Time, rec1Month, rec2Lon, rec2Nav, rec2Res;
        const char* reportLine;
    };
    const std::vector<Case> cases = {
        {"repair on", true, "9", "+00", "9999999", "01", " 17500000", "9", "+99999", "2 MGD77 Format Errors Fixed:"},
        {"repair off", false, "7", " 00", "2530000", " 1", " 17500000", "6", "999999", nullptr},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir.write("m.a77", r1 + "\r\n" + r2 + "\r\n");
        BathyraState s = state_for(path, dfA77, 10);
        s.data.type = dtTOTMAG;
        s.qcInForce.qcEnabled = true;
        s.qcInForce.qcFixFormat = c.fix;
        s.qcInForce.qcResetSuspectSpeeds = c.fix;
        TplottedRecord nav = entry(1, 45000000, -70000000, 0, 711, "TEST0001");
        // ident2 carries a new navigation code instead of a measured value. The edit is made only
        // with the repair off, since the repair resets suspect codes 5 and 6 and would hide it.
        nav.ident2 = 5;
        // The entry already has the longitude as 175 degrees, in agreement with the record after
        // the fix. 4712340 hundredths are 47123.4, stored as 471234 tenths.
        TplottedRecord mag = entry(2, 45100000, 175000000, 4712340, 711, "TEST0002");
        TplottedRecord seis = entry(2, 45100000, 175000000, 0, 711, "TEST0002");
        seis.ident = -static_cast<std::int16_t>(dtLINEID_PTID);
        // Line and point ids travel as one string, separated by a bar. They are written to two
        // fields of five and six columns, giving "  L12" and "   345".
        seis.ident_str = "L12|345";
        add_edit(s, mag);
        add_edit(s, seis);
        if (!c.fix) add_edit(s, nav);
        test::RecordingPrompts rp;
        rp.answers = {MsgAnswer::No};
        ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << c.what << rp.last_text();
        std::string out = dir.read("m.a77");
        // Two records of 120 columns with CR LF make 244, so nothing changed width. The cutting of
        // o1 and o2 depends on that.
        ASSERT_EQ(out.size(), 244u) << c.what;
        std::string o1 = out.substr(0, 120), o2 = out.substr(122, 120);
        EXPECT_EQ(o1.substr(119, 1), c.fix ? c.rec1Nav : "5") << c.what;
        EXPECT_EQ(o1.substr(9, 3), c.rec1Zone) << c.what;
        EXPECT_EQ(o1.substr(20, 7), c.rec1Time) << c.what;
        EXPECT_EQ(o1.substr(16, 2), c.rec1Month) << c.what;
        EXPECT_EQ(o2.substr(35, 9), c.rec2Lon) << c.what;
        EXPECT_EQ(o2.substr(119, 1), c.rec2Nav) << c.what;
        EXPECT_EQ(o2.substr(72, 6), c.rec2Res) << c.what;
        EXPECT_EQ(o2.substr(1, 8), "TEST0002") << c.what;
        EXPECT_EQ(o2.substr(60, 6), "471234") << c.what;
        EXPECT_EQ(o2.substr(108, 11), "  L12   345") << c.what;  // right-aligned, as the format lays ids out
        const std::string log = dir.read("m.log");
        EXPECT_NE(log.find(
                      "  Changed Total Field Magnetics  MGD77 (output) Rec# 2 OLD: TEST0001 45.10000 175.00000 NIL"),
                  std::string::npos)
            << c.what << log;
        // The two edits of record 2 are applied in turn: the first is logged with the old id
        // TEST0001 and changes it, so the second already finds TEST0002.
        EXPECT_NE(
            log.find(
                "  Changed Seismics Navigation  MGD77 (output) Rec# 2 OLD: TEST0002 45.10000 175.00000 99999 | 999999"),
            std::string::npos)
            << c.what << log;
        if (c.reportLine) {
            EXPECT_NE(log.find(c.reportLine), std::string::npos) << c.what << log;
            // Record 2's code 6 is suspect and is counted here. Record 1's code 7 is not a legal
            // code and is counted as an error two lines below.
            EXPECT_NE(log.find("1 MGD77 input Suspect Nav codes (5 or 6) re-set to Not-Suspect (9)"),
                      std::string::npos);
            EXPECT_NE(log.find("1 Time Errors Fixed to Unspecified"), std::string::npos);
            EXPECT_NE(log.find("1 Nav Quality Code Errors Fixed to Unspecified"), std::string::npos);
        } else {
            EXPECT_NE(log.find("  Changed Nav Quality Code  MGD77 (output) Rec# 1 OLD: TEST0001 45.00000 -70.00000 "
                               "Illegal Nav Code"),
                      std::string::npos)
                << log;
            // With the repair off, the report on it must be missing altogether, not there with a
            // zero.
            EXPECT_EQ(log.find("Format Errors Fixed"), std::string::npos);
        }
        EXPECT_NE(log.find("1 Longitudes fixed to -180 to 180 reference"), std::string::npos) << c.what;
    }
}

}  // namespace marvik::bathyra

namespace marvik::bathyra {

namespace {
// A TAB line from "|"-separated parts (easier to read in a test).
std::string tabs(std::string s)
{
    for (char& c : s)
        if (c == '|') c = '\t';
    return s;
}
// A written record: "|"-separated parts and then the empty columns up to
// `columns` (26 MGD77T, 25 MAG88T); no TAB after the last column.
std::string record(const std::string& parts, int columns)
{
    std::string s = tabs(parts);
    // The tabs already present tell how many columns the parts cover: 13 parts have 12 tabs, so 13
    // more make the 25 that separate 26 columns. The parts must not exceed the given number of
    // columns, or the count goes negative and turns into a huge string length.
    const auto count = std::count(s.begin(), s.end(), '\t');
    return s + std::string(static_cast<std::size_t>(columns - 1 - count), '\t');
}
}  // namespace

// One MGD77T file goes through the repairs, the Carter correction, two removals and an added
// record at once. The title line counts as no record, so record 3 is the fourth line of the file.
TEST(SaveChanges, Mgd77tRecordsTitleLongitudeRemovalQualityRepairAndCarter)
{
    test::TempDir tables, dir;
    write_carter_tables(tables);
    const std::string input = "survey_id\tTIMEZONE\r\n" +  // a title line: not a record
                              tabs("S1|0|19990115|1230.5|30|190.5|1|6|4.0||||3") + "\r\n" +  // 1
                              tabs("S1||19990115|2575|-10.5|20|1||4.0") + "\r\n" +  // 2: bad hour, Carter fails
                              tabs("S1||19990115|1231|30.25|20.5|1|5||1234.5|||2") + "\r\n";  // 3
    const std::string path = dir.write("t.m77t", input);
    BathyraState s = state_for(path, dfM77T, -100);
    // The bathymetry quality code stands in the 13th column of these lines, as the 2 at the end of
    // record 3 does.
    s.qualCodes.m77t = 13;
    s.qcInForce.qcEnabled = s.qcInForce.qcCorrectDepths = s.qcInForce.qcFixFormat = true;
    s.qcInForce.qcResetSuspectSpeeds = true;
    TplottedRecord removed = entry(3, 30250000, 20500000, -9999990, 9711, "S1");  // depth removed by the opening checks
    // As in the MGD77 test, the negated type says which parameter is removed; the depth of 1234.5
    // in record 3 has to become an empty column.
    removed.ident = -static_cast<std::int16_t>(dtTOPO);
    add_edit(s, removed);
    TplottedRecord quality = entry(3, 30250000, 20500000, 0, 711, "S1");  // bathymetry quality to unspecified
    // For the quality code ident holds the new code itself. 9 means unspecified, which this format
    // writes as an empty column.
    quality.ident = 9;
    add_edit(s, quality);
    // The blanks around the id are there to be trimmed: the record goes out as S9. -123456
    // hundredths become 1234.56.
    add_new(s, entry(4, 1500000, -2000000, -123456, 711, " S9 "));
    test::RecordingPrompts rp;
    rp.answers = {MsgAnswer::Yes};
    SaveOptions o;
    o.carterFolder = tables.path().string();
    ASSERT_EQ(save_file_changes(s, o), SaveResult::Saved) << rp.last_text();

    const std::vector<std::string> lines = split_lines(dir.read("t.m77t"));
    // The title, three input records and the added one.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "survey_id\tTIMEZONE");  // the file's own title line, as it stands
    // The repair leaves positions as they stand.
    EXPECT_EQ(lines[1], record("S1|0|19990115|1230.5|30|-169.5|1||4.0|3030|63||3", 26));
    // The impossible time 2575 is emptied. Latitude -10.5 has no Carter area, so 4.0 seconds give
    // the plain 3000 m with code 97.
    EXPECT_EQ(lines[2], record("S1||19990115||-10.5|20|1||4.0|3000|97", 26));
    EXPECT_EQ(lines[3], record("S1||19990115|1231|30.25|20.5|1", 26));  // last columns empty: kept, no TAB after
    EXPECT_EQ(lines[4], record("S9||||1.5|-2||||1234.56", 26));
    const std::string log = dir.read("t.log");
    EXPECT_NE(log.find("  Fixed Bad Time to NIL (output) Rec# 2 OLD: -10.5 20 2575"), std::string::npos) << log;
    EXPECT_NE(log.find("  Removed (set to NIL) Corrected Depth in  MGD77T (input) Rec# 3: S1 30.25 20.5 1234.5"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("  Changed Bathymetry Quality Code  MGD77T (output) Rec# 3 OLD: S1 30.25 20.5 2-Fair\r\n" +
                       std::string(62, ' ') + "NEW: S1 30.25 20.5 NIL-Unspecified"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("  1500 m/s used. (out) rec#2"), std::string::npos);
    // The suspect codes are the 6 in record 1 and the 5 in record 3, both written as empty
    // columns.
    EXPECT_NE(log.find("2 MGD77 input Suspect Nav codes (5 or 6) re-set to Not-Suspect (9)"), std::string::npos);
    EXPECT_NE(log.find("1 Longitudes fixed to -180 to 180 reference"), std::string::npos);
    EXPECT_NE(log.find("  Added New Depth (output) MGD77T Rec# 4: 1.5 -2 1234.56"), std::string::npos) << log;
}

// What a corrected file cannot hold fails the save with nothing changed: an
// added XYZ record without a value has no Z to write. Trailing TABs, an edit
// without a value of an XYZ record (which keeps its Z) and an edit of a track
// line with text past its last column (which the format does not read; it
// goes out after the rewritten columns, where the save refused the file) are
// fine.
TEST(SaveChanges, RecordsTheFileCannotHoldFailTheSaveAndLoseNothing)
{
    struct Case {
        const char* what;
        const char* name;
        std::string text;
        TdataFormat format;
        bool added;           // an added record, else an edit of record 1
        std::int16_t code;    // of the entry, whose value is the after-read marker
        const char* failure;  // null: saved
        std::string saved;
    };
    // Six columns have five tabs, so 21 more make 26 and put the x into column 27, one past the
    // last that MGD77T has. The MAG88T line starts with five columns and reaches column 26 the
    // same way, one past its 25.
    const std::string line6 = tabs("S1||19990115|1230|30|20");
    const std::vector<Case> cases = {
        {"MGD77T line with a 27th column", "t.m77t", line6 + std::string(21, '\t') + "x\r\n", dfM77T, false, 9711,
         nullptr, record("S1||19990115|1230|30|20.5", 26) + "\tx"},
        {"MAG88T line with a 26th column", "a.m88t", tabs("A1|20010101|120000|10|20") + std::string(21, '\t') + "y\r\n",
         dfM88T, false, 9711, nullptr, record("A1|20010101|120000|30|20.5", 25) + "\ty"},
        {"MGD77T line with trailing TABs", "t.m77t", line6 + std::string(30, '\t') + "\r\n", dfM77T, false, 9711,
         nullptr, record("S1||19990115|1230|30|20.5", 26)},
        {"XYZ record added without a value", "x.xyz", "-70.0 45.0 12.5\r\n", dfXYA, true, 9711,
         "Sorry, an XYZ record cannot be written without a value", ""},
        {"XYZ record edited without a value keeps its Z", "x.xyz", "20.0 30.0 12.5\r\n", dfXYA, false, 9711, nullptr,
         "20.500000 30.0 12.5"},
        {"XYZ record edited to 9999.99 m", "x.xyz", "20.0 30.0 12.5\r\n", dfXYA, false, 711, nullptr,
         "20.500000 30.0 9999.99"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir.write(c.name, c.text);
        BathyraState s = state_for(path, c.format, c.format == dfXYA ? -100 : 10);
        s.data.type = c.format == dfXYA ? dtTOPO : dtTOTMAG;
        // The cases share the value -999999, and in the XYZ ones the code decides what it means:
        // with 9711 there is no value, with 711 it is a true depth of 9999.99 m. The longitude of
        // 20.5 differs from the file's 20, so a saved line shows that the edit was applied.
        const TplottedRecord e = entry(1, 30000000, 20500000, -999999, c.code, c.format == dfM88T ? "A1" : "S1");
        if (c.added) add_new(s, e);
        else
            add_edit(s, e);
        test::RecordingPrompts rp;
        rp.answers = {MsgAnswer::Yes};
        const SaveResult r = save_file_changes(s);
        if (!c.failure) {
            EXPECT_EQ(r, SaveResult::Saved) << c.what << ": " << rp.last_text();
            // Only the last line is compared, because a track line file can gain a title line on
            // top, as the MAG88T test further down shows.
            EXPECT_EQ(split_lines(dir.read(c.name)).back(), c.saved) << c.what;
            continue;
        }
        EXPECT_EQ(r, SaveResult::Failed) << c.what;
        EXPECT_TRUE(rp.said(c.failure)) << c.what << ": " << rp.last_text();
        EXPECT_EQ(dir.read(c.name), c.text) << c.what;
        EXPECT_EQ(names_in(dir.path()).size(), 2u) << c.what;  // the data file and its log
        // The entry went either into the edits or into the added records, so the sum of both shows
        // that it is still pending.
        EXPECT_EQ(s.editLog.count() + s.editLog.added.count(), 1) << c.what;
    }
}

// Edits of records the file no longer has (it shrank since it was opened)
// would vanish from a save reported as done: the save fails instead.
TEST(SaveChanges, EditsPastTheEndOfTheFileFailTheSave)
{
    test::TempDir dir;
    const std::string original = b93(1, 2, 30) + b93(4, 5, 60);
    const std::string path = dir.write("d.b93", original);
    BathyraState s = state_for(path, dfB93, -10);
    add_edit(s, entry(2, 4, 5, -100, 711));
    add_edit(s, entry(3, 7, 8, -100, 711));
    test::RecordingPrompts rp;
    EXPECT_EQ(save_file_changes(s), SaveResult::Failed);
    EXPECT_TRUE(rp.said("Edited Record# 3 is past the end of the file (2 Records).")) << rp.last_text();
    EXPECT_EQ(dir.read("d.b93"), original);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"d.b93", "d.log"}));
    EXPECT_EQ(s.editLog.count(), 2);
}

// An edit and an addition at the same record number, in a file that has no title line. The output
// gains a title, then comes the added record, then the edited one.
TEST(SaveChanges, Mag88tEditsAndAddedRecords)
{
    test::TempDir dir;
    const std::string path = dir.write("a.m88t", tabs("A1|20010101|120000|10|-190|||||L7||||50000.5") + "\r\n");
    BathyraState s = state_for(path, dfM88T, 10);
    s.data.type = dtTOTMAGOBS;
    s.data.paramName = "Mag Tot Field Observed";
    // The quality code is in column 25, the last one, where the added record's 2 is expected
    // below.
    s.qualCodes.m88t = 25;
    add_edit(s, entry(1, 10000000, 170000000, 5123456, 711, "A1"));
    TplottedRecord added = entry(1, 11000000, 171000000, 4900000, 711, "A2");
    // The addition carries its quality code in ident, beside the measured value in the depth
    // member.
    added.ident = 2;
    add_new(s, added);
    test::RecordingPrompts rp;
    rp.answers = {MsgAnswer::Yes};
    ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << rp.last_text();
    const std::vector<std::string> lines = split_lines(dir.read("a.m88t"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 15), "SURVEY_ID\tDATE\t");
    EXPECT_EQ(lines[1], record("A2|||11|171|||||||||49000|||||||||||2", 25));
    // The old longitude -190 is the same as 170, and the line id L7, which no entry mentions,
    // stays in its column.
    EXPECT_EQ(lines[2], record("A1|20010101|120000|10|170|||||L7||||51234.56", 25));
    const std::string log = dir.read("a.log");
    // The edited record was number 1 on input and is number 2 on output, since A2 was put before
    // it. The title line is not counted.
    EXPECT_NE(log.find("  Changed Mag Tot Field Observed  MAG88T (output) Rec# 2 OLD: A1 10 170 50000.5"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Format Errors"), std::string::npos);
}

// A disk that is really full: whichever file of the save runs out of room
// (the corrected file, the grid header's copy, the MGD77 header's copy), the
// save fails before anything is moved, the original and its headers stay
// whole under their names, no temporary file is left, and every correction
// stays pending for a save once there is room.
TEST(SaveChanges, FullDiskLeavesEveryFileWholeWhicheverFileRunsOutOfRoom)
{
    test::TempDir dir;
    test::SmallDisk disk(dir.path() / "disk", 128 * 1024);
    REQUIRE_DISK(disk);

    struct Case {
        const char* what;
        // The log is among the files from the start, so the set of names can be compared unchanged
        // before and after the failed save.
        std::map<std::string, std::string> files;  // the data file first by name
        std::string data;
        TdataFormat format;
        std::int32_t valueScale;
        // Free space chosen so that the intended file is the one that fails. The 42000 bytes of
        // soundings do not fit into 8192, while the grid of 8000 bytes fits into 8000 and leaves
        // no room for its 6000-byte header.
        std::uint64_t leaveFree;
        const char* failing;  // the file named in the message
        const char* backup;
    };
    std::string soundings;
    for (int i = 0; i < 3000; ++i) soundings += b93(45000000 + i, -70000000, 1000 + i);
    std::string records;
    for (int i = 0; i < 20; ++i) records += a77(4500000 + i, -7000000) + "\r\n";
    std::string cards;
    // Cards of 80 columns with a different letter at the end, so a header that was cut or mixed up
    // would be noticed.
    for (int i = 1; i <= 24; ++i) cards += std::string(79, ' ') + static_cast<char>('A' + i) + "\r\n";
    const std::vector<Case> cases = {
        {"no room for the corrected file",
         {{"d.b93", soundings}, {"d.log", "earlier\r\n"}},
         "d.b93",
         dfB93,
         -10,
         8192,
         "d.b93: No space left on device",
         "d_1.b93"},
        {"no room for the grid header's copy",
         {{"g.flt", std::string(8000, '\0')}, {"g.hdr", std::string(6000, '#')}, {"g.log", "earlier\r\n"}},
         "g.flt",
         dfARCBINARYGRID,
         100,
         8000,
         "g_1.hdr: No space left on device",
         "g_1.flt"},
        {"no room for the MGD77 header's copy",
         {{"m.a77", records}, {"m.h77", cards}, {"m.log", "earlier\r\n"}},
         "m.a77",
         dfA77,
         -10,
         records.size(),
         "m_1.h77: No space left on device",
         "m_1.a77"},
    };
    for (const Case& c : cases) {
        const fs::path folder = disk.path() / "d";
        fs::create_directory(folder);
        std::set<std::string> names;
        for (const auto& [name, bytes] : c.files) {
            // Written with plain stdio, since these files belong on the small disk. Its folder is
            // made anew for each case and removed at the end of it.
            std::FILE* f = std::fopen((folder / name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            names.insert(name);
        }
        auto read = [&](const std::string& name) {
            std::string t;
            read_file((folder / name).string(), t);
            return t;
        };
        const std::string path = (folder / c.data).string();
        BathyraState s = state_for(path, c.format, c.valueScale);
        // 2000 cells of 4 bytes match the 8000-byte grid file; the other two cases do not describe
        // grids.
        s.data.settledGrid.Numcols = 2000;
        s.data.settledGrid.Numrows = 1;
        s.data.settledGrid.NumberType = ntFLOAT4;
        add_edit(s, entry(1, 45000000, -70000000, -20000, 711, "TEST0001"));
        add_new(s, entry(1, 1, 1, -100, 711, "TEST0001"));
        // The space is taken up only now, after the test's own files have been written and just
        // before the save.
        ASSERT_TRUE(disk.leave_free(c.leaveFree)) << c.what << ": " << disk.free_bytes();

        test::RecordingPrompts rp;
        EXPECT_EQ(save_file_changes(s), SaveResult::Failed) << c.what << ": " << rp.last_text();
        EXPECT_TRUE(rp.said("Save File Changes ERROR: ")) << c.what;
        EXPECT_TRUE(rp.said(c.failing)) << c.what << ": " << rp.last_text();
        EXPECT_TRUE(rp.said("Original File Data Exists as: " + path)) << c.what;
        EXPECT_EQ(names_in(folder), names) << c.what;
        for (const auto& [name, bytes] : c.files) {
            // The logs are left out of the comparison because the failed save adds its error to
            // them, which is checked after the loop.
            if (name.find(".log") != std::string::npos) continue;
            EXPECT_EQ(read(name), bytes) << c.what << ": " << name;
        }
        EXPECT_NE(read(extract_name(change_log_name(path))).find("ERROR, Save File Changes Failed:"), std::string::npos)
            << c.what;
        EXPECT_EQ(s.data.fileName, path) << c.what;
        EXPECT_EQ(s.editLog.count(), 1) << c.what;
        EXPECT_EQ(s.editLog.added[0].numread, 1) << c.what;

        // With room again the same corrections are saved, the original kept.
        disk.release();
        rp.answers = {MsgAnswer::Yes};
        EXPECT_EQ(save_file_changes(s), SaveResult::Saved) << c.what << ": " << rp.last_text();
        // The backup has to equal the file as it was before the first attempt, which shows that
        // the failure left no trace in it.
        EXPECT_EQ(read(c.backup), c.files.at(c.data)) << c.what;
        EXPECT_EQ(s.editLog.count(), 0) << c.what;
        fs::remove_all(folder);
    }
}

// A folder on a read-only file system, which stops the superuser too: the
// save asks for another name before it touches anything; Cancel ends it with
// every correction pending, another folder takes the corrected file.
TEST(SaveChanges, ReadOnlyFileSystemAsksForAnotherNameFirst)
{
    test::TempDir dir;
    test::SmallDisk disk(dir.path() / "disk", 64 * 1024);
    REQUIRE_DISK(disk);
    const std::string original = b93(1, 2, 3) + b93(4, 5, 6);
    const std::string path = (disk.path() / "d.b93").string();
    // The file has to be on the disk before it becomes read-only; from then on nothing can be
    // written beside it, not even by root.
    ASSERT_TRUE(write_file_replacing(path, original));
    ASSERT_TRUE(disk.make_read_only());
    BathyraState s = state_for(path, dfB93, -10);
    add_edit(s, entry(2, 4, 5, -100, 711));

    test::RecordingPrompts rp;
    // No file name has been queued, so the request for one ends as a Cancel.
    EXPECT_EQ(save_file_changes(s), SaveResult::Cancelled);
    ASSERT_EQ(rp.fileRequests.size(), 1u);
    EXPECT_EQ(rp.fileRequests[0].caption, "Save New File As:");
    // The cancelled save keeps the edit, which the second attempt below depends on.
    EXPECT_EQ(s.editLog.count(), 1);

    fs::create_directory(dir.path() / "out");
    rp.fileAnswers = {dir.file("out/e")};
    ASSERT_EQ(save_file_changes(s), SaveResult::Saved) << rp.last_text();
    EXPECT_TRUE(rp.said("Original File Data Exists as: \r\n" + path));
    // The answer out/e had no extension and takes the data file's own.
    EXPECT_EQ(s.data.fileName, dir.file("out/e.b93"));
    EXPECT_EQ(names_in(disk.path()), std::set<std::string>{"d.b93"});
    // Read back from the read-only disk, to show that the original still has its contents after
    // the corrected copy went elsewhere.
    std::string kept;
    ASSERT_TRUE(read_file(path, kept));
    EXPECT_EQ(kept, original);
    auto out = read_b93(dir.read("out/e.b93"));
    ASSERT_EQ(out.size(), 2u);
    // -100 hundredths are 1 m, or 10 decimetres, in place of the 6 that the original holds.
    EXPECT_EQ(out[1].depth, 10);
    EXPECT_TRUE(fs::exists(dir.file("out/e.log")));
}

}  // namespace marvik::bathyra
