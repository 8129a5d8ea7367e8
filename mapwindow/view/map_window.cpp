#include "mapwindow/view/map_window.h"

#include "mapwindow/coast/map_coastlines.h"

#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/system.h"
#include "formats/coast/ascii_coast.h"
#include "mapwindow/dialogs/latlon_box_dialog.h"
#include "mapwindow/core/view/pointers.h"
#include "mapwindow/view/speed_button_strip.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace marvik {

namespace {

// A pane of the status bar. Its style sheet gives it a bold face; while it
// has no text yet it reports its size by the bar's own face instead (the
// size of an empty label: one character by one line), so that the bold face
// is not looked up while the window starts, only when there is a text to
// show. The bar's height is fixed, so an empty pane's size moves nothing.
class StatusPane : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return blank() ? blank_size() : QLabel::sizeHint(); }
    QSize minimumSizeHint() const override { return blank() ? blank_size() : QLabel::minimumSizeHint(); }

private:
    bool blank() const { return text().isEmpty() && pixmap().isNull() && parentWidget(); }
    QSize blank_size() const
    {
        const QFontMetrics fm = parentWidget()->fontMetrics();
        const QMargins m = contentsMargins();
        const int extra = 2 * margin();
        return QSize(fm.averageCharWidth() + extra + m.left() + m.right(),
                     fm.lineSpacing() + extra + m.top() + m.bottom())
            .expandedTo(minimumSize());
    }
};

// The status hint: a text too long for the bar at the window's size is
// shown in a smaller font, on one line or on two, as long as that stays
// readable; only a text that does not fit even so ends in "..." (a word cut
// in the middle reads as a different hint), with the whole text as its
// tool tip.
class HintLabel : public StatusPane {
public:
    using StatusPane::StatusPane;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect room = contentsRect();
        const int align = int(alignment());
        auto draw = [&](const QFont& f, int flags, const QString& text) {
            p.setFont(f);
            style()->drawItemText(&p, room, flags, palette(), isEnabled(), text, foregroundRole());
        };
        if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
            setToolTip(QString());
            return draw(font(), align, text());
        }
        constexpr double smallestPoints = 7.0;
        for (int lines = 1; lines <= 2; ++lines) {
            QFont f = font();
            if (f.pointSizeF() <= 0) break;
            for (double pt = f.pointSizeF() - 0.5; pt >= smallestPoints; pt -= 0.5) {
                f.setPointSizeF(pt);
                const QFontMetrics fm(f);
                if (lines * fm.lineSpacing() > room.height()) continue;
                const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text());
                if (need.width() <= room.width() && need.height() <= lines * fm.lineSpacing()) {
                    setToolTip(QString());
                    return draw(f, (align & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter | Qt::TextWordWrap, text());
                }
            }
        }
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        setToolTip(text());
        draw(font(), align, shown);
    }
};

}  // namespace

namespace {

std::string ini_string(const std::string& section, const std::string& key, const std::string& def)
{
    auto& st = suite_settings();
    return st.suiteIni ? st.suiteIni->read_string(section, key, def) : def;
}

void ini_set_string(const std::string& section, const std::string& key, const std::string& value)
{
    auto& st = suite_settings();
    if (st.suiteIni) st.suiteIni->write_string(section, key, value);
}

bool is_folder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

QSize screen_size()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry().size();
    return QSize(1024, 768);
}

// The items carry their names, as the programs' own do, so that scripts and
// tests find them as a user does.
void name_actions(std::initializer_list<std::pair<QAction*, const char*>> actions)
{
    for (const auto& [a, name] : actions) a->setObjectName(name);
}

MouseButton button_of(Qt::MouseButton b)
{
    if (b == Qt::RightButton) return MouseButton::Right;
    if (b == Qt::LeftButton) return MouseButton::Left;
    return MouseButton::Middle;
}

}  // namespace

// ---------------------------------------------------------------- MapImage

MapImage::MapImage(MapWindow& window, QWidget* parent) : QWidget(parent), window_(window)
{
    setMouseTracking(true);
    setObjectName("imageMap");
}

Canvas& MapImage::canvas()
{
    if (picture_.isNull()) picture_ = QImage(1, 1, QImage::Format_RGB32);
    if (!canvas_ || &canvas_->image() != &picture_ || picture_.format() != QImage::Format_RGB32)
        canvas_ = std::make_unique<ImageCanvas>(picture_);
    canvas_->font = MapDrawing::map_font();
    return *canvas_;
}

void MapImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
}

void MapImage::mousePressEvent(QMouseEvent* e)
{
    window_.image_mouse_down(e->position().toPoint().x(), e->position().toPoint().y(), button_of(e->button()));
}

