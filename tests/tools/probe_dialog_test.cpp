/*
 * Drives dialogs through the probe's dialog command: a class name, presets given with --set, then
 * --do actions carried out in the order given. The output starts with a box: line for each message
 * shown, followed by modalResult and the dialog's variables. A dialog that is still open after the
 * last action prints modalResult=open and the run still succeeds; status 1 means that the probe
 * refused an argument or an action. The tests therefore read a dialog's own refusal from the
 * output and the probe's refusal from the error text.
 */
#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace marvik::test {

// The dialog command presets variables, drives the widgets as a user would
// (a click moves the focus first, so exit checks run) and prints what the
// caller reads back.
TEST(ProbeDialog, DrivesTheLatLonBoxAndPrintsItsVariables)
{
    // The preset is style, top, bottom, left, right, zero360, with the limits in millionths of a
    // degree. Going from 170 east to -170 crosses the 180 meridian, so the right edge becomes -170
    // + 360 = 190 and the last field turns from 0 to 1.
    auto r = run_probe({"dialog", "TdialogLatLonBox", "--set",
                        "latLonBoxLimits=lsZOOMED,10000000,-10000000,20000000,30000000,0", "--do",
                        "type editLeftLon 170", "--do", "type editRightLon -170", "--do", "click buttonOK"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Searching backwards from position 0 tests for a prefix: modalResult comes first only if no
    // message box was shown.
    EXPECT_EQ(r.out.rfind("modalResult=1\n", 0), 0u) << r.out;
    EXPECT_EQ(r.value("latLonBoxLimits"), "lsZOOMED,10000000,-10000000,170000000,190000000,1");
    EXPECT_EQ(r.value("latLonBoxDD"), "10,-10,170,190,1");
    EXPECT_EQ(r.value("latLonBoxMode"), "2");
}

TEST(ProbeDialog, PrintsEachMessageBoxAndLeavesARefusedDialogOpen)
{
    // One bad latitude gives two messages: the first when the click takes the focus out of the
    // field, the second from OK itself.
    auto r = run_probe({"dialog", "TdialogLatLonBox", "--do", "type editTopLat 95", "--do", "click buttonOK"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Everything before the first variable is compared, so an additional or missing message fails
    // the test as well as a wrong one.
    EXPECT_EQ(r.out.substr(0, r.out.find("latLonBoxMode")), "box: entry ERROR: Latitude out of range\n"
                                                            "box: lat-lon entry Latitude out of range\n"
                                                            "modalResult=open\n");
    // The refused 95 must not leak into the limits, which keep their starting value.
    EXPECT_EQ(r.value("latLonBoxLimits"), "lsNONE,0,0,0,0,0");
}

TEST(ProbeDialog, EscapeIsCancel)
{
    auto r = run_probe({"dialog", "TdialogLatLonBox", "--do", "key editTopLat Escape"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("modalResult"), "2");
}

// The keyboard of every registered dialog: Enter, wherever the focus is
// when the dialog opens, presses its default button (the dialog ends with OK
// or Yes, or OK refuses what is entered with a message), and Escape cancels.
// A new dialog registered without a default button fails here. The tool
// windows (help page, help tip, debug list, progress bar, the map window)
// are not dialogs: they have no OK to press.
TEST(ProbeDialog, EnterPressesTheDefaultButtonAndEscapeCancelsInEveryDialog)
{
    // These are skipped by name. A new window without an OK button has to be added here, or the
    // loop below tests it as a dialog.
    const std::vector<std::string> toolWindows = {"TformMyDebug", "TFormProgressOnly", "TFormMarvikHelp",
                                                  "TFormMarvikHelpTip", "MapWindow"};
    // An unknown class makes the probe list the classes it knows. Taking the names from that
    // message brings newly registered dialogs under test without a list to maintain here.
    const auto listing = run_probe({"dialog", "TdialogNoSuch"});
    const std::size_t known = listing.err.find("known:");
    ASSERT_NE(known, std::string::npos) << listing.err;
    std::vector<std::string> classes;
    // The 6 is the length of "known:".
    std::string rest = listing.err.substr(known + 6);
    // Splits the list at blanks and line ends. Two separators in a row give an empty name, which
    // is left out.
    for (std::size_t at = 0; at < rest.size();) {
        const std::size_t end = rest.find_first_of(" \n", at);
        const std::string name = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!name.empty()) classes.push_back(name);
        // Needed to end the loop: with no separator left, end + 1 would wrap round to 0 and the
        // scan would start again from the first name.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // Guards against a list that was not parsed: with no names the loop below would check nothing
    // and pass.
    ASSERT_GE(classes.size(), 10u) << listing.err;
    int dialogs = 0;
    for (const std::string& c : classes) {
        if (std::find(toolWindows.begin(), toolWindows.end(), c) != toolWindows.end()) continue;
        ++dialogs;
        // The dot stands for whichever widget has the focus, so no widget name is needed and one
        // action suits every class.
        const auto enter = run_probe({"dialog", c, "--do", "key . Return"});
        ASSERT_EQ(enter.status, 0) << c << ": " << enter.err;
        const std::string result = enter.value("modalResult");
        // Result 1 is OK and 6 is Yes. A dialog that needs an entry first cannot close, so a
        // message at the very start of the output also proves that the button was pressed.
        const bool pressed = result == "1" || result == "6" || enter.out.rfind("box: ", 0) == 0;
        EXPECT_TRUE(pressed) << c << ": Enter pressed no default button\n" << enter.out;
        const auto escape = run_probe({"dialog", c, "--do", "key . Escape"});
        ASSERT_EQ(escape.status, 0) << c << ": " << escape.err;
        EXPECT_EQ(escape.value("modalResult"), "2") << c << ": Escape did not cancel";
    }
    EXPECT_GE(dialogs, 10);

    // The dialogs that ignored Enter, with what their default button does.
    EXPECT_EQ(run_probe({"dialog", "TdialogWarning", "--do", "key . Return"}).value("modalResult"), "1");
    // Enter inside an edit field must accept the box. The preset limits come back unchanged, which
    // also shows that leaving the field does not alter a valid value.
    EXPECT_EQ(run_probe({"dialog", "TdialogLatLonBox", "--set",
                         "latLonBoxLimits=lsZOOMED,10000000,-10000000,0,20000000,0", "--do", "key editRightLon Return"})
                  .value("latLonBoxLimits"),
              "lsZOOMED,10000000,-10000000,0,20000000,0");
    EXPECT_EQ(run_probe({"dialog", "TdialogDataFormat", "--do", "key . Return"})
                  .out.rfind("box: Stop! Choose Data Format!", 0),
              0u);
    EXPECT_EQ(
        run_probe({"dialog", "TdialogDataType", "--do", "key . Return"}).out.rfind("box: Stop! Choose a Data Type!", 0),
        0u);
}

// Each case must end with status 1 and its own message: a wrong name, a hidden widget, an unknown
// action or key, a bad preset, or an option without its value. In the case with two clicks Cancel
// has already ended the dialog, so its OK button counts as hidden.
TEST(ProbeDialog, RefusesWhatAUserCouldNotDo)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"dialog", "TdialogNoSuch"}, "unknown dialog class TdialogNoSuch"},
        {{"dialog", "TdialogLatLonBox", "--do", "click buttonDefault2"}, "widget buttonDefault2 is hidden"},
        {{"dialog", "TdialogLatLonBox", "--do", "click buttonNoSuch"}, "no widget buttonNoSuch"},
        {{"dialog", "TdialogLatLonBox", "--do", "frob editTopLat"}, "unknown action 'frob'"},
        {{"dialog", "TdialogLatLonBox", "--do", "key editTopLat"}, "unknown key ''"},
        {{"dialog", "TdialogLatLonBox", "--do", "click buttonCancel", "--do", "click buttonOK"},
         "widget buttonOK is hidden"},
        {{"dialog", "TdialogLatLonBox", "--set", "nothing=1"}, "no variable nothing in TdialogLatLonBox"},
        {{"dialog", "TdialogLatLonBox", "--set", "latLonBoxMode=300"}, "latLonBoxMode is out of range: '300'"},
        {{"dialog", "TdialogLatLonBox", "--set", "latLonBoxLimits=1,2,3"},
         "latLonBoxLimits wants style,top,bottom,left,right,zero360"},
        {{"dialog", "TdialogLatLonBox", "--set", "latLonBoxLimits=lsNOPE,0,0,0,0,0"},
         "latLonBoxLimits is not a whole number: 'lsNOPE'"},
        {{"dialog", "TdialogLatLonBox", "--role"}, "--role wants a value"},
    };
    for (const Case& c : cases) {
        auto r = run_probe(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        // Only a part of the error text is compared, so the probe may print more around the
        // message.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// F1 opens the tip, which can be used while the dialog is open; the
// dialog's end closes it.
TEST(ProbeDialog, F1InADialogOpensTheTipUntilTheDialogEnds)
{
    TempDir dir;
    // The box dialog looks for its tip under this file name in the folder given by --help.
    dir.write("h_llbox.rtf", "{\\rtf1 Type the box.\\par}");
    // Inserting text into the tip's own widget works only while the tip is visible, so a
    // successful run proves that it opened beside the open dialog.
    auto r = run_probe({"dialog", "TdialogLatLonBox", "--help", dir.file(""), "--do", "key editTopLat F1", "--do",
                        "insert RichEditHelpTip x"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("modalResult"), "open");
    // Here the tip is opened with the Help button and the dialog is then cancelled. The same
    // insert must now fail, because the tip has closed with the dialog.
    r = run_probe({"dialog", "TdialogLatLonBox", "--help", dir.file(""), "--do", "click buttonHelp", "--do",
                   "click buttonCancel", "--do", "insert RichEditHelpTip x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("widget RichEditHelpTip is hidden"), std::string::npos) << r.err;
    // A missing tip file is reported in a message box and is no failure of the run, hence status
    // 0.
    r = run_probe({"dialog", "TdialogLatLonBox", "--help", dir.file("nothing"), "--do", "key editTopLat F1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("box: Cannot open file \"" + dir.file("nothing") + "/h_llbox.rtf\""), std::string::npos)
        << r.out;
}

TEST(ProbeDialog, StandardDialogsEndWithTheirResults)
{
    // Only the listed keys are compared. Option indexes count from 0, so Binary 8 as the second of
    // three gives 1, and Cancel gives -1. Options are separated by bars because their texts may
    // contain blanks. Cancel in the progress window gives modalResult 0 and sets the bar from 50
    // back to 0.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> want;
    } cases[] = {
        {{"dialog", "TdialogMyMsg", "--set", "myMsgKind=3", "--do", "click buttonBrowse"}, {{"modalResult", "6682"}}},
        {{"dialog", "TdialogMyMsg", "--set", "myMsgKind=5", "--do", "click buttonSkipMessages"},
         {{"modalResult", "8375"}}},
        {{"dialog", "TdialogMyMsg", "--set", "myMsgKind=2", "--do", "click buttonYes"}, {{"modalResult", "6"}}},
        {{"dialog", "TdialogMyMsg", "--set", "myMsgKind=2", "--do", "key buttonNo Escape"}, {{"modalResult", "2"}}},
        {{"dialog", "TdialogMyRadioGroup", "--set", "radiogroupOptions=ASCII|Binary 8|Binary 4", "--do",
          "select radiogroupOptions Binary 8", "--do", "click buttonOK"},
         {{"modalResult", "1"}, {"chosenOptionIndex", "1"}, {"chosenOptionText", "Binary 8"}}},
        {{"dialog", "TdialogMyRadioGroup", "--set", "radiogroupOptions=a|b", "--do", "click buttonCancel"},
         {{"modalResult", "2"}, {"chosenOptionIndex", "-1"}}},
        {{"dialog", "TFormProgressOnly", "--set", "ProgressBarLoading=50", "--do", "click buttonCancel"},
         {{"modalResult", "0"}, {"ProgressBarLoading", "0"}}},
    };
    for (const Case& c : cases) {
        auto r = run_probe(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& [key, value] : c.want) EXPECT_EQ(r.value(key), value) << c.args[1] << " " << key;
    }
    // Which buttons are visible depends on myMsgKind: Yes can be clicked with kind 2 but not with
    // kind 0.
    auto r = run_probe({"dialog", "TdialogMyMsg", "--set", "myMsgKind=0", "--do", "click buttonYes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("widget buttonYes is hidden"), std::string::npos) << r.err;

    // OK without a choice shows a message and leaves the dialog open; the text is cut before the
    // first chosen variable.
    r = run_probe({"dialog", "TdialogMyRadioGroup", "--set", "radiogroupOptions=a|b", "--do", "click buttonOK"});
    EXPECT_EQ(r.out.substr(0, r.out.find("chosen")), "box: Stop! Choose an Option!\nmodalResult=open\n");
}

TEST(ProbeDialog, TheTipWindowSavesForTheInHouseRoleOnly)
{
    TempDir dir;
    const std::string tip = "{\\rtf1 Type the box.\\par}";
    // Both folders start with the same tip, so a save that reached only one of them would leave
    // the files different.
    dir.write("help/h_llbox.rtf", tip);
    dir.write("dataman/h_llbox.rtf", tip);
    // The arguments shared by both runs. Each run starts from a copy, so the role and actions of
    // the first do not carry over to the second.
    const std::vector<std::string> show{"dialog", "TFormMarvikHelpTip",
                                        "--set",  "tipFolder=" + dir.file("help/"),
                                        "--set",  "tipKeyword=h_llbox",
                                        "--set",  "zqmCommonDataManHelpFolder=" + dir.file("dataman")};
    auto args = show;
    // The blank after Now belongs to the inserted text and separates it from the word Type.
    for (const char* a : {"--role", "zqm", "--do", "insert RichEditHelpTip Now ", "--do", "click buttonSaveFile"})
        args.push_back(a);
    auto r = run_probe(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("modalResult")), "box: Help Tip File Saved to ZQM common help folder!\n");
    // The widget shows line ends as bars and adds the file's name in brackets at the end.
    EXPECT_EQ(r.value("RichEditHelpTip"), "Now Type the box.| | |[h_llbox.rtf]");
    EXPECT_EQ(r.value("buttonSaveFile.Visible"), "0");
    EXPECT_EQ(r.value("tipPath"), dir.file("help/h_llbox.rtf"));
    // The closing brace follows directly after the paragraph, so the file name shown in the widget
    // was not saved with the text.
    EXPECT_NE(dir.read("help/h_llbox.rtf").find("Now Type the box.\\par\r\n}"), std::string::npos);
    EXPECT_EQ(dir.read("dataman/h_llbox.rtf"), dir.read("help/h_llbox.rtf"));

    // The same actions without --role: the save button is hidden, and the click is refused.
    args = show;
    for (const char* a : {"--do", "insert RichEditHelpTip Now ", "--do", "click buttonSaveFile"}) args.push_back(a);
    r = run_probe(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("widget buttonSaveFile is hidden"), std::string::npos) << r.err;
}

}  // namespace marvik::test
