/*
 * Builds the dialogs that ask for dates added, survey years, survey ids, data sources and download
 * options. The constructors lay out the widgets and connect the buttons; where there is a prepare,
 * it readies the widgets for a show. OK reads the widgets back and hands them to functions of the
 * dialogs' state and download modules, which judge the entries and give the values to store. The
 * public result members are what passes a choice on to the caller and, in most dialogs, to the
 * next show.
 */
#include "programs/quarion/criteria_dialogs.h"

#include "foundation/dates.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/up_down_edit.h"
#include "foundation/prompts.h"
#include "programs/quarion/engine/criteria_dialogs_state.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace marvik::quarion {

namespace {

// OK, Cancel and an optional third button in a row; OK runs `ok`.
QHBoxLayout* button_row(MarvikDialog* d, const QString& third, std::function<void()> ok,
                        std::function<void()> thirdAction, QPushButton** okOut)
{
    auto* row = new QHBoxLayout;
    auto* okb = new QPushButton("OK", d);
    okb->setObjectName("buttonOk");
    auto* cancel = new QPushButton("Cancel", d);
    cancel->setObjectName("buttonCancel");
    row->addStretch();
    row->addWidget(okb);
    row->addWidget(cancel);
    // The download options dialog passes an empty caption and an empty action: no button is made,
    // so the action is never called.
    if (!third.isEmpty()) {
        auto* t = new QPushButton(third, d);
        t->setObjectName("buttonThird");
        row->addWidget(t);
        QObject::connect(t, &QPushButton::clicked, d, [thirdAction] { thirdAction(); });
    }
    // The button does not close the dialog itself; `ok` has to call accept, which lets a refused
    // entry keep the dialog open.
    QObject::connect(okb, &QPushButton::clicked, d, [ok] { ok(); });
    // Cancel goes straight to reject and reads no widget, so the stored results are not changed by
    // it.
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    *okOut = okb;
    return row;
}

std::string text_of(QLineEdit* e) { return ss(e->text()); }

}  // namespace

// ------------------------------------------------------------ date added

TdialogDate::TdialogDate(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogDate");
    setWindowTitle("Select Date Added to System");
    auto* v = new QVBoxLayout(this);
    const char* titles[2] = {"Enter Start Date", "Enter End Date"};
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(titles[g], this);
        auto* grid = new QGridLayout(box);
        // Dates are whole numbers of the form yyyymmdd, so dividing by 10000 leaves the year:
        // 19950630 gives 1995.
        const char* labels[3] = {"Year", "Month", "Day"};
        // The years run from the first date added to this year.
        const int low[3] = {earliestDateAdded / 10000, 1, 1}, high[3] = {current_year(), 12, 31};
        // Fields 0 to 2 are the start date and 3 to 5 the end date; the end month is 1 * 3 + 1 =
        // 4. The day's arrows run to 31 whatever the month, so day and month are first looked at
        // together in try_ok.
        for (int k = 0; k < 3; ++k) {
            grid->addWidget(new QLabel(labels[k], box), 0, k);
            edits[g * 3 + k] = new QLineEdit(box);
            edits[g * 3 + k]->setMaxLength(k == 0 ? 4 : 2);
            grid->addWidget(new UpDownEdit(edits[g * 3 + k], low[k], high[k], box), 1, k);
        }
        v->addWidget(box);
    }
    QPushButton* ok = nullptr;
    v->addLayout(button_row(
        this, "&Default",
        [this] {
            if (try_ok()) accept();
        },
        [this] { set_defaults(); }, &ok));
    settleButtons(ok);
}

void TdialogDate::set_defaults()
{
    // The -1 values stand for "no date chosen" and bring the default dates. Only the edit fields
    // change; the stored dates stay until OK, so Default followed by Cancel alters nothing.
    const std::array<int, 6> values = date_dialog_fields(-1, -1, today_yyyymmdd());
    for (int i = 0; i < 6; ++i) edits[i]->setText(QString::number(values[static_cast<std::size_t>(i)]));
}

void TdialogDate::prepare()
{
    // Starts from the stored dates, so entries left behind by a cancelled show are overwritten.
    // Before the first OK these are -1 and the defaults appear.
    const std::array<int, 6> values = date_dialog_fields(dialogDateFrom, dialogDateTo, today_yyyymmdd());
    for (int i = 0; i < 6; ++i) edits[i]->setText(QString::number(values[static_cast<std::size_t>(i)]));
}

