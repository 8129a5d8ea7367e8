// The program's questions are asked in the suite's own dialogs: each test
// answers the modal dialog that comes up as a user would and checks what the
// window is handed back.
#include "programs/bathyra/window/qt_bathyra_dialogs.h"

#include "foundation/gui/choosers.h"
#include "foundation/gui/radio_group.h"
#include "programs/bathyra/window/bathyra_options_dialog.h"
#include "mapwindow/dialogs/nav_warning_dialog.h"
#include "programs/bathyra/window/qual_control_dialog.h"
#include "programs/bathyra/engine/edit/options_menu.h"
#include "read_fixtures.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <string>

namespace marvik::bathyra {
namespace {

// Once the next modal dialog is up: `answer` runs on it when it is a `Dialog`;
// any other dialog fails the test and is closed, so nothing hangs.
template <typename Dialog>
void when_shown(std::function<void(Dialog&)> answer, bool* seen)
{
    // A zero timer fires only when an event loop runs, and here that is the loop of the modal
    // dialog opened by the next call. So when_shown has to come before the call that opens the
    // dialog; that call then blocks until the answer closes it. The flag behind seen is written at
    // that moment and must still exist.
    QTimer::singleShot(0, [answer, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal dialog up, modal is null and both casts give null, so seen becomes false
        // and nothing is closed.
        auto* d = dynamic_cast<Dialog*>(modal);
        *seen = d != nullptr;
        if (!d) {
            if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
            return;
        }
        // A click on an accepting or cancelling button hides the dialog before click() returns,
        // which is why visibility can be tested straight after the answer.
        answer(*d);
        // An answer the dialog refused leaves it open.
        if (d->isVisible()) d->reject();
    });
}

class QtDialogs : public ::testing::Test {
protected:
    // Declared before dialogs because its address goes into that member's initializer; members are
    // built in this order and destroyed in reverse, so the window outlives the dialogs that point
    // to it.
    QWidget window;
    // One object serves all the questions of a test, so what an earlier call set, such as the
    // narrowed role, is still in effect for later ones. Each test gets a fresh fixture.
    QtBathyraDialogs dialogs{&window};
    bool seen = false;
};

TEST_F(QtDialogs, NavigationWarningAcceptedUntickedSwitchesItselfOff)
{
    EXPECT_FALSE(dialogs.navigation_warning_off());
    when_shown<TdialogWarning>(
        [](TdialogWarning& d) {
            // The box starts unticked, so accepting without touching it is what turns
            // navigation_warning_off from false to true.
            EXPECT_FALSE(d.CheckBoxContinueWarning->isChecked());
            d.buttonAccept->click();
        },
        &seen);
    EXPECT_TRUE(dialogs.show_navigation_warning());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dialogs.navigation_warning_off());

