#include "programs/bathyra/window/map_selection_widgets.h"

#include "map_widgets_fixture.h"
#include "mapwindow/view/map_window.h"
#include "programs/bathyra/window/map_edit_widgets.h"
#include "programs/bathyra/engine/edit/click_tools.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/plot/profiles.h"
#include "support/dialog_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QtCharts/QChart>

namespace marvik::bathyra {

namespace {

// Five soundings of one survey on a diagonal, south-west to north-east.
const std::vector<hyd93::Record> trackRecords = {{"", 40300000, -69700000, 1000, 711},
                                                 {"", 40400000, -69600000, 2000, 711},
                                                 {"", 40500000, -69500000, 3000, 711},
                                                 {"", 40600000, -69400000, 4000, 711},
                                                 {"", 40800000, -69200000, 5000, 711}};

// Bathyra's map for these tests: the base map window, one plot pass per
// redraw, the editing and the selection widgets, wired as the main window
// wires them.
class Program : public MapProgramWindow {
public:
    Program(MapWindow& w, BathyraState& s) : w(w), st(s), edit(w, s), sel(w, s, edit, this)
    {
        w.register_program_window(this);
        s.profile.use_tools(&w.state().tools);
        s.polygons.use_tools(&w.state().tools);
        edit.redrawMap = sel.redrawMap = [this](TuserMapType r) { return draw_map(r); };
        edit.chooseOption = [](const std::string&, const std::vector<std::string>&, const std::string&) { return 0; };
        edit.acceptProfilePoint = [this] { sel.accept_profile_point(); };
        edit.endProfilePicking = [this] { sel.end_profile_picking(); };
        edit.saveChangesToFile = [this] {
            if (sel.polygon_mode()) sel.save_polygons();
        };
        w.onMouseDown = [this](int x, int y, MouseButton b) {
            if (!sel.map_left_down(x, y, b) && b == MouseButton::Left)
                edit.map_left_down(x, y, QGuiApplication::keyboardModifiers());
        };
        w.onMouseMove = [this](int x, int y) { sel.map_mouse_move(x, y); };
        w.onDoubleClick = [this] { sel.map_double_click(); };
    }
    bool draw_map(TuserMapType) override
    {
        ++redraws;
        w.draw_map_setup();
        st.plotted.start_pass();
        PlotRequest req{st.data.format,     st.data.fileName, st.data.type, st.plot.settings.pixelSize,
                        st.data.valueScale, &st.data.desc};
        PlotContext ctx{w.state(), w.bitmap()};
        ctx.polyDefineDown = sel.polygon_mode();
        PlotOutcome outcome;
        const bool ok = plot_data(st, req, ctx, outcome);
        w.draw_map_finish();
        w.state().lastDrawnStyle = w.state().mapLimits.style;
        edit.after_plot(outcome);
        sel.after_plot(outcome);
        sel.draw_overlays();
        sel.show_histogram(st.plot.settings.showHistogram);
        return ok;
    }
    void hilite_imported_polyshapes(const std::vector<int>&) override {}
    void enable_view_items() override { w.enable_view_items(); }
    void profile_window_closed() override { sel.profile_window_closed(); }

    MapWindow& w;
    BathyraState& st;
    MapEditWidgets edit;
    MapSelectionWidgets sel;
    int redraws = 0;
};

class MapSelectionWidgetsTest : public MapWidgetsTest {
protected:
    MapSelectionWidgetsTest() : MapWidgetsTest(trackRecords) {}

    // The window shown and drawn once, as after opening the file.
    void open(MapWindow& w, Program& p)
    {
        show_map(w, p);
        w.enable_view_items();
        p.edit.editor().set_edit_menu_items("zqm");
        p.sel.file_opened();
        p.edit.sync();
        ASSERT_EQ(st_.plotted.counted(), 5);
    }
    QPoint record(MapWindow& w, int n)
    {
        const hyd93::Record& r = trackRecords[static_cast<std::size_t>(n - 1)];
        return at(w, r.lat, r.lon);
    }
    // The position the map gives a click at `p`.
    TlatlonPoint position(MapWindow& w, QPoint p) { return {w.state().y_to_lat(p.y()), w.state().x_to_lon(p.x())}; }
};

}  // namespace

TEST_F(MapSelectionWidgetsTest, PolygonDrawnWithRubberBandAndClosedByDoubleClick)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapSelectionWidgets& ui = p.sel;
    ASSERT_TRUE(ui.sbuttonPolyDefine->isEnabled());
    EXPECT_FALSE(ui.sbuttonPolyUndo->isEnabled());