bool TdialogDate::try_ok()
{
    const std::string start[3] = {text_of(edits[0]), text_of(edits[1]), text_of(edits[2])};
    const std::string end[3] = {text_of(edits[3]), text_of(edits[4]), text_of(edits[5])};
    // The check writes to local variables, so a refused entry leaves the stored dates as they
    // were.
    int from = 0, to = 0;
    // An empty message means the dates were accepted.
    const std::string msg = date_dialog_ok(start, end, today_yyyymmdd(), from, to);
    if (!msg.empty()) {
        beep();
        activateWindow();
        error_box("DATE ERROR: " + msg);
        return false;
    }
    dialogDateFrom = from;
    dialogDateTo = to;
    return true;
}

// ------------------------------------------------------------ survey year

TdialogYear::TdialogYear(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogYear");
    setWindowTitle("Select Year of Survey");
    // Set before the edit fields are made, because it is also the upper limit of both pairs of
    // arrows. The limit stays fixed for the life of the dialog, even when an OK changes
    // dialogYearTo.
    dialogYearTo = current_year();
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* b1 = new QGroupBox("Enter Start Year", this);
    auto* b2 = new QGroupBox("Enter End Year", this);
    editStart = new QLineEdit(b1);
    editEnd = new QLineEdit(b2);
    editStart->setMaxLength(4);
    editEnd->setMaxLength(4);
    (new QHBoxLayout(b1))->addWidget(new UpDownEdit(editStart, earliestSurveyYear, dialogYearTo, b1));
    (new QHBoxLayout(b2))->addWidget(new UpDownEdit(editEnd, earliestSurveyYear, dialogYearTo, b2));
    row->addWidget(b1);
    row->addWidget(b2);
    v->addLayout(row);
    QPushButton* ok = nullptr;
    v->addLayout(button_row(
        this, "&Default",
        [this] {
            if (try_ok()) accept();
        },
        [this] { set_defaults(); }, &ok));
    settleButtons(ok);
}

void TdialogYear::set_defaults()
{
    // As in the date dialog, -1 asks for the defaults, and the stored years are left alone until
    // OK.
    const std::array<int, 2> years = year_dialog_fields(-1, -1, current_year());
    editStart->setText(QString::number(years[0]));
    editEnd->setText(QString::number(years[1]));
}

void TdialogYear::prepare()
{
    // After an OK of the full range the stored years are -1: the defaults show.
    const std::array<int, 2> years = year_dialog_fields(dialogYearFrom, dialogYearTo, current_year());
    editStart->setText(QString::number(years[0]));
    editEnd->setText(QString::number(years[1]));
}

bool TdialogYear::try_ok()
{
    // Local again, so that a refused entry keeps the years of the last OK.
    int from = 0, to = 0;
    const std::string msg = year_dialog_ok(text_of(editStart), text_of(editEnd), current_year(), from, to);
    if (!msg.empty()) {
        beep();
        activateWindow();
        error_box("YEAR ERROR: " + msg);
        return false;
    }
    dialogYearFrom = from;
    dialogYearTo = to;
    return true;
}

// ------------------------------------------------------------ survey ids

TdialogSurvids::TdialogSurvids(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogSurvids");
    setWindowTitle("MARVIK-NG: Enter Survey Identifer(s)");
    auto* v = new QVBoxLayout(this);
    auto* label = new QLabel("Enter Complete or Part-of requested  Survey  Id(s) Entries are case independant", this);
    label->setWordWrap(true);
    v->addWidget(label);
    // The 50 rows are fixed; prepare and accept_rows take their limit from the grid, so another
    // size needs a change only here.
    grid = new QTableWidget(50, 1, this);
    grid->horizontalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grid);
    QPushButton* ok = nullptr;
    v->addLayout(button_row(
        this, "&Clear",
        [this] {
            // There is no check to fail here, so OK closes the dialog every time.
            accept_rows();
            accept();
        },
        [this] {
            grid->clearContents();
            // Clear empties the stored ids at once and not just the grid, so a Cancel afterwards
            // does not bring them back.
            dialogSurvIds.clear();
            grid->setFocus();
        },
        &ok));
    settleButtons(ok);
    resize(300, 420);
}

void TdialogSurvids::prepare()
{
    // Removes the cells' items but keeps the rows, so the row count below is still the full size.
    grid->clearContents();
    const int rows = grid->rowCount();
    int r = 0;
    // Stops at whichever ends first. With 60 ids and 50 rows the first 50 are shown; as
    // accept_rows rebuilds the list from the grid, an OK then keeps none of the other 10.
    for (; r < rows && r < static_cast<int>(dialogSurvIds.size()); ++r)
        grid->setItem(r, 0, new QTableWidgetItem(qs(dialogSurvIds[static_cast<std::size_t>(r)])));
    if (const std::string warning = survey_ids_overflow_warning(dialogSurvIds.size(), rows); !warning.empty())
        warning_box(warning);
    // The first free row, ready for the next id: with 3 ids that is row 3, counted from 0. In a
    // full grid it is the last row, 49.
    grid->setCurrentCell(r < rows ? r : rows - 1, 0);
    // Typing goes into the selected cell, also when OK kept the focus the
    // last time the dialog was open.
    grid->setFocus();
}

