// The suite's small standard windows: the message dialog with a button set
// chosen by the caller, the choose-one-option dialog that sizes itself to
// its options, the debug window of the plotters, the about box and the
// progress window. Each is created once and reused; the caller presets the
// dialog's state, shows it and reads the result (standard_dialogs.h of the
// foundation holds the states and rules).
//
//     dialogMyMsg.state().myMsgText = "Overwrite " + name + "?";
//     dialogMyMsg.state().myMsgKind = 4;     // OK, Cancel, Browse
//     switch (dialogMyMsg.exec()) { case mrOk: ...; case mrBrowse: ...; }
//
// The message and option dialogs end with the suite's modal results
// (mrOk 1, mrCancel 2, mrYes 6, mrNo 7, mrBrowse, mrSkipMessages); Escape and
// the close box give mrCancel.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "foundation/standard_dialogs.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace marvik {

class RadioGroup;

class TdialogMyMsg : public MarvikDialog {
public:
    explicit TdialogMyMsg(QWidget* parent = nullptr);

    MyMsgState& state() { return state_; }

    // Escape and the close box end with mrCancel.
    void reject() override;

    QLabel* labelMsg;
    QPushButton* buttonYes;
    QPushButton* buttonNo;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonBrowse;
    QPushButton* buttonSkipMessages;
    QPushButton* buttonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    QPushButton* button(MsgButton b) const { return buttons_[b]; }

    MyMsgState state_;
    std::array<QPushButton*, msgButtonCount> buttons_{};
};

class TdialogMyRadioGroup : public MarvikDialog {
public:
    explicit TdialogMyRadioGroup(QWidget* parent = nullptr);

    RadioGroupState& state() { return state_; }

    // Escape and the close box end with mrCancel.
    void reject() override;

    QLabel* labelNote;
    RadioGroup* radiogroupOptions;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void buttonOKClick();

    RadioGroupState state_;
};

class TformMyDebug : public QWidget {
public:
    explicit TformMyDebug(QWidget* parent = nullptr);

    // Sets the size and puts the window at the right edge of the screen, its
    // bottom 50 pixels above the screen's.
    void resize_me(int aheight, int awidth);
    // Adds one line at the end and keeps it in view.
    void add_line(const std::string& line);

    QPlainTextEdit* memoDebug;
};

class TaboutboxMARVIK : public MarvikDialog {
public:
    explicit TaboutboxMARVIK(QWidget* parent = nullptr);

    QFrame* panelAbout;
    QLabel* imageProgramIcon;
    QLabel* labelProgramName;
    QLabel* labelVersion;
    QLabel* LabelAppVersion;
    QLabel* labelCommentsTo;
    QLabel* labelComments;
    QPushButton* buttonOK;
};

// The maker's contact text shown in the about box.
const std::string& about_contact_text();

class TFormProgressOnly : public QWidget {
public:
    explicit TFormProgressOnly(QWidget* parent = nullptr);

    QLabel* labelLoading;
    QProgressBar* ProgressBarLoading;
    QPushButton* buttonCancel;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace marvik
