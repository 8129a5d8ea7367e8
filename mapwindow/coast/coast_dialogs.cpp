/*
 * Builds two modal-style choice dialogs for coastline data on a shared frame and moves values
 * between their buttons and a choice record. The frame creates the note and the four buttons, and
 * each derived constructor builds its groups and then hands them to arrange(). Showing a dialog
 * runs formShow(), which asks for a default choice and sets the buttons from it. OK goes the other
 * way: the checked buttons are gathered and passed to a checking function, and the dialog closes
 * only when that returns true. Button ids and box positions serve as indexes, so the label order
 * and the flag order must stay in step.
 */
#include "mapwindow/coast/coast_dialogs.h"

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

// A radio group in a group box: one button per item, ids 0..n-1.
QButtonGroup* radio_group(QWidget* parent, QGroupBox* box, const char* const* items, int n)
{
    // The explicit ids make checkedId() return the index into the label array, or -1 when nothing
    // is checked.
    auto* group = new QButtonGroup(parent);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(items[i]), box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return group;
}

// Checks item `item` only (an exclusive group would keep one checked).
void select_item(QButtonGroup* group, int item)
{
    // Exclusivity is lifted so that an item matching no id can clear the whole group; item 0 in a
    // group with ids 1 to 3 leaves none checked and checkedId() at -1.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == item);
    group->setExclusive(true);
}

// Makes a titled box of n independent check boxes and stores their pointers in `boxes`, which must
// have room for n. The widgets belong to the returned box, so the array only refers to them.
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

}  // namespace

// ---------------------------------------------------------------- shared frame

