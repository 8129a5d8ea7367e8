// Writing a file so that no failure leaves a half-written file under a name
// the user relies on: the bytes go to a temporary file in the same folder,
// are flushed to the disk and only then moved to the final name. A full
// disk, a read-only folder or a crash in the middle leaves whatever stood
// under that name before.
#pragma once

#include "foundation/staged_files.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace marvik {

// A file being written under a temporary name beside `finalPath`: a staged
// set of one file with a stream to write it. Every write is checked; a
// failure raises MyException with the system's reason. Destruction without
// commit removes the temporary file.
class TempOutput {
public:
    TempOutput() = default;
    ~TempOutput();
    TempOutput(const TempOutput&) = delete;
    TempOutput& operator=(const TempOutput&) = delete;

    // Creates the temporary file; false with the reason when the folder
    // does not take a new file.
    bool create(const std::string& finalPath, std::string& why, unsigned mode = 0644);
    void write(const void* data, std::size_t size);
    void write(std::string_view text) { write(text.data(), text.size()); }
    // Flushes, forces the bytes to the disk and closes; raises on failure.
    void finish();
    // Moves the finished file to its final name. With `replace` false an
    // existing file of that name is never replaced (false, nothing moved).
    bool commit(bool replace, std::string& why);
    // Moves the finished file to its final name and keeps the file it
    // replaces whole under `backup` (a new name), with the old file's
    // permissions given to the new one. At every moment the old file exists
    // whole under one of the two names; on failure everything is as before.
    bool commit_keeping_old(const std::string& backup, std::string& why);
    void discard();
    // How the file takes its name when committed with others: as commit()
    // (Replace or NoReplace) or as commit_keeping_old() (KeepOld with the
    // backup name). Replace unless set.
    void set_put(StagedFiles::Put how, const std::string& backup = {});
    // Moves several finished files to their names as one set, each as its
    // set_put() says, in the order given: all of them take their names, or
    // none does and every name keeps what it held. On failure `failedPath`,
    // when given, receives the final name of the file that failed.
    static bool commit_together(const std::vector<TempOutput*>& outputs, std::string& why,
                                std::string* failedPath = nullptr);

    const std::string& final_path() const { return final_; }
    const std::string& temp_path() const { return temp_; }
    // The file the commit replaces (the file a link of the final name
    // points to).
    std::string target_path() const { return set_.size() ? set_.target_path(0) : final_; }

private:
    bool commit_as(StagedFiles::Put how, const std::string& backup, std::string& why);

    StagedFiles set_;
    std::FILE* file_ = nullptr;
    std::string final_, temp_;
};

}  // namespace marvik
