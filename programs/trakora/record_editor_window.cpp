/*
 * Builds the record editor's form from one table and runs its buttons. The constructor makes a
 * label and an edit for each table row that belongs to the form and files both by name;
 * show_session fills the edits from a session, and fields reads them back when changes are
 * accepted. A button's click changes session_ and the plotter's state through the editor engine,
 * then show_record_state sets caption, read-only state and visible buttons to match. The owner
 * hears of it last, through callbacks that may be left empty.
 */
#include "programs/trakora/record_editor_window.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/prompts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace marvik::trakora {

namespace {

// The field each edit shows, in tab order.
struct FieldDef {
    // Key into edits_ and labels_ as well as the edit's object name. Two rows may share a name
    // only when no form shows both, or the later edit would replace the earlier one in the maps.
    const char* name;
    const char* label;
    const char* units;
    // In characters; 0 sets no limit and leaves QLineEdit's own default.
    int maxLength;
    // A pointer to member, so the loops that fill and read the form reach the right string without
    // a switch over names.
    std::string EditorFields::*field;
    int forms;  // 1 MGD77T, 2 MAG88T, 3 both
};

// Row order is also the order on the grid. Time stands twice because the limit differs by form:
// 12:34.5678 needs 10 characters, 12:34:56.78 needs 11.
const FieldDef fieldDefs[] = {
    {"EditRecNum", "Record Number", "", 24, &EditorFields::recNum, 3},
    {"EditSurvId", "Survey Id", "", 24, &EditorFields::survId, 3},
    {"EditDate", "Date", "YYYY/MM/DD", 10, &EditorFields::date, 3},
    {"EditTime", "Time", "HH:MM.mmmm", 10, &EditorFields::time, 1},
    {"EditTime", "Time", "HH:MM.mmmm", 11, &EditorFields::time, 2},
    {"EditLat", "Latitude", "", 10, &EditorFields::lat, 3},
    {"EditLon", "Longitude", "", 11, &EditorFields::lon, 3},
    {"EditUncDepth", "Unc Depth/Topo", "meters", 9, &EditorFields::uncDepth, 1},
    {"EditCorrDepth", "Corr Depth/Topo", "meters", 9, &EditorFields::corrDepth, 1},
    {"EditTotField1", "Mag Tot Fld 1", "nanoteslas", 8, &EditorFields::totField1, 3},
    {"EditTotField2", "Mag Tot Fld 2", "nanoteslas", 8, &EditorFields::totField2, 3},
    {"EditResField", "Mag Res Fld", "nanoteslas", 8, &EditorFields::resField, 3},
    {"EditDeclination", "Mag Delcination", "degrees", 7, &EditorFields::declination, 2},
    {"EditInclination", "Mag Inclination", "degrees", 7, &EditorFields::inclination, 2},
    {"EditHorizontal", "Mag Horizontal", "nanoteslas", 8, &EditorFields::horizontal, 2},
    {"EditXNorth", "Mag X North", "nanoteslas", 8, &EditorFields::xNorth, 2},
    {"EditYEast", "Mag Y East", "nanoteslas", 8, &EditorFields::yEast, 2},
    {"EditZVert", "Mag Z Vertical", "nanoteslas", 8, &EditorFields::zVert, 2},
    {"EditDiurnal", "Mag Diurnal", "nanoteslas", 7, &EditorFields::diurnal, 3},
    {"EditGravObs", "Grav Obs", "milligals", 9, &EditorFields::gravObs, 1},
    {"EditFreeAir", "Grav Free Air", "milligals", 7, &EditorFields::freeAir, 1},
    {"EditLineId", "Line Id", "", 48, &EditorFields::lineId, 3},
    {"EditPointId", "Point Id", "", 0, &EditorFields::pointId, 3},
    {"EditNavQualCode", "Nav", "", 1, &EditorFields::navQual, 3},
    {"EditBathQualCode", "Bathy", "", 1, &EditorFields::bathQual, 1},
    {"EditMagQualCode", "Mag", "", 1, &EditorFields::magQual, 3},
    {"EditGravQualCode", "Grav", "", 1, &EditorFields::gravQual, 1},
};

// forms is a bit mask: mag88 tests bit 2, otherwise bit 1. A row with 3 passes both tests, while a
// row with 2 gives 2 & 1 = 0 and stays off the MGD77T form.
bool on_form(const FieldDef& d, bool mag88) { return (d.forms & (mag88 ? 2 : 1)) != 0; }

// The labels shown bold for a plotted parameter.
std::vector<std::string> bold_labels(TdataType code)
{
    // The form is not considered here: dtTTIME names EditUncDepth even for a MAG88T editor, which
    // has no such label, and adjust_param_label_fonts skips it. Codes without a field bold
    // nothing.
    switch (code) {
    case dtSURVID: return {"EditSurvId"};
    case dtTTIME: return {"EditUncDepth"};
    case dtTOPO: return {"EditCorrDepth"};
    case dtTOTMAG: return {"EditTotField1"};
    case dtTOTMAG2: return {"EditTotField2"};
    case dtRESMAG: return {"EditResField"};
    case dtMAGDECLIN: return {"EditDeclination"};
    case dtMAGHORIZ: return {"EditHorizontal"};
    case dtMAGXNRTH: return {"EditXNorth"};
    case dtMAGYEAST: return {"EditYEast"};
    case dtMAGZVERT: return {"EditZVert"};
    case dtMAGINCLIN: return {"EditInclination"};
    case dtMAGDICORR: return {"EditDiurnal"};
    case dtOBSGRAV: return {"EditGravObs"};
    case dtFREEAIR: return {"EditFreeAir"};
    case dtLINEID_PTID: return {"EditLineId", "EditPointId"};
    default: return {};
    }
}

}  // namespace

