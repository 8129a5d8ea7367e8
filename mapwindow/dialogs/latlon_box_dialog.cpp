/*
 * Asks for the four limits of a latitude and longitude box. Showing the dialog fills the edits
 * from state_, and OK hands their texts to latlon_box_ok, which raises on a bad entry and so keeps
 * the dialog open. In between, a watch on the application's focus checks an edit as the user
 * leaves it, and the tag of the control being entered decides whether that check takes place.
 */
#include "mapwindow/dialogs/latlon_box_dialog.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/prompts.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace marvik {

namespace {

// Where the focus goes decides whether leaving an edit checks it: controls
// tagged 0 or more (the edits, OK, Help) do; Cancel and the Default buttons
// (negative tags) let the user leave a bad entry behind.
const char* const tagProperty = "marvikTag";

int tag_of(const QWidget* w)
{
    QVariant v = w ? w->property(tagProperty) : QVariant();
    // A control without a tag counts as 0. buttonHelp relies on this: it is given no tag, and
    // moving to it checks the edit.
    return v.isValid() ? v.toInt() : 0;
}

QLineEdit* make_edit(QWidget* parent, const char* name, int maxLength, int tag)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setProperty(tagProperty, tag);
    e->setFixedWidth(90);
    return e;
}

QGroupBox* boxed(QWidget* parent, const char* title, QLineEdit* edit)
{
    auto* g = new QGroupBox(QString::fromLatin1(title), parent);
    auto* l = new QHBoxLayout(g);
    l->addWidget(edit);
    return g;
}

}  // namespace

TdialogLatLonBox::TdialogLatLonBox(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogLatLonBox");
    setWindowTitle("Enter Latitude and Longitde limits");
    setHelpKeyword("h_llbox");

    // The tag also tells the kind of edit: 1 for a latitude, 2 for a longitude. The lengths leave
    // room for entries such as -90.000 (7 characters) and -180.000 (8).
    editTopLat = make_edit(this, "editTopLat", 7, 1);
    editBottomLat = make_edit(this, "editBottomLat", 7, 1);
    editLeftLon = make_edit(this, "editLeftLon", 8, 2);
    editRightLon = make_edit(this, "editRightLon", 8, 2);

    buttonOK = makeButton("buttonOK", "OK");
    buttonOK->setProperty(tagProperty, 0);
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonCancel->setProperty(tagProperty, -1);
    buttonDefault = makeButton("buttonDefault", "Default");
    buttonDefault->setProperty(tagProperty, -2);
    buttonDefault2 = makeButton("buttonDefault2", QString());
    buttonDefault2->setProperty(tagProperty, -2);
    buttonDefault2->hide();
    buttonHelp = makeButton("buttonHelp", "&Help");

    auto* grid = new QGridLayout;
    grid->addWidget(boxed(this, "Top Latitude", editTopLat), 0, 1);
    grid->addWidget(boxed(this, "Left Longitude", editLeftLon), 1, 0);
    grid->addWidget(boxed(this, "Right Longitude", editRightLon), 1, 2);
    grid->addWidget(boxed(this, "Bottom Latitude", editBottomLat), 2, 1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {buttonOK, buttonCancel, buttonDefault, buttonDefault2, buttonHelp}) buttons->addWidget(b);
    buttons->addStretch();

    auto* top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(12);
    top->addLayout(buttons);
    // Follows the layout from top to bottom; the order of creation would go from the top edit
    // straight to the bottom one.
    setTabOrder(editTopLat, editLeftLon);
    setTabOrder(editLeftLon, editRightLon);
    setTabOrder(editRightLon, editBottomLat);
    setTabOrder(editBottomLat, buttonOK);
    settleButtons(buttonOK);

    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonDefault, &QPushButton::clicked, this, [this] { writeTexts(latlon_box_default_texts(state_, 1)); });
    connect(buttonDefault2, &QPushButton::clicked, this, [this] { writeTexts(latlon_box_default_texts(state_, 2)); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
    // The signal covers the whole application, so editItemExit has to sort out focus changes in
    // other windows. The connection is kept for the destructor to cut.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget* old, QWidget* now) { editItemExit(old, now); });
}

// Child widgets are destroyed later, by the base class, and can still move the focus then; the
// handler must not run on a dialog whose own part is gone.
TdialogLatLonBox::~TdialogLatLonBox() { disconnect(focusWatch_); }

void TdialogLatLonBox::showEvent(QShowEvent* event)
{
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored, and must not overwrite what the user has typed.
    if (!event->spontaneous()) formShow();
    MarvikDialog::showEvent(event);
}

void TdialogLatLonBox::formShow()
{
    writeTexts(latlon_box_show(state_));
    editTopLat->setFocus();
}

void TdialogLatLonBox::writeTexts(const LatLonTexts& t)
{
    editTopLat->setText(qs(t.top));
    editBottomLat->setText(qs(t.bottom));
    editLeftLon->setText(qs(t.left));
    editRightLon->setText(qs(t.right));
}

LatLonTexts TdialogLatLonBox::texts() const
{
    return {ss(editTopLat->text()), ss(editBottomLat->text()), ss(editLeftLon->text()), ss(editRightLon->text())};
}

void TdialogLatLonBox::editItemExit(QWidget* left, QWidget* entered)
{
    auto* edit = qobject_cast<QLineEdit*>(left);
    // The entered widget is null when the focus leaves the application. In that case, and when it
    // goes to another window, the entry stays unchecked.
    if (!edit || edit->window() != this || !entered || entered->window() != this || tag_of(entered) < 0) return;
    if (edit != editTopLat && edit != editBottomLat && edit != editLeftLon && edit != editRightLon) return;
    try {
        // The second argument is true for the two latitude edits, which carry tag 1.
        latlon_check_entry(ss(edit->text()), tag_of(edit) == 1);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("entry ERROR: ") + message_of(e));
        // Returns the user to the bad entry; Cancel and the Default buttons remain as ways out
        // because their negative tags skip the check.
        edit->setFocus();
    }
}

void TdialogLatLonBox::buttonOKClick()
{
    dialog_close_help();
    try {
        latlon_box_ok(state_, texts());
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("lat-lon entry ") + message_of(e));
        // Leaving before accept keeps the dialog open with the typed texts in place for
        // correction.
        return;
    }
    accept();
}

}  // namespace marvik
