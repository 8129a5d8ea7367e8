// The main window on the offscreen platform: the menu states before and
// after a file is opened, opening through the File menu with the questions
// answered in advance, the reference data, and the question about changes
// not saved when the file is closed or the window goes.
#include "support/dialog_driver.h"
#include "window_fixture.h"

#include "foundation/gui/form_progress.h"
#include "foundation/gui/standard_dialogs.h"
#include "mapwindow/coast/bounds_list.h"
#include "mapwindow/tools/colour_legend.h"
#include "mapwindow/view/speed_button_strip.h"
#include "support/progress_window_cancel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

#include <shapefil.h>

#include <deque>

namespace marvik::bathyra {

namespace {

const Cmd openOnly[] = {Cmd::Close, Cmd::OpenRef, Cmd::CloseRef, Cmd::RefreshPlot, Cmd::Info, Cmd::MapOptions};

// The items and buttons of the selection widgets that need an open file.
std::vector<QObject*> selection_items(BathyraWindow& w)
{
    MapSelectionWidgets& s = w.selection_widgets();
    return {s.menuHistoVal,    s.sbuttonHistoVal,   s.menuProfileTrk,  s.sbuttonProfileTrk,
            s.menuAddMarkers,  s.menuDeleteMarkers, s.menuEditMarkers, s.menuDeleteMarkedRecs,
            s.menuShowMarkers, s.sbuttonPolyDefine, s.sbuttonPolyUndo, s.sbuttonPolyClearAll,
            s.sbuttonMarkPt};
}

bool enabled(QObject* o)
{
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    return static_cast<QWidget*>(o)->isEnabled();
}

}  // namespace

TEST_F(BathyraWindowTest, BeforeAFileIsOpenOnlyOpenExitOptionsAndHelpAreOffered)
{
    auto w = window();
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK Bathyra");
    EXPECT_TRUE(on(*w, Cmd::Open));
    EXPECT_TRUE(on(*w, Cmd::Exit));
    for (Cmd c : openOnly) EXPECT_FALSE(on(*w, c)) << static_cast<int>(c);
    for (QObject* o : selection_items(*w)) EXPECT_FALSE(enabled(o)) << o->objectName().toStdString();
    for (Cmd c : {Cmd::SpecifyUnits, Cmd::QualControl, Cmd::ProgPreferences}) EXPECT_TRUE(on(*w, c));
    EXPECT_TRUE(w->button(Cmd::Open)->isEnabled());
    EXPECT_FALSE(w->button(Cmd::Close)->isEnabled());
    // The map menu's editing items wait for a file, and the view commands too.
    MapEditWidgets& e = w->edit_widgets();
    for (QAction* a : {e.popupSaveRec, e.popupAddRec, e.popupInterpRecs, e.popupSaveInterp, e.popupDeleteRec,
                       e.popupUndoRec, e.popupSaveFileChanges})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(test::named<QMenu>(*w, "menuViewZoom")->menuAction()->isEnabled());
    // Positions read in decimal degrees.
    EXPECT_TRUE(test::named<QAction>(*w, "popupDegDec")->isChecked());
    EXPECT_EQ(w->state().latLonFormat, 1);
    test::grab_if_asked(*w, "bathyra_no_file");

    // F1 opens the window's help page; Help > About names the program.
    w->help_key();
    EXPECT_EQ(dialogs_.helpPages, std::vector<std::string>{"h_howbq"});
    test::named<QAction>(*w, "menuHelpAbout")->trigger();
    EXPECT_EQ(dialogs_.about.caption, "About MARVIK-NG Bathyra");
    EXPECT_EQ(dialogs_.about.version, "MARVIK Version 1.0");
}

// The histogram and profile windows, the two marker dialogs, the plot
// options dialog, the boundaries list and the room of the record lists wait
// until they are first wanted: made with the window they kept its first
// paint waiting.
TEST_F(BathyraWindowTest, ToolWindowsMarkerDialogsAndListsWaitUntilWanted)
{
    auto w = window();
    QApplication::processEvents();
    EXPECT_EQ(test::children_of_type<TdialogPlotOptions>(w.get()), 0);
    EXPECT_EQ(test::children_of_type<TFormBoundsList>(w.get()), 0);
    EXPECT_EQ(test::children_of_type<TFormHistoVal>(w.get()), 0);
    EXPECT_EQ(test::children_of_type<TFormTrackProfiles>(w.get()), 0);
    EXPECT_EQ(test::children_of_type<TdialogHighlightWhat>(w.get()), 0);
    EXPECT_EQ(test::children_of_type<TdialogEditMarkers>(w.get()), 0);
    const BathyraState& st = w->plotter();
    EXPECT_FALSE(st.editLog.reserved());
    EXPECT_FALSE(st.markers.reserved());
    EXPECT_FALSE(st.editLog.added.reserved());

    // Opening a file gives the lists their room; the histogram command makes
    // its window once.
    open(*w, root_.write("d.a93", soundings()));
    EXPECT_EQ(test::children_of_type<TdialogPlotOptions>(w.get()), 1);
    EXPECT_EQ(test::children_of_type<TFormBoundsList>(w.get()), 0);
    EXPECT_TRUE(st.editLog.reserved());
    EXPECT_TRUE(st.markers.reserved());
    MapSelectionWidgets& sel = w->selection_widgets();
    for (int i = 0; i < 3; ++i) sel.histogram_command(true);
    EXPECT_EQ(test::children_of_type<TFormHistoVal>(w.get()), 1);
    EXPECT_TRUE(sel.histogram_visible());
    EXPECT_EQ(test::children_of_type<TFormTrackProfiles>(w.get()), 0);
}

// Made after the first show, the plot options dialog is captioned as the
// show would have captioned it.
TEST_F(BathyraWindowTest, ThePlotOptionsDialogMadeLateReadsSearchSurveys)
{
    auto w = window();
    QApplication::processEvents();
    EXPECT_EQ(w->plot_options_dialog().labelRange->text().toStdString(), "Search Surveys:");
    EXPECT_EQ(test::children_of_type<TdialogPlotOptions>(w.get()), 1);
}

// The speed buttons never set the window's minimum width: on an 800 x 600
// screen the placement rule gives 528 x 396 (66 %), and "Resize Window
// (pixels)" must be able to give that too. The buttons past the edge are
// offered by the ">>" button.
TEST_F(BathyraWindowTest, TheWindowTakesASmallScreensSizeAndTheSpeedButtonsOverflow)
{
    auto w = window();
    EXPECT_LE(w->minimumSizeHint().width(), 528);
    EXPECT_LE(w->minimumSize().width(), 528);
    open(*w, std::string(MARVIK_SAMPLES) + "/sample.a93");
    prompts_.queryAnswers = {"528 X 396"};
    test::named<QAction>(*w, "menuViewResizeWindow")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(528, 396));
    // The status hint does not fit beside the position panel: it ends in
    // "..." and shows whole as its tool tip, its text unchanged.
    const QString hint = test::named<QLabel>(*w, "statusbarHint")->text();
    EXPECT_TRUE(hint.startsWith("3000 pts. plotted.")) << hint.toStdString();
    ASSERT_GT(test::named<QLabel>(*w, "statusbarHint")->fontMetrics().horizontalAdvance(hint),
              test::named<QLabel>(*w, "statusbarHint")->contentsRect().width());
    test::named<QLabel>(*w, "statusbarHint")->grab();
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->toolTip(), hint);
    test::grab_if_asked(*w, "bathyra_small_screen");

    SpeedButtonStrip& strip = *w->speed_strip();
    // Every button of the row shows its caption in the row's small font,
    // as wide as the caption and a small margin.
    for (QToolButton* b : strip.panel()->findChildren<QToolButton*>()) {
        EXPECT_EQ(b->font().pointSize(), 8) << b->text().toStdString();
        EXPECT_EQ(b->width(), b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')) + 12)
            << b->text().toStdString();
    }
    ASSERT_TRUE(strip.overflowButton()->isVisible());
    EXPECT_LE(strip.overflowButton()->geometry().right(), strip.width());
    const QList<QWidget*> cut = strip.hiddenButtons();
    ASSERT_FALSE(cut.isEmpty());
    EXPECT_EQ(cut.back(), w->selection_widgets().sbuttonHistoVal) << "the last button is offered by >>";
    QMenu* more = strip.overflowButton()->menu();
    emit more->aboutToShow();
    ASSERT_EQ(more->actions().size(), cut.size());
    EXPECT_EQ(more->actions().back()->text(), w->selection_widgets().sbuttonHistoVal->text());
    EXPECT_EQ(more->actions().back()->isEnabled(), w->selection_widgets().sbuttonHistoVal->isEnabled());

    // Wide enough for the whole row, no button is cut off.
    w->resize(strip.sizeHint().width() + 40, 600);
    QApplication::processEvents();
    EXPECT_FALSE(strip.overflowButton()->isVisible());
    EXPECT_TRUE(strip.hiddenButtons().isEmpty());
    // There the hint fits and needs no tool tip.
    test::named<QLabel>(*w, "statusbarHint")->grab();
    EXPECT_TRUE(test::named<QLabel>(*w, "statusbarHint")->toolTip().isEmpty());
}

