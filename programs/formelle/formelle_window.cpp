/*
 * Runs the main window and answers the engine's questions through it. The Open menu item passes
 * the program state and the window itself, as the FormelleUi, to open_command, which calls back
 * into the choose_ methods, the status line and the progress bar. Dialogs are created on first use
 * and then kept, so each method sets the captions and modes it depends on before exec(). Set-up
 * that needs the version text or the help folder waits for the first show, and shown_ tells the
 * dialog makers whether that has happened.
 */
#include "programs/formelle/formelle_window.h"

#include "foundation/gui/choosers.h"
#include "foundation/gui/bar_progress.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/system.h"
#include "programs/formelle/formelle_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace marvik::formelle {

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("FormMain");
    setWindowTitle(programCaption);
    QMenu* file = menuBar()->addMenu("&File");
    menuFileOpen = file->addAction("&Open Data File(s)");
    file->addSeparator();
    menuFileExit = file->addAction("E&xit");
    QMenu* help = menuBar()->addMenu("&Help");
    menuHelpContents = help->addAction("Formelle &Help");
    menuHelpAbout = help->addAction("&About Formelle");

    auto* central = new QWidget(this);
    pbarTranslate = new QProgressBar(central);
    pbarTranslate->setObjectName("pbarTranslate");
    pbarTranslate->setFixedSize(300, 29);
    pbarTranslate->setValue(0);
    buttonCancel = new QPushButton("Cancel", central);
    buttonCancel->setObjectName("buttonCancel");
    buttonCancel->setEnabled(false);
    auto* col = new QVBoxLayout(central);
    col->setContentsMargins(8, 8, 8, 4);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(pbarTranslate);
    bar->addStretch();
    col->addLayout(bar);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttonCancel);
    row->addStretch();
    col->addLayout(row);
    col->addStretch();
    setCentralWidget(central);
    statusbarMain = statusBar();
    statusbarMain->setObjectName("statusbarMain");
    statusbarMain->setSizeGripEnabled(false);
    statusbarMain->showMessage(programCaption);
    // A provisional size; the first showEvent replaces it with one worked out from the widgets.
    setFixedSize(427, 201 + menuBar()->sizeHint().height());

    progress_ = std::make_unique<BarProgress>(pbarTranslate);
    // The about box and the dialogs are made when first wanted, not before
    // the window's first paint.
    aboutRunner = [this] { aboutBox()->exec(); };

    connect(menuFileOpen, &QAction::triggered, this, [this] { menuFileOpenClick(); });
    connect(menuFileExit, &QAction::triggered, this, [this] { close(); });
    connect(menuHelpContents, &QAction::triggered, this, [this] { menuHelpClick(); });
    connect(menuHelpAbout, &QAction::triggered, this, [this] { menuAboutClick(); });

    // The exception is caught here so that construction completes and the caller can ask created()
    // afterwards.
    try {
        formelle_create(s_);
        created_ = true;
    } catch (const std::exception& e) {
        error_box(std::string("MARVIK FORMELLE FATAL ERROR!") + CRLF + message_of(e), programCaption);
    }
}

// Defaulted here rather than in the header because the unique_ptr to BarProgress needs the
// complete class to delete it, and the header only declares that class.
TFormMain::~TFormMain() = default;

TaboutboxMARVIK* TFormMain::aboutBox()
{
    if (!aboutbox_) {
        aboutbox_ = new TaboutboxMARVIK(this);
        // The caption needs aboutVersion_, which the first show fills in. A box made earlier is
        // captioned by setUpSharedWindows, so either order ends with the texts in place.
        if (shown_) caption_about_box();
    }
    return aboutbox_;
}

TdialogMyListBox* TFormMain::listDialog()
{
    if (!dialogMyListBox_) {
        dialogMyListBox_ = new TdialogMyListBox(this);
        // A dialog made before the first show is set up by setUpSharedWindows instead. Set-up
        // empties the list, so it must come before any items are added.
        if (shown_) set_up_list_dialog();
    }
    return dialogMyListBox_;
}

TdialogShapeFileOptions* TFormMain::optionsDialog()
{
    if (!dialogShapeFileOptions_) dialogShapeFileOptions_ = new TdialogShapeFileOptions(this);
    return dialogShapeFileOptions_;
}

TdialogMyRadioGroup& TFormMain::radio_dialog()
{
    if (!dialogMyRadioGroup_) dialogMyRadioGroup_ = new TdialogMyRadioGroup(this);
    return *dialogMyRadioGroup_;
}

TdialogDataType& TFormMain::data_type_dialog()
{
    if (!dialogDataType_) dialogDataType_ = new TdialogDataType(this);
    return *dialogDataType_;
}

