/*
 * Takes a merge from the form's two commands to the written file. The first show can leave a ready
 * job and an argument count of 3 in CorvellaState. GO then uses that job or the file dialogs, adds
 * the interpolation settings and calls merge_m77t_files, which counts into the same state for the
 * closing note or the error text.
 */
#include "programs/columntools/engine/corvella_run.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/records.h"
#include "foundation/strings.h"
#include "foundation/system.h"

namespace marvik::columntools {

namespace {

constexpr const char* m77tFilter = "MGD77T File (*.m77t)";

// The three files from the dialogs; false when one is cancelled.
bool ask_files(const CorvellaState& s, MergeJob& job)
{
    // One FileChoice serves all three dialogs, so the filter carries over. A cancel leaves the job
    // partly filled, and the caller must drop it.
    FileChoice c;
    c.filter = m77tFilter;
    c.caption = "Open Primary (or best nav) MGD77T File";
    c.folder = s.assimPath;
    job.primary = prompts().choose_open_file(c);
    if (job.primary.empty()) return false;
    c.caption = "Open Secondary MGD77T File";
    c.folder = extract_dir(job.primary);
    c.fileName.clear();
    job.secondary = prompts().choose_open_file(c);
    if (job.secondary.empty()) return false;
    c.caption = "Save Combined MGD77T Files as:";
    c.folder = extract_dir(job.secondary);
    c.overwritePrompt = true;
    const std::string out = prompts().choose_save_file(c);
    if (out.empty()) return false;
    job.output = with_m77t_extension(out);
    return true;
}

}  // namespace

std::string corvella_first_show(CorvellaState& s, const std::vector<std::string>& args)
{
    s.argCount = static_cast<int>(args.size());
    if (s.argCount == 3) s.job = command_line_job(args);
    return format_general(s.maxInterpDist);
}

std::string corvella_failure_text(const std::string& message)
{
    return std::string(" Corvella FAILURE!") + CRLF + message;
}

bool corvella_go(CorvellaState& s, bool interpolate, const std::string& distanceText, MergeView& view)
{
    view.clear_messages();
    s.counts = MergeCounts{};
    // Filled apart from the state, so a cancelled dialog leaves s.job as it was.
    MergeJob job;
    try {
        s.interpolate = interpolate;
        // The distance text is read only with interpolation on; -1 stands for off.
        s.maxInterpDist = interpolate ? number_of(trim(distanceText)) : -1.0;
        if (s.argCount == 3) {
            job = s.job;
        } else if (!ask_files(s, job)) {
            return false;
        }
        job.interpolate = s.interpolate;
        job.maxInterpDist = s.maxInterpDist;
        s.job = job;
        view.clear_messages();
        // Cleared before the merge, so the command-line files are used up even if it fails.
        s.argCount = 0;
        view.set_busy(true);
        merge_m77t_files(job, s.counts, view.progress());
        view.set_busy(false);
    } catch (const std::exception& e) {
        // An exception skips the call after the merge, so busy must end here too, before the box
        // opens.
        view.set_busy(false);
        view.add_message(message_of(e));
        error_box(merge_error_text(job, s.counts, message_of(e)), corvellaCaption);
        return false;
    }
    // Inputs out of time order are merged as they come; the user hears of it.
    if (s.counts.outOfOrder > 0)
        view.add_message("Note: " + std::to_string(s.counts.outOfOrder) +
                         " records were earlier than the record before them in their file");
    view.add_message("We Be Done!");
    plain_box("We Be Done!", corvellaCaption);
    return true;
}

}  // namespace marvik::columntools
