// A mapped file read through the line reader: the same lines and line ends
// as a read gives, across the reader's windows and the mapping's parts, the
// save guard's checksum of what was read, and a file made shorter while it
// is mapped ending the read with a read error instead of killing the process.
#include "foundation/data_file_guard.h"
#include "foundation/textio.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace marvik {
namespace {

struct Line {
    std::string text;
    LineEnd end;
};

// About 10 MB of lines of 0 to 199 characters ending in CR LF, LF or CR
// (a CR never before an empty line, which would read as CR LF), a UTF-8
// byte-order mark in front and no end after the last line.
std::vector<Line> many_lines(std::string& bytes)
{
    std::vector<Line> lines;
    bytes = utf8Bom;
    std::uint32_t r = 12345;
    for (std::size_t size = 0; size < (std::size_t(10) << 20); size += lines.back().text.size() + 2) {
        r = r * 1103515245u + 12345u;
        const std::size_t length = (r >> 8) % 200;
        Line l{std::string(length, static_cast<char>('a' + (r >> 20) % 26)), LineEnd::CRLF};
        const unsigned kind = (r >> 4) % 3;
        if (kind == 1) l.end = LineEnd::LF;
        if (kind == 2 && length > 0 && !lines.empty() && lines.back().end != LineEnd::CR)
            lines.back().end = LineEnd::CR;
        lines.push_back(l);
    }
    lines.back().end = LineEnd::None;
    for (const Line& l : lines) bytes += l.text + std::string(line_end_text(l.end));
    return lines;
}

TEST(MappedInput, ReadsTheLinesAndEndsAReadGivesAcrossItsParts)
{
    test::TempDir dir;
    std::string bytes;
    const std::vector<Line> want = many_lines(bytes);
    const std::string path = dir.write("d.a93", bytes);
    ReadFingerprint reading(path);
    LineReader r;
    ASSERT_TRUE(r.open(path, LineReader::Access::Map));
    EXPECT_EQ(r.size(), bytes.size());
    std::string line;
    std::size_t n = 0;
    for (; r.next(line); ++n) {
        ASSERT_LT(n, want.size());
        ASSERT_EQ(line, want[n].text) << "line " << n + 1;
        ASSERT_EQ(r.line_end(), want[n].end) << "line " << n + 1;
    }
    EXPECT_EQ(n, want.size());
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.position(), bytes.size());
    r.close();
    // The save guard saw every byte as it was taken.
    const FileFingerprint read = reading.take();
    EXPECT_EQ(read, file_fingerprint(path));
    ASSERT_TRUE(read.asRead);
}

// Another program cuts the file short while it is being read: the bytes
// that went are no lines, and the read ends as at a read error, with or
// without the save guard watching.
TEST(MappedInput, AFileMadeShorterWhileItIsReadEndsInAReadError)
{
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "not watched");
        test::TempDir dir;
        std::string text;
        for (int i = 0; i < 60000; ++i) text += "line " + std::to_string(i) + std::string(30, 'x') + "\r\n";
        const std::string path = dir.write("d.a93", text);
        std::unique_ptr<ReadFingerprint> reading;
        if (watched) reading = std::make_unique<ReadFingerprint>(path);
        LineReader r;
        ASSERT_TRUE(r.open(path, LineReader::Access::Map));
        std::string line;
        ASSERT_TRUE(r.next(line));
        ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
        int more = 0;
        while (r.next(line)) {
            EXPECT_EQ(line.find('\0'), std::string::npos) << "line " << more + 2;
            ++more;
        }
        EXPECT_TRUE(r.failed());
        EXPECT_LT(more, 2000);
    }
}

}  // namespace
}  // namespace marvik
