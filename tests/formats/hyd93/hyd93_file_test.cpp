/*
 * Writes HYD93 files into a temporary directory and reads them back, checking record order, record
 * numbers and the point where a read stops. A helper builds binary records whose latitude follows
 * their index, so a lost or repeated record shows up as a wrong value. Binary files are read both
 * singly and in blocks, with and without a broken tail. A callback that throws then checks the
 * record number in both forms, and the last test covers choosing the form from a file name.
 */
#include "formats/hyd93/hyd93_file.h"

#include "formats/hyd93/hyd93.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace marvik {

namespace {
std::string b93_records(int count)
{
    // The buffer has its full size before encoding, because each record is written in place at i *
    // binaryLength; record 2 starts at byte 28.
    std::string bytes(static_cast<std::size_t>(count) * hyd93::binaryLength, '\0');
    for (int i = 0; i < count; ++i)
        hyd93::encode(hyd93::TrecordB93{i, 190000000, i + 1, 711},
                      reinterpret_cast<unsigned char*>(bytes.data()) + i * hyd93::binaryLength);
    return bytes;
}
}  // namespace

TEST(Hyd93File, BinaryRecordsAcrossBlocksAndABrokenLastRecord)
{
    test::TempDir dir;
    struct Case {
        int records;
        int extraBytes;
    } cases[] = {{0, 0}, {5000, 0}, {5001, 0}, {12000, 0}, {5000, 3}, {2, 13}};
    for (const Case& c : cases) {
        const std::string path = dir.write("x.b93", b93_records(c.records) + std::string(c.extraBytes, '\1'));
        // Record by record, and a block at a time as the whole-file passes read.
        for (const bool blocks : {false, true}) {
            SCOPED_TRACE(blocks ? "in blocks" : "record by record");
            hyd93::Reader in(path, hyd93::Form::Binary);
            hyd93::Record r;
            int n = 0;
            auto take = [&](std::int32_t lat, std::int32_t lon, bool wrapped, std::int32_t number) {
                // Counted first, so the first call expects latitude 0 and number 1. The 190000000
                // written comes back as 190000000 - 360000000 = -170000000 with the wrap flag set.
                ++n;
                EXPECT_EQ(lat, n - 1) << c.records;  // in file order, none skipped or repeated
                EXPECT_EQ(number, n);
                EXPECT_EQ(lon, -170000000);
                EXPECT_TRUE(wrapped);
            };
            try {
                if (blocks) {
                    while (in.next_block([&](const hyd93::Sounding& s, std::int32_t number) {
                        EXPECT_EQ(s.text, nullptr);
                        take(s.lat, s.lon, s.lonWrapped, number);
                    })) {}
                } else {
                    while (in.next(r)) take(r.lat, r.lon, r.lonWrapped, in.record_number());
                }
                EXPECT_EQ(c.extraBytes, 0) << c.records;
            } catch (const MyException& e) {
                EXPECT_EQ(std::string(e.what()),
                          "Incomplete last record (" + std::to_string(c.extraBytes) + " of 14 bytes) in x.b93");
            }
            EXPECT_EQ(n, c.records) << "every whole record is read first";
            // A broken tail counts as a record of its own: 5000 records and 3 extra bytes end at
            // number 5001.
            EXPECT_EQ(in.record_number(), c.records + (c.extraBytes ? 1 : 0));
        }
    }
}

TEST(Hyd93File, ARecordRefusedWhileItsBlockIsHandedOnKeepsItsNumber)
{
    // The reading stops at the refused record, whichever place in its block
    // it has: the number is the refused record's, in both forms.
    test::TempDir dir;
    const std::string b93 = dir.write("x.b93", b93_records(12000));
    std::string text;
    for (int i = 0; i < 12000; ++i) text += "SURVEY01 45000000 -65000000  12340711\r\n";
    const std::string a93 = dir.write("x.a93", text);
    for (const std::int32_t refused : {1, 1680, 1681, 4999, 5000, 5001, 10000, 12000}) {
        for (const auto& [path, form] : {std::pair{b93, hyd93::Form::Binary}, std::pair{a93, hyd93::Form::Ascii}}) {
            hyd93::Reader in(path, form);
            std::int32_t last = 0;
            try {
                while (in.next_block([&](const hyd93::Sounding&, std::int32_t number) {
                    last = number;
                    if (number == refused) throw MyException("refused");
                })) {}
                ADD_FAILURE() << "no refusal";
            } catch (const MyException&) {}
            EXPECT_EQ(last, refused);
            EXPECT_EQ(in.record_number(), refused) << path;
        }
    }
}

TEST(Hyd93File, RecognisedByExtension)
{
    // Starting from Binary makes the first Ascii check prove that f was written.
    hyd93::Form f = hyd93::Form::Binary;
    EXPECT_TRUE(hyd93::recognise("/data/S.A93", f));
    EXPECT_EQ(f, hyd93::Form::Ascii);
    EXPECT_TRUE(hyd93::recognise("s.b93", f));
    EXPECT_EQ(f, hyd93::Form::Binary);
    EXPECT_FALSE(hyd93::recognise("s.a77", f));
    EXPECT_FALSE(hyd93::recognise("93", f));
}

}  // namespace marvik
