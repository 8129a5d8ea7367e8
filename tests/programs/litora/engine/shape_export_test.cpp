/*
 * Checks how a set of coastline shapefiles becomes output files: first the table layout worked out
 * for an output, then the walk that cuts a shape into runs at the view's edge, then whole saves
 * through save_coast. The save tests write small inputs into a temporary folder or take the crude
 * sets, run a save from a fresh ShapeExport, and read the result back through shapelib or as text
 * lines. They compare returned file names, messages and file contents, so a change of naming,
 * rounding or wording shows up here. Views go to view_box in whole degrees, in the order top,
 * bottom, left, right.
 */
#include "programs/litora/engine/shape_export.h"

#include "coast_fixtures.h"
#include "foundation/numtext.h"
#include "foundation/textio.h"
#include "programs/litora/engine/save_coast.h"
#include "support/recording_prompts.h"
#include "support/reference_tools.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <clocale>
#include <filesystem>
#include <map>

namespace marvik::litora {
namespace {

namespace fs = std::filesystem;
using test::RecordingPrompts;
using test::TableShapefile;
using test::TempDir;
using test::view_box;

// The crude sets ship with the suite, so these tests run wherever it is checked out.
const std::string gshhsFolder = std::string(MARVIK_SHIPPED_COASTLINES) + "/GSHHS_shp/c/";
// Both folder strings end in a slash because the tests append bare file names to them.
const std::string wdb2Folder = std::string(MARVIK_SHIPPED_COASTLINES) + "/WDBII_shp/c/";

// ---------------------------------------------------------------- output tables

std::vector<std::string> names(const std::vector<ShapeField>& fields)
{
    // Only the names survive, so a comparison made through this helper says nothing of type, width
    // or decimals.
    std::vector<std::string> out;
    for (const ShapeField& f : fields) out.push_back(f.name);
    return out;
}

// Short names keep the field tables readable. A local variable called text, as in the ungenerate
// test, hides the first one.
constexpr shapeio::FieldType text = shapeio::FieldType::Text, integer = shapeio::FieldType::Integer,
                             number = shapeio::FieldType::Number;

// The kind, the input's base name and its fields together decide the output table. An empty
// override leaves the column without a fixed value; any other entry is a constant for the whole
// file, except IntToStr, which marks the id that is made from the river's integer.
TEST(ShapeExportTable, GshhsAndWdb2TablesAreRebuiltToOneLayout)
{
    // area has no place among the seven output columns, while type and resolution are missing from
    // this input and have to come from the file name.
    const std::vector<ShapeField> gshhs = {{"id", text, 80, 0},           {"level", integer, 9, 0},
                                           {"source", text, 80, 0},       {"parent_id", integer, 9, 0},
                                           {"sibling_id", integer, 9, 0}, {"area", number, 24, 15}};
    // A river has nothing but its FID, so all its other output columns must be filled by
    // overrides.
    const std::vector<ShapeField> river = {{"FID", integer, 9, 0}};
    // A border brings id and level itself, which is why its first two overrides stay empty and the
    // rest are constants.
    const std::vector<ShapeField> border = {{"id", text, 80, 0}, {"level", integer, 9, 0}};
    // The order counts as well as the names: override i belongs to column i, and later tests read
    // type as column 5 and resolution as column 6.
    const std::vector<std::string> seven = {"id", "level", "source", "parent_id", "sibling_id", "type", "resolution"};
    struct Case {
        std::uint8_t kind;
        std::string inBase;
        std::vector<ShapeField> fields;
        std::vector<std::string> overrides;
    };
    // The letter before the level picks the resolution and the number after L picks the type, with
    // or without a leading zero. WDBII_river_h_L3 therefore gives "Small River" and "High". Levels
    // with no type name, such as GSHHS L5 or river L09, leave the type empty but still get their
    // resolution.
    const std::vector<Case> cases = {
        {kindShoreline, "GSHHS_c_L1", gshhs, {"", "", "", "", "", "Land Mass", "Crude"}},
        {kindShoreline, "GSHHS_f_L2", gshhs, {"", "", "", "", "", "Lake", "Full"}},
        {kindShoreline, "GSHHS_i_L3", gshhs, {"", "", "", "", "", "Island", "Intermediate"}},
        {kindShoreline, "GSHHS_h_L4", gshhs, {"", "", "", "", "", "Pond", "High"}},
        {kindShoreline, "GSHHS_l_L5", gshhs, {"", "", "", "", "", "", "Low"}},
        {kindRiver, "WDBII_river_l_L01", river, {"IntToStr", "-1", "WDBII", "-1", "-1", "Major River", "Low"}},
        {kindRiver, "WDBII_river_c_L02", river, {"IntToStr", "-1", "WDBII", "-1", "-1", "Medium River", "Crude"}},
        {kindRiver, "WDBII_river_h_L3", river, {"IntToStr", "-1", "WDBII", "-1", "-1", "Small River", "High"}},
        {kindRiver, "WDBII_river_c_L09", river, {"IntToStr", "-1", "WDBII", "-1", "-1", "", "Crude"}},
        {kindBorder, "WDBII_border_i_L1", border, {"", "", "WDBII", "-1", "-1", "Country Border", "Intermediate"}},
        {kindBorder, "WDBII_border_f_L2", border, {"", "", "WDBII", "-1", "-1", "Province/U.S. State Border", "Full"}},
        {kindBorder, "WDBII_border_c_L3", border, {"", "", "WDBII", "-1", "-1", "Oceanic State Border", "Crude"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inBase);
        const OutputTable t = rebuild_output_table(c.kind, c.inBase, c.fields);
        EXPECT_EQ(names(t.fields), seven);
        EXPECT_EQ(t.overrides, c.overrides);
    }
    // The loop compares names only and would pass if the FID's integer type were carried over.
    // Here the first column must have turned into text while level stays an integer.
    const OutputTable r = rebuild_output_table(kindRiver, "WDBII_river_c_L01", river);
    EXPECT_EQ(r.fields[0].type, text) << "the river's id becomes text";
    EXPECT_EQ(r.fields[1].type, integer);
    EXPECT_EQ(r.fields[6].width, 80);
}

// The rebuilding depends on the fields as well as on the kind. A file with a GSHHS or WDBII name
// but another table keeps its own columns and gets no fixed values.
TEST(ShapeExportTable, OtherTablesAreCopiedAsTheyStand)
{
    const std::vector<ShapeField> own = {{"ID", integer, 6, 0}, {"NAME", text, 12, 0}};
    // Three of the six GSHHS fields, correct in name and type, are still not enough for the table
    // to be rebuilt.
    const std::vector<ShapeField> gshhsMinusOne = {{"id", text, 80, 0},
                                                   {"level", integer, 9, 0},
                                                   {"source", text, 80, 0}};
    // The temporary vector lives until the loop ends, so the references bound to its tuples stay
    // valid in the body.
    for (const auto& [kind, base, fields] : std::vector<std::tuple<std::uint8_t, std::string, std::vector<ShapeField>>>{
             {kindOther, "harbour", own},
             {kindShoreline, "GSHHS_c_L1", gshhsMinusOne},
             {kindRiver, "WDBII_river_c_L01", own},
             {kindBorder, "WDBII_border_c_L1", own}}) {
        SCOPED_TRACE(base);
        const OutputTable t = rebuild_output_table(kind, base, fields);
        EXPECT_EQ(names(t.fields), names(fields));
        // One empty override is expected for each input field, two for the harbour table and three
        // for the shortened GSHHS one, so the list can still be indexed by column.
        EXPECT_EQ(t.overrides, std::vector<std::string>(fields.size()));
    }
}

// ---------------------------------------------------------------- the walk

struct RecordingSink : RunSink {
    // Each callback becomes one string in call order, so the tests compare the sequence of the
    // walk and not just the vertices it visits.
    std::vector<std::string> ops;
    static std::string at(const WalkVertex& v) { return format_general(v.x) + "," + format_general(v.y); }
    void flush() override
    {
        // Flushes in a row are folded into one mark. The expected lists therefore don't depend on
        // how often the walk flushes between two runs, only on whether it does.
        if (ops.empty() || ops.back() != "|") ops.push_back("|");
    }
    void start(const WalkVertex& v) override { ops.push_back("start " + at(v)); }
    // The second vertex handed to cont and leave isn't recorded, so the lists neither check it nor
    // show it.
    void cont(const WalkVertex& v, const WalkVertex&) override { ops.push_back("cont " + at(v)); }
    void leave(const WalkVertex& v, const WalkVertex&) override { ops.push_back("leave " + at(v)); }
};

// Packs nested parts into the flat arrays a Shape holds, walks it once against the view and
// returns what the sink was told.
std::vector<std::string> walk(int type, const std::vector<std::vector<std::array<double, 2>>>& parts,
                              const Tlimits& view)
{
    std::vector<double> x, y;
    std::vector<int> starts;
    for (const auto& part : parts) {
        // Taken before the part's own vertices are added, so it is the index of its first one: two
        // parts of two vertices give the starts 0 and 2.
        starts.push_back(static_cast<int>(x.size()));
        for (const auto& v : part) {
            x.push_back(v[0]);
            y.push_back(v[1]);
        }
    }
    Shape shape;
    shape.type = static_cast<shapeio::ShapeType>(type);
    // z takes its length from x, so this has to come before x is moved away; afterwards the size
    // would no longer be reliable.
    shape.z.assign(x.size(), 0.0);
    shape.x = std::move(x);
    shape.y = std::move(y);
    shape.partStarts = std::move(starts);
    RecordingSink sink;
    walk_shape(shape, view, false, sink);
    return sink.ops;
}

// A run includes the first vertex outside the view, and the next run begins with the last vertex
// outside, so lines reach across the edge. In the first case 15,5 ends the run, 15,6 starts the
// next, and the line goes on to 5,6. When a single vertex lies outside it is both end and restart,
// so no flush comes between.
TEST(ShapeExportWalk, RunsEndAtTheFirstVertexOutsideAndRestartAtTheLast)
{
    // Longitude jumps split a run as well. From 170 to -170 is 340 degrees in a -180..180 view, so
    // the run ends there; in a 0..360 view -170 becomes 190, only 20 degrees on, and the line
    // holds together. In the pole case 30,-90 is not reported at all: the run stops at 30,-70 and
    // a new one starts at 20,-90.
    const struct {
        const char* what;
        std::vector<std::vector<std::array<double, 2>>> parts;
        Tlimits view;
        std::vector<std::string> ops;
    } cases[] = {
        {"a polygon across the view's edge",
         {{{5, 5}, {15, 5}, {15, 6}, {5, 6}, {5, 5}}},
         view_box(10, 0, 0, 10),
         {"|", "start 5,5", "leave 15,5", "start 15,6", "cont 5,6", "cont 5,5", "|"}},
        {"back after a single vertex outside: the run goes on",
         {{{1, 1}, {2, 1}, {12, 1}, {3, 1}}},
         view_box(10, 0, 0, 10),
         {"|", "start 1,1", "cont 2,1", "leave 12,1", "cont 3,1", "|"}},
        {"each part starts afresh",
         {{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}},
         view_box(10, 0, 0, 10),
         {"|", "start 1,1", "cont 2,2", "|", "start 3,3", "cont 4,4", "|"}},
        {"the closing edge along the south pole is left out",
         {{{20, -70}, {30, -70}, {30, -90}, {20, -90}, {20, -70}}},
         view_box(90, -90, -180, 180),
         {"|", "start 20,-70", "cont 30,-70", "|", "start 20,-90", "cont 20,-70", "|"}},
        {"no line across the date line",
         {{{170, 0}, {-170, 0}, {-169, 1}}},
         view_box(90, -90, -180, 180),
         {"|", "start 170,0", "|", "start -170,0", "cont -169,1", "|"}},
        {"a 0..360 view numbers the west beyond 180",
         {{{170, 0}, {-170, 0}}},
         view_box(10, -10, 160, 200, true),
         {"|", "start 170,0", "cont 190,0", "|"}},
        {"the seam along the 180th meridian is left out",
         {{{170, 0}, {180, 0}, {180, 5}, {170, 5}}},
         view_box(10, -10, 160, 190),
         {"|", "start 170,0", "cont 180,0", "|", "start 180,5", "cont 170,5", "|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases all go in as polygons, yet no closing edge is added: the open part 1,1 to 2,2
        // ends after "cont 2,2". A ring closes only if its first vertex is repeated in the data.
        EXPECT_EQ(walk(SHPT_POLYGON, c.parts, c.view), c.ops);
    }
}

// ---------------------------------------------------------------- whole exports

struct ShapeExport {
    // Holds what one save needs, with an output folder apart from the inputs. The prompts object
    // isn't handed to the save; it collects the messages by being alive while the save runs.
    // Failure states such as a switched-off coastline stay in map, so the tests use a new object
    // for each save.
    TempDir dir;
    MapState map;
    CoastLayers layers;
    ExportState ex;
    RecordingPrompts prompts;

    ShapeExport(std::vector<std::string> files, const Tlimits& view)
    {
        // 10 is the source for imported shapefiles. Tests of a chosen GSHHS set change it to 5
        // between construction and save.
        map.coastType = 10;
        map.coastFileList = std::move(files);
        map.mapLimits = view;
    }
    SaveOutcome save(const std::string& name, TdataFormat format)
    {
        // The format is set in the state and passed as an argument too, so the two agree. Tab and
        // ">" turn up in the GMT lines expected below; the xyz lines are spaced without the tab.
        ex.exportFormat = format;
        ex.exportDelimiter = "\t";
        ex.exportSeparator = ">";
        return save_coast(map, layers, ex, name, format);
    }
};

// An output shapefile read back as strings. rows[i] and shapes[i] belong to the same record, and
// an empty cell reads "<null>".
struct Table {
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
    int shapeType = 0;
    std::vector<std::vector<std::array<double, 2>>> shapes;  // one part each
};

// Opens the geometry and the table from the same .shp path; shapelib swaps the extension for each
// of them.
Table read_output(const std::string& shpPath)
{
    Table t;
    SHPHandle shp = SHPOpen(shpPath.c_str(), "rb");
    DBFHandle dbf = DBFOpen(shpPath.c_str(), "rb");
    // EXPECT is used because ASSERT returns without a value and doesn't compile in a function that
    // returns a Table. The line below then hands back an empty table.
    EXPECT_TRUE(shp && dbf) << shpPath;
    if (!shp || !dbf) return t;
    int count = 0;
    SHPGetInfo(shp, &count, &t.shapeType, nullptr, nullptr);
    for (int f = 0; f < DBFGetFieldCount(dbf); ++f) {
        // One character more than the longest name shapelib returns, for the terminating zero.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(dbf, f, name, nullptr, nullptr);
        t.fields.push_back(name);
    }
    // Rows are read by the number of shapes, not by the table's own record count, so each shape
    // gets a row beside it.
    for (int i = 0; i < count; ++i) {
        SHPObject* o = SHPReadObject(shp, i);
        // Every run is written as a shape of its own, never as one part of a larger shape. The
        // points below are stored without part starts because of that.
        EXPECT_EQ(o->nParts, 1);
        auto& pts = t.shapes.emplace_back();
        for (int v = 0; v < o->nVertices; ++v) pts.push_back({o->padfX[v], o->padfY[v]});
        SHPDestroyObject(o);
        // Each cell is asked for null before it is read, so an empty cell can't be taken for an
        // empty string or a number.
        auto& row = t.rows.emplace_back();
        for (int f = 0; f < DBFGetFieldCount(dbf); ++f)
            row.push_back(DBFIsAttributeNULL(dbf, i, f) ? "<null>" : DBFReadStringAttribute(dbf, i, f));
    }
    SHPClose(shp);
    DBFClose(dbf);
    return t;
}

// Counts how often each value occurs in one column. Comparing the result with a map of one entry
// holding the row count proves that all rows carry that value.
std::map<std::string, int> count_values(const Table& t, int field)
{
    std::map<std::string, int> out;
    for (const auto& row : t.rows) ++out[row[static_cast<std::size_t>(field)]];
    return out;
}

// Follows a real set through one save: seven inputs are sorted by kind into three outputs, and
// each output's rows must show the constants that the table tests expect from the file names.
TEST(ShapeExport, AGshhsSetBecomesShoreRiverAndBorderShapefilesWithOneTableLayout)
{
    // The Great Lakes to the Atlantic: land, lakes, rivers and the country
    // border.
    ShapeExport t({gshhsFolder + "GSHHS_c_L1.shp", gshhsFolder + "GSHHS_c_L2.shp", gshhsFolder + "GSHHS_c_L3.shp",
                   gshhsFolder + "GSHHS_c_L4.shp", wdb2Folder + "WDBII_river_c_L01.shp",
                   wdb2Folder + "WDBII_river_c_L02.shp", wdb2Folder + "WDBII_border_c_L1.shp"},
                  view_box(50, 40, -95, -65));
    t.map.coastType = 5;
    const SaveOutcome r = t.save(t.dir.file("lakes.shp"), dfSHPT_ARC);
    ASSERT_TRUE(r.ok) << t.prompts.last_text();
    // The kind's suffix goes in front of the extension: four shorelines end up in lakes_shore, two
    // river levels in lakes_river and the border in lakes_pol.
    EXPECT_EQ(r.files, (std::vector<std::string>{t.dir.file("lakes_shore.shp"), t.dir.file("lakes_river.shp"),
                                                 t.dir.file("lakes_pol.shp")}));
    const std::vector<std::string> seven = {"id", "level", "source", "parent_id", "sibling_id", "type", "resolution"};
    long shapes = 0;
    for (const std::string& f : r.files) {
        SCOPED_TRACE(f);
        const Table out = read_output(f);
        EXPECT_EQ(out.shapeType, SHPT_ARC);
        EXPECT_EQ(out.fields, seven);
        ASSERT_FALSE(out.rows.empty());
        // Column 6 is the resolution. The inputs are all from the c folder, so no row may say
        // anything but Crude.
        EXPECT_EQ(count_values(out, 6), (std::map<std::string, int>{{"Crude", static_cast<int>(out.rows.size())}}));
        for (const auto& shape : out.shapes) {
            // A single vertex makes no line, so no run shorter than two may be written.
            ASSERT_GE(shape.size(), 2u);
            // Every vertex lies in the view, except a run's first and last.
            for (std::size_t v = 1; v + 1 < shape.size(); ++v) {
                EXPECT_TRUE(shape[v][0] >= -95 && shape[v][0] <= -65 && shape[v][1] >= 40 && shape[v][1] <= 50);
            }
        }
        shapes += static_cast<long>(out.shapes.size());
    }
    // segments is the total over all outputs of the save, not the count of the last one.
    EXPECT_EQ(r.segments, shapes);

    const Table shore = read_output(r.files[0]);
    const auto types = count_values(shore, 5);
    // Only land and lakes are required in this view. Islands and ponds are in the level map below
    // but may be absent from the data.
    EXPECT_GT(types.count("Land Mass"), 0u);
    EXPECT_GT(types.count("Lake"), 0u);
    const std::map<std::string, std::string> levels = {{"Land Mass", "1"},
                                                       {"Lake", "2"},
                                                       {"Island", "3"},
                                                       {"Pond", "4"}};
    // The type comes from the file name and the level from the input's table, so they have to
    // agree row by row. at() throws for a type not listed, which fails the test too.
    for (const auto& row : shore.rows) EXPECT_EQ(row[1], levels.at(row[5]));

    const Table river = read_output(r.files[1]);
    for (const auto& row : river.rows) {
        EXPECT_NE(row[0], "<null>");
        EXPECT_EQ(row[0].find_first_not_of("0123456789"), std::string::npos) << "the FID as text: " << row[0];
        // The expected type is taken from the row only for "Major River"; any other value is
        // compared with "Medium River", so nothing but the two river levels passes. The id is left
        // out because it differs from row to row.
        EXPECT_EQ((std::vector<std::string>(row.begin() + 1, row.end())),
                  (std::vector<std::string>{"-1", "WDBII", "-1", "-1",
                                            row[5] == "Major River" ? "Major River" : "Medium River", "Crude"}));
    }
    const Table border = read_output(r.files[2]);
    EXPECT_EQ(count_values(border, 5),
              (std::map<std::string, int>{{"Country Border", static_cast<int>(border.rows.size())}}));
    EXPECT_EQ(count_values(border, 2), (std::map<std::string, int>{{"WDBII", static_cast<int>(border.rows.size())}}));
}

TEST(ShapeExport, AGshhsSetInTextGivesOneFilePerKind)
{
    ShapeExport t({gshhsFolder + "GSHHS_c_L1.shp", gshhsFolder + "GSHHS_c_L2.shp", wdb2Folder + "WDBII_river_c_L01.shp",
                   wdb2Folder + "WDBII_border_c_L1.shp"},
                  view_box(50, 40, -95, -75));
    // coastType is still 10 here, and the output is split by kind all the same: the kinds follow
    // from the files and not from the chosen source.
    const SaveOutcome r = t.save(t.dir.file("lakes.gen"), dfCST_UNGEN);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.files, (std::vector<std::string>{t.dir.file("lakes_shore.gen"), t.dir.file("lakes_river.gen"),
                                                 t.dir.file("lakes_pol.gen")}));
    for (const std::string& f : r.files) {
        std::string text;
        ASSERT_TRUE(read_file(f, text));
        const std::vector<std::string> lines = split_lines(text);
        // The shortest file has the line's number, one vertex and two END lines. The check also
        // keeps lines.end() - 2 inside the vector.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines.front(), "1");
        // In the ungenerate format one END closes the last line and a second one closes the file.
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{"END", "END"}));
    }
}

// Two imported files with different tables can't share an output, and a text file of the chosen
// name is already there. Both problems are solved by numbering, not by overwriting.
TEST(ShapeExport, ImportedFilesOfOtherTablesNeverReplaceAnExistingFile)
{
    TempDir in;
    TableShapefile a;
    a.fields = {{"ID", FTInteger, 6, 0}, {"NAME", FTString, 12, 0}};
    a.shapes = {{{{1, 1, 0}, {2, 2, 0}}}};
    a.rows = {{"4", "pier"}};
    test::write_table_shapefile(in.file("a"), SHPT_ARC, a);
    TableShapefile b;
    b.fields = {{"CODE", FTString, 4, 0}};
    b.shapes = {{{{3, 3, 0}, {4, 4, 0}}}};
    b.rows = {{"X1"}};
    test::write_table_shapefile(in.file("b"), SHPT_ARC, b);

    ShapeExport t({in.file("a.shp"), in.file("b.shp")}, view_box(10, 0, 0, 10));
    t.dir.write("coast.dat", "mine\r\n");
    const SaveOutcome r = t.save(t.dir.file("coast.dat"), dfCST_GMTASC);
    ASSERT_TRUE(r.ok);
    // coast.dat is taken, so the first output becomes coast_1.dat. The second table's number is
    // added to that name, which gives coast_1_2.dat.
    EXPECT_EQ(r.files, (std::vector<std::string>{t.dir.file("coast_1.dat"), t.dir.file("coast_1_2.dat")}));
    EXPECT_EQ(t.dir.read("coast.dat"), "mine\r\n");
    // x is padded to 11 characters and y to 10, both with six decimals. The padding stays even
    // though a tab separates them.
    EXPECT_EQ(split_lines(t.dir.read("coast_1_2.dat")),
              (std::vector<std::string>{">", "   3.000000\t  3.000000", "   4.000000\t  4.000000"}));
}

TEST(ShapeExport, ASingleImportedShapefileKeepsItsTableValuesAndEmptyCells)
{
    TempDir in;
    TableShapefile a;
    a.fields = {{"ID", FTInteger, 6, 0},
                {"NAME", FTString, 12, 0},
                {"DEPTH", FTDouble, 12, 3},
                {"OK", FTLogical, 1, 0}};
    a.shapes = {{{{1, 1, 0}, {2, 2, 0}}}, {{{3, 3, 0}, {4, 4, 0}}}, {{{5, 5, 0}, {6, 6, 0}}}};
    // The second row exists with blank cells, while the third is held back by tableRows. Its
    // values differ from the others, so they would be noticed if they reached the output.
    a.rows = {{"4", "pier", "-12.5", "T"}, {"", "", "", ""}, {"5", "mole", "-3", "F"}};
    // The table ends before the third line: its cells are empty, not 0.
    a.tableRows = 2;
    test::write_table_shapefile(in.file("harbour"), SHPT_ARC, a);
    ShapeExport t({in.file("harbour.shp")}, view_box(10, 0, 0, 10));

    // setlocale returns a pointer to storage that later calls may overwrite, so the name is copied
    // before the locale is changed.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // The table's numbers are read and written with "." under any locale.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "de_DE");
    // Where neither German locale is installed, both calls fail and leave the locale as it was;
    // the save then simply runs under that one.
    const SaveOutcome r = t.save(t.dir.file("harbour_out.shp"), dfSHPT_ARC);
    // Restored before the first ASSERT, which could otherwise leave the test early and the whole
    // process in another locale.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(r.ok) << t.prompts.last_text();
    const Table out = read_output(t.dir.file("harbour_out.shp"));
    EXPECT_EQ(out.fields, (std::vector<std::string>{"ID", "NAME", "DEPTH", "OK"}));
    // DEPTH has three decimals, so -12.5 comes back as "-12.500". A blank record and a missing one
    // look the same in the output.
    EXPECT_EQ(out.rows, (std::vector<std::vector<std::string>>{{"4", "pier", "-12.500", "T"},
                                                               {"<null>", "<null>", "<null>", "<null>"},
                                                               {"<null>", "<null>", "<null>", "<null>"}}));
    EXPECT_EQ(out.shapes,
              (std::vector<std::vector<std::array<double, 2>>>{{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}, {{5, 5}, {6, 6}}}));
}

TEST(ShapeExport, SavingOverTheImportedShapefileItselfIsRefused)
{
    TempDir in;
    test::ShapeFixture f;
    f.shapes = {{{{1, 1}, {2, 2}, {3, 3}}}};
    f.ids = {9};
    f.names = {"mole"};
    test::write_shapefile(in.file("mole"), SHPT_ARC, f);
    // The index and the table are compared along with the geometry, since a refusal that came too
    // late could already have emptied any of the three.
    const std::string before = in.read("mole.shp") + in.read("mole.shx") + in.read("mole.dbf");
    ShapeExport t({in.file("mole.shp")}, view_box(10, 0, 0, 10));
    EXPECT_FALSE(t.save(in.file("mole.shp"), dfSHPT_ARC).ok);
    EXPECT_TRUE(t.prompts.said("Stop! Output Path/Name same as Input Path/File"));
    EXPECT_EQ(in.read("mole.shp") + in.read("mole.shx") + in.read("mole.dbf"), before);
}

// The projection file counts as part of the input, so a text output must not take its name either,
// even though the save would never touch the .shp.
TEST(ShapeExport, AnOutputNamedAsTheProjectionFileOfAnInputIsRefused)
{
    TempDir in;
    test::ShapeFixture f;
    f.shapes = {{{{1, 1}, {2, 2}, {3, 3}}}};
    test::write_shapefile(in.file("mole"), SHPT_ARC, f);
    in.write("mole.prj", "GEOGCS[\"WGS 84\"]");
    // A level named without its leading zero reads the set's projection file.
    test::write_shapefile(in.file("GSHHS_c_L1"), SHPT_POLYGON, f);
    in.write("GSHHS_c_L01.prj", "GEOGCS[\"WGS 84\"]");
    // Each row pairs an input with an output name in the same folder. The formats are text ones,
    // which write to the chosen name as it stands, extension included.
    struct Case {
        std::string input, output;
        TdataFormat format;
    } cases[] = {
        {"mole.shp", "mole.prj", dfXYA},
        {"mole.shp", "mole.prj", dfCST_GMTASC},
        {"GSHHS_c_L1.shp", "GSHHS_c_L01.prj", dfXYA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ShapeExport t({in.file(c.input)}, view_box(10, 0, 0, 10));
        EXPECT_FALSE(t.save(in.file(c.output), c.format).ok);
        EXPECT_TRUE(t.prompts.said("Stop! Output Path/Name same as Input Path/File"));
        // The projection text must still be there after the refusal, so the check has to come
        // before the output is opened for writing.
        EXPECT_EQ(in.read(c.output), "GEOGCS[\"WGS 84\"]");
    }
}

// Saving over a shapefile replaces the whole set of files. A leftover .prj or .dbf would attach
// the old projection or the old rows to the new geometry.
TEST(ShapeExport, AShapefileSavedOverAnOlderOneLeavesNoneOfItsFilesBeside)
{
    const std::string utm = "PROJCS[\"WGS 84 / UTM zone 31N\"]";
    const std::string wgs84 = "GEOGCS[\"WGS 84\"]";
    test::ShapeFixture f;
    f.shapes = {{{{1, 1}, {2, 2}, {3, 3}}}};
    struct Case {
        const char* what;
        bool inputPrj, inputTable;
        const char* prj;  // whose projection file the output has after the save: "in", or "wgs84" written
        bool table;       // whether the output has a table
    } cases[] = {
        {"the input's projection replaces the old one", true, true, "in", true},
        {"an input without a projection file gets the WGS 84 one", false, true, "wgs84", true},
        {"an input without a table leaves the output without one", true, false, "in", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir in;
        test::write_shapefile(in.file("coast"), SHPT_ARC, f);
        if (c.inputPrj) in.write("coast.prj", wgs84);
        if (!c.inputTable) fs::remove(in.file("coast.dbf"));
        ShapeExport t({in.file("coast.shp")}, view_box(10, 0, 0, 10));
        // An older shapefile of the output's name, in another projection
        // and with a table of its own.
        test::ShapeFixture old;
        // Two old shapes against one in the input: a count of 1 after the save shows that the
        // output was replaced and not appended to.
        old.shapes = {{{{500000, 0}, {600000, 100}}}, {{{500000, 0}, {600000, 200}}}};
        test::write_shapefile(t.dir.file("out"), SHPT_ARC, old);
        t.dir.write("out.prj", utm);

        ASSERT_TRUE(t.save(t.dir.file("out.shp"), dfSHPT_ARC).ok) << t.prompts.last_text();
        SHPHandle shp = SHPOpen(t.dir.file("out.shp").c_str(), "rb");
        ASSERT_TRUE(shp);
        int count = 0;
        SHPGetInfo(shp, &count, nullptr, nullptr, nullptr);
        SHPClose(shp);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(fs::exists(t.dir.file("out.prj")), c.prj != nullptr);
        if (c.prj && std::string(c.prj) == "in") {
            EXPECT_EQ(t.dir.read("out.prj"), wgs84);
        }
        if (c.prj && std::string(c.prj) == "wgs84") {
            // The name GCS_WGS_1984 tells the text written by the program from the input's own
            // "WGS 84", so a copied file can't pass for a generated one.
            EXPECT_NE(t.dir.read("out.prj").find("GEOGCS[\"GCS_WGS_1984\""), std::string::npos);
            REQUIRE_TOOL("gdalsrsinfo");
            EXPECT_EQ(marvik::test::prj_epsg(t.dir.file("out.prj")), "EPSG:4326");
        }
        EXPECT_EQ(fs::exists(t.dir.file("out.dbf")), c.table);
        if (c.table) {
            DBFHandle dbf = DBFOpen(t.dir.file("out.dbf").c_str(), "rb");
            ASSERT_TRUE(dbf);
            EXPECT_EQ(DBFGetRecordCount(dbf), 1);
            DBFClose(dbf);
        }
        // Nothing but the set is left in the folder.
        int files = 0;
        for (const auto& e : fs::directory_iterator(t.dir.path())) files += e.is_regular_file() ? 1 : 0;
        // The .shp and .shx are always there, the other two by case: the first case gives 2 + 1 +
        // 1 = 4 files, the one without a table 2 + 1 + 0 = 3.
        EXPECT_EQ(files, 2 + (c.prj ? 1 : 0) + (c.table ? 1 : 0));
    }
}

TEST(ShapeExport, AWrongShapeTypeSwitchesTheCoastlineOffAndFailsTheSave)
{
    TempDir in;
    test::ShapeFixture good, points;
    good.shapes = {{{{1, 1}, {2, 2}}}};
    // Same coordinates as the good file, so only the shape type can be the cause of the failure.
    points.shapes = {{{{1, 1}, {2, 2}}}};
    test::write_shapefile(in.file("good"), SHPT_ARC, good);
    test::write_shapefile(in.file("points"), SHPT_MULTIPOINT, points);
    // The wrong file comes first and a usable one follows. The save as a whole must fail, without
    // an output made from the second.
    ShapeExport t({in.file("points.shp"), in.file("good.shp")}, view_box(10, 0, 0, 10));
    const SaveOutcome r = t.save(t.dir.file("coast.shp"), dfSHPT_ARC);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(
        t.prompts.said("Stop! GSHHS/Imported Shapefile(s) Coastlines must be PolyLine or Polygon shapefile type"));
    // A failed save also changes the map: the source goes back to none and the layers' coastFile
    // is cleared, so the window has to bring its menu into line afterwards.
    EXPECT_EQ(t.map.coastType, 0);
    EXPECT_TRUE(t.layers.coastFile.empty());
    EXPECT_FALSE(fs::exists(t.dir.file("coast.shp")));
}

TEST(ShapeExport, EmptyLevelsAreSkippedAndFilesOutsideTheViewAreNoted)
{
    TempDir in;
    test::ShapeFixture empty, far, near;
    far.shapes = {{{{50, 50}, {51, 51}}}};
    near.shapes = {{{{1, 1}, {2, 2}}}};
    test::write_shapefile(in.file("empty"), SHPT_ARC, empty);
    test::write_shapefile(in.file("far"), SHPT_ARC, far);
    test::write_shapefile(in.file("near"), SHPT_ARC, near);
    ShapeExport t({in.file("empty.shp"), in.file("far.shp"), in.file("near.shp")}, view_box(10, 0, 0, 10));
    const SaveOutcome r = t.save(t.dir.file("coast.xyz"), dfXYA);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.files, std::vector<std::string>{t.dir.file("coast.xyz")});
    // Just one message for three files: the empty file is passed over in silence and only far.shp
    // is mentioned.
    EXPECT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_TRUE(t.prompts.said("Note: far.shp coastline not within map limits"));

    ShapeExport none({in.file("far.shp")}, view_box(10, 0, 0, 10));
    const SaveOutcome nothing = none.save(none.dir.file("coast.xyz"), dfXYA);
    // A save that finds nothing in the view still returns ok. The empty file list is what tells
    // the caller that nothing was written.
    EXPECT_TRUE(nothing.ok);
    EXPECT_TRUE(nothing.files.empty());
    EXPECT_FALSE(fs::exists(none.dir.file("coast.xyz")));
}

TEST(ShapeExport, PolyLineZGivesItsZToXyzLines)
{
    TempDir in;
    TableShapefile z;
    z.fields = {{"ID", FTInteger, 6, 0}};
    z.shapes = {{{{1, 1, -5.25}, {2, 2, -6.5}}}};
    z.rows = {{"1"}};
    test::write_table_shapefile(in.file("depths"), SHPT_ARCZ, z);
    ShapeExport t({in.file("depths.shp")}, view_box(10, 0, 0, 10));
    ASSERT_TRUE(t.save(t.dir.file("depths.xyz"), dfXYA).ok);
    // z is taken from the shape and written with two decimals, so -6.5 becomes -6.50. Unlike the
    // GMT lines, both coordinates are 11 characters wide.
    EXPECT_EQ(split_lines(t.dir.read("depths.xyz")),
              (std::vector<std::string>{"   1.000000   1.000000 -5.25", "   2.000000   2.000000 -6.50"}));
}

TEST(ShapeExport, TheProjectionFileTravelsWithTheShapefile)
{
    TempDir in;
    test::ShapeFixture f;
    f.shapes = {{{{1, 1}, {2, 2}}}};
    test::write_shapefile(in.file("GSHHS_f_L1"), SHPT_POLYGON, f);
    // No projection file called GSHHS_f_L1.prj exists, so the text read back can only have come
    // from the L01 file. It is written under the output's name, as shore.prj.
    in.write("GSHHS_f_L01.prj", "GEOGCS[\"WGS 84\"]");
    ShapeExport t({in.file("GSHHS_f_L1.shp")}, view_box(10, 0, 0, 10));
    ASSERT_TRUE(t.save(t.dir.file("shore.shp"), dfSHPT_ARC).ok) << t.prompts.last_text();
    EXPECT_EQ(t.dir.read("shore.prj"), "GEOGCS[\"WGS 84\"]");
}

TEST(ShapeExport, AFolderThatTakesNoFileFailsTheSaveAndLeavesNothingBehind)
{
    TempDir in;
    test::ShapeFixture f;
    // Enough shapes to overrun the space left below: a four-vertex line takes 120 bytes in a .shp,
    // so 400 of them need about 48,000 bytes against 8,192 free.
    for (int i = 0; i < 400; ++i) f.shapes.push_back({{{1, 1}, {2, 2}, {3, 3}, {4, 4}}});
    test::write_shapefile(in.file("many"), SHPT_ARC, f);

    TempDir dir;
    test::SmallDisk disk(dir.path() / "disk", 64 * 1024);
    REQUIRE_DISK(disk);
    {
        ShapeExport full({in.file("many.shp")}, view_box(10, 0, 0, 10));
        ASSERT_TRUE(disk.leave_free(8192));
        const SaveOutcome r = full.save((disk.path() / "many.shp").string(), dfSHPT_ARC);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(full.prompts.said("No space left")) << full.prompts.last_text();
        // Undoes leave_free before the folder is counted, so that only what the save itself left
        // would be found.
        disk.release();
        EXPECT_EQ(std::distance(fs::directory_iterator(disk.path()), {}), 0) << "nothing left on the disk";
    }
    {
        ShapeExport readOnly({in.file("many.shp")}, view_box(10, 0, 0, 10));
        // Here the output can't even be created, so the message names the file. On the full disk
        // above, creation works and the writing fails.
        ASSERT_TRUE(disk.make_read_only());
        const SaveOutcome r = readOnly.save((disk.path() / "many.shp").string(), dfSHPT_ARC);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(readOnly.prompts.said("Shape File Create Error: " + (disk.path() / "many.shp").string()))
            << readOnly.prompts.last_text();
    }
}

TEST(ShapeExport, TwoShorelineTablesInOneSetKeepBothOutputs)
{
    // Shorelines of a set whose levels hold different tables need two
    // outputs; the second must not take the first one's name.
    TempDir in;
    // Neither table has the six GSHHS fields, so both are copied as they stand, with two and three
    // columns, and can't go into one file.
    TableShapefile l1, l2;
    l1.fields = {{"id", FTString, 10, 0}, {"level", FTInteger, 9, 0}};
    l1.shapes = {{{{1, 1, 0}, {2, 2, 0}}}};
    l1.rows = {{"1", "1"}};
    l2.fields = {{"id", FTString, 10, 0}, {"level", FTInteger, 9, 0}, {"area", FTDouble, 12, 2}};
    l2.shapes = {{{{3, 3, 0}, {4, 4, 0}}}};
    l2.rows = {{"2", "2", "1.5"}};
    test::write_table_shapefile(in.file("GSHHS_c_L1"), SHPT_POLYGON, l1);
    test::write_table_shapefile(in.file("GSHHS_c_L2"), SHPT_POLYGON, l2);
    // The GMT format writes no table, yet the outputs are split in the same way; the input tables
    // decide that for every format tried here.
    for (const TdataFormat format : {dfSHPT_ARC, dfCST_GMTASC}) {
        SCOPED_TRACE(static_cast<int>(format));
        ShapeExport t({in.file("GSHHS_c_L1.shp"), in.file("GSHHS_c_L2.shp")}, view_box(10, 0, 0, 10));
        t.map.coastType = 5;
        const std::string ext = format == dfSHPT_ARC ? ".shp" : ".dat";
        const SaveOutcome r = t.save(t.dir.file("set" + ext), format);
        ASSERT_TRUE(r.ok) << t.prompts.last_text();
        EXPECT_EQ(r.files, (std::vector<std::string>{t.dir.file("set_shore" + ext), t.dir.file("set_shore_1" + ext)}));
        if (format == dfSHPT_ARC) {
            EXPECT_EQ(read_output(r.files[0]).rows, (std::vector<std::vector<std::string>>{{"1", "1"}}));
            // The area field has two decimals, so 1.5 is read back as "1.50".
            EXPECT_EQ(read_output(r.files[1]).rows, (std::vector<std::vector<std::string>>{{"2", "2", "1.50"}}));
        } else {
            EXPECT_EQ(split_lines(t.dir.read("set_shore_1.dat")),
                      (std::vector<std::string>{">", "   3.000000\t  3.000000", "   4.000000\t  4.000000"}));
        }
    }
}

TEST(ShapeExport, AFileOutsideTheViewDoesNotSplitTheOutputOfItsNeighbours)
{
    // Two shoreline levels around a river file outside the view: both
    // levels go into the one shoreline output, which the second must not
    // start afresh over the first.
    TempDir in;
    TableShapefile l1, l2, river;
    // Equal tables and equal kind are what let the two levels share one output.
    l1.fields = l2.fields = {{"id", FTString, 10, 0}, {"level", FTInteger, 9, 0}};
    l1.shapes = {{{{1, 1, 0}, {2, 2, 0}}}};
    l1.rows = {{"1", "1"}};
    l2.shapes = {{{{3, 3, 0}, {4, 4, 0}}}};
    l2.rows = {{"2", "2"}};
    river.fields = {{"FID", FTInteger, 9, 0}};
    river.shapes = {{{{50, 50, 0}, {51, 51, 0}}}};
    river.rows = {{"7"}};
    test::write_table_shapefile(in.file("GSHHS_c_L1"), SHPT_POLYGON, l1);
    test::write_table_shapefile(in.file("WDBII_river_c_L01"), SHPT_ARC, river);
    test::write_table_shapefile(in.file("GSHHS_c_L2"), SHPT_POLYGON, l2);
    // The river has to stand between the two shorelines. With the levels next to each other,
    // nothing would interrupt the shoreline output and the case would not be tested.
    ShapeExport t({in.file("GSHHS_c_L1.shp"), in.file("WDBII_river_c_L01.shp"), in.file("GSHHS_c_L2.shp")},
                  view_box(10, 0, 0, 10));
    t.map.coastType = 5;
    const SaveOutcome r = t.save(t.dir.file("set.shp"), dfSHPT_ARC);
    ASSERT_TRUE(r.ok) << t.prompts.last_text();
    EXPECT_TRUE(t.prompts.said("Note: WDBII_river_c_L01.shp coastline not within map limits"));
    EXPECT_EQ(r.files, std::vector<std::string>{t.dir.file("set_shore.shp")});
    // Both rows in input order show that the second level was appended.
    EXPECT_EQ(read_output(r.files[0]).rows, (std::vector<std::vector<std::string>>{{"1", "1"}, {"2", "2"}}));
}

TEST(ShapeExport, ANullShapeIsNotedAndSkipped)
{
    TempDir in;
    const std::string base = in.file("mole");
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_ARC);
    DBFHandle dbf = DBFCreate(base.c_str());
    ASSERT_TRUE(shp && dbf);
    DBFAddField(dbf, "ID", FTInteger, 6, 0);
    // Writes a two-vertex line along equal x and y. The index -1 makes shapelib append the shape,
    // so record numbers follow the order of the calls.
    auto line = [&](double from, double to) {
        double x[2] = {from, to}, y[2] = {from, to};
        SHPObject* o = SHPCreateSimpleObject(SHPT_ARC, 2, x, y, nullptr);
        SHPWriteObject(shp, -1, o);
        SHPDestroyObject(o);
    };
    line(1, 2);
    // Three null shapes: told of once for the file.
    for (int i = 0; i < 3; ++i) {
        SHPObject* null = SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr);
        SHPWriteObject(shp, -1, null);
        SHPDestroyObject(null);
    }
    line(3, 4);
    // The record's number is added to 10: the lines are records 0 and 4 and get 10 and 14, while
    // the null shapes between them hold 11 to 13.
    for (int i = 0; i < 5; ++i) DBFWriteIntegerAttribute(dbf, i, 0, 10 + i);
    // shapelib completes headers and pending records on closing, so both handles are closed before
    // the export reads the files.
    SHPClose(shp);
    DBFClose(dbf);

