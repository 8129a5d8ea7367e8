/*
 * Builds five small windows whose widgets are children of their dialog, or of a panel in it, so Qt
 * deletes them with it. The message and option dialogs work from a state object that the caller
 * fills in before showing. Their showEvent runs FormShow before the base class handles the event,
 * so text, buttons and sizes follow that state at every show, and a button click then ends the
 * dialog through done() with a modal result. The rules for button places and window boxes come
 * from plain functions that take and return numbers; the code here only applies them to widgets.
 * The debug and progress windows are plain widgets without a modal result.
 */
#include "foundation/gui/standard_dialogs.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/screen_fit.h"
#include "foundation/prompts.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace marvik {

namespace {

constexpr int buttonWidth = 75;
constexpr int buttonHeight = 25;

}  // namespace

// ------------------------------------------------------------ message dialog

TdialogMyMsg::TdialogMyMsg(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogMyMsg");
    setWindowTitle("MARVIK");
    setFixedSize(361, 129);
    labelMsg = new QLabel(this);
    labelMsg->setObjectName("labelMsg");
    labelMsg->setWordWrap(true);
    labelMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelMsg->setGeometry(8, 8, 353, 65);

    buttonYes = makeButton("buttonYes", "&Yes");
    buttonNo = makeButton("buttonNo", "No");
    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonBrowse = makeButton("buttonBrowse", "&Browse...");
    buttonSkipMessages = makeButton("buttonSkipMessages", "Skip Messages");
    buttonHelp = makeButton("buttonHelp", "&Help");
    // The order must match the MsgButton values: the loops here and in FormShow use one index for
    // this array, for the layouts and for the cast to MsgButton. A button out of place would get
    // another's position and result.
    buttons_ = {buttonYes, buttonNo, buttonOK, buttonCancel, buttonBrowse, buttonSkipMessages, buttonHelp};
    const MsgButtonLayout start = msg_buttons_at_start();
    for (int b = 0; b < msgButtonCount; ++b) {
        QPushButton* w = buttons_[b];
        // Skip Messages needs more room than the others; it stands alone at
        // the right edge.
        const int width = b == mbSkipMessages ? 361 - 8 - start[b].left : buttonWidth;
        w->setGeometry(start[b].left, msgButtonTop, width, buttonHeight);
        // Help has no modal result and must leave the dialog open, so it is connected separately
        // below.
        if (b == mbHelp) continue;
        const int result = msg_button_result(static_cast<MsgButton>(b));
        // The result is captured by value, since the local is gone by the time the button is
        // clicked.
        connect(w, &QPushButton::clicked, this, [this, result] { done(result); });
    }
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
    settleButtons(buttonOK);
}

// QDialog's own reject() would end with 0, which is not one of the suite's results.
void TdialogMyMsg::reject() { done(mrCancel); }

void TdialogMyMsg::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. The dialog is already laid out then, so only a show made by the program prepares
    // it.
    if (!event->spontaneous()) FormShow();
    MarvikDialog::showEvent(event);
}

void TdialogMyMsg::FormShow()
{
    labelMsg->setText(qs(state_.myMsgText));
    MsgButtonLayout now;
    // isHidden() tells whether the button itself was hidden, whatever the state of the dialog
    // around it. After the first show, these are the places and visibility left by the kind shown
    // before.
    for (int b = 0; b < msgButtonCount; ++b) now[b] = {!buttons_[b]->isHidden(), buttons_[b]->x()};
    const MsgButtonLayout l = msg_buttons_for_kind(state_.myMsgKind, now);
    for (int b = 0; b < msgButtonCount; ++b) {
        // Only the left edge changes with the kind; the widths stay as the constructor set them.
        buttons_[b]->move(l[b].left, msgButtonTop);
        buttons_[b]->setVisible(l[b].visible);
    }
}

// ------------------------------------------------------------ option dialog