// The state is held by reference and must outlive the window. The form is fixed here by mag88 and
// starts empty; show_session has to run before the buttons have a record to work on.
RecordEditorWindow::RecordEditorWindow(TrakoraState& state, bool mag88, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint), st_(state), mag88_(mag88)
{
    setObjectName(mag88 ? "dialogEditM88T" : "dialogEditM77T");
    setWindowTitle(mag88 ? "MGD88T Record Fields" : "MGD77T Record Fields");
    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Rows close together: the editor stands beside the map below its menu
    // bar on a screen 768 pixels high.
    grid->setVerticalSpacing(1);
    main->setSpacing(4);
    main->setContentsMargins(8, 6, 8, 6);
    main->addLayout(grid);
    int row = 0;
    for (const FieldDef& d : fieldDefs) {
        if (!on_form(d, mag88)) continue;
        const std::string name = d.name;
        // The heading is hung on the Nav row, so that row must stay the first of the quality codes
        // in the table.
        if (name == "EditNavQualCode") {
            auto* q = new QLabel("Quality Codes:", this);
            QFont f = q->font();
            f.setBold(true);
            q->setFont(f);
            q->setToolTip(
                "1 – good\r\n2 – fair\r\n3 – poor\r\n4 – bad\r\n5 – Suspected\r\n6 – Suspected by Data Center\r\n"
                "blank – Unspecified");
            grid->addWidget(q, row++, 0, 1, 3);
        }
        auto* label = new QLabel(d.label, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(d.name);
        if (d.maxLength > 0) edit->setMaxLength(d.maxLength);
        if (always_read_only(name)) edit->setReadOnly(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        if (*d.units) grid->addWidget(new QLabel(d.units, this), row, 2);
        ++row;
        // The maps only look the widgets up; the window owns them as their Qt parent.
        edits_[name] = edit;
        labels_[name] = label;
        // textChanged also fires when the program sets a text, and filling_ keeps that from
        // offering Accept. buttonAccept is created after this loop, so no text may be set before
        // then.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!filling_) buttonAccept->setVisible(true);
        });
        // "Accept Changes" is the default button: Enter in a field accepts
        // the changes typed, once there are some.
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            // isHidden asks whether the button itself was hidden, so the test also holds while the
            // window is not on screen, when isVisible would be false.
            if (!buttonAccept->isHidden()) buttonAccept->click();
        });
    }
    LabelRecState = new QLabel(this);
    LabelRecState->setStyleSheet("color: red; font-weight: bold;");
    main->addWidget(LabelRecState);
    auto* buttons = new QHBoxLayout;
    buttonAccept = new QPushButton("Accept Changes", this);
    buttonAccept->setToolTip("Accept Record Changes");
    buttonAccept->setDefault(true);
    buttonRevert = new QPushButton("Revert to Orig", this);
    buttonRevert->setToolTip("Revert to Original Values");
    buttonDeleteRec = new QPushButton("Delete Rec", this);
    buttonDeleteRec->setToolTip("Delete Whole Record");
    buttonUnDeleteRec = new QPushButton("Un-Delete Rec", this);
    buttonUnDeleteRec->setToolTip("Un-Delete Record");
    for (QPushButton* b : {buttonAccept, buttonRevert, buttonDeleteRec, buttonUnDeleteRec}) buttons->addWidget(b);
    main->addLayout(buttons);
    connect(buttonAccept, &QPushButton::clicked, this, [this] { accept_click(); });
    connect(buttonRevert, &QPushButton::clicked, this, [this] { revert_click(); });
    connect(buttonDeleteRec, &QPushButton::clicked, this, [this] { delete_click(); });
    connect(buttonUnDeleteRec, &QPushButton::clicked, this, [this] { undelete_click(); });
    buttonAccept->setVisible(false);
    adjustSize();
    // The main window places it beside the map when first shown; until then
    // at the bottom right of the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.width() - width() - 12, r.height() - height() - 33);
    }
}

