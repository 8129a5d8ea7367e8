// The base map window of the map programs (Bathyra, Trakora, Quarion,
// Litora): map image, speed buttons, two-part status bar, the View,
// Coastlines and Help menus, the map state and the window's settings. It
// never draws program data: every view, size and coastline change calls the
// registered program window's draw_map. A program's main window owns one
// MapWindow (or derives from it) and implements MapProgramWindow.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_callbacks.h"
#include "mapwindow/core/view/map_drawing.h"
#include "mapwindow/core/view/map_state.h"
#include "mapwindow/core/view/view_commands.h"
#include "mapwindow/core/view/window_rules.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QKeySequence;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace marvik {

class MapWindow;
class SpeedButtonStrip;
class MapCoastlines;

// The map picture (imageMap): shows the picture of the last pass and hands
// the mouse to the window.
class MapImage : public QWidget {
public:
    explicit MapImage(MapWindow& window, QWidget* parent);
    QImage& picture() { return picture_; }
    // A canvas over the picture on screen (pointers, rubber bands, marker).
    Canvas& canvas();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    MapWindow& window_;
    QImage picture_;
    std::unique_ptr<ImageCanvas> canvas_;
};

// The Coastlines menu items, in menu order.
enum class CoastMenuItem { Marvik, Gshhs, ImportShp, ImportAscii, None, ExcludeWdb2 };

// The base window's menus, in menu-bar order.
enum class MapMenu { File, View, Coastlines, Options, Help };

class MapWindow : public QMainWindow {
public:
    // Creates the window and runs its create handler (settings, placement,
    // paths, user role) for the given behaviour.
    explicit MapWindow(SizeBehaviour behaviour, QWidget* parent = nullptr);
    ~MapWindow() override;

    // The program window the base calls back; set once by the program.
    void register_program_window(MapProgramWindow* program) { program_ = program; }
    MapProgramWindow* program_window() const { return program_; }

    MapState& state() { return state_; }
    ViewController& view() { return *view_; }
    ViewItems& view_items() { return items_; }

    // ------------------------------------------------------------ drawing pass
    bool draw_map_setup();
    Canvas& bitmap() { return drawing_.bitmap(); }  // mapBitmap during a pass
    void draw_map_finish();
    // The canvas of the picture on screen.
    Canvas& image_canvas();
    MapImage* imageMap() const { return imageMap_; }
    void clear_map();

    // ------------------------------------------------------------ for the program windows
    bool locate_position(LocateCaller caller);
    bool draw_sounding_pointer(int x, int y, const std::string& pointertype, int pixper);
    void enable_view_items();
    void disable_view_items();
    // A command of the program's own takes the mouse: a distance
    // measurement ends, its item and button up.
    void end_distance();
    // The position readout in decimal degrees, as the data plotters start.
    void show_decimal_degrees();
    // Re-applies ViewItems to the menu items and buttons.
    void sync_view_items();

    // The program window's own mouse work, run after the base's.
    std::function<void(int, int, MouseButton)> onMouseDown;
    std::function<void(int, int)> onMouseMove;
    std::function<void(int, int)> onMouseUp;
    std::function<void()> onDoubleClick;

    // The coastline and boundary layers (Coastlines menu, Import Boundaries,
    // boundaries list); the program windows draw them from their draw_map.
    MapCoastlines& coastlines() { return *coastlines_; }

    // The Coastlines handler; the coastline layers install theirs.
    std::function<void(CoastMenuItem)> coastlinesHandler;
    // Releases the coastline and boundary shapefiles when the window closes.
    std::function<void()> closeLayers;
    // Runs the lat/lon box dialog preset with the view; tests replace it.
    std::function<bool(Tlimits&)> latLonBoxRunner;
    // The Help menu: the contents page of the program's HTML help window and
    // the about box, shown modally; tests replace them.
    std::function<void()> helpContentsRunner;
    std::function<void()> aboutRunner;

    // ------------------------------------------------------------ life cycle
    void form_show();
    void form_close();
    // Settings and placement read at creation.
    const std::string& user_name() const { return userName_; }

    // ------------------------------------------------------------ what a program builds on
    // The base's menus; a program adds its commands to them. The File menu
    // is hidden until a program shows it.
    QMenu* menu(MapMenu which) const;
    // A program's own menu in the menu bar, before one of the base's.
    void insert_menu(QMenu* menu, MapMenu before);
    // The row of speed buttons (a QHBoxLayout ending in a stretch): a
    // program's buttons join the base's there.
    QWidget* speed_button_panel() const;
    SpeedButtonStrip* speed_strip() const { return speedStrip_; }
    // The small font and narrow spacing for a row shared by many buttons.
    void compact_speed_buttons();
    // The Help menu's items named for the program; `helpKey` opens its help.
    void name_help_items(const QString& help, const QString& about, const QKeySequence& helpKey);
    // Runs `f` after the base's own Move Plot, from the menu item and the
    // button alike, while `context` lives.
    void after_move_plot(QObject* context, std::function<void()> f);
    // A program's items in the map picture's popup, before the position
    // format the base puts there.
    void add_map_popup_items(const QList<QAction*>& items);

    // ------------------------------------------------------------ status bar
    void set_hint(const QString& text);
    // Both panes empty: no position, no hint.
    void clear_status();

