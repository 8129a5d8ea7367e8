#include "foundation/data_file_guard.h"
#include "foundation/numtext.h"
#include "formats/hyd93/hyd93.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "read_fixtures.h"
#include "support/bytes_read.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace marvik::bathyra {

TEST(DataRead, Hyd93QualityControlLogsRejectedRecords)
{
    test::TempDir dir;
    std::string text = a93("S1", 45000000, -70000000, 1234, 711) +           // fine
                       a93("S1", 45100000, -70100000, 120000, 711) +         // 12000 m: too deep
                       a93("S1", 45200000, -70200000, 50, 1711) +            // type 1 with code 711
                       a93("S1", 45300000, -70300000, 60, 9711) +            // type 9: accepted
                       a93("S1", 45400000, -70400000, hyd93::noDepth, 711);  // no depth: never checked
    BathyraState s = state_for(dir.write("d.a93", text), dfA93);
    s.qcInForce.qcEnabled = s.qcInForce.qcDepth = s.qcInForce.qcCartoCode = true;
    FakeDialogs d;
    test::RecordingPrompts prompts;
    ASSERT_TRUE(read_data_file(s, d, {}));
    EXPECT_TRUE(d.requests.empty());  // HYD93 asks for no parameter
    EXPECT_EQ(s.units.noValue, -999999);
    ASSERT_EQ(s.editLog.count(), 2);
    EXPECT_EQ(s.editLog[0].numread, 2);
    EXPECT_EQ(s.editLog[0].type_ccode, 10711);
    EXPECT_EQ(s.editLog[0].depth, -1200000);
    EXPECT_EQ(s.editLog[1].numread, 3);
    EXPECT_EQ(s.markers.count(), 2);
    EXPECT_TRUE(prompts.said("Quality Control Found 2 Bad Field Values."));
    EXPECT_TRUE(prompts.said("1 Bad Depth Records Deleted"));
    EXPECT_TRUE(prompts.said("1 Bad Type/CartoCodes, Records Deleted are MARKERED!"));
    // The range holds only counted soundings: 123.4 m; the no-value depth is out.
    EXPECT_EQ(s.data.extent.minTenths, -1234);
    EXPECT_EQ(s.data.extent.maxTenths, -1224);
    EXPECT_EQ(s.data.extent.bounds.top, 45400000);
    EXPECT_EQ(s.data.extent.bounds.left, -70400000);
}

