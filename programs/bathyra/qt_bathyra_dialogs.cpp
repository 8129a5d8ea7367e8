/*
 * Puts the program's questions to the user in modal dialogs and hands the answers back through
 * reference arguments or return values. Lists of types, units and formats go through one shared
 * picker that yields an index, and that index is looked up in an array standing in the same order
 * as the captions shown. A Cancel comes back as false or -1, and callers should use the answer
 * only after a success. Parent window and navigation acknowledgement live in Parts, so they last
 * from one dialog to the next.
 */
#include "programs/bathyra/qt_bathyra_dialogs.h"

#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "mapwindow/grid_tool_dialog.h"
#include "mapwindow/plot_options_dialog.h"

#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QStringList>

namespace marvik::bathyra {

namespace {

// One row of a parameter list. The slot is a position in request.offered, where the character '1'
// switches the row on. When the user picks the row, its type and units go into the answer.
struct ParamChoice {
    int slot;  // -1: always offered
    TdataType type;
    const char* caption;
    TdataUnits units;
};

// Rows appear to the user in this order. The survey id row has slot -1 and so needs no flag.
constexpr ParamChoice m77Choices[] = {
    {5, dtTTIME, "2-way Travel Time", duSECONDS},       {6, dtTOPO, "Depth / Elevation", duMETERS},
    {7, dtTOTMAG, "Total Field Magnetics", duGAMMAS},   {9, dtRESMAG, "Residual Field Magnetics", duGAMMAS},
    {17, dtOBSGRAV, "Observed Gravity", duMGALS},       {19, dtFREEAIR, "Free Air Gravity", duMGALS},
    {20, dtLINEID_PTID, "Line Id / Point Id", duIDS},   {-1, dtSURVID, "Survey Id  (multipleSurvey Ids) ", duIDS},
};
// Unlike in the list above, the survey id row has a real slot here and appears only when
// offered[0] is '1'.
constexpr ParamChoice m88Choices[] = {
    {7, dtTOTMAG, "Mag Total Field Obs/Calc/1st Sensor", duGAMMAS},
    {8, dtTOTMAG2, "Mag Total Field Corrected/2nd Sensor", duGAMMAS},
    {9, dtRESMAG, "Magnetics Residual Field", duGAMMAS},
    {10, dtMAGDECLIN, "D: Magnetics Field Declination", duDEGREES},
    {11, dtMAGHORIZ, "H: Magnetics Horizontal Intensity", duGAMMAS},
    {12, dtMAGXNRTH, "X: North Component of Horizontal Intensity", duGAMMAS},
    {13, dtMAGYEAST, "Y: East Component of Horizontal Intensity", duGAMMAS},
    {14, dtMAGZVERT, "Z: Vertical Component of Total Field", duGAMMAS},
    {15, dtMAGINCLIN, "I: Magnetic Field Inclination", duDEGREES},
    {16, dtMAGDICORR, "Magnetics Diurnal Correction", duGAMMAS},
    {20, dtLINEID_PTID, "Line Id / Point Id (Fiducial)", duIDS},
    {0, dtSURVID, "Survey Id  (multipleSurvey Ids) ", duIDS},
};

// Gives the wording stored in UnitsAnswer::text, which can differ from the caption the user
// picked: "Milligals" becomes "mgals", and "Other" falls to the default and becomes "units".
const char* unitsText(TdataUnits u)
{
    switch (u) {
    case duMETERS: return "meters";
    case duFEET: return "feet";
    case duFATHOMS: return "fathoms";
    case duGAMMAS: return "nanoTeslas";
    case duMGALS: return "mgals";
    case duIDS: return "IDs";
    default: return "units";
    }
}

}  // namespace

// State kept behind p_, so the header needs no knowledge of these members.
struct QtBathyraDialogs::Parts {
    // A QPointer turns null when the window is destroyed, so a dialog opened later gets no parent
    // instead of a dangling one.
    QPointer<QWidget> parent;
    bool navigationWarningOff = false;
    std::int32_t depthMaxDefault = 8900;
    QcInForce qc;