TdialogDataType88T& TFormMain::data_type88_dialog()
{
    if (!dialogDataType88T_) dialogDataType88T_ = new TdialogDataType88T(this);
    return *dialogDataType88T_;
}

TdialogChooseUnits& TFormMain::units_dialog()
{
    if (!dialogChooseUnits_) dialogChooseUnits_ = new TdialogChooseUnits(this);
    return *dialogChooseUnits_;
}

void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_) return;
    // Set before the set-up below, so that a later show does not repeat it and dialogs made from
    // now on are set up at once.
    shown_ = true;
    // Sized to its contents on the first show: the bar's width, and room
    // for the bar, the button and the status line below the menu.
    const int dpiFactor = std::max(1, static_cast<int>(std::lround(logicalDpiY() / 72.0)));
    // The first term leaves room of two font heights. With a 9 point font at 96 dpi the factor is
    // 96 / 72 = 1.33, rounded to 1, which gives 18 pixels; at 144 dpi it is 2 and gives 36.
    const int client = 2 * font().pointSize() * dpiFactor + pbarTranslate->height() +
                       buttonCancel->sizeHint().height() + statusbarMain->sizeHint().height();
    // The 16 pixels are the left and right margins of 8 set on the central layout, so a bar 300
    // wide gives a window 316 wide.
    setFixedSize(pbarTranslate->width() + 16, client + menuBar()->sizeHint().height());
    try {
        setUpSharedWindows();
    } catch (const std::exception& e) {
        beep();
        error_box(message_of(e), programCaption);
        // Only a message that begins with FATAL closes the window; the word further on in the text
        // does not count. After other errors the window stays open.
        if (std::string(message_of(e)).rfind("FATAL", 0) == 0) close();
    }
}

void TFormMain::setUpSharedWindows()
{
    const std::string version = suite_settings().suiteIni
                                    ? suite_settings().suiteIni->read_string("General", "VERSION", "?")
                                    : std::string("?");
    // A missing settings file and an empty version entry both end up as a question mark.
    aboutVersion_ = "MARVIK Version " + (version.empty() ? std::string("?") : version);
    if (aboutbox_) caption_about_box();
    const std::string help = s_.helpFolder.empty() ? with_trailing_delim(get_program_dir()) + "help" : s_.helpFolder;
    set_program_help(with_trailing_delim(help), "fl");
    if (dialogMyListBox_) set_up_list_dialog();
}

// Needs aboutbox_ to exist and aboutVersion_ to be set; both callers check the first and run after
// the second.
void TFormMain::caption_about_box()
{
    aboutbox_->setWindowTitle("About MARVIK-NG Formelle");
    aboutbox_->labelProgramName->setText("MARVIK-NG Formelle");
    aboutbox_->labelVersion->setText(qs(aboutVersion_));
    aboutbox_->LabelAppVersion->setText(qs("Formelle Version " + get_file_version_str("", "%d.%d.%d.%d")));
}

void TFormMain::set_up_list_dialog()
{
    dialogMyListBox_->setWindowTitle("Choose Metadata Attributes");
    // choose_meta_attributes marks and reads back several rows at once, which needs this mode.
    dialogMyListBox_->listboxThings->setSelectionMode(QAbstractItemView::MultiSelection);
    dialogMyListBox_->buttonBrowse->hide();
    dialogMyListBox_->listboxThings->clear();
}

void TFormMain::menuFileOpenClick()
{
    // Open stays disabled while the command runs, so a second run cannot be started from the menu
    // over the same state.
    menuFileOpen->setEnabled(false);
    const bool fatal = open_command(s_, *this);
    menuFileOpen->setEnabled(true);
    pbarTranslate->setValue(0);
    if (fatal) close();
}

void TFormMain::menuHelpClick()
{
    if (TFormMarvikHelp* help = program_help_window()) help->show_help_contents();
}

void TFormMain::menuAboutClick()
{
    // The runner is a public std::function that can be replaced, for instance to avoid a modal
    // box; an empty one makes the menu item do nothing.
    if (aboutRunner) aboutRunner();
}

void TFormMain::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        menuHelpClick();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TFormMain::choose_xyz_format(TdataFormat& format)
{
    TdialogMyRadioGroup& d = radio_dialog();
    d.labelNote->setText("Please choose Format of XYZ (lon,lat,value) file(s)");
    d.radiogroupOptions->setItems(
        {"ASCII Delimited XYZ", "Binary 8-byte Floating Point XYZ", "Binary 4-byte Floating Point XYZ"});
    d.setHelpKeyword("h_filemv");
    if (d.exec() != QDialog::Accepted) return false;
    const int i = d.state().chosenOptionIndex;
    // The indexes follow the order of the items set above: 1 is the 8-byte form, 2 the 4-byte form
    // and anything else ASCII. With no option chosen the index is negative and the method returns
    // false, so the format written here does not count as an answer.
    format = i == 1 ? dfXYD : i == 2 ? dfXYS : dfXYA;
    return i >= 0;
}

