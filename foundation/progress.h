// Feedback for long loops (reading a large file, a redraw, a save, a
// conversion): the engine reports a fraction, learns whether the user
// cancelled, and hands over the problems it carried on after. It never knows
// about a window or the prompt service; the one who runs it decides whether a
// warning becomes a box, a line in a list or a record in a test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

class Progress {
public:
    virtual ~Progress() = default;
    // `fraction` in 0..1; false when the user asked to cancel.
    virtual bool step(double fraction) = 0;
};

// What a long job raises when the user cancelled it: through its Progress,
// or by declining a question the job cannot go on without. The job's own
// catch drops what it was writing, so a cancelled job ends without an error
// message and leaves no file half-written and nothing half-loaded.
struct JobCancelled {};

// The part `done` is of `whole` (bytes of a file, records), for a progress.
inline double part_of(std::uint64_t done, std::uint64_t whole)
{
    return whole ? static_cast<double>(done) / static_cast<double>(whole) : 0.0;
}

// Tells `progress` (may be null) the fraction; raises JobCancelled when the
// user asked to cancel.
inline void step_or_cancel(Progress* progress, double fraction)
{
    if (progress && !progress->step(fraction)) throw JobCancelled{};
}

// Passes the steps on to `inner` (may be null) and remembers a cancel, for
// a caller that must tell a cancelled job from a failed one.
class CancelWatch final : public Progress {
public:
    explicit CancelWatch(Progress* inner) : inner_(inner) {}
    bool step(double fraction) override
    {
        if (!cancelled_ && inner_ && !inner_->step(fraction)) cancelled_ = true;
        return !cancelled_;
    }
    bool cancelled() const { return cancelled_; }

private:
    Progress* inner_;
    bool cancelled_ = false;
};

// A progress that never cancels and shows nothing.
class NoProgress final : public Progress {
public:
    bool step(double) override { return true; }
};

// Where a job puts a problem it carried on after, in the system's own
// message text (a failure that ends the job is raised instead).
class Warnings {
public:
    virtual ~Warnings() = default;
    virtual void warning(const std::string& text) = 0;
};

// Progress, cancel and warnings together: what a long job is handed.
class Feedback : public Progress, public Warnings {};

// Feedback that never cancels and keeps the warnings, for runs without a
// user (headless runs, the probe, tests).
class KeptFeedback final : public Feedback {
public:
    bool step(double) override { return true; }
    void warning(const std::string& text) override { warnings.push_back(text); }
    std::vector<std::string> warnings;
};

}  // namespace marvik
