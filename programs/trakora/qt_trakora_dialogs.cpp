/*
 * Runs each question of the plotter as a modal Qt dialog and hands the answer back in plain types,
 * so the caller needs no widgets for most of them. A method builds its dialog on the stack with
 * the current parent, fills in what the caller supplied, blocks in exec and turns the result into
 * a bool or an AddMarkersAnswer. Nothing is kept between calls except the parent.
 */
#include "programs/trakora/qt_trakora_dialogs.h"

#include "foundation/gui/choosers.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/standard_dialogs.h"
#include "mapwindow/tools/marker_dialogs.h"
#include "mapwindow/tools/plot_options_dialog.h"
#include "programs/trakora/trakora_qc_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace marvik::trakora {

bool QtTrakoraDialogs::choose_parameter(bool mag88, const TparamFlags& flags, const std::string& note,
                                        ParameterChoice& choice)
{
    // The two chooser classes have separate state members, so each branch fills and reads its own.
    // Cancel returns before choice is written, leaving the caller's former choice intact. The note
    // is shown only by the second chooser.
    if (mag88) {
        TdialogDataType88T d(parent_);
        d.state().dataType88TChooserMode = 1;
        d.state().dataType88TAvailable = flags;
        if (d.exec() != QDialog::Accepted) return false;
        choice.code = d.state().chosenDataType88T;
        choice.field = d.state().chosenDataType88TField;
        return true;
    }
    TdialogDataType d(parent_);
    d.state().dataTypeChooserMode = 1;
    d.state().dataTypeAvailable = flags;
    d.labelNote->setText(qs(note));
    // The shared chooser is relabelled for this program: the record editor likewise ties dtTTIME
    // to the uncorrected depth field and dtTOPO to the corrected one.
    d.radioTTime->setText("Un-Corrected Depth");
    d.radioTopo->setText("Corrected Depth");
    if (d.exec() != QDialog::Accepted) return false;
    choice.code = d.state().chosenDataType;
    choice.field = d.state().chosenDataTypeField;
    return true;
}

// The caller builds this dialog and still owns it afterwards, so the options can be read from it
// after OK.
bool QtTrakoraDialogs::show_plot_options(TdialogPlotOptions& dialog) { return dialog.exec() == QDialog::Accepted; }

bool QtTrakoraDialogs::choose_units(TdataUnits& units, std::string& text)
{
    TdialogChooseUnits d(parent_);
    d.state().unitsDataFormat = dfA00;
    d.labelNote->setText("Units of the Data File");
    if (d.exec() != QDialog::Accepted) return false;
    units = d.state().chosenUnits;
    text = d.state().chosenUnitsText;
    return true;
}

bool QtTrakoraDialogs::quality_control(QcDialogState& state)
{
    TdialogTrakoraQualControl d(state, parent_);
    return d.exec() == QDialog::Accepted;
}

// A positive editorRecord, say 120, starts the dialog with "120" as first record number, an empty
// second one and all four criteria switched off. Zero or less leaves the dialog's edits as its
// constructor set them.
AddMarkersAnswer QtTrakoraDialogs::add_markers(HighlightState& state, std::int32_t editorRecord)
{
    TdialogHighlightWhat d(state, parent_);
    if (editorRecord > 0) {
        HighlightEdits e = d.edits();
        e.survIdOn = e.valueOn = e.codeOn = e.recNumOn = false;
        e.recNum1 = std::to_string(editorRecord);
        e.recNum2.clear();
        d.set_edits(e);
    }
    // "Clear Current Markers First" keeps the dialog open: OK then adds the
    // markers of its criteria to none, Cancel leaves the markers cleared.
    const int r = d.exec();
    if (r == QDialog::Accepted) return AddMarkersAnswer::OK;
    // Read only after exec has returned: a count of -1 on Cancel tells that the markers were
    // cleared meanwhile, so the caller must not treat it as "nothing changed".
    return state.markerCount == -1 ? AddMarkersAnswer::Clear : AddMarkersAnswer::Cancel;
}

bool QtTrakoraDialogs::edit_markers(MarkerListState& list)
{
    TdialogEditMarkers d(list, parent_);
    return d.exec() == QDialog::Accepted;
}

void QtTrakoraDialogs::show_help_page(const std::string& keyword) { dialog_show_help_page(keyword); }

void QtTrakoraDialogs::show_about(const std::string& caption, const std::string& program, const std::string& version,
                                  const std::string& application)
{
    TaboutboxMARVIK about(parent_);
    about.setWindowTitle(qs(caption));
    about.labelProgramName->setText(qs(program));
    about.labelVersion->setText(qs(version));
    about.LabelAppVersion->setText(qs(application));
    about.exec();
}

}  // namespace marvik::trakora
