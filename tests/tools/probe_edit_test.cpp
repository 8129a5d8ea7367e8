#include "probe_run.h"

#include "support/carter_text.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::test {

namespace {
std::string a93_line(const char* id, int lat, int lon, int depth)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-8s%9.7d%10.7d%6d0711\r\n", id, lat, lon, depth);
    return buf;
}
}  // namespace

TEST(ProbeEdit, SaveExitsByOutcome)
{
    TempDir dir;
    const std::string text = a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, 190000000, 1240);
    const std::string path = dir.write("d.a93", text);

    // Cancelled at the Carter question: exit 2, nothing written.
    auto r = run_probe({"edit", path, "--format", "A93", "--qc=enabled,correctdepths", "--carter=cancel",
                        "--software-dir=" + dir.path().string(), "test-edit 1 45000000 -70000000 -15000 711 0 0 S1;save"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.value("result"), "cancelled");
    EXPECT_EQ(dir.read("d.a93"), text);
    EXPECT_FALSE(std::filesystem::exists(dir.file("d.log")));

    // Saved without keeping the backup: exit 0.
    r = run_probe({"edit", path, "--format", "A93", "--keep-backup=no",
                   "test-edit 1 45000000 -70000000 -15000 711 0 0 S2;test-add 3 1000000 2000000 -500 711 0 0 NEW;save"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("result"), "saved");
    EXPECT_EQ(dir.read("d.a93"), a93_line("S2", 45000000, -70000000, 1500) +
                                     a93_line("S1", 45100000, -170000000, 1240) + a93_line("NEW", 1000000, 2000000, 50));
    EXPECT_FALSE(std::filesystem::exists(dir.file("d_1.a93")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("d.log")));

    // Refused: exit 1 with the message on standard error.
    r = run_probe({"edit", path, "--format", "OTHER", "save"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Sorry, Cannot Edit/Add/Delete \"Other\" File Format at this time!"), std::string::npos) << r.err;
}

// Carter's answer and the keep-backup answer come from the options; the
// tables from --software-dir.
TEST(ProbeEdit, CarterAndKeepBackupAnswers)
{
    TempDir dir;
    CarterText t;
    t.areas[2] = {110, 230, 360};
    t.zones[{100, 339}] = 2;  // latitude 10..11, longitude -21..-20
    std::string error;
    ASSERT_TRUE(t.write_tables(dir.file("tables"), error)) << error;
    const std::string text = a93_line("S1", 10500000, -20500000, 300);
    const std::string path = dir.write("d.a93", text);

    auto r = run_probe({"edit", path, "--format", "A93", "--qc=enabled,correctdepths", "--carter=yes", "--keep-backup=yes",
                        "--software-dir=" + dir.file("tables"), "test-edit 1 10500000 -20500000 -30000 711 0 0 S1;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("d.a93"), a93_line("S1", 10500000, -20500000, 3600));  // 300 m is 360 m there
    EXPECT_EQ(dir.read("d_1.a93"), text);
    EXPECT_NE(dir.read("d.log").find("1 Depths Corrected w/ Carters Tables"), std::string::npos) << dir.read("d.log");
    EXPECT_NE(r.out.find("Original File Data Saved as: "), std::string::npos) << r.out;

    for (const char* bad : {"--carter=maybe", "--keep-backup=perhaps"}) {
        r = run_probe({"edit", path, "--format", "A93", bad, "save"});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_NE(r.err.find(std::string(bad).substr(2, 6)), std::string::npos) << r.err;
    }
}

// A folder that takes no new file: the save dialog gets --save-as, or is
// cancelled without it (exit 2); the original stays as it was.
TEST(ProbeEdit, SaveAsWhenTheFolderTakesNoNewFile)
{
    TempDir dir;
    SmallDisk disk(dir.path() / "ro", 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string text = a93_line("S1", 45000000, -70000000, 1234);
    const std::string path = (disk.path() / "d.a93").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    ASSERT_TRUE(disk.make_read_only());
    const std::string edit = "test-edit 1 45000000 -70000000 -15000 711 0 0 S1;save";

    auto r = run_probe({"edit", path, "--format", "A93", edit});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.value("save_dialog"), "Save New File As:");
    EXPECT_EQ(r.value("result"), "cancelled");

    r = run_probe({"edit", path, "--format", "A93", "--save-as=" + dir.file("new"), edit});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("data_file"), dir.file("new.a93"));
    EXPECT_EQ(dir.read("new.a93"), a93_line("S1", 45000000, -70000000, 1500));
    EXPECT_TRUE(std::filesystem::exists(dir.file("new.log")));
    std::string kept;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[128];
    kept.assign(buf, std::fread(buf, 1, sizeof buf, f));
    std::fclose(f);
    EXPECT_EQ(kept, text);
}

}  // namespace marvik::test
