// The main form and its dialogs as the chain sets them up.
#include "convira_fixture.h"

#include "foundation/gui/choosers.h"
#include "foundation/gui/dual_list.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/settings.h"
#include "programs/convira/main_form.h"
#include "support/dialog_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace marvik::convira::test {

namespace {

using marvik::test::grab_if_asked;
using marvik::test::open_dialog;

// A settings file of the test's own, so the form reads no user's settings.
class ConviraForm : public ::testing::Test {
protected:
    // The suite settings are one object shared by the whole program, so they are emptied before
    // being filled. This must be done before a TFormMain is made: the form already has its
    // lastInFolder from the WORK entry when its constructor returns, as the first test checks
    // before it shows the form.
    ConviraForm()
    {
        reset_suite_settings();
        SuiteSettings& st = suite_settings();
        st.suiteIni = std::make_unique<IniFile>();
        st.suiteIni->set_path(dir.file("marvik-ng.ini"));
        st.suiteIniPath = dir.file("marvik-ng.ini");
        st.suiteIni->write_string("Path", "WORK", dir.file("work"));
    }
    // The body runs before dir is destroyed, so the settings are emptied while the folder of the
    // ini file still stands, and the next test starts without this one's paths.
    ~ConviraForm() override { reset_suite_settings(); }

    TempDir dir;
};

// The form with the chain's choices answered by a script, as a user would
// answer the dialogs.
class ScriptedForm : public TFormMain {
public:
    // The four overrides below hand the chain's questions to this script and pass its answers back
    // through the reference arguments, so a click on Proceed runs to its end without a dialog
    // waiting.
    explicit ScriptedForm(Script s) : script(std::move(s)) {}
    bool choose_format(const FormatRequest& r, FormatAnswer& a) override { return script.choose_format(r, a); }
    bool choose_option(const std::string& n, const std::vector<std::string>& i, int& x) override
    {
        return script.choose_option(n, i, x);
    }
    bool choose_data_type(const DataTypeRequest& r, DataTypeAnswer& a) override
    {
        return script.choose_data_type(r, a);
    }
    bool choose_units(const std::string& n, TdataUnits& u, int& s) override { return script.choose_units(n, u, s); }

    ScriptedUi script;
};

QStringList items_of(QListWidget* list)
{
    QStringList s;
    for (int i = 0; i < list->count(); ++i) s << list->item(i)->text();
    return s;
}

}  // namespace

