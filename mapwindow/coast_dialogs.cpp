/*
 * Builds the two coastline dialogs and moves values between their widgets and a choice record that
 * the caller owns. Each showing runs formShow, which asks the default rule for a suggestion and
 * checks the matching buttons and boxes; the Default button asks the rule again. OK hands the
 * widget states to a checking function, and the dialog closes as accepted only if that function
 * returns true, while Cancel rejects without passing anything on. Both dialogs keep references to
 * the choice and the folder hooks, which must therefore outlive them.
 */
#include "mapwindow/coast_dialogs.h"

#include "foundation/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace marvik {

namespace {

QLabel* red_note(QWidget* parent, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName("labelNote");
    l->setWordWrap(true);
    l->setStyleSheet("color: red;");
    return l;
}

// A radio group in a group box: one button per item, ids 0..n-1.
QButtonGroup* radio_group(QWidget* parent, QGroupBox* box, const char* const* items, int n)
{
    // The group only ties the buttons together; the box holds them on screen. Ids equal positions
    // in items, so checkedId() can be used directly as an item number.
    auto* group = new QButtonGroup(parent);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(items[i]), box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return group;
}

// Clears every button of an exclusive group (Qt keeps one checked otherwise).
void select_item(QButtonGroup* group, int item)
{
    // An item that matches no id leaves the whole group unchecked, and checkedId() then returns
    // -1. With ids 0..6 and item 2, only button 2 ends up checked.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == item);
    group->setExclusive(true);
}

// Fills the caller's array, which must have room for n pointers. The boxes are children of the
// group box, so Qt deletes them with it.
QGroupBox* check_group(QWidget* parent, const char* title, const char* const* items, QCheckBox** boxes, int n)
{
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < n; ++i) {
        boxes[i] = new QCheckBox(QString::fromLatin1(items[i]), box);
        layout->addWidget(boxes[i]);
    }
    return box;
}

// The layout has no parent until the caller adds it to another one, which takes ownership. The
// stretch at the end keeps the buttons at the top.
QVBoxLayout* button_column(std::initializer_list<QPushButton*> buttons)
{
    auto* l = new QVBoxLayout;
    for (QPushButton* b : buttons) l->addWidget(b);
    l->addStretch();
    return l;
}

}  // namespace

// ---------------------------------------------------------------- suite sets

TdialogChooseCoast::TdialogChooseCoast(SuiteCoastChoice& choice, const CoastFolderHooks& hooks, QWidget* parent)
    : MarvikDialog(parent), c_(choice), hooks_(hooks)
{
    setObjectName("dialogChooseCoast");
    setWindowTitle("MARVIK Coastlines");
    setHelpKeyword("h_cstopt");

    auto* sets = new QGroupBox("Choose Coastline", this);
    auto* setLayout = new QVBoxLayout(sets);
    setGroup = new QButtonGroup(this);
    // The ids start at 1 so that a checked id, coastPickType and the index into setButtons are the
    // same number. Slot 0 stays null, which is why loops over the array start at 1.
    for (int s = 1; s <= 3; ++s) {
        setButtons[static_cast<std::size_t>(s)] = new QRadioButton(QString::fromLatin1(suiteCoastNames[s]), sets);
        setGroup->addButton(setButtons[static_cast<std::size_t>(s)], s);
        setLayout->addWidget(setButtons[static_cast<std::size_t>(s)]);
    }
    setLayout->addStretch();
    auto* resolutions = new QGroupBox("Choose Resolution", this);
    resolutionGroup = radio_group(this, resolutions, suiteResolutionNames, 7);
    labelNote = red_note(this, "Selected Coastline and Resolution are suggested based on lat/lon limits and screen "
                               "size.  Change to meet your requirements.");
    labelNote->hide();

    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonDefault = makeButton("buttonDefault", "&Default");
    buttonHelp = makeButton("buttonHelp", "&Help");
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonDefault, &QPushButton::clicked, this, [this] { buttonDefaultClick(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });

    auto* groups = new QHBoxLayout;
    groups->addWidget(sets);
    groups->addWidget(resolutions);
    groups->addLayout(button_column({buttonOK, buttonCancel, buttonDefault, buttonHelp}));
    auto* main = new QVBoxLayout(this);
    main->addLayout(groups);
    main->addWidget(labelNote);
    settleButtons(buttonOK);
}

// Filling the widgets here and not in the constructor lets a dialog that is kept between uses
// follow a changed view.
void TdialogChooseCoast::showEvent(QShowEvent* e)
{
    MarvikDialog::showEvent(e);
    formShow();
}

void TdialogChooseCoast::applyDefault()
{
    // A failed search resets the folder and the set number but leaves the radio buttons as they
    // were.
    if (!get_default_coast(c_, hooks_)) {
        c_.coastFolder.clear();
        c_.coastPickType = 0;
        error_box("ERROR! No MARVIK Coastlines Files Found");
    } else {
        select_item(setGroup, c_.coastPickType);
        const int item = suite_resolution_item(c_.coastPickDivisor);
        // A negative item means the divisor has no button in the list, and the resolution already
        // checked is then kept.
        if (item >= 0) select_item(resolutionGroup, item);
    }
    for (int s = 1; s <= 3; ++s) setButtons[static_cast<std::size_t>(s)]->setEnabled(c_.setEnabled[static_cast<std::size_t>(s)]);
}

void TdialogChooseCoast::formShow() { applyDefault(); }
void TdialogChooseCoast::buttonDefaultClick() { applyDefault(); }

void TdialogChooseCoast::buttonOKClick()
{
    // checkedId() is -1 when no button is checked. For the set this becomes 0, a number no set
    // button has, while the resolution is passed on as -1. A refusal leaves the dialog open with
    // the selection unchanged.
    if (!suite_coast_ok(c_, std::max(setGroup->checkedId(), 0), resolutionGroup->checkedId())) return;
    dialog_close_help();
    accept();
}

