/*
 * Windows that show a survey's header record in edits, combos and memos and read the controls back
 * into a record. HeaderView keeps the controls by name in three maps: the constructors fill the
 * maps through add_edit, add_combo and add_memo, the get methods then set the controls from a
 * record, and the put methods pass control_text to the functions that store the fields. Controls
 * must therefore exist before tips, code lists or texts are applied to them. Red text in a combo
 * marks a value that was not recognised.
 */
#include "programs/quarion/header_views.h"

#include "formats/mgd77t/inventory.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <vector>

namespace marvik::quarion {

namespace {

void set_red(QComboBox* c, bool red)
{
    QPalette p = c->palette();
    const QColor col = red ? QColor(255, 0, 0) : QColor(0, 0, 0);
    // Both roles are set because it depends on the style, and on whether the combo is editable,
    // which of them draws the shown text.
    p.setColor(QPalette::Text, col);
    p.setColor(QPalette::ButtonText, col);
    c->setPalette(p);
    c->setProperty("red", red);
}

std::vector<std::string> items_of(const QComboBox* c)
{
    std::vector<std::string> items;
    // The order of the rows is kept, so an index into the result is also a row of the combo; the
    // get methods rely on this when they select a looked-up code.
    for (int i = 0; i < c->count(); ++i) items.push_back(ss(c->itemText(i)));
    return items;
}

bool has_item(const QComboBox* c, const QString& text)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i) == text) return true;
    return false;
}

QFont fixed_font(int px, bool italic = false)
{
    QFont f("Courier New");
    // The hint makes Qt pick another typewriter-like font where Courier New is not installed,
    // which the spaced heading texts need to line up with their boxes.
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(px);
    f.setItalic(italic);
    return f;
}

// The maximum length limits what the user types; a stored value longer
// than that is still shown whole.
void show_text(QLineEdit* e, const std::string& text)
{
    // setText would cut the text at the maximum, so the maximum is raised first: 6 characters for
    // a box of 4 raise it to 6. It is not lowered again for the next record.
    if (e->maxLength() < static_cast<int>(text.size())) e->setMaxLength(static_cast<int>(text.size()));
    e->setText(qs(text));
}

}  // namespace

// Reads the property that set_red leaves on the combo, so no palette colours need comparing; a
// combo without it gives false.
bool combo_is_red(const QComboBox* combo) { return combo->property("red").toBool(); }

// ------------------------------------------------------------ base

HeaderView::HeaderView(QWidget* parent) : QWidget(parent, Qt::Window) {}

QWidget* HeaderView::scrolled_body()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("scrollBody");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget gives it to the scroll area, which then owns it.
    body_ = new QWidget;
    scroll->setWidget(body_);
    // Installs the window's own layout, and a widget can have only one, so a window calls this
    // once.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return body_;
}

// The larger of the two in each direction: a body that asks for 900 by 600 against a design of 836
// by 680 gives 900 by 680. Call it once the body is filled, or the hint does not count the
// controls.
QSize HeaderView::content_size(QSize design) const { return body_ ? body_->sizeHint().expandedTo(design) : design; }

QLineEdit* HeaderView::edit(const std::string& name) const
{
    auto it = edits_.find(name);
    // A null answer is normal here: control_text, show_texts and set_tips use it to find out which
    // kind of control a name belongs to.
    return it == edits_.end() ? nullptr : it->second;
}

QComboBox* HeaderView::combo(const std::string& name) const
{
    auto it = combos_.find(name);
    return it == combos_.end() ? nullptr : it->second;
}

std::string HeaderView::control_text(const std::string& name) const
{
    // Tries edits, then combos, then memos. A name found in none of them gives empty text, so a
    // mistyped name reads like an empty field.
    if (QLineEdit* e = edit(name)) return ss(e->text());
    if (QComboBox* c = combo(name)) return ss(c->currentText());
    auto it = memos_.find(name);
    return it == memos_.end() ? std::string() : ss(it->second->toPlainText());
}

