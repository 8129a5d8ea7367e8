// What this process has read so far: the bytes its read calls returned, as
// the system counts them (/proc/self/io, "rchar"), for tests that a reader
// stops reading where it should, whatever the file holds beyond.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace marvik::test {

inline std::uint64_t bytes_read_so_far()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// A file of `size` bytes beginning with `head` and holding nothing else (a
// sparse file: no disk is taken by the rest).
inline void write_sparse_tail(const std::string& path, const std::string& head, std::uint64_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.seekp(static_cast<std::streamoff>(size - 1));
    out.put('\0');
}

}  // namespace marvik::test
