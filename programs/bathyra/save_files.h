// The file layer of "Save Changes to File": every file the save makes is
// first written completely to a temporary file in its own folder, flushed to
// the disk and only then moved to its name, so that a full disk, a read-only
// folder or a crash in the middle never leaves a half-written file under a
// name the user relies on. Names the save creates are never taken over from
// an existing file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace marvik::bathyra {

// A file being written under a temporary name beside `finalPath`. Every
// write is checked; a failure raises MyException with the system's reason.
// Destruction without commit removes the temporary file.
class TempOutput {
public:
    TempOutput() = default;
    ~TempOutput();
    TempOutput(const TempOutput&) = delete;
    TempOutput& operator=(const TempOutput&) = delete;

    // Creates the temporary file; false with the reason when the folder
    // does not take a new file.
    bool create(const std::string& finalPath, std::string& why);
    void write(const void* data, std::size_t size);
    void write(std::string_view text) { write(text.data(), text.size()); }
    // Flushes, forces the bytes to the disk and closes; raises on failure.
    void finish();
    // Moves the finished file to its final name. With `replace` false an
    // existing file of that name is never replaced (false, nothing moved).
    bool commit(bool replace, std::string& why);
    void discard();

    const std::string& final_path() const { return final_; }
    const std::string& temp_path() const { return temp_; }

private:
    std::FILE* file_ = nullptr;
    std::string final_, temp_;
};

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
// Forces the folder entry changes of `path`'s folder to the disk.
void sync_folder_of(const std::string& path);
// Copies `from` into a new temporary file for `to`, finished and ready to
// commit; false with the reason on failure.
bool copy_to_temp(const std::string& from, const std::string& to, TempOutput& out, std::string& why);

}  // namespace marvik::bathyra