void HeaderView::closeEvent(QCloseEvent* e)
{
    // Closing only minimizes the window, so its controls and their contents stay available;
    // close() does not get rid of it.
    e->ignore();
    showMinimized();
}

QLineEdit* HeaderView::add_edit(const std::string& name, int maxLength, bool readOnly)
{
    // The window is the parent only at first; adding the control to a layout of the scrolled body
    // moves it there.
    auto* e = new QLineEdit(this);
    e->setObjectName(qs(name));
    e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    // The name is the key for all later access; a second edit of the same name would take the
    // first one's place in the map.
    edits_[name] = e;
    return e;
}

QComboBox* HeaderView::add_combo(const std::string& name, bool editable, int maxLength)
{
    auto* c = new QComboBox(this);
    c->setObjectName(qs(name));
    c->setEditable(editable);
    // The combo has a line edit only once it is editable, so setEditable must come before this.
    if (editable && maxLength > 0) c->lineEdit()->setMaxLength(maxLength);
    combos_[name] = c;
    set_red(c, false);
    return c;
}

QPlainTextEdit* HeaderView::add_memo(const std::string& name)
{
    auto* m = new QPlainTextEdit(this);
    m->setObjectName(qs(name));
    memos_[name] = m;
    return m;
}

void HeaderView::show_texts(const std::vector<ShownText>& texts)
{
    for (const ShownText& t : texts) {
        if (QLineEdit* e = edit(t.control)) show_text(e, t.text);
        if (QComboBox* cb = combo(t.control)) {
            // The colour is set by hand because the blocked signals below keep the combo's own
            // change handler from doing it.
            set_red(cb, !has_item(cb, qs(t.text)));
            // Without the block the handler of the platform type could rewrite the stored text
            // while it is merely being shown.
            const QSignalBlocker block(cb);
            cb->setEditText(qs(t.text));
        }
    }
}

void HeaderView::load_list(QComboBox* combo, const std::string& folder, const std::string& file,
                           const std::string& errorText, const std::string& folderInMessage)
{
    combo->clear();
    try {
        // The file is read whole before the first item is added, so a failed read leaves the list
        // empty. The error is shown and goes no further, and the window still opens.
        for (const std::string& s : read_code_list(folder + file)) combo->addItem(qs(s));
    } catch (const std::exception& e) {
        beep();
        error_box(std::string(message_of(e)) + errorText + CRLF + folderInMessage);
    }
    // Adding the first item to an empty combo selects it; this takes the selection back, so no
    // code appears chosen before a record is shown.
    combo->setCurrentIndex(-1);
}

void HeaderView::set_tips(const std::vector<ControlTip>& tips)
{
    for (const ControlTip& t : tips) {
        // Names are looked up among edits and combos only; a tip for a memo or an unknown name is
        // passed over.
        if (QLineEdit* e = edit(t.control)) e->setToolTip(qs(t.text));
        else if (QComboBox* c = combo(t.control))
            c->setToolTip(qs(t.text));
    }
}

// ------------------------------------------------------------ MGD77T header

TchildMGD77T::TchildMGD77T(const std::string& codeFolder, QWidget* parent) : HeaderView(parent)
{
    setObjectName("childMGD77T");
    setWindowTitle("MGD77 Metadata Header");
    setFont(fixed_font(11));
    // Must come before the next lines, which use the controls by name without testing for null.
    lay_out_rows();
    edit("editAcronym")->setText("MGD77T");
    set_up_code_combos(codeFolder);
    set_tips(mgd77t_tips());
    resize(content_size(QSize(836, 680)));
}