    QTest::mouseClick(ui.sbuttonPolyDefine, Qt::LeftButton);
    EXPECT_TRUE(ui.sbuttonPolyDefine->isChecked());
    EXPECT_EQ(ui.sbuttonPolyDefine->toolTip(), "De-activate Polygon Mode");
    EXPECT_EQ(
        test::named<QLabel>(w, "statusbarHint")->text().toStdString(),
        " Click each pt of Polygon. Double-Click last pt (do not repeat 1st pt). Right Click for Polygon options.");
    EXPECT_EQ(p.edit.popupDeleteRec->text(), "Delete Records in Polygon(s)");
    EXPECT_EQ(p.edit.popupSaveFileChanges->text(), "Save Polygon(s) as File");
    EXPECT_FALSE(p.edit.popupEditRec->isEnabled() || p.edit.popupCreateRec->isEnabled());
    EXPECT_FALSE(ui.menuProfileTrk->isEnabled());

    // A triangle around records 2 and 3.
    const QPoint a = at(w, 40350000, -69750000), b = at(w, 40650000, -69650000), c = at(w, 40350000, -69350000);
    click(w, a);
    EXPECT_TRUE(ui.sbuttonPolyUndo->isEnabled());
    EXPECT_FALSE(test::named<QToolButton>(w, "sbuttonZoom")->isEnabled());  // view commands wait for the polygon
    // The rubber band follows the pointer and takes its old line away.
    const QPoint mid = a + QPoint(150, 50);
    const QColor before = pixel(w, mid);
    move(w, a + QPoint(300, 100));
    EXPECT_NE(pixel(w, mid), before);
    move(w, b);
    EXPECT_EQ(pixel(w, mid), before);
    click(w, b);
    double_click(w, c);
    EXPECT_EQ(polygon_count(st_), 1);
    EXPECT_EQ(st_.polygons.entry(), PolygonEntry::armed);
    EXPECT_EQ(stored_polygons(st_),
              (std::vector<std::vector<TlatlonPoint>>{{position(w, a), position(w, b), position(w, c)}}));
    EXPECT_TRUE(test::named<QToolButton>(w, "sbuttonZoom")->isEnabled());
    EXPECT_TRUE(ui.sbuttonPolyUndo->isEnabled() && ui.sbuttonPolyClearAll->isEnabled());
    EXPECT_TRUE(p.edit.popupDeleteRec->isEnabled());
    EXPECT_FALSE(p.edit.popupUndoRec->isEnabled());

    // Redrawn green; in delete mode red.
    const QPoint edge = (a + c) / 2;
    ASSERT_TRUE(p.draw_map(mtUSERREFRESHMAP));
    EXPECT_EQ(pixel(w, edge), QColor(0, 128, 0));
    marvik::test::grab_if_asked(w, "bathyra_polygon");
    p.edit.popupDeleteRec->trigger();
    EXPECT_EQ(polygon_count(st_), -1);
    EXPECT_EQ(pixel(w, edge), QColor(255, 0, 0));
    EXPECT_TRUE(p.edit.popupUndoRec->isEnabled() && p.edit.popupSaveFileChanges->isEnabled());
    marvik::test::grab_if_asked(w, "bathyra_delete_polygon");
    p.edit.popupUndoRec->trigger();
    EXPECT_EQ(polygon_count(st_), 1);
    EXPECT_EQ(pixel(w, edge), QColor(0, 128, 0));

    // "Save Polygon(s) as File" from the map's menu.
    prompts_.fileAnswers.push_back(root_.file("area"));
    p.edit.popupSaveFileChanges->trigger();
    EXPECT_EQ(root_.read("area.gen").substr(0, 3), "1\r\n");

