#include "formats/shapefile/shape_writer.h"

#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace marvik::shapeio {
namespace {

using marvik::test::TempDir;

// The text of field `field` of row `row` as the .dbf holds it, read from its
// bytes: the header's record and header lengths and the field descriptors
// of 32 bytes each.
std::string dbf_cell(const std::string& dbf, int row, int field)
{
    auto u16 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(dbf[at])) |
               static_cast<int>(static_cast<unsigned char>(dbf[at + 1])) << 8;
    };
    const int headerLength = u16(8), recordLength = u16(10);
    int offset = 1;  // the deletion flag
    for (int f = 0; f < field; ++f) offset += static_cast<unsigned char>(dbf[32 + 32 * f + 16]);
    const int width = static_cast<unsigned char>(dbf[32 + 32 * field + 16]);
    return dbf.substr(static_cast<std::size_t>(headerLength + row * recordLength + offset),
                      static_cast<std::size_t>(width));
}

std::string printf_text(const char* form, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, form, v);
    return buf;
}

// Words that name the fault, so a test sees which one was raised.
std::string fault_name(const ShapeFault& f)
{
    switch (f.kind) {
    case ShapeFault::TextTooWide: return "text too wide: " + f.field + " '" + f.text + "'";
    case ShapeFault::NumberTooWide: return "number too wide: " + f.field;
    default: return "other fault";
    }
}

