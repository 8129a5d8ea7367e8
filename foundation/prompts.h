// Every message box, question, beep, text query and file chooser of the suite
// goes through one replaceable service. The programs install the Qt one at
// start; tests install a recording one, so no test ever opens a modal box.
#pragma once

#include "foundation/progress.h"

#include <string>
#include <vector>

namespace marvik {

enum class MsgKind { Plain, Information, Warning, Error, Confirmation };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgAnswer { OK, Cancel, Yes, No };

struct FileChoice {
    std::string caption;
    std::string folder;           // initial folder
    std::string fileName;         // initial name
    std::string filter;           // "HYD93 (*.a93);;All files (*)"
    bool overwritePrompt = true;  // save choosers only
};

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text,
                              MsgButtons buttons) = 0;
    // The same question with the answer Enter gives (the box's default
    // button). A service without a user answers it as the form above does;
    // the Qt one makes `enterAnswer` the default button.
    virtual MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons,
                              MsgAnswer enterAnswer)
    {
        (void)enterAnswer;
        return message(kind, caption, text, buttons);
    }
    virtual void beep() = 0;
    // An input query: true with the edited `value` on OK.
    virtual bool input_query(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // File and folder choosers: empty text when cancelled.
    virtual std::string choose_open_file(const FileChoice& choice) = 0;
    virtual std::vector<std::string> choose_open_files(const FileChoice& choice) = 0;
    virtual std::string choose_save_file(const FileChoice& choice) = 0;
    virtual std::string choose_folder(const std::string& caption, const std::string& start) = 0;
};

// A service for runs without a user: its beep is silent and every query and
// chooser is cancelled; a subclass says what becomes of the messages.
class MessageOnlyPrompts : public PromptService {
public:
    void beep() override {}
    bool input_query(const std::string&, const std::string&, std::string&) override { return false; }
    std::string choose_open_file(const FileChoice&) override { return {}; }
    std::vector<std::string> choose_open_files(const FileChoice&) override { return {}; }
    std::string choose_save_file(const FileChoice&) override { return {}; }
    std::string choose_folder(const std::string&, const std::string&) override { return {}; }
};

// The service in use. Without an installed one, a console service writes
// messages to standard error and answers every question with its cancelling
// choice (Cancel, or No where there is no Cancel).
PromptService& prompts();
// Installs `service` (not owned); nullptr restores the console service.
void set_prompts(PromptService* service);

// Shorthands used throughout the suite.
void error_box(const std::string& text, const std::string& caption = "Error");
void info_box(const std::string& text, const std::string& caption = "Information");
void plain_box(const std::string& text, const std::string& caption = "");
void warning_box(const std::string& text, const std::string& caption = "Warning");
MsgAnswer ask(const std::string& text, MsgButtons buttons, const std::string& caption = "Confirm");
// A question whose Enter answer is `enterAnswer`: a question whose Yes
// changes data takes No or Cancel here, so Enter never changes data.
MsgAnswer ask(const std::string& text, MsgButtons buttons, MsgAnswer enterAnswer,
              const std::string& caption = "Confirm");
// The answer Enter gives where a question names none: the first of the
// accepting buttons (OK, Yes).
MsgAnswer usual_enter_answer(MsgButtons buttons);
void beep();
// An error box with OK and Cancel; true on OK.
bool error_ok_cancel(const std::string& text);

// Asks for another name for a corrected copy of `data` (whose folder takes
// no new file): the save chooser until the user gives a name that is neither
// the data file nor one of the `others` the program read ("STOP! New file is
// the same as old file" otherwise); a name without an extension gets `ext`.
// Empty when the user cancels.
std::string choose_save_as_name(const std::string& data, const std::string& ext,
                                const std::vector<std::string>& others = {});

// Warnings a command's job carried on after, each shown in a box of `kind`
// with that kind's caption (after a beep with `beepFirst`), as the windows
// show them.
class BoxWarnings final : public Warnings {
public:
    explicit BoxWarnings(MsgKind kind = MsgKind::Error, bool beepFirst = false) : kind_(kind), beep_(beepFirst) {}
    void warning(const std::string& text) override;

private:
    MsgKind kind_;
    bool beep_;
};

}  // namespace marvik
