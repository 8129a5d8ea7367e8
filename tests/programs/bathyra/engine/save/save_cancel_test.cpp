// Saving a large data file reports how far it came and stops when the user
// cancels: every file as it was (the change log too), no temporary beside
// them, and every correction still pending.
#include "formats/hyd93/hyd93.h"
#include "foundation/binio.h"
#include "programs/bathyra/engine/save/save_changes.h"
#include "support/cancelling_progress.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::bathyra {

namespace {

constexpr int records = 10000;  // a few steps of the save's progress

struct Case {
    const char* what;
    const char* name;
    TdataFormat format;
    std::string bytes;
    std::int32_t valueScale = -10;
};

std::string b93_file()
{
    std::string s;
    unsigned char buf[hyd93::binaryLength];
    for (int i = 0; i < records; ++i) {
        hyd93::encode_binary(hyd93::Record{"", 45000000 + i, -70000000, 1000 + i % 300, 711}, buf);
        s.append(reinterpret_cast<char*>(buf), sizeof buf);
    }
    return s;
}

std::string a93_file()
{
    std::string s, line, err;
    for (int i = 0; i < records; ++i) {
        EXPECT_TRUE(hyd93::encode_ascii(hyd93::Record{"S1", 45000000 + i, -70000000, 1000 + i % 300, 711}, line, err));
        s += line + "\r\n";
    }
    return s;
}

std::string xyz_file()
{
    std::string s;
    for (int i = 0; i < records; ++i)
        s += "-70.000000 " + std::to_string(45 + i / 1e6) + " " + std::to_string(-100 - i % 300) + "\r\n";
    return s;
}

// A grid of 1000 rows of 200 cells, as ESRI's float grid holds it.
std::string flt_file()
{
    std::string s(1000 * 200 * 4, '\0');
    for (int i = 0; i < 1000 * 200; ++i)
        binio::put_f32(reinterpret_cast<unsigned char*>(s.data()) + 4 * i, static_cast<float>(i % 1000));
    return s;
}

BathyraState state_for(const std::string& path, const Case& c)
{
    BathyraState s;
    s.data.fileName = s.inputFileName = path;
    s.data.format = c.format;
    s.data.valueScale = c.valueScale;
    s.units.noValue = -999999;
    s.data.type = dtTOPO;
    s.data.paramName = "Depth";
    s.size_arrays();
    if (c.format == dfARCBINARYGRID) {
        s.data.settledGrid.Numcols = 200;
        s.data.settledGrid.Numrows = 1000;
        s.data.settledGrid.NumberType = ntFLOAT4;
        s.data.settledGrid.NoData_Value = -9999;
    }
    // One record edited, as the editor leaves it in the edit log.
    TplottedRecord e;
    e.numread = 3;
    e.lat = 45000002;
    e.lon = -70000000;
    e.depth = -1250;
    e.type_ccode = 711;
    s.editLog.add(e);
    return s;
}

std::vector<Case> cases()
{
    return {
        {"binary HYD93", "d.b93", dfB93, b93_file()},
        {"ASCII HYD93", "d.a93", dfA93, a93_file()},
        {"XYZ", "d.xyz", dfXYA, xyz_file(), 100},
        {"binary grid", "g.flt", dfARCBINARYGRID, flt_file(), 100},
    };
}

}  // namespace

TEST(SaveCancel, ACancelledSaveLeavesEveryFileAsItWasAndTheEditsPending)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.write(c.name, c.bytes);
        if (c.format == dfARCBINARYGRID) dir.write("g.hdr", "ncols 200\r\nnrows 1000\r\n");
        dir.write("d.log", "earlier log\r\n");
        const auto before = test::folder_bytes(dir.path());
        BathyraState s = state_for(path, c);
        test::RecordingPrompts rp;
        test::CancellingProgress cancel(1);
        SaveOptions o;
        o.progress = &cancel;
        EXPECT_EQ(save_file_changes(s, o), SaveResult::Cancelled) << rp.last_text();
        EXPECT_EQ(cancel.fractions.size(), 1u) << "the save stopped at the cancel";
        EXPECT_LT(cancel.fractions.front(), 1.0);
        EXPECT_TRUE(test::folder_bytes(dir.path()) == before) << "every file as it was, none beside them";
        EXPECT_TRUE(rp.messages.empty()) << "a cancel is no failure to report: " << rp.last_text();
        EXPECT_EQ(s.editLog.count(), 1);
        EXPECT_EQ(s.data.fileName, path);

        // Run to its end, the same save tells a rising progress up to the whole.
        test::CancellingProgress watch;
        o.progress = &watch;
        rp.answers = {MsgAnswer::Yes};
        ASSERT_EQ(save_file_changes(s, o), SaveResult::Saved) << rp.last_text();
        EXPECT_GE(watch.fractions.size(), 3u);
        EXPECT_TRUE(watch.monotonic());
        EXPECT_TRUE(watch.ended_whole());
        EXPECT_TRUE(dir.read(c.name) != c.bytes) << "the edit went in";
    }
}

}  // namespace marvik::bathyra