TdialogMyRadioGroup::TdialogMyRadioGroup(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogMyRadioGroup");
    setWindowTitle("MARVIK");
    labelNote = new QLabel("Please Choose Option ", this);
    labelNote->setObjectName("labelNote");
    labelNote->setWordWrap(true);
    radiogroupOptions = new RadioGroup(QString(), this);
    radiogroupOptions->setObjectName("radiogroupOptions");
    buttonOK = makeButton("buttonOK", "&OK");
    buttonCancel = makeButton("buttonCancel", "&Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
    settleButtons(buttonOK);
    // Gives the dialog a valid size from the start. The layout is worked out again at each show,
    // because it depends on the options and the note text present then.
    FormShow();
}

void TdialogMyRadioGroup::reject() { done(mrCancel); }

void TdialogMyRadioGroup::showEvent(QShowEvent* event)
{
    // A restore by the window system must not run FormShow, which would clear the chosen index
    // while the user is still choosing.
    if (!event->spontaneous()) FormShow();
    MarvikDialog::showEvent(event);
}

void TdialogMyRadioGroup::FormShow()
{
    // Drops the index left from an earlier use of the dialog. An index preset by the caller is
    // overwritten here too.
    state_.chosenOptionIndex = -1;
    constexpr int margin = 12, noteTop = 12;
    // 320 pixels wide, or wider when an option's text needs it, so that no
    // option is cut off.
    const int width = std::max(320, radiogroupOptions->sizeHint().width() + 2 * margin);
    const int inner = width - 2 * margin;
    // heightForWidth() gives a negative number when a label's height does not depend on its width;
    // the size hint is used then. The height has to be known first, as the group and buttons are
    // placed below the note.
    const int noteHeight = labelNote->heightForWidth(inner) > 0 ? labelNote->heightForWidth(inner)
                                                                : labelNote->sizeHint().height();
    labelNote->setGeometry(margin, noteTop, inner, noteHeight);
    const RadioDialogLayout l = radio_dialog_layout(noteTop, noteHeight, radiogroupOptions->count(), buttonHeight);
    radiogroupOptions->setGeometry(margin, l.groupTop, inner, l.groupHeight);
    // Centres three buttons and two gaps. At width 320 the row takes 3 * 75 + 2 * 12 = 249 pixels,
    // so left is 71 / 2 = 35 and the buttons start at 35, 122 and 209.
    const int gap = 12, left = (width - 3 * buttonWidth - 2 * gap) / 2;
    buttonOK->setGeometry(left, l.buttonsTop, buttonWidth, buttonHeight);
    buttonCancel->setGeometry(left + buttonWidth + gap, l.buttonsTop, buttonWidth, buttonHeight);
    buttonHelp->setGeometry(left + 2 * (buttonWidth + gap), l.buttonsTop, buttonWidth, buttonHeight);
    setFixedSize(width, l.clientHeight);
}

void TdialogMyRadioGroup::buttonOKClick()
{
    // When the choice is refused, done() is not reached: the user sees the warning and returns to
    // the open dialog.
    if (!radio_dialog_ok(state_, radiogroupOptions->itemIndex(), ss(radiogroupOptions->itemText()))) {
        warning_box(chooseOptionWarning);
        return;
    }
    done(mrOk);
}

// ------------------------------------------------------------ debug window

TformMyDebug::TformMyDebug(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("formMyDebug");
    setWindowTitle("Debug ");
    memoDebug = new QPlainTextEdit(this);
    memoDebug->setObjectName("memoDebug");
    memoDebug->setReadOnly(true);
    memoDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memoDebug);
    // The height comes first: this asks for a window 550 tall and 160 wide.
    resize_me(550, 160);
}

void TformMyDebug::resize_me(int aheight, int awidth)
{
    // Without a primary screen, a 1024 by 768 one is assumed, so the box can still be worked out.
    QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                    : QRect(0, 0, 1024, 768);
    const WindowBox box = debug_window_box(screen.width(), screen.height(), aheight, awidth);
    resize(box.width, box.height);
    // The box is worked out from the screen's size alone, as if its corner were at 0, 0, so the
    // screen's real origin is added here.
    move(screen.left() + box.left, screen.top() + box.top);
}

