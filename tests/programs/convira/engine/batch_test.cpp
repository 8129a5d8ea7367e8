// Batches of files: one output per input or all into one, the names the
// chain proposes, outputs that cannot be replaced, Cancel and failing disks.
#include "programs/convira/convira_fixture.h"

#include "support/small_disk.h"

#include <sys/stat.h>

namespace marvik::convira::test {

namespace {

namespace fs = std::filesystem;

// A holds two records, B and C one each, so a joined output has four. All three lie in survey/,
// the folder from which the chain takes the proposed name for a joined file.
std::vector<std::string> three_inputs(TempDir& dir)
{
    return {dir.write("survey/A.a93", a93("A", 1, 2, 10) + a93("A", 1, 2, 11)),
            dir.write("survey/B.a93", a93("B", 1, 2, 20)), dir.write("survey/C.a93", a93("C", 1, 2, 30))};
}

// A file of `n` soundings.
std::string many_soundings(int n)
{
    std::string s;
    // The depth starts again at 0 after 999, while latitude and longitude keep moving apart by one
    // unit a record.
    for (int i = 0; i < n; ++i) s += a93("MANY", i, -i, i % 1000);
    return s;
}

}  // namespace

TEST(ConviraBatch, ThreeFilesIntoOne)
{
    TempDir dir;
    std::vector<std::string> in = three_inputs(dir);
    // The output already exists, so the run must replace it; were its old line kept, the count of
    // five lines below would not hold.
    dir.write("out/survey.m77t", "an older file\r\n");
    ChainRun r(plain(dfA93, dfM77T));
    r.ui.script().singleFile = true;
    r.go(in, dir.file("out/survey.m77t"));
    // Request 0 is the choice of input files and request 1 the save dialog.
    ASSERT_EQ(r.prompts.fileRequests.size(), 2u);
    const FileChoice& save = r.prompts.fileRequests[1];
    EXPECT_EQ(save.caption, "Save Re-Formatted MARVIK Tab-Delimited MGD77T File As");
    EXPECT_EQ(save.fileName, "survey.m77t") << "named after the input folder";
    EXPECT_EQ(r.run.settings.filesReformatted, 3) << r.listed();
    EXPECT_EQ(r.run.settings.outStem, "survey");
    std::vector<std::string> lines = lines_of(dir.read("out/survey.m77t"));
    ASSERT_EQ(lines.size(), 5u) << "one title line and the four records of the three files";
    EXPECT_EQ(lines[4].substr(0, 2), "C\t");
    EXPECT_TRUE(r.said("Re-Format SUCCESSFULL!  3 files reformatted."));
    EXPECT_TRUE(r.prompts.said("Re-Format SUCCESSFULL!\r\n3 files reformatted."));
}

TEST(ConviraBatch, ThreeFilesIntoAFolder)
{
    TempDir dir;
    std::vector<std::string> in = three_inputs(dir);
    ChainRun r(plain(dfA93, dfB93));
    // Without singleFile the one answer names a folder, not a file. It does not exist yet, so the
    // run has to make it.
    r.go(in, dir.file("binary"));
    ASSERT_EQ(r.prompts.fileRequests.size(), 2u);
    EXPECT_EQ(r.prompts.fileRequests[1].caption, "Locate OUTPUT Folder for MARVIK Binary HYD93 Files");
    EXPECT_EQ(r.run.settings.outStem, "survey");
    for (const char* name : {"A.b93", "B.b93", "C.b93"})
        EXPECT_TRUE(fs::exists(dir.file(std::string("binary/") + name))) << name;
    // A's two soundings take 14 bytes each.
    EXPECT_EQ(fs::file_size(dir.file("binary/A.b93")), 28u);
    EXPECT_TRUE(r.said("Re-Format Folder   " + dir.file("survey/") + "   TO   " + dir.file("binary/")));
}

TEST(ConviraBatch, OneFileIsProposedItsOwnName)
{
    TempDir dir;
    std::string in = dir.write("survey/A.a93", a93("A", 1, 2, 10));
    ChainRun r(plain(dfA93, dfA77));
    r.go(in, dir.file("out/renamed.a77"));
    EXPECT_EQ(r.prompts.fileRequests.at(1).fileName, "A.a77");
    EXPECT_EQ(r.prompts.fileRequests.at(1).folder, "") << "no working folder in the settings yet";
    EXPECT_EQ(r.run.settings.outStem, "renamed");
    EXPECT_EQ(r.run.settings.lastInFolder, dir.file("survey"));
    EXPECT_EQ(r.run.settings.lastOutFolder, dir.file("out"));
    // The next run starts in the folders of this one.
    r.prompts.fileAnswers.clear();
    // `prompts.inputs` still holds the file, but no output name is queued any more. Only the
    // dialog for the input files matters here: requests 0 and 1 belong to the first run, so it is
    // request 2.
    r.run.proceed();
    EXPECT_EQ(r.prompts.fileRequests.at(2).folder, dir.file("survey"));
}

TEST(ConviraBatch, AnOutputThatCannotBeReplacedIsSkippedOrStops)
{
    TempDir dir;
    std::vector<std::string> in = three_inputs(dir);
    fs::create_directories(dir.file("out/B.a77"));  // a folder where an output goes

    ChainRun skip(plain(dfA93, dfA77));
    // Once both answers are spent, the default OK of RunPrompts serves whatever the run still
    // asks.
    skip.prompts.answers = {MsgAnswer::OK, MsgAnswer::OK};  // the confirmation, then OK: skip the file
    skip.go(in, dir.file("out"));
    EXPECT_TRUE(skip.said("Unable to Delete Existing File:" + dir.file("out/B.a77")));
    EXPECT_EQ(skip.run.settings.filesReformatted, 2);
    EXPECT_TRUE(fs::exists(dir.file("out/A.a77")));
    EXPECT_TRUE(fs::exists(dir.file("out/C.a77")));
    EXPECT_TRUE(skip.said("Re-Format SUCCESSFULL!  2 files reformatted."));

    // A second folder keeps the A.a77 and C.a77 of the skipping run out of the checks below.
    fs::create_directories(dir.file("out3/B.a77"));
    ChainRun stop3(plain(dfA93, dfA77));
    // No answers are scripted, so RunPrompts says OK to the confirmation and Cancel to the error's
    // question. A was finished before B failed and stays; C is never reached.
    stop3.go(in, dir.file("out3"));  // Cancel: the batch stops at B
    EXPECT_TRUE(stop3.prompts.said("Stop Reformat: "));
    EXPECT_TRUE(fs::exists(dir.file("out3/A.a77")));
    EXPECT_FALSE(fs::exists(dir.file("out3/C.a77")));
    EXPECT_EQ(stop3.run.settings.lastInFormat, dfNONE) << "a failed run is not remembered";
}

TEST(ConviraBatch, CancelDuringTheRecordsWritesNothing)
{
    TempDir dir;
    // The input must be long enough for the cancel to fall among the records and not after the
    // last one.
    std::string in = dir.write("many.a93", many_soundings(10000));
    dir.write("out.b93", "old");
    Script s = plain(dfA93, dfB93);
    s.cancelAfterSteps = 1;
    ChainRun r(s);
    r.go(in, dir.file("out.b93"));
    // The old output survives because it is replaced only by a finished file, which also means
    // that the unfinished one must be cleared away, as the loop below checks.
    EXPECT_EQ(dir.read("out.b93"), "old");
    EXPECT_TRUE(r.prompts.errors().empty()) << "Cancel is no error";
    EXPECT_TRUE(r.said("Re-Format Cancelled!"));
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".saving"), std::string::npos);
}