TEST_F(BathyraWindowTest, TheUserRoleDecidesInterpolationAndQualityControl)
{
    struct Case {
        const char* role;
        bool interpolation;
        bool narrowed;
    } cases[] = {{"zqm", true, false}, {"dez", false, true}, {"user", false, false}};
    for (const auto& c : cases) {
        reset_suite_settings();
        write_ini(c.role);
        dialogs_.narrowed = false;
        auto w = window();
        EXPECT_EQ(w->action(Cmd::InterpDist)->isVisible(), c.interpolation) << c.role;
        EXPECT_EQ(dialogs_.narrowed, c.narrowed) << c.role;
    }
}

TEST_F(BathyraWindowTest, OpenReadsDrawsAndSwitchesTheMenus)
{
    const std::string path = root_.write("d.a93", soundings());
    auto w = window();
    open(*w, path);
    ASSERT_EQ(dialogs_.warnings, 1) << prompts_.last_text();
    EXPECT_EQ(prompts_.fileRequests.at(0).caption, "Open Data to Plot");
    EXPECT_EQ(dialogs_.plotOptionShows, 1);
    BathyraState& st = w->plotter();
    EXPECT_EQ(st.data.format, dfA93);
    EXPECT_EQ(st.data.fileName, path);
    EXPECT_EQ(st.plotted.counted(), 20);
    EXPECT_EQ(st.data.shortName, "d.a93");
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK Bathyra Topography: d.a93  ");
    EXPECT_FALSE(w->imageMap()->picture().isNull());
    EXPECT_TRUE(w->legend().isVisible());
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(),
              "20 pts. plotted.  Click Mouse on Data Point to display value!");

    EXPECT_FALSE(on(*w, Cmd::Open));
    for (Cmd c : {Cmd::Close, Cmd::OpenRef, Cmd::MapOptions, Cmd::RefreshPlot, Cmd::Info})
        EXPECT_TRUE(on(*w, c)) << static_cast<int>(c);
    EXPECT_FALSE(on(*w, Cmd::CloseRef));
    MapSelectionWidgets& sel = w->selection_widgets();
    for (QObject* o : {static_cast<QObject*>(sel.sbuttonPolyDefine), static_cast<QObject*>(sel.menuHistoVal),
                       static_cast<QObject*>(sel.menuProfileTrk), static_cast<QObject*>(sel.menuAddMarkers)})
        EXPECT_TRUE(enabled(o)) << o->objectName().toStdString();
    for (QObject* o : {sel.menuDeleteMarkers, sel.menuEditMarkers, sel.menuShowMarkers}) EXPECT_FALSE(enabled(o));
    EXPECT_TRUE(test::named<QMenu>(*w, "menuViewZoom")->menuAction()->isEnabled());
    EXPECT_TRUE(w->edit_widgets().popupCreateRec->isEnabled());
    test::grab_if_asked(*w, "bathyra_sample");

    // Close: the map empties and the menus go back.
    w->run_command(Cmd::Close);
    EXPECT_EQ(st.data.format, dfNONE);
    EXPECT_TRUE(w->imageMap()->picture().isNull());
    EXPECT_TRUE(on(*w, Cmd::Open));
    for (Cmd c : openOnly) EXPECT_FALSE(on(*w, c)) << static_cast<int>(c);
    for (QObject* o : selection_items(*w)) EXPECT_FALSE(enabled(o)) << o->objectName().toStdString();
    EXPECT_FALSE(w->legend().isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK Bathyra") << "the closed file is no longer named";
}