// The writer's rules where the programs differ, each as one program sets
// them: the point shapefile of the converter (a negative zero kept, nothing
// cut), the layer maker's (zero without sign, nothing cut) and the
// coastline export's (texts cut, wide numbers in scientific notation). The
// table's bytes are checked against the C library's printf, the text
// shapelib itself writes, and the layer is read back by OGR.
TEST(ShapeWriter, EachProgramsRulesGiveTheTableItsOwnBytes)
{
    struct Case {
        const char* program;
        ZeroSign zero;
        LongText text;
        WideNumber wide;
        std::string negativeZero;  // the number field of -0.001
        std::string longText;      // "abcdef" in a field of 4, or the fault
        std::string wideNumber;    // 12345678.9 in a field of 10.2, or the fault
    };
    const std::vector<Case> cases = {
        {"convira", ZeroSign::Kept, LongText::Refused, WideNumber::Refused, printf_text("%10.2f", -0.001),
         "text too wide: Name 'abcdef'", "number too wide: Depth"},
        {"formelle", ZeroSign::Dropped, LongText::Refused, WideNumber::Refused, printf_text("%10.2f", 0.0),
         "text too wide: Name 'abcdef'", "number too wide: Depth"},
        {"litora", ZeroSign::Dropped, LongText::Cut, WideNumber::Scientific, printf_text("%10.2f", 0.0), "abcd",
         printf_text("%10.2E", 12345678.9)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        WriterOptions options;
        options.codepage = "LDID/87";
        options.zeroSign = c.zero;
        options.longText = c.text;
        options.wideNumber = c.wide;
        const std::string base = dir.file(c.program);
        ShapeWriter w(fault_name, options);
        w.start(base);
        w.create_shapes(ShapeType::Point);
        w.create_table({{"Name", FieldType::Text, 4, 0}, {"Depth", FieldType::Number, 10, 2}});
        w.write_wgs84_prj();

        EXPECT_EQ(w.write_point(1.5, 2.5), 0);
        w.write_text(0, 0, "ab");
        w.write_number(0, 1, -0.001);
        EXPECT_EQ(w.write_point(3.5, 4.5), 1);
        auto raised = [](auto write) -> std::string {
            try {
                write();
            } catch (const MyException& e) {
                return e.what();
            }
            return {};
        };
        const std::string longText = raised([&] { w.write_text(1, 0, "abcdef"); });
        const std::string wideNumber = raised([&] { w.write_number(1, 1, 12345678.9); });
        EXPECT_EQ(longText.empty() ? std::string("abcd") : longText, c.longText);
        EXPECT_EQ(wideNumber.empty() ? c.wideNumber : wideNumber, c.wideNumber);
        const std::vector<std::string> files = w.commit();
        EXPECT_EQ(files, (std::vector<std::string>{base + ".shp", base + ".shx", base + ".dbf", base + ".prj"}));

        const std::string dbf = dir.read(std::string(c.program) + ".dbf");
        EXPECT_EQ(dbf_cell(dbf, 0, 0), "ab  ");
        EXPECT_EQ(dbf_cell(dbf, 0, 1), c.negativeZero);
        if (c.text == LongText::Cut) {
            EXPECT_EQ(dbf_cell(dbf, 1, 0), "abcd");
        }
        if (c.wide == WideNumber::Scientific) {
            EXPECT_EQ(dbf_cell(dbf, 1, 1), c.wideNumber);
        }

        if (!test::tool_installed("ogrinfo")) continue;
        const test::OgrLayer l = test::ogrinfo(base + ".shp");
        EXPECT_TRUE(l.complaints.empty()) << l.run.out;
        ASSERT_EQ(l.featureCount, 2) << l.run.out;
        EXPECT_EQ(l.features[0].geometry, "POINT (1.5 2.5)");
        EXPECT_EQ(l.features[0].fields.at("Name"), "ab");
        if (c.text == LongText::Cut) {
            EXPECT_EQ(l.features[1].fields.at("Name"), "abcd");
        }
        if (c.wide == WideNumber::Scientific) {
            EXPECT_EQ(std::stod(l.features[1].fields.at("Depth")), 12300000.0);
        }
    }
}

// A fault while the set is made drops it: the shapefile that stood under
// the name keeps every byte, and the program's words tell the fault.
TEST(ShapeWriter, AFaultWhileMakingTheSetLeavesTheOldFiles)
{
    TempDir dir;
    const std::string base = dir.file("old");
    {
        ShapeWriter w;
        w.start(base);
        w.create_shapes(ShapeType::Point);
        w.create_table({{"Name", FieldType::Text, 4, 0}});
        w.write_point(1.0, 2.0);
        w.write_text(0, 0, "old");
        w.commit();
    }
    const std::string shp = dir.read("old.shp"), dbf = dir.read("old.dbf");
    ShapeWriter w([](const ShapeFault& f) { return f.kind == ShapeFault::AddField ? "no field " + f.field : "other"; });
    w.start(base);
    w.create_shapes(ShapeType::Point);
    // shapelib refuses a field without width.
    try {
        w.create_table({{"Name", FieldType::Text, 4, 0}, {"NoWidth", FieldType::Text, 0, 0}});
        FAIL() << "no fault";
    } catch (const MyException& e) {
        EXPECT_EQ(std::string(e.what()), "no field NoWidth");
    }
    EXPECT_FALSE(w.is_open());
    EXPECT_TRUE(w.commit().empty());
    EXPECT_EQ(dir.read("old.shp"), shp);
    EXPECT_EQ(dir.read("old.dbf"), dbf);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"old.dbf", "old.shp", "old.shx"}));
}

TEST(ShapeWriter, ShapeTypesOfTheSuitesShapeFormats)
{
    const std::vector<std::pair<TdataFormat, int>> cases = {
        {dfSHPT_NULL, 0},         {dfSHPT_POINT, 1},       {dfSHPT_ARC, 3},   {dfSHPT_POLYGON, 5},
        {dfSHPT_MULTIPOINT, 8},   {dfSHPT_POINTZ, 11},     {dfSHPT_ARCZ, 13}, {dfSHPT_POLYGONZ, 15},
        {dfSHPT_MULTIPOINTZ, 18}, {dfSHPT_POINTM, 21},     {dfSHPT_ARCM, 23}, {dfSHPT_POLYGONM, 25},
        {dfSHPT_MULTIPOINTM, 28}, {dfSHPT_MULTIPATCH, 31},
    };
    for (const auto& [format, type] : cases) {
        ASSERT_TRUE(shape_type_of(format)) << static_cast<int>(format);
        EXPECT_EQ(static_cast<int>(*shape_type_of(format)), type) << static_cast<int>(format);
    }
    EXPECT_FALSE(shape_type_of(dfSHP));
    EXPECT_FALSE(shape_type_of(dfA93));
}

}  // namespace
}  // namespace marvik::shapeio
