// The file layer of "Save Changes to File": every file the save makes is
// first written completely to a temporary file in its own folder, flushed to
// the disk and only then moved to its name, so that a full disk, a read-only
// folder or a crash in the middle never leaves a half-written file under a
// name the user relies on. Names the save creates are never taken over from
// an existing file.
#pragma once

#include "foundation/temp_output.h"

#include <string>

namespace marvik::bathyra {

bool file_exists(const std::string& path);
// Whether two names reach the same file (another spelling, a link).
bool same_file(const std::string& a, const std::string& b);
// Moves `from` to `to` only when `to` does not exist.
bool move_no_replace(const std::string& from, const std::string& to, std::string& why);
// Makes the original `data` file reachable as `backup` (a new name) and puts
// the finished `replacement` under the name `data`. At every moment the
// original exists whole under one of the two names; on failure everything
// is as before and the reason is in `why`.
bool swap_in_with_backup(const std::string& data, const std::string& backup, TempOutput& replacement,
                         std::string& why);
// Copies `from` into a new temporary file for `to`, finished and ready to
// commit; false with the reason on failure.
bool copy_to_temp(const std::string& from, const std::string& to, TempOutput& out, std::string& why);

}  // namespace marvik::bathyra
