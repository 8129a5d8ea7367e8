// A file read once from front to back through a mapping of its bytes,
// where a read call would copy every byte into the process first: for the
// largest data files that copy costs as much as the decoding. The file is
// mapped a part at a time, so the memory the process holds stays flat.
//
// A file that another program makes shorter while it is mapped would kill
// the process (the system's SIGBUS on the bytes gone); here the bytes gone
// read as zeros and the reading ends as after a read error (failed()).
#pragma once

#include "foundation/staged_files.h"

#include <cstdint>
#include <memory>
#include <string>

namespace marvik {

class MappedInput {
public:
    // `path` opened as open_input_fd opens it (its refusals raised the same
    // way), the bytes given to the watch of that file as they are taken.
    // Nullptr, with errno set, when it cannot be opened, and also when it
    // is not mapped (no regular file, an empty one, no room for one more
    // mapping, a file system without mappings): the caller reads it
    // through a stream instead.
    static std::unique_ptr<MappedInput> open(const std::string& path);
    ~MappedInput();
    MappedInput(const MappedInput&) = delete;
    MappedInput& operator=(const MappedInput&) = delete;

    // The size of the file when it was opened: what is read.
    std::uint64_t size() const { return size_; }
    // The next bytes, at most `most`, in `data`; 0 at the end of the file
    // or once failed(). Valid until the next call.
    std::size_t next(const char*& data, std::size_t most);
    // Reads on from byte `offset`; false beyond the end.
    bool seek(std::uint64_t offset);
    // Whether the file lost bytes while it was read, or a part of it could
    // not be mapped.
    bool failed() const;

private:
    MappedInput(int fd, std::uint64_t size, int slot) : fd_(fd), size_(size), slot_(slot) {}
    bool map_part();
    void unmap();

    int fd_ = -1;
    std::uint64_t size_ = 0;
    int slot_ = -1;  // where the mapping is known to the SIGBUS handler
    std::uint64_t at_ = 0;
    char* map_ = nullptr;
    std::uint64_t mapStart_ = 0, mapLength_ = 0;
    bool failed_ = false;
    std::unique_ptr<InputPass> pass_;
};

}  // namespace marvik
