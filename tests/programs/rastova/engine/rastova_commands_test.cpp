/*
 * Runs the commands behind Rastova's main window, from start-up through opening a grid to
 * translating it and offering the result to Bathyra. The tests queue answers in a scripted UI and
 * in prompts_, run a command, then check the state, the recorded questions and statuses, and the
 * files on disk. open_grid has to succeed before reformat_file, which works from the input it
 * leaves in the state. reformat_file in turn leaves the output names there for offer_bathyra to
 * use.
 */
#include "programs/rastova/engine/rastova_commands.h"

#include "programs/rastova/fake_ui.h"
#include "programs/rastova/grid_files.h"
#include "programs/rastova/rastova_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::rastova {
namespace {

namespace fs = std::filesystem;
using namespace marvik::rastova::test;

// Cell centres lie at x -9.75 and -9.25 and y 20.75 and 20.25, half a cell of 0.5 in from the
// edges. The last cell holds the NODATA value, so the real values run from 1 to 3.
const char* const twoByTwo = "ncols 2\r\nnrows 2\r\nxllcorner -10\r\nyllcorner 20\r\ncellsize 0.5\r\n"
                             "NODATA_value -9999\r\n1 2\r\n3 -9999\r\n";

class RastovaCommands : public RastovaEnv {
protected:
    // An ASCII grid opened for translation, with XYZ chosen in the options.
    void opened_ascii(RastovaState& s, FakeUi& ui)
    {
        ASSERT_TRUE(open_grid(s, ui, write("g.asc", twoByTwo), OpenFrom::Menu));
        GridOutOptions xyz;
        xyz.gridOutFormat = dfXYZGRID;
        // Delimiters count from 1 here, and 3 gives the commas seen in out.xyz; the 2 for nulls
        // drops NODATA cells from the output.
        xyz.gridOutDelimiter = 3;
        xyz.gridOutOmitNulls = 2;
        ui.options = xyz;
    }
    void opened_ascii() { opened_ascii(s_, ui_); }

    RastovaState s_;
    // Declared after s_ because it keeps a reference to it, and members are built in the order of
    // declaration.
    FakeUi ui_{s_};
};

// The argument comes with blanks around it and an upper-case extension: the path is trimmed, the
// name keeps its case and the stored extension is lower-cased.
TEST_F(RastovaCommands, CreationTakesTheCommandLineGridAndTheSettingsPaths)
{
    // Start-up makes the WORK folder the current directory, so it has to exist first.
    fs::create_directories(root_.path() / "work");
    // The ~ in front of the WORK path is dropped: workPath is expected as the bare path.
    root_.write("user/MARVIK-NG/marvik-ng.ini",
                "[General]\r\nVERSION=1.0\r\nUSER=zqm\r\n[Path]\r\nSOFTWARE=" + root_.file("soft/") +
                    "\r\nHELP=" + root_.file("help/") + "\r\nWORK=~" + root_.file("work/") + "\r\n");
    const std::string grid = write("Depth.ASC", twoByTwo);
    rastova_create(s_, {"  " + grid + " "});
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
    EXPECT_TRUE(s_.commandLineGiven);
    EXPECT_EQ(s_.gridInputFile, grid);
    EXPECT_EQ(s_.gridInputName, "Depth.ASC");
    EXPECT_EQ(s_.gridInputDir, root_.file("data/"));
    EXPECT_EQ(s_.gridInputExt, ".asc");
    EXPECT_EQ(s_.softwarePath, root_.file("soft/"));
    EXPECT_EQ(s_.helpPath, root_.file("help/"));
    EXPECT_EQ(s_.workPath, root_.file("work/"));
    EXPECT_EQ(fs::current_path(), root_.path() / "work");
    EXPECT_EQ(s_.userRole, "zqm");
    EXPECT_EQ(suite_program_path(s_, "Bathyra"), root_.file("soft/Bathyra"));
}

TEST_F(RastovaCommands, CreationWithoutSettingsOrGridSaysSoAndGoesOn)
{
    rastova_create(s_, {data("missing.asc")});
    // The grid parameter is complained about before the settings file, and neither stops the
    // start. commandLineGiven records that a parameter was passed, even though its file was not
    // found.
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[0].text, "Unable to find Grid file (parameter):" + data("missing.asc"));
    EXPECT_EQ(prompts_.messages[1].text, "Note: No MARVIK Initialization File");
    EXPECT_TRUE(s_.gridInputFile.empty());
    EXPECT_TRUE(s_.commandLineGiven);
    EXPECT_EQ(s_.workPath, cwd_.string() + "/");
    EXPECT_EQ(suite_program_path(s_, "Bathyra"), root_.file("bin/Bathyra"));
}

