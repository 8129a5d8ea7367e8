#include "probe_run.h"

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

}  // namespace marvik::test
