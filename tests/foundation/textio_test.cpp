#include "foundation/textio.h"
#include "foundation/file_test_seam.h"
#include "foundation/staged_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik {

// The two ways a reader takes the bytes in: copied, or mapped.
const LineReader::Access accesses[] = {LineReader::Access::Read, LineReader::Access::Map};

TEST(TextIo, EveryLineEndAndAnUnterminatedLastLine)
{
    for (const LineReader::Access access : accesses) {
        SCOPED_TRACE(access == LineReader::Access::Map ? "mapped" : "read");
        test::TempDir dir;
        struct Case {
            std::string bytes;
            std::vector<std::string> want;
        } cases[] = {
            {"a\r\nb\r\n", {"a", "b"}},
            {"a\nb", {"a", "b"}},
            {"a\rb\r\r\nc", {"a", "b", "", "c"}},
            {"\r\n", {""}},
            {"", {}},
            {std::string(70000, 'x') + "\r\n" + "y", {std::string(70000, 'x'), "y"}},  // across buffer reads
        };
        for (const auto& c : cases) {
            LineReader r;
            ASSERT_TRUE(r.open(dir.write("f.txt", c.bytes), access));
            std::vector<std::string> got;
            std::string line, back;
            // Written back line by line with their own ends, the bytes are the file's.
            struct Out {
                std::string& s;
                void write(std::string_view t) { s += t; }
            } out{back};
            KeptLineEnds ends;
            while (r.next(line)) {
                got.push_back(line);
                ends.kept(out, line, r.line_end());
            }
            EXPECT_EQ(got, c.want);
            EXPECT_EQ(back, c.bytes);
            EXPECT_EQ(r.position(), c.bytes.size());
            EXPECT_EQ(split_lines(c.bytes), c.want);
        }
        // A CR LF split exactly at the reader's buffer boundary is one line end.
        LineReader r;
        std::string bytes = std::string(65535, 'a') + "\r\nb";
        ASSERT_TRUE(r.open(dir.write("g.txt", bytes), access));
        std::string line;
        ASSERT_TRUE(r.next(line));
        ASSERT_TRUE(r.next(line));
        EXPECT_EQ(line, "b");
        EXPECT_FALSE(r.next(line));
    }
}

// A reader goes back or forth to where a line started and reads it again,
// within the bytes it holds and beyond them.
TEST(TextIo, AReaderGoesBackToALineItPassed)
{
    for (const LineReader::Access access : accesses) {
        SCOPED_TRACE(access == LineReader::Access::Map ? "mapped" : "read");
        test::TempDir dir;
        std::string bytes;
        std::vector<std::uint64_t> starts;
        std::vector<std::string> lines;
        for (int i = 0; i < 40; ++i) {
            starts.push_back(bytes.size());
            lines.push_back("line " + std::to_string(i) + " " + std::string(static_cast<std::size_t>(i) * 300, 'x'));
            bytes += lines.back() + "\r\n";
        }
        ASSERT_GT(bytes.size(), std::size_t(1) << 17);  // more than the reader holds at once
        LineReader r;
        ASSERT_TRUE(r.open(dir.write("f.txt", bytes), access));
        std::string line;
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(r.next(line));
        EXPECT_FALSE(r.next(line));
        for (const int i : {39, 38, 0, 20, 21, 5, 39}) {
            ASSERT_TRUE(r.seek(starts[static_cast<std::size_t>(i)]));
            ASSERT_TRUE(r.next(line));
            EXPECT_EQ(line, lines[static_cast<std::size_t>(i)]) << i;
            if (i < 39) {
                ASSERT_TRUE(r.next(line));
                EXPECT_EQ(line, lines[static_cast<std::size_t>(i) + 1]) << i;
            }
        }
    }
}