    // Undo Last Polygon takes it off the map.
    QTest::mouseClick(ui.sbuttonPolyUndo, Qt::LeftButton);
    EXPECT_EQ(polygon_count(st_), 0);
    EXPECT_NE(pixel(w, edge), QColor(0, 128, 0));
    EXPECT_FALSE(ui.sbuttonPolyUndo->isEnabled());
}

TEST_F(MapSelectionWidgetsTest, DoubleClickAfterTwoPointsAndLeavingPolygonMode)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapSelectionWidgets& ui = p.sel;
    QTest::mouseClick(ui.sbuttonPolyDefine, Qt::LeftButton);
    click(w, at(w, 40200000, -69800000));
    double_click(w, at(w, 40900000, -69800000));
    EXPECT_EQ(polygon_count(st_), 0);
    EXPECT_EQ(st_.polygons.entry(), PolygonEntry::drawing);
    EXPECT_EQ(st_.polygons.open_vertices(), 2u);

    // Not while drawing.
    QTest::mouseClick(ui.sbuttonPolyDefine, Qt::LeftButton);
    EXPECT_EQ(prompts_.last_text(), "Please complete current Polygon (or Undo it)!");
    EXPECT_TRUE(ui.sbuttonPolyDefine->isChecked());

    // A point too close to the last one identifies the record there.
    click(w, record(w, 5));
    click(w, record(w, 5));
    EXPECT_TRUE(prompts_.said("TOO CLOSE! Point Discarded!"));
    EXPECT_EQ(st_.polygons.open_vertices(), 3u);
    EXPECT_TRUE(p.edit.labelSounding->isVisible());
    EXPECT_EQ(p.edit.labelSounding->text(), " rec# 5\n -500.00 meters");

    // The double-click's own press lies too close as well; the polygon
    // closes, and Clear All ends polygon mode.
    double_click(w, record(w, 5));
    EXPECT_EQ(polygon_count(st_), 1);
    ASSERT_TRUE(ui.sbuttonPolyClearAll->isEnabled());
    QTest::mouseClick(ui.sbuttonPolyClearAll, Qt::LeftButton);
    EXPECT_EQ(polygon_count(st_), 0);
    EXPECT_FALSE(ui.sbuttonPolyDefine->isChecked());
    EXPECT_EQ(ui.sbuttonPolyDefine->toolTip(), "Activate Polygon Mode");
    EXPECT_EQ(st_.polygons.entry(), PolygonEntry::idle);
    EXPECT_FALSE(ui.sbuttonPolyClearAll->isEnabled() || ui.sbuttonPolyUndo->isEnabled());
    EXPECT_EQ(p.edit.popupDeleteRec->text(), "Delete Record");
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(),
              "5 pts. plotted.  Click Mouse on Data Point to display value!");
    EXPECT_TRUE(ui.menuProfileTrk->isEnabled());
}

TEST_F(MapSelectionWidgetsTest, ProfilePickedOnTheLabelAndDrawnInItsColour)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapSelectionWidgets& ui = p.sel;
    QTest::mouseClick(ui.sbuttonProfileTrk, Qt::LeftButton);
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(), "Click on Start Data Point of Track Profile");
    EXPECT_FALSE(ui.sbuttonProfileTrk->isEnabled() || ui.menuProfileTrk->isEnabled());

    click(w, record(w, 1));
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(),
              "Ctrl-Click on Label to Accept Pt as Start of Profile.  (Alt-Click Label to reveal hidden point(s).)");
    QTest::mouseClick(p.edit.labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(), "Click on End Data Point of Track Profile");
    click(w, record(w, 4));
    QTest::mouseClick(p.edit.labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    EXPECT_EQ(st_.profile.mode(), ProfileMode::made);
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(),
              "5 pts. plotted.  Click Mouse on Data Point to display value!");
    ASSERT_TRUE(ui.profiles_window().isVisible());
    EXPECT_EQ(ui.profiles_window().chart->series().size(), 1);
    EXPECT_EQ(ui.profileData.profileName, " 1-4");
    EXPECT_EQ(ui.profileData.profilePointCount, 4);
    EXPECT_TRUE(ui.sbuttonProfileTrk->isEnabled());
    // The path in red, the first series' colour, from record 1 to 4.
    EXPECT_EQ(pixel(w, (record(w, 2) + record(w, 3)) / 2), QColor(255, 0, 0));
    marvik::test::grab_if_asked(ui.profiles_window(), "bathyra_profile");

    // Nine shown: no tenth.
    ui.profileData.profileSeriesIndex = 8;
    QTest::mouseClick(ui.sbuttonProfileTrk, Qt::LeftButton);
    EXPECT_EQ(prompts_.last_text(), "Sorry, Only 9 Track Profiles allowed. Close Profile Window for more Profiles.");
    ui.profileData.profileSeriesIndex = 0;

    // Closing the window removes the series and, by a redraw, the path.
    const int redraws = p.redraws;
    ui.profiles_window().close();
    EXPECT_EQ(ui.profileData.profileSeriesIndex, -1);
    EXPECT_EQ(p.redraws, redraws + 1);
    EXPECT_NE(pixel(w, (record(w, 2) + record(w, 3)) / 2), QColor(255, 0, 0));
}

