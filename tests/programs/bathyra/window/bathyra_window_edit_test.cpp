// Identify and record editing on the real main window, driven with the
// mouse on the offscreen platform: the label and its mark, the Alt-click
// reveal, dragging, the map menu's editing items, placing and adding a
// record, seeding an interpolation with Ctrl-clicks, and the plotted data
// information.
#include "support/dialog_driver.h"
#include "window_fixture.h"

#include <algorithm>

#include <QLineEdit>

namespace marvik::bathyra {

namespace {

class BathyraWindowEditTest : public BathyraWindowTest {
protected:
    // Ten soundings off 70 W 42 N, and a second one under the first.
    std::string open_soundings(BathyraWindow& w)
    {
        std::string text = a93("WIN", 42000000, -70000000, 100, 711) + a93("WIN", 42000000, -70000000, 150, 711);
        for (int i = 1; i < 10; ++i) text += a93("WIN", 42000000 + i * 5000, -70000000 + i * 7000, 100 + i * 100, 711);
        open(w, root_.write("d.a93", text));
        return text;
    }
};

}  // namespace

TEST_F(BathyraWindowEditTest, ClickLabelRevealDragEditAndInformation)
{
    auto w = window();
    open_soundings(*w);
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 11) << prompts_.last_text();
    MapEditWidgets& ui = w->edit_widgets();
    const QPoint first = at(*w, 42000000, -70000000);
    const QPoint arm = first + QPoint(6, 0);  // on the mark's right arm
    const QColor under = pixel(*w, arm);

    click(*w, first);
    ASSERT_TRUE(ui.labelSounding->isVisible());
    EXPECT_EQ(shown(ui.labelSounding), "WIN rec# 1\n -10.00 meters");
    EXPECT_EQ(ui.labelSounding->pos(), w->imageMap()->pos() + first + QPoint(5, -ui.labelSounding->height() / 2));
    EXPECT_NE(pixel(*w, arm), under);  // the "mark" pointer
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(),
              "Right Click Map to Edit Data Record.  (Alt-Click Label to reveal hidden point(s).)");
    EXPECT_TRUE(ui.popupEditRec->isEnabled() && ui.popupDeleteRec->isEnabled());

    // Alt-click on the label: the record under it.
    QTest::mouseClick(ui.labelSounding, Qt::LeftButton, Qt::AltModifier, QPoint(4, 4));
    EXPECT_EQ(shown(ui.labelSounding), "WIN rec# 2\n -15.00 meters");
    QTest::mouseClick(ui.labelSounding, Qt::LeftButton, Qt::AltModifier, QPoint(4, 4));
    EXPECT_EQ(shown(ui.labelSounding), "WIN rec# 2\n -15.00 meters");
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(),
              "Right Click Map to Edit Data Record.  No (further) hidden point(s) here.");

    // The map menu's "Edit Record" opens the box above the label; the label
    // and the box move together.
    ui.popupEditRec->trigger();
    ASSERT_TRUE(ui.editRecord->isVisible());
    EXPECT_EQ(ui.editRecord->text().toStdString(), "WIN | 42.000000 | -70.000000 | -15.0 | 0 | 711");
    const QPoint start = ui.labelSounding->pos();
    QTest::mousePress(ui.labelSounding, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QMouseEvent drag(QEvent::MouseMove, QPointF(24, 44), ui.labelSounding->mapToGlobal(QPointF(24, 44)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ui.labelSounding, &drag);
    QTest::mouseRelease(ui.labelSounding, Qt::LeftButton, Qt::NoModifier, QPoint(24, 44));
    EXPECT_EQ(ui.labelSounding->pos(), start + QPoint(20, 40));
    EXPECT_EQ(ui.editRecord->pos(), ui.labelSounding->pos() - QPoint(0, ui.editRecord->height() + 4));
    test::grab_if_asked(*w, "bathyra_window_edit");

    ui.editRecord->selectAll();
    QTest::keyClicks(ui.editRecord, "WIN | 42.0 | -70.0 | -17.5 | 0 | 711");
    ASSERT_TRUE(ui.popupSaveRec->isEnabled());
    ui.popupSaveRec->trigger();
    ASSERT_EQ(st.editLog.count(), 1);
    EXPECT_EQ(st.editLog[0].numread, 2);
    EXPECT_EQ(st.editLog[0].depth, -1750);
    EXPECT_FALSE(ui.labelSounding->isVisible());
    EXPECT_TRUE(ui.popupSaveFileChanges->isEnabled());

    // The redraw shows the edit; the record is marked as edited.
    w->run_command(Cmd::RefreshPlot);
    click(*w, first);
    QTest::mouseClick(ui.labelSounding, Qt::LeftButton, Qt::AltModifier, QPoint(4, 4));
    EXPECT_EQ(shown(ui.labelSounding), "* WIN rec# 2\n -17.50 meters");
    EXPECT_TRUE(ui.popupUndoRec->isEnabled());

    // A click where no record lies changes nothing.
    const std::string status = test::named<QLabel>(*w, "statusbarHint")->text().toStdString();
    click(*w, at(*w, 42030000, -69990000));
    EXPECT_EQ(shown(ui.labelSounding), "* WIN rec# 2\n -17.50 meters");
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(), status);
    EXPECT_TRUE(ui.popupUndoRec->isEnabled());

    // A delete after the edit, then one undo takes back both.
    ui.popupDeleteRec->trigger();
    ASSERT_EQ(st.editLog.count(), 2);
    click(*w, first);
    QTest::mouseClick(ui.labelSounding, Qt::LeftButton, Qt::AltModifier, QPoint(4, 4));
    ASSERT_EQ(st.edit.identified(), 2);
    ui.popupUndoRec->trigger();
    EXPECT_TRUE(st.editLog.taken_back(0));
    EXPECT_TRUE(st.editLog.taken_back(1));
    EXPECT_FALSE(ui.labelSounding->isVisible());
    EXPECT_FALSE(ui.popupSaveFileChanges->isEnabled());
    w->run_command(Cmd::RefreshPlot);
    click(*w, first);
    QTest::mouseClick(ui.labelSounding, Qt::LeftButton, Qt::AltModifier, QPoint(4, 4));
    EXPECT_EQ(shown(ui.labelSounding), "WIN rec# 2\n -15.00 meters");

    // Cancel / Remove Labels.
    ASSERT_TRUE(ui.popupHideLabel->isEnabled());
    ui.popupHideLabel->trigger();
    EXPECT_FALSE(ui.labelSounding->isVisible() || ui.popupEditRec->isEnabled() || ui.popupHideLabel->isEnabled());
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(), "Click Mouse on Point to display value!");

    // View > Plotted Data Information.
    w->action(Cmd::Info)->trigger();
    EXPECT_EQ(prompts_.last_text().rfind("Plotted Data Info:\r\nMaximum Value: ", 0), 0u) << prompts_.last_text();
    EXPECT_NE(prompts_.last_text().find("\r\n\r\nQuality Control OFF"), std::string::npos);
}