void TformMyDebug::add_line(const std::string& line)
{
    memoDebug->appendPlainText(qs(line));
    // The caret at the start of the new line keeps it in view without
    // scrolling sideways to the end of a long one.
    QTextCursor c = memoDebug->textCursor();
    // End comes first because the cursor may be anywhere the user clicked. If the text itself
    // holds line breaks, the caret ends at the start of its last line.
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::StartOfBlock);
    memoDebug->setTextCursor(c);
    memoDebug->ensureCursorVisible();
}

// ------------------------------------------------------------ about box

const std::string& about_contact_text()
{
    // Being static, the text outlives the call, so the returned reference stays valid.
    static const std::string text = "The MARVIK-NG maintainers, marine geophysical and hydrographic data tools. "
                                    "Please include the program's name and version with every question.";
    return text;
}

TaboutboxMARVIK::TaboutboxMARVIK(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("aboutboxMARVIK");
    setWindowTitle("About MARVIK");
    panelAbout = new QFrame(this);
    panelAbout->setObjectName("panelAbout");
    panelAbout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    imageProgramIcon = new QLabel(panelAbout);
    imageProgramIcon->setObjectName("imageProgramIcon");
    // A program that set no window icon gets the style's computer icon, so the picture is not
    // blank.
    QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                     : QApplication::windowIcon();
    imageProgramIcon->setPixmap(icon.pixmap(32, 32));
    // The labels are children of the panel, not of the dialog, because the panel's layout places
    // them.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, panelAbout);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    labelProgramName = label("labelProgramName", "MARVIK-NG");
    QFont bold = labelProgramName->font();
    bold.setBold(true);
    // Scaled from the label's own font, so the name keeps its proportion to the other text: 10
    // points become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    labelProgramName->setFont(bold);
    // The version labels are public, so a program can put its own text in place of the question
    // mark; the second one starts empty.
    labelVersion = label("labelVersion", "Version ?");
    LabelAppVersion = label("LabelAppVersion", QString());
    labelCommentsTo = label("labelCommentsTo", "Direct comments and questions to:");
    labelComments = label("labelComments", qs(about_contact_text()));
    labelComments->setWordWrap(true);
    buttonOK = makeButton("buttonOK", "OK");
    connect(buttonOK, &QPushButton::clicked, this, [this] { done(mrOk); });

    auto* head = new QHBoxLayout;
    head->addWidget(imageProgramIcon, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->addWidget(labelProgramName);
    names->addWidget(labelVersion);
    names->addWidget(LabelAppVersion);
    head->addLayout(names, 1);
    auto* panel = new QVBoxLayout(panelAbout);
    panel->addLayout(head);
    panel->addSpacing(12);
    panel->addWidget(labelCommentsTo);
    panel->addWidget(labelComments);
    panel->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panelAbout, 1);
    layout->addWidget(buttonOK, 0, Qt::AlignHCenter);
    settleButtons(buttonOK);
    setFixedSize(320, 250);
}

// ------------------------------------------------------------ progress window

TFormProgressOnly::TFormProgressOnly(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("FormProgressOnly");
    setWindowTitle("MARVIK-NG Quarion");
    labelLoading = new QLabel("Loading.  Please Wait.", this);
    labelLoading->setObjectName("labelLoading");
    ProgressBarLoading = new QProgressBar(this);
    ProgressBarLoading->setObjectName("ProgressBarLoading");
    ProgressBarLoading->setRange(0, 100);
    buttonCancel = new QPushButton("Cancel", this);
    buttonCancel->setObjectName("buttonCancel");
    buttonCancel->setAutoDefault(false);
    // Cancel only closes the window; no result or flag is kept here.
    connect(buttonCancel, &QPushButton::clicked, this, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelLoading);
    layout->addWidget(ProgressBarLoading);
    layout->addWidget(buttonCancel, 0, Qt::AlignHCenter);
    setFixedSize(320, 110);
}

// Each show by the program starts the bar at 0 again, since the window can be reused. Centring
// subtracts the window's own middle from the screen's: on a 1920 by 1080 screen at 0, 0 that is
// (959, 539) - (159, 54), so the corner goes to (800, 485).
void TFormProgressOnly::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        ProgressBarLoading->setValue(0);
        // Beside the program's window where it has one (placed as every
        // modal window is); else in the middle of the screen.
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen && !program_window(this))
            move(screen->geometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

}  // namespace marvik
