/*
 * Drives the message, option, debug, about and progress windows as a user would and checks what is
 * shown and what comes back. A dialog test fills the dialog's state, opens it, clicks a button or
 * presses a key, then reads the result and the state. Prompts raised on the way land in
 * RecordingPrompts, where a test can compare them or see that none came. Several tests show one
 * dialog object repeatedly, so what an earlier showing left behind is part of the check and the
 * order of steps matters. The job test at the end runs against the clock.
 */
#include "foundation/gui/standard_dialogs.h"

#include "foundation/gui/form_progress.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/radio_group.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;

// Gives one string such as "buttonOK@136,88", so a single comparison covers which buttons show and
// where. A child counts as visible only while its window is shown, so this must be called before
// the dialog ends; afterwards the string is empty.
std::string visible_buttons(const TdialogMyMsg& d)
{
    std::string s;
    // The order here fixes the order in the string, whatever the positions: kind 4 lists OK,
    // Cancel, Browse.
    for (QPushButton* b :
         {d.buttonYes, d.buttonNo, d.buttonOK, d.buttonCancel, d.buttonBrowse, d.buttonSkipMessages, d.buttonHelp})
        if (b->isVisible())
            s += (s.empty() ? "" : " ") + b->objectName().toStdString() + "@" + std::to_string(b->x()) + "," +
                 std::to_string(b->y());
    return s;
}

TEST(MessageDialog, ShowsTheKindsButtonsAndEndsWithTheirResults)
{
    RecordingPrompts prompts;
    TdialogMyMsg d;
    d.state().myMsgText = "Only OK here.";
    d.state().myMsgKind = 0;
    test::open_dialog(d);
    EXPECT_EQ(d.labelMsg->text(), "Only OK here.");
    EXPECT_EQ(d.labelMsg->geometry(), QRect(8, 8, 353, 65));
    EXPECT_EQ(visible_buttons(d), "buttonOK@136,88");
    test::grab_if_asked(d, "message_kind0");
    d.buttonOK->click();
    EXPECT_EQ(d.result(), mrOk);

    // The same dialog is shown again, so an OK button left over from kind 0 would appear in the
    // string. The kind is set before opening because the showing arranges the buttons.
    d.state().myMsgKind = 2;
    test::open_dialog(d);
    EXPECT_EQ(visible_buttons(d), "buttonYes@0,88 buttonNo@88,88 buttonCancel@184,88 buttonHelp@263,88");
    test::grab_if_asked(d, "message_kind2");
    d.buttonNo->click();
    EXPECT_EQ(d.result(), mrNo);

    // Each row expects a result other than the one the showing before it left, starting from mrNo
    // above, so a stale result cannot pass.
    struct Case {
        std::uint8_t kind;
        QPushButton* button;
        int result;
    } cases[] = {{2, d.buttonYes, mrYes},
                 {3, d.buttonBrowse, mrBrowse},
                 {6, d.buttonCancel, mrCancel},
                 {5, d.buttonSkipMessages, mrSkipMessages},
                 {4, d.buttonOK, mrOk}};
    for (const Case& c : cases) {
        d.state().myMsgKind = c.kind;
        test::open_dialog(d);
        c.button->click();
        EXPECT_FALSE(d.isVisible());
        // The kind is cast because a std::uint8_t would be printed as a character.
        EXPECT_EQ(d.result(), c.result) << int(c.kind);
    }
    // Pins the number itself; the checks by name would still pass if the constant changed.
    EXPECT_EQ(mrBrowse, 6682);

    // Escape is Cancel, whatever the kind.
    d.state().myMsgKind = 0;
    // Kind 0 shows no Cancel button, and the last row left mrOk, so mrCancel here can come only
    // from the key.
    test::open_dialog(d);
    test::press_key(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), mrCancel);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(MessageDialog, AnUnknownKindKeepsTheButtonsOfTheLastShowing)
{
    TdialogMyMsg d;
    d.state().myMsgKind = 4;
    test::open_dialog(d);
    // Taken while the dialog is open, as the reference for the next showing.
    const std::string kind4 = visible_buttons(d);
    d.reject();
    d.state().myMsgKind = 9;
    test::open_dialog(d);
    EXPECT_EQ(visible_buttons(d), kind4);
    // The literal layout is checked too, since two empty strings would also compare equal.
    EXPECT_EQ(kind4, "buttonOK@8,88 buttonCancel@136,88 buttonBrowse@248,88");
    d.reject();
}

TEST(MessageDialog, HelpOpensTheTipAndEndingTheDialogClosesIt)
{
    RecordingPrompts prompts;
    test::TempDir dir;
    // The tip window is not handed to the dialog, which has to find it by itself, so it must exist
    // before Help is clicked.
    TFormMarvikHelpTip tip;
    tip.state().tipFolder = dir.file("");
    dir.write("h_msg.rtf", "{\\rtf1 Why this question.\\par}");
    TdialogMyMsg d;
    d.setHelpKeyword("h_msg");
    d.state().myMsgKind = 1;
    test::open_dialog(d);
    d.buttonHelp->click();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.state().tipKeyword, "h_msg");
    // Help leaves the question open; it is the OK below that ends the dialog and hides the tip
    // with it.
    EXPECT_TRUE(d.isVisible());
    d.buttonOK->click();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

