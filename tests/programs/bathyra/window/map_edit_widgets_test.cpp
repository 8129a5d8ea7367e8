/*
 * Drives the map's record editing through real widgets: synthetic clicks, popup actions and typed
 * text go in; label text, action states and the edit log are checked. A left click travels from
 * the window's onMouseDown to map_left_down(), and a redraw runs draw_map(), which hands its plot
 * outcome back to after_plot(). Window, Program and fixture share one BathyraState, so a test can
 * set options there and read results from it. Each test creates the window, then Program, then
 * calls open() before it clicks.
 */
#include "programs/bathyra/window/map_edit_widgets.h"

#include "map_widgets_fixture.h"
#include "mapwindow/view/map_window.h"
#include "programs/bathyra/engine/plot/plot_pass.h"
#include "support/dialog_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace marvik::bathyra {

namespace {

// Records 1 and 2 on one spot, 3 and 4 apart.
const std::vector<hyd93::Record> editRecords = {{"", 40500000, -69500000, 1000, 711},
                                                {"", 40500000, -69500000, 2000, 711},
                                                {"", 40700000, -69300000, 3000, 711},
                                                {"", 40720000, -69300000, 3300, 711}};

// The window side of Bathyra's map for these tests: the base map window,
// one plot pass per redraw and the editing widgets, wired as the main
// window wires them.
class Program : public MapProgramWindow {
public:
    // Program keeps references to the window and the state, and the window's callback captures
    // Program, so it has to live as long as clicks are sent.
    Program(MapWindow& w, BathyraState& s) : w(w), st(s), widgets(w, s)
    {
        w.register_program_window(this);
        widgets.redrawMap = [this](TuserMapType r) { return draw_map(r); };
        // Answers each choice with the first item, so a test runs on without a user, and notes the
        // last item offered.
        widgets.chooseOption = [this](const std::string&, const std::vector<std::string>& items, const std::string&) {
            options.push_back(items.back());
            return 0;
        };
        // The callback passes no modifiers, so Ctrl and Alt come from the application's keyboard
        // state; the seeding clicks depend on them.
        w.onMouseDown = [this](int x, int y, MouseButton b) {
            if (b == MouseButton::Left) widgets.map_left_down(x, y, QGuiApplication::keyboardModifiers());
        };
    }
    // Ignores the map type and plots the same way for each request. The plot pass has to lie
    // between draw_map_setup() and draw_map_finish(), and the widgets hear of the outcome last,
    // when the picture is finished.
    bool draw_map(TuserMapType) override
    {
        ++redraws;
        w.draw_map_setup();
        st.plotted.start_pass();
        // Built anew for each redraw, so a changed file, pixel size or value scale counts from the
        // next one. The request only points at the description in the state.
        PlotRequest req{st.data.format,     st.data.fileName, st.data.type, st.plot.settings.pixelSize,
                        st.data.valueScale, &st.data.desc};
        PlotContext ctx{w.state(), w.bitmap()};
        PlotOutcome outcome;
        const bool ok = plot_data(st, req, ctx, outcome);
        w.draw_map_finish();
        w.state().lastDrawnStyle = w.state().mapLimits.style;
        // Called even when plot_data() returned false; the caller learns of that from the return
        // value.
        widgets.after_plot(outcome);
        return ok;
    }
    void hilite_imported_polyshapes(const std::vector<int>&) override {}
    void enable_view_items() override { w.enable_view_items(); }

    MapWindow& w;
    BathyraState& st;
    MapEditWidgets widgets;
    int redraws = 0;
    std::vector<std::string> options;
};

class MapEditWidgetsTest : public MapWidgetsTest {
protected:
    MapEditWidgetsTest() : MapWidgetsTest(editRecords) {}

    // The window shown and drawn once, as after opening the file.
    void open(MapWindow& w, Program& p)
    {
        show_map(w, p);
        p.widgets.editor().set_edit_menu_items("zqm");
        p.widgets.sync();
        // Records 1 and 2 count separately although they share a spot. ASSERT_EQ needs a void
        // function and returns from open() only, not from the test that called it.
        ASSERT_EQ(st_.plotted.counted(), 4);
    }
};

}  // namespace