void MapImage::mouseMoveEvent(QMouseEvent* e)
{
    window_.image_mouse_move(e->position().toPoint().x(), e->position().toPoint().y(),
                             (e->buttons() & (Qt::LeftButton | Qt::RightButton)) != 0);
}

void MapImage::mouseReleaseEvent(QMouseEvent* e)
{
    window_.image_mouse_up(e->position().toPoint().x(), e->position().toPoint().y());
}

void MapImage::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt reports the second press of a double-click as this event alone.
    // The map wants the double-click first and then that press, as the
    // distance measurement ends on the press that follows the double-click.
    window_.image_double_click();
    window_.image_mouse_down(e->position().toPoint().x(), e->position().toPoint().y(), button_of(e->button()));
}

// ---------------------------------------------------------------- MapWindow

MapWindow::MapWindow(SizeBehaviour behaviour, QWidget* parent)
    : QMainWindow(parent), behaviour_(behaviour), drawing_(state_),
      sizeHandler_(behaviour, state_, [this](TuserMapType r) { return call_draw_map(r); })
{
    ViewHooks hooks;
    hooks.drawMap = [this](TuserMapType r) { return call_draw_map(r); };
    hooks.setHint = [this](const std::string& t) { statusbarHint->setText(qs(t)); };
    hooks.setPosition = [this](const std::string& t) { statusbarPos->setText(qs(t)); };
    hooks.setCursor = [this](MapCursor c) {
        imageMap_->setCursor(c == MapCursor::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
    };
    hooks.screenCanvas = [this]() -> Canvas* { return &image_canvas(); };
    hooks.screenChanged = [this] { imageMap_->update(); };
    hooks.startDistanceTimer = [this] { TimerEndDistance->start(); };
    hooks.latLonBox = [this](Tlimits& io) { return latLonBoxRunner ? latLonBoxRunner(io) : false; };
    hooks.hideHelpTip = [] { dialog_close_help(); };
    view_ = std::make_unique<ViewController>(state_, items_, std::move(hooks));

    latLonBoxRunner = [this](Tlimits& io) {
        TdialogLatLonBox dialog(this);
        auto& st = dialog.state();
        st.latLonBoxMode = 2;
        st.latLonBoxLimits = io;
        if (dialog.exec() != QDialog::Accepted) return false;
        io = dialog.state().latLonBoxLimits;
        return true;
    };
    helpContentsRunner = [] {
        if (TFormMarvikHelp* help = program_help_window()) help->show_help_contents();
    };
    aboutRunner = [this] {
        TaboutboxMARVIK about(this);
        about.exec();
    };
    build_ui();
    form_create();
    coastlines_ = std::make_unique<MapCoastlines>(*this);
}

MapWindow::~MapWindow() = default;

void MapWindow::build_ui()
{
    setWindowTitle("MARVIK Map");
    resize(488, 449);

    build_view_menu();
    build_coastlines_menu();
    build_options_and_help_menus();
    build_map_area();
    build_status_bar();
    build_position_popup();
    build_timers();
}

// The File menu (hidden until a program fills it) and the View menu.
void MapWindow::build_view_menu()
{
    menuFile = menuBar()->addMenu("&File");
    menuFile->setObjectName("menuFile");
    menuFile->menuAction()->setVisible(false);
    menuView = menuBar()->addMenu("&View");
    menuView->setObjectName("menuView");
    menuViewUndo = menuView->addAction("&Undo", [this] {
        view_->undo();
        sync_view_items();
    });
    menuView->addSeparator();
    menuViewZoom = menuView->addMenu("&Zoom");
    menuViewZoom->setObjectName("menuViewZoom");
    menuViewZoomMouse = menuViewZoom->addAction("Drag Box w/&Mouse", [this] {
        view_->arm_zoom_box();
        sync_view_items();
    });
    menuViewZoomDialog = menuViewZoom->addAction("&Dialog Lat/Lon Entry", [this] {
        view_->zoom_dialog();
        sync_view_items();
    });
    menuViewZoomOut = menuViewZoom->addAction("Zoom &Out", [this] {
        view_->zoom_out();
        sync_view_items();
    });
    menuViewMovePlot = menuView->addAction("&Move Plot", [this] {
        view_->arm_move_plot();
        sync_view_items();
    });
    menuViewLocatePos = menuView->addAction("&Locate Position", [this] {
        view_->locate_command();
        sync_view_items();
    });
    menuViewLocatePos->setCheckable(true);
    menuViewCalculateDistance = menuView->addAction("Calculate &Distance", [this] {
        view_->toggle_distance();
        sync_view_items();
    });
    menuViewCalculateDistance->setCheckable(true);
    menuView->addSeparator();
    menuViewWorld180180 = menuView->addAction("World (180-180)", [this] {
        view_->world_180();
        sync_view_items();
    });
    menuViewWorld0360 = menuView->addAction("World (0-360)", [this] {
        view_->world_360();
        sync_view_items();
    });
    menuViewOriginal = menuView->addAction("&Original", [this] {
        view_->original();
        sync_view_items();
    });
    for (QAction* a : {menuViewWorld180180, menuViewWorld0360, menuViewOriginal}) a->setCheckable(true);
    menuView->addSeparator();
    menuViewImportBounds = menuView->addAction("Import &Boundaries");
    menuViewImportBounds->setCheckable(true);
    menuView->addSeparator();
    menuViewResizeWindow = menuView->addAction("Resize Window (pixels)", [this] { resize_window_command(); });
    menuViewMovePlotImage = menuView->addAction("Move Plot Image in Plot Area", [this] {
        view_->move_plot_image();
        sync_view_items();
    });
    connect(menuViewImportBounds, &QAction::triggered, this, [this] {
        if (importBoundsHandler) importBoundsHandler();
    });
    name_actions({{menuViewUndo, "menuViewUndo"},
                  {menuViewZoomMouse, "menuViewZoomMouse"},
                  {menuViewZoomDialog, "menuViewZoomDialog"},
                  {menuViewZoomOut, "menuViewZoomOut"},
                  {menuViewMovePlot, "menuViewMovePlot"},
                  {menuViewLocatePos, "menuViewLocatePos"},
                  {menuViewCalculateDistance, "menuViewCalculateDistance"},
                  {menuViewWorld180180, "menuViewWorld180180"},
                  {menuViewWorld0360, "menuViewWorld0360"},
                  {menuViewOriginal, "menuViewOriginal"},
                  {menuViewImportBounds, "menuViewImportBounds"},
                  {menuViewResizeWindow, "menuViewResizeWindow"},
                  {menuViewMovePlotImage, "menuViewMovePlotImage"}});
}

void MapWindow::build_coastlines_menu()
{
    menuCoastlines = menuBar()->addMenu("&Coastlines+");
    menuCoastlines->setObjectName("menuCoastlines");
    auto coast = [this](const char* text, CoastMenuItem item) {
        QAction* a = menuCoastlines->addAction(text, [this, item] { coastlines_click(item); });
        a->setCheckable(true);
        return a;
    };
    menuCoastlinesMARVIK = coast("&MARVIK &Coastlines", CoastMenuItem::Marvik);
    menuCoastlinesGSHHS = coast("&GSHHS Shorelines, WDB2 Rivers/Political", CoastMenuItem::Gshhs);
    menuCoastlinesImportSHP = coast("Import Coast &Shapefile(s)", CoastMenuItem::ImportShp);
    menuCoastlinesImportASCII = coast("Import &ASCII Coastline", CoastMenuItem::ImportAscii);
    menuCoastlinesNone = coast("&None", CoastMenuItem::None);
    menuCoastlines->addSeparator();
    menuExcludeWDB2 = coast("Exclude WDB2 Rivers and Political Bounds", CoastMenuItem::ExcludeWdb2);
    name_actions({{menuCoastlinesMARVIK, "menuCoastlinesMARVIK"},
                  {menuCoastlinesGSHHS, "menuCoastlinesGSHHS"},
                  {menuCoastlinesImportSHP, "menuCoastlinesImportSHP"},
                  {menuCoastlinesImportASCII, "menuCoastlinesImportASCII"},
                  {menuCoastlinesNone, "menuCoastlinesNone"},
                  {menuExcludeWDB2, "menuExcludeWDB2"}});
}

void MapWindow::build_options_and_help_menus()
{
    menuOptions = menuBar()->addMenu("&Options");
    menuOptions->setObjectName("menuOptions");
    menuHelp = menuBar()->addMenu("&Help");
    menuHelp->setObjectName("menuHelp");
    menuHelpHelp = menuHelp->addAction("&Help", [this] {
        if (helpContentsRunner) helpContentsRunner();
    });
    menuHelpAbout = menuHelp->addAction("&About", [this] {
        if (aboutRunner) aboutRunner();
    });
    name_actions({{menuHelpHelp, "menuHelpHelp"}, {menuHelpAbout, "menuHelpAbout"}});
}

// The speed buttons above the plot area with the map image in it.
void MapWindow::build_map_area()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    speedStrip_ = new SpeedButtonStrip(central);
    QWidget* panelSpeedButtons = speedStrip_->panel();
    auto* row = new QHBoxLayout(panelSpeedButtons);
    row->setContentsMargins(4, 2, 4, 2);
    auto button = [&](const char* name, const char* text, const char* hint, std::function<void()> run) {
        auto* b = new QToolButton(panelSpeedButtons);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(false);
        connect(b, &QToolButton::clicked, this, [this, run] {
            run();
            sync_view_items();
        });
        row->addWidget(b);
        return b;
    };
    sbuttonZoom = button("sbuttonZoom", "Zoom", "Zoom-In", [this] { view_->arm_zoom_box(); });
    sbuttonZoomOut = button("sbuttonZoomOut", "Out", "Zoom-Out", [this] { view_->zoom_out(); });
    sbuttonViewUndo = button("sbuttonViewUndo", "Undo", "Undo Last View", [this] { view_->undo(); });
    sbuttonMovePlot = button("sbuttonMovePlot", "Move", "Move Plot", [this] { view_->arm_move_plot(); });
    sbuttonLocatePos = button("sbuttonLocatePos", "Locate", "Locate Lat/Lon Position",
                              [this] { view_->locate_command(); });
    sbuttonCalculateDistance = button("sbuttonCalculateDistance", "Distance", "Calculate Distance between pts",
                                      [this] { view_->toggle_distance(); });
    sbuttonLocatePos->setCheckable(true);
    sbuttonCalculateDistance->setCheckable(true);
    row->addStretch(1);
    column->addWidget(speedStrip_);
    plotArea = new QWidget(central);
    plotArea->setObjectName("plotArea");
    plotArea->setAutoFillBackground(true);
    QPalette pal = plotArea->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    plotArea->setPalette(pal);
    column->addWidget(plotArea, 1);
    imageMap_ = new MapImage(*this, plotArea);
    setCentralWidget(central);
}

