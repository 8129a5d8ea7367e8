/*
 * Runs grid translations from the main window. The first show or the File menu passes a path to
 * translate(), which calls the commands with this window as their RastovaUi, so their dialogs,
 * status texts and progress come back here as calls before translate() returns. The commands and
 * both dialogs work on the one state in s_. While busy_ is set, a second open is turned away and a
 * close becomes a cancel request. The settings are read at the end of the constructor, and the
 * help set-up at the first show depends on them.
 */
#include "programs/rastova/rastova_window.h"

#include "foundation/gui/bar_progress.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "mapwindow/dialogs/grid_tool_dialog.h"
#include "programs/rastova/out_options_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace marvik::rastova {

TformRastova::TformRastova(const std::vector<std::string>& args, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("formRastova");
    setWindowTitle(programCaption);

    QMenu* file = menuBar()->addMenu("&File");
    menuFileOpen = file->addAction("&Open Grid File");
    file->addSeparator();
    menuFileExit = file->addAction("&Exit");
    QMenu* help = menuBar()->addMenu("&Help");
    menuHelpContents = help->addAction("Rastova &Help");
    help->addSeparator();
    menuHelpAbout = help->addAction("&About Rastova");

    auto* central = new QWidget(this);
    pbarTranslate = new QProgressBar(central);
    pbarTranslate->setObjectName("pbarTranslate");
    pbarTranslate->setFixedWidth(420);
    pbarTranslate->setValue(0);
    buttonCancel = new QPushButton("Cancel", central);
    buttonCancel->setObjectName("buttonCancel");
    buttonCancel->setEnabled(false);
    auto* col = new QVBoxLayout(central);
    col->setContentsMargins(8, 8, 8, 4);
    col->addWidget(pbarTranslate);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttonCancel);
    row->addStretch();
    col->addLayout(row);
    setCentralWidget(central);
    statusbarMain = statusBar();
    statusbarMain->setObjectName("statusbarMain");
    statusbarMain->setSizeGripEnabled(false);
    statusbarMain->showMessage(programCaption);

    progress_ = std::make_unique<BarProgress>(pbarTranslate);
    // The about box and the two dialogs are made when first wanted, not
    // before the window's first paint.
    aboutRunner = [this] { aboutBox()->exec(); };

    connect(menuFileOpen, &QAction::triggered, this, [this] { menuFileOpenClick(); });
    connect(menuFileExit, &QAction::triggered, this, [this] { close(); });
    connect(menuHelpContents, &QAction::triggered, this, [this] { menuHelpClick(); });
    connect(menuHelpAbout, &QAction::triggered, this, [this] { menuAboutClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { buttonCancelClick(); });

    // Caught here, a failure still leaves a fully constructed window, so main can ask created()
    // and end the program in the normal way.
    try {
        rastova_create(s_, args);
        created_ = true;
    } catch (const std::exception& e) {
        error_box(std::string("RASTOVA FATAL ERROR!\n") + message_of(e), programCaption);
    }
}

// Defined here because the header only declares BarProgress, and the unique_ptr needs the complete
// type to delete it.
TformRastova::~TformRastova() = default;

TaboutboxMARVIK* TformRastova::aboutBox()
{
    if (!aboutbox_) {
        aboutbox_ = new TaboutboxMARVIK(this);
        // The version text exists only from the first show on. A box made earlier stays without
        // its captions until setUpSharedWindows adds them.
        if (shown_) caption_about_box();
    }
    return aboutbox_;
}

void TformRastova::caption_about_box()
{
    aboutbox_->setWindowTitle("About MARVIK-NG Rastova");
    aboutbox_->labelProgramName->setText(programCaption);
    aboutbox_->labelVersion->setText(qs(aboutVersion_));
}

void TformRastova::fitToContents()
{
    const QFontMetrics fm(font());
    // The factor is rounded to a whole number of at least 1: 96 dpi gives 1.33 and so 1, 120 dpi
    // gives 1.67 and so 2. With a 9 point font the text part of the height is then 18 or 36
    // pixels.
    const int dpiFactor = std::max(1, static_cast<int>(std::lround(logicalDpiY() / 72.0)));
    const int client = font().pointSize() * dpiFactor * 2 + pbarTranslate->sizeHint().height() +
                       buttonCancel->sizeHint().height() + statusbarMain->sizeHint().height() + 6;
    // The 16 covers the layout's left and right margins of 8, so the 420 pixel bar gives a window
    // 436 wide.
    setFixedSize(pbarTranslate->width() + 16, client + menuBar()->sizeHint().height());
}

void TformRastova::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Hiding and showing the window again brings further show events; the flag keeps the set-up
    // and the start-up grid to the first one.
    if (shown_) return;
    shown_ = true;
    fitToContents();
    setUpSharedWindows();
    // The first translation opens dialogs of its own: it starts once the
    // window is up.
    QTimer::singleShot(0, this, [this] { formShow(); });
}

void TformRastova::setUpSharedWindows()
{
    const std::string version = suite_settings().suiteIni
                                    ? suite_settings().suiteIni->read_string("General", "VERSION", "?")
                                    : std::string("?");
    // An empty VERSION entry reads the same as a missing settings file: "Version ?".
    aboutVersion_ = "Version " + (version.empty() ? std::string("?") : version);
    if (aboutbox_) caption_about_box();
    // Help pages and tips from [Path] HELP, by default "help" beside the programs.
    const std::string help = s_.helpPath.empty() ? suite_program_path(s_, "help") : s_.helpPath;
    set_program_help(with_trailing_delim(help), "rv");
}