TEST_F(MapEditWidgetsTest, ClickShowsTheLabelWithItsMarkAndAltClickRevealsTheHiddenRecord)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapEditWidgets& ui = p.widgets;
    const QPoint spot = at(w, 40500000, -69500000);
    // Taken before the click as the reference for the mark: the pixel must differ while the label
    // is up and match again after Cancel.
    const QColor before = pixel(w, spot + QPoint(5, 0));

    click(w, spot);
    ASSERT_TRUE(ui.labelSounding->isVisible());
    // The fixture's 1000 is shown as -100.00 meters: tenths of a meter, positive downwards, turned
    // into a negative depth.
    EXPECT_EQ(ui.labelSounding->text(), " rec# 1\n -100.00 meters");
    const QPoint image = w.imageMap()->pos();
    // The click is in image coordinates and the label in its parent's, hence the image's offset.
    // The label starts 5 pixels right of the click and is centred on its height.
    EXPECT_EQ(ui.labelSounding->x(), image.x() + spot.x() + 5);
    EXPECT_EQ(ui.labelSounding->y(), image.y() + spot.y() - ui.labelSounding->height() / 2);
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(),
              "Right Click Map to Edit Data Record.  (Alt-Click Label to reveal hidden point(s).)");
    // The "mark" pointer is drawn over the symbol, inverting the picture.
    EXPECT_NE(pixel(w, spot + QPoint(5, 0)), before);
    EXPECT_TRUE(ui.popupEditRec->isEnabled() && ui.popupDeleteRec->isEnabled() && ui.popupHideLabel->isEnabled());
    EXPECT_FALSE(ui.popupUndoRec->isEnabled() || ui.popupCreateRec->isEnabled());
    marvik::test::grab_if_asked(w, "bathyra_point_label");

    QTest::mouseClick(ui.labelSounding, Qt::LeftButton, Qt::AltModifier, QPoint(3, 3));
    EXPECT_EQ(ui.labelSounding->text(), " rec# 2\n -200.00 meters");
    // Record 2 is the last one on this spot, so a further Alt-click stays on it instead of going
    // round to record 1; only the hint changes.
    QTest::mouseClick(ui.labelSounding, Qt::LeftButton, Qt::AltModifier, QPoint(3, 3));
    EXPECT_EQ(ui.labelSounding->text(), " rec# 2\n -200.00 meters");
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(),
              "Right Click Map to Edit Data Record.  No (further) hidden point(s) here.");

    // Cancel takes the label and its mark away.
    ui.popupHideLabel->trigger();
    EXPECT_FALSE(ui.labelSounding->isVisible());
    EXPECT_EQ(pixel(w, spot + QPoint(5, 0)), before);
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(), "Click Mouse on Point to display value!");
}

