#include "bathyra_lines.h"
#include "probe_run.h"

#include "support/carter_text.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include "foundation/numtext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace marvik::test {

TEST(ProbeEdit, SaveExitsByOutcome)
{
    TempDir dir;
    const std::string text = a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, 190000000, 1240);
    const std::string path = dir.write("d.a93", text);

    // Cancelled at the Carter question: exit 2, nothing written.
    auto r = run_probe({"edit", path, "--format", "A93", "--qc=enabled,correctdepths", "--carter=cancel",
                        "--software-dir=" + dir.path().string(), "edit 1 S1 | 45.0 | -70.0 | -150.0 | 0 | 711;save"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.value("result"), "cancelled");
    EXPECT_EQ(dir.read("d.a93"), text);
    EXPECT_FALSE(std::filesystem::exists(dir.file("d.log")));

    // Saved without keeping the backup: exit 0.
    r = run_probe({"edit", path, "--format", "A93", "--keep-backup=no",
                   "edit 1 S2 | 45.0 | -70.0 | -150.0 | 0 | 711;add NEW | 1.0 | 2.0 | -5.0 | 0 | 711 | 3;save"});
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
                        "--software-dir=" + dir.file("tables"), "edit 1 S1 | 10.5 | -20.5 | -300.0 | 0 | 711;save"});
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
    const std::string edit = "edit 1 S1 | 45.0 | -70.0 | -150.0 | 0 | 711;save";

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

TEST(ProbeEdit, IdentifyEditDeleteUndoAdd)
{
    TempDir dir;
    // Records 2 and 3 lie on one spot.
    const std::string path = dir.write("d.a93", a93_line("S1", 45000000, -70000000, 1234) +
                                                    a93_line("S1", 45100000, -69900000, 1240) +
                                                    a93_line("S1", 45100000, -69900000, 1250) +
                                                    a93_line("S1", 45050000, -69800000, 1260));
    auto r = run_probe({"edit", path, "--format", "A93",
                        "identify 45000000 -70000000;"
                        "identify 44000000 -60000000;"
                        "edit 2 S1 | 45.1 | -69.9 | -130.0 | 2 | 711;"
                        "edit 2 S2 | 45.1 | -69.9 | -130.0 | 0 | 711;"
                        "edit 2 S2 | 45.1 | -69.9 | -131.0 | 0 | 711;"
                        "delete 2;"
                        "delete 3;"
                        "undo 2;"
                        "undo 2;"
                        "add NEW | 45.05 | -69.95 | -5.0 | 0 | 711 | EOF;"
                        "add NEW | 45.05 | -69.95 | -5.0 | 0 | 711 | 0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.values("label"),
              (std::vector<std::string>{"S1 rec# 1 |  -123.40 meters", "none", "* S2 rec# 2 |  -130.00 meters",
                                        "* S2 rec# 2 |  -131.00 meters", "* S2 rec# 2 | Delete! (-131.00 meters)",
                                        "* S1 rec# 3 | Delete! (-125.00 meters)", "S2 rec# 2 |  -131.00 meters",
                                        "*Added! NEW @ 5 |  -5.00 meters"}));
    EXPECT_EQ(r.values("message"),
              (std::vector<std::string>{"ERROR: Carto Code 711 must have Record Type of 0 | Edit Changes not Saved!",
                                        "Unable to find record to Undo. | Undo Unsuccessful!",
                                        "ERROR: Insert-Before-Rec# field must be greater than 0 | New-Record not Saved!"}));
    EXPECT_EQ(r.values("status")[1], "Right Click Map to Edit Data Record.  (Alt-Click Label to reveal hidden point(s).)");
    EXPECT_EQ(r.value("edit_log"), "4");
    EXPECT_EQ(r.value("new_records"), "1");
    EXPECT_EQ(r.values("log"), (std::vector<std::string>{"1,0,S2,45100000,-69900000,-13000,711,0,0",
                                                        "2,0,S2,45100000,-69900000,-13100,711,0,0",
                                                        "3,0,S2,45100000,-69900000,-13100,10711,0,0",
                                                        "4,3,S1,45100000,-69900000,-12500,10711,0,0"}));
    EXPECT_EQ(r.value("new"), "1,5,NEW,45050000,-69950000,-500,711,0,0");
}

TEST(ProbeEdit, MgdValueRemovedAndInterpolation)
{
    TempDir dir;
    // MGD77 records with a corrected depth in tenths of a metre.
    auto a77 = [](int lat1e5, int lon1e5, const char* depth) {
        std::string line = std::string("5TEST0001+00199901151230000") + fmtv("%+08d", lat1e5) + fmtv("%+09d", lon1e5) +
                           "1999999" + depth + "99" "9" "999999" "999999" "+99999" "9" "+9999" "+99999" "9999999" "+99999"
                           "+9999" "99999" "999999" "9";
        return line + "\r\n";
    };
    const std::string path = dir.write("m.a77", a77(4500000, -7000000, " 10000") + a77(4500100, -7000000, " 13000") +
                                                    a77(4500200, -7000000, " 16000"));
    dir.write("m-I1.xyz", "taken");
    auto r = run_probe({"edit", path, "--format", "A77",
                        "remove-value 1;"
                        "interpolate 45001000 -70000000 45002000 -70000000 50;"
                        "save-interpolated"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.values("label")[0], "* TEST0001 rec# 1 | No-Data! (-9999.99 meters)");
    EXPECT_EQ(r.value("interpolated"), "2");
    EXPECT_EQ(r.value("interpolation_file"), dir.file("m-I2.xyz"));
    EXPECT_EQ(dir.read("m-I1.xyz"), "taken");
    EXPECT_EQ(dir.read("m-I2.xyz"), "-70.000000,45.001000,-1300.00\r\n-70.000000,45.001333,-1400.00\r\n"
                                    "-70.000000,45.001666,-1500.00\r\n-70.000000,45.002000,-1600.00\r\n");
    EXPECT_EQ(r.values("log"), std::vector<std::string>{"1,1,TEST0001,45000000,-70000000,-999999,9711,0,0"});
    EXPECT_EQ(r.value("new_records"), "0");
}

}  // namespace marvik::test
