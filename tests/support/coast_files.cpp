/*
 * Builds coastline fixtures in memory or on disk for tests. The .b00 bytes are laid out by hand at
 * fixed offsets in one zero-filled buffer, while shapefiles go through shapelib. The simple
 * shapefile writer only converts its fixture to the general table form and hands it on, so the
 * writing to disk happens in one place.
 */
#include "support/coast_files.h"

#include "foundation/binio.h"

#include <shapefil.h>

#include <algorithm>
#include <stdexcept>

namespace marvik::test {

std::string b00_bytes(const std::vector<B00FixtureSegment>& segments, bool endMarker)
{
    // A directory entry takes 40 bytes and a point 10. The end marker needs an entry of its own,
    // which has no points.
    const std::size_t entries = segments.size() + (endMarker ? 1 : 0);
    std::size_t totalPoints = 0;
    for (const auto& s : segments) totalPoints += s.points.size();
    std::string out(entries * 40 + totalPoints * 10, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    // Record numbers are 1-based and count 10-byte units from the start of the file, so each
    // directory entry takes up four. One segment plus the end marker makes two entries: the first
    // point is record 9, at byte (9 - 1) * 10 = 80, just after the directory.
    std::int32_t nextRecord = static_cast<std::int32_t>(entries * 4) + 1;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const auto& s = segments[k];
        unsigned char* e = p + 40 * k;
        binio::put_i32(e, nextRecord);
        binio::put_i32(e + 4, static_cast<std::int32_t>(s.points.size()));
        binio::put_i16(e + 8, 0);
        binio::put_i32(e + 20, s.north);
        binio::put_i32(e + 24, s.west);
        binio::put_i32(e + 30, s.south);
        binio::put_i32(e + 34, s.east);
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            unsigned char* r = p + (static_cast<std::size_t>(nextRecord) - 1 + i) * 10;
            binio::put_i32(r, s.points[i][0]);
            binio::put_i32(r + 4, s.points[i][1]);
            binio::put_i16(r + 8, static_cast<std::int16_t>(s.points[i][2]));
        }
        nextRecord += static_cast<std::int32_t>(s.points.size());
    }
    // The marker sits at offset 8 of the entry, where real segments hold 0. The rest of this entry
    // stays zero from the buffer's fill.
    if (endMarker) binio::put_i16(p + 40 * segments.size() + 8, -1);
    return out;
}

B00FixtureSegment b00_segment(const std::vector<std::array<std::int32_t, 3>>& points)
{
    B00FixtureSegment s;
    s.points = points;
    // Starting from the first point rather than zero keeps the box right when all coordinates are
    // negative. There must be at least one point, as front() on an empty list is undefined.
    s.north = s.south = points.front()[0];
    s.west = s.east = points.front()[1];
    for (const auto& pt : points) {
        s.north = std::max(s.north, pt[0]);
        s.south = std::min(s.south, pt[0]);
        s.west = std::min(s.west, pt[1]);
        s.east = std::max(s.east, pt[1]);
    }
    return s;
}

void write_shapefile(const std::string& pathNoExt, int shpType, const ShapeFixture& fixture)
{
    TableShapefile t;
    t.fields = {{"ID", FTInteger, 6, 0}, {"NAME", FTString, 12, 0}};
    for (std::size_t i = 0; i < fixture.shapes.size(); ++i) {
        auto& parts = t.shapes.emplace_back();
        for (const auto& part : fixture.shapes[i]) {
            auto& out = parts.emplace_back();
            for (const auto& [lon, lat] : part) out.push_back({lon, lat, 0.0});
        }
        // A shape without an id gets its index, and one without a name gets an empty text, which
        // the table writer stores as NULL.
        t.rows.push_back({std::to_string(i < fixture.ids.size() ? fixture.ids[i] : static_cast<int>(i)),
                          i < fixture.names.size() ? fixture.names[i] : std::string()});
    }
    write_table_shapefile(pathNoExt, shpType, t);
}

void write_table_shapefile(const std::string& pathNoExt, int shpType, const TableShapefile& fixture)
{
    SHPHandle shp = SHPCreate(pathNoExt.c_str(), shpType);
    DBFHandle dbf = DBFCreate(pathNoExt.c_str());
    if (!shp || !dbf) throw std::runtime_error("cannot create shapefile " + pathNoExt);
    for (const TableField& f : fixture.fields)
        DBFAddField(dbf, f.name.c_str(), static_cast<DBFFieldType>(f.type), f.width, f.decimals);
    for (std::size_t i = 0; i < fixture.shapes.size(); ++i) {
        std::vector<double> x, y, z;
        std::vector<int> starts;
        for (const auto& part : fixture.shapes[i]) {
            // Each part is recorded by the index of its first vertex in the joined arrays: parts
            // of 4 and 3 vertices give starts 0 and 4.
            starts.push_back(static_cast<int>(x.size()));
            for (const auto& v : part) {
                x.push_back(v[0]);
                y.push_back(v[1]);
                z.push_back(v[2]);
            }
        }
        SHPObject* obj = starts.empty()
                             ? SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr)
                             : SHPCreateObject(shpType, -1, static_cast<int>(starts.size()), starts.data(), nullptr,
                                               static_cast<int>(x.size()), x.data(), y.data(), z.data(), nullptr);
        // The -1 appends the shape, and the index returned also numbers its .dbf row, which keeps
        // the two files in step.
        const int id = SHPWriteObject(shp, -1, obj);
        SHPDestroyObject(obj);
        if (fixture.tableRows >= 0 && id >= fixture.tableRows) continue;
        const std::vector<std::string> row = i < fixture.rows.size() ? fixture.rows[i] : std::vector<std::string>{};
        for (std::size_t f = 0; f < fixture.fields.size(); ++f) {
            const int field = static_cast<int>(f);
            // Missing values are written as NULL too, so a short row still fills its record. This
            // test must come first, as std::stoi and std::stod throw on an empty text.
            if (f >= row.size() || row[f].empty()) DBFWriteNULLAttribute(dbf, id, field);
            else if (fixture.fields[f].type == FTInteger)
                DBFWriteIntegerAttribute(dbf, id, field, std::stoi(row[f]));
            else if (fixture.fields[f].type == FTDouble)
                DBFWriteDoubleAttribute(dbf, id, field, std::stod(row[f]));
            else if (fixture.fields[f].type == FTLogical)
                DBFWriteLogicalAttribute(dbf, id, field, row[f][0]);
            else
                DBFWriteStringAttribute(dbf, id, field, row[f].c_str());
        }
    }
    SHPClose(shp);
    DBFClose(dbf);
}

Tlimits view_box(double top, double bottom, double left, double right, bool zero360)
{
    Tlimits v;
    v.style = lsZOOMED;
    v.top = mdeg(top);
    v.bottom = mdeg(bottom);
    v.left = mdeg(left);
    v.right = mdeg(right);
    v.zero360 = zero360;
    return v;
}

}  // namespace marvik::test