void TdialogSurvids::accept_rows()
{
    std::vector<std::string> rows;
    // A cell that was never filled has no item, so the null pointer is turned into an empty text.
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.push_back(grid->item(r, 0) ? ss(grid->item(r, 0)->text()) : std::string());
    // Replaces the whole list, so an id deleted from the grid is gone from the result as well.
    dialogSurvIds = survey_ids_from_rows(rows);
}

// ------------------------------------------------------------ sources

TdialogSourceProj::TdialogSourceProj(const std::vector<std::string>& institutions,
                                     const std::vector<std::string>& projects, QWidget* parent)
    : MarvikDialog(parent)
{
    setObjectName("dialogSourceProj");
    setWindowTitle("MARVIK Select Sources of Data");
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* b1 = new QGroupBox("Marine Source Institutions", this);
    auto* b2 = new QGroupBox("Aeromagnetics Projects", this);
    listMarine = new QListWidget(b1);
    listAirborne = new QListWidget(b2);
    // As list boxes do: a plain click chooses that item alone, Ctrl+click
    // adds or takes off one, Shift+click a run.
    for (QListWidget* l : {listMarine, listAirborne}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const auto& s : institutions) listMarine->addItem(qs(s));
    for (const auto& s : projects) listAirborne->addItem(qs(s));
    // Both lists use the same rule, but each on its own: choosing all institutions does not touch
    // the projects.
    for (QListWidget* l : {listMarine, listAirborne})
        connect(l, &QListWidget::itemSelectionChanged, this, [l] { keep_all_alone(l); });
    (new QVBoxLayout(b1))->addWidget(listMarine);
    (new QVBoxLayout(b2))->addWidget(listAirborne);
    row->addWidget(b1);
    row->addWidget(b2);
    v->addLayout(row);
    QPushButton* ok = nullptr;
    v->addLayout(button_row(
        this, "&Clear",
        [this] {
            // Maps the three answers of try_ok: 1 accepts, -1 rejects, and 0 does neither, so the
            // dialog stays open.
            const int r = try_ok();
            if (r > 0) accept();
            else if (r < 0)
                reject();
        },
        [this] { clear_choice(); }, &ok));
    settleButtons(ok);
    // Gives the dialog its starting choice, the first item of each list. It needs the lists
    // already filled.
    clear_choice();
    resize(520, 420);
}

// The first item ("All Institutions", "All Projects") means every item: it
// is never chosen together with others. Choosing it takes the others off;
// choosing another takes it off.
void TdialogSourceProj::keep_all_alone(QListWidget* l)
{
    // Nothing to settle unless the first item is selected together with at least one other.
    if (l->count() < 2 || !l->item(0)->isSelected() || l->selectedItems().size() < 2) return;
    // Each setSelected below would otherwise send itemSelectionChanged and enter this function
    // again halfway through the change.
    const QSignalBlocker quiet(l);
    // The current item is the one clicked last, which tells the two cases apart. With the first
    // item chosen, Ctrl+click on item 3 makes item 3 current, and the first is taken off. With
    // items 2 and 3 chosen, Ctrl+click on the first takes those two off.
    if (l->currentItem() == l->item(0)) {
        for (int i = 1; i < l->count(); ++i) l->item(i)->setSelected(false);
    } else {
        l->item(0)->setSelected(false);
    }
    l->viewport()->update();
}

void TdialogSourceProj::clear_choice()
{
    for (QListWidget* l : {listMarine, listAirborne}) {
        l->clearSelection();
        // An empty list has no first item to select and is left without a choice.
        if (l->count() > 0) l->item(0)->setSelected(true);
    }
}