// The sixteen heading labels, each over its row of controls; rows 14 and 15
// end in the memos of the area identifiers and the added documentation.
void TchildMGD77T::lay_out_rows()
{
    auto* v = new QVBoxLayout(scrolled_body());
    v->setSpacing(2);
    for (int r = 0; r < mgd77tRowCount; ++r) {
        auto* label = new QLabel(mgd77tHeadings[r], this);
        label->setFont(fixed_font(11, r > 0));
        v->addWidget(label);
        auto* row = new QHBoxLayout;
        for (const HeaderControl& c : mgd77t_rows()[static_cast<std::size_t>(r)]) {
            QWidget* w = nullptr;
            if (is_combo_control(c.name)) w = add_combo(c.name, true, c.maxLength);
            else
                w = add_edit(c.name, c.maxLength, c.readOnly);
            // Short codes and numbers get boxes of their size; texts share the rest.
            if (c.maxLength <= 24) w->setFixedWidth(header_box_width(c.maxLength));
            else
                w->setMinimumWidth(header_box_width(30));
            row->addWidget(w);
        }
        if (r == 14) {
            Memo10degIds = add_memo("Memo10degIds");
            Memo10degIds->setMaximumHeight(60);
            row->addWidget(Memo10degIds);
        }
        if (r == 15) {
            MemoAddDoc = add_memo("MemoAddDoc");
            row->addWidget(MemoAddDoc);
        }
        // The stretch takes up the spare width, so short rows stay at the left under their
        // heading.
        row->addStretch();
        v->addLayout(row);
    }
}

// The platform types and the three code lists: black for a value of the
// list, red for any other.
void TchildMGD77T::set_up_code_combos(const std::string& codeFolder)
{
    QComboBox* type = combo("ComboBoxPlatType");
    for (const char* s : platTypeItems) type->addItem(s);
    type->setCurrentIndex(-1);
    for (const char* name : {"ComboBoxInsts", "ComboBoxCountries", "ComboBoxPlatforms"}) {
        QComboBox* c = combo(name);
        // The combo is captured by value, as the loop variable is gone when the signal comes. The
        // colour then follows each change of the text, typed or picked.
        connect(c, &QComboBox::editTextChanged, this, [c] { set_red(c, !has_item(c, c->currentText())); });
    }
    connect(type, &QComboBox::editTextChanged, this, [type] {
        bool black = true;
        const std::string t = ss(type->currentText());
        // Gives back the text to show and sets `black` to whether it keeps the normal colour; the
        // list's current items are what it is matched against.
        const std::string fixedText = fix_plat_type_text(t, items_of(type), black);
        if (fixedText != t) {
            // The corrected text is put in with signals blocked, or this handler would be called
            // again from within itself.
            const QSignalBlocker block(type);
            type->setEditText(qs(fixedText));
        }
        set_red(type, !black);
    });
    // Loaded after the handlers are connected, so the colours may change during loading;
    // show_texts sets them anew for the combos it fills.
    load_list(combo("ComboBoxInsts"), codeFolder, "mosvit.cli",
              "Error in Long-Insts Codes File Read:", codeFolder + "mosvit.cli");
    load_list(combo("ComboBoxPlatforms"), codeFolder, "mosvit.cpl",
              "Error in Platform Codes File Read:", codeFolder + "mosvit.cpl");
    load_list(combo("ComboBoxCountries"), codeFolder, "mosvit.cou",
              "Error in Country Codes File Read:", codeFolder + "mosvit.cou");
}

void TchildMGD77T::FormShow() { setWindowTitle(qs("MGD77T Header: " + surveyId_)); }

bool TchildMGD77T::get_h77tsray_data(const Th77tsRay& f)
{
    // Set before FormShow below, which builds the window's title from it.
    surveyId_ = f[h77SURVEY_ID];
    show_texts(mgd77t_shown(f));
    Memo10degIds->setPlainText(qs(f[h77IDS_10DEG]));
    MemoAddDoc->setPlainText(qs(f[h77ADD_DOC]));
    {
        QComboBox* type = combo("ComboBoxPlatType");
        // Blocked for the same reason as in show_texts: the record's value is shown as it was
        // worked out, without passing through the correction for typed text.
        const QSignalBlocker block(type);
        type->setEditText(qs(mgd77t_plat_type_text(f)));
    }
    FormShow();
    return true;
}