// The position and hint panes.
void MapWindow::build_status_bar()
{
    statusbarPos = new StatusPane(this);
    statusbarPos->setObjectName("statusbarPos");
    statusbarPos->setFixedWidth(216);
    statusbarPos->setStyleSheet("font-weight: bold; color: black;");
    statusbarHint = new HintLabel(this);
    statusbarHint->setObjectName("statusbarHint");
    // A long hint is shortened with "..." at the window's edge rather than
    // widening it; its whole text is the label's tool tip.
    statusbarHint->setMinimumWidth(1);
    statusbarHint->setStyleSheet("font-weight: bold; color: rgb(128,0,0);");
    statusBar()->setFixedHeight(30);
    statusBar()->addWidget(statusbarPos);
    statusBar()->addWidget(statusbarHint, 1);
}

// The position-format popup of the map image.
void MapWindow::build_position_popup()
{
    imageMap_->setContextMenuPolicy(Qt::ActionsContextMenu);
    popupDegMinSec = new QAction("Show Deg,Min,Sec", imageMap_);
    popupDegDec = new QAction("Show Decimal Deg", imageMap_);
    popupDegMinSec->setCheckable(true);
    popupDegDec->setCheckable(true);
    name_actions({{popupDegMinSec, "popupDegMinSec"}, {popupDegDec, "popupDegDec"}});
    connect(popupDegMinSec, &QAction::triggered, this, [this] {
        state_.latLonFormat = 2;
        popupDegMinSec->setChecked(true);
        popupDegDec->setChecked(false);
    });
    connect(popupDegDec, &QAction::triggered, this, [this] { show_decimal_degrees(); });
    imageMap_->addAction(popupDegMinSec);
    imageMap_->addAction(popupDegDec);
}

