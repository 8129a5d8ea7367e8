/*
 * Puts a Qt window around the converter. Proceed hands control to run_, which calls back into this
 * form for its choices: a choose_ method runs a modal dialog and copies the dialog's state into
 * the answer, or returns false on Cancel. Messages go to the list box and progress to a separate
 * window. Dialogs are made once and reused, so the prepare_ methods overwrite what an earlier
 * request left in them. running_ guards against a nested run and against closing during one, while
 * shown_ and helpShown_ tell a dialog made later how to set itself up.
 */
#include "programs/convira/main_form.h"

#include "foundation/gui/choosers.h"
#include "foundation/gui/dual_list.h"
#include "foundation/gui/form_progress.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/standard_dialogs.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/prompts.h"
#include "foundation/system.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace marvik::convira {

namespace {

// exec blocks in its own event loop until the dialog closes. Closing the window by other means
// than OK also counts as Cancel.
bool accepted(QDialog& d) { return d.exec() == QDialog::Accepted; }

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QWidget(parent), run_(*this)
{
    setObjectName("FormMain");
    setWindowTitle(programCaption);

    buttonGO = new QPushButton("&Proceed", this);
    buttonGO->setObjectName("buttonGO");
    buttonCopyToClipboard = new QPushButton("Copy All", this);
    buttonCopyToClipboard->setObjectName("buttonCopyToClipboard");
    buttonExit = new QPushButton("&Close", this);
    buttonExit->setObjectName("buttonExit");
    buttonHelp = new QPushButton("&Help", this);
    buttonHelp->setObjectName("buttonHelp");
    CheckBoxToSingleFile = new QCheckBox("Output mulitiple files to a single file", this);
    CheckBoxToSingleFile->setObjectName("CheckBoxToSingleFile");
    ListBoxBackup = new QListWidget(this);
    ListBoxBackup->setObjectName("ListBoxBackup");
    ListBoxBackup->setMinimumSize(720, 280);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonGO);
    buttons->addWidget(buttonCopyToClipboard);
    buttons->addStretch();
    buttons->addWidget(buttonHelp);
    buttons->addWidget(buttonExit);
    auto* top = new QVBoxLayout(this);
    top->addWidget(CheckBoxToSingleFile);
    top->addWidget(ListBoxBackup, 1);
    top->addLayout(buttons);

