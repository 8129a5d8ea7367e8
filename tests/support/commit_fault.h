// A disk that fails while a staged file set takes its names: for the life of
// the guard, the member whose final name ends with `suffix` cannot be put in
// place (the system error `err`), so a test sees what a save leaves when its
// second file fails after the first one could have been moved.
#pragma once

#include "foundation/file_test_seam.h"

#include <cerrno>
#include <string>

namespace marvik::test {

class CommitFault {
public:
    explicit CommitFault(const std::string& suffix, int err = EIO)
    {
        file_test_seam::set_commit_fault(
            [suffix, err](const std::string& path) { return path.ends_with(suffix) ? err : 0; });
    }
    ~CommitFault() { file_test_seam::set_commit_fault({}); }
    CommitFault(const CommitFault&) = delete;
    CommitFault& operator=(const CommitFault&) = delete;
};

}  // namespace marvik::test
