// The choices behind Proceed: what each step asks, what a Cancel leaves, and
// what a run remembers for the next.
#include "programs/convira/convira_fixture.h"

#include "foundation/settings.h"
#include "foundation/textio.h"

namespace marvik::convira::test {

namespace {

namespace fs = std::filesystem;

}  // namespace

// Each case takes away exactly one answer from a script that is otherwise complete, so the run
// must end at that step. Checking for no boxes, no lines and no output folder shows that nothing
// was said or created before the confirmation.
TEST(ConviraChain, CancelAtAnyStepEndsTheRunSilently)
{
    TempDir dir;
    std::string xyzIn = dir.write("in.xyz", "1 2 3\r\n");
    std::string a77In = dir.write("in.a77", mgd77("C", " 1", " 2"));
    // Works on a copy of the script and empties one member. The member pointer is `auto` because
    // the answers have different types; an empty optional stands for Cancel in that dialog.
    auto without = [](Script s, auto member) {
        s.*member = std::nullopt;
        return s;
    };
    // Two steps are not part of the Script: `pickFiles` false leaves the file choice empty, and
    // `nameOutput` false leaves the save dialog without an answer.
    struct Case {
        const char* name;
        Script script;
        std::string input;
        bool pickFiles;
        bool nameOutput;
    } cases[] = {
        {"input format", without(from_xyz(0, dtTOPO, dfA93), &Script::inFormat), xyzIn, true, true},
        {"XYZ input variant", without(from_xyz(0, dtTOPO, dfA93), &Script::inXyz), xyzIn, true, true},
        {"XYZ input parameter", without(from_xyz(0, dtTOPO, dfA93), &Script::inParam), xyzIn, true, true},
        {"XYZ input units", without(from_xyz(0, dtTOPO, dfA93), &Script::inUnits), xyzIn, true, true},
        {"input files", from_xyz(0, dtTOPO, dfA93), xyzIn, false, true},
        {"output format", without(from_xyz(0, dtTOPO, dfA93), &Script::outFormat), xyzIn, true, true},
        {"MGD77 parameter for XYZ", without(to_xyz(dfA77, 0), &Script::outParam), a77In, true, true},
        {"XYZ output variant", without(to_xyz(dfA77, 0), &Script::outXyz), a77In, true, true},
        {"XYZ output units", without(to_xyz(dfA77, 0), &Script::outUnits), a77In, true, true},
        {"output name", from_xyz(0, dtTOPO, dfA93), xyzIn, true, false},
    };
    for (Case& c : cases) {
        ChainRun r(c.script);
        r.prompts.inputs = c.pickFiles ? std::vector<std::string>{c.input} : std::vector<std::string>{};
        if (c.nameOutput) r.prompts.fileAnswers.push_back(dir.file("out/result.out"));
        r.run.proceed();
        EXPECT_TRUE(r.prompts.messages.empty()) << c.name;
        EXPECT_TRUE(r.ui.lines.empty()) << c.name;
        EXPECT_FALSE(fs::exists(dir.file("out"))) << c.name;
        EXPECT_EQ(r.run.settings.lastInFormat, dfNONE) << c.name;
    }

    // Cancel at the confirmation.
    ChainRun confirm(from_xyz(0, dtTOPO, dfA93));
    // The single answer goes to the confirmation, the first box of a run. Exactly one recorded
    // message then proves that the run ended there, without an error or a closing box.
    confirm.prompts.answers = {MsgAnswer::Cancel};
    confirm.go(xyzIn, dir.file("out/result.a93"));
    ASSERT_EQ(confirm.prompts.messages.size(), 1u);
    EXPECT_EQ(confirm.prompts.messages[0].text, "Reformat .xyz file(s) in Folder   " + dir.file("") +
                                                    "   to   .a93 file(s) in Folder   " + dir.file("out/"));
    EXPECT_FALSE(fs::exists(dir.file("out")));
}

TEST(ConviraChain, WhatEachStepAsks)
{
    TempDir dir;
    std::string xyzIn = dir.write("in.xyz", "1 2 3\r\n");
    // Variant 2 turns the script's dfXYZ into dfXYS in the settings. The seven bytes of text in
    // the input are no 4-byte floating point record, which would take 12 bytes, but this part
    // checks only what was asked and stored, not the converted data.
    ChainRun mag(from_xyz(2, dtTOTMAG, dfA77));
    mag.go(xyzIn, dir.file("mag.a77"));
    ASSERT_EQ(mag.ui.formatRequests.size(), 2u);
    EXPECT_EQ(mag.ui.formatRequests[0].caption, "Format of INPUT Data File(s)");
    EXPECT_TRUE(mag.ui.formatRequests[0].allowYXZOrder);
    EXPECT_FALSE(mag.ui.formatRequests[0].output);
    EXPECT_EQ(mag.ui.formatRequests[1].caption, "Format of OUTPUT Data File(s)");
    EXPECT_FALSE(mag.ui.formatRequests[1].hydEnabled) << "magnetics cannot become soundings";
    EXPECT_TRUE(mag.ui.formatRequests[1].output);
    EXPECT_EQ(mag.ui.optionNotes, std::vector<std::string>{"Choose Format of INPUT XYZ file(s)"});
    ASSERT_EQ(mag.ui.dataTypeRequests.size(), 1u);
    const DataTypeRequest& param = mag.ui.dataTypeRequests[0];
    EXPECT_EQ(param.note, "Choose Geophysical Parameter in INPUT XYZ File");
    EXPECT_EQ(param.ttimeCaption, "Uncorrected Depth");
    EXPECT_EQ(param.topoCaption, "Corrected Depth / Elevation");
    EXPECT_TRUE(param.surveyIdOff);
    // The flags are joined into one string to compare the whole array in order; the last two
    // parameters are not offered for an XYZ input.
    EXPECT_EQ(std::string(param.available.begin(), param.available.end()), "1111111111111111111100");
    // Units are asked for depths only, so a magnetics run goes past that dialog. The depth run
    // below does get the question.
    EXPECT_TRUE(mag.ui.unitNotes.empty());
    EXPECT_EQ(mag.run.settings.inFormat, dfXYS);
    EXPECT_EQ(mag.run.settings.inFormatName, "Binary 4-byte Floating Point XYZ");
    EXPECT_EQ(mag.prompts.fileRequests[0].caption,
              "Select Binary 4-byte Floating Point XYZ File(s) to Re-Format (from single folder only)");
    EXPECT_EQ(mag.prompts.fileRequests[0].filter, "Binary 4-byte Floating Point XYZ Files (*.xyz);;All Files (*)");

    ChainRun depth(from_xyz(0, dtTOPO, dfA93));
    depth.go(xyzIn, dir.file("depth.a93"));
    EXPECT_TRUE(depth.ui.formatRequests[1].hydEnabled);
    EXPECT_EQ(depth.ui.unitNotes, std::vector<std::string>{"Depth Units of INPUT XYZ File"});
    EXPECT_EQ(depth.run.settings.inParamField, "Depth/Elev");

    std::string a77In = dir.write("in.a77", mgd77("C", " 1", " 2", {{46, 6, " 20000"}}));
    // The script's sign is the number of a choice, not a factor: choice 2 is stored as outSign -1.
    // Variant 1 is likewise stored as dfXYD, the 8-byte binary form.
    ChainRun toXyz(to_xyz(dfA77, 1, dtTTIME, duFEET, 2));
    toXyz.go(a77In, dir.file("tt.xyz"));
    ASSERT_EQ(toXyz.ui.dataTypeRequests.size(), 1u);
    EXPECT_EQ(toXyz.ui.dataTypeRequests[0].note, "Choose MGD77/MGD77T Parameter for XYZ Output");
    EXPECT_EQ(toXyz.ui.dataTypeRequests[0].ttimeCaption, "Unc Depth from Travel Time");
    EXPECT_EQ(toXyz.ui.optionNotes, std::vector<std::string>{"Choose Format of OUTPUT XYZ file"});
    EXPECT_EQ(toXyz.ui.unitNotes, std::vector<std::string>{"Depth Units of OUTPUT XYZ File"});
    EXPECT_EQ(toXyz.run.settings.outSign, -1);
    EXPECT_EQ(toXyz.run.settings.outUnits, duFEET);
    // Only the output units are asked for when the input is MGD77, so the input side keeps metres
    // although the output is in feet.
    EXPECT_EQ(toXyz.run.settings.inUnits, duMETERS);
    EXPECT_EQ(toXyz.run.settings.lastOutFormat, dfXYD);
}

TEST(ConviraChain, TheLastRunsFormatsAndFoldersArePreselected)
{
    TempDir dir;
    std::string in = dir.write("in/one.b93", b93(1, 2, 3));
    ChainRun r(plain(dfB93, dfA93));
    r.go(in, dir.file("out/one.a93"));
    EXPECT_EQ(r.run.settings.lastInFormat, dfB93);
    EXPECT_EQ(r.run.settings.lastOutFormat, dfA93);
    // Cancelling the first dialog of the second run keeps everything else out of the way: its
    // request is then the last one recorded, and `back()` finds it.
    r.ui.script().inFormat = std::nullopt;
    r.run.proceed();
    EXPECT_EQ(r.ui.formatRequests.back().preselect, dfB93);

    // An XYZ variant preselects the XYZ radio.
    std::string xyzIn = dir.write("in/two.xyz", xyd(1, 2, 3));
    // Variant 1 reads 8-byte binary points, which is why the input is built with xyd. The format
    // dialog has one XYZ choice for all variants, so the remembered variant must be turned back
    // into dfXYZ before it can be preselected.
    ChainRun x(from_xyz(1, dtTOTMAG, dfM77T));
    x.go(xyzIn, dir.file("out/two.m77t"));
    x.ui.script().inFormat = std::nullopt;
    x.run.proceed();
    EXPECT_EQ(x.ui.formatRequests.back().preselect, dfXYZ);
}

TEST(ConviraChain, TheWorkingFolderIsRememberedInTheSettings)
{
    TempDir dir;
    // The suite settings are shared by the whole process, so the test starts from a clean state
    // and resets them again at the end; otherwise later tests would go on with an ini file in a
    // deleted folder.
    reset_suite_settings();
    SuiteSettings& st = suite_settings();
    st.suiteIni = std::make_unique<IniFile>();
    st.suiteIni->set_path(dir.file("marvik-ng.ini"));
    st.suiteIniPath = dir.file("marvik-ng.ini");
    st.suiteIni->write_string("General", "VERSION", "1");
    st.suiteIni->write_string("Path", "HELP", "/opt/help/");
    // Both ends of this value are altered when it is read: "~/work/" becomes "/work". The run
    // below writes the folder back with its trailing separator, so the stored and the used form
    // differ.
    st.suiteIni->write_string("Path", "WORK", "~/work/");
    ChainRun r(plain(dfA93, dfB93));
    r.run.form_create();
    EXPECT_EQ(r.run.helpFolder, "/opt/help/");
    EXPECT_EQ(r.run.settings.lastInFolder, "/work") << "without the tilde and the trailing separator";
    std::string in = dir.write("data/a.a93", a93("A", 1, 2, 3));
    // Input and output share the folder data/, so the check holds whichever of the two is stored
    // as WORK.
    r.go(in, dir.file("data/a.b93"));
    EXPECT_EQ(st.suiteIni->read_string("Path", "WORK", ""), dir.file("data/"));
    std::string text;
    // The file is read directly, not through the IniFile object, whose copy in memory would prove
    // nothing about the disk.
    ASSERT_TRUE(read_file(dir.file("marvik-ng.ini"), text)) << "the setting reaches the disk at once";
    EXPECT_NE(text.find("WORK=" + dir.file("data/")), std::string::npos);
    reset_suite_settings();
}

// `presets` counts how often the metadata fields were filled afresh. Four runs show the rule: the
// first shapefile run fills them (1), the second keeps them (1), a HYD93 run comes between, and
// the shapefile run after it fills them again (2).
TEST(ConviraChain, TheMetadataFieldsStartAfreshUnlessTheLastRunMadeShapefiles)
{
    TempDir dir;
    std::string in = dir.write("a.a93", a93("A", 1, 2, 3));
    ChainRun r(plain(dfA93, dfSHP));
    r.go(in, dir.file("one.shp"));
    EXPECT_EQ(r.ui.presets, 1);
    // Assigning the list, instead of adding to it, drops whatever an earlier run left, so each run
    // gets just its own output name. The input file stays picked from `go`.
    r.prompts.fileAnswers = {dir.file("two.shp")};
    r.run.proceed();
    EXPECT_EQ(r.ui.presets, 1) << "kept after a shapefile run";
    r.ui.script().outFormat = dfA93;
    r.prompts.fileAnswers = {dir.file("three.a93")};
    r.run.proceed();
    r.ui.script().outFormat = dfSHP;
    r.prompts.fileAnswers = {dir.file("four.shp")};
    r.run.proceed();
    EXPECT_EQ(r.ui.presets, 2);
}

}  // namespace marvik::convira::test