// The distance command's end and the waits of a resize or move.
void MapWindow::build_timers()
{
    // Named, so that a test can wait until the window has nothing left to do.
    TimerEndDistance = new QTimer(this);
    TimerEndDistance->setObjectName("TimerEndDistance");
    TimerEndDistance->setInterval(200);
    TimerEndDistance->setSingleShot(true);
    connect(TimerEndDistance, &QTimer::timeout, this, [this] {
        TimerEndDistance->stop();
        view_->distance_timer_fired();
        sync_view_items();
    });

    sizeMoveTimer_ = new QTimer(this);
    sizeMoveTimer_->setObjectName("sizeMoveTimer");
    sizeMoveTimer_->setSingleShot(true);
    sizeMoveTimer_->setInterval(sizeMoveQuietMs);
    connect(sizeMoveTimer_, &QTimer::timeout, this, [this] { end_size_move(); });
    stateSizeTimer_ = new QTimer(this);
    stateSizeTimer_->setObjectName("stateSizeTimer");
    stateSizeTimer_->setSingleShot(true);
    stateSizeTimer_->setInterval(stateSizeWaitMs);
    connect(stateSizeTimer_, &QTimer::timeout, this, [this] { state_size_arrived(); });
}

void MapWindow::form_create()
{
    if (behaviour_ == SizeBehaviour::A && state_.formCreateDone) return;

    auto& st = suite_settings();
    BoxWarnings told(MsgKind::Plain);
    if (!open_suite_ini(true, &told))
        plain_box("No MARVIK Initialization File found.\nMARVIK Software Suite Not Installed.");

    const QSize screen = screen_size();
    WindowRect r = window_placement(ini_read_int("Position", "MVMAP_TOP", -1),
                                    ini_read_int("Position", "MVMAP_LEFT", -1),
                                    ini_read_int("Position", "MVMAP_WIDTH", -1),
                                    ini_read_int("Position", "MVMAP_HEIGHT", -1), screen.width(), screen.height());
    move(r.left, r.top);
    resize(r.width, r.height);
    startChoices_.placement = r;

    popupDegMinSec->setChecked(true);
    popupDegDec->setChecked(false);
    items_.undoEnabled = false;
    disable_view_items();

    // Without a role in the file the user is a public one, in both
    // behaviours and whatever form the trackline source takes: an installed
    // suite names its archive by a file:// address, and the in-house role
    // (non-public data, help-tip saving, interpolation) is given only by a
    // USER=zqm someone wrote.
    std::string user = ini_string("General", "USER", "");
    if (user.empty()) {
        user = "user";
        ini_set_string("General", "USER", user);
        ini_flush();
    }
    st.userRole = user;

    st.softwareFolder = ini_string("Path", "SOFTWARE", get_program_dir());
    st.logsFolder = ini_string("Path", "LOGS", st.softwareFolder);
    st.helpFolder = ini_string("Path", "HELP", with_trailing_delim(st.softwareFolder + "help"));
    std::error_code ec;
    const std::string current = with_trailing_delim(std::filesystem::current_path(ec).string());
    st.workFolder = ini_string("Path", "WORK", current);
    if (is_folder(st.workFolder)) {
        if (path_is_writable(st.workFolder)) std::filesystem::current_path(st.workFolder, ec);
        else
            st.workFolder = current;
    }
    st.assimFolder = ini_string("Path", "ASSIM", st.workFolder);
    st.searchFolder = ini_string("Path", "SEARCH", st.workFolder);
    st.volDirFolder = ini_string("Path", "VOLDIR", st.workFolder);
    const std::string appDataDefault = behaviour_ == SizeBehaviour::A
                                           ? st.softwareFolder
                                           : with_trailing_delim(st.specialFolders.userAppDataFolder + "MARVIK-NG");
    st.appDataFolder = ini_string("Path", "APPDATA", appDataDefault);

    if (behaviour_ == SizeBehaviour::A) {
        // The maker's public trackline site.
        st.zqmTracklineRoot = ini_string("Path", "ZQM_TRACKLINE",
                                         "https://www.ngdc.noaa.gov/mgg/geodas/trackline.html");
        std::string common = ini_string("Path", "ZQMCOMMONAPPDATA", st.zqmTracklineRoot);
        if (!is_folder(common)) common = st.appDataFolder;
        st.zqmCommonAppDataFolder = common;
    }

    state_.useCoastSetting = ini_string("Options", "USECOAST", "");
    st.useCoastSetting = state_.useCoastSetting;
    userName_ = get_user_name();
    state_.formCreateDone = true;
    state_.coastFileList.clear();
    sync_view_items();
}