CoastChoiceDialog::CoastChoiceDialog(const char* name, const char* caption, const char* note, QWidget* parent)
    : MarvikDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
    setHelpKeyword("h_cstopt");
    labelNote = new QLabel(QString::fromLatin1(note), this);
    labelNote->setObjectName("labelNote");
    labelNote->setWordWrap(true);
    labelNote->setStyleSheet("color: red;");
    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonDefault = makeButton("buttonDefault", "&Default");
    buttonHelp = makeButton("buttonHelp", "&Help");
    // The handlers are called through the object at click time, so the derived dialog's own OK and
    // Default code runs although the connection is made here.
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonDefault, &QPushButton::clicked, this, [this] { buttonDefaultClick(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

// Puts the groups to the left of the button column with the note beneath. Call it once, at the end
// of a derived constructor, because a widget accepts only one top-level layout.
void CoastChoiceDialog::arrange(QLayout* groups)
{
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {buttonOK, buttonCancel, buttonDefault, buttonHelp}) buttons->addWidget(b);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(groups);
    row->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addWidget(labelNote);
    settleButtons(buttonOK);
}

void CoastChoiceDialog::showEvent(QShowEvent* e)
{
    MarvikDialog::showEvent(e);
    // Runs at each show and not just at construction, so a dialog that is reused starts again from
    // a freshly determined default.
    formShow();
}

// ---------------------------------------------------------------- suite sets

TdialogChooseCoast::TdialogChooseCoast(SuiteCoastChoice& choice, const CoastFolderHooks& hooks, QWidget* parent)
    : CoastChoiceDialog("dialogChooseCoast", "MARVIK Coastlines",
                        "Selected Coastline and Resolution are suggested based on lat/lon limits and screen size.  "
                        "Change to meet your requirements.",
                        parent),
      c_(choice), hooks_(hooks)
{
    auto* sets = new QGroupBox("Choose Coastline", this);
    auto* setLayout = new QVBoxLayout(sets);
    setGroup = new QButtonGroup(this);
    // Set ids run from 1 to 3 to equal coastPickType, which leaves 0 free to mean that no set is
    // picked.
    for (int s = 1; s <= 3; ++s) {
        setButtons[static_cast<std::size_t>(s)] = new QRadioButton(QString::fromLatin1(suiteCoastNames[s]), sets);
        setGroup->addButton(setButtons[static_cast<std::size_t>(s)], s);
        setLayout->addWidget(setButtons[static_cast<std::size_t>(s)]);
    }
    setLayout->addStretch();
    auto* resolutions = new QGroupBox("Choose Resolution", this);
    resolutionGroup = radio_group(this, resolutions, suiteResolutionNames, 7);
    labelNote->hide();
    auto* groups = new QHBoxLayout;
    groups->addWidget(sets);
    groups->addWidget(resolutions);
    arrange(groups);
}

// Sets the buttons from the default choice, replacing what the user had picked. On failure the
// folder and type are cleared, but the radio buttons keep their state.
void TdialogChooseCoast::applyDefault()
{
    if (!get_default_coast(c_, hooks_)) {
        c_.coastFolder.clear();
        c_.coastPickType = 0;
        error_box("ERROR! No MARVIK Coastlines Files Found");
    } else {
        select_item(setGroup, c_.coastPickType);
        const int item = suite_resolution_item(c_.coastPickDivisor);
        // A negative item means the divisor has no matching button; the current resolution then
        // stays checked instead of being cleared.
        if (item >= 0) select_item(resolutionGroup, item);
    }
    // Done after success and failure alike, so the set buttons follow the flags as the default
    // search left them.
    for (int s = 1; s <= 3; ++s)
        setButtons[static_cast<std::size_t>(s)]->setEnabled(c_.setEnabled[static_cast<std::size_t>(s)]);
}

void TdialogChooseCoast::formShow() { applyDefault(); }
void TdialogChooseCoast::buttonDefaultClick() { applyDefault(); }

void TdialogChooseCoast::buttonOKClick()
{
    // With no set checked, checkedId() is -1 and is raised to 0, the "no set" value. The
    // resolution id is passed as it is, so there -1 means none. A refusal leaves the dialog open
    // with its picks intact.
    if (!suite_coast_ok(c_, std::max(setGroup->checkedId(), 0), resolutionGroup->checkedId())) return;
    dialog_close_help();
    accept();
}

// ---------------------------------------------------------------- GSHHS / WDB2

TdialogChooseCoastGSHHS::TdialogChooseCoastGSHHS(GshhsChoice& choice, const CoastFolderHooks& hooks, QWidget* parent)
    : CoastChoiceDialog("dialogChooseCoastGSHHS", "GSHHS Shorelines",
                        "Pre-selected Resolution and Type(s) are suggested based on lat/lon limits and screen size.  "
                        "Change to meet your requirements.",
                        parent),
      c_(choice), hooks_(hooks)
{
    auto* resolutions = new QGroupBox("Choose Resolution", this);
    resolutionGroup = radio_group(this, resolutions, gshhsResolutionNames, 5);
    // Box i is loaded from flag gfLand + i, so "Lake Shorelines" at index 1 uses gfLand + 1. The
    // river and border labels follow gfMajorRivers and gfCountryBorders in the same way;
    // reordering a list would tie its labels to the wrong flags.
    static const char* const levels[4] = {"Coastlines Enclosing Land", "Lake Shorelines", "Islands in Lakes",
                                          "Lakes on Islands"};
    static const char* const rivers[3] = {"Major Rivers", "Medium Size Rivers", "Smaller Rivers"};
    static const char* const borders[3] = {"Country Borders", "Province/U.S. State Borders", "Oceanic State Borders"};
    auto* left = new QVBoxLayout;
    left->addWidget(resolutions);
    left->addWidget(check_group(this, "GSHHS ShorelineType(s)", levels, levelBoxes.data(), 4));
    auto* right = new QVBoxLayout;
    right->addWidget(check_group(this, "WDB2 Rivers by Size", rivers, riverBoxes.data(), 3));
    right->addWidget(check_group(this, "WDB2 Political Borders", borders, borderBoxes.data(), 3));
    auto* groups = new QHBoxLayout;
    groups->addLayout(left);
    groups->addLayout(right);
    arrange(groups);
}

void TdialogChooseCoastGSHHS::selectResolution()
{
    const int item = gshhs_resolution_item(c_.gshhsPickRes);
    if (item >= 0) select_item(resolutionGroup, item);
}

// Disabling a box does not clear its tick, which is why buttonOKClick() also tests isEnabled().
void TdialogChooseCoastGSHHS::enableWdb2Boxes()
{
    const bool on = c_.gshhsLayerFlags[gfWdb2State] == wdb2Found;
    for (QCheckBox* b : riverBoxes) b->setEnabled(on);
    for (QCheckBox* b : borderBoxes) b->setEnabled(on);
}

void TdialogChooseCoastGSHHS::formShow()
{
    // A reference, not a copy: the flags read below are those left by the default search that runs
    // after this line.
    const auto& f = c_.gshhsLayerFlags;
    if (get_default_gshhs_coast(c_, hooks_)) {
        selectResolution();
        for (int i = 0; i < 4; ++i)
            levelBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfLand + i)] != 0);
    } else {
        error_box("ERROR! No GSHHS Coastlines Files Found");
        c_.gshhsPickType = 0;
        dialog_close_help();
    }
    // Without the WDB2 data the river and border boxes keep their ticks and are merely disabled
    // below.
    if (f[gfWdb2State] == wdb2Found)
        for (int i = 0; i < 3; ++i) {
            riverBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfMajorRivers + i)] != 0);
            borderBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfCountryBorders + i)] !=
                                                                 0);
        }
    enableWdb2Boxes();
}

// Differs from formShow(): a failed search changes no button and shows no message here, and some
// boxes get fixed values instead of their flags.
void TdialogChooseCoastGSHHS::buttonDefaultClick()
{
    if (!get_default_gshhs_coast(c_, hooks_)) return;
    const auto& f = c_.gshhsLayerFlags;
    selectResolution();
    // The coastline level is ticked whatever its flag says; the other three levels follow theirs.
    levelBoxes[0]->setChecked(true);
    for (int i = 1; i < 4; ++i)
        levelBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfLand + i)] != 0);
    for (int i = 0; i < 3; ++i) {
        riverBoxes[static_cast<std::size_t>(i)]->setChecked(f[static_cast<std::size_t>(gfMajorRivers + i)] != 0);
        // Borders are cleared even when their flags are set, while rivers follow the flags.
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
        // A disabled box counts as off even if ticked, so a river ticked earlier is passed as
        // false once the WDB2 boxes are disabled.
        rivers[i] = riverBoxes[i]->isEnabled() && riverBoxes[i]->isChecked();
        borders[i] = borderBoxes[i]->isEnabled() && borderBoxes[i]->isChecked();
    }
    // The resolution id is -1 when none is checked. On refusal the dialog and any open help stay
    // as they are.
    if (!gshhs_coast_ok(c_, resolutionGroup->checkedId(), levels, rivers, borders)) return;
    dialog_close_help();
    accept();
}

}  // namespace marvik