TEST(ConviraBatch, AFullDiskOrAReadOnlyFolderLeavesNoPartialFile)
{
    TempDir dir;
    std::string in = dir.write("many.a93", many_soundings(3000));
    // Only the output goes to the small disk; the input stays outside it. With 65536 bytes for
    // 3000 records, lines longer than about 21 bytes fill it before the end.
    marvik::test::SmallDisk disk(dir.path() / "disk", 64 * 1024);
    REQUIRE_DISK(disk);
    const std::string out = (disk.path() / "out.m77t").string();

    ChainRun full(plain(dfA93, dfM77T));
    full.go(in, out);
    EXPECT_FALSE(full.prompts.errors().empty());
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(fs::is_empty(disk.path())) << "no temporary file is left behind";

    ASSERT_TRUE(disk.make_read_only());
    // Binary output is chosen on purpose: 3000 records of 14 bytes are 42000 bytes, which would
    // fit on the disk, so the error must come from creating the file and not from lack of room.
    ChainRun readOnly(plain(dfA93, dfB93));
    readOnly.go(in, (disk.path() / "out.b93").string());
    ASSERT_FALSE(readOnly.prompts.errors().empty());
    EXPECT_NE(readOnly.prompts.errors().front().find("Unable to Create"), std::string::npos)
        << readOnly.prompts.errors().front();
}

}  // namespace marvik::convira::test