// The survey that ships with the suite opens as a user first sees it: every
// sounding on the map over the shipped coastline, the legend beside it.
TEST_F(BathyraWindowTest, TheSampleSurveyOpensWhole)
{
    root_.write("user/MARVIK-NG/marvik-ng.ini",
                "[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Options]\r\nUSECOAST=GSHHS\r\n"
                "[Path]\r\nCOASTGSHHS=" MARVIK_BIN_DIR "/GSHHS_shp/\r\n");
    reset_suite_settings();
    // The carto-code names ship beside the program.
    sys_.programFile = MARVIK_BIN_DIR "/Bathyra";
    const std::string sample = std::string(MARVIK_SAMPLES) + "/sample.a93";
    auto w = window();
    w->resize(900, 700);
    open(*w, sample);
    BathyraState& st = w->plotter();
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
    EXPECT_EQ(st.data.format, dfA93);
    EXPECT_EQ(st.plotted.counted(), 3000);
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK Bathyra Topography: sample.a93  ");
    EXPECT_TRUE(w->legend().isVisible());
    QApplication::processEvents();
    test::grab_if_asked(*w, "bathyra_sample_survey");
    test::grab_if_asked(w->legend(), "bathyra_sample_legend");
}

TEST_F(BathyraWindowTest, OpeningStopsWhereTheUserSaysSo)
{
    const std::string path = root_.write("d.a93", soundings());
    auto w = window();
    // The warning aborted: no file is asked for.
    dialogs_.acceptWarning = false;
    w->run_command(Cmd::Open);
    EXPECT_TRUE(prompts_.fileRequests.empty());
    // The plot options cancelled: the file closes again.
    dialogs_.acceptWarning = true;
    dialogs_.acceptPlotOptions = false;
    open(*w, path);
    EXPECT_EQ(w->plotter().data.format, dfNONE);
    EXPECT_TRUE(on(*w, Cmd::Open));
    EXPECT_FALSE(on(*w, Cmd::Close));
    // An extension the table does not know asks for the format: Cancel ends.
    const std::string odd = root_.write("d.dat", soundings());
    dialogs_.acceptPlotOptions = true;
    open(*w, odd);
    EXPECT_EQ(dialogs_.formatQuestions, 1);
    EXPECT_TRUE(on(*w, Cmd::Open));
    // The 4-byte integer XYZ is offered but cannot be read.
    const std::string xyz = root_.write("d.xyz", "-70.5 42.25 -12\n");
    dialogs_.options = {3};
    prompts_.messages.clear();
    open(*w, xyz);
    EXPECT_EQ(dialogs_.optionNotes.back(), "Please choose Format of XYZ file");
    EXPECT_TRUE(prompts_.said("Data Plot ERROR\r\nUnSupported File Type: d.xyz")) << prompts_.last_text();
    EXPECT_TRUE(on(*w, Cmd::Open));
    // A damaged file names the record and leaves the menus closed.
    const std::string bad = root_.write("bad.a93", a93("S", 1, 1, 10, 711) + "S1 12\r\n");
    prompts_.messages.clear();
    open(*w, bad);
    EXPECT_TRUE(prompts_.said("ERROR in Input Data File Read.  2")) << prompts_.last_text();
    EXPECT_TRUE(on(*w, Cmd::Open));
    // An MGD77 line longer than a record is refused naming its own record,
    // not the one before it.
    std::string third = a77(15, 12, 30200, 4500200, -7000000);
    third.insert(120, "XYZ");
    const std::string longLine = root_.write("long.a77", a77(15, 12, 30000, 4500000, -7000000) +
                                                             a77(15, 12, 30100, 4500100, -7000000) + third);
    dialogs_.parameters = {ParameterAnswer{dtTOPO, "Corrected Depth", duNONE}};
    prompts_.messages.clear();
    open(*w, longLine);
    EXPECT_TRUE(prompts_.said("ERROR in Input Data File Read.  3\r\nStop! Line 3 of " + longLine +
                              " is longer than 120 characters"))
        << prompts_.last_text();
    EXPECT_TRUE(on(*w, Cmd::Open));
}

