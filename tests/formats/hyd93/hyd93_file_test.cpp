#include "formats/hyd93/hyd93_file.h"

#include "foundation/binio.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik {

namespace {
std::string b93_records(int count)
{
    std::string bytes(static_cast<std::size_t>(count) * hyd93::binaryLength, '\0');
    for (int i = 0; i < count; ++i)
        binio::encode(TrecordB93{i, 190000000, i + 1, 711},
                      reinterpret_cast<unsigned char*>(bytes.data()) + i * hyd93::binaryLength);
    return bytes;
}
}  // namespace

TEST(Hyd93File, BinaryRecordsAcrossBlocksAndABrokenLastRecord)
{
    test::TempDir dir;
    struct Case { int records; int extraBytes; } cases[] = {{0, 0}, {5000, 0}, {5001, 0}, {12000, 0}, {5000, 3}, {2, 13}};
    for (const Case& c : cases) {
        const std::string path = dir.write("x.b93", b93_records(c.records) + std::string(c.extraBytes, '\1'));
        hyd93::Reader in(path, hyd93::Form::Binary);
        hyd93::Record r;
        int n = 0;
        try {
            while (in.next(r)) {
                ++n;
                ASSERT_EQ(r.lat, n - 1) << c.records;  // in file order, none skipped or repeated
                ASSERT_EQ(r.lon, -170000000);
                ASSERT_TRUE(r.lonWrapped);
            }
            EXPECT_EQ(c.extraBytes, 0) << c.records;
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()), "Incomplete last record (" + std::to_string(c.extraBytes) +
                                                 " of 14 bytes) in x.b93");
        }
        EXPECT_EQ(n, c.records) << "every whole record is read first";
        EXPECT_EQ(in.record_number(), c.records + (c.extraBytes ? 1 : 0));
    }
}

TEST(Hyd93File, RecognisedByExtension)
{
    hyd93::Form f = hyd93::Form::Binary;
    EXPECT_TRUE(hyd93::recognise("/data/S.A93", f));
    EXPECT_EQ(f, hyd93::Form::Ascii);
    EXPECT_TRUE(hyd93::recognise("s.b93", f));
    EXPECT_EQ(f, hyd93::Form::Binary);
    EXPECT_FALSE(hyd93::recognise("s.a77", f));
    EXPECT_FALSE(hyd93::recognise("93", f));
}

}  // namespace marvik