// Picking a profile holds the map's one tool: placing a new record or
// picking seeds armed meanwhile ends the picking as Cancel does (its items
// and the view's back), and a profile started while seeds are picked gives
// the seeding up.
TEST_F(MapSelectionWidgetsTest, ProfilePickingAndTheEditorsOtherToolsGiveEachOtherUp)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapSelectionWidgets& ui = p.sel;
    RecordEditor& editor = p.edit.editor();
    QTest::mouseClick(ui.sbuttonProfileTrk, Qt::LeftButton);
    ASSERT_TRUE(st_.profile.picking());
    ASSERT_FALSE(w.view_items().viewItemsEnabled);
    editor.create_record();
    EXPECT_FALSE(st_.profile.picking());
    EXPECT_NE(w.state().tools.current_as<AddRecordTool>(), nullptr);
    EXPECT_TRUE(ui.sbuttonProfileTrk->isEnabled());
    EXPECT_TRUE(ui.menuProfileTrk->isEnabled());
    EXPECT_TRUE(w.view_items().viewItemsEnabled);

    QTest::mouseClick(ui.sbuttonProfileTrk, Qt::LeftButton);
    ASSERT_TRUE(st_.profile.picking());
    EXPECT_EQ(w.state().tools.find<AddRecordTool>(), nullptr);
    editor.start_interpolation();
    EXPECT_FALSE(st_.profile.picking());
    EXPECT_NE(w.state().tools.current_as<SeedingTool>(), nullptr);
    EXPECT_TRUE(ui.sbuttonProfileTrk->isEnabled());

    QTest::mouseClick(ui.sbuttonProfileTrk, Qt::LeftButton);
    EXPECT_TRUE(st_.profile.picking());
    EXPECT_EQ(w.state().tools.find<SeedingTool>(), nullptr);
    EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(), "Click on Start Data Point of Track Profile");
    // A start and an end picked still make the profile.
    click(w, record(w, 1));
    QTest::mouseClick(p.edit.labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    click(w, record(w, 4));
    QTest::mouseClick(p.edit.labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    EXPECT_EQ(st_.profile.mode(), ProfileMode::made);
    EXPECT_EQ(w.state().tools.current(), nullptr);
}

// Starting a profile hides the label of the record being edited: its edit
// box goes with it, a change typed there is first saved or dropped as the
// user answers, and nothing typed afterwards can reach the record.
TEST_F(MapSelectionWidgetsTest, ProfileClosesTheEditBoxWithTheLabel)
{
    struct Case {
        const char* name;
        const char* typed;  // typed into the box before the profile, or nothing
        MsgAnswer answer;   // to "WAIT! Record was Changed.  Save Changes?"
        std::int32_t logged;
    };
    const Case cases[] = {
        {"untouched", nullptr, MsgAnswer::Cancel, 0},
        {"typed and saved", "40.4 | -69.6 | -250 | 0 | 711", MsgAnswer::Yes, 1},
        {"typed and dropped", "40.4 | -69.6 | -250 | 0 | 711", MsgAnswer::No, 0},
    };
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapEditWidgets& ui = p.edit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_.messages.clear();
        const std::int32_t before = st_.editLog.count();
        click(w, record(w, 2));
        ui.popupEditRec->trigger();
        ASSERT_TRUE(ui.editRecord->isVisible());
        if (c.typed) {
            ui.editRecord->selectAll();
            QTest::keyClicks(ui.editRecord, c.typed);
            prompts_.answers.push_back(c.answer);
        }
        QTest::mouseClick(p.sel.sbuttonProfileTrk, Qt::LeftButton);
        EXPECT_EQ(prompts_.said("WAIT! Record was Changed.  Save Changes?"), c.typed != nullptr);
        EXPECT_EQ(st_.editLog.count(), before + c.logged);
        EXPECT_EQ(test::named<QLabel>(w, "statusbarHint")->text(), "Click on Start Data Point of Track Profile");
        EXPECT_FALSE(ui.labelSounding->isVisible());
        EXPECT_FALSE(ui.editRecord->isVisible());
        EXPECT_FALSE(ui.popupSaveRec->isEnabled());
        ui.popupSaveRec->trigger();
        EXPECT_EQ(st_.editLog.count(), before + c.logged);
        // A record shown and Cancel end the picking for the next case.
        click(w, record(w, 5));
        ui.popupHideLabel->trigger();
        ASSERT_FALSE(st_.profile.picking());
    }
}