void MapWindow::form_show()
{
    state_.lastDrawnStyle = lsNONE;
    for (QAction* a : {menuCoastlinesMARVIK, menuCoastlinesGSHHS, menuCoastlinesImportSHP, menuCoastlinesImportASCII,
                       menuCoastlinesNone})
        a->setChecked(false);
    // As if the user chose the items: their check marks follow.
    if (ini_string("Options", "EXCLUDEWDB2", "NO") == "YES" && !menuExcludeWDB2->isChecked())
        menuExcludeWDB2->trigger();
    const std::string useCoast = use_coast_or_default(state_.useCoastSetting, coastlines_->layers());
    if (useCoast == "MARVIK") menuCoastlinesMARVIK->trigger();
    else if (useCoast == "GSHHS")
        menuCoastlinesGSHHS->trigger();
    show_coast_source(state_.coastType);
    startChoices_.useCoast = use_coast_word(state_.coastType);
    startChoices_.excludeWdb2 = menuExcludeWDB2->isChecked();
}

WindowChoices MapWindow::current_choices() const
{
    WindowChoices now;
    if (windowState() == Qt::WindowNoState) now.placement = WindowRect{pos().x(), pos().y(), width(), height()};
    now.useCoast = use_coast_word(state_.coastType);
    now.excludeWdb2 = menuExcludeWDB2->isChecked();
    return now;
}