// A save keeps each line's end; a line it makes takes the file's (its first
// line's; CR LF when the file has none), and a last line without an end
// gets one only when a further line follows it.
TEST(TextIo, KeptLineEndsGiveMadeLinesTheFilesEnd)
{
    test::TempDir dir;
    struct Out {
        std::string s;
        void write(std::string_view t) { s += t; }
    };
    struct Case {
        std::string bytes;
        LineEnd first;
        std::string appended;  // the file with a line "n" made after its lines
    } cases[] = {
        {"a\nb\n", LineEnd::LF, "a\nb\nn\n"}, {"a\r\nb\r\n", LineEnd::CRLF, "a\r\nb\r\nn\r\n"},
        {"a\rb\r", LineEnd::CR, "a\rb\rn\r"}, {"a\nb", LineEnd::LF, "a\nb\nn\n"},
        {"a", LineEnd::None, "a\r\nn\r\n"},   {"a\r\nb\n", LineEnd::CRLF, "a\r\nb\nn\r\n"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("f.txt", c.bytes);
        KeptLineEnds ends(LineEnd::CR);
        ASSERT_TRUE(ends.take_from(path));
        EXPECT_EQ(ends.file_end(), c.first == LineEnd::None ? LineEnd::CRLF : c.first) << c.bytes;
        Out out;
        LineReader r;
        ASSERT_TRUE(r.open(path));
        std::string line;
        while (r.next(line)) ends.kept(out, line, r.line_end());
        ends.made(out, "n");
        EXPECT_EQ(out.s, c.appended) << c.bytes;
    }
    KeptLineEnds none(LineEnd::LF);
    EXPECT_FALSE(none.take_from(dir.file("missing.txt")));
    EXPECT_EQ(none.file_end(), LineEnd::LF);
}

// A line over the limit is refused by file and line number once the limit is
// passed: no more of it is read than the limit and one buffer.
TEST(TextIo, AFileHeldInMemoryIsReadUnderItsName)
{
    // The fuzz targets hand the readers their inputs this way: the name
    // reads the bytes, as a file of their size, whatever stands on disk.
    test::TempDir dir;
    const std::string onDisk = dir.write("disk.txt", "on disk\r\n");
    const std::string nowhere = dir.file("no/such/folder/x.txt");
    const std::string bytes = "a\r\nb";
    file_test_seam::set_memory_input(nowhere, bytes);
    file_test_seam::set_memory_input(onDisk, bytes);
    for (const std::string& path : {nowhere, onDisk}) {
        LineReader in;
        ASSERT_TRUE(in.open(path)) << path;
        EXPECT_EQ(in.size(), bytes.size()) << path;
        std::vector<std::string> lines;
        for (std::string line; in.next(line);) lines.push_back(line);
        EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"})) << path;
    }
    file_test_seam::clear_memory_inputs();
    LineReader in;
    EXPECT_FALSE(in.open(nowhere));
    std::vector<std::string> lines;
    ASSERT_TRUE(read_lines(onDisk, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"on disk"}));
}

TEST(TextIo, ALineOverTheLimitIsRefusedHavingReadLittleOfIt)
{
    test::TempDir dir;
    const std::string path = dir.write("long.txt", "ab\r\nabc\r\n" + std::string(8u << 20, 'z'));
    LineReader r;
    ASSERT_TRUE(r.open(path));
    r.set_limit(3, "the length of a record");
    std::string line;
    ASSERT_TRUE(r.next(line));
    ASSERT_TRUE(r.next(line));  // exactly the limit
    EXPECT_EQ(r.line_number(), 2u);
    try {
        r.next(line);
        FAIL() << "an over-long line was taken";
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(),
                     ("Stop! Line 3 of " + path + " is longer than 3 characters, the length of a record.").c_str());
    }
    EXPECT_LE(r.position(), 9u + (1u << 16));

    ASSERT_TRUE(r.open(path));  // the general limit again
    ASSERT_TRUE(r.next(line));
    ASSERT_TRUE(r.next(line));
    EXPECT_THROW(r.next(line), MyException);
    EXPECT_LE(r.position(), 9u + defaultLineLimit + (1u << 16));

    std::vector<std::string> lines;
    try {
        read_lines(path, lines);
        FAIL() << "an over-long line was taken";
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), ("Stop! Line 3 of " + path +
                                " is longer than 1048576 characters: the file is damaged "
                                "or is not a text file.")
                                   .c_str());
    }
    // A fixed-width record may be padded with blanks, no more.
    const std::string records = dir.write("records.txt", std::string("abc  \t\r\nabc \0\r\n", 14));
    ASSERT_TRUE(r.open(records));
    r.set_record_length(3, "the length of a record");
    ASSERT_TRUE(r.next(line));
    EXPECT_EQ(line, "abc  \t");
    EXPECT_THROW(r.next(line), MyException);
    EXPECT_EQ(r.line_number(), 1u);
    // The rows of a text grid have room for their cells.
    ASSERT_TRUE(r.open(dir.write("grid.asc", std::string(defaultLineLimit + 640, '1') + "\r\n")));
    r.set_row_limit(10);
    EXPECT_TRUE(r.next(line));
}

TEST(TextIo, ReplacingWritesWholeFileOrNothing)
{
    test::TempDir dir;
    std::string path = dir.write("data.txt", "old");
    std::string err;
    ASSERT_TRUE(write_file_replacing(path, join_crlf({"a", "b"}), &err)) << err;
    EXPECT_EQ(dir.read("data.txt"), "a\r\nb\r\n");
    EXPECT_FALSE(write_file_replacing(dir.file("no/such/folder/x.txt"), "z", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(dir.read("data.txt"), "a\r\nb\r\n");
}

}  // namespace marvik