// A file refused at its first line is read no further, however large: what
// follows the refusal (here a gigabyte of nothing) is not read, neither by
// the reader nor by the save's guard taking the file's checksum.
TEST(DataRead, ARefusalStopsReading)
{
    test::TempDir dir;
    test::RecordingPrompts prompts;
    FakeDialogs d;
    const std::uint64_t gigabyte = std::uint64_t(1) << 30;
    struct Case {
        const char* name;
        std::string head;
        TdataFormat f;
    } cases[] = {
        {"short.a93", "SURVEY01  12\r\n", dfA93},
        {"x.a77", "X\r\n", dfA77},
        {"lat.m77t", "S1\t\t20130105\t1200\tnorth\t-70\r\n", dfM77T},
        {"lat.m88t", "A1\t20130105\t120000\tnorth\t-70\r\n", dfM88T},
        {"words.xyz", "east north deep\r\n", dfXYA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_sparse_tail(dir.file(c.name), c.head, gigabyte);
        BathyraState s = state_for(dir.file(c.name), c.f);
        prompts.messages.clear();
        const std::uint64_t before = test::bytes_read_so_far();
        EXPECT_FALSE(read_data_file(s, d, {}));
        EXPECT_LT(test::bytes_read_so_far() - before, gigabyte / 16);
        EXPECT_TRUE(prompts.said("ERROR in Input Data File Read.  1")) << prompts.last_text();
    }
}

TEST(DataRead, FailuresNameTheRecordAndKeepNothingHalfDone)
{
    test::TempDir dir;
    test::RecordingPrompts prompts;
    FakeDialogs d;
    struct Case {
        const char* name;
        std::string bytes;
        TdataFormat f;
        const char* message;
    } cases[] = {
        {"empty.a93", "", dfA93, "ERROR in Input Data File Read.  0\r\nInput File appears to be Empty!"},
        {"carto5.a93", a93("S", 1, 1, 10, 5) + a93("S", 2, 2, 10, 5), dfA93, "No Acceptable Depth values found"},
        {"bad.a93",
         a93("S", 1, 1, 10, 711) + "S         12x4567 -12345678001234"
                                   "0711\r\n",
         dfA93, "ERROR in Input Data File Read.  2\r\n'12x4567' is not a valid integer value"},
        {"short.a93", "SURVEY01  12\r\n", dfA93, "ERROR in Input Data File Read.  1"},
        {"hdr.a77", "4" + std::string(77, ' ') + "01\r\n", dfA77, "Attached MGD77 Standard Headers"},
        {"x.a77", "X\r\n", dfA77, "Format of MGD77 data file is Incorrect."},
        {"part.b93", std::string(14 * 3 + 5, '\0'), dfB93,
         "ERROR in Input Data File Read.  4\r\nIncomplete last record (5 of 14 bytes) in part.b93"},
    };
    for (const auto& c : cases) {
        BathyraState s = state_for(dir.write(c.name, c.bytes), c.f);
        prompts.messages.clear();
        EXPECT_FALSE(read_data_file(s, d, {})) << c.name;
        EXPECT_TRUE(prompts.said(c.message)) << c.name << ": " << prompts.last_text();
    }
    BathyraState s = state_for(dir.file("none.xyz"), dfXYZ);
    EXPECT_THROW(read_data_file(s, d, {}), MyException);  // the 4-byte integer variant
}

TEST(DataRead, BinaryFilesAreReadToTheEndInBlocks)
{
    test::TempDir dir;
    FakeDialogs d;
    for (int count : {5000, 5001, 12000}) {
        std::string bytes(static_cast<std::size_t>(count) * 14, '\0');
        for (int i = 0; i < count; ++i)
            hyd93::encode(hyd93::TrecordB93{i, 190000000, i + 1, 711},
                          reinterpret_cast<unsigned char*>(bytes.data()) + i * 14);
        BathyraState s = state_for(dir.write("n.b93", bytes), dfB93);
        ASSERT_TRUE(read_data_file(s, d, {})) << count;
        EXPECT_EQ(s.data.extent.minTenths, -count) << count;       // the deepest record was read
        EXPECT_EQ(s.data.extent.bounds.left, -170000000 - 10000);  // wrapped from 190 degrees
    }
}

TEST(DataRead, Hyd93ChecksNameTheirRecordsAcrossTheReadBlocks)
{
    // Rejected soundings on both sides of the read blocks (64 KiB of text,
    // 5000 binary records): each logged with its own number, in file order,
    // and every record handed on after its checks with its verdict.
    const int count = 12000;
    const std::vector<int> deep = {1, 1680, 1681, 1682, 4999, 5000, 5001, 10000, 12000};
    const std::vector<int> badCode = {1681, 3361, 5001, 11999};
    auto in = [](const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); };
    std::string text, bytes(static_cast<std::size_t>(count) * 14, '\0');
    struct Logged {
        std::int32_t numread, typeCcode;
    };
    std::vector<Logged> want;
    for (int i = 1; i <= count; ++i) {
        const int depth = in(deep, i) ? 120000 : 100 + i;
        const int tc = in(badCode, i) ? 4711 : 711;
        text += a93("S1", 45000000 + i, -65000000 - i, depth, tc);
        hyd93::encode(hyd93::TrecordB93{45000000 + i, -65000000 - i, depth, static_cast<std::int16_t>(tc)},
                      reinterpret_cast<unsigned char*>(bytes.data()) + (i - 1) * 14);
        // The depth check marks the record 9711 before the code check sees it.
        if (in(deep, i)) want.push_back({i, tc + 10000});
        else if (in(badCode, i))
            want.push_back({i, tc + 10000});
    }
    test::TempDir dir;
    test::RecordingPrompts prompts;
    for (const auto& [path, format] :
         {std::pair{dir.write("d.a93", text), dfA93}, std::pair{dir.write("d.b93", bytes), dfB93}}) {
        SCOPED_TRACE(path);
        BathyraState s = state_for(path, format);
        s.qcInForce.qcEnabled = s.qcInForce.qcDepth = s.qcInForce.qcCartoCode = true;
        FakeDialogs d;
        ReadSummary summary;
        ReadOptions options;
        options.summary = &summary;
        std::vector<std::pair<std::int32_t, std::int32_t>> handed;  // numread, type and code
        const TdataFormat fileFormat = format;  // clang 14 cannot capture a structured binding in a lambda
        options.onRecord = [&](const DecodedRecord& r) {
            handed.emplace_back(r.numread, r.type_ccode);
            EXPECT_EQ(r.lat, 45000000 + r.numread);
            EXPECT_EQ(r.survid, fileFormat == dfA93 ? "S1" : "");
        };
        ASSERT_TRUE(read_data_file(s, d, options));
        EXPECT_EQ(summary.records, count);
        ASSERT_EQ(s.editLog.count(), static_cast<std::int32_t>(want.size()));
        for (std::size_t k = 0; k < want.size(); ++k) {
            const TplottedRecord& e = s.editLog[k];
            EXPECT_EQ(e.numread, want[k].numread) << k;
            EXPECT_EQ(e.type_ccode, want[k].typeCcode) << k;
            EXPECT_EQ(e.lat, 45000000 + want[k].numread) << k;
            EXPECT_EQ(e.survid, format == dfA93 ? "S1" : "") << k;
        }
        ASSERT_EQ(handed.size(), static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) {
            EXPECT_EQ(handed[static_cast<std::size_t>(i - 1)].first, i);
            EXPECT_EQ(handed[static_cast<std::size_t>(i - 1)].second, in(deep, i)      ? 9711
                                                                      : in(badCode, i) ? 4711
                                                                                       : 711)
                << i;
        }
        // The counted depths: 100 + i tenths for every record neither too deep nor badly coded.
        EXPECT_EQ(summary.minValue, -(100 + 11998) * 10);
        EXPECT_EQ(summary.maxValue, -(100 + 2) * 10);
        EXPECT_EQ(s.data.extent.bounds.top, 45000000 + count);
        EXPECT_EQ(s.data.extent.bounds.left, -65000000 - count);
    }
}

