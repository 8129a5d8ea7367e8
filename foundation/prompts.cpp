#include "foundation/prompts.h"

#include <iostream>

namespace marvik {

namespace {

class ConsolePrompts final : public MessageOnlyPrompts {
public:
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
void beep() { prompts().beep(); }

}  // namespace marvik
