#include "mapwindow/view/speed_button_strip.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace marvik {

namespace {
constexpr int stripHeight = 38;
}

SpeedButtonStrip::SpeedButtonStrip(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(stripHeight);
    panel_ = new QWidget(this);
    panel_->setObjectName("panelSpeedButtons");
    panel_->installEventFilter(this);
    more_ = new QToolButton(this);
    more_->setObjectName("sbuttonMore");
    more_->setText(">>");
    more_->setToolTip("More Buttons");
    more_->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(more_);
    more_->setMenu(menu_);
    connect(menu_, &QMenu::aboutToShow, this, [this] { fillMenu(); });
    more_->hide();
}

QSize SpeedButtonStrip::sizeHint() const { return {panel_->sizeHint().width(), stripHeight}; }
QSize SpeedButtonStrip::minimumSizeHint() const { return {0, stripHeight}; }

void SpeedButtonStrip::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    place();
}

bool SpeedButtonStrip::eventFilter(QObject* watched, QEvent* e)
{
    // Buttons added, shown, hidden or renamed by the program change the row.
    if (watched == panel_ && e->type() == QEvent::LayoutRequest) {
        tighten();
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, e);
}

void SpeedButtonStrip::tighten()
{
    // The style's tool buttons keep a wide margin around a caption; the
    // row of a map window holds up to eighteen of them and must show them
    // all at the window's first size, so each is as wide as its caption
    // and a small margin, a pixel or two apart.
    constexpr int margin = 6, gap = 2;
    if (auto* row = qobject_cast<QBoxLayout*>(panel_->layout()); row && row->spacing() != gap) row->setSpacing(gap);
    for (QToolButton* b : panel_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->text().isEmpty() || !b->icon().isNull()) continue;
        const int width = b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')) + 2 * margin;
        if (b->minimumWidth() != width || b->maximumWidth() != width) b->setFixedWidth(width);
    }
}

void SpeedButtonStrip::place()
{
    const int need = panel_->sizeHint().width();
    panel_->setGeometry(0, 0, std::max(width(), need), height());
    const bool over = need > width();
    if (over) {
        const int w = more_->sizeHint().width();
        more_->setGeometry(width() - w, 2, w, height() - 4);
        more_->raise();
    }
    more_->setVisible(over);
}

QList<QWidget*> SpeedButtonStrip::hiddenButtons() const
{
    QList<QWidget*> out;
    const int edge = more_->isVisible() ? more_->x() : width();
    for (QAbstractButton* b : panel_->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisibleTo(panel_) && b->geometry().right() >= edge) out.append(b);
    std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return out;
}

void SpeedButtonStrip::fillMenu()
{
    menu_->clear();
    for (QWidget* w : hiddenButtons()) {
        auto* b = static_cast<QAbstractButton*>(w);
        QAction* a = menu_->addAction(b->text());
        a->setToolTip(b->toolTip());
        a->setEnabled(b->isEnabled());
        a->setCheckable(b->isCheckable());
        a->setChecked(b->isChecked());
        connect(a, &QAction::triggered, b, [b] { b->click(); });
    }
}

}  // namespace marvik