TEST_F(MapEditWidgetsTest, TheLabelIsDraggedAndTheEditBoxFollows)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapEditWidgets& ui = p.widgets;
    click(w, at(w, 40700000, -69300000));
    ui.popupEditRec->trigger();
    ASSERT_TRUE(ui.editRecord->isVisible());
    EXPECT_EQ(ui.editRecord->text(), "40.700000 | -69.300000 | -300.0 | 0 | 711");
    EXPECT_EQ(ui.editRecord->toolTip(), "Lat  Lon  Depth  Type  CartoCode");
    // Nine pixels per character: this text has 41, which makes the box 369 pixels wide.
    EXPECT_EQ(ui.editRecord->width(), 9 * ui.editRecord->text().size());
    EXPECT_EQ(ui.editRecord->x(), ui.labelSounding->x());
    EXPECT_EQ(ui.editRecord->y(), ui.labelSounding->y() - ui.editRecord->height() - 4);

    const QPoint start = ui.labelSounding->pos();
    QTest::mousePress(ui.labelSounding, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // Built by hand so that the left button is reported as held during the move, which tells a
    // drag from mere hovering.
    QMouseEvent move(QEvent::MouseMove, QPointF(34, -16), ui.labelSounding->mapToGlobal(QPointF(34, -16)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ui.labelSounding, &move);
    // The release repeats the move's local position although the label has moved since; it must
    // not shift the label a second time.
    QTest::mouseRelease(ui.labelSounding, Qt::LeftButton, Qt::NoModifier, QPoint(34, -16));
    // From (4, 4) to (34, -16) is 30 to the right and 20 up.
    EXPECT_EQ(ui.labelSounding->pos(), start + QPoint(30, -20));
    EXPECT_EQ(ui.editRecord->pos(), QPoint(ui.labelSounding->x(), ui.labelSounding->y() - ui.editRecord->height() - 4));
    marvik::test::grab_if_asked(w, "bathyra_edit_box");

    // Typing makes the change savable; saving logs it and clears the label.
    EXPECT_FALSE(ui.popupSaveRec->isEnabled());
    // Selecting first makes the typed text replace the old fields instead of being added to them.
    ui.editRecord->selectAll();
    QTest::keyClicks(ui.editRecord, "40.7 | -69.3 | -310 | 0 | 711");
    EXPECT_TRUE(ui.popupSaveRec->isEnabled());
    ui.popupSaveRec->trigger();
    EXPECT_EQ(st_.editLog.count(), 1);
    // The log holds signed hundredths of a meter, so -310 becomes -31000, unlike the fixture's
    // positive tenths.
    EXPECT_EQ(st_.editLog[0].depth, -31000);
    EXPECT_FALSE(ui.labelSounding->isVisible() || ui.editRecord->isVisible());
    EXPECT_TRUE(st_.edit.menu().saveChanges && ui.popupSaveFileChanges->isEnabled());
}

TEST_F(MapEditWidgetsTest, PopupMenuDeletesUndoesAndCreates)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapEditWidgets& ui = p.widgets;
    QList<QAction*> actions = w.imageMap()->actions();
    // A lower bound, so more actions may follow; the indices checked below pin the order of the
    // menu.
    ASSERT_GE(actions.size(), 13);
    EXPECT_EQ(actions[0], ui.popupEditRec);
    EXPECT_EQ(actions[9], ui.popupHideLabel);
    EXPECT_EQ(actions[11], test::named<QAction>(w, "popupDegMinSec"));
    EXPECT_TRUE(ui.popupInterpRecs->isVisible() && ui.popupInterpRecs->isEnabled());

    const QPoint far = at(w, 40700000, -69300000);
    click(w, far);
    {
        QMenu popup;  // as the right button shows it
        // The menu only borrows the actions: QMenu does not own what addActions() gives it, so
        // they outlive this block.
        popup.addActions(w.imageMap()->actions());
        popup.adjustSize();
        marvik::test::grab_if_asked(popup, "bathyra_map_popup");
    }
    ui.popupDeleteRec->trigger();
    EXPECT_EQ(st_.editLog.count(), 1);
    // The record's 711 plus 10000: the deletion is logged as an edit with a changed code, and the
    // record can still be clicked afterwards.
    EXPECT_EQ(st_.editLog[0].type_ccode, 10711);
    EXPECT_FALSE(ui.popupDeleteRec->isEnabled() || ui.popupEditRec->isEnabled());
    click(w, far);
    EXPECT_EQ(ui.labelSounding->text(), "*  rec# 3\nDelete! (-300.00 meters)");
    EXPECT_TRUE(ui.popupUndoRec->isEnabled());
    ui.popupUndoRec->trigger();
    // Undo counts the entry as undone; with the only edit taken back there is nothing left to save
    // to the file.
    EXPECT_EQ(st_.editLog.undone(), 1);
    EXPECT_FALSE(ui.popupSaveFileChanges->isEnabled());

    // Create: the map shows the hand, the click opens the new record.
    p.widgets.editor().set_edit_menu_items("zqm");
    ui.sync();
    ui.popupCreateRec->trigger();
    EXPECT_EQ(w.imageMap()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(), "Click Mouse at position of new record");
    const QPoint place = at(w, 40200000, -69800000);
    click(w, place);
    EXPECT_EQ(w.imageMap()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ui.labelSounding->text(), "Create New Record\nby editing fields!");
    ASSERT_TRUE(ui.editRecord->isVisible());
    // The depth is left blank for the user to fill in, while type and code are already given.
    EXPECT_TRUE(ui.editRecord->text().endsWith(" |     | 0 | 711 |  EOF  ")) << ui.editRecord->text().toStdString();
    EXPECT_TRUE(ui.popupAddRec->isEnabled());
    ui.editRecord->selectAll();
    QTest::keyClicks(ui.editRecord, "40.2 | -69.8 | -12.5 | 0 | 711 | EOF");
    // A new record goes in through Add; typing enables Save only for an existing one.
    EXPECT_FALSE(ui.popupSaveRec->isEnabled());
    ui.popupAddRec->trigger();
    ASSERT_EQ(st_.editLog.added.count(), 1);
    // Numbering continues after the four records of the file.
    EXPECT_EQ(st_.editLog.added[0].numread, 5);
    EXPECT_FALSE(ui.labelSounding->isVisible());

    // The next redraw shows it as an added record.
    ASSERT_TRUE(p.draw_map(mtUSERREFRESHMAP));
    click(w, place);
    EXPECT_EQ(ui.labelSounding->text(), "*Added!  @ 5\n -12.50 meters");
}

