// Corvella's merge of two MGD77T files of one cruise into one file in time
// order. The primary file carries the best navigation, the secondary file
// other records of the cruise. Both are read once, front to back: a
// secondary record is written before the first primary record of a later
// time, after one of an earlier time, and folded into a primary record of
// the same time (it fills the primary's empty columns). With interpolation
// on, a secondary record between two primary fixes close enough together
// gets the position interpolated in time between them. Every record written
// carries the output file's name as its survey id.
//
// No record is lost: a secondary record at a primary's time whose data
// differ from the primary's own is written beside it instead of folded, and
// records out of time order are merged as they come (and counted). The
// output is put in place only when complete.
#pragma once

#include "foundation/progress.h"

#include <string>
#include <vector>

namespace marvik::columntools {

struct MergeJob {
    std::string primary, secondary, output;
    bool interpolate = false;
    double maxInterpDist = 1.0;  // nautical miles between the two primary fixes
};

// What a merge has done so far; a failure leaves the counts where it stopped.
struct MergeCounts {
    long primary = 0;     // primary data records read
    long secondary = 0;   // secondary data records read
    long merged = 0;      // records written
    long folded = 0;      // secondary records folded into a primary record
    long outOfOrder = 0;  // records earlier than the record before them in their file
};

// Merges the two files; raises MyException with the failure's message
// (see merge_error_text for the box the form shows).
void merge_m77t_files(const MergeJob& job, MergeCounts& counts, Progress& progress);

// "Merge Error at:" with both files' names and counts and the message.
std::string merge_error_text(const MergeJob& job, const MergeCounts& counts, const std::string& message);

// The output's survey id: its file name without extension, upper-cased.
std::string merge_survey_id(const std::string& output);

// A save-dialog answer without a point in its file name gets ".m77t".
std::string with_m77t_extension(const std::string& path);

// The three command-line paths, checked: raises "Unable to Find Primary
// Input File:" / "Unable to Find Secondary Input File:" + path, and creates
// the output's folder (one level) or raises "Unable to Create Output
// Folder: " + folder.
MergeJob command_line_job(const std::vector<std::string>& args);

}  // namespace marvik::columntools
