/*
 * Encodes coastline points as text lines and puts the finished file under its name in one move.
 * write_coast_rec chooses the layout and passes its lines to buffer_, which goes to the temporary
 * file in blocks; close() writes the remainder and commits. The order is open(), write_coast_rec()
 * per point, then close() with the same format, since the closing lines depend on it.
 * write_ungenerate_polygons works apart from the class, building its whole text in memory, but
 * shares the Ungenerate line helpers.
 */
#include "formats/coast/coast_text_writer.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "formats/xyz/xyz.h"

namespace marvik {

namespace {

constexpr double perDegree = 1000000.0;
// Lines are gathered and handed to the file in blocks of about this size.
constexpr std::size_t flushBytes = 1 << 16;

// Brings the longitudes of a 0..360 view back: 190000000 gives -170. Values below -180 are not
// turned, so callers must not pass them.
double lon_degrees(std::int32_t lon)
{
    double d = lon / perDegree;
    if (d > 180.0) d -= 360.0;
    return d;
}

// The three lines of the Ungenerate layout.
constexpr const char* ungenerateEnd = "END";
std::string ungenerate_number(int segment) { return format_int(segment); }
std::string ungenerate_point(std::int32_t lat, std::int32_t lon, const std::string& delimiter)
{
    return coast_lon_text(lon) + delimiter + coast_lat_text(lat);
}

}  // namespace

// The default case still yields empty strings, not null pointers, through the member initializers.
CoastTextLayout coast_text_layout(TdataFormat format)
{
    switch (format) {
    case dfA00: return {"", "", ".a00"};
    case dfCST_GMTASC: return {"\t", ">", ".dat"};
    case dfCST_UNGEN: return {",", "", ".gen"};
    case dfCST_MATLAB: return {"\t", "nan nan", ".dat"};
    case dfCST_SPLUS: return {"\t", "NA NA", ".dat"};
    case dfCST_MAPGEN: return {"\t", "# -b", ".dat"};
    case dfXYA: return {"", "", ".xyz"};
    default: return {};
    }
}

// The widths fit the longest values: "-179.123456" has 11 characters, "-89.123456" has 10.
std::string coast_lon_text(std::int32_t lon) { return format_fixed(lon_degrees(lon), 11, 6); }

std::string coast_lat_text(std::int32_t lat) { return format_fixed(lat / perDegree, 10, 6); }

CoastTextWriter::CoastTextWriter(const CoastTextOptions& options, bool zero360) : ex_(options), zero360_(zero360) {}

void CoastTextWriter::open(const std::string& path)
{
    // An output left unfinished is dropped, not committed, when the next one starts.
    discard();
    std::string why;
    if (!out_.create(path, why)) throw MyException(why);
    open_ = true;
    path_ = path;
    ungenSegmentNumber = 0;
    counts = WriteCounts{};
}

void CoastTextWriter::line(const std::string& text)
{
    if (!open_) throw MyException("Output coast file is not open");
    buffer_ += text;
    buffer_ += "\r\n";
    flush_full();
}

void CoastTextWriter::flush_full()
{
    // Tested after a line has been added, so a block ends at a line end and may run slightly over
    // the size.
    if (buffer_.size() >= flushBytes) {
        out_.write(buffer_);
        buffer_.clear();
    }
}

void CoastTextWriter::xyz_line(std::int32_t lat, std::int32_t lon, double zvalue)
{
    if (!open_) throw MyException("Output coast file is not open");
    // The z value is written with "." whatever the desktop's locale, like
    // every number of the suite's files.
    xyz::append_line(buffer_, coast_lon_text(lon), coast_lat_text(lat), xyz::number_text(zvalue, {7, 2, false}),
                     xyz::Delimiter::Blank);
    flush_full();
}

// Format and spacing come from the arguments; of the options only the delimiter and separator are
// used here.
void CoastTextWriter::write_coast_rec(TdataFormat outformat, std::int32_t latpt, std::int32_t lonpt, int pencode,
                                      std::int32_t latpto, std::int32_t lonpto, std::int32_t interpdist, double zvalue)
{
    switch (outformat) {
    case dfA00: line(coast_lon_text(lonpt) + " " + coast_lat_text(latpt) + " " + format_int(pencode, 5)); break;
    case dfCST_GMTASC:
    case dfCST_MATLAB:
    case dfCST_SPLUS:
    case dfCST_MAPGEN:
        // Stands before every segment, the first included, unlike the Ungenerate "END", which
        // closes the one before.
        if (pencode == penStart) line(ex_.exportSeparator);
        line(coast_lon_text(lonpt) + ex_.exportDelimiter + coast_lat_text(latpt));
        break;
    case dfCST_UNGEN:
        if (pencode == penStart) {
            ++ungenSegmentNumber;
            // "END" closes the segment before.
            if (ungenSegmentNumber > 1) line(ungenerateEnd);
            line(ungenerate_number(ungenSegmentNumber));
        }
        line(ungenerate_point(latpt, lonpt, ex_.exportDelimiter));
        break;
    case dfXYA:
        // A starting point has no predecessor, so latpto and lonpto are ignored for it.
        if (pencode != penStart && interpdist > 0) {
            // Extra points on the straight line in micro-degrees, spaced by
            // the great-circle distance.
            const double dist = great_circle_distance_m(zero360_, latpto / perDegree, lonpto / perDegree,
                                                        latpt / perDegree, lonpt / perDegree);
            if (interpdist < dist) {
                // Rounded up past the quotient so that steps stay within the spacing: 2500 m at
                // 1000 m gives 3 steps, hence 2 extra points about 833 m apart.
                const std::int64_t n = static_cast<std::int64_t>(dist / interpdist) + 1;
                // Whole micro-degrees, the remainder dropped: a difference of 10 in 3 steps gives
                // 3 and 6. The point itself is written from its own coordinates afterwards, so the
                // loss does not carry on.
                const std::int64_t dlat = (static_cast<std::int64_t>(latpt) - latpto) / n;
                // Along the step the distance measures: a step across the
                // date line goes the short way (179.9 to -179.9 is 0.2
                // degrees east), never round the other side of the earth.
                std::int64_t across = static_cast<std::int64_t>(lonpt) - lonpto;
                if (across > deg180) across -= deg360;
                else if (across < -deg180)
                    across += deg360;
                const std::int64_t dlon = across / n;
                for (std::int64_t i = 1; i < n; ++i) {
                    // Beyond -180 back into the frame; beyond 180 the
                    // writing takes it back as every longitude.
                    std::int64_t lon = lonpto + i * dlon;
                    // lon_degrees only takes 360 off, so -180050000 must become 179950000 here.
                    if (lon < -deg180) lon += deg360;
                    xyz_line(static_cast<std::int32_t>(latpto + i * dlat), static_cast<std::int32_t>(lon), zvalue);
                    ++counts.points;
                }
            }
        }
        xyz_line(latpt, lonpt, zvalue);
        break;
    default: throw MyException("ERROR, Output File Format Type Unknown");
    }
    // Reached only when the lines were accepted; a call that throws does not count its own point.
    if (pencode == penStart) ++counts.segments;
    ++counts.points;
}

// Does nothing when no file is open, so a second call is harmless. The commit comes last, after
// all text has been written and finished.
void CoastTextWriter::close(TdataFormat outformat)
{
    if (!open_) return;
    try {
        if (outformat == dfCST_UNGEN) {
            // The first "END" closes the last segment and the second ends the file; both are
            // written even if no segment was started.
            line(ungenerateEnd);
            line(ungenerateEnd);
        }
        out_.write(buffer_);
        buffer_.clear();
        out_.finish();
        std::string why;
        if (!out_.commit(true, why)) throw MyException(why);
    } catch (...) {
        // Leaves the writer closed and its buffer empty, so a new open() can follow the failure.
        discard();
        throw;
    }
    open_ = false;
}

// Also runs when nothing is open, as open() calls it first. The path and the counts stay readable.
void CoastTextWriter::discard()
{
    out_.discard();
    buffer_.clear();
    open_ = false;
}

void write_ungenerate_polygons(const std::string& path, const std::vector<std::vector<TlatlonPoint>>& polygons)
{
    const std::string delimiter = coast_text_layout(dfCST_UNGEN).delimiter;
    std::string text;
    const auto add = [&text](const std::string& line) {
        text += line;
        text += "\r\n";
    };
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        add(ungenerate_number(static_cast<int>(p + 1)));
        for (const TlatlonPoint& v : polygons[p]) add(ungenerate_point(v.lat, v.lon, delimiter));
        // The test keeps front() off an empty vector; a polygon without vertices gives just its
        // number and "END".
        if (!polygons[p].empty()) add(ungenerate_point(polygons[p].front().lat, polygons[p].front().lon, delimiter));
        add(ungenerateEnd);
    }
    add(ungenerateEnd);
    TempOutput out;
    std::string why;
    if (!out.create(path, why)) throw MyException(why);
    out.write(text);
    out.finish();
    if (!out.commit(true, why)) throw MyException(why);
}

}  // namespace marvik
