// For the tests of long jobs that report progress and can be cancelled: a
// progress that keeps what it is told and cancels at a chosen step, and a
// view of a folder's files with their bytes, to show that a cancelled job
// left every file as it was and none beside them.
#pragma once

#include "foundation/progress.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace marvik::test {

class CancellingProgress final : public Progress {
public:
    // Cancels at step `cancelAt` (1 the first); 0 never cancels.
    explicit CancellingProgress(int cancelAt = 0) : cancelAt_(cancelAt) {}
    bool step(double fraction) override
    {
        fractions.push_back(fraction);
        return cancelAt_ == 0 || static_cast<int>(fractions.size()) < cancelAt_;
    }
    // Each fraction in 0..1 and none below the one before.
    bool monotonic() const
    {
        for (std::size_t i = 0; i < fractions.size(); ++i)
            if (fractions[i] < 0.0 || fractions[i] > 1.0 || (i && fractions[i] < fractions[i - 1])) return false;
        return true;
    }
    bool ended_whole() const { return !fractions.empty() && fractions.back() == 1.0; }
    std::vector<double> fractions;

private:
    int cancelAt_;
};

// Every file under `dir` (names relative to it) with its bytes.
inline std::map<std::string, std::string> folder_bytes(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[std::filesystem::relative(e.path(), dir).string()] = std::string(std::istreambuf_iterator<char>(in),
                                                                               std::istreambuf_iterator<char>());
    }
    return files;
}

}  // namespace marvik::test