TEST(OptionDialog, SizesItselfToTheItemsAndInsistsOnAChoice)
{
    RecordingPrompts prompts;
    TdialogMyRadioGroup d;
    EXPECT_EQ(d.labelNote->text(), "Please Choose Option ");
    d.labelNote->setText("Please choose Format of XYZ file");
    d.radiogroupOptions->setItems({"ASCII", "Binary 8", "Binary 4", "d", "e", "f", "g"});
    // A leftover index is planted to show that opening resets it to -1.
    d.state().chosenOptionIndex = 5;
    test::open_dialog(d);
    test::grab_if_asked(d, "option_dialog");
    EXPECT_EQ(d.state().chosenOptionIndex, -1);
    const QRect note = d.labelNote->geometry(), group = d.radiogroupOptions->geometry();
    // QRect::bottom() is top + height - 1, so the 1 leads to the first free pixel and the 12 is
    // the gap.
    EXPECT_EQ(group.top(), note.bottom() + 1 + 12);
    // Seven items give 180 and the two items further down give 60; both fit 24 for each item plus
    // 12.
    EXPECT_EQ(group.height(), 180);
    EXPECT_EQ(d.buttonOK->y(), group.bottom() + 1 + 12);
    EXPECT_EQ(d.buttonCancel->y(), d.buttonOK->y());
    // Of the 60, 24 are the two gaps around the group, which leaves 36 for the space above the
    // note and below the buttons.
    EXPECT_EQ(d.height(), note.height() + 180 + d.buttonOK->height() + 60);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(d.radiogroupOptions->button(i)->isVisible());

    // With nothing chosen, OK warns once and the dialog stays open with the index still -1.
    d.buttonOK->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Stop! Choose an Option!");
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(prompts.messages[0].buttons, MsgButtons::OK);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.state().chosenOptionIndex, -1);

    d.radiogroupOptions->button(2)->click();
    d.buttonOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(d.state().chosenOptionIndex, 2);
    EXPECT_EQ(d.state().chosenOptionText, "Binary 4");

    // A caller's preset choice stays; showing clears only the result.
    d.radiogroupOptions->setItems({"one", "two"});
    // Set after the items, because an index without an item chooses nothing.
    d.radiogroupOptions->setItemIndex(1);
    test::open_dialog(d);
    EXPECT_EQ(d.state().chosenOptionIndex, -1);
    EXPECT_EQ(d.radiogroupOptions->geometry().height(), 60);
    // Item 1 is still marked in the group, yet the state stays at -1: the choice is copied over at
    // OK, not at Cancel.
    test::press_key(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), mrCancel);
    EXPECT_EQ(d.state().chosenOptionIndex, -1);
    // The mark outlives the cancelled showing, so OK can take it without another click.
    test::open_dialog(d);
    d.buttonOK->click();
    EXPECT_EQ(d.state().chosenOptionIndex, 1);
    EXPECT_EQ(d.state().chosenOptionText, "two");
}

// Magrelo's and Gravelo's first question: long options widen the dialog
// rather than being cut off ("...Tab, Comma or Spa").
TEST(OptionDialog, LongOptionsAreShownWhole)
{
    RecordingPrompts prompts;
    TdialogMyRadioGroup d;
    d.labelNote->setText("Choose Input Format Type");
    d.radiogroupOptions->setItems(
        {"Fields are delimited by Tab, Comma or Spaces", "Fields are Fixed Width, always same column numbers"});
    test::open_dialog(d);
    test::grab_if_asked(d, "option_dialog_long");
    for (int i = 0; i < 2; ++i) {
        QRadioButton* b = d.radiogroupOptions->button(i);
        // The size hint is the width Qt wants for the whole text; a narrower button would cut it
        // off.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        // The right edge is mapped to the dialog because a widget's own coordinates are relative
        // to its parent.
        EXPECT_LE(b->mapTo(&d, QPoint(b->width(), 0)).x(), d.width()) << b->text().toStdString();
    }
    EXPECT_LE(d.buttonHelp->geometry().right(), d.width());
    EXPECT_LT(d.buttonOK->x(), d.buttonCancel->x());
}