void TformRastova::formShow()
{
    // With no grid from the start-up the window just waits for the File menu.
    if (s_.gridInputFile.empty()) return;
    translate(s_.gridInputFile, OpenFrom::Show);
}

void TformRastova::translate(const std::string& path, OpenFrom from)
{
    // Set before the commands run, because their dialogs and progress steps let events through,
    // and a close or another open may arrive in the middle of the work.
    busy_ = true;
    menuFileOpen->setEnabled(false);
    bool closeNow = false;
    try {
        open_and_translate(s_, *this, path, from);
    } catch (const std::exception& e) {
        const std::string msg = message_of(e);
        beep();
        if (from == OpenFrom::Show) {
            error_box(msg, programCaption);
            // At start-up any error closes the window if a grid was named on the command line;
            // otherwise, as from the menu, only a message that begins with "FATAL" does. The rfind
            // from position 0 matches at the very start and nowhere else.
            closeNow = s_.commandLineGiven || msg.rfind("FATAL", 0) == 0;
        } else {
            error_box("Rastova\n" + msg, programCaption);
            closeNow = msg.rfind("FATAL", 0) == 0;
        }
    }
    // Reached after success and after a caught error alike, so Cancel and the menu return to their
    // idle state either way.
    set_cancel_enabled(false);
    menuFileOpen->setEnabled(true);
    busy_ = false;
    // The close is queued until control is back in the event loop. busy_ has to be false by then,
    // or closeEvent would refuse it.
    if (closeNow) QTimer::singleShot(0, this, [this] { close(); });
}

void TformRastova::menuFileOpenClick()
{
    // The menu item is disabled during a translation, but this method is public and can also be
    // called directly.
    if (busy_) return;
    set_status("Open Grid File");
    FileChoice choice;
    choice.caption = "Open Grid File";
    choice.folder = s_.gridInputDir;
    choice.filter =
        "Binary Grid Files w/ .hdr Header (*.bil *.bin *.flt);;ESRI ASCII Grid Files (*.asc);;All Files (*)";
    const std::string path = prompts().choose_open_file(choice);
    // An empty path means the chooser was cancelled; the input grid in s_ is left as it was.
    if (path.empty()) {
        set_status("Open Grid Canceled");
        return;
    }
    translate(path, OpenFrom::Menu);
}

void TformRastova::menuHelpClick()
{
    if (TFormMarvikHelp* help = program_help_window()) help->show_help_contents();
}

void TformRastova::menuAboutClick()
{
    // Calling an empty std::function throws, hence the test.
    if (aboutRunner) aboutRunner();
}

void TformRastova::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        dialog_show_help("h_rv");
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TformRastova::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        // A translation runs under this window: stop it first; the window
        // closes when the user asks again.
        s_.request_cancel();
        event->ignore();
        return;
    }
    // Done only when the window really closes; a close refused above leaves the settings file open
    // for the running translation.
    close_suite_ini();
    QMainWindow::closeEvent(event);
}

bool TformRastova::choose_grid_format(TdataFormat& chosen)
{
    // Only the two grid kinds are offered.
    MarvikDialog d(this);
    d.setWindowTitle("Choose Format of Input Grid file.");
    auto* kinds = new RadioGroup("Format of Data File", &d);
    kinds->setItems({"ESRI ASCII Raster Grid Format", "Binary  Raster Grid Format"});
    auto* ok = new QPushButton("OK", &d);
    auto* cancel = new QPushButton("Cancel", &d);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* col = new QVBoxLayout(&d);
    col->addWidget(kinds);
    col->addLayout(buttons);
    connect(ok, &QPushButton::clicked, &d, [&] {
        // No choice has been made yet: the dialog stays open, so an accepted one has index 0 for
        // ASCII or 1 for binary, and `chosen` is written only then.
        if (kinds->itemIndex() < 0) {
            beep();
            error_box("Stop! Choose Data Format!", "Format of Data File");
            return;
        }
        d.accept();
    });
    connect(cancel, &QPushButton::clicked, &d, [&] { d.reject(); });
    if (d.exec() != QDialog::Accepted) return false;
    chosen = kinds->itemIndex() == 0 ? dfASCIIGRID : dfBINARYGRID;
    return true;
}

// The argument is not read: the dialog is built over s_.grid, so callers must pass that same
// object. It is made once, and the window as its parent deletes it.
bool TformRastova::show_grid_tool(GridToolState&)
{
    if (!dialogGridTool_) dialogGridTool_ = new TdialogGridTool(s_.grid, this);
    return dialogGridTool_->exec() == QDialog::Accepted;
}

bool TformRastova::show_out_options(GridOutOptions&)
{
    // The dialog keeps a reference to the options it was built with, so reusing it is right only
    // while callers mean s_.outOptions.
    if (!dialogGridOutOptions_) dialogGridOutOptions_ = new TdialogGridOutOptions(s_.outOptions, this);
    return dialogGridOutOptions_->exec() == QDialog::Accepted;
}

void TformRastova::set_status(const std::string& text) { statusbarMain->showMessage(qs(text)); }

void TformRastova::set_cancel_enabled(bool enabled) { buttonCancel->setEnabled(enabled); }

// Each row loop restarts the same object, which the window owns; the reference is good for as long
// as the window lives.
Progress& TformRastova::start_progress(int rows)
{
    progress_->start(rows);
    return *progress_;
}

}  // namespace marvik::rastova