bool TchildMGD77T::put_h77tsray_data(Th77tsRay& f, int& ndx)
{
    try {
        // The controls are read one by one through the callback, so the storing code needs no
        // knowledge of widgets.
        put_mgd77t_fields(f, ndx, [this](const std::string& name) { return control_text(name); });
    } catch (...) {
        // The id follows the record even when storing fails, and the exception still goes on to
        // the caller.
        surveyId_ = f[h77SURVEY_ID];
        throw;
    }
    surveyId_ = f[h77SURVEY_ID];
    return true;
}

// ------------------------------------------------------------ marine extras

TchildMGD77TX::TchildMGD77TX(const std::string& codeFolder, QWidget* parent) : HeaderView(parent)
{
    setObjectName("childMGD77TX");
    setWindowTitle("MGD77T Header Extras");
    setFont(fixed_font(12));
    auto* v = new QVBoxLayout(scrolled_body());
    auto heading = [&](const char* t) { v->addWidget(new QLabel(t, this)); };
    // Puts the given controls side by side in a new line of the body, with the spare width at the
    // right.
    auto row_of = [&](std::initializer_list<QWidget*> ws) {
        auto* row = new QHBoxLayout;
        for (QWidget* w : ws) row->addWidget(w);
        row->addStretch();
        v->addLayout(row);
    };
    heading(" StYr  EndYr    Nav-cov pts    Speed     cpcoded Add Date");
    row_of({add_edit("editStartYear", 4), add_edit("editEndYear", 4), add_edit("editInvPts", 4, true),
            add_edit("editAveSpeed", 4, true), add_edit("editCpCode", 4, true), add_edit("editAddDate", 8, true)});
    RadioGroupPubNonPub = new RadioGroup(QString(), this);
    RadioGroupPubNonPub->setItems({"Public", "Non-Public"});
    RadioGroupPubNonPub->setColumns(2);
    RadioGroupPubNonPub->setToolTip("Use Non-Public for Proprietary data");
    v->addWidget(RadioGroupPubNonPub);
    heading(" Par-ALL     Par_BATH    Par-MAG     Par-GRAV   Par-SCSEIS");
    std::vector<QWidget*> first, second;
    // The ten combos make two lines of five: 0 to 4 stand under the heading above, 5 to 9 under
    // the next one. The index is also the one get_h77tsray_data uses for paramChoice, so the order
    // of paramCombos matters.
    for (int i = 0; i < 10; ++i) {
        QComboBox* c = add_combo(paramCombos[i], false);
        for (const char* item : paramChoiceItems) c->addItem(item);
        (i < 5 ? first : second).push_back(c);
    }
    auto* r1 = new QHBoxLayout;
    for (QWidget* w : first) r1->addWidget(w);
    v->addLayout(r1);
    heading("Par-MCSEIS  Par-SUBBOT  Par-SSCAN   Par-REFR    Par-PTID");
    auto* r2 = new QHBoxLayout;
    for (QWidget* w : second) r2->addWidget(w);
    v->addLayout(r2);
    heading(" Nav Count   Nav Miles  Bat-Count    Bat-Miles    Mag-Count   Mag-Miles");
    row_of({add_edit("editNavCount", 7, true), add_edit("editNavMiles", 7, true), add_edit("editBathCount", 7, true),
            add_edit("editBathMiles", 7, true), add_edit("editMagCount", 7, true), add_edit("editMagMiles", 7, true)});
    heading("Gra-Count   Gra-Miles   Sei-Count    Sei-Miles    ssR-Count   ssR-Miles");
    row_of({add_edit("editGravCount", 7, true), add_edit("editGravMiles", 7, true), add_edit("editSeisCount", 7, true),
            add_edit("editSeisMiles", 7, true), add_edit("editSsrefCount", 7, true),
            add_edit("editSsrefMiles", 7, true)});
    heading("Short Inst Name");
    QComboBox* shortInsts = add_combo("ComboBoxShortInsts", false);
    shortInsts->setToolTip("Use Pull-Down to select Short Inst Name");
    // Qt sends `activated` only for a choice by the user, so the red that get_h77tsray_data sets
    // for an unknown name stays until the user picks one.
    connect(shortInsts, &QComboBox::activated, this, [shortInsts] { set_red(shortInsts, false); });
    row_of({shortInsts});
    const std::string folder = codeFolder;
    load_list(shortInsts, folder, "mosvit.cin", "Error in Short-Insts Codes File Read:", folder + "mosvit.cin");
    set_tips(mgd77tx_tips());
    resize(content_size(QSize(544, 405)));
}