// "Save Record Changes" draws the edited sounding again at once, with its
// new value, as the next redraw draws it: the symbol does not vanish from
// the map until then.
TEST_F(BathyraWindowEditTest, AnEditedSoundingIsDrawnAgainAtOnce)
{
    auto w = window();
    open_soundings(*w);
    BathyraState& st = w->plotter();
    MapEditWidgets& ui = w->edit_widgets();
    const QPoint spot = at(*w, 42025000, -69965000);  // record 7, alone there
    const QRect around(spot - QPoint(9, 9), QSize(19, 19));
    const QImage before = w->imageMap()->picture().copy(around);
    click(*w, spot);
    ASSERT_EQ(shown(ui.labelSounding), "WIN rec# 7\n -60.00 meters");
    ui.popupEditRec->trigger();
    ui.editRecord->selectAll();
    QTest::keyClicks(ui.editRecord, "WIN | 42.025000 | -69.965000 | -10.0 | 0 | 711");
    ui.popupSaveRec->trigger();
    ASSERT_EQ(st.editLog.count(), 1) << prompts_.last_text();
    const QImage saved = w->imageMap()->picture().copy(around);
    EXPECT_TRUE(saved != before) << "the sounding still shows its old value";
    w->run_command(Cmd::RefreshPlot);
    EXPECT_TRUE(saved == w->imageMap()->picture().copy(around)) << "the redraw shows another picture there";
}