// Grids and shapefiles open through the same File > Open as the point data:
// their cells and shapes are drawn as records and the menus open.
TEST_F(BathyraWindowTest, GridsAndShapefilesOpenAndAreDrawn)
{
    auto w = window();
    BathyraState& st = w->plotter();

    // An ASCII grid is chosen in the format chooser; one cell has no data.
    const std::string grid = root_.write("g.asc", "ncols 3\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 42\r\n"
                                                  "cellsize 0.01\r\nNODATA_value -9999\r\n"
                                                  "-10 -20 -30\r\n-40 -9999 -60\r\n");
    dialogs_.format = dfASCIIGRID;
    dialogs_.parameters = {ParameterAnswer{dtTOPO, "Depth / Elevation", duMETERS}};
    dialogs_.units = {UnitsAnswer{duMETERS, "meters", 2}};
    open(*w, grid);
    EXPECT_EQ(dialogs_.formatQuestions, 1);
    ASSERT_TRUE(is_grid_format(st.data.format)) << prompts_.last_text();
    EXPECT_EQ(st.plotted.counted(), 5);
    EXPECT_EQ(dialogs_.depthMaxDefault, 8900);
    EXPECT_TRUE(on(*w, Cmd::Close));
    EXPECT_EQ(w->edit_widgets().popupDeleteRec->text().toStdString(), "Set Cell to Empty");
    test::grab_if_asked(*w, "bathyra_grid");
    w->run_command(Cmd::Close);
    ASSERT_TRUE(on(*w, Cmd::Open));

    // A point shapefile: its one field is plotted as depths.
    const std::string base = root_.file("p");
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_POINT);
    DBFHandle dbf = DBFCreate(base.c_str());
    DBFAddField(dbf, "Depth", FTDouble, 12, 3);
    for (int i = 0; i < 4; ++i) {
        const double x = -70.0 + 0.01 * i, y = 42.0 + 0.01 * i;
        SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
        const int id = SHPWriteObject(shp, -1, o);
        SHPDestroyObject(o);
        DBFWriteDoubleAttribute(dbf, id, 0, -5.0 * (i + 1));
    }
    SHPClose(shp);
    DBFClose(dbf);
    dialogs_.options = {0};
    dialogs_.parameters = {ParameterAnswer{dtTOPO, "Depth / Elevation", duMETERS}};
    dialogs_.units = {UnitsAnswer{duMETERS, "meters", 2}};
    prompts_.messages.clear();
    open(*w, base + ".shp");
    ASSERT_TRUE(is_point_shape(st.data.format)) << prompts_.last_text();
    EXPECT_EQ(st.data.paramName, "Depth");
    EXPECT_EQ(st.plotted.counted(), 4);
    EXPECT_EQ(st.data.title, "p.shp");
    EXPECT_TRUE(on(*w, Cmd::Close));
    // Shapefiles are not edited here.
    EXPECT_FALSE(w->edit_widgets().popupEditRec->isVisible());
}

