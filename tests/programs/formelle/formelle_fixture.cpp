/*
 * Builds small survey records as text, runs them through open_files_command and reads the written
 * shapefiles and tables back with shapelib. A test lays down its input with write, passes the
 * paths to run, then hands paths from out to read_table or read_shapes. The record writers place
 * values by field index or by column. FormelleTest holds the folders, the program state and the
 * queued prompt answers, which runs within one test share.
 */
#include "formelle_fixture.h"

#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <shapefil.h>

#include <filesystem>

namespace marvik::formelle::test {

std::string m77t_line(const std::string& id, double lat, double lon, const std::string& depth,
                      const std::string& freeAir, const std::string& lineId, const std::string& ttime)
{
    // Values go in by field index. Those not given stay empty but keep their tab, so the line has
    // 26 fields and 25 tabs however few are set.
    std::vector<std::string> f(26);
    f[0] = id;
    f[1] = "0";
    f[2] = "20200101";
    f[3] = "1200";
    f[4] = format_general(lat);
    f[5] = format_general(lon);
    f[8] = ttime;
    f[9] = depth;
    f[22] = freeAir;
    f[24] = lineId;
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "\t" : "") + f[i];
    return s;
}

std::string m88t_line(const std::string& id, double lat, double lon, const std::string& totObs,
                      const std::string& lineId)
{
    std::vector<std::string> f(25);
    f[0] = id;
    f[3] = format_general(lat);
    f[4] = format_general(lon);
    f[9] = lineId;
    f[13] = totObs;
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "\t" : "") + f[i];
    return s;
}

std::string a93_line(const std::string& id, int lat, int lon, int depth, const std::string& typeCode)
{
    // The id is padded or cut to 8 characters because the later fields are placed by column:
    // widths 8, 9, 10 and 6 put typeCode at column 34.
    std::string s = id;
    s.resize(8, ' ');
    return s + format_int(lat, 9) + format_int(lon, 10) + format_int(depth, 6) + typeCode;
}

std::string a77_line(const std::string& id, int lat, int lon, const std::string& ttime, const std::string& depth)
{
    // put overwrites in place, so columns without a value keep their nines and the length stays
    // 120. Columns count from 1: latitude takes 28 to 35, longitude 36 to 44. A ttime longer than
    // six characters would lose its end to depth at 52.
    std::string s(120, '9');
    auto put = [&](int col, const std::string& text) {
        s.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    };
    put(1, "5");
    std::string i = id;
    i.resize(8, ' ');
    put(2, i);
    put(10, "+00");
    put(13, "20200101");
    put(28, format_int(lat, 8));
    put(36, format_int(lon, 9));
    put(46, ttime);
    put(52, depth);
    return s;
}

std::string lines(const std::vector<std::string>& records)
{
    std::string s;
    for (const std::string& r : records) s += r + "\r\n";
    return s;
}

int Table::column(const std::string& name) const
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Table::at(int row, const std::string& name) const
{
    const int c = column(name);
    // A missing column or a row past the end gives this marker, so a test fails on its comparison
    // and not on an index. Rows count from 0.
    if (c < 0 || row >= static_cast<int>(rows.size())) return "<none>";
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
}

Table read_table(const std::string& dbfPath)
{
    Table t;
    DBFHandle dbf = DBFOpen(dbfPath.c_str(), "rb");
    if (!dbf) return t;
    const int n = DBFGetFieldCount(dbf);
    for (int i = 0; i < n; ++i) {
        char name[12] = {};
        int w = 0, d = 0;
        DBFGetFieldInfo(dbf, i, name, &w, &d);
        t.names.emplace_back(name);
        t.types.push_back(DBFGetNativeFieldType(dbf, i));
        t.widths.push_back(w);
        t.decimals.push_back(d);
    }
    for (int r = 0; r < DBFGetRecordCount(dbf); ++r) {
        std::vector<std::string> row;
        // Numbers are read as text too, so a test can check stored decimals such as -60.00.
        // shapelib reuses its text buffer, hence the copy before the next read.
        for (int i = 0; i < n; ++i) row.push_back(trim(DBFReadStringAttribute(dbf, r, i)));
        t.rows.push_back(row);
    }
    DBFClose(dbf);
    return t;
}

Shapes read_shapes(const std::string& shpPath)
{
    Shapes s;
    SHPHandle shp = SHPOpen(shpPath.c_str(), "rb");
    if (!shp) return s;
    int count = 0;
    SHPGetInfo(shp, &count, &s.type, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        SHPObject* o = SHPReadObject(shp, i);
        // Coordinates are copied out before SHPDestroyObject frees them. All parts of a shape run
        // together in one list.
        s.x.emplace_back(o->padfX, o->padfX + o->nVertices);
        s.y.emplace_back(o->padfY, o->padfY + o->nVertices);
        s.z.emplace_back(o->padfZ, o->padfZ + o->nVertices);
        SHPDestroyObject(o);
    }
    SHPClose(shp);
    return s;
}

FormelleTest::FormelleTest()
{
    // Both folders end in a slash because data and out simply append the name.
    dataFolder_ = root_.file("KEY1") + "/";
    outFolder_ = root_.file("out") + "/";
    std::filesystem::create_directories(dataFolder_);
    std::filesystem::create_directories(outFolder_);
    state_.workFolder = root_.file("");
    state_.appDataFolder = root_.file("appdata");
    state_.softwareFolder = root_.file("software");
}

std::string FormelleTest::data(const std::string& name) const { return dataFolder_ + name; }
std::string FormelleTest::write(const std::string& name, const std::string& bytes) const
{
    return root_.write("KEY1/" + name, bytes);
}
std::string FormelleTest::out(const std::string& name) const { return outFolder_ + name; }

UiScript FormelleTest::points_and_tracks(std::vector<int> params)
{
    UiScript s;
    s.options.layerData = true;
    s.options.layerNavCov = true;
    s.options.layerMeta = false;
    s.options.shapeFileType = "Single";
    s.paramCodes = std::move(params);
    return s;
}

RunResult FormelleTest::run(const std::vector<std::string>& files, const UiScript& script)
{
    ScriptedUi ui(script);
    // Appended after any answers the test has queued, so a prompt that comes earlier needs its
    // answer in place before run is called.
    prompts_.fileAnswers.push_back(outFolder_);
    RunResult r;
    open_files_command(state_, ui, files, &r);
    return r;
}

}  // namespace marvik::formelle::test
