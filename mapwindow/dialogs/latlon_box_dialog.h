// The dialog in which the user types a geographic box: top and bottom
// latitude, left and right longitude. Preset and read back through state()
// (latlon_box_state.h); the second Default button stays hidden and without a
// caption until a caller captions and shows it.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "mapwindow/core/dialogs/latlon_box_state.h"

class QLineEdit;
class QPushButton;

namespace marvik {

class TdialogLatLonBox : public MarvikDialog {
public:
    explicit TdialogLatLonBox(QWidget* parent = nullptr);
    ~TdialogLatLonBox() override;

    LatLonBoxState& state() { return state_; }
    const LatLonBoxState& state() const { return state_; }

    QLineEdit* editTopLat;
    QLineEdit* editBottomLat;
    QLineEdit* editLeftLon;
    QLineEdit* editRightLon;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonDefault;
    QPushButton* buttonDefault2;
    QPushButton* buttonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formShow();
    void buttonOKClick();
    void writeTexts(const LatLonTexts& t);
    LatLonTexts texts() const;
    void editItemExit(QWidget* left, QWidget* entered);

    LatLonBoxState state_;
    QMetaObject::Connection focusWatch_;
};

}  // namespace marvik