TEST_F(BathyraWindowTest, EveryOpenStartsWithEmptyLogs)
{
    const std::string a = root_.write("a.a93", soundings() + a93("WIN", 42100000, -69900000, 120000, 711));
    const std::string b = root_.write("b.a93", soundings());
    auto w = window();
    QcInForce qc;
    qc.qcEnabled = qc.qcDepth = true;
    take_quality_control(*w, qc);
    EXPECT_TRUE(w->action(Cmd::QualControl)->isChecked());
    open(*w, a);
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.editLog.count(), 1);
    EXPECT_EQ(st.markers.count(), 1);
    EXPECT_TRUE(w->selection_widgets().menuDeleteMarkers->isEnabled());
    EXPECT_EQ(w->selection_widgets().menuShowMarkers->text().toStdString(), "Hide Markers");
    // With the file open quality control only reports its state.
    prompts_.messages.clear();
    w->run_command(Cmd::QualControl);
    EXPECT_TRUE(prompts_.said("Quality Control Currently ON"));

    prompts_.answers = {MsgAnswer::No};  // changes not saved: dropped
    w->run_command(Cmd::Close);
    open(*w, b);
    EXPECT_EQ(st.editLog.count(), 0);
    EXPECT_EQ(st.markers.count(), 0);
    EXPECT_FALSE(st.edit.menu().saveChanges);
    EXPECT_FALSE(w->selection_widgets().menuDeleteMarkers->isEnabled());
    EXPECT_EQ(w->selection_widgets().menuShowMarkers->text().toStdString(), "Show Markers");
}