int TdialogSourceProj::try_ok()
{
    // Copies a list into two vectors of equal length: entry i of `sel` tells whether entry i of
    // `items` is selected. Unselected items are included too, so the check sees the complete list.
    auto take = [](QListWidget* l, std::vector<std::string>& items, std::vector<bool>& sel) {
        for (int i = 0; i < l->count(); ++i) {
            items.push_back(ss(l->item(i)->text()));
            sel.push_back(l->item(i)->isSelected());
        }
    };
    std::vector<std::string> mi, ai;
    std::vector<bool> ms, as;
    take(listMarine, mi, ms);
    take(listAirborne, ai, as);
    // Emptied before the check, so after a question both results are empty, whichever way it is
    // answered.
    dialogSources.clear();
    dialogProjects.clear();
    const SourceDialogResult r = source_dialog_ok(mi, ms, ai, as);
    // A question means the choice was not taken as it stands. OK goes back to the open dialog to
    // change it, Cancel gives up the whole dialog.
    if (!r.question.empty())
        return prompts().message(MsgKind::Warning, "Warning", r.question, MsgButtons::OKCancel) == MsgAnswer::Cancel
                   ? -1
                   : 0;
    dialogSources = r.marine;
    dialogProjects = r.airborne;
    return 1;
}

// ------------------------------------------------------------ download options

TdialogDownloadOptions::TdialogDownloadOptions(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogDownloadOptions");
    setWindowTitle("MARVIK-NG Download Options");
    auto* v = new QVBoxLayout(this);
    RadioGroupFileStyle = new RadioGroup("Save Mode of Data File(s):", this);
    RadioGroupFileStyle->setItems({"Single File of all Data in Search Area",
                                   "Multiple Survey Files, Complete Survey Area",
                                   "Multiple Survey Files, Data in Search Area"});
    RadioGroupFormat = new RadioGroup("Choose Download Format", this);
    RadioGroupFormat->setItems({"MGD77T and/or MAG88T", "MGD77T Format", "MAG88T Format", "XYZ Space Delimited"});
    // A change of format changes which parameters can be chosen, so the list is rebuilt at each
    // click.
    RadioGroupFormat->onClick = [this] { format_click(); };
    LabelParams = new QLabel("Download only Data recs with Parameters:", this);
    ListBoxParams = new QListWidget(this);
    v->addWidget(RadioGroupFileStyle);
    v->addWidget(RadioGroupFormat);
    v->addWidget(LabelParams);
    v->addWidget(ListBoxParams);
    QPushButton* ok = nullptr;
    v->addLayout(button_row(
        this, QString(),
        [this] {
            if (try_ok()) accept();
        },
        {}, &ok));
    settleButtons(ok);
    resize(380, 520);
}

void TdialogDownloadOptions::prepare()
{
    // Only a dialog without a format gets the first one, so later shows keep the user's last
    // choice. format_click is called here directly so that the parameter list is filled along with
    // it.
    if (RadioGroupFormat->itemIndex() < 0) {
        RadioGroupFormat->setItemIndex(0);
        format_click();
    }
}

void TdialogDownloadOptions::format_click()
{
    const int f = RadioGroupFormat->itemIndex();
    // An index below 0 means no format is chosen, and there is no list to show for it.
    if (f < 0) return;
    // Kept because the rows selected later are plain positions in this format's list and mean
    // nothing without it.
    shownFormat_ = f;
    ListBoxParams->clear();
    for (const DownloadChoice& c : download_parameter_list(static_cast<DownloadFormatItem>(f), downloadPlatform))
        ListBoxParams->addItem(qs(c.label));
    LabelParams->setText(download_list_label(static_cast<DownloadFormatItem>(f)));
    // Where a format takes just one parameter, nothing is selected beforehand and the user has to
    // pick. The other formats allow several and start with the first item selected.
    if (download_list_takes_one(static_cast<DownloadFormatItem>(f))) {
        ListBoxParams->setSelectionMode(QAbstractItemView::SingleSelection);
        ListBoxParams->clearSelection();
    } else {
        ListBoxParams->setSelectionMode(QAbstractItemView::MultiSelection);
        if (ListBoxParams->count() > 0) ListBoxParams->item(0)->setSelected(true);
    }
}

bool TdialogDownloadOptions::try_ok()
{
    DownloadOptions o;
    o.saveModeItem = RadioGroupFileStyle->itemIndex();
    o.formatItem = RadioGroupFormat->itemIndex();
    // Collects row numbers, not captions: with the first and fourth rows selected, `chosen` is 0,
    // 3. They follow the order of the list, not the order of the clicks.
    for (int i = 0; i < ListBoxParams->count(); ++i)
        if (ListBoxParams->item(i)->isSelected()) o.chosen.push_back(i);
    // The list box shows the list of the last format click.
    const std::string msg = download_dialog_ok(o, shownFormat_, downloadPlatform, result);
    // The text explains why the options were not taken; returning false then keeps the dialog open
    // with the choices still in place.
    if (!msg.empty()) info_box(msg);
    return msg.empty();
}

}  // namespace marvik::quarion