TEST_F(BathyraWindowEditTest, CreateAddAndInterpolateWithTheMouse)
{
    write_ini("zqm");
    auto w = window();
    const std::string text = open_soundings(*w);
    BathyraState& st = w->plotter();
    MapEditWidgets& ui = w->edit_widgets();

    // Create Record: the next click places the record, whose fields are typed.
    ui.popupCreateRec->trigger();
    EXPECT_EQ(w->imageMap()->cursor().shape(), Qt::PointingHandCursor);
    const QPoint empty = at(*w, 42010000, -69950000);
    click(*w, empty);
    EXPECT_EQ(shown(ui.labelSounding), "Create New Record\nby editing fields!");
    ASSERT_TRUE(ui.editRecord->isVisible());
    ui.editRecord->selectAll();
    QTest::keyClicks(ui.editRecord, "NEW | 42.01 | -69.95 | -3.5 | 0 | 711 | 4");
    ui.popupAddRec->trigger();
    ASSERT_EQ(st.editLog.added.count(), 1) << prompts_.last_text();
    EXPECT_EQ(st.editLog.added[0].numread, 4);
    w->run_command(Cmd::RefreshPlot);
    click(*w, at(*w, 42010000, -69950000));
    EXPECT_EQ(shown(ui.labelSounding), "*Added! NEW @ 4\n -3.50 meters");
    EXPECT_TRUE(ui.popupUndoRec->isEnabled() && !ui.popupDeleteRec->isEnabled());

    // Interpolation: Ctrl-click the first seed, Ctrl-Alt-click the last.
    st.interpDistance = 250;
    ASSERT_TRUE(ui.popupInterpRecs->isVisible() && ui.popupInterpRecs->isEnabled());
    ui.popupInterpRecs->trigger();
    click(*w, at(*w, 42015000, -69979000), Qt::ControlModifier);
    EXPECT_EQ(shown(ui.labelSounding), "WIN rec# 5\n -40.00 meters\n(Interpolation Seed)");
    click(*w, at(*w, 42020000, -69972000), Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(st.editLog.added.count(), 6);  // the added record, two seeds and three between (about 800 m at 250 m)
    EXPECT_EQ(st.editLog.added[1].survid, "int_seed");
    EXPECT_EQ(st.editLog.added[2].survid, "interpol");
    ASSERT_TRUE(ui.popupSaveInterp->isEnabled());

    prompts_.fileAnswers.push_back(root_.file("d-I1.xyz"));
    ui.popupSaveInterp->trigger();
    EXPECT_EQ(prompts_.fileRequests.back().fileName, "d-I1.xyz");
    std::string written;
    ASSERT_TRUE(std::filesystem::exists(root_.file("d-I1.xyz")));
    written = root_.read("d-I1.xyz");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 5);
    EXPECT_EQ(written.rfind("-69.979000,42.015000,-40.00\r\n", 0), 0u) << written;
    // The hand-added record stays for the data file's own save.
    EXPECT_EQ(st.editLog.added.count(), 6);
    EXPECT_EQ(st.editLog.added[0].numread, 4);
    EXPECT_EQ(root_.read("d.a93"), text);
}

}  // namespace marvik::bathyra

namespace marvik::bathyra {

// MGD77 deletions ask through the program's option dialog what to delete.
TEST_F(BathyraWindowEditTest, MgdDeleteAsksWhetherTheRecordOrOnlyItsValueGoes)
{
    std::string text;
    for (int i = 0; i < 3; ++i) text += a77(1, i, 0, 4200000 + i * 1000, -7000000 + i * 1000, "001000");
    const std::string path = root_.write("d.a77", text);
    dialogs_.parameters = {ParameterAnswer{dtTOPO, "Corrected Depth", duNONE}};
    auto w = window();
    open(*w, path);
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 3) << prompts_.last_text();
    MapEditWidgets& ui = w->edit_widgets();

    click(*w, at(*w, 42010000, -69990000));
    ASSERT_EQ(st.edit.identified(), 2);
    dialogs_.options = {1};  // only the value
    ui.popupDeleteRec->trigger();
    ASSERT_EQ(dialogs_.optionNotes.size(), 1u);
    EXPECT_EQ(dialogs_.optionNotes[0], "Please Choose");
    EXPECT_EQ(st.editLog.count(), 0);
    ASSERT_TRUE(ui.editRecord->isVisible());
    EXPECT_EQ(ui.editRecord->text().toStdString(), "TEST0001 | 42.010000 | -69.990000 | -99999 | 1");
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(),
              "Corrected Depth Record set to No-Data. Right Click Map to Save");
    ASSERT_TRUE(ui.popupSaveRec->isEnabled());
    // The record's navigation code 1 (GMT writes it) is no code the editor
    // takes when typed, but left as it is it stays: the value alone goes.
    ui.popupSaveRec->trigger();
    ASSERT_EQ(st.editLog.count(), 1) << prompts_.last_text();
    EXPECT_EQ(st.editLog[0].ident2, 0);
    EXPECT_EQ(st.editLog[0].type_ccode, 9711);
    EXPECT_EQ(st.editLog[0].depth, st.units.noValue);
    EXPECT_EQ(st.plotted.numbered(2).ident2, 1);
    // Typed over, it is checked: 7 is refused.
    click(*w, at(*w, 42010000, -69990000));
    ui.popupEditRec->trigger();
    ui.editRecord->selectAll();
    QTest::keyClicks(ui.editRecord, "TEST0001 | 42.010000 | -69.990000 | -99999 | 7");
    ui.popupSaveRec->trigger();
    EXPECT_EQ(prompts_.last_text(), "ERROR: Nav Qual Code must be 5 or 6 or 9\r\nEdit Changes not Saved!");
    EXPECT_EQ(st.editLog.count(), 1);

    click(*w, at(*w, 42020000, -69980000));
    dialogs_.options = {0};  // the whole record
    ui.popupDeleteRec->trigger();
    ASSERT_EQ(st.editLog.count(), 2);
    EXPECT_EQ(st.editLog[1].numread, 3);
    EXPECT_GE(st.editLog[1].type_ccode, 10000);
    EXPECT_EQ(root_.read("d.a77"), text);
}

}  // namespace marvik::bathyra
