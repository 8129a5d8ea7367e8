// Selection polygons, profiles, the histogram and markers on the real main
// window, driven with the mouse on the offscreen platform: polygons entered
// with the rubber band and closed by a double-click, delete mode and its
// save, the polygon file, profiles picked on the point label, the histogram
// window and the Markers menu.
#include "support/dialog_driver.h"
#include "window_fixture.h"

#include "mapwindow/tools/marker_dialogs.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/plot/profiles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QtCharts/QChart>

namespace marvik::bathyra {

namespace {

// The position of sounding i (0-based) of `soundings()`.
constexpr std::int32_t lat_of(int i) { return 42000000 + i * 5000; }
constexpr std::int32_t lon_of(int i) { return -70000000 + i * 7000; }

class BathyraWindowSelectTest : public BathyraWindowTest {
protected:
    std::unique_ptr<BathyraWindow> opened()
    {
        auto w = window();
        open(*w, root_.write("d.a93", soundings()));
        EXPECT_EQ(w->plotter().plotted.counted(), 20) << prompts_.last_text();
        return w;
    }
    static QPoint record(BathyraWindow& w, int i) { return at(w, lat_of(i), lon_of(i)); }
    static TlatlonPoint position(BathyraWindow& w, QPoint p)
    {
        return {w.state().y_to_lat(p.y()), w.state().x_to_lon(p.x())};
    }
    static MapSelectionWidgets& sel(BathyraWindow& w) { return w.selection_widgets(); }
    static MapEditWidgets& ed(BathyraWindow& w) { return w.edit_widgets(); }
    static std::string hint(BathyraWindow& w) { return test::named<QLabel>(w, "statusbarHint")->text().toStdString(); }
};

// A triangle round soundings 4 and 5 (0-based) and no other.
const std::int32_t triLat[] = {42012000, 42040000, 42012000};
const std::int32_t triLon[] = {-69975000, -69975000, -69945000};

}  // namespace

TEST_F(BathyraWindowSelectTest, PolygonEnteredDeletedAndSaved)
{
    auto w = opened();
    BathyraState& st = w->plotter();
    MapSelectionWidgets& ui = sel(*w);
    ASSERT_TRUE(ui.sbuttonPolyDefine->isEnabled());

    QTest::mouseClick(ui.sbuttonPolyDefine, Qt::LeftButton);
    ASSERT_TRUE(ui.sbuttonPolyDefine->isChecked());
    EXPECT_EQ(
        hint(*w),
        " Click each pt of Polygon. Double-Click last pt (do not repeat 1st pt). Right Click for Polygon options.");
    EXPECT_EQ(ed(*w).popupDeleteRec->text(), "Delete Records in Polygon(s)");
    EXPECT_EQ(ed(*w).popupUndoRec->text(), "Un-delete Records in Polygon(s)");
    EXPECT_EQ(ed(*w).popupSaveFileChanges->text(), "Save Polygon(s) as File");
    EXPECT_FALSE(ed(*w).popupCreateRec->isEnabled() || ui.sbuttonProfileTrk->isEnabled());

    const QPoint a = at(*w, triLat[0], triLon[0]), b = at(*w, triLat[1], triLon[1]), c = at(*w, triLat[2], triLon[2]);
    click(*w, a);
    EXPECT_TRUE(ui.sbuttonPolyUndo->isEnabled());
    EXPECT_FALSE(test::named<QToolButton>(*w, "sbuttonZoom")->isEnabled());  // the view waits for the polygon
    // The rubber band follows the pointer and takes its old line away.
    const QPoint far = a + QPoint(200, -60), mid = (a + far) / 2;
    const QColor before = pixel(*w, mid);
    move(*w, far);
    EXPECT_NE(pixel(*w, mid), before);
    move(*w, b);
    EXPECT_EQ(pixel(*w, mid), before);
    click(*w, b);
    double_click(*w, c);
    ASSERT_EQ(polygon_count(st), 1) << prompts_.last_text();
    EXPECT_EQ(st.polygons.entry(), PolygonEntry::armed);
    EXPECT_EQ(stored_polygons(st),
              (std::vector<std::vector<TlatlonPoint>>{{position(*w, a), position(*w, b), position(*w, c)}}));
    EXPECT_TRUE(test::named<QToolButton>(*w, "sbuttonZoom")->isEnabled());
    EXPECT_TRUE(ui.sbuttonPolyClearAll->isEnabled());
    EXPECT_TRUE(ed(*w).popupDeleteRec->isEnabled());
    EXPECT_FALSE(ed(*w).popupUndoRec->isEnabled());

    // Green on every redraw; red with delete pointers in delete mode.
    const QPoint edge = (a + c) / 2;
    w->run_command(Cmd::RefreshPlot);
    EXPECT_EQ(pixel(*w, edge), QColor(0, 128, 0));
    EXPECT_EQ(polygon_count(st), 1);
    const QRect round4(record(*w, 4) - QPoint(5, 5), QSize(11, 11));
    const QImage plain = w->imageMap()->picture().copy(round4);
    ed(*w).popupDeleteRec->trigger();
    EXPECT_EQ(polygon_count(st), -1);
    EXPECT_EQ(pixel(*w, edge), QColor(255, 0, 0));
    // The soundings inside are drawn as before: only the save deletes them.
    EXPECT_EQ(w->imageMap()->picture().copy(round4), plain);
    EXPECT_TRUE(ed(*w).popupUndoRec->isEnabled() && ed(*w).popupSaveFileChanges->isEnabled());
    EXPECT_FALSE(ed(*w).popupDeleteRec->isEnabled());
    // Un-delete, then delete again.
    ed(*w).popupUndoRec->trigger();
    EXPECT_EQ(polygon_count(st), 1);
    EXPECT_EQ(pixel(*w, edge), QColor(0, 128, 0));
    ed(*w).popupDeleteRec->trigger();
    ASSERT_EQ(polygon_count(st), -1);

    // In polygon mode the save item writes the polygons as an Ungenerate file.
    prompts_.fileAnswers.push_back(root_.file("area"));
    ed(*w).popupSaveFileChanges->trigger();
    EXPECT_EQ(prompts_.fileRequests.back().caption, "Save Polygon(s) File As:");
    const std::string gen = root_.read("area.gen");
    EXPECT_EQ(std::count(gen.begin(), gen.end(), '\n'), 7);
    EXPECT_EQ(gen.rfind("1\r\n", 0), 0u);
    EXPECT_TRUE(prompts_.said("Polygon(s) saved as " + root_.file("area.gen")));
    EXPECT_EQ(root_.read("d.a93"), soundings());

    // Polygon mode off: delete mode stays, and "Save Changes to File"
    // writes the file without the two soundings inside.
    QTest::mouseClick(ui.sbuttonPolyDefine, Qt::LeftButton);
    EXPECT_FALSE(ui.sbuttonPolyDefine->isChecked());
    EXPECT_EQ(ed(*w).popupSaveFileChanges->text(), "Save Changes to File");
    EXPECT_EQ(hint(*w), "20 pts. plotted.  Click Mouse on Data Point to display value!");
    ASSERT_TRUE(ed(*w).popupSaveFileChanges->isEnabled());
    EXPECT_TRUE(ed(*w).popupCreateRec->isEnabled() && ui.sbuttonProfileTrk->isEnabled());
    prompts_.answers = {MsgAnswer::Yes};  // keep the backup
    ed(*w).popupSaveFileChanges->trigger();
    const std::string all = soundings();
    const std::size_t line = all.size() / 20;
    EXPECT_EQ(root_.read("d.a93"), all.substr(0, 4 * line) + all.substr(6 * line)) << prompts_.last_text();
    EXPECT_EQ(st.plotted.counted(), 18);
    // The polygons outlive the save.
    EXPECT_EQ(polygon_count(st), -1);
}

TEST_F(BathyraWindowSelectTest, UndoAndClearAllPolygons)
{
    auto w = opened();
    BathyraState& st = w->plotter();
    MapSelectionWidgets& ui = sel(*w);
    QTest::mouseClick(ui.sbuttonPolyDefine, Qt::LeftButton);
    // Three triangles side by side, then delete mode.
    for (int k = 0; k < 3; ++k) {
        const std::int32_t shift = k * 40000;
        click(*w, at(*w, triLat[0], triLon[0] + shift));
        click(*w, at(*w, triLat[1], triLon[1] + shift));
        double_click(*w, at(*w, triLat[2], triLon[2] + shift));
    }
    ASSERT_EQ(polygon_count(st), 3);
    ed(*w).popupDeleteRec->trigger();
    ASSERT_EQ(polygon_count(st), -3);

    // Undo Last Polygon keeps delete mode while polygons remain.
    QTest::mouseClick(ui.sbuttonPolyUndo, Qt::LeftButton);
    EXPECT_EQ(polygon_count(st), -2);
    EXPECT_TRUE(ed(*w).popupUndoRec->isEnabled());
    QTest::mouseClick(ui.sbuttonPolyUndo, Qt::LeftButton);
    QTest::mouseClick(ui.sbuttonPolyUndo, Qt::LeftButton);
    EXPECT_EQ(polygon_count(st), 0);
    EXPECT_FALSE(ui.sbuttonPolyUndo->isEnabled() || ui.sbuttonPolyClearAll->isEnabled());
    EXPECT_FALSE(ed(*w).popupSaveFileChanges->isEnabled() || ed(*w).popupUndoRec->isEnabled());

    // Undo while drawing drops the polygon being drawn.
    click(*w, at(*w, triLat[0], triLon[0]));
    click(*w, at(*w, triLat[1], triLon[1]));
    QTest::mouseClick(ui.sbuttonPolyUndo, Qt::LeftButton);
    EXPECT_EQ(st.polygons.entry(), PolygonEntry::armed);
    EXPECT_EQ(polygon_count(st), 0);
    EXPECT_TRUE(test::named<QToolButton>(*w, "sbuttonZoom")->isEnabled());

    // A redraw while drawing (as after a resize) drops the polygon being drawn;
    // the next polygon is stored whole.
    click(*w, at(*w, triLat[0], triLon[0]));
    click(*w, at(*w, triLat[1], triLon[1]));
    ASSERT_TRUE(w->draw_map(mtUSERRESIZEMAP));
    EXPECT_EQ(st.polygons.entry(), PolygonEntry::armed);
    EXPECT_TRUE(test::named<QToolButton>(*w, "sbuttonZoom")->isEnabled());
    const QPoint a = at(*w, triLat[0], triLon[0]), b = at(*w, triLat[1], triLon[1]), c = at(*w, triLat[2], triLon[2]);
    click(*w, a);
    click(*w, b);
    double_click(*w, c);
    ASSERT_EQ(polygon_count(st), 1);
    EXPECT_EQ(stored_polygons(st),
              (std::vector<std::vector<TlatlonPoint>>{{position(*w, a), position(*w, b), position(*w, c)}}));

    // Switching the mode off is refused while a polygon is being drawn.
    click(*w, a + QPoint(0, -80));
    QTest::mouseClick(ui.sbuttonPolyDefine, Qt::LeftButton);
    EXPECT_EQ(prompts_.last_text(), "Please complete current Polygon (or Undo it)!");
    EXPECT_TRUE(ui.sbuttonPolyDefine->isChecked());
    QTest::mouseClick(ui.sbuttonPolyUndo, Qt::LeftButton);

    // Clear All ends polygon mode as well.
    QTest::mouseClick(ui.sbuttonPolyClearAll, Qt::LeftButton);
    EXPECT_EQ(polygon_count(st), 0);
    EXPECT_EQ(st.polygons.entry(), PolygonEntry::idle);
    EXPECT_FALSE(ui.sbuttonPolyDefine->isChecked());
    EXPECT_EQ(ed(*w).popupDeleteRec->text(), "Delete Record");
    EXPECT_NE(pixel(*w, (a + c) / 2), QColor(0, 128, 0));
    // Clicks identify again.
    click(*w, record(*w, 5));
    EXPECT_EQ(shown(ed(*w).labelSounding), "WIN rec# 6\n -60.00 meters");
}

TEST_F(BathyraWindowSelectTest, ProfilesPickedWithCtrlClicksOnTheLabel)
{
    auto w = opened();
    BathyraState& st = w->plotter();
    MapSelectionWidgets& ui = sel(*w);
    ASSERT_TRUE(ui.menuProfileTrk->isEnabled());
    ui.menuProfileTrk->trigger();
    EXPECT_EQ(hint(*w), "Click on Start Data Point of Track Profile");
    EXPECT_FALSE(ui.sbuttonProfileTrk->isEnabled() || ui.menuProfileTrk->isEnabled());

    click(*w, record(*w, 2));
    EXPECT_EQ(hint(*w),
              "Ctrl-Click on Label to Accept Pt as Start of Profile.  (Alt-Click Label to reveal hidden point(s).)");
    QTest::mouseClick(ed(*w).labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    EXPECT_EQ(hint(*w), "Click on End Data Point of Track Profile");
    // The same record as end is refused; the pick goes on.
    QTest::mouseClick(ed(*w).labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    EXPECT_TRUE(prompts_.said("The Start and End Points of the Profile are the Same!"));
    click(*w, record(*w, 9));
    QTest::mouseClick(ed(*w).labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    ASSERT_EQ(st.profile.mode(), ProfileMode::made);
    EXPECT_EQ(hint(*w), "20 pts. plotted.  Click Mouse on Data Point to display value!");
    ASSERT_TRUE(ui.profiles_window().isVisible());
    EXPECT_EQ(ui.profiles_window().chart->series().size(), 1);
    EXPECT_EQ(ui.profileData.profileName, "WIN 3-10");
    EXPECT_EQ(ui.profileData.profilePointCount, 8);
    EXPECT_DOUBLE_EQ(ui.profileData.profileY[0], -30.0);
    EXPECT_TRUE(ui.sbuttonProfileTrk->isEnabled());
    // The path in red, the first profile's colour.
    const QPoint onPath = (record(*w, 5) + record(*w, 6)) / 2;
    EXPECT_EQ(pixel(*w, onPath), QColor(255, 0, 0));

    // A second profile in green.
    QTest::mouseClick(ui.sbuttonProfileTrk, Qt::LeftButton);
    click(*w, record(*w, 12));
    QTest::mouseClick(ed(*w).labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    click(*w, record(*w, 16));
    QTest::mouseClick(ed(*w).labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    EXPECT_EQ(ui.profiles_window().chart->series().size(), 2);
    EXPECT_EQ(pixel(*w, (record(*w, 13) + record(*w, 14)) / 2), QColor(0, 128, 0));
    click(*w, record(*w, 17));
    test::grab_if_asked(*w, "bathyra_window_profiles");
    test::grab_if_asked(ui.profiles_window(), "bathyra_window_profile_chart");

    // Cancel while picking ends the pick.
    ui.menuProfileTrk->trigger();
    ASSERT_EQ(st.profile.mode(), ProfileMode::pickStart);
    ed(*w).popupHideLabel->trigger();
    EXPECT_EQ(st.profile.mode(), ProfileMode::none);
    EXPECT_TRUE(ui.menuProfileTrk->isEnabled());

    // Nine shown: no tenth.
    ui.profileData.profileSeriesIndex = 8;
    ui.menuProfileTrk->trigger();
    EXPECT_EQ(prompts_.last_text(), "Sorry, Only 9 Track Profiles allowed. Close Profile Window for more Profiles.");
    ui.profileData.profileSeriesIndex = 1;

    // Closing the window takes the series and, by a redraw, the paths away.
    ui.profiles_window().close();
    EXPECT_EQ(ui.profileData.profileSeriesIndex, -1);
    EXPECT_NE(pixel(*w, onPath), QColor(255, 0, 0));
}

TEST_F(BathyraWindowSelectTest, HistogramOfThePlottedClasses)
{
    auto w = opened();
    BathyraState& st = w->plotter();
    MapSelectionWidgets& ui = sel(*w);
    ASSERT_TRUE(ui.sbuttonHistoVal->isEnabled());
    QTest::mouseClick(ui.sbuttonHistoVal, Qt::LeftButton);
    ASSERT_TRUE(ui.histogram_window().isVisible());
    EXPECT_TRUE(ui.menuHistoVal->isChecked() && ui.sbuttonHistoVal->isChecked());
    const int n = ui.histogramData.histoClassCount;
    ASSERT_EQ(n, st.plot.settings.colorCount);
    int counted = 0;
    for (int i = 0; i < n; ++i) counted += ui.histogramData.histoCounts[static_cast<std::size_t>(i)];
    EXPECT_EQ(counted, 20);
    EXPECT_EQ(ui.histogramData.histoUnitsText, "meters");
    test::grab_if_asked(ui.histogram_window(), "bathyra_window_histogram");

    // A redraw refreshes the histogram when the plot options ask for it,
    // and closes it when they do not.
    st.plot.settings.showHistogram = true;
    click(*w, record(*w, 3));
    ed(*w).popupDeleteRec->trigger();
    ASSERT_EQ(st.editLog.count(), 1);
    w->run_command(Cmd::RefreshPlot);
    ASSERT_TRUE(ui.histogram_window().isVisible());
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(ui.histogramData.histoCounts[static_cast<std::size_t>(i)],
                  st.plot.classCounts[static_cast<std::size_t>(i)]);
    st.plot.settings.showHistogram = false;
    w->run_command(Cmd::RefreshPlot);
    EXPECT_FALSE(ui.histogram_window().isVisible() || ui.sbuttonHistoVal->isChecked());

    // The menu item shows and hides it as the button does; closing the
    // file hides it too.
    ui.menuHistoVal->trigger();
    EXPECT_TRUE(ui.histogram_window().isVisible() && ui.sbuttonHistoVal->isChecked() && ui.menuHistoVal->isChecked());
    ui.menuHistoVal->trigger();
    EXPECT_FALSE(ui.histogram_window().isVisible() || ui.sbuttonHistoVal->isChecked() || ui.menuHistoVal->isChecked());
    ui.menuHistoVal->trigger();
    ASSERT_TRUE(ui.histogram_window().isVisible());
    prompts_.answers = {MsgAnswer::No};  // the deletion is not saved
    w->run_command(Cmd::Close);
    EXPECT_FALSE(ui.histogram_window().isVisible() || ui.sbuttonHistoVal->isEnabled() || ui.menuHistoVal->isEnabled());
}

TEST_F(BathyraWindowSelectTest, MarkersMarkedByCriteriaListedDrawnAndDeleted)
{
    auto w = opened();
    BathyraState& st = w->plotter();
    MapSelectionWidgets& ui = sel(*w);
    EXPECT_TRUE(ui.menuAddMarkers->isEnabled());
    EXPECT_FALSE(ui.menuShowMarkers->isEnabled() || ui.sbuttonMarkPt->isEnabled());

    // The labelled record, marked with one click of the mark button.
    click(*w, record(*w, 2));
    ASSERT_TRUE(ui.sbuttonMarkPt->isEnabled());
    QTest::mouseClick(ui.sbuttonMarkPt, Qt::LeftButton);
    EXPECT_EQ(st.markers.count(), 1);
    EXPECT_EQ(ui.menuShowMarkers->text(), "Hide Markers");
    EXPECT_TRUE(ui.menuDeleteMarkedRecs->isEnabled() && ui.menuEditMarkers->isEnabled() &&
                ui.menuDeleteMarkers->isEnabled());

    // Add Markers offers the labelled record; OK with values -100..-80 m.
    ui.runDialog = [&](QDialog& d) {
        EXPECT_EQ(&d, &ui.highlight_dialog());
        auto& h = ui.highlight_dialog();
        EXPECT_EQ(h.EditRecNum1->text(), "3");
        EXPECT_FALSE(h.CheckBoxRecNum->isChecked());
        test::open_dialog(h);
        h.CheckBoxValue->setChecked(true);
        h.EditValue1->setText("-100");
        h.EditValue2->setText("-80");
        h.buttonOK->click();
        return h.result() == QDialog::Accepted;
    };
    ui.menuAddMarkers->trigger();
    ASSERT_EQ(st.markers.count(), 4);
    EXPECT_EQ(st.markers[1].numread, 8);
    EXPECT_EQ(st.markers[3].numread, 10);
    // Drawn after each redraw, hidden and shown again from the menu.
    const QPoint ring = record(*w, 8) + QPoint(st.plot.settings.pixelSize + 3, 0);
    const auto ringDrawn = [&] {
        for (int dx = 1; dx <= 8; ++dx)
            if (pixel(*w, record(*w, 8) + QPoint(dx, 0)) == QColor(255, 0, 0)) return true;
        return false;
    };
    (void)ring;
    EXPECT_TRUE(ringDrawn());
    ui.menuShowMarkers->trigger();
    EXPECT_EQ(ui.menuShowMarkers->text(), "Show Markers");
    EXPECT_FALSE(ringDrawn());
    ui.menuShowMarkers->trigger();
    EXPECT_TRUE(ringDrawn());
    click(*w, record(*w, 12));
    test::grab_if_asked(*w, "bathyra_window_markers");

    // Data Markers: the first removed.
    ui.runDialog = [&](QDialog&) {
        auto& d = ui.edit_markers_dialog();
        test::open_dialog(d);
        EXPECT_EQ(d.ListBoxMarkers->count(), 4);
        d.ListBoxMarkers->item(0)->setSelected(true);
        d.buttonRemove->click();
        d.buttonOK->click();
        return d.result() == QDialog::Accepted;
    };
    ui.menuEditMarkers->trigger();
    EXPECT_EQ(st.markers.count(), 3);

    // Delete Marked Recs logs each marked record as deleted; nothing is written.
    ui.menuDeleteMarkedRecs->trigger();
    ASSERT_EQ(st.editLog.count(), 3);
    EXPECT_EQ(st.editLog[0].numread, 8);
    EXPECT_EQ(st.editLog[0].type_ccode, 10711);
    EXPECT_TRUE(ed(*w).popupSaveFileChanges->isEnabled());
    EXPECT_EQ(root_.read("d.a93"), soundings());
    // The markers stay.
    EXPECT_EQ(st.markers.count(), 3);

    // A log without room for every marker takes none of them.
    st.editLog.capacity = 5;
    ui.menuDeleteMarkedRecs->trigger();
    EXPECT_EQ(prompts_.last_text(), "STOP! Maximum number of Edits reached!\r\nSave Changes to File First");
    EXPECT_EQ(st.editLog.count(), 3);

    ui.menuDeleteMarkers->trigger();
    EXPECT_EQ(st.markers.count(), 0);
    EXPECT_FALSE(ui.menuShowMarkers->isEnabled() || ui.menuEditMarkers->isEnabled() ||
                 ui.menuDeleteMarkedRecs->isEnabled());
    EXPECT_FALSE(ringDrawn());
}

// The main window as a user sees it: a polygon, a point label and a profile
// path on the map.
TEST_F(BathyraWindowSelectTest, PictureWithAPolygonALabelAndAProfile)
{
    auto w = opened();
    MapSelectionWidgets& ui = sel(*w);
    QTest::mouseClick(ui.sbuttonPolyDefine, Qt::LeftButton);
    // The pointer moves from vertex to vertex, its rubber band leaving the edges.
    click(*w, at(*w, triLat[0], triLon[0]));
    move(*w, at(*w, triLat[1], triLon[1]));
    click(*w, at(*w, triLat[1], triLon[1]));
    move(*w, at(*w, triLat[2], triLon[2]));
    double_click(*w, at(*w, triLat[2], triLon[2]));
    test::grab_if_asked(*w, "bathyra_window_polygon_entered");
    QTest::mouseClick(ui.sbuttonPolyDefine, Qt::LeftButton);
    ASSERT_EQ(polygon_count(w->plotter()), 1);
    w->run_command(Cmd::RefreshPlot);
    ui.menuProfileTrk->trigger();
    click(*w, record(*w, 10));
    QTest::mouseClick(ed(*w).labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    click(*w, record(*w, 18));
    QTest::mouseClick(ed(*w).labelSounding, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    ASSERT_EQ(w->plotter().profile.mode(), ProfileMode::made);
    QTest::mouseClick(ui.sbuttonHistoVal, Qt::LeftButton);
    click(*w, record(*w, 14));
    EXPECT_TRUE(ed(*w).labelSounding->isVisible());
    EXPECT_EQ(pixel(*w, (at(*w, triLat[0], triLon[0]) + at(*w, triLat[2], triLon[2])) / 2), QColor(0, 128, 0));
    test::grab_if_asked(*w, "bathyra_window_selection");
    test::grab_if_asked(ui.profiles_window(), "bathyra_window_selection_profile");
    test::grab_if_asked(ui.histogram_window(), "bathyra_window_selection_histogram");
}

}  // namespace marvik::bathyra
