#include "foundation/textio.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik {

TEST(TextIo, EveryLineEndAndAnUnterminatedLastLine)
{
    test::TempDir dir;
    struct Case { std::string bytes; std::vector<std::string> want; } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\r\nc", {"a", "b", "", "c"}},
        {"\r\n", {""}},
        {"", {}},
        {std::string(70000, 'x') + "\r\n" + "y", {std::string(70000, 'x'), "y"}},  // across buffer reads
    };
    for (const auto& c : cases) {
        LineReader r;
        ASSERT_TRUE(r.open(dir.write("f.txt", c.bytes)));
        std::vector<std::string> got;
        std::string line;
        while (r.next(line)) got.push_back(line);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(r.position(), c.bytes.size());
        EXPECT_EQ(split_lines(c.bytes), c.want);
    }
    // A CR LF split exactly at the reader's buffer boundary is one line end.
    LineReader r;
    std::string bytes = std::string(65535, 'a') + "\r\nb";
    ASSERT_TRUE(r.open(dir.write("g.txt", bytes)));
    std::string line;
    ASSERT_TRUE(r.next(line));
    ASSERT_TRUE(r.next(line));
    EXPECT_EQ(line, "b");
    EXPECT_FALSE(r.next(line));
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