// Goes from the bare constructor through the show to the clipboard. The order matters: the counts
// of child dialogs have to be taken before the accessors below are called, since the first call of
// an accessor makes its dialog.
TEST_F(ConviraForm, TheFormAndWhatItsShowSetsUp)
{
    TFormMain form;
    EXPECT_EQ(form.windowTitle(), "MARVIK Convira");
    EXPECT_EQ(form.buttonGO->text(), "&Proceed");
    EXPECT_EQ(form.buttonCopyToClipboard->text(), "Copy All");
    EXPECT_EQ(form.buttonExit->text(), "&Close");
    EXPECT_EQ(form.CheckBoxToSingleFile->text(), "Output mulitiple files to a single file");
    EXPECT_FALSE(form.CheckBoxToSingleFile->isChecked());
    EXPECT_EQ(form.run().settings.lastInFolder, dir.file("work"));
    form.show();
    QApplication::processEvents();
    // The chain's dialogs wait until they are first wanted: made with the
    // form they kept its first paint waiting. Made then, each is set up as
    // the show sets them up.
    EXPECT_EQ(marvik::test::children_of_type<TdialogDataFormat>(&form), 0);
    EXPECT_EQ(marvik::test::children_of_type<TdialogMyRadioGroup>(&form), 0);
    EXPECT_EQ(marvik::test::children_of_type<TdialogDataType>(&form), 0);
    EXPECT_EQ(marvik::test::children_of_type<TdialogChooseUnits>(&form), 0);
    EXPECT_EQ(marvik::test::children_of_type<TdialogDualListBox>(&form), 0);
    TdialogDataFormat& f = form.dialogDataFormat();
    EXPECT_EQ(&form.dialogDataFormat(), &f);
    EXPECT_FALSE(f.radioASCGRID->isEnabled());
    EXPECT_FALSE(f.radioBINGRID->isEnabled());
    // isHidden tells whether a widget was itself hidden. isVisible would not do here: the dialog
    // has not been opened, so it is false for all its children.
    EXPECT_FALSE(f.radioSHP->isHidden());
    EXPECT_TRUE(f.buttonHelp->isHidden()) << "no help folder in the settings";
    EXPECT_TRUE(form.dialogMyRadioGroup().buttonHelp->isHidden());
    TdialogDualListBox& d = form.dialogDualListBox();
    EXPECT_EQ(d.windowTitle(), "Choose Attribute Fields for Shapefile(s) Metadata table");
    EXPECT_EQ(d.labelSource->text(), "Available MGD77 Fields");
    EXPECT_EQ(d.labelDest->text(), "MGD77 Fields to Use");
    EXPECT_EQ(d.helpKeyword(), "h_dual77");
    // Stops the test on a wrong count, because back() and front() below need a list that is not
    // empty.
    ASSERT_EQ(d.state().dualSourceItems.size(), 58u);
    EXPECT_EQ(d.state().dualSourceItems.back(), "Additonal Documentation");
    EXPECT_EQ(d.state().dualSourceKeys.front(), "SURVEY_ID");

    form.add_line("first line");
    form.add_line("second line");
    form.buttonCopyToClipboard->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "first line\nsecond line");
    grab_if_asked(form, "convira_main_form");

    // Escape presses Copy All, also with the focus in the list.
    QApplication::clipboard()->clear();
    // The new line makes the expected text differ from what the button copied before, so the
    // earlier copy cannot pass for this one.
    form.add_line("third line");
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    form.ListBoxBackup->setFocus();
    QApplication::processEvents();
    QTest::keyClick(form.ListBoxBackup, Qt::Key_Escape);
    EXPECT_EQ(QApplication::clipboard()->text(), "first line\nsecond line\nthird line");
}

TEST_F(ConviraForm, AHelpFolderPointsTheHelpAtItsContentsAndKeepsTheHelpButtons)
{
    // HELP goes into the settings before the form is made and shown. It has no closing slash here,
    // while the tip folder below is expected with one and the contents page as the folder joined
    // with contents.htm.
    suite_settings().suiteIni->write_string("Path", "HELP", dir.file("hlp"));
    TFormMarvikHelp help;
    TFormMarvikHelpTip tip;
    TFormMain form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(help.state().contentsPage, dir.file("hlp/contents.htm"));
    EXPECT_EQ(help.state().currentPage, "contents.htm");
    EXPECT_EQ(tip.state().tipFolder, dir.file("hlp/"));
    EXPECT_FALSE(form.dialogDataFormat().buttonHelp->isHidden());
    EXPECT_FALSE(form.dialogMyRadioGroup().buttonHelp->isHidden());

    // F1 anywhere in the form, and the Help button, open the program's tip.
    RunPrompts prompts;
    dir.write("hlp/h_convira.rtf", "{\\rtf1 Converting files.\\par}");
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    form.ListBoxBackup->setFocus();
    QApplication::processEvents();
    QTest::keyClick(form.ListBoxBackup, Qt::Key_F1);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.state().tipKeyword, "h_convira");
    // Hidden again so that the next check shows what the button did and not what F1 left open.
    tip.hide();
    form.buttonHelp->click();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