void MapWindow::form_close()
{
    dialog_close_help();
    state_.lastDrawnStyle = lsNONE;
    const auto& st = suite_settings();
    if (!st.suiteIniPath.empty()) {
        // Only what the user changed in this window: another program may
        // have saved its own choice since this one started.
        const WindowChoices now = current_choices();
        const std::vector<SettingWrite> writes = changed_window_settings(startChoices_, now);
        for (const SettingWrite& w : writes) ini_set_string(w.section, w.key, w.value);
        if (!writes.empty()) ini_flush();
        startChoices_ = now;
    }
    if (closeLayers) closeLayers();
    state_.coastFileList.clear();
}

void MapWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        form_show();
        // The geometry events of the first show are the window opening, not
        // the user moving it.
        ignore_geometry_for(sizeMoveQuietMs);
    }
}

void MapWindow::closeEvent(QCloseEvent* e)
{
    form_close();
    QMainWindow::closeEvent(e);
}

void MapWindow::coastlines_click(CoastMenuItem item)
{
    if (coastlinesHandler) coastlinesHandler(item);
}

bool MapWindow::call_draw_map(TuserMapType reason) { return program_ ? program_->draw_map(reason) : false; }

// ---------------------------------------------------------------- drawing

void MapWindow::keep_map_clear_of(QWidget* tool)
{
    if (tool) keptClear_.emplace_back(tool);
}

PlotArea MapWindow::map_plot_area() const
{
    // Only a maximized window, which leaves the tool windows no room beside
    // it; a window the user sized and placed is drawn as it stands.
    if (!(windowState() & Qt::WindowMaximized) || !screen()) return PlotArea{0, plotArea->width(), plotArea->height()};
    // Its new size can come before its new place: it spans the screen's
    // free area, whatever place Qt still has for it.
    QRect area(plotArea->mapToGlobal(QPoint(0, 0)), plotArea->size());
    area.moveLeft(screen()->availableGeometry().left() + plotArea->mapTo(this, QPoint(0, 0)).x());
    int covered = 0;
    for (const QPointer<QWidget>& tool : keptClear_) {
        if (!tool || !tool->isVisible() || tool->isMinimized()) continue;
        const QRect g = tool->frameGeometry();
        if (g.intersects(area) && g.center().x() > area.center().x())
            covered = std::max(covered, area.right() - g.left() + 1);
    }
    // A tool window over most of the map leaves it where it is: the map
    // would be too small to use beside it.
    if (covered > area.width() / 2) covered = 0;
    return PlotArea{0, area.width() - covered, area.height()};
}

bool MapWindow::draw_map_setup()
{
    const PlotArea area = map_plot_area();
    const bool ok = drawing_.setup(area);
    drawnArea_ = plotArea->size();
    if (ok) {
        const FrameLayout& f = drawing_.layout();
        imageMap_->setGeometry(f.imageLeft, f.imageTop, f.imageWidth, f.imageHeight);
    }
    return ok;
}

void MapWindow::draw_map_finish()
{
    drawing_.finish(imageMap_->picture());
    imageMap_->update();
}

Canvas& MapWindow::image_canvas() { return imageMap_->canvas(); }

void MapWindow::clear_map()
{
    state_.tools.drop_view_click();
    state_.locateActive = false;
    state_.moveImageArmed = false;
    imageMap_->picture() = QImage();
    imageMap_->update();
    update();
}

bool MapWindow::locate_position(LocateCaller caller)
{
    bool r = view_->locate_position(caller);
    sync_view_items();
    return r;
}

bool MapWindow::draw_sounding_pointer(int x, int y, const std::string& pointertype, int pixper)
{
    bool r = marvik::draw_sounding_pointer(image_canvas(), x, y, pointertype, pixper);
    imageMap_->update();
    return r;
}

void MapWindow::enable_view_items()
{
    view_->enable_view_items();
    sync_view_items();
}

void MapWindow::disable_view_items()
{
    view_->disable_view_items();
    sync_view_items();
}

void MapWindow::end_distance()
{
    view_->end_distance();
    menuViewCalculateDistance->setChecked(false);
    sbuttonCalculateDistance->setChecked(false);
}

