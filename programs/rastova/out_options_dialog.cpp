/*
 * Lays out the output options and carries their state between the widgets and the option rules.
 * Each event takes a snapshot of the widgets with controls() and hands it, together with the
 * caller's options, to one of the out_options functions. For a showing or a format click the
 * snapshot that comes back is written to the widgets; for OK the answer is a refusal text, and
 * only an empty one closes the dialog.
 */
#include "programs/rastova/out_options_dialog.h"

#include "foundation/gui/radio_group.h"
#include "foundation/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace marvik::rastova {

TdialogGridOutOptions::TdialogGridOutOptions(GridOutOptions& options, QWidget* parent)
    : MarvikDialog(parent), o_(options)
{
    setObjectName("dialogGridOutOptions");
    setWindowTitle("Output Grid Options");
    setHelpKeyword("h_grdopt");

    groupFormat = new QGroupBox("Output Grid Format", this);
    radioFormatBinary = new QRadioButton("Binary Raster BIL/BIP/BSQ Format", groupFormat);
    radioFormatBinary->setObjectName("radioFormatBinary");
    radioFormatASCII = new QRadioButton("ESRI ASCII Raster Format", groupFormat);
    radioFormatASCII->setObjectName("radioFormatASCII");
    radioFormatXYZ = new QRadioButton("XYZ (Delimited lon,lat,depth)", groupFormat);
    radioFormatXYZ->setObjectName("radioFormatXYZ");
    auto* formats = new QButtonGroup(this);
    auto* formatCol = new QVBoxLayout(groupFormat);
    int id = 0;
    // The ids count up in list order, Binary 0, ASCII 1, XYZ 2, and reach radioFormatClick as its
    // format, so this order must stay that of the array in writeControls.
    for (QRadioButton* rb : {radioFormatBinary, radioFormatASCII, radioFormatXYZ}) {
        formats->addButton(rb, id++);
        formatCol->addWidget(rb);
    }

    groupXyz = new QGroupBox("XYZ Options", this);
    CheckBoxOmitNaNs = new QCheckBox("Omit Empty Grid Cells", groupXyz);
    CheckBoxOmitNaNs->setObjectName("CheckBoxOmitNaNs");
    radiogroupDelimiter = new RadioGroup("Delimiter", groupXyz);
    radiogroupDelimiter->setObjectName("radiogroupDelimiter");
    radiogroupDelimiter->setItems({" Space", " Tab", " Comma"});
    auto* xyzCol = new QVBoxLayout(groupXyz);
    xyzCol->addWidget(CheckBoxOmitNaNs);
    xyzCol->addWidget(radiogroupDelimiter);

    radiogroupByteOrder = new RadioGroup("Byte Order", this);
    radiogroupByteOrder->setObjectName("radiogroupByteOrder");
    radiogroupByteOrder->setItems({"Little Endian (Windows, Linux-X86)", "Big Endian (SUN, Mac, etc.)"});
    radiogroupByteOrder->hide();

    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    buttons->addStretch();
    buttons->addWidget(buttonHelp);

    auto* groups = new QHBoxLayout;
    groups->addWidget(groupFormat);
    groups->addWidget(groupXyz);
    auto* main = new QVBoxLayout(this);
    main->addLayout(groups);
    main->addWidget(radiogroupByteOrder);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);
    settleButtons(buttonOK);

    // idClicked comes from a user's click and not from setChecked, so writeControls can set the
    // radios inside the handler without starting it again.
    connect(formats, &QButtonGroup::idClicked, this, [this](int format) { radioFormatClick(format); });
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

// The enabled flags travel with the values, so the rules see which controls were open to the user;
// a format of -1 means no radio is checked.
OutOptionsControls TdialogGridOutOptions::controls() const
{
    OutOptionsControls c;
    c.format = radioFormatBinary->isChecked()  ? formatBinary
               : radioFormatASCII->isChecked() ? formatAscii
               : radioFormatXYZ->isChecked()   ? formatXyz
                                               : -1;
    c.omitEnabled = CheckBoxOmitNaNs->isEnabled();
    c.omitChecked = CheckBoxOmitNaNs->isChecked();
    c.delimiterEnabled = radiogroupDelimiter->isEnabled();
    c.delimiter = radiogroupDelimiter->itemIndex();
    return c;
}

void TdialogGridOutOptions::writeControls(const OutOptionsControls& c)
{
    QRadioButton* radios[] = {radioFormatBinary, radioFormatASCII, radioFormatXYZ};
    // Qt ignores unchecking the checked button of an exclusive group. Going from format 0 to 2,
    // the call for radio 0 does nothing, and checking radio 2 is what clears it.
    for (int i = 0; i < 3; ++i) radios[i]->setChecked(i == c.format);
    CheckBoxOmitNaNs->setEnabled(c.omitEnabled);
    CheckBoxOmitNaNs->setChecked(c.omitChecked);
    radiogroupDelimiter->setEnabled(c.delimiterEnabled);
    radiogroupDelimiter->setItemIndex(c.delimiter);
    update();
}

void TdialogGridOutOptions::show_info() { writeControls(out_options_show(o_, controls())); }

void TdialogGridOutOptions::showEvent(QShowEvent* event)
{
    MarvikDialog::showEvent(event);
    // The window makes this dialog once and shows it again for later translations, so the controls
    // are filled from the options here and not in the constructor.
    show_info();
}

void TdialogGridOutOptions::radioFormatClick(int format)
{
    writeControls(out_options_format_click(o_, controls(), format));
}

void TdialogGridOutOptions::buttonOKClick()
{
    std::string refusal = out_options_ok(o_, controls());
    if (!refusal.empty()) {
        beep();
        error_box(refusal, "Output Grid Options");
        // Returning without accept() keeps the dialog open with the user's entries as they stand,
        // so they can be corrected.
        return;
    }
    dialog_close_help();
    accept();
}

}  // namespace marvik::rastova