TEST(RadioGroupWidget, HoldsAtMostOneChoiceAndNoneOnRequest)
{
    RadioGroup g("Pick");
    int clicks = 0;
    g.onClick = [&] { ++clicks; };
    g.setItems({"a", "b", "c"});
    EXPECT_EQ(g.itemIndex(), -1);
    g.setItemIndex(1);
    EXPECT_EQ(g.itemText(), "b");
    g.button(2)->click();
    EXPECT_EQ(g.itemIndex(), 2);
    // Only the click counted; the setItemIndex call before it did not run onClick.
    EXPECT_EQ(clicks, 1);
    g.setItemIndex(-1);
    EXPECT_EQ(g.itemIndex(), -1);
    // An index past the last item leaves no choice instead of failing.
    g.setItemIndex(7);
    EXPECT_EQ(g.itemIndex(), -1);
    g.setItemIndex(0);
    // Rearranging the columns keeps the choice, while adding an item below drops it.
    g.setColumns(2);
    EXPECT_EQ(g.itemIndex(), 0);
    g.addItem("d");
    EXPECT_EQ(g.count(), 4);
    EXPECT_EQ(g.itemIndex(), -1);  // new buttons, no choice
    EXPECT_EQ(clicks, 1);
}

TEST(DebugWindow, StartsAtTheRightEdgeAndKeepsLinesUnwrapped)
{
    TformMyDebug w;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.size(), QSize(160, 550));
    // Flush with the right edge and 50 above the bottom: on a 1920 by 1080 screen this is (1760,
    // 480).
    EXPECT_EQ(w.pos(), QPoint(screen.width() - 160, screen.height() - 550 - 50));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.windowTitle(), "Debug ");
    EXPECT_TRUE(w.memoDebug->isReadOnly());
    EXPECT_EQ(w.memoDebug->lineWrapMode(), QPlainTextEdit::NoWrap);
    w.add_line("first");
    w.add_line("second");
    EXPECT_EQ(w.memoDebug->toPlainText(), "first\nsecond");
    // The height comes first, then the width. The window is also moved to keep its corner: (1720,
    // 730) on a 1920 by 1080 screen.
    w.resize_me(300, 200);
    EXPECT_EQ(w.size(), QSize(200, 300));
    EXPECT_EQ(w.pos(), QPoint(screen.width() - 200, screen.height() - 300 - 50));
}

TEST(AboutBox, CarriesTheCallersLabelsAndTheContactText)
{
    TaboutboxMARVIK a;
    EXPECT_EQ(a.windowTitle(), "About MARVIK");
    EXPECT_EQ(a.labelCommentsTo->text(), "Direct comments and questions to:");
    EXPECT_EQ(a.labelComments->text().toStdString(), about_contact_text());
    a.labelProgramName->setText("Bathyra");
    test::open_dialog(a);
    test::grab_if_asked(a, "about_box");
    a.buttonOK->click();
    EXPECT_EQ(a.result(), mrOk);
}

TEST(ProgressWindow, StartsAtZeroAndCancelHidesIt)
{
    TFormProgressOnly p;
    EXPECT_EQ(p.windowTitle(), "MARVIK-NG Quarion");
    EXPECT_EQ(p.labelLoading->text(), "Loading.  Please Wait.");
    // Set while the window is hidden, so the 0 after show() proves that showing resets the bar.
    p.ProgressBarLoading->setValue(70);
    p.show();
    EXPECT_EQ(p.ProgressBarLoading->value(), 0);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred, give or take the frame the platform adds.
    EXPECT_LE((p.frameGeometry().center() - screen.center()).manhattanLength(), 8);
    p.ProgressBarLoading->setValue(40);
    test::grab_if_asked(p, "progress_window");
    p.buttonCancel->click();
    EXPECT_FALSE(p.isVisible());
}

// A job's own progress window: a short job neither flashes it nor lets
// events in (the window's modality is what keeps another command from
// starting inside the job); a job that runs on shows it and takes the
// events, the Cancel among them.
TEST(ProgressWindow, ShowsAndTakesEventsOnlyOnceTheJobRunsOn)
{
    QWidget parent;
    FormProgress progress(&parent, "MARVIK Test");
    FormProgress::Job job(progress, "Working.  Please Wait.");
    bool delivered = false;
    // A zero timer fires as soon as events are processed, so the flag tells whether step() let any
    // in.
    QTimer::singleShot(0, &parent, [&] { delivered = true; });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400) ASSERT_TRUE(progress.step(0.3));
    EXPECT_FALSE(progress.form().isVisible()) << "a short job flashed the window";
    EXPECT_FALSE(delivered) << "an event came in with no modal window up";
    while (!progress.form().isVisible() && clock.elapsed() < 5000) ASSERT_TRUE(progress.step(0.5));
    ASSERT_TRUE(progress.form().isVisible());
    EXPECT_TRUE(progress.form().isModal());
    while (!delivered && clock.elapsed() < 5000) progress.step(0.6);
    EXPECT_TRUE(delivered);
    // The click is queued because the test itself is busy calling step(); it runs when step()
    // takes events, and step() then returns false. The 5000 ms limit keeps a missed click from
    // looping for ever.
    QTimer::singleShot(0, progress.form().buttonCancel, [&] { progress.form().buttonCancel->click(); });
    bool going = true;
    while (going && clock.elapsed() < 5000) going = progress.step(0.7);
    EXPECT_FALSE(going) << "the Cancel reached the job";
    progress.step(1.0);
    EXPECT_FALSE(progress.form().isVisible());
}

}  // namespace
}  // namespace marvik