TEST_F(MapSelectionWidgetsTest, HistogramToggledByItsButtonAndByThePlotOptions)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapSelectionWidgets& ui = p.sel;
    QTest::mouseClick(ui.sbuttonHistoVal, Qt::LeftButton);
    ASSERT_TRUE(ui.histogram_window().isVisible());
    EXPECT_TRUE(ui.menuHistoVal->isChecked() && ui.sbuttonHistoVal->isChecked());
    EXPECT_EQ(ui.histogramData.histoClassCount, 1);
    EXPECT_EQ(ui.histogramData.histoCounts[0], 5);
    marvik::test::grab_if_asked(ui.histogram_window(), "bathyra_histogram");
    QTest::mouseClick(ui.sbuttonHistoVal, Qt::LeftButton);
    EXPECT_FALSE(ui.histogram_window().isVisible());
    EXPECT_FALSE(ui.menuHistoVal->isChecked() || ui.sbuttonHistoVal->isChecked());

    st_.plot.settings.showHistogram = true;
    ASSERT_TRUE(p.draw_map(mtUSERREFRESHMAP));
    EXPECT_TRUE(ui.histogram_window().isVisible() && ui.menuHistoVal->isChecked());
    st_.plot.settings.showHistogram = false;
    ASSERT_TRUE(p.draw_map(mtUSERREFRESHMAP));
    EXPECT_FALSE(ui.histogram_window().isVisible() || ui.sbuttonHistoVal->isChecked());
}