// Both stages use the one dialog, so prepare_format must undo what the stage before left in it:
// the XYZ choice accepted for the input may not show up in the output stage.
TEST_F(ConviraForm, TheFormatChooserAtEachStage)
{
    TFormMain form;
    form.show();
    QApplication::processEvents();
    TdialogDataFormat& f = form.dialogDataFormat();

    // dfB93 is the format chosen beforehand. In this request the shapefile is off and A93 is on;
    // the output request further down has its three flags the other way round, and the enabled
    // buttons swap with them.
    FormatRequest input{"Format of INPUT Data File(s)", dfB93, false, true, true};
    form.prepare_format(input);
    open_dialog(f);
    EXPECT_EQ(f.windowTitle(), "Format of INPUT Data File(s)");
    // The caption shows whole in the title bar, not cut off at the chooser's width.
    EXPECT_GE(f.width(), caption_fit_width(f));
    EXPECT_TRUE(f.radioB93->isChecked());
    EXPECT_FALSE(f.radioSHP->isEnabled());
    EXPECT_TRUE(f.radioA93->isEnabled());
    grab_if_asked(f, "convira_input_format");
    f.radioXYZ->click();
    EXPECT_TRUE(f.CheckBoxYXZorder->isVisible());
    f.CheckBoxYXZorder->setChecked(true);
    f.buttonOK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    FormatAnswer a = format_answer(f.state());
    EXPECT_EQ(a.format, dfXYZ);
    EXPECT_TRUE(a.yxzOrder);

    FormatRequest output{"Format of OUTPUT Data File(s)", dfNONE, true, false, false};
    form.prepare_format(output);
    open_dialog(f);
    EXPECT_FALSE(f.radioXYZ->isChecked()) << "the output stage starts with nothing chosen";
    EXPECT_TRUE(f.radioSHP->isEnabled());
    EXPECT_FALSE(f.radioA93->isEnabled());
    EXPECT_FALSE(f.radioB93->isEnabled());
    grab_if_asked(f, "convira_output_format");
    f.reject();
}

