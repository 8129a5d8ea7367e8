#include "mapwindow/tools/colour_legend.h"

#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/screen_fit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace marvik {

namespace {
constexpr int barTop = 23;
constexpr int barStartHeight = 454;
constexpr int maxCaptionWidth = 360;
}  // namespace

QRect legend_geometry(int screenWidth, int screenHeight, int legendWidth, int legendHeight)
{
    return QRect(screenWidth - legendWidth, screenHeight / 2 - legendHeight / 2, legendWidth, legendHeight);
}

TformLegend::TformLegend(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint)
{
    setObjectName("formLegend");
    setWindowTitle("Legend");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    labelUnits = new QLabel(this);
    labelUnits->setObjectName("labelUnits");
    labelUnits->setGeometry(8, 3, 110, 18);
    labelCheck = new QLabel(this);
    labelCheck->setObjectName("labelCheck");
    labelCheck->setGeometry(8, 0, 0, 0);
    imageColorbar = new QLabel(this);
    imageColorbar->setObjectName("imageColorbar");
    imageColorbar->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bar_ = QImage(legendWidth - 10, barStartHeight, QImage::Format_RGB32);
    bar_.fill(Qt::white);
    imageColorbar->setGeometry(0, barTop, bar_.width(), bar_.height());
    resize(legendWidth, legendHeight);
    openHelpPage = [](const std::string& page) { dialog_show_help_page(page); };
}

void TformLegend::setBarImage(const QImage& image)
{
    bar_ = image;
    imageColorbar->setFixedSize(bar_.size());
    imageColorbar->setPixmap(QPixmap::fromImage(bar_));
}

void TformLegend::growBar(int extra)
{
    if (extra <= 0) return;
    resize(width(), height() + extra);
    QImage taller(bar_.width(), bar_.height() + extra, QImage::Format_RGB32);
    taller.fill(Qt::white);
    setBarImage(taller);
}

void TformLegend::placeOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect s = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    // Wide enough for its caption (the data file's name), within reason: a
    // bar window of 125 pixels shows only "..." in its title bar.
    const int width = std::max(legendWidth, std::min(caption_fit_width(*this), maxCaptionWidth));
    QRect g = legend_geometry(s.width(), s.height(), width, legendHeight);
    resize(g.size());
    // Against the screen's right edge with its frame: where the window
    // manager would push it, so it does not move after the program's other
    // windows were placed clear of it. Once framed, move() places the frame
    // itself; before, the frame is that of the program's window.
    const int frameRight = drawn_frame(this).isNull() ? drawn_frame(nullptr, parentWidget()).right() : 0;
    move(s.left() + g.left() - frameRight, s.top() + g.top());
    // The sizes come back to the start values at every showing.
    QImage fresh(legendWidth - 10, barStartHeight, QImage::Format_RGB32);
    fresh.fill(Qt::white);
    if (bar_.width() == fresh.width() && bar_.height() == fresh.height()) return;
    imageColorbar->move(0, barTop);
    setBarImage(fresh);
}

void TformLegend::showEvent(QShowEvent* event)
{
    placeOnScreen();
    QWidget::showEvent(event);
}

void TformLegend::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (openHelpPage) openHelpPage(helpPage);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace marvik