void MapWindow::show_decimal_degrees()
{
    state_.latLonFormat = 1;
    popupDegDec->setChecked(true);
    popupDegMinSec->setChecked(false);
}

// ---------------------------------------------------------------- for the program windows

QMenu* MapWindow::menu(MapMenu which) const
{
    switch (which) {
    case MapMenu::File: return menuFile;
    case MapMenu::View: return menuView;
    case MapMenu::Coastlines: return menuCoastlines;
    case MapMenu::Options: return menuOptions;
    case MapMenu::Help: return menuHelp;
    }
    return nullptr;
}

void MapWindow::insert_menu(QMenu* m, MapMenu before) { menuBar()->insertMenu(menu(before)->menuAction(), m); }

QWidget* MapWindow::speed_button_panel() const { return speedStrip_->panel(); }

void MapWindow::compact_speed_buttons()
{
    // The font of the panel, which its buttons take, not a style sheet: a
    // style sheet's style costs the start about two milliseconds, and the
    // buttons' widths are set from their captions (SpeedButtonStrip), so
    // the sheet's padding showed nowhere.
    QWidget* panel = speedStrip_->panel();
    QFont small = panel->font();
    small.setPointSize(8);
    panel->setFont(small);
    panel->layout()->setSpacing(1);
}

void MapWindow::name_help_items(const QString& help, const QString& about, const QKeySequence& helpKey)
{
    menuHelpHelp->setText(help);
    menuHelpHelp->setShortcut(helpKey);
    menuHelpAbout->setText(about);
}

void MapWindow::after_move_plot(QObject* context, std::function<void()> f)
{
    connect(menuViewMovePlot, &QAction::triggered, context, f);
    connect(sbuttonMovePlot, &QToolButton::clicked, context, f);
}

void MapWindow::add_map_popup_items(const QList<QAction*>& items) { imageMap_->insertActions(popupDegMinSec, items); }

void MapWindow::set_hint(const QString& text) { statusbarHint->setText(text); }

void MapWindow::clear_status()
{
    statusbarPos->clear();
    statusbarHint->clear();
}

void MapWindow::show_coast_source(int t)
{
    menuCoastlinesNone->setChecked(t == 0);
    menuCoastlinesMARVIK->setChecked(t >= 1 && t <= 4);
    menuCoastlinesGSHHS->setChecked(t == 5);
    menuCoastlinesImportSHP->setChecked(t == 10);
    menuCoastlinesImportASCII->setChecked(t >= asciiUndetected && t <= asciiMapgen);
}

bool MapWindow::wdb2_excluded() const { return menuExcludeWDB2->isChecked(); }

void MapWindow::show_bounds_imported(bool imported) { menuViewImportBounds->setChecked(imported); }

QSize MapWindow::plot_area_size() const { return plotArea->size(); }

void MapWindow::sync_view_items()
{
    const ViewItems& v = items_;
    for (QAction* a :
         {menuViewZoom->menuAction(), menuViewMovePlot, menuViewLocatePos, menuViewCalculateDistance,
          menuViewResizeWindow, menuViewMovePlotImage, menuViewOriginal, menuViewWorld180180, menuViewWorld0360})
        a->setEnabled(v.viewItemsEnabled);
    for (QToolButton* b : {sbuttonZoom, sbuttonZoomOut, sbuttonMovePlot, sbuttonLocatePos, sbuttonCalculateDistance})
        b->setEnabled(v.viewItemsEnabled);
    menuViewUndo->setEnabled(v.undoEnabled);
    sbuttonViewUndo->setEnabled(v.undoEnabled);
    menuViewOriginal->setChecked(v.originalChecked);
    menuViewWorld180180->setChecked(v.world180Checked);
    menuViewWorld0360->setChecked(v.world360Checked);
    menuViewCalculateDistance->setChecked(v.distanceDown);
    sbuttonCalculateDistance->setChecked(v.distanceDown);
    menuViewLocatePos->setChecked(v.locateDown);
    sbuttonLocatePos->setChecked(v.locateDown);
}

// ---------------------------------------------------------------- mouse

void MapWindow::image_mouse_down(int x, int y, MouseButton b)
{
    view_->mouse_down(x, y, b);
    sync_view_items();
    if (onMouseDown) onMouseDown(x, y, b);
    state_.tools.end_press();
}

void MapWindow::image_mouse_move(int x, int y, bool held)
{
    view_->mouse_move(x, y, held);
    if (onMouseMove) onMouseMove(x, y);
}

