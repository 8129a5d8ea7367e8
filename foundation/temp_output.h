// Writing a file so that no failure leaves a half-written file under a name
// the user relies on: the bytes go to a temporary file in the same folder,
// are flushed to the disk and only then moved to the final name. A full
// disk, a read-only folder or a crash in the middle leaves whatever stood
// under that name before.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace marvik {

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

// Moves `from` to `to` only when `to` does not exist; false with the
// system's error number in `err`.
bool rename_no_replace(const std::string& from, const std::string& to, int& err);
// Forces the folder entry changes of `path`'s folder to the disk.
void sync_folder_of(const std::string& path);

}  // namespace marvik
