// The format, units and data-type choosers. Each is created once and reused;
// the caller presets it through state() (foundation/chooser_state.h), may re-caption
// or enable its controls, shows it modally and reads state() after OK.
// Controls keep what the user left in them from one showing to the next.
#pragma once

#include "foundation/chooser_state.h"
#include "foundation/gui/dialog_kit.h"

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace marvik {

class RadioGroup;

// "Format of Data File".
class TdialogDataFormat : public MarvikDialog {
public:
    explicit TdialogDataFormat(QWidget* parent = nullptr);

    DataFormatState& state() { return state_; }

    QGroupBox* groupFormat;
    QRadioButton* radioA93;
    QRadioButton* radioB93;
    QRadioButton* radioA77;
    QRadioButton* radioM77T;
    QRadioButton* radioXYZ;
    QRadioButton* radioASCGRID;
    QRadioButton* radioBINGRID;
    QRadioButton* radioSHP;  // hidden unless the caller shows it
    QRadioButton* radioOTHER;
    QCheckBox* CheckBoxYXZorder;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formShow();
    void radioFormatClick(int index);
    void buttonOKClick();
    int checkedIndex() const;

    DataFormatState state_;
    std::vector<QRadioButton*> radios_;
};

// "Choose Data Units".
class TdialogChooseUnits : public MarvikDialog {
public:
    explicit TdialogChooseUnits(QWidget* parent = nullptr);

    ChooseUnitsState& state() { return state_; }

    QLabel* labelNote;  // the caller may change its text
    RadioGroup* radiogroupUnits;
    RadioGroup* radiogroupSign;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formShow();
    void radiogroupUnitsClick();
    void buttonOKClick();
    UnitsControls controls() const;
    void writeControls(const UnitsControls& c);

    ChooseUnitsState state_;
};

// What the two data-type choosers share: a group of radio buttons for a
// single choice and a group of check boxes for a multiple one, only the group
// of the mode shown; OK, Cancel and Help.
class DataTypeChooser : public MarvikDialog {
public:
    QLabel* labelNote;
    QGroupBox* groupRadio;
    QGroupBox* groupCheck;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;

    const std::vector<QRadioButton*>& radios() const { return radios_; }
    const std::vector<QCheckBox*>& checks() const { return checks_; }

protected:
    DataTypeChooser(const DataTypeControl* radioTable, const DataTypeControl* checkTable, std::size_t count,
                    QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // Enables the controls by the mask and shows the group of the mode.
    void showControls(bool multiple, const TparamFlags& available);
    DataTypeControls radioValues() const;
    DataTypeControls checkValues() const;
    void writeChecks(const DataTypeControls& radios, const DataTypeControls& checks);

    virtual void formShow() = 0;
    virtual void buttonOKClick() = 0;

private:
    const DataTypeControl* radioTable_;
    const DataTypeControl* checkTable_;
    std::vector<QRadioButton*> radios_;
    std::vector<QCheckBox*> checks_;
};

// "Choose MGD77 Data Type".
class TdialogDataType : public DataTypeChooser {
public:
    explicit TdialogDataType(QWidget* parent = nullptr);

    DataTypeState& state() { return state_; }

    QRadioButton* radioTTime;
    QRadioButton* radioTopo;
    QRadioButton* radioTotMag;
    QRadioButton* radioResMag;
    QRadioButton* radioObsGrav;
    QRadioButton* radioFreeAir;
    QRadioButton* radioLineIdPtId;
    QRadioButton* radioSurveyId;
    QCheckBox* CheckBoxTTime;
    QCheckBox* CheckBoxTopo;
    QCheckBox* CheckBoxTotMag;
    QCheckBox* CheckBoxResMag;
    QCheckBox* CheckBoxObsGrav;
    QCheckBox* CheckBoxFreeAir;
    QCheckBox* CheckBoxLineId;
    QCheckBox* CheckBoxPointId;

private:
    void formShow() override;
    void buttonOKClick() override;

    DataTypeState state_;
};

// "Choose MAG88T Data Type". Its Help button opens the tip; F1 does not.
class TdialogDataType88T : public DataTypeChooser {
public:
    explicit TdialogDataType88T(QWidget* parent = nullptr);

    DataType88TState& state() { return state_; }

    QRadioButton* radioTotMag;
    QRadioButton* radioTotMag2;
    QRadioButton* radioResMag;
    QRadioButton* radioDeclin;
    QRadioButton* radioHoriz;
    QRadioButton* radioXNrth;
    QRadioButton* radioYEast;
    QRadioButton* radioZVert;
    QRadioButton* radioInclin;
    QRadioButton* radioDicorr;
    QRadioButton* radioLineIdPtId;
    QRadioButton* radioSurveyId;
    QCheckBox* CheckBoxTotMag;
    QCheckBox* CheckBoxTotMag2;
    QCheckBox* CheckBoxResMag;
    QCheckBox* CheckBoxDeclin;
    QCheckBox* CheckBoxHoriz;
    QCheckBox* CheckBoxXNrth;
    QCheckBox* CheckBoxYEast;
    QCheckBox* CheckBoxZVert;
    QCheckBox* CheckBoxInclin;
    QCheckBox* CheckBoxDicorr;
    QCheckBox* CheckBoxLineId;
    QCheckBox* CheckBoxPointId;

protected:
    void helpRequested() override {}

private:
    void formShow() override;
    void buttonOKClick() override;

    DataType88TState state_;
};

}  // namespace marvik
