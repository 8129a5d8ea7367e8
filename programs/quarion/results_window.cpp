/*
 * Shows a search state in three tabs and turns a right click in the actions table into a call for
 * one survey. The show methods copy the state's listing, diagnostics and grid into the widgets, so
 * a changed state appears only after they are called again. For an action the window reads the
 * cell texts back, looks the survey up in the state by platform and id, and hands platform and
 * index to onAction, which its owner installs.
 */
#include "programs/quarion/results_window.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/screen_fit.h"
#include "foundation/prompts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace marvik::quarion {

namespace {

// The newline goes only between lines: an empty vector gives an empty text, and the last entry
// stays the last line, which show_diagnostics relies on when it moves to the end.
QString joined(const std::vector<std::string>& lines)
{
    QStringList l;
    for (const auto& s : lines) l << qs(s);
    return l.join('\n');
}

}  // namespace

// Keeps a reference to the state, not a copy, so the state must outlive this window.
TFormSearchResults::TFormSearchResults(QuarionState& st, QWidget* parent) : QWidget(parent, Qt::Tool), st_(st)
{
    setObjectName("FormSearchResults");
    setWindowTitle("MARVIK-NG Search Results");
    resize(571, 697);
    auto* v = new QVBoxLayout(this);
    PageControlSearchResults = new QTabWidget(this);
    MemoResults = new QPlainTextEdit(this);
    MemoResults->setReadOnly(true);
    MemoResults->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed("Courier New");
    // The hint asks for a typewriter face where Courier New is not installed.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(12);
    MemoResults->setFont(fixed);
    StringGridActions = new QTableWidget(24, 4, this);
    StringGridActions->setHorizontalHeaderLabels(
        {actionsGridTitles[0], actionsGridTitles[1], actionsGridTitles[2], actionsGridTitles[3]});
    StringGridActions->verticalHeader()->setVisible(false);
    StringGridActions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridActions->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < 4; ++c) StringGridActions->setColumnWidth(c, actionsGridWidths[c]);
    StringGridActions->setContextMenuPolicy(Qt::CustomContextMenu);
    MemoDiagnostics = new QPlainTextEdit(this);
    MemoDiagnostics->setReadOnly(true);
    MemoDiagnostics->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControlSearchResults->addTab(MemoResults, "Results Listing");
    PageControlSearchResults->addTab(StringGridActions, "Actions");
    PageControlSearchResults->addTab(MemoDiagnostics, "Diagnostics");
    v->addWidget(PageControlSearchResults);
    auto* row = new QHBoxLayout;
    buttonCopyListing = new QPushButton("Copy Listing", this);
    buttonCopyDiagnostics = new QPushButton("Copy Diagnostics", this);
    row->addWidget(buttonCopyListing);
    row->addWidget(buttonCopyDiagnostics);
    row->addStretch();
    v->addLayout(row);
    PanelStatusSearchResults = new QLabel(this);
    // A long status (a survey's quick-plot path) takes a second line rather
    // than losing its end at the window's edge.
    PanelStatusSearchResults->setWordWrap(true);
    PanelStatusSearchResults->setFrameShape(QFrame::Panel);
    PanelStatusSearchResults->setFrameShadow(QFrame::Sunken);
    v->addWidget(PanelStatusSearchResults);

    PopupActions = new QMenu(this);
    for (int i = 0; i < surveyActionCount; ++i) {
        const SurveyActionItem& item = surveyActionItems[i];
        if (i == 2) PopupActions->addSeparator();
        QAction* a = PopupActions->addAction(item.text);
        a->setObjectName(item.name);
        // Copied into the lambda, since the handler takes a pointer: the address it gets is that
        // of the lambda's own copy, not of a loop variable that is gone by then.
        const SurveyAction act = item.action;
        connect(a, &QAction::triggered, this, [this, act] { PopUpActionsItemPopup(&act); });
    }
    // The null call checks the current cell and the menu opens only when it passes. The point only
    // places the menu, and it is relative to the viewport, not to the table with its header.
    connect(StringGridActions, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (PopUpActionsItemPopup(nullptr)) PopupActions->popup(StringGridActions->viewport()->mapToGlobal(p));
    });
    connect(PageControlSearchResults, &QTabWidget::currentChanged, this, [this] { PageControlSearchResultsChange(); });
    connect(buttonCopyListing, &QPushButton::clicked, this, [this] { buttonCopyClick(true); });
    connect(buttonCopyDiagnostics, &QPushButton::clicked, this, [this] { buttonCopyClick(false); });
    // The first addTab made its page current before the signal was connected, so the buttons and
    // status of the opening page are set here.
    PageControlSearchResultsChange();
}

void TFormSearchResults::show_listing() { MemoResults->setPlainText(joined(st_.resultsMemo)); }

void TFormSearchResults::show_diagnostics()
{
    MemoDiagnostics->setPlainText(joined(st_.diagnostics));
    // The newest lines in sight, from their start: a long path must not hide
    // what the line says of it.
    MemoDiagnostics->moveCursor(QTextCursor::End);
    MemoDiagnostics->moveCursor(QTextCursor::StartOfLine);
}