TEST_F(BathyraWindowTest, TheOptionsMenuSetsUnitsDistanceAndArraySizes)
{
    write_ini("zqm");
    reset_suite_settings();
    const std::string path = root_.write("d.a93", soundings());
    auto w = window();
    open(*w, path);
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 20);

    // Specify Units: the six-unit list; the data, the plot and the legend take the choice.
    dialogs_.units = {UnitsAnswer{duFEET, "feet", 2}};
    w->run_command(Cmd::SpecifyUnits);
    ASSERT_FALSE(dialogs_.unitsRequests.empty());
    EXPECT_EQ(dialogs_.unitsRequests.back().label, "Units of the Data File");
    EXPECT_EQ(dialogs_.unitsRequests.back().unitsDataFormat, dfA00);
    EXPECT_EQ(st.data.units, duFEET);
    EXPECT_EQ(st.units.specified, duFEET);
    EXPECT_EQ(w->plot_options_state().plotUnits, duFEET);

    // The interpolation distance of the in-house role: asked again until in range.
    ASSERT_TRUE(w->action(Cmd::InterpDist)->isVisible());
    prompts_.queryAnswers = {"1001", "250"};
    w->run_command(Cmd::InterpDist);
    EXPECT_TRUE(prompts_.said("Distance must be between 1 and 1000 (whole) meters"));
    EXPECT_EQ(st.interpDistance, 250);

    // A smaller plotted array is filled again by a redraw; the records stay on the map.
    dialogs_.sizes = Capacities{10, 5000, 1000, 10001};
    w->run_command(Cmd::ProgPreferences);
    EXPECT_EQ(st.plotted.capacity(), 10);
    EXPECT_EQ(st.plotted.stored_count(), 10u);
    EXPECT_EQ(st.plotted.counted(), 20);
    EXPECT_FALSE(w->selection_widgets().menuProfileTrk->isEnabled());
}

TEST_F(BathyraWindowTest, ClosingWithChangesNotSavedAsksFirst)
{
    const std::string path = root_.write("d.a93", soundings());
    auto w = window();
    open(*w, path);
    BathyraState& st = w->plotter();
    const std::string question = "WAIT! File Changes Not Saved!  Save Changes?";

    // Close, Cancel: the file stays open with its changes.
    st.edit.changes_made();
    prompts_.answers = {MsgAnswer::Cancel};
    w->run_command(Cmd::Close);
    EXPECT_TRUE(prompts_.said(question));
    EXPECT_EQ(st.data.format, dfA93);
    EXPECT_TRUE(st.edit.menu().saveChanges);

    // Exit and the window's close box ask the same; Cancel keeps the window.
    for (bool closeBox : {false, true}) {
        prompts_.messages.clear();
        prompts_.answers = {MsgAnswer::Cancel};
        if (closeBox) w->close();
        else
            w->run_command(Cmd::Exit);
        EXPECT_TRUE(prompts_.said(question)) << closeBox;
        EXPECT_TRUE(w->isVisible()) << closeBox;
        EXPECT_EQ(st.data.format, dfA93);
    }

    // Yes with a save that does not happen (its own question cancelled):
    // nothing is lost, the window stays.
    st.qcInForce.qcEnabled = st.qcInForce.qcCorrectDepths = true;
    prompts_.messages.clear();
    prompts_.answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    w->close();
    EXPECT_TRUE(prompts_.said("Do you still wish apply Carters sound velocity corrections?")) << prompts_.last_text();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(st.edit.menu().saveChanges);

    // No: the window goes without saving.
    prompts_.answers = {MsgAnswer::No};
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(root_.read("d.a93"), soundings());
}

TEST_F(BathyraWindowTest, ARecordEditTheEditorRefusesStaysPending)
{
    const std::string path = root_.write("d.a93", soundings());
    auto w = window();
    open(*w, path);
    BathyraState& st = w->plotter();
    st.edit.identified(1, 0, 0);
    w->editor().edit_record();
    w->editor().edit_text_changed("no record at all");
    ASSERT_TRUE(st.edit.menu().saveRec);
    // Yes to storing the change, which the editor refuses: the command waits
    // and the change stays in the edit box, for the user to mend or drop.
    prompts_.answers = {MsgAnswer::Yes};
    w->run_command(Cmd::Close);
    EXPECT_TRUE(prompts_.said("WAIT! Record was Changed.  Save Changes?"));
    EXPECT_TRUE(st.edit.menu().saveRec);
    EXPECT_EQ(st.data.format, dfA93);
    EXPECT_EQ(st.edit.box().text, "no record at all");
    // No drops it, and the command goes on.
    prompts_.answers = {MsgAnswer::No};
    w->run_command(Cmd::Close);
    EXPECT_FALSE(st.edit.menu().saveRec);
    EXPECT_EQ(st.data.format, dfNONE);
}