TEST_F(ConviraForm, TheOtherChoosersAsTheChainShowsThem)
{
    TFormMain form;
    form.show();
    QApplication::processEvents();

    TdialogMyRadioGroup& g = form.dialogMyRadioGroup();
    form.prepare_option("Choose Format of INPUT XYZ file(s)", xyzOptions);
    open_dialog(g);
    EXPECT_EQ(g.labelNote->text(), "Choose Format of INPUT XYZ file(s)");
    EXPECT_EQ(g.radiogroupOptions->count(), 3);
    grab_if_asked(g, "convira_xyz_variant");
    g.reject();

    TdialogDataType& t = form.dialogDataType();
    DataTypeRequest single;
    single.note = "Choose Geophysical Parameter in INPUT XYZ File";
    // available is a row of characters, '1' for a parameter on offer and '0' for one that is not.
    // Here two entries are '0' and surveyIdOff is set as well, and the checks after the opening
    // find the survey and the line id buttons disabled.
    single.available.fill('1');
    single.available[20] = single.available[21] = '0';
    single.ttimeCaption = "Uncorrected Depth";
    single.topoCaption = "Corrected Depth / Elevation";
    single.surveyIdOff = true;
    form.prepare_data_type(single);
    open_dialog(t);
    QApplication::processEvents();
    EXPECT_FALSE(t.radioSurveyId->isEnabled());
    EXPECT_FALSE(t.radioLineIdPtId->isEnabled());
    EXPECT_EQ(t.radioTTime->text(), "Uncorrected Depth");
    EXPECT_GE(t.width(), caption_fit_width(t)) << t.windowTitle().toStdString();
    grab_if_asked(t, "convira_xyz_parameter");
    t.radioTopo->click();
    t.buttonOK->click();
    DataTypeAnswer a = data_type_answer(t.state());
    EXPECT_EQ(a.type, dtTOPO);
    // The field name is not the caption: the button reads Corrected Depth / Elevation, while the
    // answer names the field Depth/Elev.
    EXPECT_EQ(a.field, "Depth/Elev");

    DataTypeRequest several;
    // Mode 2 uses the check boxes, so more than one parameter can be taken, and the answer comes
    // in codes and fields instead of type and field. The same dialog served the single choice
    // above, so prepare_data_type has to set it up anew.
    several.mode = 2;
    several.note = "Choose MGD77 Parameter(s) to Include in Shapefile (DBF) File";
    several.available.fill('1');
    several.ttimeCaption = "Unc Depth from Travel Time";
    several.topoCaption = "Corrected Depth";
    form.prepare_data_type(several);
    open_dialog(t);
    EXPECT_TRUE(t.CheckBoxLineId->isEnabled());
    grab_if_asked(t, "convira_dbf_parameters");
    t.CheckBoxTTime->click();
    t.CheckBoxLineId->click();
    t.buttonOK->click();
    a = data_type_answer(t.state());
    EXPECT_EQ(a.codes, (std::vector<int>{dtTTIME, dtLINEID}));
    EXPECT_EQ(a.fields, (std::vector<std::string>{"Unc_Depth", "Line_Id"}));

    TdialogChooseUnits& u = form.dialogChooseUnits();
    form.prepare_units("Depth Units of OUTPUT XYZ File");
    open_dialog(u);
    EXPECT_EQ(u.labelNote->text(), "Depth Units of OUTPUT XYZ File");
    EXPECT_EQ(u.radiogroupUnits->count(), 3);
    EXPECT_GE(u.width(), caption_fit_width(u)) << u.windowTitle().toStdString();
    grab_if_asked(u, "convira_units");
    u.reject();

    TdialogDualListBox& d = form.dialogDualListBox();
    // Puts the survey identifier on the chosen side before the user touches the list, so OK alone
    // gives a usable answer.
    form.preset_meta_fields();
    open_dialog(d);
    EXPECT_EQ(items_of(d.DstList), QStringList{"Survey Identifier"});
    grab_if_asked(d, "convira_metadata_fields");
    d.buttonOK->click();
    EXPECT_EQ(d.state().dualChosenKeys, std::vector<std::string>{"SURVEY_ID"});
    // The index counts in the full source list, where SURVEY_ID stands first, hence 0.
    EXPECT_EQ(d.state().dualChosenIndexes, std::vector<int>{0});
}

TEST_F(ConviraForm, AWholeRunThroughTheForm)
{
    std::string in = dir.write("data/S.a93", a93("S", 1, 2, 3) + a93("S", 1, 2, 999999));
    ScriptedForm form(plain(dfA93, dfM77T));
    form.show();
    QApplication::processEvents();
    RunPrompts prompts;
    // Filled before the click, because the click returns only when the run is over. The form's
    // list can therefore be read right after it.
    prompts.inputs = {in};
    prompts.fileAnswers = {dir.file("out/S.m77t")};
    form.buttonGO->click();
    QStringList lines = items_of(form.ListBoxBackup);
    ASSERT_EQ(lines.size(), 4) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[1], qs("Re-Format Folder   " + dir.file("data/") + "   TO   " + dir.file("out/")));
    EXPECT_TRUE(lines.last().startsWith("Re-Format SUCCESSFULL!  1 files reformatted."));
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/S.m77t")));
    EXPECT_FALSE(form.formProgress().isVisible());
    // The run has replaced the WORK entry set by the fixture with the folder of the input file,
    // closing slash included.
    EXPECT_EQ(suite_settings().suiteIni->read_string("Path", "WORK", ""), dir.file("data/"));
    grab_if_asked(form, "convira_main_form_after_run");

    form.formProgress().ProgressBarLoading->setValue(40);
    grab_if_asked(form.formProgress(), "convira_progress");
}