void TchildMGD77TX::FormShow() { setWindowTitle(qs("MGD77T Metadata Extras: " + surveyId_)); }

bool TchildMGD77TX::get_h77tsray_data(const Th77tsRay& f)
{
    try {
        surveyId_ = f[h77SURVEY_ID];
        const ExtrasShown shown = mgd77tx_shown(f);
        show_texts(shown.edits);
        // These combos are plain pull-downs, so a row is selected instead of a text being set.
        for (int i = 0; i < 10; ++i) combo(paramCombos[i])->setCurrentIndex(shown.paramChoice[i]);
        RadioGroupPubNonPub->setItemIndex(shown.publish);
        QComboBox* c = combo("ComboBoxShortInsts");
        // A name that is not in the list is marked by the red colour, since a pull-down that is
        // not editable cannot show it.
        const CodeChoice shortInst = known_code(items_of(c), shown.shortInst);
        c->setCurrentIndex(shortInst.row);
        set_red(c, shortInst.unknown);
        setWindowTitle(qs("MGD77T MetaData Extras: " + surveyId_));
        return true;
    } catch (const std::exception& e) {
        // Controls set before the error keep their new values, so after false the window may show
        // a mix of two records.
        beep();
        error_box(std::string("MGD77X get_data") + CRLF + message_of(e));
        return false;
    }
}

bool TchildMGD77TX::put_h77tsray_data(Th77tsRay& f, int& ndx)
{
    // The publish choice is in none of the name maps, so its index goes beside the callback that
    // reads the other controls.
    put_mgd77tx_fields(
        f, ndx, [this](const std::string& name) { return control_text(name); }, RadioGroupPubNonPub->itemIndex());
    return true;
}

// ------------------------------------------------------------ airborne line

TformH88TS::TformH88TS(const std::string& appDataFolder, QWidget* parent) : HeaderView(parent)
{
    setObjectName("formH88TS");
    setWindowTitle("MAG88T Aeromag Metadata");
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);
    auto* grid = new QGridLayout(scrolled_body());
    int r = 0;
    for (const AirField& a : mag88t_fields()) {
        auto* l = new QLabel(qs(mag88t_label(a.field)), this);
        QFont b = l->font();
        b.setBold(true);
        l->setFont(b);
        // Maroon fields are built read-only; FormShow later locks the others as well.
        QLineEdit* e = add_edit(mag88t_control(a.field), a.maxLength, a.maroon);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, a.maroon ? QColor(128, 0, 0) : QColor(0, 0, 0));
        e->setPalette(p);
        // Two fields to a grid row, each a label and an edit: field 3 gets row 1, columns 2 and 3.
        grid->addWidget(l, r / 2, (r % 2) * 2);
        grid->addWidget(e, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    // Rounds up so that a half-filled last row is not reused: 5 fields fill rows 0 to 2, and the
    // project line goes to row 3.
    const int next = (r + 1) / 2;
    grid->addWidget(new QLabel("PROJECT_ID", this), next, 0);
    QComboBox* proj = add_combo("ComboBoxPROJECT_ID", false);
    grid->addWidget(proj, next, 1);
    RadioGroupPubNonPub = new RadioGroup("PUBLISH", this);
    RadioGroupPubNonPub->setItems({"Public", "Non-Public"});
    RadioGroupPubNonPub->setColumns(2);
    grid->addWidget(RadioGroupPubNonPub, next, 2, 1, 2);
    grid->addWidget(new QLabel("ADD_DOC", this), next + 1, 0);
    MemoADD_DOC = add_memo("MemoADD_DOC");
    grid->addWidget(MemoADD_DOC, next + 1, 1, 1, 3);
    edit("EditPARAMS_CO")->setToolTip(mag88tParamsTip);
    load_list(proj, appDataFolder, "tilvar.cpr", "Error in PROJECT_ID Codes File Read:", appDataFolder + ".cpr");
    resize(content_size(QSize(611, 838)));
}