    // ------------------------------------------------------------ the coastline items
    // The check marks of the Coastlines menu's sources for a coast type
    // (MapState::coastType).
    void show_coast_source(int coastType);
    bool wdb2_excluded() const;
    // The check mark of Import Boundaries.
    void show_bounds_imported(bool imported);
    // Import Boundaries; the coastline layers install it.
    std::function<void()> importBoundsHandler;

    // The size of the plot area the map is laid out in.
    QSize plot_area_size() const;

    // Quiet time that ends an emulated move or resize loop.
    static constexpr int sizeMoveQuietMs = 300;
    // How long a maximize or restore waits for its new size from the window
    // manager before it redraws at the size the window has.
    static constexpr int stateSizeWaitMs = 1000;
    // Nothing waits on a timer (the quiet time of a move or resize, a
    // state's new size, the end of a distance) and no size or move event is
    // taken any longer as part of a state change: the window is done with
    // what the last geometry change began.
    bool settled() const;

    // A tool window that stays over the map (the legend): where it stands
    // over the right part of a maximized window's plot area, the map is
    // drawn left of it.
    void keep_map_clear_of(QWidget* tool);
    // The plot area the map is laid out in: plotArea less the part right of
    // the left edge of a kept-clear window over its right half.
    PlotArea map_plot_area() const;

    // Mouse from the map image (public for the image widget).
    void image_mouse_down(int x, int y, MouseButton b);
    void image_mouse_move(int x, int y, bool held);
    void image_mouse_up(int x, int y);
    void image_double_click();

    // The View menu's Resize Window command.
    void resize_window_command();
    // The Coastlines menu; runs coastlinesHandler.
    void coastlines_click(CoastMenuItem item);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void build_ui();
    // build_ui's steps.
    void build_view_menu();
    void build_coastlines_menu();
    void build_options_and_help_menus();
    void build_map_area();
    void build_status_bar();
    void build_position_popup();
    void build_timers();
    void form_create();
    bool call_draw_map(TuserMapType reason);
    void geometry_event(bool sizeChanged);
    void end_size_move();
    void ignore_geometry_for(int ms);
    void state_size_arrived();
    bool restore_landing();
    // The placement and coastline choice as they stand.
    WindowChoices current_choices() const;

    SizeBehaviour behaviour_;

    // The window's widgets; the program windows reach them through the
    // operations above, so which button goes with which item stays here.
    QLabel* statusbarPos = nullptr;
    QLabel* statusbarHint = nullptr;
    QWidget* plotArea = nullptr;
    QToolButton* sbuttonZoom = nullptr;
    QToolButton* sbuttonZoomOut = nullptr;
    QToolButton* sbuttonViewUndo = nullptr;
    QToolButton* sbuttonMovePlot = nullptr;
    QToolButton* sbuttonLocatePos = nullptr;
    QToolButton* sbuttonCalculateDistance = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuView = nullptr;
    QMenu* menuCoastlines = nullptr;
    QMenu* menuOptions = nullptr;
    QMenu* menuHelp = nullptr;
    QAction* menuViewUndo = nullptr;
    QMenu* menuViewZoom = nullptr;
    QAction* menuViewZoomMouse = nullptr;
    QAction* menuViewZoomDialog = nullptr;
    QAction* menuViewZoomOut = nullptr;
    QAction* menuViewMovePlot = nullptr;
    QAction* menuViewLocatePos = nullptr;
    QAction* menuViewCalculateDistance = nullptr;
    QAction* menuViewWorld180180 = nullptr;
    QAction* menuViewWorld0360 = nullptr;
    QAction* menuViewOriginal = nullptr;
    QAction* menuViewImportBounds = nullptr;
    QAction* menuViewResizeWindow = nullptr;
    QAction* menuViewMovePlotImage = nullptr;
    QAction* menuCoastlinesMARVIK = nullptr;
    QAction* menuCoastlinesGSHHS = nullptr;
    QAction* menuCoastlinesImportSHP = nullptr;
    QAction* menuCoastlinesImportASCII = nullptr;
    QAction* menuCoastlinesNone = nullptr;
    QAction* menuExcludeWDB2 = nullptr;
    QAction* menuHelpHelp = nullptr;
    QAction* menuHelpAbout = nullptr;
    QAction* popupDegMinSec = nullptr;
    QAction* popupDegDec = nullptr;
    QTimer* TimerEndDistance = nullptr;

    MapState state_;
    ViewItems items_;
    MapDrawing drawing_;
    std::unique_ptr<ViewController> view_;
    SizeHandler sizeHandler_;
    MapProgramWindow* program_ = nullptr;
    std::unique_ptr<MapCoastlines> coastlines_;
    SpeedButtonStrip* speedStrip_ = nullptr;
    MapImage* imageMap_ = nullptr;
    QTimer* sizeMoveTimer_ = nullptr;
    // A maximize or restore whose new size has not come yet, and the plot
    // area the map was last laid out in.
    QTimer* stateSizeTimer_ = nullptr;
    bool stateSizePending_ = false;
    SizeKind pendingKind_ = SizeKind::Restored;
    QSize drawnArea_;
    // Where the window last stood in the normal state, and where a restore
    // from maximized is taking it back to until it is there.
    QRect normalGeometry_;
    QRect restoreTo_;
    std::vector<QPointer<QWidget>> keptClear_;
    bool inLoop_ = false;
    bool shownOnce_ = false;
    QElapsedTimer ignoreClock_;
    int ignoreMs_ = 0;
    std::string userName_;
    // The choices the window started with (placement at creation, coastline
    // at the first show); the close writes only those that changed.
    WindowChoices startChoices_;
};

}  // namespace marvik
