// The file layer of every "Save Changes to File": each file a save makes is
// first written completely to a temporary file in its own folder, flushed to
// the disk and only then moved to its name, so that a full disk, a read-only
// folder or a crash in the middle never leaves a half-written file under a
// name the user relies on. Names a save creates are never taken over from an
// existing file. Also the change log the saves and editors append to.
#pragma once

#include "foundation/temp_output.h"

#include <cstdio>
#include <string>
#include <vector>

namespace marvik {

bool file_exists(const std::string& path);
// Whether two names reach the same file (another spelling, a link).
bool same_file(const std::string& a, const std::string& b);
// Whether writing `output` would write over `input`: one file (device and
// inode) reached by another spelling ("./", "..", doubled delimiters, a
// linked folder) or by a symbolic or hard link, or, for a name that does not
// exist, the same name as the system resolves it. Letter case counts only
// where the disk makes two spellings one file. Every command that writes a
// file the user names asks this of each of its inputs before it writes.
bool output_is_input(const std::string& output, const std::string& input);
// Whether `output` is one of `inputs`, by the rule above.
bool output_is_one_of(const std::string& output, const std::vector<std::string>& inputs);
// The numbered backup name of the data file `path`: its base + "_" + n +
// its extension, n the first from `first` up for which no backup name of
// the set is taken: neither the data file's nor that of any companion file
// saved with it (base + "_" + n + each of `companionExts`). A companion's
// name is taken in either letter case of its extension, as the readers find
// either, and by anything that stands there, a folder too.
std::string first_free_backup(const std::string& path, int first, const std::vector<std::string>& companionExts = {});
// Copies `from` into a new temporary file for `to`, finished and ready to
// commit; false with the reason on failure.
bool copy_to_temp(const std::string& from, const std::string& to, TempOutput& out, std::string& why);

// Opens `path` for appending, made when missing; nullptr with the reason in
// `why`. Anything but a regular file (a named pipe, a device) is refused at
// once ("not a regular file") instead of waiting for a reader.
std::FILE* open_for_append(const std::string& path, std::string& why);

// A change log opened for appending. Every write is checked and flushed at
// once, so a log kept open for a whole session loses nothing when the
// program ends abruptly.
class ChangeLog {
public:
    ChangeLog() = default;
    ~ChangeLog();
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;
    bool open(const std::string& path, std::string& why);
    // Opens the log of a save whose entry must not stand before the save
    // does: what is written goes to memory until release(), so a run killed
    // before its files take their names leaves the log as it was. The log
    // is refused as open() refuses it; a missing one is made only at
    // release().
    bool open_held(const std::string& path, std::string& why);
    // Writes what waited and writes through from then on; raises on failure.
    void release();
    void write(const std::string& text);  // as given; raises on failure
    void line(const std::string& text);   // text + CR LF; raises on failure
    void spacer() { line(" "); }
    bool close();
    bool is_open() const { return file_ != nullptr || held_; }
    const std::string& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool held_ = false;
    std::string waiting_;
};

}  // namespace marvik