void TformH88TS::FormShow()
{
    // Turns the form into a view: after this the user can change neither the edits, the memo nor
    // the project.
    for (auto& [name, e] : edits_) e->setReadOnly(true);
    MemoADD_DOC->setReadOnly(true);
    combo("ComboBoxPROJECT_ID")->setEnabled(false);
    setWindowTitle(qs("MAG88T Header: " + surveyId_));
}

bool TformH88TS::get_h77ts_data(const Th88tsRay& raw)
{
    try {
        const AirShown shown = mag88t_shown(raw);
        surveyId_ = shown.surveyId;
        show_texts(shown.edits);
        // Cleared first because appendPlainText adds to what is there, which would leave the
        // previous survey's text above this one's.
        MemoADD_DOC->clear();
        if (!shown.addDoc.empty()) MemoADD_DOC->appendPlainText(qs(shown.addDoc));
        QComboBox* proj = combo("ComboBoxPROJECT_ID");
        // Looked up by row among the combo's own items; an id that gives a note has it shown in a
        // box, and the rest of the record is still filled in.
        const ProjectChoice project = mag88t_project_choice(items_of(proj), shown.project);
        proj->setCurrentIndex(project.row);  // no selection when the id is not in the list
        if (!project.note.empty()) info_box(project.note);
        RadioGroupPubNonPub->setItemIndex(shown.publish);
        setWindowTitle(qs("MAG88T Header: " + surveyId_));
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("MAG88TS get_data") + CRLF + message_of(e));
        return false;
    }
}

// Joins the two records into one line, so both ways in share the same filling and error handling.
bool TformH88TS::get_data(const Th88tRay& h, const Th88txRay& x) { return get_h77ts_data(mag88t_line(h, x)); }

bool TformH88TS::put_data(Th88tRay& h, Th88txRay& x)
{
    Mag88tPut in;
    in.text = [this](const std::string& name) { return control_text(name); };
    QComboBox* proj = combo("ComboBoxPROJECT_ID");
    in.projectItems = items_of(proj);
    // Passed along with the list's items, and not read through the text callback, so the storing
    // code can match the project against them.
    in.project = ss(proj->currentText());
    in.publish = RadioGroupPubNonPub->itemIndex();
    // Lets the storing code show a creation date in the form while it works; the edit for
    // h88DATE_CREAT must exist, as the pointer is not tested.
    in.showCreated = [this](const std::string& created) { show_text(edit(mag88t_control(h88DATE_CREAT)), created); };
    try {
        put_mag88t_fields(h, x, in);
    } catch (...) {
        // As in the marine window, the form takes the record's id on failure too, then lets the
        // exception through.
        surveyId_ = h[h88SURVEY_ID];
        throw;
    }
    surveyId_ = h[h88SURVEY_ID];
    return true;
}

}  // namespace marvik::quarion
