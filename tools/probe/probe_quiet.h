// A prompt service for the probe: answers every question with its cancelling
// choice and keeps the messages the engine shows, so that a subcommand can
// refuse with them.
#pragma once

#include "foundation/prompts.h"
#include "probe.h"

#include <string>
#include <vector>

namespace marvik::probe {

class QuietPrompts : public MessageOnlyPrompts {
public:
    QuietPrompts() { set_prompts(this); }
    ~QuietPrompts() override { set_prompts(nullptr); }
    MsgAnswer message(MsgKind, const std::string&, const std::string& text, MsgButtons buttons) override
    {
        messages.push_back(text);
        return buttons == MsgButtons::OK ? MsgAnswer::OK
                                         : (buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel);
    }

    // All messages so far, one per line.
    std::string all() const
    {
        std::string text;
        for (const std::string& m : messages) text += (text.empty() ? "" : "\n") + m;
        return text;
    }
    // Refuses with what the engine said, if it said anything.
    void refuse_on_messages() const
    {
        if (!messages.empty()) throw ProbeRefused(all());
    }
    std::vector<std::string> messages;
};

}  // namespace marvik::probe
