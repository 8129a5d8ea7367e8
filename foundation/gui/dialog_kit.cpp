/*
 * Gives the suite's dialogs their common behaviour. F1 goes through helpRequested to the program's
 * single help tip, which the dialogs share, so a dialog closes it in done and releases it when
 * destroyed. Derived constructors make their buttons first and call settleButtons afterwards.
 */
#include "foundation/gui/dialog_kit.h"

#include "foundation/gui/help_windows.h"
#include "foundation/prompts.h"
#include "foundation/records.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace marvik {

void set_radio_checked(QRadioButton* button, bool on)
{
    if (button->isChecked() == on) return;
    // When checking, exclusivity stays on so that Qt unchecks the other buttons; only unchecking
    // turns it off.
    button->setAutoExclusive(on);
    button->setChecked(on);
    button->setAutoExclusive(true);
}

void dialog_show_help(const std::string& keyword)
{
    TFormMarvikHelpTip* tip = program_help_tip();
    if (!tip) return;
    // Called from button and shortcut slots, and an exception must not escape into Qt's event
    // loop.
    try {
        tip->show_help_item(keyword);
    } catch (const std::exception& e) {
        error_box(message_of(e));
    }
}

void dialog_close_help()
{
    if (TFormMarvikHelpTip* tip = program_help_tip_if_made()) tip->kill_helptip();
}

void dialog_show_help_page(const std::string& keyword)
{
    if (TFormMarvikHelp* help = program_help_window()) help->show_help_item(keyword);
}

MarvikDialog::MarvikDialog(QWidget* parent) : QDialog(parent)
{
    // A window-wide shortcut sees F1 whichever control has the focus.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { helpRequested(); });
}

MarvikDialog::~MarvikDialog()
{
    // The tip may be this dialog's window; it outlives the dialog.
    if (TFormMarvikHelpTip* tip = program_help_tip_if_made()) tip->release_from(this);
}

void MarvikDialog::reject()
{
    dialog_close_help();
    QDialog::reject();
}

void MarvikDialog::done(int result)
{
    dialog_close_help();
    QDialog::done(result);
}

int caption_fit_width(const QWidget& window)
{
    // Title bars draw the caption in bold beside an icon and two or three
    // buttons.
    constexpr int decoration = 112;
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + decoration;
}

void MarvikDialog::showEvent(QShowEvent* event)
{
    int need = caption_fit_width(*this);
    // A caption wider than the screen must not push the dialog beyond it.
    if (const QScreen* screen = this->screen()) need = std::min(need, screen->availableGeometry().width());
    if (width() < need) {
        auto* box = qobject_cast<QBoxLayout*>(layout());
        // A strut sets a minimum size across the box's direction, which is a width only for a
        // vertical layout. With a caption of 300 pixels the need is 412, so a dialog 250 wide
        // grows to 412.
        if (box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
            // A strut widens a dialog whose layout fixes its size too.
            box->addStrut(need);
            box->activate();
        } else if (minimumWidth() != maximumWidth()) {
            setMinimumWidth(need);
            resize(need, height());
        }
    }
    QDialog::showEvent(event);
}

void MarvikDialog::helpRequested()
{
    if (!helpKeyword_.empty()) dialog_show_help(helpKeyword_);
}

void MarvikDialog::settleButtons(QPushButton* defaultButton)
{
    // A button added after this call keeps Qt's autoDefault.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(b == defaultButton);
    }
}

QPushButton* MarvikDialog::makeButton(const char* objectName, const QString& text)
{
    // The dialog is the parent and deletes the button.
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(objectName));
    return b;
}

}  // namespace marvik