TEST_F(RastovaCommands, OpeningTellsTheGridKindFromItsExtensionOrAsks)
{
    write("depth.hdr", asc_corner_header(2, 1, "0", "0", "1", -9999));
    write("depth.flt", le_f32({1, 2}));
    write("depth.dat", le_f32({1, 2}));
    write("g.asc", twoByTwo);
    struct Case {
        std::string name;
        std::deque<std::optional<TdataFormat>> answers;
        int questions;
        TdataFormat settled;
        std::string header;
    };
    // The .flt and .asc names settle the kind without a question. The .dat is asked about, and the
    // answer dfBINARYGRID ends as dfARCBINARYGRID, with the Arc-type depth.hdr beside it.
    const Case cases[] = {
        {"depth.flt", {}, 0, dfARCBINARYGRID, "depth.hdr"},
        {"depth.dat", {dfBINARYGRID}, 1, dfARCBINARYGRID, "depth.hdr"},
        {"g.asc", {}, 0, dfARCASCIIGRID, "g.asc"},
    };
    for (const Case& c : cases) {
        RastovaState s;
        FakeUi ui(s);
        ui.formats = c.answers;
        ASSERT_TRUE(open_grid(s, ui, data(c.name), OpenFrom::Menu)) << c.name << prompts_.last_text();
        EXPECT_EQ(ui.formatQuestions, c.questions) << c.name;
        EXPECT_EQ(s.gridInputFormat, c.settled) << c.name;
        EXPECT_EQ(s.gridHeaderFile, data(c.header));
        EXPECT_EQ(s.grid.GridHeaderDialogMode, GridDialogMode::InputGrid);
        EXPECT_EQ(s.grid.currentGridHeader.Numcols, 2);
    }
}

// A refusal comes either as a MyException or as a message followed by false. For the same file,
// the raised text also depends on where the open came from.
TEST_F(RastovaCommands, OpeningRefusals)
{
    write("depth.dat", le_f32({1, 2}));
    write("lone.flt", le_f32({1, 2}));
    write("words.asc", "this is no grid\r\n");
    struct Case {
        std::string name;
        OpenFrom from;
        std::string raised;  // empty: open_grid returns false after its message
        std::string shown;
    };
    const Case cases[] = {
        {"depth.dat", OpenFrom::Show, "FATAL! Rastova can translate Only Arc-Type Formats at this time.", ""},
        {"depth.dat", OpenFrom::Menu, "FATAL! Rastova cannot translate other formats at this time.", ""},
        {"lone.flt", OpenFrom::Show, "",
         "FATAL! Cannot Find " + data("lone.hdr") +
             " header for Binary Grid\nPlease construct Arc type header as separate file"},
        {"words.asc", OpenFrom::Show, "FATAL! Input Grid get_info Fail\nInput Grid must be Arc-Type Format!",
         "ERROR in grid get_info routine\n"},
        {"words.asc", OpenFrom::Menu, "FATAL! Input Grid Information Fail\nInput Grid must be Arc-Type Format!",
         "ERROR in grid get_info routine\n"},
    };
    for (const Case& c : cases) {
        RastovaState s;
        FakeUi ui(s);
        ui.formats = {std::nullopt};
        // prompts_ outlives the cases, so an earlier case's message could otherwise satisfy
        // said().
        prompts_.messages.clear();
        try {
            EXPECT_FALSE(open_grid(s, ui, data(c.name), c.from)) << c.name;
            EXPECT_TRUE(c.raised.empty()) << c.name;
        } catch (const MyException& e) {
            EXPECT_EQ(e.what(), c.raised) << c.name;
        }
        if (!c.shown.empty()) {
            EXPECT_TRUE(prompts_.said(c.shown)) << c.name << ": " << prompts_.last_text();
        }
    }
}

