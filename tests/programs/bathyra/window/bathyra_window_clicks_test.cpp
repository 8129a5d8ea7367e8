// Clicks on the main window's map, label and menus as a user makes them: a
// click the view uses for Move Plot or a zoom box picks no record; an Open
// Reference Data that ends without a reference leaves the polygons; Create
// Record where no record can be placed says why; the label's own menu
// reveals hidden points; the legend and status tell what holds now.
#include "support/dialog_driver.h"
#include "window_fixture.h"

#include "mapwindow/core/tools/plot_colours.h"
#include "mapwindow/core/view/view_commands.h"
#include "mapwindow/tools/colour_legend.h"
#include "programs/bathyra/engine/edit/identify.h"
#include "programs/bathyra/engine/edit/options_menu.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QtTest/QTest>

namespace marvik::bathyra {

namespace {

// Three soundings on a line, the middle one where the view centres.
std::string three_soundings()
{
    return a93("WIN", 42000000, -70000000, 100, 711) + a93("WIN", 42050000, -69950000, 200, 711) +
           a93("WIN", 42100000, -69900000, 300, 711);
}

}  // namespace

// Move Plot and then a click on a record: the map is centred on the click,
// as the view's own rule computes it, and no record is identified, so the
// map menu offers no edit of a record the user never picked. The press that
// starts a zoom box and the release that ends it pick nothing either.
TEST_F(BathyraWindowTest, AClickTheViewUsesIdentifiesNothing)
{
    for (const char* how : {"move", "zoom"}) {
        SCOPED_TRACE(how);
        auto w = window();
        open(*w, root_.write("m.a93", three_soundings()));
        BathyraState& st = w->plotter();
        ASSERT_EQ(st.plotted.counted(), 3) << prompts_.last_text();
        MapEditWidgets& ui = w->edit_widgets();
        const QPoint middle = at(*w, 42050000, -69950000);
        if (std::string(how) == "move") {
            const Tlimits want = move_plot_limits(w->state().mapLimits, w->state().y_to_lat(middle.y()),
                                                  w->state().x_to_lon(middle.x()));
            test::named<QAction>(*w, "menuViewMovePlot")->trigger();
            ASSERT_NE(w->state().tools.current_as<MovePlotTool>(), nullptr);
            click(*w, middle);
            EXPECT_EQ(w->state().tools.current(), nullptr);
            EXPECT_EQ(w->state().mapLimits.top, want.top);
            EXPECT_EQ(w->state().mapLimits.left, want.left);
        } else {
            test::named<QAction>(*w, "menuViewZoomMouse")->trigger();
            ASSERT_NE(w->state().tools.current_as<ZoomBoxTool>(), nullptr);
            const QPoint from = middle - QPoint(40, 40), to = middle + QPoint(40, 40);
            QTest::mousePress(w->imageMap(), Qt::LeftButton, Qt::NoModifier, from);
            QMouseEvent drag(QEvent::MouseMove, QPointF(middle), w->imageMap()->mapToGlobal(QPointF(middle)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->imageMap(), &drag);
            QTest::mouseRelease(w->imageMap(), Qt::LeftButton, Qt::NoModifier, to);
            QApplication::processEvents();
            EXPECT_EQ(w->state().tools.current(), nullptr);
        }
        EXPECT_FALSE(ui.labelSounding->isVisible()) << shown(ui.labelSounding);
        EXPECT_EQ(st.edit.identified(), 0);
        w->sync_items();
        EXPECT_FALSE(ui.popupEditRec->isEnabled());
        EXPECT_FALSE(ui.popupDeleteRec->isEnabled());

        // The next plain click identifies as always.
        click(*w, at(*w, 42050000, -69950000));
        EXPECT_TRUE(ui.labelSounding->isVisible());
        EXPECT_EQ(shown(ui.labelSounding), "WIN rec# 2\n -20.00 meters");
        w->run_command(Cmd::Close);
    }
}

// Open Reference Data that ends without a reference (a question cancelled,
// a file refused) leaves the polygons and polygon entry as it found them.
// A reference file that is the plotted file under another name (the main
// file opened by a relative name) is refused as the same file.
TEST_F(BathyraWindowTest, OpenReferenceThatEndsWithoutAReferenceKeepsThePolygons)
{
    auto w = window();
    root_.write("d.a93", soundings());
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(root_.path());
    open(*w, "d.a93");  // a relative name, as a command line may give it
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 20) << prompts_.last_text();
    MapSelectionWidgets& sel = w->selection_widgets();
    QTest::mouseClick(sel.sbuttonPolyDefine, Qt::LeftButton);
    click(*w, at(*w, 42012000, -69975000));
    click(*w, at(*w, 42040000, -69975000));
    double_click(*w, at(*w, 42012000, -69945000));
    ASSERT_EQ(st.polygons.count(), 1u) << prompts_.last_text();
    QTest::mouseClick(sel.sbuttonPolyDefine, Qt::LeftButton);  // polygon entry done
    const PolygonEntry entry = st.polygons.entry();
    const bool buttonOn = sel.sbuttonPolyDefine->isEnabled();
    ASSERT_TRUE(on(*w, Cmd::OpenRef));

    // An XYZ reference whose kind question is cancelled; then the main file
    // under its full name.
    const std::string xyz = root_.write("r.xyz", "-70.0,42.0,-10.0\r\n");
    for (const std::string& ref : {xyz, root_.file("d.a93")}) {
        SCOPED_TRACE(ref);
        prompts_.messages.clear();
        prompts_.fileAnswers.push_back(ref);
        dialogs_.options.clear();  // the XYZ kind: Cancel
        w->run_command(Cmd::OpenRef);
        QApplication::processEvents();
        EXPECT_FALSE(st.ref.loaded);
        EXPECT_EQ(st.polygons.count(), 1u);
        EXPECT_EQ(st.polygons.entry(), entry);
        EXPECT_EQ(sel.sbuttonPolyDefine->isEnabled(), buttonOn);
        EXPECT_TRUE(on(*w, Cmd::OpenRef));
    }
    EXPECT_TRUE(prompts_.said("STOP! Reference File is the same as the Plotted Data File!")) << prompts_.last_text();
    std::filesystem::current_path(cwd);
}

// Create Record where the map holds more records than are kept takes no
// placing click; it says so instead of waiting for a click that never
// places a record.
TEST_F(BathyraWindowTest, CreateRecordOnAMapWithTooManyPointsSaysWhyNot)
{
    auto w = window();
    Capacities small;
    small.plotted = 10;
    dialogs_.sizes = small;
    w->run_command(Cmd::ProgPreferences);
    open(*w, root_.write("d.a93", soundings()));
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 20) << prompts_.last_text();
    ASSERT_FALSE(st.plotted.all_kept());
    MapEditWidgets& ui = w->edit_widgets();
    w->sync_items();
    prompts_.messages.clear();
    if (ui.popupCreateRec->isEnabled() && ui.popupCreateRec->isVisible()) {
        ui.popupCreateRec->trigger();
        EXPECT_TRUE(prompts_.said("Zoom-In to 10 or less points")) << prompts_.last_text();
        EXPECT_EQ(w->state().tools.find<AddRecordTool>(), nullptr);
    }
}

