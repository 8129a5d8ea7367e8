// The main window's menus and speed buttons: what each runs, and which are
// offered with and without a file open.
#include "programs/trakora/trakora_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace marvik::trakora {

// Creates the plotter's menu items and speed buttons and switches them as files open and close.
// Every click passes through run() before it reaches the command method bound to it, so errors are
// caught in one place. build_commands has to come first, because the other methods use the item
// and button pointers it fills without testing them for null. closed_menus and opened_menus set
// the two basic states, while reset_polygon_buttons, define_button_up and sync_save_item adjust
// single groups from the session's state.
void TrakoraWindow::build_commands()
{
    setWindowTitle("MARVIK Trakora");
    QMenu* menuFile = menu(MapMenu::File);
    QMenu* menuView = menu(MapMenu::View);
    QMenu* menuOptions = menu(MapMenu::Options);
    QWidget* panelSpeedButtons = speed_button_panel();
    menuFile->menuAction()->setVisible(true);
    compact_speed_buttons();
    // The cast is unchecked, so the base window's panel must keep a horizontal box layout; with
    // another layout type the insertions below would be undefined behaviour.
    auto* row = static_cast<QHBoxLayout*>(panelSpeedButtons->layout());
    int front = 0;

    // The handler keeps `text` as a bare pointer, which is sound because the callers pass string
    // literals. It is also the name given to run(), so a later setText on the item changes the
    // caption but not that name.
    auto action = [this](QMenu* menu, const char* text, const char* name, std::function<void()> f) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, text, f] { run(text, f); });
        return a;
    };
    // Capturing by reference is fine here, as the helper is used only inside this method.
    auto button = [&](const char* name, const char* text, const char* hint, bool checkable, bool atFront,
                      std::function<void(bool)> f) {
        auto* b = new QToolButton(panelSpeedButtons);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(checkable);
        // This inner handler outlives the method, so it copies `hint` and `f`. It listens to
        // clicked rather than toggled: setChecked from code emits no clicked signal, so resetting
        // a button never runs its command.
        connect(b, &QToolButton::clicked, this, [this, hint, f](bool down) { run(hint, [&] { f(down); }); });
        // Front buttons take places 0, 1, 2 in the order they are made. The others go just before
        // the row's last item, which therefore stays last: with 5 items in the row the new button
        // gets index 4 and the old last item moves to 5. In an empty row the index would be -1,
        // which Qt takes as "append".
        row->insertWidget(atFront ? front++ : row->count() - 1, b);
        return b;
    };

    menuOpen = action(menuFile, "&Open", "menuOpen", [this] { open_command(); });
    menuClose = action(menuFile, "&Close", "menuClose", [this] { close_command(); });
    menuSaveFileChanges = action(menuFile, "&Save Changes to File", "menuSaveFileChanges", [this] { save_command(); });
    menuFile->addSeparator();
    menuOpenRef = action(menuFile, "Open &Reference Data", "menuOpenRef", [this] { open_reference_command(); });
    menuCloseRef = action(menuFile, "C&lose Reference Data", "menuCloseRef", [this] { close_reference_command(); });
    menuShowHideRef = action(menuFile, "Show Reference Data", "menuShowHideRef", [this] { show_reference_command(); });
    menuFile->addSeparator();
    menuRefreshPlot = action(menuFile, "&Refresh Plot", "menuRefreshPlot", [this] { refresh_command(); });
    menuFile->addSeparator();
    // close() sends the window a close event, so this item takes the same path through closeEvent
    // as the window's own close button.
    menuExit = action(menuFile, "E&xit", "menuExit", [this] { close(); });

    menuView->addSeparator();
    menuHistoVal = action(menuView, "Histogram of Plotted Data", "menuHistoVal", [this] { histogram_command(true); });
    // This item and sbuttonHistoVal hold separate check marks. Qt flips only the one that was
    // clicked, and does so before the command runs.
    menuHistoVal->setCheckable(true);
    menuProfileTrk = action(menuView, "Profile(s) of Track/Grid Data", "menuProfileTrk", [this] { profile_command(); });
    menuInfo = action(menuView, "Plotted Data Information", "menuInfo", [this] { info_command(); });

    menuMapOptions = action(menuOptions, "Map Plotting Options...", "menuMapOptions",
                            [this] { plot_options_command(); });
    MenuGeoParam = action(menuOptions, "Choose Geo Parameter", "MenuGeoParam", [this] { choose_parameter_command(); });
    menuSpecifyUnits = action(menuOptions, "Specify Units", "menuSpecifyUnits", [this] { specify_units_command(); });
    menuQualControl = action(menuOptions, "Quality Control", "menuQualControl", [this] { quality_control_command(); });
    menuCorrectDepths = action(menuOptions, "Correct Depths (Carter's)", "menuCorrectDepths",
                               [this] { correct_depths_command(); });
    menuProgPreferences = action(menuOptions, "Program Preferences", "menuProgPreferences", [] {});

    menuMarkers = new QMenu("&Markers", this);
    menuMarkers->setObjectName("menuMarkers");
    insert_menu(menuMarkers, MapMenu::Help);
    menuAddMarkers = action(menuMarkers, "Add Marker(s)", "menuAddMarkers", [this] { add_markers_command(); });
    menuMarkEdited = action(menuMarkers, "Mark Edited Recs", "menuMarkEdited", [this] { mark_edited_command(); });
    menuMarkDeleted = action(menuMarkers, "MarkDeleted Recs", "menuMarkDeleted", [this] { mark_deleted_command(); });
    menuClearMarkers = action(menuMarkers, "Clear All Markers", "menuClearMarkers",
                              [this] { clear_markers_command(); });
    menuEditMarkers = action(menuMarkers, "Edit Markers", "menuEditMarkers", [this] { edit_markers_command(); });
    menuShowMarkers = action(menuMarkers, "Show Markers", "menuShowMarkers", [this] { show_markers_command(); });

    sbuttonOpen = button("sbuttonOpen", "Open", "Open", false, true, [this](bool) { open_command(); });
    sbuttonClose = button("sbuttonClose", "Close", "Close", false, true, [this](bool) { close_command(); });
    sbuttonRefreshPlot = button("sbuttonRefreshPlot", "Refresh", "Refresh Plot", false, true,
                                [this](bool) { refresh_command(); });
    sbuttonMapOptions = button("sbuttonMapOptions", "Params", "Change Plot Parameters", false, false,
                               [this](bool) { plot_options_command(); });
    // Qt flips a checkable button before it emits clicked, so `down` is the new state: true when
    // the click has just pressed the button in.
    sbuttonPolyDefine = button("sbuttonPolyDefine", "Poly", polygonHint, true, false,
                               [this](bool down) { poly_define_command(down); });
    sbuttonPolyUndo = button("sbuttonPolyUndo", "Undo Poly", "Undo Last Polygon", false, false,
                             [this](bool) { poly_undo_command(); });
    sbuttonPolyClearAll = button("sbuttonPolyClearAll", "Clear Polys", "Clear All Polygons", false, false,
                                 [this](bool) { poly_clear_all_command(); });
    sbuttonPolyDelete = button("sbuttonPolyDelete", "Delete", deleteHint, true, false,
                               [this](bool down) { poly_delete_command(down); });
    sbuttonProfileTrk = button("sbuttonProfileTrk", "Profile", "View Profile(s) of Trackline or Gridded Data", false,
                               false, [this](bool) { profile_command(); });
    sbuttonHistoVal = button("sbuttonHistoVal", "Histo", "View Histogram of Plotted Data", true, false,
                             [this](bool) { histogram_command(true); });
    sbuttonInfo = button("sbuttonInfo", "Info", "Plotted Data Info", false, false, [this](bool) { info_command(); });
    sbuttonMarkPt = button("sbuttonMarkPt", "Mark", "Mark Labled Point", false, false,
                           [this](bool) { mark_point_command(); });
    // After the base window's move-plot command: no polygon is being drawn.
    after_move_plot(this, [this] { move_plot_command(); });
    (void)front;
}