    buttonGO->setDefault(true);
    connect(buttonGO, &QPushButton::clicked, this, [this] { ButtonGoClick(); });
    connect(buttonCopyToClipboard, &QPushButton::clicked, this, [this] { buttonCopyToClipboardClick(); });
    connect(buttonExit, &QPushButton::clicked, this, [this] { buttonExitClick(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { buttonHelpClick(); });
    // The form sees F1 and Escape before the control with the focus does:
    // F1 is help wherever the focus is, Escape presses Copy All.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { buttonHelpClick(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { buttonCopyToClipboardClick(); });

    // The progress window is a child of the form, so Qt deletes it. Being application-modal, it
    // blocks input to the form's other windows while it is visible.
    formProgress_ = new TFormProgressOnly(this);
    formProgress_->setWindowTitle(programCaption);
    formProgress_->setWindowModality(Qt::ApplicationModal);
    formProgress_->labelLoading->setText("Converting.  Please Wait.");
    progress_ = std::make_unique<FormProgress>(*formProgress_);

    // run_ reports back through this form, and add_line needs ListBoxBackup, so the settings are
    // opened only after the widgets exist.
    run_.form_create();
    buttonGO->setFocus();
}

TFormMain::~TFormMain() = default;

// The dialogs of the chain are made when the chain first needs them, not
// before the form's first paint; each is then set up as the form's creation
// and first showing would have set it up.

TdialogDataFormat& TFormMain::dialogDataFormat()
{
    if (!dialogDataFormat_) {
        dialogDataFormat_ = new TdialogDataFormat(this);
        // The grid radios are disabled once, here: prepare_format does not enable them again, so
        // they stay off for later requests. The shapefile radio is made visible here, but whether
        // it is enabled is decided per request.
        if (shown_) {
            if (!helpShown_) dialogDataFormat_->buttonHelp->hide();
            dialogDataFormat_->radioASCGRID->setEnabled(false);
            dialogDataFormat_->radioBINGRID->setEnabled(false);
            dialogDataFormat_->radioSHP->show();
        }
    }
    return *dialogDataFormat_;
}

TdialogMyRadioGroup& TFormMain::dialogMyRadioGroup()
{
    if (!dialogMyRadioGroup_) {
        dialogMyRadioGroup_ = new TdialogMyRadioGroup(this);
        // helpShown_ is settled in FormShow, so a dialog made after that can read it at once.
        if (shown_ && !helpShown_) dialogMyRadioGroup_->buttonHelp->hide();
    }
    return *dialogMyRadioGroup_;
}

TdialogDataType& TFormMain::dialogDataType()
{
    // The dialog is a child of the form and is kept, so its state lasts from one run to the next.
    if (!dialogDataType_) dialogDataType_ = new TdialogDataType(this);
    return *dialogDataType_;
}

TdialogChooseUnits& TFormMain::dialogChooseUnits()
{
    if (!dialogChooseUnits_) dialogChooseUnits_ = new TdialogChooseUnits(this);
    return *dialogChooseUnits_;
}

TdialogDualListBox& TFormMain::dialogDualListBox()
{
    if (!dialogDualListBox_) {
        dialogDualListBox_ = new TdialogDualListBox(this);
        DualListState& dual = dialogDualListBox_->state();
        // Labels are what the user sees and keys are what choose_meta_fields returns. Both lists
        // must keep the same field order, because a chosen index is used for either.
        dual.dualSourceItems.assign(Mgd77HeaderFieldLabels.begin(), Mgd77HeaderFieldLabels.end());
        dual.dualSourceKeys.assign(Mgd77HeaderFieldNames.begin(), Mgd77HeaderFieldNames.end());
        if (shown_) {
            TdialogDualListBox& d = *dialogDualListBox_;
            d.setWindowTitle("Choose Attribute Fields for Shapefile(s) Metadata table");
            d.labelSource->setText("Available MGD77 Fields");
            d.labelDest->setText("MGD77 Fields to Use");
            d.setHelpKeyword("h_dual77");
        }
    }
    return *dialogDualListBox_;
}

void TFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the form is shown again, but the set-up must happen once.
    // shown_ is set before FormShow, so a dialog made from then on gets its full set-up.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TFormMain::FormShow()
{
    try {
        const std::string& help = run_.helpFolder;
        if (!help.empty()) {
            const std::string folder = with_trailing_delim(help);
            set_program_help(folder, "");
            if (HelpPagesState* pages = program_help_pages()) {
                // currentPage is a bare file name, while contentsPage carries the folder, which
                // already ends in a separator.
                pages->currentPage = "contents.htm";
                pages->contentsPage = folder + "contents.htm";
            }
        } else {
            // The data-format and radio-group dialogs then offer no Help.
            helpShown_ = false;
        }
    } catch (const std::exception& e) {
        add_line(message_of(e));
        error_box(std::string("xyz to b93 FAILURE!") + CRLF + message_of(e));
        // The form is still inside its show event here, so the close is queued and happens once
        // control is back in the event loop.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TFormMain::ButtonGoClick()
{
    // The progress window lets events through while a batch runs; a second
    // Proceed then would start a run inside the first one.
    if (running_) return;
    running_ = true;
    // The destructor runs on every way out of this method, an exception included. If running_
    // stayed true, Proceed would do nothing and the form would refuse to close.
    struct Done {
        TFormMain& form;
        ~Done()
        {
            form.formProgress_->hide();
            form.running_ = false;
        }
    } done{*this};
    progress_->start({});
    run_.proceed();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // Closing ends the program: not in the middle of a batch.
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TFormMain::buttonHelpClick() { dialog_show_help("h_convira"); }

void TFormMain::buttonCopyToClipboardClick()
{
    QStringList lines;
    // Rows are joined with a line feed between them and none after the last; an empty list leaves
    // empty text on the clipboard.
    for (int i = 0; i < ListBoxBackup->count(); ++i) lines << ListBoxBackup->item(i)->text();
    QClipboard* clip = QApplication::clipboard();
    clip->clear();
    clip->setText(lines.join("\n"));
}

bool TFormMain::choose_format(const FormatRequest& request, FormatAnswer& answer)
{
    prepare_format(request);
    if (!accepted(dialogDataFormat())) return false;
    answer = format_answer(dialogDataFormat().state());
    return true;
}

void TFormMain::prepare_format(const FormatRequest& request)
{
    TdialogDataFormat& d = dialogDataFormat();
    d.setWindowTitle(qs(request.caption));
    // These three are on offer at both stages; the HYD93 pair and the shapefile depend on the
    // request.
    for (QRadioButton* r : {d.radioA77, d.radioM77T, d.radioXYZ}) r->setEnabled(true);
    d.radioA93->setEnabled(request.hydEnabled);
    d.radioB93->setEnabled(request.hydEnabled);
    d.radioSHP->setEnabled(request.output);
    // Radios are looked up by the widget name in the table, and a name the dialog lacks is
    // skipped. With dfNONE as the preselection every radio found is unchecked, so a choice from an
    // earlier request does not show.
    for (std::size_t i = 0; i < dataFormatButtons.size(); ++i) {
        QRadioButton* r = d.findChild<QRadioButton*>(dataFormatButtons[i].widget);
        if (r) set_radio_checked(r, request.preselect != dfNONE && dataFormatButtons[i].format == request.preselect);
    }
    d.state().allowYXZOrder = request.allowYXZOrder;
    // The state must agree with the radios just set, since format_answer reads the state and not
    // the widgets.
    d.state().chosenDataFormat = request.preselect;
}

bool TFormMain::choose_option(const std::string& note, const std::vector<std::string>& items, int& index)
{
    prepare_option(note, items);
    if (!accepted(dialogMyRadioGroup())) return false;
    index = dialogMyRadioGroup().state().chosenOptionIndex;
    // OK with no item chosen leaves a negative index and is treated as Cancel, so the caller can
    // use the index without checking its sign.
    return index >= 0;
}

void TFormMain::prepare_option(const std::string& note, const std::vector<std::string>& items)
{
    TdialogMyRadioGroup& d = dialogMyRadioGroup();
    d.labelNote->setText(qs(note));
    QStringList list;
    for (const std::string& i : items) list << qs(i);
    d.radiogroupOptions->setItems(list);
    // The item list is replaced on each request and starts with nothing selected; the state is
    // reset along with it so that no earlier index survives.
    d.radiogroupOptions->setItemIndex(-1);
    d.state() = RadioGroupState{};
}

bool TFormMain::choose_data_type(const DataTypeRequest& request, DataTypeAnswer& answer)
{
    prepare_data_type(request);
    if (!accepted(dialogDataType())) return false;
    answer = data_type_answer(dialogDataType().state());
    return true;
}

void TFormMain::prepare_data_type(const DataTypeRequest& request)
{
    TdialogDataType& d = dialogDataType();
    preset_data_type(d.state(), request);
    d.labelNote->setText(qs(request.note));
    // The captions are written on every request, even when the request gives none: the dialog is
    // reused, and a caption from an earlier input file would otherwise remain. Radio buttons and
    // check boxes get the same text, whichever set the mode shows.
    d.radioTTime->setText(qs(request.ttimeCaption.empty() ? dataTypeRadios[0].caption : request.ttimeCaption));
    d.radioTopo->setText(qs(request.topoCaption.empty() ? dataTypeRadios[1].caption : request.topoCaption));
    d.CheckBoxTTime->setText(qs(request.ttimeCaption.empty() ? dataTypeChecks[0].caption : request.ttimeCaption));
    d.CheckBoxTopo->setText(qs(request.topoCaption.empty() ? dataTypeChecks[1].caption : request.topoCaption));
    // The chooser enables its controls as it shows; the survey-id radio is
    // turned off after that.
    if (request.surveyIdOff)
        QTimer::singleShot(0, &d, [&d] {
            // This runs from the event loop that exec starts, after the dialog is shown. The radio
            // is unchecked as well as disabled, because a disabled radio can still be checked. The
            // dialog is the timer's context object, so the call is dropped if the dialog is gone.
            set_radio_checked(d.radioSurveyId, false);
            d.radioSurveyId->setEnabled(false);
        });
}

bool TFormMain::choose_units(const std::string& note, TdataUnits& units, int& depthSign)
{
    prepare_units(note);
    TdialogChooseUnits& d = dialogChooseUnits();
    if (!accepted(d)) return false;
    units = d.state().chosenUnits;
    // The sign is 1 or 2, as the dialog numbers it, and not a factor to multiply by.
    depthSign = d.state().chosenDepthSign;
    return true;
}

void TFormMain::prepare_units(const std::string& note)
{
    dialogChooseUnits().labelNote->setText(qs(note));
    dialogChooseUnits().state().unitsDataFormat = dfA77;
}

void TFormMain::preset_meta_fields()
{
    // The reset comes first so that earlier picks are gone before field 0 is moved over.
    // choose_meta_fields does no preset of its own, so the user's picks stay in the dialog until
    // this is called again.
    dialogDualListBox().buttonResetClick();
    dialogDualListBox().MoveItemsByNdx({0});
}

bool TFormMain::single_file_checked() const { return CheckBoxToSingleFile->isChecked(); }

void TFormMain::add_line(const std::string& line)
{
    ListBoxBackup->addItem(qs(line));
    // Keeps the newest message in view as the list grows.
    ListBoxBackup->scrollToBottom();
}

bool TFormMain::choose_meta_fields(std::vector<std::string>& keys, std::vector<int>& indexes)
{
    TdialogDualListBox& d = dialogDualListBox();
    if (!accepted(d)) return false;
    keys = d.state().dualChosenKeys;
    indexes = d.state().dualChosenIndexes;
    // OK with an empty list counts as Cancel, so a true result means at least one field was
    // chosen.
    return !keys.empty();
}

Progress& TFormMain::progress() { return *progress_; }

// Hides the window as soon as the work is over; ButtonGoClick hides it again at the end, which
// does nothing if it is already hidden.
void TFormMain::work_ended() { formProgress_->hide(); }

void TFormMain::busy(bool on)
{
    // Qt keeps override cursors on a stack, so each call with true needs one with false, or the
    // wait cursor stays.
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace marvik::convira