    // A list choice in the window's style; -1 on Cancel.
    int pick(const std::string& caption, const std::string& note, const QStringList& items)
    {
        // Needed to tell Cancel from a choice, because getItem can return an item's text in both
        // cases. The list is not editable, so an accepted text is one of the items; indexOf finds
        // the first match, so captions within one list have to differ.
        bool ok = false;
        const QString chosen =
            QInputDialog::getItem(parent, qs(caption), qs(note), items, 0, false, &ok);
        return ok ? static_cast<int>(items.indexOf(chosen)) : -1;
    }
};

QtBathyraDialogs::QtBathyraDialogs(QWidget* parent) : p_(std::make_unique<Parts>()) { p_->parent = parent; }
// Defaulted here and not in the header because unique_ptr can delete Parts only where the type is
// complete.
QtBathyraDialogs::~QtBathyraDialogs() = default;
void QtBathyraDialogs::set_parent(QWidget* parent) { p_->parent = parent; }

// Builds the list from the rows that the request's flags allow, then maps the picked index back to
// its row. The vector of rows and the list of captions grow in step, which keeps that index valid
// for both. On Cancel the answer is left untouched.
bool QtBathyraDialogs::choose_parameter(const ParameterRequest& request, ParameterAnswer& answer)
{
    std::vector<const ParamChoice*> offered;
    auto offer = [&](const ParamChoice* first, const ParamChoice* last) {
        for (const ParamChoice* c = first; c != last; ++c) {
            // The line id row has two ways in: its own slot 20 or slot 21. With offered[20] '0'
            // and offered[21] '1' it is still listed. The flags must therefore reach at least
            // index 21.
            const bool on = c->slot < 0 || request.offered[static_cast<std::size_t>(c->slot)] == '1' ||
                            (c->type == dtLINEID_PTID && request.offered[21] == '1');
            if (on) offered.push_back(c);
        }
    };
    if (request.mag88t) offer(std::begin(m88Choices), std::end(m88Choices));
    else offer(std::begin(m77Choices), std::end(m77Choices));
    QStringList items;
    // A depth caption from the request replaces the table's text for dtTOPO. The answer's name is
    // read back from this list, so it carries the replaced caption too.
    for (const ParamChoice* c : offered)
        items << qs(c->type == dtTOPO && !request.depthCaption.empty() ? request.depthCaption : c->caption);
    const int i = p_->pick(request.mag88t ? "Choose MAG88T Data Type" : "Choose MGD77 Data Type", request.note, items);
    if (i < 0) return false;
    answer.dataType = offered[static_cast<std::size_t>(i)]->type;
    answer.name = ss(items[i]);
    answer.units = offered[static_cast<std::size_t>(i)]->units;
    return true;
}

// Asks for the units and, unless the format is dfA00, for the sign of the depths as a second
// question. Cancel at the second question also returns false, but by then units, text and
// depthSign have been written, so the answer counts only on true.
bool QtBathyraDialogs::choose_units(const UnitsRequest& request, UnitsAnswer& answer)
{
    const bool allUnits = request.unitsDataFormat == dfA00;
    QStringList items{"Meters", "Feet", "Fathoms"};
    if (allUnits) items << "nanoTeslas" << "Milligals" << "Other";
    // Same order as the items above. The short list is the first three entries of the long one, so
    // one array serves both: index 1 is feet either way.
    static constexpr TdataUnits units[] = {duMETERS, duFEET, duFATHOMS, duGAMMAS, duMGALS, duOTHER};
    const int i = p_->pick("Choose Data Units", request.label.empty() ? "Choose Data Units of your File" : request.label,
                           items);
    if (i < 0) return false;
    answer.units = units[i];
    answer.text = unitsText(answer.units);
    // Stays 2 for dfA00, where the sign is not asked.
    answer.depthSign = 2;
    if (!allUnits) {
        const int sign = p_->pick("Choose Data Units", "Sign of the depths",
                                  {"Depths are Negative Values (Positive Elevations)", "Depths are Postitive Values"});
        if (sign < 0) return false;
        // The second entry, index 1 for positive depths, gives 1; index 0 for negative depths
        // gives 2.
        answer.depthSign = sign == 1 ? 1 : 2;
    }
    return true;
}

bool QtBathyraDialogs::show_grid_tool(GridToolState& grid)
{
    TdialogGridTool dialog(grid, p_->parent);
    dialog.fillGridHeaderForm();
    dialog.disable_fields();
    return dialog.exec() == QDialog::Accepted;
}

bool QtBathyraDialogs::navigation_warning_off() { return p_->navigationWarningOff; }

// Shows the warning whether or not it was accepted before, so a caller that wants it once asks
// navigation_warning_off() first. Only OK sets the flag; after Cancel it keeps its earlier value.
bool QtBathyraDialogs::show_navigation_warning()
{
    const std::string text = std::string("THIS DATA IS NOT TO BE USED FOR NAVIGATION") + CRLF + CRLF +
                             "Although NOS data are of high quality and useful for planning" + CRLF +
                             "and modeling purposes, as an historical data set these data do" + CRLF +
                             "not necessarily reflect current conditions, nor do they depict" + CRLF +
                             "data which is on a nautical chart." + CRLF + CRLF +
                             "For navigation please refer to the NOS nautical chart series.";
    if (prompts().message(MsgKind::Warning, "MARVIK", text, MsgButtons::OKCancel) != MsgAnswer::OK) return false;
    p_->navigationWarningOff = true;
    return true;
}

bool QtBathyraDialogs::choose_data_format(TdataFormat& chosen)
{
    // Has to keep the order of the captions below: picking the fifth, index 4, gives dfXYZ. A
    // format added to one list must go into the other at the same place.
    static constexpr TdataFormat formats[] = {dfA93, dfB93, dfA77, dfM77T, dfXYZ, dfASCIIGRID, dfBINARYGRID, dfOTHER};
    const int i = p_->pick("Choose Format of Data File", "Data File Format",
                           {"ASCII HYD93 Format", "Binary HYD93 Format", "MGD77 Legacy ASCII Format",
                            "MGD77T Tab-Delimited Format", "ASCII or Binary XYZ Format", "ESRI ASCII Raster Grid Format",
                            "Binary  Raster Grid Format", "Other ASCII Format"});
    if (i < 0) return false;
    chosen = formats[i];
    return true;
}

// Returns the zero-based index the dialog reports, or -1 when it is not accepted. An empty note is
// replaced by a general prompt.
int QtBathyraDialogs::choose_option(const std::string& note, const std::vector<std::string>& items,
                                    const std::string& helpKeyword)
{
    TdialogMyRadioGroup dialog(p_->parent);
    QStringList list;
    for (const std::string& s : items) list << qs(s);
    dialog.labelNote->setText(qs(note.empty() ? std::string("Please Choose Option ") : note));
    dialog.radiogroupOptions->setItems(list);
    dialog.setHelpKeyword(helpKeyword);
    if (dialog.exec() != QDialog::Accepted) return -1;
    return dialog.state().chosenOptionIndex;
}

bool QtBathyraDialogs::quality_control(QcInForce& settings)
{
    // The switch alone: quality control with the limits in force.
    const MsgAnswer a = ask(std::string("Quality Control Enabled?") + CRLF + CRLF +
                                "Yes: check depths (" + std::to_string(settings.qcDepthMin) + " to " +
                                std::to_string(settings.qcDepthMax) + " m), HYD93 carto codes and MGD77 speeds" +
                                " when files are opened.",
                            MsgButtons::YesNoCancel, "Quality Control Specifications");
    // Leaves before anything is written, so Cancel keeps the settings as they were, while No is an
    // answer and returns true.
    if (a == MsgAnswer::Cancel) return false;
    settings.qcEnabled = a == MsgAnswer::Yes;
    // The three separate checks follow the main switch, so any mix set earlier is lost. The limits
    // stay as they are.
    settings.qcDepth = settings.qcCartoCode = settings.qcSpeed = settings.qcEnabled;
    return true;
}

void QtBathyraDialogs::set_depth_max_default(std::int32_t metres) { p_->depthMaxDefault = metres; }

void QtBathyraDialogs::narrow_quality_control_for_role()
{
    p_->qc.qcCartoCodeMin = p_->qc.qcCartoCodeMax = 711;
    p_->qc.qcDepthMax = 0;
    p_->depthMaxDefault = 0;
}

bool QtBathyraDialogs::show_plot_options(TdialogPlotOptions& dialog) { return dialog.exec() == QDialog::Accepted; }

bool QtBathyraDialogs::program_preferences(Capacities& sizes)
{
    std::string text = std::to_string(sizes.plotted);
    if (!prompts().input_query("Bathyra Program Preferences",
                               "Size of Array for Individual Data Point Display (points)", text))
        return false;
    std::int32_t v = 0;
    // Parses into a local first, so text that is no integer leaves the stored size alone and the
    // call reports false, as on Cancel.
    if (!parse_int(text, v)) {
        beep();
        error_box(std::string("Bathyra Preferences ERROR!") + CRLF + "'" + text + "' is not a valid integer value");
        return false;
    }
    sizes.plotted = v;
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
    about.exec();
}

}  // namespace marvik::bathyra
