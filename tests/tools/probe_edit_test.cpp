#include "bathyra_lines.h"
#include "probe_run.h"

#include "support/carter_text.h"
#include "support/dead_process.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include "foundation/numtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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
                                     a93_line("S1", 45100000, -170000000, 1240) +
                                     a93_line("NEW", 1000000, 2000000, 50));
    EXPECT_FALSE(std::filesystem::exists(dir.file("d_1.a93")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("d.log")));

    // Refused: exit 1 with the message on standard error.
    r = run_probe({"edit", path, "--format", "OTHER", "save"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Sorry, Cannot Edit/Add/Delete \"Other\" File Format at this time!"), std::string::npos)
        << r.err;
}

// A data file reached through a symbolic link is saved where it lies: the
// link stays, the file it points to takes the corrections and its backup
// goes beside it. The save also removes the temporaries a killed save of
// that file left behind, but not those of a save still running.
TEST(ProbeEdit, SaveGoesThroughALinkAndRemovesWhatAKilledSaveLeft)
{
    TempDir dir;
    const std::string text = a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, -70000000, 1240);
    dir.write("real/d.a93", text);
    std::filesystem::create_directories(dir.file("work"));
    std::filesystem::create_symlink("../real/d.a93", dir.file("work/d.a93"));
    const std::string stale = "real/.d.a93.saving-" + std::to_string(ended_process_id()) + "-Ab12Cd";
    const std::string running = "real/.d.a93.saving-" + std::to_string(::getpid()) + "-Ef34Gh";
    dir.write(stale, "half a file");
    dir.write(running, "half a file");

    const auto r = run_probe({"edit", dir.file("work/d.a93"), "--format", "A93", "--keep-backup=yes",
                              "edit 1 S2 | 45.0 | -70.0 | -150.0 | 0 | 711;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("work/d.a93")));
    EXPECT_EQ(std::filesystem::read_symlink(dir.file("work/d.a93")), "../real/d.a93");
    EXPECT_EQ(dir.read("real/d.a93"),
              a93_line("S2", 45000000, -70000000, 1500) + a93_line("S1", 45100000, -70000000, 1240));
    EXPECT_EQ(dir.read("real/d_1.a93"), text);
    EXPECT_FALSE(std::filesystem::exists(dir.file("work/d_1.a93")));
    EXPECT_FALSE(std::filesystem::exists(dir.file(stale)));
    EXPECT_TRUE(std::filesystem::exists(dir.file(running)));
}

// Under a file-size limit the save fails through its own error path with the
// system's "File too large", exit 1, and the data file stays as it was; the
// process is not killed by the limit's signal.
TEST(ProbeEdit, AWriteLimitFailsTheSaveWithItsMessage)
{
    TempDir dir;
    std::string text;
    for (int i = 0; i < 2000; ++i) text += a93_line("S1", 45000000 + i, -70000000, 1234);  // 78 kB
    const std::string path = dir.write("d.a93", text);
    const auto r = run_probe_limited("ulimit -f 16", {"edit", path, "--format", "A93", "--keep-backup=no",
                                                      "edit 1 S2 | 45.0 | -70.0 | -150.0 | 0 | 711;save"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("d.a93"), text);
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

    auto r = run_probe({"edit", path, "--format", "A93", "--qc=enabled,correctdepths", "--carter=yes",
                        "--keep-backup=yes", "--software-dir=" + dir.file("tables"),
                        "edit 1 S1 | 10.5 | -20.5 | -300.0 | 0 | 711;save"});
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

// Carter's tables cut short (the data file ends inside its last table) are
// refused when the save opens them: the error box names the file, the save
// goes on without corrections and the records keep the depths they had.
// Read as they stood, every depth failed and each record was written with
// its depth at 1500 m/s under the code of a failed correction (97).
TEST(ProbeEdit, CarterTablesCutShortAreRefusedAndTheSaveKeepsTheDepths)
{
    TempDir dir;
    CarterText t;
    std::string error;
    ASSERT_TRUE(t.write_tables(dir.file("tables"), error)) << error;
    const std::string dataFile = dir.file("tables/cartdata.bin");
    std::filesystem::resize_file(dataFile, std::filesystem::file_size(dataFile) - 4);
    const std::string text = a77_line(4500000, -7000000, " 40000", " 30000") +
                             a77_line(4500100, -7000000, " 40000", "999999");
    const std::string path = dir.write("m.a77", text);

    const auto r = run_probe({"edit", path, "--format", "A77", "--qc=enabled,correctdepths", "--carter=yes",
                              "--keep-backup=no", "--software-dir=" + dir.file("tables"), "save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("message=Error, Unable to open Carters Tables Files! | File \""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cartdata.bin\" is cut short"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Carters Correction Failures"), std::string::npos) << r.out;
    EXPECT_EQ(dir.read("m.a77"), text);
    EXPECT_EQ(dir.read("m.log").find("Carters"), std::string::npos) << dir.read("m.log");
}

// A folder that takes no new file: the save dialog gets --save-as, or is
// cancelled without it (exit 2); the original stays as it was.
TEST(ProbeEdit, SaveAsWhenTheFolderTakesNoNewFile)
{
    TempDir dir;
    SmallDisk disk(dir.path() / "ro", 64 * 1024);
    REQUIRE_DISK(disk);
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
    const std::string path =
        dir.write("d.a93", a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, -69900000, 1240) +
                               a93_line("S1", 45100000, -69900000, 1250) + a93_line("S1", 45050000, -69800000, 1260));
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
    EXPECT_EQ(
        r.values("message"),
        (std::vector<std::string>{"ERROR: Carto Code 711 must have Record Type of 0 | Edit Changes not Saved!",
                                  "Unable to find record to Undo. | Undo Unsuccessful!",
                                  "ERROR: Insert-Before-Rec# field must be greater than 0 | New-Record not Saved!"}));
    EXPECT_EQ(r.values("status")[1],
              "Right Click Map to Edit Data Record.  (Alt-Click Label to reveal hidden point(s).)");
    EXPECT_EQ(r.value("edit_log"), "4");
    EXPECT_EQ(r.value("new_records"), "1");
    EXPECT_EQ(r.values("log"), (std::vector<std::string>{"1,0,S2,45100000,-69900000,-13000,711,0,0",
                                                         "2,0,S2,45100000,-69900000,-13100,711,0,0",
                                                         "3,0,S2,45100000,-69900000,-13100,10711,0,0",
                                                         "4,3,S1,45100000,-69900000,-12500,10711,0,0"}));
    EXPECT_EQ(r.value("new"), "1,5,NEW,45050000,-69950000,-500,711,0,0");
}

// state prints what the map shows of the editing: a record placed by
// "Create Record" shows its label and box and offers "Add This Record"
// (the record identified before stays identified, but no item acts on it
// while its label is gone); "Cancel / Remove Labels" gives it up and
// offers creating again.
TEST(ProbeEdit, StateShowsTheLabelBoxStatusAndMenu)
{
    TempDir dir;
    const std::string path = dir.write("d.a93", a93_line("S1", 45000000, -70000000, 1234) +
                                                    a93_line("S1", 45100000, -69900000, 1240));
    auto r = run_probe({"edit", path, "--format", "A93",
                        "identify 45000000 -70000000;state;create 45050000 -69950000;state;cancel;state"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.values("state_ident"), (std::vector<std::string>{"1,0,1", "1,0,1", "1,0,1"}));
    const std::vector<std::string> labels = r.values("state_label");
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], "enabled,shown,mark,S1 rec# 1 |  -123.40 meters");
    EXPECT_EQ(labels[1], "enabled,shown,mark,Create New Record | by editing fields!");
    EXPECT_EQ(labels[2], "enabled,hidden,nomark,Create New Record | by editing fields!");
    EXPECT_EQ(r.values("state_box")[0], "hidden,,");
    EXPECT_EQ(r.values("state_box")[1].substr(0, 6), "shown,");
    EXPECT_EQ(r.values("state_status"),
              (std::vector<std::string>{
                  "Right Click Map to Edit Data Record.  (Alt-Click Label to reveal hidden point(s).)",
                  "Change Fields of New Rec, then Right Click Map to Add", "Click Mouse on Point to display value!"}));
    const std::string shown = ",editing-visible,create-visible,add-visible,interp-visible,create-offered;Delete Record";
    EXPECT_EQ(r.values("state_menu"), (std::vector<std::string>{"edit,delete,interp,hide" + shown, "add,hide" + shown,
                                                                "create,interp" + shown}));
}

// A record placed by "Create Record" takes the label from the record
// identified before: the items that act on that record (edit, save its
// changes, delete, undo) are not offered while the new record shows, so
// none of them can change a record the user no longer sees. The new
// record's own items stay.
TEST(ProbeEdit, PlacingARecordOffersNothingForTheRecordItsLabelReplaced)
{
    TempDir dir;
    const std::string path = dir.write("d.a93", a93_line("S1", 45000000, -70000000, 1234) +
                                                    a93_line("S1", 45100000, -69900000, 1240));
    struct Case {
        const char* item;    // the item the identified record offers
        const char* before;  // the lines that identify it
    };
    const Case cases[] = {
        {"edit", "identify 45000000 -70000000"},
        {"delete", "identify 45000000 -70000000"},
        // An edited record offers its undo.
        {"undo", "edit 1 S1 | 45.0 | -70.0 | -150.0 | 0 | 711;identify 45000000 -70000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const ProbeResult r = run_probe(
            {"edit", path, "--format", "A93", std::string(c.before) + ";state;create 45050000 -69950000;state"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> menus = r.values("state_menu");
        ASSERT_EQ(menus.size(), 2u);
        // Whether a state_menu= line has `item` on.
        const auto offers = [](const std::string& menu, const std::string& item) {
            return ("," + menu.substr(0, menu.find(';')) + ",").find("," + item + ",") != std::string::npos;
        };
        EXPECT_TRUE(offers(menus[0], c.item)) << menus[0];
        EXPECT_EQ(r.values("state_label")[1], "enabled,shown,mark,Create New Record | by editing fields!");
        for (const char* item : {"edit", "save", "delete", "undo"}) EXPECT_FALSE(offers(menus[1], item)) << item;
        for (const char* item : {"add", "hide"}) EXPECT_TRUE(offers(menus[1], item)) << item;
    }
}

// edit-part types over one part of the box as the window opened it and
// leaves every other part as shown; a part the box does not have is refused.
TEST(ProbeEdit, EditPartTypesOverOnePartOfTheBox)
{
    TempDir dir;
    const std::string path = dir.write("d.a93", a93_line("S1", 45000000, -70000000, 1234) +
                                                    a93_line("S1", 45100000, -69900000, 1240));
    auto r = run_probe({"edit", path, "--format", "A93", "--keep-backup=no", "edit-part 2 4  -150.5 ;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("box"), "S1 | 45.100000 | -69.900000 | -124.0 | 0 | 711");
    EXPECT_EQ(r.value("label"), "* S1 rec# 2 |  -150.50 meters");
    EXPECT_EQ(dir.read("d.a93"), a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, -69900000, 1505));

    r = run_probe({"edit", path, "--format", "A93", "edit-part 1 7 5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The box has 6 parts, not part 7"), std::string::npos) << r.err;
}

// A run of many files plots each once and keeps short lists: the edits,
// their labels and the saved file are those of a run that redraws after
// every line with the program's own list sizes.
TEST(ProbeEdit, WithoutRedrawsOrLongListsTheSameEditsAreSaved)
{
    TempDir dir;
    const std::string text = a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, -69900000, 1240) +
                             a93_line("S1", 45200000, -69800000, 1250) + a93_line("S1", 45300000, -69700000, 1260);
    const std::string script = "delete 2; edit-part 3 4 -100; save";
    const std::string redrawn = dir.write("a.a93", text), once = dir.write("b.a93", text);
    const ProbeResult a = run_probe({"edit", redrawn, "--format", "A93", "--keep-backup=no", script});
    const ProbeResult b = run_probe(
        {"edit", once, "--format", "A93", "--keep-backup=no", "--redraw=no", "--sizes=100,16,4,4", script});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.values("label"), a.values("label"));
    EXPECT_EQ(b.value("result"), "saved");
    EXPECT_EQ(dir.read("b.a93"), dir.read("a.a93"));
    EXPECT_EQ(dir.read("b.a93"), a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45200000, -69800000, 1000) +
                                     a93_line("S1", 45300000, -69700000, 1260));

    for (const char* sizes : {"--sizes=100,16,4", "--sizes=100,0,4,4", "--sizes=a,b,c,d"}) {
        const ProbeResult r = run_probe({"edit", once, "--format", "A93", sizes, "save"});
        EXPECT_EQ(r.status, 1) << sizes;
        EXPECT_NE(r.err.find("--sizes takes four numbers of records"), std::string::npos) << r.err;
    }
}

TEST(ProbeEdit, MgdValueRemovedAndInterpolation)
{
    TempDir dir;
    // MGD77 records with a corrected depth in tenths of a metre.
    auto a77 = [](int lat1e5, int lon1e5, const char* depth) {
        std::string line = std::string("5TEST0001+00199901151230000") + fmtv("%+08d", lat1e5) + fmtv("%+09d", lon1e5) +
                           "1999999" + depth +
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

// The interpolated records never replace the data file they were made on,
// whatever the spelling of its name or a link to it; the records wait in
// the list for a name that is free.
TEST(ProbeEdit, InterpolatedRecordsAreNeverSavedOverTheDataFile)
{
    TempDir dir;
    const std::string text = a93_line("S1", 45000000, -70000000, 1000) + a93_line("S1", 45002000, -70000000, 1600);
    const std::string path = dir.write("m.a93", text);
    std::filesystem::create_symlink(path, dir.file("link.a93"));
    std::filesystem::create_hard_link(path, dir.file("hard.a93"));
    std::filesystem::create_directory(dir.file("sub"));
    // (M.A93 would be another file on this system.)
    for (const std::string& name :
         {path, dir.file("./m.a93"), dir.file("sub/../m.a93"), dir.file("link.a93"), dir.file("hard.a93")}) {
        SCOPED_TRACE(name);
        auto r = run_probe({"edit", path, "--format", "A93", "--save-as=" + name,
                            "interpolate 45000000 -70000000 45002000 -70000000 50;save-interpolated"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("interpolated"), "4");
        EXPECT_EQ(r.value("interpolation_file"), "<missing>");
        EXPECT_EQ(r.value("message"), "STOP! New interpolated xyz file has the same name as the data file");
        EXPECT_EQ(dir.read("m.a93"), text);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.a93")));
    // Another name is written.
    auto r = run_probe({"edit", path, "--format", "A93", "--save-as=" + dir.file("m-new.xyz"),
                        "interpolate 45000000 -70000000 45002000 -70000000 50;save-interpolated"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("interpolation_file"), dir.file("m-new.xyz"));
    EXPECT_EQ(dir.read("m.a93"), text);
}

// The data lines of a TAB-separated file without its title line, each with
// the TABs after its last filled column left off, so that a writer that
// carries every column with empty trailing fields compares alike.
std::vector<std::string> tab_records(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line.rfind("SURVEY_ID\t", 0) == 0) continue;
        while (!line.empty() && line.back() == '\t') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> tab_records_of(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& l : lines) text += l;
    return tab_records(text);
}

// A save renumbers the records after every one it drops; the markers must
// follow the records they copied, so that "Delete Marked Recs" after the
// save deletes those records and no others.
TEST(ProbeEdit, MarkersFollowTheirRecordsThroughASave)
{
    TempDir dir;
    auto rec = [](int i, int depth, int typeCode = 711) {
        return a93_line("S1", 45000000 + i * 10000, -70000000 + i * 10000, depth, typeCode);
    };
    // Quality control deletes records 2 and 4 (type 4 is no HYD93 type) and
    // marks them; the save drops them; the marks go with them.
    std::string text;
    for (int i = 1; i <= 8; ++i) text += rec(i, 100 + i, i == 2 || i == 4 ? 4005 : 711);
    std::string path = dir.write("q.a93", text);
    auto r = run_probe({"edit", path, "--format", "A93", "--qc=enabled,cartocode", "save;delete-marked 0;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("records_logged"), "2");
    EXPECT_EQ(r.value("marked_logged"), "0");
    EXPECT_EQ(dir.read("q.a93"), rec(1, 101) + rec(3, 103) + rec(5, 105) + rec(6, 106) + rec(7, 107) + rec(8, 108));

    // Markers collected by value (records 3 and 5, 99.9 m); a record added
    // before record 2 and record 1 deleted by hand move the numbers both ways.
    text.clear();
    for (int i = 1; i <= 6; ++i) text += rec(i, i == 3 || i == 5 ? 999 : 100 + i);
    path = dir.write("v.a93", text);
    r = run_probe({"edit", path, "--format", "A93",
                   "add NEW | 45.015 | -69.985 | -50.0 | 0 | 711 | 2;"
                   "mark value=-100,-99;delete 1;save;delete-marked 0;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("marker_count"), "2");
    EXPECT_EQ(r.value("marked_logged"), "2");
    EXPECT_EQ(dir.read("v.a93"), a93_line("NEW", 45015000, -69985000, 500) + rec(2, 102) + rec(4, 104) + rec(6, 106));
}

// "Delete Marked Recs" with only the value on MGD77 and MGD77T data empties
// the plotted field (MGD77T) or writes its nines (MGD77) and leaves the
// navigation codes the markers carry as they are.
TEST(ProbeEdit, DeleteMarkedValuesOfMgdRecords)
{
    TempDir dir;
    std::string path = dir.write("t.m77t", m77t_line("45", "-70", "5", "", "1000") +
                                               m77t_line("45.001", "-70", "6", "", "1300") +
                                               m77t_line("45.002", "-70", "", "", "1600"));
    auto r = run_probe({"edit", path, "--format", "M77T", "mark recs=1,2;delete-marked 1;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("question"), "Please Choose: Delete Complete Record / Only Delete Depth value");
    EXPECT_EQ(tab_records(dir.read("t.m77t")),
              tab_records_of({m77t_line("45", "-70", "5", "", ""), m77t_line("45.001", "-70", "6", "", ""),
                              m77t_line("45.002", "-70", "", "", "1600")}));
    std::string log = dir.read("t.log");
    EXPECT_NE(log.find("  Removed (set to NIL) Corrected Depth in  MGD77T (input) Rec# 1: T1 45 -70 1000"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("  Removed (set to NIL) Corrected Depth in  MGD77T (input) Rec# 2: T1 45.001 -70 1300"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Nav Quality Code"), std::string::npos) << log;

    path = dir.write("m.a77", a77_line(4500000, -7000000, "999999", " 10000", '5') +
                                  a77_line(4500100, -7000000, "999999", " 13000", '6') +
                                  a77_line(4500200, -7000000, "999999", " 16000", '9'));
    ASSERT_EQ(dir.read("m.a77").size(), 3u * 122u);
    r = run_probe({"edit", path, "--format", "A77", "mark recs=1,2;delete-marked 1;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the removed value's columns change: the positions keep their signs.
    EXPECT_EQ(dir.read("m.a77"), a77_line(4500000, -7000000, "999999", "999999", '5') +
                                     a77_line(4500100, -7000000, "999999", "999999", '6') +
                                     a77_line(4500200, -7000000, "999999", " 16000", '9'));
    log = dir.read("m.log");
    EXPECT_NE(log.find("2 Record Field Values Edited"), std::string::npos) << log;
    EXPECT_EQ(log.find("Nav Quality Code"), std::string::npos) << log;

    // Complete records go whole, whatever their codes.
    path = dir.write("d.m77t", m77t_line("45", "-70", "5", "", "1000") + m77t_line("45.001", "-70", "6", "", "1300"));
    r = run_probe({"edit", path, "--format", "M77T", "mark recs=2;delete-marked 0;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tab_records(dir.read("d.m77t")), tab_records_of({m77t_line("45", "-70", "5", "", "1000")}));
}

// A record moved after it was marked keeps its new position when "Delete
// Marked Recs" then removes only its value: the marker's copy of the record
// holds the old position.
TEST(ProbeEdit, DeleteMarkedValueKeepsAMoveMadeAfterMarking)
{
    TempDir dir;
    std::string path = dir.write("t.m77t",
                                 m77t_line("45", "-70", "5", "", "1000") + m77t_line("45.001", "-70", "5", "", "1300"));
    auto r = run_probe({"edit", path, "--format", "M77T",
                        "mark recs=1;edit 1 T1 | 45.01 | -70.02 | -1000.0 | 5;delete-marked 1;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tab_records(dir.read("t.m77t")),
              tab_records_of({m77t_line("45.01", "-70.02", "5", "", ""), m77t_line("45.001", "-70", "5", "", "1300")}));
}

// A record added before the first line of an ASCII XYZ file is written with
// the file's own delimiter, and the corrected file opens again. The value is
// the plotted one: depths negative, written in the file's sign as the user
// gave it at the open (the probe answers "depths positive").
TEST(ProbeEdit, AsciiXyzRecordAddedFirstTakesTheFilesDelimiter)
{
    struct Case {
        const char* name;
        std::string d;
    };
    for (const Case& c : {Case{"comma", ","}, Case{"tab", "\t"}, Case{"blank", " "}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto line = [&](const char* x, const char* y, const char* z) {
            return std::string(x) + c.d + y + c.d + z + "\r\n";
        };
        const std::string path = dir.write("c.xyz", line("-70.100000", "45.100000", "10.50") +
                                                        line("-70.200000", "45.200000", "11.50") +
                                                        line("-70.300000", "45.300000", "12.50"));
        auto r = run_probe({"edit", path, "--format", "xya", "add -70.5 | 45.5 | -77.7 | 1;save"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string saved = line("-70.500000", "45.500000", "77.70") + line("-70.100000", "45.100000", "10.50") +
                                  line("-70.200000", "45.200000", "11.50") + line("-70.300000", "45.300000", "12.50");
        EXPECT_EQ(dir.read("c.xyz"), saved);
        r = run_probe({"edit", path, "--format", "xya", "save"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("result"), "saved");
        EXPECT_EQ(dir.read("c.xyz"), saved);
    }
}

// Grids open as the window opens them and their edits save: a cell set to a
// value and a cell set to empty, in an ESRI ASCII grid and in a binary
// float grid with its header. The probe answers "depths positive", so a
// plotted -25.5 is 25.5 in the file.
TEST(ProbeEdit, GridEditsSave)
{
    TempDir dir;
    const std::string header =
        "ncols 3\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.01\r\nNODATA_value -9999\r\n";
    std::string path = dir.write("g.asc", header + "-10 -20 -30\r\n-40 -9999 -60\r\n");
    auto r = run_probe({"edit", path, "--format", "asc", "edit 2 -25.5;delete 3;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("result"), "saved");
    // Only the edited cells' text changes; the row not edited stays as it was.
    EXPECT_EQ(dir.read("g.asc"), header + "-10 25.5 -9999\r\n-40 -9999 -60\r\n");
    EXPECT_EQ(dir.read("g_1.asc"), header + "-10 -20 -30\r\n-40 -9999 -60\r\n");

    const float cells[6] = {-10, -20, -30, -40, -9999, -60};
    std::string bytes(sizeof cells, '\0');
    std::memcpy(bytes.data(), cells, sizeof cells);  // little-endian, as the header says
    dir.write("b.hdr", header + "byteorder LSBFIRST\r\n");
    for (const char* format : {"flt", "BINARYGRID"}) {
        SCOPED_TRACE(format);
        path = dir.write("b.flt", bytes);
        r = run_probe({"edit", path, "--format", format, "--keep-backup=no", "edit 2 -25.5;delete 3;save"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string saved = dir.read("b.flt");
        ASSERT_EQ(saved.size(), sizeof cells);
        float got[6];
        std::memcpy(got, saved.data(), sizeof got);
        const float want[6] = {-10, 25.5f, -9999, -40, -9999, -60};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << i;
        EXPECT_EQ(dir.read("b.hdr"), header + "byteorder LSBFIRST\r\n");
    }
}

// Each MAG88T parameter the plotter offers saves the value typed into a
// record and into an added record in its own column, and leaves the other
// columns as they were. The declination, the intensities and components, the
// inclination and the diurnal correction were counted and logged as edited
// while the file kept the old value, and added records got none.
TEST(ProbeEdit, Mag88tEveryOfferedParameterSavesItsValue)
{
    const std::vector<std::string> title = {"SURVEY_ID",  "DATE",       "TIME",       "LAT",        "LON",
                                            "ALT_BAROM",  "ALT_GPS",    "ALT_RADAR",  "POS_TYPE",   "LINEID",
                                            "FIDUCIAL",   "TRK_DIR",    "NAV_QUALCO", "MAG_TOTOBS", "MAG_TOTCOR",
                                            "MAG_RES",    "MAG_DECLIN", "MAG_HORIZ",  "MAG_X_NRTH", "MAG_Y_EAST",
                                            "MAG_Z_VERT", "MAG_INCLIN", "MAG_DICORR", "IGRF_CORR",  "MAG_QUALCO"};
    auto join = [](const std::vector<std::string>& fields) {
        std::string line;
        for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
        return line + "\r\n";
    };
    auto split = [](const std::string& line) {
        std::vector<std::string> fields(1);
        for (char c : line)
            if (c == '\t') fields.emplace_back();
            else if (c != '\r')
                fields.back() += c;
        return fields;
    };
    const std::vector<std::string> first = {"A1",      "20010101", "120000", "45",    "-70",   "",      "",
                                            "",        "1",        "L7",     "1000",  "",      "",      "50000.5",
                                            "49990.5", "-85",      "-3.5",   "20000", "19000", "-5000", "47000",
                                            "66.5",    "1.5",      "50000",  ""};
    std::vector<std::string> second = first;
    second[3] = "45.001";
    second[10] = "1001";

    struct Case {
        const char* param;
        const char* column;
    };
    const Case cases[] = {
        {"TOTMAG", "MAG_TOTOBS"},    {"TOTMAG2", "MAG_TOTCOR"},  {"RESMAG", "MAG_RES"},
        {"MAGDECLIN", "MAG_DECLIN"}, {"MAGHORIZ", "MAG_HORIZ"},  {"MAGXNRTH", "MAG_X_NRTH"},
        {"MAGYEAST", "MAG_Y_EAST"},  {"MAGZVERT", "MAG_Z_VERT"}, {"MAGINCLIN", "MAG_INCLIN"},
        {"MAGDICORR", "MAG_DICORR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        TempDir dir;
        const std::string path = dir.write("a.m88t", join(title) + join(first) + join(second));
        const auto r = run_probe({"edit", path, "--format", "M88T", "--param", c.param, "--keep-backup=no",
                                  "edit 1 A1 | 45.0 | -70.0 | -12.25 |   |  ;"
                                  "add NEW | 45.0005 | -70.0 | 33.5 |   |   | EOF;save"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.value("result"), "saved");
        std::vector<std::vector<std::string>> lines;
        const std::string saved = dir.read("a.m88t");
        for (std::size_t at = 0, end; (end = saved.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(split(saved.substr(at, end - at)));
        ASSERT_EQ(lines.size(), 4u) << saved;
        ASSERT_EQ(lines[0], title);
        const std::size_t col = std::size_t(std::find(title.begin(), title.end(), c.column) - title.begin());
        // The edited record: the new value in its column, every other column as it was.
        std::vector<std::string> edited = lines[1];
        edited.resize(title.size());
        ASSERT_FALSE(edited[col].empty()) << saved;
        EXPECT_DOUBLE_EQ(std::stod(edited[col]), -12.25) << saved;
        for (std::size_t i = 0; i < title.size(); ++i)
            if (i != col && i != 3 && i != 4) {
                EXPECT_EQ(edited[i], first[i]) << title[i];
            }
        EXPECT_EQ(join(lines[2]), join(second));
        // The added record: its value in the same column.
        std::vector<std::string> added = lines[3];
        added.resize(title.size());
        EXPECT_EQ(added[0], "NEW");
        ASSERT_FALSE(added[col].empty()) << saved;
        EXPECT_DOUBLE_EQ(std::stod(added[col]), 33.5) << saved;
    }
}

// With the two-way travel time plotted, MGD77 and MGD77T edits save like
// those of any other parameter.
TEST(ProbeEdit, TravelTimeSaves)
{
    TempDir dir;
    std::string path = dir.write("m.a77", a77_line(4500000, -7000000, "040000", "999999") +
                                              a77_line(4500100, -7000000, "050000", "999999") +
                                              a77_line(4500200, -7000000, "060000", "999999"));
    auto r = run_probe({"edit", path, "--format", "A77", "--param", "TTIME", "delete 2;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("result"), "saved");
    EXPECT_EQ(dir.read("m.a77"),
              a77_line(4500000, -7000000, "040000", "999999") + a77_line(4500200, -7000000, "060000", "999999"));

    path = dir.write("t.m77t", m77t_line("45", "-70", "", "4.0", "") + m77t_line("45.001", "-70", "", "5.0", "") +
                                   m77t_line("45.002", "-70", "", "6.0", ""));
    r = run_probe({"edit", path, "--format", "M77T", "--param", "TTIME", "remove-value 1;delete 3;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("result"), "saved");
    EXPECT_EQ(tab_records(dir.read("t.m77t")),
              tab_records_of({m77t_line("45", "-70", "", "", ""), m77t_line("45.001", "-70", "", "5.0", "")}));
}

}  // namespace marvik::test

namespace marvik::test {

namespace {

template <class T>
std::string bytes_of(const T& v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string b93_record(std::int32_t lat, std::int32_t lon, std::int32_t depth, std::int16_t code)
{
    return bytes_of(lat) + bytes_of(lon) + bytes_of(depth) + bytes_of(code);
}

std::string xyd_record(double lon, double lat, double z) { return bytes_of(lon) + bytes_of(lat) + bytes_of(z); }

template <class T>
T number_at(const std::string& s, std::size_t at)
{
    T v{};
    std::memcpy(&v, s.data() + at, sizeof v);
    return v;
}

}  // namespace

// A longitude beyond 180 degrees is brought within -180..180 by the save of
// every format whose read folds it, by as many turns as that takes: 600
// degrees is -120, never 240.
TEST(ProbeEdit, LongitudesFarBeyond180DegreesAreBroughtWithinWhenSaved)
{
    struct Case {
        const char* format;
        const char* file;
        std::string input;
        double (*lonOfFirst)(const std::string& saved);
    };
    const std::vector<Case> cases = {
        {"A93", "h.a93",
         "S1       45000000 -70000000  1234"
         "0711\nS1       45001000 600000000  1235"
         "0711\n",
         [](const std::string& s) { return std::stod(s.substr(17, 10)) / 1e6; }},
        {"B93", "h.b93", b93_record(45000000, -70000000, 1234, 711) + b93_record(45001000, 600000000, 1235, 711),
         [](const std::string& s) { return number_at<std::int32_t>(s, 4) / 1e6; }},
        {"XYA", "p.xya", "-70.0 45.0 12.5\n600.0 45.001 13.5\n",
         [](const std::string& s) { return std::stod(s.substr(0, s.find(' '))); }},
        {"XYD", "p.xyd", xyd_record(-70.0, 45.0, 12.5) + xyd_record(600.0, 45.001, 13.5),
         [](const std::string& s) { return number_at<double>(s, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        TempDir dir;
        const std::string path = dir.write(c.file, c.input);
        const ProbeResult r = run_probe({"edit", path, "--format", c.format, "--keep-backup=no", "delete 1;save"});
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_NEAR(c.lonOfFirst(dir.read(c.file)), -120.0, 1e-6) << r.out;
    }
}

}  // namespace marvik::test
