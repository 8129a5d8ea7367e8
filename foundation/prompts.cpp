/*
 * Sends messages, questions and beeps to the service that current() points to, or to a console one
 * while none is installed. The box shorthands differ only in the kind, caption and buttons they
 * pass on. The installed service is held as a bare pointer, so it must stay alive until another,
 * or nullptr, takes its place.
 */
#include "foundation/prompts.h"

#include "foundation/file_swap.h"
#include "foundation/system.h"

#include <iostream>

namespace marvik {

namespace {

class ConsolePrompts final : public MessageOnlyPrompts {
public:
    // This hides the form with an Enter answer by name, but calls through PromptService still
    // reach that one, which drops the answer and comes back here.
    MsgAnswer message(MsgKind, const std::string& caption, const std::string& text, MsgButtons buttons) override
    {
        std::cerr << (caption.empty() ? "" : caption + ": ") << text << '\n';
        switch (buttons) {
        case MsgButtons::OK: return MsgAnswer::OK;
        case MsgButtons::OKCancel: return MsgAnswer::Cancel;
        case MsgButtons::YesNo: return MsgAnswer::No;
        case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
        }
        return MsgAnswer::Cancel;
    }
};

ConsolePrompts& console()
{
    static ConsolePrompts c;
    return c;
}

// Hands out the pointer itself by reference, so set_prompts can assign through the call.
PromptService*& current()
{
    static PromptService* p = nullptr;
    return p;
}

}  // namespace

PromptService& prompts()
{
    PromptService* p = current();
    return p ? *p : console();
}

void set_prompts(PromptService* service) { current() = service; }

void error_box(const std::string& text, const std::string& caption)
{
    prompts().message(MsgKind::Error, caption, text, MsgButtons::OK);
}
void info_box(const std::string& text, const std::string& caption)
{
    prompts().message(MsgKind::Information, caption, text, MsgButtons::OK);
}
void plain_box(const std::string& text, const std::string& caption)
{
    prompts().message(MsgKind::Plain, caption, text, MsgButtons::OK);
}
void warning_box(const std::string& text, const std::string& caption)
{
    prompts().message(MsgKind::Warning, caption, text, MsgButtons::OK);
}
MsgAnswer ask(const std::string& text, MsgButtons buttons, const std::string& caption)
{
    return prompts().message(MsgKind::Confirmation, caption, text, buttons);
}
MsgAnswer ask(const std::string& text, MsgButtons buttons, MsgAnswer enterAnswer, const std::string& caption)
{
    return prompts().message(MsgKind::Confirmation, caption, text, buttons, enterAnswer);
}
MsgAnswer usual_enter_answer(MsgButtons buttons)
{
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::OK;
}
void beep() { prompts().beep(); }
bool error_ok_cancel(const std::string& text)
{
    return prompts().message(MsgKind::Error, "Error", text, MsgButtons::OKCancel) == MsgAnswer::OK;
}

std::string choose_save_as_name(const std::string& data, const std::string& ext, const std::vector<std::string>& others)
{
    // A refused name starts the chooser again from the data file's own folder and name, not from
    // what was typed.
    while (true) {
        FileChoice c;
        c.caption = "Save New File As:";
        c.folder = extract_dir(data);
        c.fileName = extract_name(data);
        c.filter = "MARVIK files (*" + ext + ")|*" + ext;
        c.overwritePrompt = true;
        std::string chosen = prompts().choose_save_file(c);
        // Tested before the extension is added, or a cancel would turn into a name.
        if (chosen.empty()) return chosen;
        // Done before the comparison, so that typing "leg1" for data "leg1.a93" with ext ".a93" is
        // recognised as the same file.
        if (extract_name(chosen).find('.') == std::string::npos) chosen += ext;
        if (output_is_input(chosen, data) || output_is_one_of(chosen, others)) {
            error_box("STOP! New file is the same as old file");
            continue;
        }
        return chosen;
    }
}

void BoxWarnings::warning(const std::string& text)
{
    if (beep_) beep();
    switch (kind_) {
    case MsgKind::Plain: plain_box(text); break;
    case MsgKind::Information: info_box(text); break;
    case MsgKind::Warning: warning_box(text); break;
    // Error and Confirmation both end here, since a warning takes no answer.
    default: error_box(text); break;
    }
}

}  // namespace marvik
