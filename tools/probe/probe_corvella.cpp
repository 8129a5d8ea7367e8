// marvik-probe corvella-merge: Corvella's run from its command line, headless:
// the first show takes the three paths, GO merges them.
//
//   corvella-merge PRIMARY SECONDARY OUTPUT [--interpolate MILES]
//
// Prints primary=, secondary=, merged= (the records read and written) and one
// message= line per line of the form's message list. A merge that fails
// prints the form's error box on standard error (line breaks as \n) and
// exits 1.
#include "probe.h"
#include "probe_search.h"

#include "foundation/prompts.h"
#include "programs/columntools/engine/corvella_run.h"

namespace marvik::probe {

namespace {

const char* const usage = "corvella-merge PRIMARY SECONDARY OUTPUT [--interpolate MILES]";

class ListView final : public columntools::MergeView {
public:
    void clear_messages() override { lines.clear(); }
    void add_message(const std::string& line) override { lines.push_back(line); }
    void set_busy(bool) override {}
    Progress& progress() override { return quiet_; }
    std::vector<std::string> lines;

private:
    NoProgress quiet_;
};

std::string one_line(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

int corvella_merge(const Args& a)
{
    need(a, 3, usage);
    std::string distance = "1";
    bool interpolate = false;
    for (std::size_t i = 3; i < a.size(); ++i) {
        if (a[i] == "--interpolate" && i + 1 < a.size()) {
            interpolate = true;
            distance = a[++i];
        } else {
            throw ProbeRefused(std::string("usage: marvik-probe ") + usage);
        }
    }
    LastMessage user;
    set_prompts(&user);
    struct Restore {
        ~Restore() { set_prompts(nullptr); }
    } restore;
    columntools::CorvellaState s;
    try {
        columntools::corvella_first_show(s, {a[0], a[1], a[2]});
    } catch (const std::exception& e) {
        throw ProbeRefused(one_line(columntools::corvella_failure_text(message_of(e))));
    }
    ListView view;
    if (!columntools::corvella_go(s, interpolate, distance, view)) throw ProbeRefused(one_line(user.last));
    out("primary", s.counts.primary);
    out("secondary", s.counts.secondary);
    out("merged", s.counts.merged);
    for (const std::string& line : view.lines) out("message", line);
    return 0;
}

Register reg("corvella-merge", usage, corvella_merge);

}  // namespace

}  // namespace marvik::probe