TEST_F(MapSelectionWidgetsTest, MarkersMarkedListedDrawnAndDeleted)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapSelectionWidgets& ui = p.sel;
    EXPECT_TRUE(ui.menuAddMarkers->isEnabled());
    EXPECT_FALSE(ui.menuShowMarkers->isEnabled() || ui.sbuttonMarkPt->isEnabled());

    // One click on the label's record marks it.
    const QPoint r2 = record(w, 2);
    click(w, r2);
    ASSERT_TRUE(ui.sbuttonMarkPt->isEnabled());
    QTest::mouseClick(ui.sbuttonMarkPt, Qt::LeftButton);
    EXPECT_EQ(st_.markers.count(), 1);
    EXPECT_EQ(ui.menuShowMarkers->text(), "Hide Markers");
    EXPECT_TRUE(ui.menuDeleteMarkedRecs->isEnabled() && ui.menuEditMarkers->isEnabled());

    // Add Markers offers the labelled record; OK with values -400..-300 m.
    ui.runDialog = [&](QDialog& d) {
        EXPECT_EQ(&d, &ui.highlight_dialog());
        auto& h = ui.highlight_dialog();
        EXPECT_EQ(h.EditRecNum1->text(), "2");
        EXPECT_FALSE(h.CheckBoxRecNum->isChecked());
        marvik::test::open_dialog(h);
        h.CheckBoxValue->setChecked(true);
        h.EditValue1->setText("-400");
        h.EditValue2->setText("-300");
        h.buttonOK->click();
        return h.result() == QDialog::Accepted;
    };
    ui.menuAddMarkers->trigger();
    EXPECT_EQ(st_.markers.count(), 3);
    EXPECT_EQ(st_.markers[1].numread, 3);
    EXPECT_EQ(st_.markers[2].numread, 4);
    // Markers are drawn after each redraw, as red rings round their records.
    const QPoint ring = record(w, 4) + QPoint(5, 0);
    EXPECT_EQ(pixel(w, ring), QColor(255, 0, 0));
    ui.menuShowMarkers->trigger();  // hide
    EXPECT_EQ(ui.menuShowMarkers->text(), "Show Markers");
    EXPECT_NE(pixel(w, ring), QColor(255, 0, 0));
    ui.menuShowMarkers->trigger();
    EXPECT_EQ(pixel(w, ring), QColor(255, 0, 0));
    marvik::test::grab_if_asked(w, "bathyra_markers");

    // Data Markers: one removed.
    ui.runDialog = [&](QDialog&) {
        auto& d = ui.edit_markers_dialog();
        marvik::test::open_dialog(d);
        EXPECT_EQ(d.ListBoxMarkers->count(), 3);
        d.ListBoxMarkers->item(0)->setSelected(true);
        d.buttonRemove->click();
        d.buttonOK->click();
        return d.result() == QDialog::Accepted;
    };
    ui.menuEditMarkers->trigger();
    EXPECT_EQ(st_.markers.count(), 2);

    ui.menuDeleteMarkedRecs->trigger();
    EXPECT_EQ(st_.editLog.count(), 2);
    EXPECT_EQ(st_.editLog[0].type_ccode, 10711);
    EXPECT_TRUE(p.edit.popupSaveFileChanges->isEnabled());

    ui.menuDeleteMarkers->trigger();
    EXPECT_EQ(st_.markers.count(), 0);
    EXPECT_FALSE(ui.menuShowMarkers->isEnabled() || ui.menuEditMarkers->isEnabled());
}

// "Clear Current Markers First" clears the markers and keeps the dialog open
// for the criteria of the markers to add: OK then marks only what they meet
// (the dialog closed at once with no criterion would have the next plot
// mark every record); closed without OK, the markers are gone and none come.
TEST_F(MapSelectionWidgetsTest, ClearCurrentMarkersFirstKeepsTheDialogForItsCriteria)
{
    MapWindow w(SizeBehaviour::A);
    Program p(w, st_);
    open(w, p);
    MapSelectionWidgets& ui = p.sel;
    auto mark_record_2 = [&] {
        click(w, record(w, 2));
        QTest::mouseClick(ui.sbuttonMarkPt, Qt::LeftButton);
        ASSERT_EQ(st_.markers.count(), 1);
    };
    mark_record_2();
    // The dialog opened and its button pressed: it stays open.
    auto open_and_clear = [&]() -> decltype(ui.highlight_dialog()) {
        auto& h = ui.highlight_dialog();
        marvik::test::open_dialog(h);
        h.buttonClear->click();
        EXPECT_TRUE(h.isVisible()) << "the dialog closed with the button";
        return h;
    };

    // The button alone, and the dialog left.
    ui.runDialog = [&](QDialog&) {
        auto& h = open_and_clear();
        EXPECT_FALSE(h.buttonClear->isEnabled());
        const bool accepted = h.result() == QDialog::Accepted;
        h.reject();
        return accepted;
    };
    ui.menuAddMarkers->trigger();
    EXPECT_EQ(st_.markers.count(), 0);
    EXPECT_FALSE(ui.menuShowMarkers->isEnabled() || ui.menuEditMarkers->isEnabled());

    // The button, then a criterion and OK: only its record.
    mark_record_2();
    ui.runDialog = [&](QDialog&) {
        auto& h = open_and_clear();
        h.CheckBoxRecNum->setChecked(true);
        h.EditRecNum1->setText("3");
        h.EditRecNum2->setText("");
        h.buttonOK->click();
        return h.result() == QDialog::Accepted;
    };
    ui.menuAddMarkers->trigger();
    ASSERT_EQ(st_.markers.count(), 1);
    EXPECT_EQ(st_.markers[0].numread, 3);
}

}  // namespace marvik::bathyra
