/*
 * Builds the converters' shared window and lends it to ColumnConverter twice, as the source of its
 * dialogs and as the view for its messages, progress and busy state. GO hands control to
 * convert_files, which calls back into choose_option and choose_fields here when it needs an
 * answer. The two dialogs are made on demand, and the formShown_ flag decides whether the maker or
 * FormShow sets them up. The constructor reads folders and settings before it creates the
 * converter, which works on them.
 */
#include "programs/columntools/converter_window.h"

#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/dual_list.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/prompts.h"
#include "programs/columntools/form_kit.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace marvik::columntools {

namespace {

// Takes each byte as one Latin-1 character. The size is passed along, so a zero byte inside the
// string does not cut it short.
QString q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// The looks and help topic in which the two converters' windows differ; the texts of a run are in
// ConverterTexts.
struct FormLook {
    const char* helpKeyword;
    const char* radioCaption;
    int width, height;  // client area
    int listWidth, listHeight;
};

// The entries are static, so the returned reference stays valid after the call.
const FormLook& look_of(OutputKind kind)
{
    static const FormLook mag{"h_magrelo", "MARVIK Re-Format to MAG88T", 993, 440, 980, 373};
    static const FormLook mgd{"h_gravelo", "MARVIK Re-Format to MGD77T", 874, 435, 859, 367};
    return kind == OutputKind::Mag88t ? mag : mgd;
}

QPushButton* form_button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a Qt dialog, Enter presses a focused auto-default button. With that off, Enter does not
    // start a run or open a file question by accident.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

const char* converter_caption(OutputKind kind)
{
    return kind == OutputKind::Mag88t ? "MARVIK ReFormat to MAG88T" : "MARVIK ReFormat to MGD77T";
}

TFormConverter::TFormConverter(const ConverterTexts& texts, const std::vector<std::string>& args, QWidget* parent)
    : RunForm(parent), texts_(texts)
{
    setWindowTitle(converter_caption(texts.kind));
    const FormLook& lk = look_of(texts.kind);

    buttonGO = form_button(this, "buttonGO", "GO");
    ButtonSaveOptions = form_button(this, "ButtonSaveOptions", "Save Format Options");
    ButtonOpenOptions = form_button(this, "ButtonOpenOptions", "Get Saved Options");
    buttonCopyToClipboard = form_button(this, "buttonCopyToClipboard", "Copy All");
    buttonHelp = form_button(this, "buttonHelp", "&Help");
    buttonGO->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    buttonGO->setMinimumWidth(90);
    // The list may shrink to half its design size, 490 by 186 for MAG88T, so the window can be
    // made smaller than its opening size.
    ListBoxLines->setMinimumSize(lk.listWidth / 2, lk.listHeight / 2);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(6, 8, 6, 6);
    auto* row = new QHBoxLayout;
    row->addWidget(buttonGO);
    row->addSpacing(24);
    row->addWidget(ButtonSaveOptions);
    row->addWidget(ButtonOpenOptions);
    row->addStretch();
    row->addWidget(buttonCopyToClipboard);
    row->addWidget(buttonHelp);
    col->addLayout(row);
    col->addWidget(ListBoxLines, 1);
    resize(lk.width, lk.height);

    connect(buttonGO, &QPushButton::clicked, this, [this] { ButtonGoClick(); });
    connect(ButtonSaveOptions, &QPushButton::clicked, this, [this] { ButtonSaveOptionsClick(); });
    connect(ButtonOpenOptions, &QPushButton::clicked, this, [this] { ButtonOpenOptionsClick(); });
    connect(buttonCopyToClipboard, &QPushButton::clicked, this, [this] { buttonCopyToClipboardClick(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { buttonHelpClick(); });
    // F1 anywhere in the form does what Help does, while there is help.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] {
        if (!buttonHelp->isHidden()) buttonHelpClick();
    });

    // Create: the settings, the command line (Magrelo only) and the field
    // chooser's list of the catalogue's kinds.
    folders_ = read_program_folders();
    settings_ = converter_settings(folders_);
    // The converter gets this form as both its dialogs and its view. The settings must be filled
    // before this point, and debug mode can be set only once the converter exists.
    converter_ = std::make_unique<ColumnConverter>(texts_, settings_, *this, *this);
    if (texts.kind == OutputKind::Mag88t) converter_->set_debug_mode(debug_switch(args));
}

TFormConverter::~TFormConverter() = default;

// The two dialogs are made when first wanted, not before the form's first
// paint; each is then set up as the first show sets it up.

TdialogMyRadioGroup* TFormConverter::radioDialog()
{
    if (!dialogRadio_) {
        dialogRadio_ = new TdialogMyRadioGroup(this);
        // Before the first show the set-up is left to FormShow, which handles a dialog that
        // already exists.
        if (formShown_) set_up_radio_dialog();
    }
    return dialogRadio_;
}

TdialogDualListBox* TFormConverter::fieldChooser()
{
    if (!dialogFields_) {
        dialogFields_ = new TdialogDualListBox(this);
        DualListState& d = dialogFields_->state();
        // Items go in by catalogue order, because the converter uses a chosen index directly as a
        // position in the catalogue. Sorting or filtering here would select wrong field kinds.
        for (const InputFieldKindInfo& k : texts_.catalogue) {
            d.dualSourceItems.emplace_back(k.label);
            d.dualSourceKeys.emplace_back(k.key);
        }
        if (formShown_) set_up_field_chooser();
    }
    return dialogFields_;
}

void TFormConverter::set_up_radio_dialog()
{
    dialogRadio_->setWindowTitle(QString::fromLatin1(look_of(texts_.kind).radioCaption));
    // The choose-one questions need no help of their own.
    dialogRadio_->buttonHelp->setVisible(false);
}

void TFormConverter::set_up_field_chooser()
{
    dialogFields_->setWindowTitle("Choose Data Fields in input Format");
    dialogFields_->labelSource->setText("Possible Fields");
    dialogFields_->labelDest->setText("Input File Fields (in correct order)");
    dialogFields_->LabelAux->setText("Field Column Numbers (start-end)");
    dialogFields_->setHelpKeyword("h_colmap_pars");
    // Help is offered only when a help folder was found, the same condition that FormShow applies
    // to the form's own button.
    dialogFields_->buttonHelp->setVisible(!folders_.help.empty());
    dual_reset(dialogFields_->state());
}

void TFormConverter::FormShow()
{
    // Set before the dialogs are handled, so one made from now on is set up by its own maker.
    formShown_ = true;
    const bool help = !folders_.help.empty();
    if (help) set_program_help(folders_.help, "");
    buttonHelp->setVisible(help);
    if (dialogRadio_) set_up_radio_dialog();
    if (dialogFields_) set_up_field_chooser();
}

void TFormConverter::ButtonGoClick()
{
    // A click that arrives while a run is busy is dropped, so two runs never work on the same
    // layout.
    if (busy()) return;
    if (texts_.kind == OutputKind::Mgd77t) dialog_close_help();
    converter_->convert_files();
}

void TFormConverter::buttonCopyToClipboardClick()
{
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(ListBoxLines->text());
}

void TFormConverter::buttonHelpClick() { dialog_show_help(look_of(texts_.kind).helpKeyword); }

// Returns the chosen position, counted from 0, or -1 when the dialog is not accepted; the
// converter takes a negative answer as the end of the run. The preselect may itself be -1, when
// there is no earlier answer to offer.
int TFormConverter::choose_option(const std::string& note, const std::vector<std::string>& options, int preselect)
{
    radioDialog()->labelNote->setText(q(note));
    QStringList items;
    for (const std::string& o : options) items << q(o);
    radioDialog()->radiogroupOptions->setItems(items);
    // The dialog is reused for several questions, so the choice left from the last one is cleared
    // before the new one is set.
    radioDialog()->radiogroupOptions->setItemIndex(-1);
    radioDialog()->radiogroupOptions->setItemIndex(preselect);
    if (radioDialog()->exec() != mrOk) return -1;
    return radioDialog()->state().chosenOptionIndex;
}

// On Cancel the caller's lists stay untouched. Column ranges come back only for fixed-width input;
// for delimited input the list is emptied so that ranges from an earlier use are not picked up.
bool TFormConverter::choose_fields(bool showRanges, std::vector<int>& kinds, std::vector<std::string>& ranges)
{
    DualListState& d = fieldChooser()->state();
    d.dualShowAux = showRanges;
    if (fieldChooser()->exec() != mrOk) return false;
    kinds = d.dualChosenIndexes;
    ranges = showRanges ? d.dualChosenAux : std::vector<std::string>{};
    return true;
}

// Puts the fields of a loaded options file into the chooser, so that the next run offers them for
// acceptance.
void TFormConverter::preset_fields(const std::vector<int>& kinds, const std::vector<std::string>& ranges)
{
    fieldChooser()->MoveItemsByNdx(kinds);
    fieldChooser()->state().dualAuxLines = ranges;
}

// Copy All and Help are left out: they neither start a run nor touch the format options.
std::vector<QWidget*> TFormConverter::runButtons() const { return {buttonGO, ButtonSaveOptions, ButtonOpenOptions}; }

}  // namespace marvik::columntools