TEST_F(RastovaCommands, TranslationRunsThroughItsDialogsAndOffersBathyra)
{
    opened_ascii();
    // The second name has no extension and gets .xyz from the chosen format.
    prompts_.fileAnswers = {data("g.asc"), data("out")};
    prompts_.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(reformat_file(s_, ui_)) << prompts_.last_text();
    EXPECT_EQ(ui_.toolModes, (std::vector<GridDialogMode>{GridDialogMode::InputGrid, GridDialogMode::OutputGrid}));
    EXPECT_EQ(s_.grid.GridHeaderDialogMode, GridDialogMode::None);
    // The input itself is refused and the chooser opens again.
    ASSERT_EQ(prompts_.fileRequests.size(), 2u);
    EXPECT_EQ(prompts_.fileRequests[0].caption, "Save XYZ (lon,lat,depth) Grid As:");
    EXPECT_EQ(prompts_.fileRequests[0].filter, "Delimited XYZ  (*.xyz)");
    EXPECT_EQ(prompts_.fileRequests[0].folder, root_.file("data/"));
    EXPECT_TRUE(prompts_.fileRequests[0].overwritePrompt);
    EXPECT_TRUE(prompts_.said("Stop! Output Path/Name same as Input Path/File"));
    EXPECT_EQ(s_.gridOutputFile, data("out.xyz"));
    EXPECT_TRUE(s_.gridOutputHeaderFile.empty());
    // The upper row has its centre at 20 + 2 * 0.5 - 0.25 = 20.75 and comes first; the fourth cell
    // is NODATA and gives no line.
    EXPECT_EQ(root_.read("data/out.xyz"), "-9.75,20.75,1.0\r\n-9.25,20.75,2.0\r\n-9.75,20.25,3.0\r\n");
    EXPECT_EQ(ui_.statuses, (std::vector<std::string>{"Setting up Custom Grid", "Re-Formatting: g.asc to out.xyz",
                                                      "Translation Complete: " + data("out.xyz")}));
    EXPECT_EQ(ui_.cancelStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(ui_.progressRows, 2);
    EXPECT_EQ(s_.outputGridHeader.Min_Value, 1);
    EXPECT_EQ(s_.outputGridHeader.Max_Value, 3);

    offer_bathyra(s_);
    EXPECT_EQ(prompts_.last_text(), "Grid Successfully Translated!\nGrid Data Saved in File: " + data("out.xyz") +
                                        "\n\nView grid with MARVIK Program Bathyra?");
    EXPECT_EQ(prompts_.messages.back().buttons, MsgButtons::YesNo);
    ASSERT_EQ(sys_.starts.size(), 1u);
    EXPECT_EQ(sys_.starts[0].argv, (std::vector<std::string>{root_.file("bin/Bathyra"), data("out.xyz")}));
    EXPECT_FALSE(sys_.starts[0].wait);
}

TEST_F(RastovaCommands, BinaryOutputNamesItsHeaderAndBathyraMayFailToStart)
{
    opened_ascii();
    GridOutOptions bil;
    bil.gridOutFormat = dfBILBINARYGRID;
    ui_.options = bil;
    // The window gives first row, last row, first column, last column, counted from 0. This one is
    // the lower row with both its columns, so the cells 3 and -9999 are expected; a raster keeps
    // its NODATA cells, as a gap would shift those after it.
    ui_.window = GridWindow{1, 1, 0, 1};
    prompts_.fileAnswers = {data("b with blank")};
    ASSERT_TRUE(reformat_file(s_, ui_)) << prompts_.last_text();
    EXPECT_EQ(prompts_.fileRequests[0].caption, "Save Binary Raster Grid w/ BIL/BIP/BSQ Header As:");
    EXPECT_EQ(s_.gridOutputHeaderFile, data("b with blank.hdr"));
    EXPECT_EQ(read_f32(root_.read("data/b with blank.bil")), (std::vector<float>{3, -9999}));

    prompts_.answers = {MsgAnswer::Yes};
    // A failed start is still recorded in sys_.starts, so the count is 1 here and stays 1 after
    // the later No.
    sys_.startFails = true;
    offer_bathyra(s_);
    EXPECT_TRUE(prompts_.said("\nHeader saved in File: " + data("b with blank.hdr") + "\n\nView grid"));
    ASSERT_EQ(sys_.starts.size(), 1u);
    EXPECT_EQ(sys_.starts[0].argv[1], data("b with blank.bil"));
    EXPECT_EQ(prompts_.last_text(), "Sorry, Unable to run " + root_.file("bin/Bathyra"));

    prompts_.answers = {MsgAnswer::No};
    offer_bathyra(s_);
    EXPECT_EQ(sys_.starts.size(), 1u);
}

TEST_F(RastovaCommands, CancellingAnyStepWritesNothing)
{
    struct Case {
        const char* what;
        bool inputOk, outputOk, optionsOk, saveChosen;
        int cancelAtRow;
        std::vector<std::string> statuses;
    };
    // The statuses show how far a run got. Dismissing the input header or the save dialog adds
    // none, while the output header and the options each leave their own text.
    const Case cases[] = {
        {"input header", false, true, true, true, 0, {}},
        {"output header", true, false, true, true, 0, {"Translation Canceled"}},
        {"options", true, true, false, true, 0, {"Re-Formatting Canceled"}},
        {"save name", true, true, true, false, 0, {}},
        {"Cancel button",
         true,
         true,
         true,
         true,
         1,
         {"Setting up Custom Grid", "Re-Formatting: g.asc to out.xyz", "Translation Canceled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RastovaState s;
        FakeUi ui(s);
        opened_ascii(s, ui);
        ui.inputOk = c.inputOk;
        ui.outputOk = c.outputOk;
        if (!c.optionsOk) ui.options.reset();
        // The fake raises translateCancelRequest when the reported fraction reaches this row: with
        // 2 rows, 0.5 * 2 + 0.5 truncates to 1. Its step() still returns true, so the run has to
        // notice the flag in the state.
        ui.cancelAtRow = c.cancelAtRow;
        // State and UI are new in each case but the prompts are shared, so answers left by an
        // earlier case must go. With none queued, the save dialog counts as cancelled.
        prompts_.fileAnswers.clear();
        if (c.saveChosen) prompts_.fileAnswers = {data("out.xyz")};
        EXPECT_FALSE(reformat_file(s, ui));
        EXPECT_EQ(ui.statuses, c.statuses);
        EXPECT_EQ(s.grid.GridHeaderDialogMode, c.inputOk ? GridDialogMode::None : GridDialogMode::InputGrid);
        EXPECT_FALSE(fs::exists(data("out.xyz")));
        // Cases that end before the run may leave the Cancel button untouched; once enabled, it
        // has to end disabled.
        EXPECT_TRUE(ui.cancelStates.empty() || !ui.cancelStates.back());
    }
}

TEST_F(RastovaCommands, ErrorInTheRunNamesItsStep)
{
    ASSERT_TRUE(open_grid(s_, ui_, write("g.asc", twoByTwo), OpenFrom::Menu));
    // The grid loses a value after its header was read.
    write("g.asc",
          "ncols 2\r\nnrows 2\r\nxllcorner -10\r\nyllcorner 20\r\ncellsize 0.5\r\nNODATA_value -9999\r\n1 2\r\n3\r\n");
    GridOutOptions asc;
    asc.gridOutFormat = dfARCASCIIGRID;
    ui_.options = asc;
    prompts_.fileAnswers = {data("o.asc")};
    EXPECT_FALSE(reformat_file(s_, ui_));
    EXPECT_EQ(prompts_.beeps, 1);
    // The message joins the command, the step in progress and the cause.
    EXPECT_EQ(prompts_.last_text(),
              "reformat_file Error\nread/write - input to output\nInput Grid file ends in row 2 of "
              "2, after 1 of its 2 cells: " +
                  data("g.asc"));
    EXPECT_EQ(ui_.cancelStates.back(), false);
    EXPECT_FALSE(fs::exists(data("o.asc")));
}

// A cell of 40000 in 2-byte integers would come out as -25536: the run
// stops with a message naming the value and its cell, and writes nothing.
TEST_F(RastovaCommands, ValueBeyondTheOutputTypeStopsTheRun)
{
    // The header claims a range of 1 to 4, which would fit 2-byte integers, so it gives no sign of
    // the 40000; the value has to be caught at its cell during the copy.
    ASSERT_TRUE(open_grid(s_, ui_,
                          write("g.asc", "ncols 2\r\nnrows 2\r\nxllcorner -10\r\nyllcorner 20\r\ncellsize 0.5\r\n"
                                         "NODATA_value -9999\r\nMIN_VALUE 1\r\nMAX_VALUE 4\r\n1 2\r\n40000.0 4\r\n"),
                          OpenFrom::Menu));
    ui_.numberType = "Binary 2-byte Integers";
    GridOutOptions bil;
    bil.gridOutFormat = dfBILBINARYGRID;
    bil.gridOutByteOrder = boLITTLEENDIAN;
    ui_.options = bil;
    prompts_.fileAnswers = {data("o.bil")};
    EXPECT_FALSE(reformat_file(s_, ui_));
    EXPECT_EQ(prompts_.last_text(),
              "reformat_file Error\nread/write - input to output\n"
              "STOP! Value 40000 of Input Grid row 2, column 1 does not fit the Output Number Type\n"
              "2-byte integers lie between -32768 and 32767\nChoose a wider Number Type");
    EXPECT_FALSE(fs::exists(data("o.bil")));
    EXPECT_FALSE(fs::exists(data("o.hdr")));
}

// The save dialog's own overwrite prompt covers the name as typed, out, which does not exist.
// out.xyz arises when the extension is added, so a second question is needed. No reopens the
// chooser, and the next name is used.
TEST_F(RastovaCommands, NameThatOnlyTheDefaultExtensionMakesIsAskedAboutBeforeItIsReplaced)
{
    opened_ascii();
    write("out.xyz", "earlier");
    prompts_.fileAnswers = {data("out"), data("other")};
    prompts_.answers = {MsgAnswer::No};
    ASSERT_TRUE(reformat_file(s_, ui_));
    EXPECT_TRUE(prompts_.said("out.xyz already exists.\nDo you want to replace it?"));
    EXPECT_EQ(root_.read("data/out.xyz"), "earlier");
    EXPECT_EQ(s_.gridOutputFile, data("other.xyz"));
}

}  // namespace
}  // namespace marvik::rastova