TEST_F(BathyraWindowTest, AfterASaveTheMapShowsTheRecordsOfTheCorrectedFile)
{
    const std::string path = root_.write("d.a93", soundings());
    auto w = window();
    open(*w, path);
    BathyraState& st = w->plotter();
    // The fifth record deleted, then saved from the map menu.
    st.edit.identified(5, 0, 0);
    ASSERT_EQ(st.plotted.numbered(5).numread, 5);
    w->editor().delete_command();
    ASSERT_EQ(st.editLog.count(), 1);
    w->sync_items();
    ASSERT_TRUE(w->edit_widgets().popupSaveFileChanges->isEnabled());
    prompts_.answers = {MsgAnswer::Yes};  // keep the backup
    w->edit_widgets().popupSaveFileChanges->trigger();
    EXPECT_EQ(st.editLog.count(), 0);
    // The records that follow the deleted one move up a number; the map is
    // redrawn so that the next edit names them by their new numbers.
    ASSERT_EQ(st.plotted.counted(), 19);
    for (int i = 1; i <= 19; ++i) EXPECT_EQ(st.plotted.numbered(i).numread, i);
    EXPECT_EQ(st.plotted.numbered(5).depth, -600 * 10);
}

TEST_F(BathyraWindowTest, BeforeAnyFileTheMapIsDrawnWithoutData)
{
    auto w = window();
    w->state().mapLimits = Tlimits{lsWORLD180180, 90000000, -90000000, -180000000, 180000000, false};
    prompts_.messages.clear();
    EXPECT_TRUE(w->draw_map(mtUSERCOASTCLICK));
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
    EXPECT_FALSE(w->imageMap()->picture().isNull());
}

TEST_F(BathyraWindowTest, ReferenceDataBeneathTheMainData)
{
    const std::string main = root_.write("d.a93", soundings());
    const std::string ref = root_.write("r.b93", "");
    {
        std::string bytes;
        unsigned char rec[14];
        for (int i = 0; i < 5; ++i) {
            hyd93::encode_binary(hyd93::Record{"", 42010000 + i * 1000, -69990000, 300, 711}, rec);
            bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
        }
        root_.write("r.b93", bytes);
    }
    auto w = window();
    open(*w, main);
    // The data file itself is refused as its own reference.
    prompts_.fileAnswers = {main};
    w->run_command(Cmd::OpenRef);
    EXPECT_TRUE(prompts_.said("STOP! Reference File is the same as the Plotted Data File!"));

    prompts_.fileAnswers = {ref};
    w->run_command(Cmd::OpenRef);
    BathyraState& st = w->plotter();
    EXPECT_TRUE(st.ref.loaded);
    EXPECT_EQ(st.plotted.counted(), 25);
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK Bathyra Topography: d.a93    Reference Data: r.b93");
    EXPECT_FALSE(on(*w, Cmd::OpenRef));
    EXPECT_TRUE(on(*w, Cmd::CloseRef));

    w->run_command(Cmd::CloseRef);
    EXPECT_FALSE(st.ref.loaded);
    EXPECT_EQ(st.plotted.counted(), 20);
    EXPECT_TRUE(on(*w, Cmd::OpenRef));

    // A reference file that cannot be plotted is dropped; the main data is
    // drawn alone, and later redraws work.
    std::string cut = root_.read("r.b93");
    cut.resize(cut.size() - 3);
    const std::string broken = root_.write("broken.b93", cut);
    prompts_.fileAnswers = {broken};
    prompts_.messages.clear();
    w->run_command(Cmd::OpenRef);
    EXPECT_TRUE(prompts_.said("Plot Soundings Error: ")) << prompts_.last_text();
    EXPECT_FALSE(st.ref.loaded);
    EXPECT_EQ(st.plotted.counted(), 20);
    EXPECT_TRUE(on(*w, Cmd::OpenRef));
    prompts_.messages.clear();
    w->run_command(Cmd::RefreshPlot);
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();

    // An MGD77 reference chosen as line ids: units and type do not fit.
    const std::string m77 = root_.write("r.a77", a77(1, 0, 0, 4200000, -7000000, "001000"));
    dialogs_.parameters = {ParameterAnswer{dtLINEID_PTID, "Line Id / Point Id", duNONE}};
    prompts_.fileAnswers = {m77};
    prompts_.messages.clear();
    w->run_command(Cmd::OpenRef);
    EXPECT_EQ(dialogs_.parameterRequests.back().offered[5], '1');  // travel time beside depths
    EXPECT_EQ(dialogs_.parameterRequests.back().offered[7], '0');  // no magnetics
    EXPECT_TRUE(prompts_.said("Stop! Data Units of Reference Data do not agree with current Plotted Data:"));
    EXPECT_TRUE(prompts_.said("Stop!Reference Data Type will not work with current Plotted Data!"));
    EXPECT_FALSE(st.ref.loaded);
}