    ShapeExport t({in.file("mole.shp")}, view_box(10, 0, 0, 10));
    ASSERT_TRUE(t.save(t.dir.file("mole.shp"), dfSHPT_ARC).ok) << t.prompts.last_text();
    EXPECT_EQ(t.prompts.times_said("DEBUG Null shape found!"), 1);
    const Table out = read_output(t.dir.file("mole.shp"));
    EXPECT_EQ(out.rows, (std::vector<std::vector<std::string>>{{"10"}, {"14"}})) << "each part keeps its own row";
    EXPECT_EQ(out.shapes, (std::vector<std::vector<std::array<double, 2>>>{{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}}));
}

// The shape types themselves are the writer's (ShapeWriter.ShapeTypesOfTheSuitesShapeFormats);
// a format that is none is refused in Litora's words.
TEST(ShapeExport, ShapeTypesByFormatAndAFormatThatIsNone)
{
    EXPECT_EQ(shape_type(dfSHPT_ARC), shapeio::ShapeType::Arc);
    EXPECT_EQ(shape_type(dfSHPT_POLYGONZ), shapeio::ShapeType::PolygonZ);
    try {
        shape_type(dfSHP);
        // Reached only if nothing was thrown. FAIL records the failure and returns, so the catch
        // below doesn't swallow it.
        FAIL() << "no exception";
    } catch (const MyException& e) {
        EXPECT_EQ(std::string(e.what()), "Bad Shape Type:" + format_int(static_cast<int>(dfSHP)));
    }
}

}  // namespace
}  // namespace marvik::litora