// ---------------------------------------------------------------- GSHHS / WDB2

TdialogChooseCoastGSHHS::TdialogChooseCoastGSHHS(GshhsChoice& choice, const CoastFolderHooks& hooks, QWidget* parent)
    : MarvikDialog(parent), c_(choice), hooks_(hooks)
{
    setObjectName("dialogChooseCoastGSHHS");
    setWindowTitle("GSHHS Shorelines");
    setHelpKeyword("h_cstopt");

    auto* resolutions = new QGroupBox("Choose Resolution", this);
    resolutionGroup = radio_group(this, resolutions, gshhsResolutionNames, 5);
    // The order of these texts must match the order of the flags, since a box finds its flag by
    // adding its index to the first one: levelBoxes[2], Islands in Lakes, reads gfLand + 2.
    static const char* const levels[4] = {"Coastlines Enclosing Land", "Lake Shorelines", "Islands in Lakes",
                                          "Lakes on Islands"};
    static const char* const rivers[3] = {"Major Rivers", "Medium Size Rivers", "Smaller Rivers"};
    static const char* const borders[3] = {"Country Borders", "Province/U.S. State Borders", "Oceanic State Borders"};
    QGroupBox* levelGroup = check_group(this, "GSHHS ShorelineType(s)", levels, levelBoxes.data(), 4);
    QGroupBox* riverGroup = check_group(this, "WDB2 Rivers by Size", rivers, riverBoxes.data(), 3);
    QGroupBox* borderGroup = check_group(this, "WDB2 Political Borders", borders, borderBoxes.data(), 3);
    labelNote = red_note(this, "Pre-selected Resolution and Type(s) are suggested based on lat/lon limits and "
                               "screen size.  Change to meet your requirements.");

    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonDefault = makeButton("buttonDefault", "&Default");
    buttonHelp = makeButton("buttonHelp", "&Help");
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonDefault, &QPushButton::clicked, this, [this] { buttonDefaultClick(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });

    auto* left = new QVBoxLayout;
    left->addWidget(resolutions);
    left->addWidget(levelGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(riverGroup);
    right->addWidget(borderGroup);
    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addLayout(right);
    row->addLayout(button_column({buttonOK, buttonCancel, buttonDefault, buttonHelp}));
    auto* main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addWidget(labelNote);
    settleButtons(buttonOK);
}

void TdialogChooseCoastGSHHS::showEvent(QShowEvent* e)
{
    MarvikDialog::showEvent(e);
    formShow();
}

void TdialogChooseCoastGSHHS::selectResolution()
{
    const int item = gshhs_resolution_item(c_.gshhsPickRes);
    if (item >= 0) select_item(resolutionGroup, item);
}

void TdialogChooseCoastGSHHS::enableWdb2Boxes()
{
    // Disabling a box does not clear its check mark, which is why buttonOKClick tests isEnabled()
    // as well.
    const bool on = c_.gshhsLayerFlags[gfWdb2State] == wdb2Found;
    for (QCheckBox* b : riverBoxes) b->setEnabled(on);
    for (QCheckBox* b : borderBoxes) b->setEnabled(on);
}

void TdialogChooseCoastGSHHS::formShow()
{
    // Bound as a reference before the rule runs, so the reads below see the flags as the call left
    // them; a copy taken here would hold the old ones.
    const auto& f = c_.gshhsLayerFlags;
    if (get_default_gshhs_coast(c_, hooks_)) {
        selectResolution();
        for (int i = 0; i < 4; ++i) levelBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfLand + i)] != 0);
    } else {
        error_box("ERROR! No GSHHS Coastlines Files Found");
        c_.gshhsPickType = 0;
        dialog_close_help();
    }
    // When WDB2 is not found, the boxes keep their earlier check marks and are only disabled
    // below.
    if (f[gfWdb2State] == wdb2Found)
        for (int i = 0; i < 3; ++i) {
            riverBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfMajorRivers + i)] != 0);
            borderBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfCountryBorders + i)] != 0);
        }
    enableWdb2Boxes();
}

void TdialogChooseCoastGSHHS::buttonDefaultClick()
{
    // On failure the widgets keep what the user had selected.
    if (!get_default_gshhs_coast(c_, hooks_)) return;
    const auto& f = c_.gshhsLayerFlags;
    selectResolution();
    // Land is checked whatever its flag says, and the borders are unchecked below; the other
    // levels and the rivers follow the flags.
    levelBoxes[0]->setChecked(true);
    for (int i = 1; i < 4; ++i) levelBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfLand + i)] != 0);
    for (int i = 0; i < 3; ++i) {
        riverBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfMajorRivers + i)] != 0);
        borderBoxes[static_cast<std::size_t>(i)]->setChecked(false);
    }
    enableWdb2Boxes();
}

void TdialogChooseCoastGSHHS::buttonOKClick()
{
    std::array<bool, 4> levels{};
    std::array<bool, 3> rivers{}, borders{};
    for (std::size_t i = 0; i < 4; ++i) levels[i] = levelBoxes[i]->isChecked();
    for (std::size_t i = 0; i < 3; ++i) {
        // A box can be checked yet disabled: if Major Rivers was checked and a later showing finds
        // no WDB2 data, it stays checked but counts as false here.
        rivers[i] = riverBoxes[i]->isEnabled() && riverBoxes[i]->isChecked();
        borders[i] = borderBoxes[i]->isEnabled() && borderBoxes[i]->isChecked();
    }
    if (!gshhs_coast_ok(c_, resolutionGroup->checkedId(), levels, rivers, borders)) return;
    dialog_close_help();
    accept();
}

}  // namespace marvik
