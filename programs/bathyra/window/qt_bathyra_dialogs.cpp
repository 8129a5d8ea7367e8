/*
 * Asks Bathyra's questions through modal dialogs: a method loads the request into a dialog, runs
 * exec and, on Accepted, copies the answer out, so an answer argument keeps its old value when the
 * user cancels. Seven dialogs live in Parts, built on first use by get and then reused, which
 * means their state carries over from one call to the next and has to be set again wherever a
 * request differs. The grid tool, the option list and the about box are instead built on the stack
 * for each call. All of them take their parent from Parts.
 */
#include "programs/bathyra/window/qt_bathyra_dialogs.h"

#include "foundation/gui/choosers.h"
#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/prompts.h"
#include "programs/bathyra/window/bathyra_options_dialog.h"
#include "mapwindow/dialogs/grid_tool_dialog.h"
#include "mapwindow/dialogs/nav_warning_dialog.h"
#include "mapwindow/tools/plot_options_dialog.h"
#include "programs/bathyra/window/qual_control_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>

namespace marvik::bathyra {

namespace {

// A caption the caller leaves empty keeps the control's own.
void caption_or_default(QAbstractButton* control, const std::string& caption, const char* own)
{
    // Sets the text in both cases because the dialogs are reused: skipping an empty caption would
    // leave the one from an earlier request on the button.
    control->setText(qs(caption.empty() ? std::string(own) : caption));
}

}  // namespace

// The dialogs are made once, over the main window, the first time one is
// needed, and keep what the user left in them for the rest of the run.
struct QtBathyraDialogs::Parts {
    // Turns null if the window is destroyed, so a dialog made after that has no parent instead of
    // a dangling one.
    QPointer<QWidget> parent;
    // The window owns the dialogs made over it and may go first.
    QPointer<TdialogWarning> warning;
    QPointer<TdialogDataFormat> dataFormat;
    QPointer<TdialogDataType> dataType;
    QPointer<TdialogDataType88T> dataType88T;
    QPointer<TdialogChooseUnits> units;
    QPointer<TdialogBathyraQualControl> qualControl;
    QPointer<TdialogBathyraOptions> preferences;

    // Works in either order of destruction: if the window went first, the pointers are already
    // null and delete does nothing; otherwise each dialog is deleted here and Qt takes it off its
    // parent's list of children.
    ~Parts()
    {
        delete warning.data();
        delete dataFormat.data();
        delete dataType.data();
        delete dataType88T.data();
        delete units.data();
        delete qualControl.data();
        delete preferences.data();
    }

