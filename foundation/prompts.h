// Every message box, question, beep, text query and file chooser of the suite
// goes through one replaceable service. The programs install the Qt one at
// start; tests install a recording one, so no test ever opens a modal box.
#pragma once

#include <string>
#include <vector>

namespace marvik {

enum class MsgKind { Plain, Information, Warning, Error, Confirmation };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgAnswer { OK, Cancel, Yes, No };

struct FileChoice {
    std::string caption;
    std::string folder;         // initial folder
    std::string fileName;       // initial name
    std::string filter;         // "HYD93 (*.a93);;All files (*)"
    bool overwritePrompt = true;  // save choosers only
};

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text,
                              MsgButtons buttons) = 0;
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
void beep();

}  // namespace marvik
