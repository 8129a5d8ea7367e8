#include "mapwindow/coast/bounds_list.h"

#include "foundation/gui/dialog_kit.h"
#include "mapwindow/core/view/map_callbacks.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace marvik {

namespace {
constexpr const char* helpKeyword = "h_bqbnds";
}

TFormBoundsList::TFormBoundsList(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("FormBoundsList");
    setWindowTitle("Polygon Boundaries");
    // The lines are padded to the field widths: a fixed-pitch font keeps the
    // columns under their names.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    statusBarFields = new QLabel(this);
    statusBarFields->setObjectName("statusBarFields");
    statusBarFields->setFont(fixed);
    statusBarFields->setFrameShape(QFrame::Panel);
    statusBarFields->setFrameShadow(QFrame::Sunken);

    ListBoxBounds = new QListWidget(this);
    ListBoxBounds->setObjectName("ListBoxBounds");
    ListBoxBounds->setFont(fixed);
    ListBoxBounds->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxBounds->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    panelSpeedButtons = new QWidget(this);
    sbuttonHighlightSelected = new QToolButton(panelSpeedButtons);
    sbuttonHighlightSelected->setText("&Highlight Selected");
    sbuttonHighlightSelected->setToolTip("Highlight/Un-Highlight Selected");
    sbuttonHighlightSelected->setCheckable(true);
    sbuttonCopyAll = new QToolButton(panelSpeedButtons);
    sbuttonCopyAll->setText("&Copy All");
    sbuttonCopyAll->setToolTip("Copy all Boundaries to Clipboard");
    buttonHelp = new QPushButton("&Help", panelSpeedButtons);
    buttonHelp->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout(panelSpeedButtons);
    buttons->addWidget(sbuttonHighlightSelected);
    buttons->addWidget(sbuttonCopyAll);
    buttons->addStretch();
    buttons->addWidget(buttonHelp);

    // The field names stand over the lines' columns: they scroll sideways
    // with the list, and a long header (up to the list's 1280 pixels) does
    // not make the window wider than the screen.
    auto* header = new QScrollArea(this);
    header->setObjectName("headerFields");
    header->setWidget(statusBarFields);
    header->setWidgetResizable(false);
    header->setFrameShape(QFrame::NoFrame);
    header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statusBarFields->setText(" ");
    header->setFixedHeight(statusBarFields->sizeHint().height());
    connect(ListBoxBounds->horizontalScrollBar(), &QScrollBar::valueChanged, header->horizontalScrollBar(),
            &QScrollBar::setValue);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(ListBoxBounds, 1);
    layout->addWidget(panelSpeedButtons);

    connect(sbuttonHighlightSelected, &QToolButton::clicked, this, [this] { sbuttonHighlightSelectedClick(); });
    connect(sbuttonCopyAll, &QToolButton::clicked, this, [this] { sbuttonCopyAllClick(); });
    connect(buttonHelp, &QPushButton::clicked, this, [] { dialog_show_help(helpKeyword); });
    // F1 anywhere in the window, before any control sees it.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [] { dialog_show_help(helpKeyword); });
    resize(520, 260);
}

void TFormBoundsList::set_field_header(const std::string& header)
{
    statusBarFields->setText(QString::fromLatin1(header.data(), static_cast<int>(header.size())));
    // As wide as its text and at least as the list, so that its frame runs
    // along the list's.
    statusBarFields->resize(std::max(statusBarFields->sizeHint().width(), ListBoxBounds->viewport()->width()),
                            statusBarFields->sizeHint().height());
}

void TFormBoundsList::fill(const std::vector<std::string>& lines)
{
    ListBoxBounds->setEnabled(true);
    ListBoxBounds->clear();
    sbuttonHighlightSelected->setChecked(false);
    for (const std::string& l : lines)
        ListBoxBounds->addItem(QString::fromLatin1(l.data(), static_cast<int>(l.size())));
}

std::string TFormBoundsList::list_text() const
{
    std::string text;
    for (int i = 0; i < ListBoxBounds->count(); ++i) {
        const QByteArray b = ListBoxBounds->item(i)->text().toLatin1();
        text += std::string(b.constData(), static_cast<std::size_t>(b.size())) + "\n";
    }
    return text;
}

void TFormBoundsList::sbuttonHighlightSelectedClick()
{
    std::vector<int> selected;
    for (const QListWidgetItem* item : ListBoxBounds->selectedItems()) selected.push_back(ListBoxBounds->row(item));
    std::sort(selected.begin(), selected.end());
    if (selected.empty()) {
        sbuttonHighlightSelected->setChecked(false);
        return;
    }
    // While the groups are highlighted their selection must not change, or
    // the second press would un-highlight other groups than it highlighted.
    ListBoxBounds->setEnabled(!sbuttonHighlightSelected->isChecked());
    if (program_) program_->hilite_imported_polyshapes(selected);
}

void TFormBoundsList::sbuttonCopyAllClick()
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    const std::string text = list_text();
    clipboard->setText(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

void TFormBoundsList::closeEvent(QCloseEvent* e)
{
    // The close box only minimises: the map program shows the window again
    // at its next redraw with boundaries. The program itself may close it.
    if (!programClosing_) {
        e->ignore();
        showMinimized();
        return;
    }
    dialog_close_help();
    QWidget::closeEvent(e);
}

bool TFormBoundsList::close_from_program()
{
    programClosing_ = true;
    const bool closed = close();
    programClosing_ = false;
    return closed;
}

void TFormBoundsList::hideEvent(QHideEvent* e)
{
    dialog_close_help();
    QWidget::hideEvent(e);
}

}  // namespace marvik