// An interpolation run offers "Create Record" again while the label still
// shows its last seed, an edited record whose undo stays offered. Placing
// a new record takes the label from that seed: from then on no item acts
// on the seed, which is no longer shown, and the new record keeps its own.
TEST_F(MapEditWidgetsTest, PlacedRecordTakesTheItemsOfTheRecordBeforeAway)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapEditWidgets& ui = p.widgets;
    const QPoint third = at(w, 40700000, -69300000);
    click(w, third);
    ui.popupEditRec->trigger();
    ui.editRecord->selectAll();
    QTest::keyClicks(ui.editRecord, "40.7 | -69.3 | -310 | 0 | 711");
    ui.popupSaveRec->trigger();
    ASSERT_EQ(st_.editLog.count(), 1);

    click(w, third);
    ASSERT_TRUE(ui.popupUndoRec->isEnabled());
    st_.interpDistance = 1000;
    ui.popupInterpRecs->trigger();
    // Seeded in reverse, record 4 first, so that the run ends with the label on the edited record
    // 3.
    click(w, at(w, 40720000, -69300000), Qt::ControlModifier);
    click(w, third, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(ui.labelSounding->text(), "*  rec# 3\n -310.00 meters\n(Interpolation Seed)");
    ASSERT_TRUE(ui.popupCreateRec->isEnabled());
    ui.popupCreateRec->trigger();
    click(w, at(w, 40200000, -69800000));
    ASSERT_EQ(ui.labelSounding->text(), "Create New Record\nby editing fields!");
    // The interpolation has already added records, so the final check compares with this count and
    // not with zero.
    const std::int32_t added = st_.editLog.added.count();

    struct Item {
        const char* name;
        QAction* action;
    };
    for (const Item& item : {Item{"edit", ui.popupEditRec}, Item{"save", ui.popupSaveRec},
                             Item{"delete", ui.popupDeleteRec}, Item{"undo", ui.popupUndoRec}}) {
        SCOPED_TRACE(item.name);
        EXPECT_FALSE(item.action->isEnabled());
        // Triggered although disabled: the checks after it show that log, seed, label and edit box
        // stay as they were.
        item.action->trigger();
        EXPECT_EQ(st_.editLog.count(), 1);
        EXPECT_EQ(st_.editLog.undone(), 0);
        // Still the -310 m saved before the interpolation.
        EXPECT_EQ(st_.plotted.numbered(st_.edit.identified()).depth, -31000);
        EXPECT_EQ(ui.labelSounding->text(), "Create New Record\nby editing fields!");
        EXPECT_TRUE(ui.labelSounding->isVisible() && ui.editRecord->isVisible());
    }
    EXPECT_TRUE(ui.popupAddRec->isEnabled() && ui.popupHideLabel->isEnabled());
    ui.editRecord->selectAll();
    QTest::keyClicks(ui.editRecord, "40.2 | -69.8 | -12.5 | 0 | 711 | EOF");
    ui.popupAddRec->trigger();
    EXPECT_EQ(st_.editLog.added.count(), added + 1);
}

TEST_F(MapEditWidgetsTest, CtrlClicksSeedAnInterpolation)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapEditWidgets& ui = p.widgets;
    st_.interpDistance = 1000;
    ui.popupInterpRecs->trigger();
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(),
              "Cntrl-Click Seed Soundings, Cntl-Alt-Click Last (Regular-Click Soundings for info)");
    // Records 3 and 4 lie 2.2 km apart: two records between them.
    click(w, at(w, 40700000, -69300000), Qt::ControlModifier);
    EXPECT_EQ(ui.labelSounding->text(), " rec# 3\n -300.00 meters\n(Interpolation Seed)");
    click(w, at(w, 40720000, -69300000), Qt::ControlModifier | Qt::AltModifier);
    // Both seeds are added along with the records between them: at a spacing of 1000 m, 2.2 km has
    // room for two, at 1 and 2 km, which makes four. Index 0 is the first seed, 1 and 2 are
    // interpolated, 3 is the last seed.
    EXPECT_EQ(st_.editLog.added.count(), 4);
    EXPECT_EQ(st_.editLog.added[1].survid, "interpol");
    EXPECT_EQ(st_.editLog.added[3].lat, 40720000);
    EXPECT_TRUE(ui.popupSaveInterp->isEnabled());

    // Queued before the trigger, because the save action asks for its file name while it runs.
    prompts_.fileAnswers.push_back(root_.file("d-I1.xyz"));
    ui.popupSaveInterp->trigger();
    // rfind() with position 0 can match only at the start, so this checks the first line:
    // longitude, latitude, depth.
    EXPECT_EQ(root_.read("d-I1.xyz").rfind("-69.300000,40.700000,-300.00\r\n", 0), 0u);
    EXPECT_FALSE(ui.popupSaveInterp->isEnabled());
    // The first drawing in open() is one; the interpolation and its saving together cost just one
    // more.
    EXPECT_EQ(p.redraws, 2);
}

}  // namespace marvik::bathyra