// The progress box goes when the work ends: the run's last word (its success
// or its failure) stands alone, with no box behind it whose Cancel still
// looks as if it could stop something.
TEST_F(ConviraForm, TheProgressBoxClosesBeforeTheRunsLastWord)
{
    class Watching : public RunPrompts {
    public:
        explicit Watching(TFormMain& form) : form_(form) {}
        MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text,
                          MsgButtons buttons) override
        {
            // Looks at the box at the moment the message comes up, before the base class answers
            // it. After the click it would be too late to tell, as the box is expected to be
            // closed by then in any case.
            if (form_.formProgress().isVisible()) behind.push_back(text);
            return RunPrompts::message(kind, caption, text, buttons);
        }
        std::vector<std::string> behind;  // boxes shown over the progress box

    private:
        // A reference, so the form must outlive the prompts; in the loop below the form is
        // declared first and so destroyed last.
        TFormMain& form_;
    };
    // Enough records for the bar to be drawn on the way.
    std::string many;
    for (int i = 0; i < 10000; ++i) many += a93("S", 1, 2, 3 + i % 100);
    const std::string good = dir.write("data/S.a93", many);
    // The bad line stands after ten thousand good ones, so the run fails with the bar well on its
    // way and not at its start.
    const std::string bad = dir.write("data/T.a93", many + "not a sounding at all\r\n");
    struct Case {
        const char* what;
        std::vector<std::string> inputs;
        const char* lastWord;
    } cases[] = {
        {"a run that converts", {good}, "Re-Format SUCCESSFULL!"},
        {"a run that stops at a bad record of its second file", {good, bad}, "Stop Reformat: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedForm form(plain(dfA93, dfM77T));
        form.show();
        QApplication::processEvents();
        Watching prompts(form);
        prompts.inputs = c.inputs;
        prompts.fileAnswers = {c.inputs.size() == 1 ? dir.file("out/S.m77t") : dir.file("out")};
        int shown = 0;
        QObject::connect(form.formProgress().ProgressBarLoading, &QProgressBar::valueChanged, &form,
                         [&] { shown += form.formProgress().isVisible(); });
        form.buttonGO->click();
        // Without this a run that never opened the box would pass the checks that it is gone.
        EXPECT_GT(shown, 0) << "the bar was drawn on the way";
        EXPECT_TRUE(prompts.said(c.lastWord)) << prompts.last_text();
        // The text streamed to a check is worked out only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(prompts.behind.empty()) << prompts.behind.front();
        EXPECT_FALSE(form.formProgress().isVisible());
    }
}

// A user pressing Proceed or Close again while a run is under way (the
// progress window lets events through) neither starts a second run inside
// the first nor ends the program under it.
TEST_F(ConviraForm, ProceedAndCloseWaitForTheRunUnderWay)
{
    // Clicks from inside the run: the first question of the chain stands for the moment when the
    // user grows impatient.
    class Impatient : public ScriptedForm {
    public:
        using ScriptedForm::ScriptedForm;
        bool choose_format(const FormatRequest& r, FormatAnswer& a) override
        {
            ++asked;
            // Only the first question clicks. If Proceed did start a second run, its question
            // would count as the second and not click again, so the test would fail on the count
            // and not loop.
            if (asked == 1) {
                buttonGO->click();
                buttonExit->click();
                stillShown = isVisible();
            }
            return ScriptedForm::choose_format(r, a);
        }
        int asked = 0;
        bool stillShown = false;
    };
    std::string in = dir.write("data/S.a93", a93("S", 1, 2, 3));
    Impatient form(plain(dfA93, dfB93));
    form.show();
    QApplication::processEvents();
    RunPrompts prompts;
    prompts.inputs = {in};
    prompts.fileAnswers = {dir.file("out/S.b93")};
    form.buttonGO->click();
    // A run asks for two formats, so one started inside the first would bring the count above 2.
    EXPECT_EQ(form.asked, 2) << "the input and output formats of one run";
    EXPECT_TRUE(form.stillShown);
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/S.b93")));
    form.buttonExit->click();
    EXPECT_FALSE(form.isVisible()) << "after the run Close closes";
}

}  // namespace marvik::convira::test
