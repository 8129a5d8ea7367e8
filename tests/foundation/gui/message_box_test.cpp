// The prompt service's message box as a user answers it: Enter presses the
// button of the answer the question names, for every button set; Escape
// takes the cancelling answer.
#include "foundation/gui/qt_prompts.h"
#include "support/enter_key_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace marvik {
namespace {

TEST(MessageBox, EnterGivesTheAnswerTheQuestionNames)
{
    struct Case {
        MsgButtons buttons;
        MsgAnswer enter;
    };
    const Case cases[] = {
        {MsgButtons::OK, MsgAnswer::OK},           {MsgButtons::OKCancel, MsgAnswer::OK},
        {MsgButtons::OKCancel, MsgAnswer::Cancel}, {MsgButtons::YesNo, MsgAnswer::Yes},
        {MsgButtons::YesNo, MsgAnswer::No},        {MsgButtons::YesNoCancel, MsgAnswer::Yes},
        {MsgButtons::YesNoCancel, MsgAnswer::No},  {MsgButtons::YesNoCancel, MsgAnswer::Cancel},
    };
    test::EnterKeyPrompts enter;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons) * 10 + static_cast<int>(c.enter));
        EXPECT_EQ(prompts().message(MsgKind::Warning, "Warning", "A question?", c.buttons, c.enter), c.enter);
    }
    // A question that names no answer: the accepting one, as before.
    EXPECT_EQ(prompts().message(MsgKind::Confirmation, "Confirm", "Go on?", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(ask("Go on?", MsgButtons::OKCancel), MsgAnswer::OK);
    EXPECT_EQ(ask("Replace it?", MsgButtons::YesNo, MsgAnswer::No), MsgAnswer::No);
    ASSERT_EQ(enter.messages.size(), std::size(cases) + 3);
    EXPECT_EQ(enter.messages.back().enterAnswer, MsgAnswer::No);
}

TEST(MessageBox, EscapeCancels)
{
    for (MsgButtons b : {MsgButtons::OKCancel, MsgButtons::YesNoCancel}) {
        auto box = make_message_box(nullptr, MsgKind::Warning, "Warning", "A question?", b, MsgAnswer::OK);
        box->show();
        QApplication::processEvents();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box.get(), &esc);
        QApplication::processEvents();
        EXPECT_EQ(answer_of(*box), MsgAnswer::Cancel);
    }
}

}  // namespace
}  // namespace marvik