// Ends polygon entry in the session as well as on the buttons, so the two agree afterwards. Undo,
// Clear and Delete go off whatever the file's state; only Define depends on it.
void TrakoraWindow::reset_polygon_buttons()
{
    session_.stop_polygon_entry();
    // Polygons need a file: before one is open (or after an open that
    // failed) the button stays off.
    sbuttonPolyDefine->setEnabled(st_.primary.format != dfNONE);
    sbuttonPolyDefine->setChecked(false);
    sbuttonPolyDefine->setToolTip(polygonHint);
    for (QToolButton* b : {sbuttonPolyUndo, sbuttonPolyClearAll, sbuttonPolyDelete}) b->setEnabled(false);
    // Disabling a checkable button leaves its check as it was, so Delete would still look pressed
    // without this.
    sbuttonPolyDelete->setChecked(false);
    sbuttonPolyDelete->setToolTip(deleteHint);
}

// Lifts the Define button alone. Unlike reset_polygon_buttons it leaves the session's polygon
// entry and the other polygon buttons untouched.
void TrakoraWindow::define_button_up()
{
    sbuttonPolyDefine->setChecked(false);
    sbuttonPolyDefine->setToolTip(polygonHint);
}

// Sets the state without a file: Open is on and the commands that work on data are off. Exit is
// touched neither here nor in opened_menus, so it stays available.
void TrakoraWindow::closed_menus()
{
    menuSaveFileChanges->setEnabled(false);
    for (QAction* a :
         {menuClose,      menuOpenRef,      menuCloseRef,     menuShowHideRef,   menuHistoVal,        menuProfileTrk,
          menuInfo,       menuAddMarkers,   menuClearMarkers, menuEditMarkers,   menuShowMarkers,     menuMapOptions,
          MenuGeoParam,   menuSpecifyUnits, menuQualControl,  menuCorrectDepths, menuProgPreferences, menuRefreshPlot,
          menuMarkEdited, menuMarkDeleted})
        a->setEnabled(false);
    menuOpen->setEnabled(true);
    sbuttonOpen->setEnabled(true);
    // The two captions return to the wording build_commands gave them, so no text from the
    // previous file is carried over.
    menuShowHideRef->setText("Show Reference Data");
    menuShowMarkers->setText("Show Markers");
    menuHistoVal->setChecked(false);
    for (QToolButton* b :
         {sbuttonClose, sbuttonHistoVal, sbuttonProfileTrk, sbuttonInfo, sbuttonMapOptions, sbuttonRefreshPlot,
          sbuttonPolyDefine, sbuttonPolyUndo, sbuttonPolyClearAll, sbuttonPolyDelete, sbuttonMarkPt})
        b->setEnabled(false);
    sbuttonHistoVal->setChecked(false);
}