TEST(DataRead, Hyd93RefusalsAcrossTheReadBlocksNameTheirRecord)
{
    // A line that is no record, and a binary depth beyond the plotted range,
    // on both sides of the read blocks.
    test::TempDir dir;
    test::RecordingPrompts prompts;
    FakeDialogs d;
    for (const int bad : {1680, 1681, 5000, 5001}) {
        std::string text, bytes(static_cast<std::size_t>(6000) * 14, '\0');
        for (int i = 1; i <= 6000; ++i) {
            text += i == bad ? std::string("S1       4500000x -65000000   1000711\r\n")
                             : a93("S1", 45000000, -65000000, 100, 711);
            hyd93::encode(hyd93::TrecordB93{45000000, -65000000, i == bad ? 300000000 : 100, 711},
                          reinterpret_cast<unsigned char*>(bytes.data()) + (i - 1) * 14);
        }
        struct Case {
            std::string path;
            TdataFormat format;
            std::string message;
        } cases[] = {
            {dir.write("r.a93", text), dfA93, "'4500000x' is not a valid integer value"},
            {dir.write("r.b93", bytes), dfB93, "Number out of range: depth 300000000"},
        };
        for (const Case& c : cases) {
            BathyraState s = state_for(c.path, c.format);
            prompts.messages.clear();
            EXPECT_FALSE(read_data_file(s, d, {})) << bad;
            EXPECT_TRUE(prompts.said("ERROR in Input Data File Read.  " + std::to_string(bad) + "\r\n" + c.message))
                << bad << ": " << prompts.last_text();
        }
    }
}

// Another program cuts an .a93 file short while it is being read: the read
// is refused as a read error, whatever the bytes gone read as meanwhile, and
// no save applies edits to the file.
TEST(DataRead, AnA93FileCutShortWhileItIsReadIsRefused)
{
    test::TempDir dir;
    test::RecordingPrompts prompts;
    FakeDialogs d;
    std::string text;
    for (int i = 1; i <= 50000; ++i) text += a93("S1", 45000000 + i, -65000000, 100, 711);
    const std::string path = dir.write("cut.a93", text);
    BathyraState s = state_for(path, dfA93);
    ReadOptions options;
    options.onRecord = [&](const DecodedRecord& r) {
        if (r.numread == 1) {
            ASSERT_EQ(::truncate(path.c_str(), 39 * 20), 0);
        }
        // No record is made of the bytes that went.
        EXPECT_EQ(r.lat, 45000000 + r.numread);
        EXPECT_EQ(r.survid, "S1");
    };
    EXPECT_FALSE(read_data_file(s, d, options));
    EXPECT_TRUE(prompts.said("ERROR in Input Data File Read.")) << prompts.last_text();
    EXPECT_TRUE(prompts.said("Read error in " + path)) << prompts.last_text();
    EXPECT_THROW(check_unchanged(path, s.data.fingerprint), FileChanged);
}

TEST(DataRead, XyzVariantsAndPositiveDepths)
{
    test::TempDir dir;
    FakeDialogs d;
    d.depthSign = 1;  // depths stated as positive values
    BathyraState s = state_for(dir.write("a.xyz", "-70.5\t42.25\t123.4\tnote,1\n-70.4 42.3 100\n"), dfXYA);
    ASSERT_TRUE(read_data_file(s, d, {}));
    EXPECT_EQ(s.data.valueScale, -100);
    EXPECT_EQ(d.requests.at(0).offered[5], '0');
    EXPECT_EQ(s.data.extent.minTenths, -1234);
    EXPECT_EQ(s.data.extent.maxTenths, -1000);

    d.depthSign = 2;
    d.requests.clear();
    BathyraState c = state_for(dir.write("c.xyz", "-70.5,42.25,-123.4\n-70.4,oops,-1\n-70.3,42.3,bad\n"), dfXYA);
    ASSERT_TRUE(read_data_file(c, d, {}));
    EXPECT_EQ(c.data.extent.minTenths, -1234);  // the two damaged records count for nothing
    EXPECT_EQ(c.data.extent.bounds.top, 42300000);

    d.answerParameter = false;
    BathyraState cancelled = state_for(dir.file("c.xyz"), dfXYA);
    EXPECT_FALSE(read_data_file(cancelled, d, {}));
}

