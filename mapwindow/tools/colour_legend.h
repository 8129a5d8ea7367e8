// The colour legend: a small window against the right edge of the screen
// showing one coloured row per colour class, with tick marks, value labels
// and the unit word above. The plot options dialog paints its bar; the map
// program sets its width and caption and shows it.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace marvik {

// Where the legend opens on a screen of the given size: vertically centred,
// against the right edge.
QRect legend_geometry(int screenWidth, int screenHeight, int legendWidth, int legendHeight);

class TformLegend : public QWidget {
public:
    explicit TformLegend(QWidget* parent = nullptr);

    int legendWidth = 125;   // the map program sets it before showing
    int legendHeight = 506;  // at every showing

    QLabel* labelUnits;
    QLabel* imageColorbar;
    QLabel* labelCheck;

    // The bar image, painted by the plot options dialog.
    const QImage& barImage() const { return bar_; }
    void setBarImage(const QImage& image);
    int barHeight() const { return bar_.height(); }
    int barWidth() const { return bar_.width(); }
    // Makes the window and the bar image taller by `extra` pixels.
    void growBar(int extra);

    // F1 opens this page of the HTML help.
    static constexpr const char* helpPage = "h_howbq";
    // How F1 opens the page (the program's HTML help window by default).
    std::function<void(const std::string&)> openHelpPage;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeOnScreen();
    QImage bar_;
};

}  // namespace marvik
