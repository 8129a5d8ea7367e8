// The strip of speed buttons above the map. The buttons are as wide as their
// captions, close together, so that the row shows whole at a window's first
// size, and never set the window's minimum width: in a window narrower than
// the row, the buttons past the right edge are cut off and a ">>" button at
// the edge offers them in a menu, so the window keeps the size the placement
// rule and "Resize Window (pixels)" give it.
#pragma once

#include <QWidget>

class QMenu;
class QToolButton;

namespace marvik {

class SpeedButtonStrip : public QWidget {
public:
    explicit SpeedButtonStrip(QWidget* parent);

    // The row the programs fill (it has a QHBoxLayout).
    QWidget* panel() const { return panel_; }
    // The ">>" button, shown only while buttons are cut off.
    QToolButton* overflowButton() const { return more_; }
    // The panel's buttons that are cut off at the current width.
    QList<QWidget*> hiddenButtons() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Narrows the buttons to their captions.
    void tighten();
    void place();
    void fillMenu();

    QWidget* panel_;
    QToolButton* more_;
    QMenu* menu_;
};

}  // namespace marvik