void MapWindow::image_mouse_up(int x, int y)
{
    view_->mouse_up(x, y);
    sync_view_items();
    if (onMouseUp) onMouseUp(x, y);
}

void MapWindow::image_double_click()
{
    view_->double_click();
    if (onDoubleClick) onDoubleClick();
}

// ---------------------------------------------------------------- size and move

void MapWindow::resize_window_command()
{
    const QSize screen = screen_size();
    int w = 0, h = 0;
    if (!ask_window_size(width(), height(), screen.width(), screen.height(), w, h)) return;
    // A size set by the program is no user drag: it sends a plain size
    // message, never the end of a move loop.
    ignore_geometry_for(sizeMoveQuietMs);
    resize(w, h);
    sizeHandler_.size_message(SizeKind::Restored);
}

bool MapWindow::settled() const
{
    const bool ignoring = ignoreClock_.isValid() && ignoreClock_.elapsed() < ignoreMs_;
    return !ignoring && !sizeMoveTimer_->isActive() && !stateSizeTimer_->isActive() && !TimerEndDistance->isActive();
}

void MapWindow::ignore_geometry_for(int ms)
{
    ignoreMs_ = ms;
    ignoreClock_.start();
}

void MapWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    // The resize that comes with a state change is part of it.
    ignore_geometry_for(sizeMoveQuietMs);
    if (inLoop_) {
        sizeMoveTimer_->stop();
        inLoop_ = false;
    }
    stateSizeTimer_->stop();
    stateSizePending_ = false;
    const bool fromMaximized = static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized;
    restoreTo_ = windowState() == Qt::WindowNoState && fromMaximized ? normalGeometry_ : QRect();
    if (windowState() & Qt::WindowMinimized) {
        sizeHandler_.size_message(SizeKind::Minimized);
        return;
    }
    pendingKind_ = windowState() & Qt::WindowMaximized ? SizeKind::Maximized : SizeKind::Restored;
    // A window manager tells the new state first and gives the new size
    // after it (on Qt's offscreen platform the size comes at once): the map
    // is drawn when the size is there. A state change that brings no new
    // size (a restore after a minimize) draws when the wait is over.
    if (plotArea->size() != drawnArea_ || state_.lastDrawnStyle == lsNONE) {
        sizeHandler_.size_message(pendingKind_);
        return;
    }
    stateSizePending_ = true;
    stateSizeTimer_->start();
}

void MapWindow::state_size_arrived()
{
    if (!stateSizePending_) return;
    stateSizePending_ = false;
    stateSizeTimer_->stop();
    // The moves and sizes that follow it are still the state change.
    ignore_geometry_for(sizeMoveQuietMs);
    sizeHandler_.size_message(pendingKind_);
}

void MapWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    geometry_event(true);
}

void MapWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    geometry_event(false);
}

void MapWindow::geometry_event(bool sizeChanged)
{
    if (stateSizePending_) {
        if (sizeChanged) state_size_arrived();
        return;
    }
    // A maximized window given another size (the window manager's second
    // thought, a screen that changed) is drawn at it.
    if (sizeChanged && shownOnce_ && isVisible() && (windowState() & Qt::WindowMaximized) &&
        !(windowState() & Qt::WindowMinimized) && plotArea->size() != drawnArea_) {
        sizeHandler_.size_message(SizeKind::Maximized);
        return;
    }
    // Qt tells of no move or resize loop: a run of size and move events in
    // the normal state counts as one, ending after a short quiet time.
    if (windowState() != Qt::WindowNoState) return;
    const bool landing = restore_landing();
    normalGeometry_ = geometry();
    if (landing || !shownOnce_ || !isVisible()) return;
    if (ignoreClock_.isValid() && ignoreClock_.elapsed() < ignoreMs_) return;
    if (!inLoop_) {
        inLoop_ = true;
        sizeHandler_.enter_size_move();
    }
    if (sizeChanged) sizeHandler_.size_message(SizeKind::Restored);
    sizeMoveTimer_->start();
}

// A restore takes the window back to where it stood before the maximize.
// On a busy desktop the window manager's last move or size that puts it
// there can come after the quiet time, and again: it is still the restore,
// not a drag of the user's, as long as the map already fits the plot area.
// Any other place or size ends the restore.
bool MapWindow::restore_landing()
{
    if (!restoreTo_.isValid()) return false;
    if (geometry() == restoreTo_ && plotArea->size() == drawnArea_) return true;
    restoreTo_ = QRect();
    return false;
}

void MapWindow::end_size_move()
{
    if (!inLoop_) return;
    inLoop_ = false;
    sizeHandler_.exit_size_move();
}

}  // namespace marvik