bool RecordEditorWindow::always_read_only(const std::string& name) const
{
    // These two stay locked in every state, even when set_editable(true) opens the rest.
    return name == "EditRecNum" || name == "EditSurvId";
}

void RecordEditorWindow::set_editable(bool on)
{
    for (auto& [name, edit] : edits_) edit->setReadOnly(!on || always_read_only(name));
}

// Sets caption, locking and buttons from an edit code. It touches neither session_ nor the texts,
// so callers change those themselves. Accept is hidden each time, as a new state starts with
// nothing typed.
void RecordEditorWindow::show_record_state(std::int8_t state)
{
    struct Row {
        const char* label;
        bool editable, del, undel, revert;
    };
    Row r;
    switch (state) {
    // Three codes count as unedited; editor_revert keeps 63 and 97 as they are, so a reverted
    // record can carry either of them.
    case 0:
    case 63:
    case 97: r = {"Original", true, true, false, false}; break;
    case 1: r = {"Edited", true, true, false, true}; break;
    case -1: r = {"Deleted", false, false, true, false}; break;
    case -127: r = {"Reference", false, false, false, false}; break;
    // An unlisted code leaves the caption, locks and buttons of the previous record in place.
    default: return;
    }
    LabelRecState->setText(r.label);
    set_editable(r.editable);
    buttonDeleteRec->setVisible(r.del);
    buttonUnDeleteRec->setVisible(r.undel);
    buttonRevert->setVisible(r.revert);
    buttonAccept->setVisible(false);
}

void RecordEditorWindow::show_session(const EditorSession& session)
{
    session_ = session;
    // Filling a field with a different text emits textChanged, which would bring Accept back right
    // after show_record_state hid it. The flag must therefore cover the whole loop.
    filling_ = true;
    show_record_state(session_.current.edit_code);
    const EditorFields f = fill_components(session_.current, mag88_);
    for (const FieldDef& d : fieldDefs)
        if (on_form(d, mag88_)) edits_[d.name]->setText(qs(f.*(d.field)));
    filling_ = false;
}

void RecordEditorWindow::adjust_param_label_fonts(TdataType code)
{
    paramCode_ = code;
    // All labels are reset first, so the one bold for the previous parameter does not stay bold.
    for (auto& [name, label] : labels_) {
        QFont f = label->font();
        f.setBold(false);
        label->setFont(f);
    }
    for (const std::string& name : bold_labels(code)) {
        auto it = labels_.find(name);
        if (it == labels_.end()) continue;
        QFont f = it->second->font();
        f.setBold(true);
        it->second->setFont(f);
    }
}

// Fields that are not on the form come back empty. That does no harm, because fetch_components
// with the same mag88 does not read them.
EditorFields RecordEditorWindow::fields() const
{
    EditorFields f;
    for (const FieldDef& d : fieldDefs)
        if (on_form(d, mag88_)) f.*(d.field) = ss(edits_.at(d.name)->text());
    return f;
}

void RecordEditorWindow::set_field(const std::string& name, const std::string& text)
{
    // Goes through setText, so a changed text shows Accept just as typing does. A name that is not
    // on this form throws std::out_of_range.
    edits_.at(name)->setText(qs(text));
}

void RecordEditorWindow::delete_click()
{
    editor_delete(st_, session_);
    // The texts stay as they are, but the fields are locked and only Un-Delete is left.
    show_record_state(-1);
    if (changesChanged) changesChanged();
    if (redrawMap) redrawMap();
}

void RecordEditorWindow::undelete_click()
{
    editor_undelete(st_, session_);
    // The code comes from the session, since the engine decides which state the record returns to;
    // it is not assumed to be "Original".
    show_record_state(session_.current.edit_code);
    if (changesChanged) changesChanged();
    if (redrawMap) redrawMap();
}

void RecordEditorWindow::accept_click()
{
    std::string error;
    // On failure the session and the typed texts are unchanged and Accept stays visible, so the
    // user can correct the field named in the message and try again.
    if (!editor_accept(st_, session_, fields(), mag88_, error)) {
        beep();
        error_box(std::string(mag88_ ? "fetch_88T_components ERROR!" : "fetch_77T_components ERROR!") + CRLF + error);
        return;
    }
    show_record_state(1);
    if (changesChanged) changesChanged();
}

void RecordEditorWindow::revert_click()
{
    editor_revert(st_, session_);
    // Refills the fields from the reverted session; without it they would still show the edited
    // values.
    show_session(session_);
    show_record_state(0);
    if (changesChanged) changesChanged();
}

void RecordEditorWindow::closeEvent(QCloseEvent* event)
{
    // The owner is told first, while the window is still open, and the base class then handles the
    // event.
    if (closed) closed();
    QWidget::closeEvent(event);
}

}  // namespace marvik::trakora