TEST_F(BathyraWindowTest, StartsWithTheCommandLineFiles)
{
    const std::string main = root_.write("d.a93", soundings());
    const std::string ref = root_.write("r.a93", a93("R", 42001000, -69999000, 500, 711));
    auto w = window({main, ref});
    QApplication::processEvents();
    BathyraState& st = w->plotter();
    EXPECT_TRUE(prompts_.fileRequests.empty());  // no open dialog
    EXPECT_EQ(st.data.fileName, main);
    EXPECT_TRUE(st.ref.loaded);
    EXPECT_EQ(st.ref.fileName, ref);
    EXPECT_TRUE(st.data.commandLine.empty());

    // A missing file is named at once and refused when it is opened.
    reset_suite_settings();
    write_ini("user");
    prompts_.messages.clear();
    auto v = window({root_.file("none.a93")});
    QApplication::processEvents();
    EXPECT_TRUE(prompts_.said("Unable to open Input file: " + root_.file("none.a93")));
    EXPECT_TRUE(prompts_.said("Data Plot ERROR"));
    EXPECT_TRUE(on(*v, Cmd::Open));
}

namespace {

// Notes whether the progress window was on the screen when a message came.
class ProgressSeeingPrompts : public test::RecordingPrompts {
public:
    explicit ProgressSeeingPrompts(const TFormProgressOnly& form) : form_(form) {}
    MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) override
    {
        if (form_.isVisible()) shownAtMessage = true;
        return RecordingPrompts::message(kind, caption, text, buttons);
    }
    bool shownAtMessage = false;

private:
    const TFormProgressOnly& form_;
};

}  // namespace

// A large file's read shows the progress window; its Cancel leaves the
// window as before any file, with nothing said. Read to its end, the
// progress window is gone before quality control's report.
TEST_F(BathyraWindowTest, AReadOfALargeFileCanBeCancelledFromTheProgressWindow)
{
    std::string text;
    for (int i = 0; i < 60000; ++i)
        text += a93("WIN", 42000000 + i * 4, -70000000 + i * 4, 100 + i % 300, i % 5000 == 7 ? 4005 : 711);
    const std::string path = root_.write("d.a93", text);
    auto w = window();
    QcInForce qc;
    qc.qcEnabled = qc.qcCartoCode = true;
    take_quality_control(*w, qc);
    BathyraState& st = w->plotter();
    TFormProgressOnly& form = w->job_progress().form();
    {
        test::CancelAtFirstMove cancel(form);
        prompts_.messages.clear();
        open(*w, path);
        EXPECT_TRUE(cancel.pressed);
        EXPECT_EQ(cancel.label, "Reading.  Please Wait.");
        EXPECT_LT(form.ProgressBarLoading->value(), 100) << "cancelled in the middle of the read";
    }
    test::grab_if_asked(form, "bathyra_read_progress");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
    EXPECT_EQ(st.data.format, dfNONE);
    EXPECT_EQ(st.editLog.count(), 0);
    EXPECT_TRUE(w->imageMap()->picture().isNull());
    EXPECT_TRUE(on(*w, Cmd::Open));
    for (Cmd c : openOnly) EXPECT_FALSE(on(*w, c)) << static_cast<int>(c);

    // Read to its end, with the window on the screen while the records come.
    {
        ProgressSeeingPrompts seeing(form);
        const QMetaObject::Connection show = QObject::connect(form.ProgressBarLoading, &QProgressBar::valueChanged,
                                                              &form, [&](int v) {
                                                                  if (v > 0 && v < 100) form.show();
                                                              });
        seeing.fileAnswers.push_back(path);
        w->run_command(Cmd::Open);
        QApplication::processEvents();
        QObject::disconnect(show);
        EXPECT_TRUE(seeing.said("Quality Control Found 12 Bad Field Values")) << seeing.last_text();
        EXPECT_FALSE(seeing.shownAtMessage) << "the report came behind the progress window";
    }
    set_prompts(&prompts_);
    EXPECT_EQ(st.plotted.counted(), 60000);
    EXPECT_EQ(st.editLog.count(), 12);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace marvik::bathyra