void TFormSearchResults::show_grid()
{
    const int rows = actions_grid_rows(st_);
    StringGridActions->clearContents();
    // The row count must be set before the cells are filled. Rows past the end of actionsGrid keep
    // no item and read as empty text later.
    StringGridActions->setRowCount(rows);
    for (int r = 0; r < static_cast<int>(st_.actionsGrid.size()); ++r)
        for (int c = 0; c < 4; ++c)
            StringGridActions->setItem(r, c,
                                       new QTableWidgetItem(qs(
                                           st_.actionsGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
}

void TFormSearchResults::show_page(int page)
{
    PageControlSearchResults->setCurrentIndex(page);
    // setCurrentIndex sends no signal when the page is already current; the direct call restores
    // that page's buttons and status in this case too.
    PageControlSearchResultsChange();
}

void TFormSearchResults::PageControlSearchResultsChange()
{
    const ResultsPage page = results_page(PageControlSearchResults->currentIndex());
    buttonCopyListing->setVisible(page.copyListing);
    buttonCopyDiagnostics->setVisible(page.copyDiagnostics);
    // Replaces whatever set_status showed before, so a message about a survey lasts until the next
    // page change at the latest.
    set_status(page.status);
}

void TFormSearchResults::buttonCopyClick(bool listing)
{
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    cb->setText(listing ? MemoResults->toPlainText() : MemoDiagnostics->toPlainText());
}

void TFormSearchResults::set_status(const std::string& text) { PanelStatusSearchResults->setText(qs(text)); }

std::string TFormSearchResults::status() const { return ss(PanelStatusSearchResults->text()); }

QRect results_window_place(const QRect& beside, const QSize& frame, const QRect& screen)
{
    // A place that still overlaps `beside` is taken to mean that neither side had room.
    const QRect to = place_beside(beside, frame, screen, resultsMinimumWidth);
    if (!to.intersects(beside)) return to;
    // No side has room even for a narrowed window: 55 pixels below the
    // screen's top against its right edge.
    const QSize size = frame.boundedTo(screen.size());
    // QRect::right() is the last pixel inside, hence the + 1. On a screen of 1920 x 1040 at 0,0 a
    // 600 x 700 frame goes to x = 1919 - 600 + 1 = 1320, y = 55; one 1010 high goes to y = 1040 -
    // 1010 = 30, so that its bottom stays on the screen.
    return QRect(QPoint(screen.right() - size.width() + 1,
                        std::min(screen.top() + 55, screen.bottom() + 1 - size.height())),
                 size);
}

void TFormSearchResults::place_on_screen(const QRect& beside, const QWidget* main)
{
    // Null when the centre of `beside` lies on no screen; the primary one serves then, and with no
    // screen at all size and position stay as they are.
    QScreen* s = QGuiApplication::screenAt(beside.center());
    if (!s) s = QApplication::primaryScreen();
    if (s) {
        // The placing works on the outer frame, but size() and resize() leave the decoration out,
        // so it is added before and taken off again after.
        const QSize decoration = frame_margins(this, main);
        const QRect to = results_window_place(beside, size() + decoration, s->availableGeometry());
        resize(to.size() - decoration);
        move(to.topLeft());
    }
    PageControlSearchResultsChange();
}

// Runs twice for one action: with null when the menu is about to open, then with the chosen item,
// when the current cell is read and checked afresh.
bool TFormSearchResults::PopUpActionsItemPopup(const SurveyAction* item)
{
    auto cell_text = [this](int row, int column) {
        QTableWidgetItem* cell = row >= 0 ? StringGridActions->item(row, column) : nullptr;
        return cell ? ss(cell->text()) : std::string();
    };
    // Takes popupRow's count, where 0 means no row and 1 the first. A click on the third row gives
    // currentRow() 2 and popupRow 3, and column 2 of table row 2 is read.
    auto platform_of = [&](int specRow) { return platform_of_grid_text(cell_text(specRow - 1, 2)); };
    // Handled ahead of the selection checks because it concerns a platform, not a survey: the row
    // is the one noted by the last call that read the selection, and the index is -1.
    if (item && *item == SurveyAction::CloseHeaders) {
        if (onAction) onAction(SurveyAction::CloseHeaders, platform_of(popupRow), -1);
        set_status(results_page(1).status);
        return true;
    }
    const int row = StringGridActions->currentRow();
    popupRow = row < 0 ? 0 : row + 1;
    popupCol = StringGridActions->currentColumn();
    // Only the first column, which holds the survey id, is accepted; with no current cell popupRow
    // is 0 and the same refusal appears.
    if (popupRow == 0 || popupCol != 0) {
        plain_box(selectSurveyRefusal);
        PopupActions->close();
        return false;
    }
    popupPlatform_ = platform_of(popupRow);
    const std::string id = cell_text(row, 0);
    // The lookup does not decide whether the menu opens: with no survey found the opening still
    // returns true, and an item chosen then returns false without reaching onAction.
    const int index = survey_index_of(st_, popupPlatform_, id);
    // A row without a survey of either inventory has nothing to act on.
    if (!item || index < 0) return item == nullptr || index >= 0;
    // The note only informs; the highlight action is still passed on after it.
    if (*item == SurveyAction::Highlight) {
        if (const std::string note = not_plotted_note(cell_text(row, 1), id); !note.empty()) plain_box(note);
    }
    if (onAction) onAction(*item, popupPlatform_, index);
    return true;
}

}  // namespace marvik::quarion