    // The pointer is null before first use and again after the window has destroyed the dialog; in
    // both cases a new one is made, with newly constructed state. The parent is read only at that
    // moment.
    template <typename Dialog>
    Dialog& get(QPointer<Dialog>& d)
    {
        if (!d) d = new Dialog(parent.data());
        return *d;
    }
};

QtBathyraDialogs::QtBathyraDialogs(QWidget* parent) : p_(std::make_unique<Parts>()) { p_->parent = parent; }
// Defined here and not in the header, because unique_ptr needs the complete Parts to delete it.
QtBathyraDialogs::~QtBathyraDialogs() = default;
// Counts for dialogs made from now on; one that already exists keeps the parent it was built with.
void QtBathyraDialogs::set_parent(QWidget* parent) { p_->parent = parent; }

TdialogWarning& QtBathyraDialogs::warning_dialog() { return p_->get(p_->warning); }
TdialogDataFormat& QtBathyraDialogs::data_format_dialog()
{
    // Must be read before get, which fills the pointer. The title is then set once per dialog
    // object and not on each call.
    const bool made = p_->dataFormat != nullptr;
    TdialogDataFormat& d = p_->get(p_->dataFormat);
    if (!made) d.setWindowTitle("Choose Format of Data File");
    return d;
}
TdialogDataType& QtBathyraDialogs::data_type_dialog() { return p_->get(p_->dataType); }
TdialogDataType88T& QtBathyraDialogs::data_type_88t_dialog() { return p_->get(p_->dataType88T); }
TdialogChooseUnits& QtBathyraDialogs::units_dialog() { return p_->get(p_->units); }
TdialogBathyraQualControl& QtBathyraDialogs::quality_control_dialog() { return p_->get(p_->qualControl); }
TdialogBathyraOptions& QtBathyraDialogs::preferences_dialog() { return p_->get(p_->preferences); }

bool QtBathyraDialogs::choose_parameter(const ParameterRequest& request, ParameterAnswer& answer)
{
    // The note is used differently on the two paths: here it replaces the window title, with a
    // default when empty, while below it goes into labelNote, where an empty note clears the
    // previous text.
    if (request.mag88t) {
        TdialogDataType88T& d = data_type_88t_dialog();
        d.setWindowTitle(qs(request.note.empty() ? std::string("Choose MAG88T Data Type") : request.note));
        DataType88TState& s = d.state();
        // Written before exec on each call, since the same state object served the previous
        // request.
        s.dataType88TChooserMode = 1;
        s.dataType88TAvailable = request.offered;
        caption_or_default(d.radioLineIdPtId, request.lineIdCaption, dataType88TRadios[10].caption);
        if (d.exec() != QDialog::Accepted) return false;
        answer.dataType = s.chosenDataType88T;
        answer.name = s.chosenDataType88TCaption;
        answer.units = s.chosenDataType88TUnits;
        return true;
    }
    TdialogDataType& d = data_type_dialog();
    DataTypeState& s = d.state();
    s.dataTypeChooserMode = 1;
    s.dataTypeAvailable = request.offered;
    d.labelNote->setText(qs(request.note));
    // With an empty depthCaption radioTopo gets entry 1 of dataTypeRadios; a filled one replaces
    // it for this call only.
    caption_or_default(d.radioTopo, request.depthCaption, dataTypeRadios[1].caption);
    caption_or_default(d.radioLineIdPtId, request.lineIdCaption, dataTypeRadios[6].caption);
    if (d.exec() != QDialog::Accepted) return false;
    answer.dataType = s.chosenDataType;
    answer.name = s.chosenDataTypeCaption;
    answer.units = s.chosenDataTypeUnits;
    return true;
}

bool QtBathyraDialogs::choose_units(const UnitsRequest& request, UnitsAnswer& answer)
{
    TdialogChooseUnits& d = units_dialog();
    ChooseUnitsState& s = d.state();
    // Every caller that names no list asks for depth units, which need the
    // sign group: the depth list, not whatever the last caller left.
    s.unitsDataFormat = request.unitsDataFormat == dfNONE ? dfA77 : request.unitsDataFormat;
    // A negative value means no preselection, and chosenUnits then stays as the last call left it.
    // Zero and above is cast unchanged, so it has to be a valid TdataUnits value.
    if (request.preselected >= 0) s.chosenUnits = static_cast<TdataUnits>(request.preselected);
    d.labelNote->setText(qs(request.label.empty() ? std::string(unitsNoteDefault) : request.label));
    if (d.exec() != QDialog::Accepted) return false;
    answer.units = s.chosenUnits;
    answer.text = s.chosenUnitsText;
    answer.depthSign = s.chosenDepthSign;
    return true;
}

bool QtBathyraDialogs::show_grid_tool(GridToolState& grid)
{
    // Made anew each time because it is constructed around the caller's grid. The form is prepared
    // before exec, which does not return until the user closes the dialog.
    TdialogGridTool dialog(grid, p_->parent);
    dialog.fillGridHeaderForm();
    dialog.disable_fields();
    return dialog.exec() == QDialog::Accepted;
}

// Reads the flag from the reused warning dialog without showing it, though a first call does build
// the dialog.
bool QtBathyraDialogs::navigation_warning_off() { return warning_dialog().state().navigationWarningOff; }

bool QtBathyraDialogs::show_navigation_warning()
{
    // Does not consult navigation_warning_off itself: the warning appears whenever this is called.
    TdialogWarning& d = warning_dialog();
    d.state().warningKind = 0;
    // The dialog is reused, so a tick from the last showing would otherwise still be there.
    d.CheckBoxContinueWarning->setChecked(false);
    return d.exec() == QDialog::Accepted;
}

bool QtBathyraDialogs::choose_data_format(TdataFormat& chosen)
{
    TdialogDataFormat& d = data_format_dialog();
    // The argument works both ways: its value on entry is the starting choice, and only OK
    // replaces it.
    d.state().chosenDataFormat = chosen;
    if (d.exec() != QDialog::Accepted) return false;
    chosen = d.state().chosenDataFormat;
    return true;
}

int QtBathyraDialogs::choose_option(const std::string& note, const std::vector<std::string>& items,
                                    const std::string& helpKeyword)
{
    TdialogMyRadioGroup dialog(p_->parent);
    QStringList list;
    for (const std::string& s : items) list << qs(s);
    dialog.labelNote->setText(qs(note.empty() ? std::string("Please Choose Option ") : note));
    dialog.radiogroupOptions->setItems(list);
    dialog.setHelpKeyword(helpKeyword);
    // Cancel gives -1, which the caller must test for before using the result as an index.
    if (dialog.exec() != QDialog::Accepted) return -1;
    return dialog.state().chosenOptionIndex;
}

bool QtBathyraDialogs::quality_control(QcInForce& settings)
{
    TdialogBathyraQualControl& d = quality_control_dialog();
    if (d.exec() != QDialog::Accepted) return false;
    // Read only after Accepted, because the dialog's OK handler passes its controls and this state
    // to qc_ok before it accepts.
    settings = d.state();
    return true;
}

void QtBathyraDialogs::set_depth_max_default(std::int32_t metres)
{
    // Changes the stored state without opening the dialog, building it if need be; qc_show
    // receives that state at the next opening and qc_defaults when Defaults is pressed.
    quality_control_dialog().state().qcDefaults.qcDepthMaxDefault = metres;
}

void QtBathyraDialogs::narrow_quality_control_for_role() { qc_narrow_for_dez(quality_control_dialog().state()); }

bool QtBathyraDialogs::show_plot_options(TdialogPlotOptions& dialog) { return dialog.exec() == QDialog::Accepted; }

bool QtBathyraDialogs::program_preferences(Capacities& sizes)
{
    TdialogBathyraOptions& d = preferences_dialog();
    if (d.exec() != QDialog::Accepted) return false;
    sizes = capacities_from(d.state());
    return true;
}

void QtBathyraDialogs::show_help_page(const std::string& keyword) { dialog_show_help_page(keyword); }

void QtBathyraDialogs::show_about(const AboutTexts& texts)
{
    TaboutboxMARVIK about(p_->parent);
    about.setWindowTitle(qs(texts.caption));
    about.labelProgramName->setText(qs(texts.program));
    about.labelVersion->setText(qs(texts.version));
    about.LabelAppVersion->setText(qs(texts.application));
    // The result is dropped, as there is no answer to bring back.
    about.exec();
}

}  // namespace marvik::bathyra