// Sets the state with a file, where Open is off until the file is closed. Items that need more
// than an open file, such as Close Reference Data, Clear All Markers, Undo Poly and Save, are not
// enabled here and keep their present state.
void TrakoraWindow::opened_menus()
{
    menuOpen->setEnabled(false);
    sbuttonOpen->setEnabled(false);
    for (QAction* a :
         {menuClose, menuOpenRef, menuMapOptions, MenuGeoParam, menuQualControl, menuRefreshPlot, menuHistoVal,
          menuProfileTrk, menuInfo, menuAddMarkers, menuMarkEdited, menuMarkDeleted, menuSpecifyUnits})
        a->setEnabled(true);
    menuHistoVal->setChecked(false);
    for (QToolButton* b : {sbuttonClose, sbuttonMapOptions, sbuttonRefreshPlot, sbuttonPolyDefine, sbuttonHistoVal,
                           sbuttonProfileTrk, sbuttonInfo})
        b->setEnabled(true);
    sbuttonHistoVal->setChecked(false);
    // The flag is read once, so a later change to carterEnabled does not reach the item by itself.
    menuCorrectDepths->setEnabled(st_.carterEnabled);
    // The qualified name calls the base version directly; a plain call would go to this class's
    // override of the virtual method.
    MapWindow::enable_view_items();
}

// Takes a snapshot of the pending state, so it has to be called again whenever changes are made,
// saved or dropped.
void TrakoraWindow::sync_save_item() { menuSaveFileChanges->setEnabled(st_.changes_pending()); }

}  // namespace marvik::trakora