    // The warning is already switched off here, yet the dialog is still expected to come up and
    // Abort to give false: show_navigation_warning is not expected to consult the switch itself.
    when_shown<TdialogWarning>([](TdialogWarning& d) { d.buttonAbort->click(); }, &seen);
    EXPECT_FALSE(dialogs.show_navigation_warning());
    EXPECT_TRUE(seen);
}

TEST_F(QtDialogs, DataFormatComesFromTheFormatChooser)
{
    // Starting from dfNONE means that dfB93 can only have come from the dialog.
    TdataFormat f = dfNONE;
    when_shown<TdialogDataFormat>(
        [](TdialogDataFormat& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Choose Format of Data File");
            d.radioB93->click();
            d.buttonOK->click();
        },
        &seen);
    ASSERT_TRUE(dialogs.choose_data_format(f));
    EXPECT_TRUE(seen);
    EXPECT_EQ(f, dfB93);

    // The variable still holds dfB93 from the first answer, so the check after Cancel shows that a
    // refused question leaves the caller's value alone.
    when_shown<TdialogDataFormat>([](TdialogDataFormat& d) { d.buttonCancel->click(); }, &seen);
    EXPECT_FALSE(dialogs.choose_data_format(f));
    EXPECT_EQ(f, dfB93);
}

TEST_F(QtDialogs, ParameterChoosersOfferOnlyTheFlaggedParameters)
{
    ParameterRequest r;
    // The flags are the characters '0' and '1', not numbers. Filling with '0' first leaves just
    // the entries set afterwards on offer.
    r.offered.fill('0');
    r.offered[6] = r.offered[20] = '1';
    r.note = "Choose MGD77 Geophysical Parameter to Plot";
    r.depthCaption = "Corrected Depth";
    ParameterAnswer a;
    when_shown<TdialogDataType>(
        [](TdialogDataType& d) {
            EXPECT_EQ(d.labelNote->text().toStdString(), "Choose MGD77 Geophysical Parameter to Plot");
            EXPECT_FALSE(d.radioTotMag->isEnabled());
            EXPECT_TRUE(d.radioLineIdPtId->isEnabled());
            EXPECT_EQ(d.radioTopo->text().toStdString(), "Corrected Depth");
            // In Qt, click() on a disabled button does nothing, so this choice depends on the
            // button having been enabled by its flag.
            d.radioTopo->click();
            d.buttonOK->click();
        },
        &seen);
    ASSERT_TRUE(dialogs.choose_parameter(r, a));
    EXPECT_TRUE(seen);
    EXPECT_EQ(a.dataType, dtTOPO);
    // The name handed back is the caption the caller supplied, not the chooser's own "Depth /
    // Elevation".
    EXPECT_EQ(a.name, "Corrected Depth");

    // The next caller's depth caption replaces this one's; none restores the chooser's own.
    r.depthCaption.clear();
    when_shown<TdialogDataType>(
        [](TdialogDataType& d) {
            EXPECT_EQ(d.radioTopo->text().toStdString(), "Depth / Elevation");
            d.buttonCancel->click();
        },
        &seen);
    EXPECT_FALSE(dialogs.choose_parameter(r, a));

    ParameterRequest m;
    // This flag selects another dialog class, so when_shown has to wait for TdialogDataType88T.
    // The note also ends up as the window title here, while the first chooser shows it in
    // labelNote.
    m.mag88t = true;
    m.offered.fill('0');
    // Entry 9 is the only one raised, and radioResMag is the button it makes usable; radioTotMag
    // stays disabled.
    m.offered[9] = '1';
    m.note = "Choose MAG88T Geophysical Parameter for Reference Data";
    when_shown<TdialogDataType88T>(
        [](TdialogDataType88T& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Choose MAG88T Geophysical Parameter for Reference Data");
            EXPECT_FALSE(d.radioTotMag->isEnabled());
            d.radioResMag->click();
            d.buttonOK->click();
        },
        &seen);
    ASSERT_TRUE(dialogs.choose_parameter(m, a));
    EXPECT_TRUE(seen);
    EXPECT_EQ(a.dataType, dtRESMAG);
    EXPECT_EQ(a.units, duGAMMAS);
}

TEST_F(QtDialogs, UnitsComeWithTheSignOfTheDepths)
{
    UnitsRequest r;
    r.label = "Depth Units of this XYZ File";
    // The format decides what the dialog offers: dfA77 brings a sign group along with the units,
    // dfA00 six units without a sign, and dfNONE three units with a sign.
    r.unitsDataFormat = dfA77;
    UnitsAnswer a;
    when_shown<TdialogChooseUnits>(
        [](TdialogChooseUnits& d) {
            EXPECT_EQ(d.labelNote->text().toStdString(), "Depth Units of this XYZ File");
            d.radiogroupUnits->button(1)->click();  // Feet
            d.radiogroupSign->button(1)->click();   // depths positive
            d.buttonOK->click();
        },
        &seen);
    ASSERT_TRUE(dialogs.choose_units(r, a));
    EXPECT_TRUE(seen);
    EXPECT_EQ(a.units, duFEET);
    EXPECT_EQ(a.depthSign, 1);

    // Specify Units: six units and no sign; a later depth question gets its
    // sign group back, with the units the caller presets.
    r = UnitsRequest{"Units of the Data File", dfA00};
    when_shown<TdialogChooseUnits>(
        [](TdialogChooseUnits& d) {
            EXPECT_EQ(d.radiogroupUnits->count(), 6);
            // A child widget counts as visible only while its dialog is shown, so this has to be
            // checked inside the answer, not after the call returns.
            EXPECT_FALSE(d.radiogroupSign->isVisible());
            d.radiogroupUnits->button(4)->click();  // Milligals
            d.buttonOK->click();
        },
        &seen);
    ASSERT_TRUE(dialogs.choose_units(r, a));
    EXPECT_EQ(a.units, duMGALS);

    r = UnitsRequest{"Depth/Elevation Units of this Grid File", dfNONE, duFATHOMS};
    when_shown<TdialogChooseUnits>(
        [](TdialogChooseUnits& d) {
            EXPECT_EQ(d.radiogroupUnits->count(), 3);
            // The preset duFATHOMS is already selected when the dialog opens, so OK without a
            // click on the units returns it.
            EXPECT_EQ(d.radiogroupUnits->itemText().toStdString(), "Fathoms");
            EXPECT_TRUE(d.radiogroupSign->isVisible());
            d.buttonOK->click();
        },
        &seen);
    ASSERT_TRUE(dialogs.choose_units(r, a));
    EXPECT_EQ(a.units, duFATHOMS);
    // Nobody clicked in the sign group this time, so 2 is what it opens with; the 1 chosen in the
    // first question is not carried over.
    EXPECT_EQ(a.depthSign, 2);
}

TEST_F(QtDialogs, QualityControlSettingsAreTheDialogsAndTheRoleNarrowsThem)
{
    QcInForce s;
    when_shown<TdialogBathyraQualControl>(
        [](TdialogBathyraQualControl& d) {
            // Ticking one check also raises the master switch, which is why qcEnabled comes back
            // true although CheckBoxQualControl is never clicked.
            d.CheckBoxDepth->click();
            d.EditDepthMin->setText("-700");
            d.buttonOK->click();
        },
        &seen);
    ASSERT_TRUE(dialogs.quality_control(s));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(s.qcEnabled);
    EXPECT_TRUE(s.qcDepth);
    EXPECT_EQ(s.qcDepthMin, -700);

    // The narrowing shows up as limits in the edits at the next opening: carto codes from 711 to
    // 711 and a greatest depth of 0.
    dialogs.narrow_quality_control_for_role();
    when_shown<TdialogBathyraQualControl>(
        [](TdialogBathyraQualControl& d) {
            EXPECT_EQ(d.EditCcodeMin->text().toStdString(), "711");
            EXPECT_EQ(d.EditDepthMax->text().toStdString(), "0");
            d.CheckBoxCcode->click();
            d.buttonOK->click();
        },
        &seen);
    ASSERT_TRUE(dialogs.quality_control(s));
    EXPECT_EQ(s.qcCartoCodeMin, 711);
    EXPECT_EQ(s.qcCartoCodeMax, 711);
    EXPECT_EQ(s.qcDepthMax, 0);

    // Cancel hands nothing back.
    s = QcInForce{};
    when_shown<TdialogBathyraQualControl>([](TdialogBathyraQualControl& d) { d.buttonCancel->click(); }, &seen);
    EXPECT_FALSE(dialogs.quality_control(s));
    EXPECT_FALSE(s.qcEnabled);

    // The greatest depth each opening sets is what Defaults writes.
    dialogs.set_depth_max_default(8900);
    when_shown<TdialogBathyraQualControl>(
        [](TdialogBathyraQualControl& d) {
            // Defaults rewrites the edits at once, so the text can be read before Cancel. It puts
            // 8900 there although the role had narrowed the greatest depth to 0.
            d.buttonDefaults->click();
            EXPECT_EQ(d.EditDepthMax->text().toStdString(), "8900");
            d.buttonCancel->click();
        },
        &seen);
    dialogs.quality_control(s);
    EXPECT_TRUE(seen);
}

// The role "dez" works on soundings at or below sea level only: once quality
// control is switched on, a carto code of 712 and a depth of 5 m above sea
// level fail their checks as the file is read.
TEST_F(QtDialogs, TheNarrowRoleRefusesOtherCodesAndHeightsAboveTheSea)
{
    test::TempDir dir;
    test::RecordingPrompts prompts;
    // Depths go into a93 in tenths of a metre, positive downwards: 100 is 10 m deep and -50 is 5 m
    // above the sea. The limits in the dialog run the other way, negative below the sea, so the
    // third sounding counts as +5 and exceeds the maximum of 0.
    const std::string text = a93("S1", 45000000, -70000000, 100, 711) +  // 10 m deep
                             a93("S1", 45100000, -70100000, 100, 712) +  // another carto code
                             a93("S1", 45200000, -70200000, -50, 711);   // 5 m above the sea
    BathyraState st = state_for(dir.write("d.a93", text), dfA93);
    dialogs.narrow_quality_control_for_role();
    when_shown<TdialogBathyraQualControl>(
        [](TdialogBathyraQualControl& d) {
            // The role supplies the limits, and the test ticks the two checks that are to apply
            // them.
            d.CheckBoxDepth->click();
            d.CheckBoxCcode->click();
            d.buttonOK->click();
        },
        &seen);
    QcInForce chosen;
    ASSERT_TRUE(dialogs.quality_control(chosen));
    // The settings must be in the state before read_data_file runs, since the records are checked
    // while they are read.
    take_quality_control(st, chosen);
    FakeDialogs none;
    ASSERT_TRUE(read_data_file(st, none, {}));
    // One log entry is expected for each failing record, and numread counts from 1. The first
    // record, code 711 at 10 m deep, passes both checks; the second fails on its code and the
    // third on its height.
    ASSERT_EQ(st.editLog.count(), 2);
    EXPECT_EQ(st.editLog[0].numread, 2);
    EXPECT_EQ(st.editLog[1].numread, 3);
}

TEST_F(QtDialogs, PreferencesGiveTheFourArraySizes)
{
    // These starting sizes differ from the ones typed below, so an answer that was not copied back
    // would show.
    Capacities sizes{1, 2, 3, 4};
    when_shown<TdialogBathyraOptions>(
        [](TdialogBathyraOptions& d) {
            d.EditSIZEOF_PLOTTED->setText("1000");
            d.EditSIZEOF_EDITED->setText("20");
            d.EditSIZEOF_NEWDATA->setText("30");
            d.EditSIZEOF_MARKERS->setText("40");
            d.buttonOK->click();
        },
        &seen);
    ASSERT_TRUE(dialogs.program_preferences(sizes));
    EXPECT_TRUE(seen);
    EXPECT_EQ(sizes.plotted, 1000);
    EXPECT_EQ(sizes.edited, 20);
    EXPECT_EQ(sizes.added, 30);
    // The marker array gets one place more than the number typed, 40 giving 41, while the other
    // three sizes are taken as entered.
    EXPECT_EQ(sizes.markers, 41);

    when_shown<TdialogBathyraOptions>([](TdialogBathyraOptions& d) { d.buttonCancel->click(); }, &seen);
    Capacities kept{1, 2, 3, 4};
    EXPECT_FALSE(dialogs.program_preferences(kept));
    EXPECT_EQ(kept.plotted, 1);
}

}  // namespace
}  // namespace marvik::bathyra
