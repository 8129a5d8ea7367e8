// The benchmarks' user: OK to every question, every message written to the
// standard error so a run that went wrong says why.
#pragma once

#include "foundation/prompts.h"

#include <cstdio>
#include <string>

namespace marvik::bench {

class QuietPrompts : public MessageOnlyPrompts {
public:
    MsgAnswer message(MsgKind, const std::string&, const std::string& text, MsgButtons) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        return MsgAnswer::OK;
    }
};

}  // namespace marvik::bench
