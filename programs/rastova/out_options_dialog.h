// "Output Grid Options": the output format of a translation and, for XYZ,
// the delimiter and whether empty cells are left out. Works on the caller's
// GridOutOptions, which keep their values from one showing to the next.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "programs/rastova/engine/out_options.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace marvik {
class RadioGroup;
}

namespace marvik::rastova {

class TdialogGridOutOptions : public MarvikDialog {
public:
    explicit TdialogGridOutOptions(GridOutOptions& options, QWidget* parent = nullptr);

    GridOutOptions& options() { return o_; }
    void show_info();

    QGroupBox* groupFormat;
    QRadioButton* radioFormatBinary;
    QRadioButton* radioFormatASCII;
    QRadioButton* radioFormatXYZ;
    QGroupBox* groupXyz;
    QCheckBox* CheckBoxOmitNaNs;
    RadioGroup* radiogroupDelimiter;
    RadioGroup* radiogroupByteOrder;  // hidden; binary grids are written little-endian
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    OutOptionsControls controls() const;
    void writeControls(const OutOptionsControls& c);
    void radioFormatClick(int format);
    void buttonOKClick();

    GridOutOptions& o_;
};

}  // namespace marvik::rastova