bool TFormMain::show_layer_options(LayerOptions& options, bool metaEnabled)
{
    return optionsDialog()->run(options, metaEnabled);
}

bool TFormMain::choose_m77_params(const TparamFlags& available, std::vector<int>& codes)
{
    TdialogDataType& d = data_type_dialog();
    // choose_xyz_param uses the same dialog object with mode 1, so the mode and the available
    // parameters are set at each call. Mode 2 goes with the list of codes read below, mode 1 with
    // a single code.
    d.state().dataTypeChooserMode = 2;
    d.state().dataTypeAvailable = available;
    d.setWindowTitle("MGD77-type Geophysical Parameter(s)");
    d.labelNote->setText("Choose MGD77-type Geophysical Parameter(s)");
    d.CheckBoxTTime->setText("UnCorrected Depth");
    d.CheckBoxTopo->setText("Corrected Depth");
    if (d.exec() != QDialog::Accepted) return false;
    codes = d.state().chosenDataTypeCodes;
    return true;
}

bool TFormMain::choose_m88_params(const TparamFlags& available, std::vector<int>& codes)
{
    TdialogDataType88T& d = data_type88_dialog();
    d.state().dataType88TChooserMode = 2;
    d.state().dataType88TAvailable = available;
    if (d.exec() != QDialog::Accepted) return false;
    codes = d.state().chosenDataType88TCodes;
    return true;
}

bool TFormMain::choose_xyz_param(int& code)
{
    TdialogDataType& d = data_type_dialog();
    d.state().dataTypeChooserMode = 1;
    // No availability is passed in for XYZ files, so every parameter is marked as available.
    d.state().dataTypeAvailable.fill('1');
    d.labelNote->setText("Choose the Geophysical Parameter in the XYZ File(s)");
    d.radioTTime->setText("Un-Corrected Depth");
    d.radioTopo->setText("Corrected Depth / Elevation");
    if (d.exec() != QDialog::Accepted) return false;
    code = d.state().chosenDataType;
    return true;
}

bool TFormMain::choose_depth_units(TdataUnits& units, bool& positive)
{
    TdialogChooseUnits& d = units_dialog();
    d.state().unitsDataFormat = dfA77;
    d.labelNote->setText("Depth Units of the XYZ File(s)");
    if (d.exec() != QDialog::Accepted) return false;
    units = d.state().chosenUnits;
    // Only a sign of 1 counts as positive; any other value gives false. After a cancel neither
    // output has been touched.
    positive = d.state().chosenDepthSign == 1;
    return true;
}

bool TFormMain::choose_meta_attributes(const std::string& caption, const std::vector<std::string>& items,
                                       std::vector<bool>& selected)
{
    QListWidget* list = listDialog()->listboxThings;
    // The list keeps its items (and the user's selection) while the caller
    // offers the same ones.
    bool same = list->count() == static_cast<int>(items.size());
    // Compares row by row and stops at the first difference. When all rows match, the incoming
    // selection is not applied, and the rows stay as the dialog was last left, even if it was
    // cancelled.
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->text() == qs(items[static_cast<std::size_t>(i)]);
    if (!same) {
        list->clear();
        for (const std::string& item : items) list->addItem(qs(item));
        // Bounded by both lengths: with three items and two flags, the third row is added
        // unselected.
        for (int i = 0; i < list->count() && i < static_cast<int>(selected.size()); ++i)
            list->item(i)->setSelected(selected[static_cast<std::size_t>(i)]);
    }
    listDialog()->setWindowTitle(qs(caption));
    if (listDialog()->exec() != QDialog::Accepted) return false;
    // Rebuilt to one flag per item, in list order, whatever length the caller passed. The row
    // count equals items.size() here, which keeps the index below in range.
    selected.assign(items.size(), false);
    for (int i = 0; i < list->count(); ++i) selected[static_cast<std::size_t>(i)] = list->item(i)->isSelected();
    return true;
}

void TFormMain::set_status(const std::string& text) { statusbarMain->showMessage(qs(text)); }

// Qt keeps override cursors on a stack, so each call with true needs a matching call with false
// before the normal cursor returns.
void TFormMain::set_busy(bool busy)
{
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Restarts and returns the one BarProgress the window owns, so the reference is valid only while
// the window lives, and a new call resets the progress an earlier caller may still hold.
Progress& TFormMain::start_progress()
{
    progress_->start(1000);
    return *progress_;
}

}  // namespace marvik::formelle