TEST(DataRead, SpeedAndTimeOrderChecksOnMgd77)
{
    test::TempDir dir;
    FakeDialogs d;
    // Fixes: start; 1 nm north 3 minutes later (20 knots: accepted); 2 nm
    // further 4 minutes later (30 knots: rejected); the same time again (taken
    // as the last fix seen); and once more, which is no advance in time.
    std::string text = a77(1, 0, 0, 4500000, -7000000, "012340") + a77(1, 0, 3000, 4501666, -7000000, "012340") +
                       a77(1, 0, 7000, 4505000, -7000000, "012340") + a77(1, 0, 7000, 4505000, -7000000, "012340") +
                       a77(1, 0, 7000, 4505000, -7000000, "012340");
    BathyraState s = state_for(dir.write("t.a77", text), dfA77);
    s.qcInForce.qcEnabled = s.qcInForce.qcSpeed = true;
    test::RecordingPrompts prompts;
    ASSERT_TRUE(read_data_file(s, d, {}));
    ASSERT_EQ(s.editLog.count(), 1);
    EXPECT_EQ(s.editLog[0].numread, 3);
    EXPECT_EQ(s.editLog[0].ident, -27);
    EXPECT_EQ(s.editLog[0].ident2, 6);
    EXPECT_EQ(s.editLog[0].ident_str, " | ");  // texts are built for identifier parameters only
    EXPECT_TRUE(prompts.said("1 MGD77/MAG88 Negative or Zero Time Diffs are MARKERED!"));
    EXPECT_TRUE(prompts.said("1 Bad Speeds (Nav-Qual field -> 6) Pts are MARKERED!"));
    ASSERT_EQ(s.markers.count(), 2);  // the time-order marker, then the edit-log entry
    EXPECT_EQ(s.markers[0].numread, 5);
    EXPECT_EQ(s.markers[1].numread, 3);
    EXPECT_EQ(s.data.extent.minTenths, -12340);  // 1234.0 m
}

TEST(DataRead, MoreFailuresThanTheEditLogHolds)
{
    test::TempDir dir;
    // 20,000 records of a bad type against a log of 10,001 entries.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += a93("S", 1000 * (i % 997), 1000 * (i % 991), 500, i < 10 ? 711 : 1711);
    text += a93("S", 0, 0, 500, 711);
    FakeDialogs d;
    for (MsgAnswer answer : {MsgAnswer::OK, MsgAnswer::Cancel}) {
        BathyraState s = state_for(dir.write("m.a93", text), dfA93);
        s.qcInForce.qcEnabled = s.qcInForce.qcCartoCode = true;
        test::RecordingPrompts prompts;
        prompts.answers.push_back(answer);
        bool ok = read_data_file(s, d, {});
        EXPECT_TRUE(prompts.said("STOP! Quality Control Errors Found Exceeds Maximum: 19990"));
        EXPECT_TRUE(prompts.said("ONLY THE FIRST 10001 ERROR EDITS WILL BE APPLIED!"));
        if (answer == MsgAnswer::OK) {
            EXPECT_TRUE(ok);
            // The count is of entries really stored: the save applies each of
            // them and no empty slot.
            ASSERT_EQ(s.editLog.count(), 10001);
            for (int i = 0; i < s.editLog.count(); ++i)
                ASSERT_EQ(s.editLog[static_cast<std::size_t>(i)].numread, i + 11) << i;
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(s.editLog.count(), 0);
        }
    }
}

TEST(DataRead, HoursFromBaseYear)
{
    double h = 0;
    EXPECT_TRUE(datetime_to_hours(1995, 99, 1996, 3, 1, 0, 0, h));
    EXPECT_EQ(h, 8760 + 1416 + 24);
    EXPECT_FALSE(datetime_to_hours(1996, 99, 1995, 1, 1, 0, 0, h));
    EXPECT_EQ(h, -1.0);
    EXPECT_TRUE(datetime_to_hours(1995, -5, 1995, 1, 1, 10, 30000, h));
    EXPECT_EQ(h, 5.5);
}

}  // namespace marvik::bathyra
