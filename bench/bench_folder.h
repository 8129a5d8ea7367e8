// The folder a benchmark generates its files in: one of the run's own,
// made with a unique name inside a parent folder (the temporary folder
// unless the user names one), so two runs at the same time never read or
// remove each other's files and a folder the user names is never removed
// itself. It goes, with everything in it, when the benchmark ends, also
// after a failure.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace marvik::bench {

class BenchFolder {
public:
    // `name` starts the folder's name; `parent` empty for the temporary
    // folder. Says on stderr when the folder cannot be made.
    explicit BenchFolder(const std::string& name, std::filesystem::path parent = {})
    {
        std::error_code ec;
        if (parent.empty()) parent = std::filesystem::temp_directory_path(ec);
        std::string pattern = (parent / (name + "_XXXXXX")).string();
        if (!ec && mkdtemp(pattern.data())) path_ = pattern;
        else
            std::fprintf(stderr, "cannot make a folder in %s\n", parent.string().c_str());
    }
    ~BenchFolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // False when the folder could not be made (no such parent, no right to
    // write in it): the benchmark stops.
    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace marvik::bench