// Where the window manager takes Alt+click for itself (openbox, as on the
// suite's own screen tests, and most desktops) the label's right-click menu
// reveals the hidden points: each time the next record at that place, the
// one the identify rule finds, as Alt+click does.
TEST_F(BathyraWindowTest, TheLabelMenuRevealsHiddenPoints)
{
    auto w = window();
    std::string text;
    for (int depth : {100, 150, 175}) text += a93("WIN", 42000000, -70000000, depth, 711);
    text += a93("WIN", 42050000, -69950000, 300, 711);
    open(*w, root_.write("h.a93", text));
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 4) << prompts_.last_text();
    MapEditWidgets& ui = w->edit_widgets();
    const QPoint p = at(*w, 42000000, -70000000);
    click(*w, p);
    ASSERT_EQ(shown(ui.labelSounding), "WIN rec# 1\n -10.00 meters");
    EXPECT_EQ(ui.labelSounding->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_TRUE(ui.labelSounding->actions().contains(ui.labelRevealHidden));
    EXPECT_EQ(ui.labelRevealHidden->text().toStdString(), "Reveal Hidden Point(s)");
    const int tolerance = hit_tolerance(st.plot.settings.pixelSize);
    for (int reveal : {2, 3}) {
        ui.labelRevealHidden->trigger();
        const HitResult want = find_hit(st, p.x(), p.y(), tolerance, reveal);
        ASSERT_GT(want.index, 0);
        EXPECT_EQ(shown(ui.labelSounding), "WIN rec# " + std::to_string(st.plotted.numbered(want.index).numread) +
                                               "\n -" + (reveal == 2 ? "15.00" : "17.50") + " meters");
    }
    // No further hidden point: the label stays and the status says so.
    ui.labelRevealHidden->trigger();
    EXPECT_EQ(shown(ui.labelSounding), "WIN rec# 3\n -17.50 meters");
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(),
              "Right Click Map to Edit Data Record.  No (further) hidden point(s) here.");
}

// The legend and the status tell what holds now: after Specify Units the
// word under the legend's bar is the chosen units' (as the plot's own units
// word gives it), and once an interpolation run has ended the status no
// longer asks for seeds.
TEST_F(BathyraWindowTest, LegendAndStatusFollowUnitsAndTheEndOfAnInterpolationRun)
{
    write_ini("zqm");
    reset_suite_settings();
    auto w = window();
    open(*w, root_.write("d.a93", soundings()));
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 20) << prompts_.last_text();
    EXPECT_EQ(w->legend().labelUnits->text().toStdString(), "meters");
    dialogs_.units = {UnitsAnswer{duFEET, "feet", 2}};
    w->run_command(Cmd::SpecifyUnits);
    w->run_command(Cmd::RefreshPlot);
    QApplication::processEvents();
    ASSERT_EQ(st.data.units, duFEET);
    EXPECT_EQ(w->legend().labelUnits->text().toStdString(), units_word(st.data.units, ""));

    MapEditWidgets& ui = w->edit_widgets();
    st.interpDistance = 250;
    ASSERT_TRUE(ui.popupInterpRecs->isEnabled());
    ui.popupInterpRecs->trigger();
    const std::string seeding = "Cntrl-Click Seed Soundings, Cntl-Alt-Click Last (Regular-Click Soundings for info)";
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(), seeding);
    click(*w, at(*w, 42015000, -69979000), Qt::ControlModifier);
    click(*w, at(*w, 42020000, -69972000), Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(w->state().tools.find<SeedingTool>(), nullptr);
    ASSERT_TRUE(ui.popupSaveInterp->isEnabled());
    EXPECT_NE(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(), seeding);
}

}  // namespace marvik::bathyra
