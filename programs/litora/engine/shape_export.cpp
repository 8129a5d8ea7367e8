// Export of coastline shapefiles (GSHHS shorelines, WDB2 rivers and borders,
// imported shapefiles) to the text formats and to PolyLine shapefiles.
#include "programs/litora/engine/shape_export.h"

#include "formats/shapefile/shape_writer.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/system.h"
#include "mapwindow/core/coast/shape_layers.h"
#include "programs/litora/engine/save_coast.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace marvik::litora {

namespace {

constexpr std::int32_t southPole = -90000000;
// Pens of the previous vertex: outside and not written, outside at the end
// of a run.
constexpr int penOutside = -1;
constexpr int penLeft = -penAllResolutions;

ShapeField text80(const char* name) { return ShapeField{name, shapeio::FieldType::Text, 80, 0}; }
ShapeField int10(const char* name) { return ShapeField{name, shapeio::FieldType::Integer, 10, 0}; }

std::string river_type(const std::string& suffix)
{
    if (suffix == "_L1" || suffix == "L01") return "Major River";
    if (suffix == "_L2" || suffix == "L02") return "Medium River";
    if (suffix == "_L3" || suffix == "L03") return "Small River";
    return "";
}

std::string shoreline_type(const std::string& suffix)
{
    if (suffix == "_L1") return "Land Mass";
    if (suffix == "_L2") return "Lake";
    if (suffix == "_L3") return "Island";
    if (suffix == "_L4") return "Pond";
    return "";
}

std::string border_type(const std::string& suffix)
{
    if (suffix == "_L1") return "Country Border";
    if (suffix == "_L2") return "Province/U.S. State Border";
    if (suffix == "_L3") return "Oceanic State Border";
    return "";
}

bool on_seam0(std::int32_t lon) { return lon == 0 || lon == deg360; }
bool on_seam180(std::int32_t lon) { return lon == deg180 || lon == -deg180; }

bool file_exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// ---------------------------------------------------------------- sinks

class TextSink : public RunSink {
public:
    TextSink(CoastTextWriter& writer, TdataFormat format)
        : writer_(writer), format_(format), interp_(writer.export_state().exportInterpDist)
    {}
    void flush() override {}
    void start(const WalkVertex& v) override
    {
        writer_.write_coast_rec(format_, v.lat, v.lon, penStart, v.lat, v.lon, -1, v.z);
    }
    void cont(const WalkVertex& v, const WalkVertex& prev) override
    {
        writer_.write_coast_rec(format_, v.lat, v.lon, penAllResolutions, prev.lat, prev.lon, interp_, v.z);
    }
    void leave(const WalkVertex& v, const WalkVertex& prev) override
    {
        writer_.write_coast_rec(format_, v.lat, v.lon, penLeft, prev.lat, prev.lon, interp_, v.z);
    }

private:
    CoastTextWriter& writer_;
    TdataFormat format_;
    std::int32_t interp_;
};

// Collects a run's vertices and writes each run of two or more as a
// PolyLine with the attributes of its input row.
class ShapeSink : public RunSink {
public:
    ShapeSink(shapeio::ShapeWriter& out, const Shapefile& in, const OutputTable& table, int row)
        : out_(out), in_(in), table_(table), row_(row)
    {}
    void flush() override
    {
        if (x_.size() > 1) write_shape_object();
        x_.clear();
        y_.clear();
    }
    void start(const WalkVertex& v) override { collect(v); }
    void cont(const WalkVertex& v, const WalkVertex&) override { collect(v); }
    void leave(const WalkVertex& v, const WalkVertex&) override
    {
        collect(v);
        flush();
    }
    long shapes = 0, points = 0;

private:
    void collect(const WalkVertex& v)
    {
        x_.push_back(v.x);
        y_.push_back(v.y);
    }
    void write_shape_object();
    void write_attribute(int outRow, int f);

    shapeio::ShapeWriter& out_;
    const Shapefile& in_;
    const OutputTable& table_;
    int row_;
    std::vector<double> x_, y_;
};

void ShapeSink::write_shape_object()
{
    const int outRow = out_.write_polyline(x_.data(), y_.data(), static_cast<int>(x_.size()));
    ++shapes;
    points += static_cast<long>(x_.size());
    for (std::size_t f = 0; f < table_.fields.size(); ++f) write_attribute(outRow, static_cast<int>(f));
}

void ShapeSink::write_attribute(int outRow, int f)
{
    const std::string& over = table_.overrides[static_cast<std::size_t>(f)];
    const shapeio::FieldType type = table_.fields[static_cast<std::size_t>(f)].type;
    // Values are read from the input column of the same position; a column
    // the input lacks, a row past the end of its table, or a value it leaves
    // empty, stays empty.
    const bool inputNull = attribute_is_null(in_, row_, f);
    auto input_text = [&] { return read_text_attribute(in_, row_, f); };
    switch (type) {
    case shapeio::FieldType::Text:
        if (over == overrideIntToStr) {
            const std::optional<std::int32_t> n = read_integer_attribute(in_, row_, f);
            if (!n) out_.write_null(outRow, f);
            else
                out_.write_text(outRow, f, format_int(*n));
        } else if (!over.empty()) {
            out_.write_text(outRow, f, over);
        } else if (inputNull) {
            out_.write_null(outRow, f);
        } else {
            out_.write_text(outRow, f, input_text());
        }
        break;
    case shapeio::FieldType::Integer: {
        std::int32_t v = 0;
        if (!over.empty()) {
            if (!parse_int(over, v))
                throw MyException("Not an integer for the field " + table_.fields[f].name + ": " + over);
            out_.write_integer(outRow, f, v);
        } else if (const std::optional<std::int32_t> n = read_integer_attribute(in_, row_, f)) {
            out_.write_integer(outRow, f, *n);
        } else {
            out_.write_null(outRow, f);
        }
        break;
    }
    case shapeio::FieldType::Number: {
        double v = 0.0;
        if (!over.empty()) {
            if (!parse_double(over, v))
                throw MyException("Not a number for the field " + table_.fields[f].name + ": " + over);
            out_.write_number(outRow, f, v);
        } else if (const std::optional<double> d = read_double_attribute(in_, row_, f)) {
            // The table's number text is read with ".", whatever the locale.
            out_.write_number(outRow, f, *d);
        } else {
            out_.write_null(outRow, f);
        }
        break;
    }
    case shapeio::FieldType::Logical:
        if (const std::optional<char> c = read_logical_attribute(in_, row_, f)) out_.write_logical(outRow, f, *c);
        else
            out_.write_null(outRow, f);
        break;
    default:
        // Dates and other field kinds travel as the text the table holds.
        if (inputNull) out_.write_null(outRow, f);
        else
            out_.write_raw(outRow, f, input_text());
        break;
    }
}

// ---------------------------------------------------------------- the branch

// The name shapelib gives a shapefile path: without the extension after the
// last dot of its file name.
std::string without_extension(const std::string& path)
{
    const std::string dir = extract_dir(path);
    const std::string name = extract_name(path);
    const std::size_t dot = name.find_last_of('.');
    return dir + (dot == std::string::npos ? name : name.substr(0, dot));
}

// Litora's words for what the shapefile writer meets.
std::string shape_words(const shapeio::ShapeFault& f)
{
    using F = shapeio::ShapeFault;
    const std::string reason = f.disk.empty() ? f.disk : ": " + f.disk;
    switch (f.kind) {
    case F::Start:
    case F::AddCopy:
    case F::Commit: return f.why;
    case F::CreateShapes: return "Unable to Create shape file with SHPCreate" + reason;
    case F::CreateTable: return "Unable to Create DBF file with DBFCreate" + reason;
    case F::AddField: return "Unable to add the field " + f.field + " to the DBF file";
    case F::Projection: return "Cannot create the .prj of the shapefile: " + f.why;
    case F::Disk: return std::string("Shapefile ") + (f.creating ? "create" : "write") + " failed: " + f.disk;
    case F::WriteShape:
        return f.disk.empty() ? std::string("Unable to write shape to the shapefile")
                              : "Shapefile write failed: " + f.disk;
    case F::NumberTooWide:
        return "Value " + (f.integer ? format_int(static_cast<int>(f.number)) : format_general(f.number)) +
               " does not fit the field " + f.field;
    case F::Close: return "Shapefile close failed: " + f.disk;
    default: return shapeio::default_words(f, "");
    }
}

// Texts are cut to their fields; a number too wide for fixed notation is
// written with the most digits that fit.
shapeio::WriterOptions shape_options()
{
    shapeio::WriterOptions o;
    o.codepage = "LDID/87";
    o.longText = shapeio::LongText::Cut;
    o.zeroSign = shapeio::ZeroSign::Dropped;
    o.wideNumber = shapeio::WideNumber::Scientific;
    return o;
}

// The name shapelib gives the files of `path`: the extension after the last
// dot of the file name is dropped.
std::string shape_base(const std::string& path)
{
    const std::string dir = extract_dir(path);
    const std::string name = extract_name(path);
    const std::size_t dot = name.find_last_of('.');
    return (dir.empty() ? std::string("./") : dir) + (dot == std::string::npos ? name : name.substr(0, dot));
}

bool same_fields(const std::vector<ShapeField>& a, const std::vector<ShapeField>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ShapeField& x, const ShapeField& y) { return x.name == y.name && x.type == y.type; });
}

// Runs the export of the shapefiles of one save.
class ShapefileExport {
public:
    ShapefileExport(MapState& map, CoastLayers& layers, const ExportState& ex, const std::string& apathfile,
                    TdataFormat outformat, SaveOutcome& outcome, Progress* progress)
        : map_(map), layers_(layers), apath_(apathfile), format_(outformat), toShape_(outformat == dfSHPT_ARC),
          writer_(ex, map.mapLimits.zero360), outcome_(outcome), progress_(progress)
    {
        outDir_ = extract_dir(apathfile);
        const std::string name = extract_name(apathfile);
        const std::size_t dot = name.find_last_of('.');
        outBase_ = dot == std::string::npos ? name : name.substr(0, dot);
        outExt_ = dot == std::string::npos ? std::string() : name.substr(dot);
    }

    bool run();

private:
    bool export_file(const std::string& path, std::size_t pathCount);
    std::string output_name(std::uint8_t kind, std::size_t pathCount);
    bool output_exists(const std::string& name) const;
    bool open_output(const std::string& name, const std::string& inPath);
    bool create_shapefile(const std::string& path);
    void close_output();
    void save_shape_coast(const Shapefile& in);

    MapState& map_;
    CoastLayers& layers_;
    const std::string& apath_;
    TdataFormat format_;
    bool toShape_;
    CoastTextWriter writer_;
    shapeio::ShapeWriter shapeOut_{shape_words, shape_options()};
    SaveOutcome& outcome_;
    Progress* progress_;
    double fileShare_ = 1.0, filesDone_ = 0.0;  // of the progress, for the input file under way
    std::string outDir_, outBase_, outExt_;

    OutputTable table_;
    bool haveOutput_ = false;
    std::uint8_t exportKind_ = 0;
    std::vector<ShapeField> exportFields_;
    int suffix_ = 0;
    std::string otherName_ = apath_;  // the last name given to a file of another kind
    std::set<std::string> written_;   // output names of this save
    long shapes_ = 0, points_ = 0;    // of the shapefile output open
};

bool ShapefileExport::run()
{
    const std::vector<std::string> paths = map_.coastFileList;
    std::string where;
    try {
        fileShare_ = paths.empty() ? 1.0 : 1.0 / static_cast<double>(paths.size());
        for (const std::string& path : paths) {
            where = path;
            if (!export_file(path, paths.size())) {
                shapeOut_.discard();
                writer_.discard();
                return false;
            }
            filesDone_ += fileShare_;
        }
        where.clear();
        close_output();
        if (progress_) progress_->step(1.0);
        return true;
    } catch (const JobCancelled&) {
        // The output under way is dropped; those of other kinds finished before stay whole.
        shapeOut_.discard();
        writer_.discard();
        outcome_.cancelled = true;
        return false;
    } catch (const std::exception& e) {
        shapeOut_.discard();
        writer_.discard();
        beep();
        error_box("save_shape_coast " + where + "\n" + message_of(e));
        return false;
    }
}

bool ShapefileExport::export_file(const std::string& path, std::size_t pathCount)
{
    layers_.coastFile = path;
    Shapefile in;
    if (!open_shapefile(in, false, path)) {
        // A level without shapes (GSHHS sets have empty ones) has nothing to
        // export; any other failure has shown its error box.
        return in.noShapes;
    }
    if (!is_line_or_polygon_type(in.shapeType)) {
        in.close();
        plain_box("Stop! GSHHS/Imported Shapefile(s) Coastlines must be PolyLine or Polygon shapefile type");
        map_.coastType = 0;
        layers_.coastFile.clear();
        return false;
    }
    layers_.coastShapeType = in.shapeType;
    const std::string inBase = strip_extension(path);
    const std::uint8_t kind = coast_shape_kind(path);
    layers_.coastShapeKind = kind;

    OutputTable table;
    if (toShape_) {
        table = rebuild_output_table(kind, inBase, in.fields);
    } else {
        table.fields = in.fields;
        table.overrides.assign(in.fields.size(), std::string());
    }
    // Files of one kind with the same table (the levels of a GSHHS set)
    // share an output; a table of other names or field kinds needs its own,
    // as its values could not go into the fields of the open one.
    const bool newOutput = !haveOutput_ || kind != exportKind_ || !same_fields(table.fields, exportFields_);

    if (!boxes_overlap_simple(in.bounds, map_.mapLimits)) {
        plain_box("Note: " + extract_name(path) + " coastline not within map limits");
        return true;
    }
    // The values of this file's rows, the fields of the output.
    table_ = table;
    if (newOutput) {
        close_output();
        const std::string name = output_name(kind, pathCount);
        if (!open_output(name, path)) return false;
        exportKind_ = kind;
        exportFields_ = table.fields;
    }
    save_shape_coast(in);
    return true;
}

bool ShapefileExport::output_exists(const std::string& name) const
{
    if (written_.count(name)) return true;
    return file_exists(toShape_ ? without_extension(name) + ".shp" : name);
}

std::string ShapefileExport::output_name(std::uint8_t kind, std::size_t pathCount)
{
    if (pathCount <= 1) return apath_;
    std::string name;
    switch (kind) {
    case kindShoreline: name = outDir_ + outBase_ + "_shore" + outExt_; break;
    case kindRiver: name = outDir_ + outBase_ + "_river" + outExt_; break;
    case kindBorder: name = outDir_ + outBase_ + "_pol" + outExt_; break;
    default: name = otherName_; break;
    }
    // Another output of this save never takes over a name already written;
    // imported files of other kinds do not replace existing files either.
    // Each try appends the counter to the try before, and the next output of
    // another kind goes on from there (coast_1.dat, then coast_1_2.dat).
    while (written_.count(name) || (kind == kindOther && output_exists(name))) {
        ++suffix_;
        name = name.substr(0, name.size() - outExt_.size()) + "_" + format_int(suffix_) + outExt_;
    }
    if (kind == kindOther) otherName_ = name;
    return name;
}

bool ShapefileExport::open_output(const std::string& name, const std::string& inPath)
{
    if (toShape_) {
        if (!create_shapefile(name)) return false;
        // The input's projection file goes with the output, in place of
        // any that stood there: an older one described another shapefile.
        // Without one the output gets the geographic WGS 84 one, in which
        // every coastline here is given.
        const std::string prjIn = projection_file_of(inPath);
        if (file_exists(prjIn)) shapeOut_.add_copy(prjIn, ".prj");
        else
            shapeOut_.write_wgs84_prj();
        shapes_ = points_ = 0;
    } else {
        writer_.open(name);
    }
    haveOutput_ = true;
    written_.insert(name);
    return true;
}

// Creates the PolyLine shapefile for `path` with the output table's fields.
// False after the error box "Shape File Create Error: " + path + the reason.
bool ShapefileExport::create_shapefile(const std::string& path)
{
    try {
        shapeOut_.start(shape_base(path));
        shapeOut_.create_shapes(shape_type(dfSHPT_ARC));
        if (!table_.fields.empty()) {
            shapeOut_.create_table(table_.fields);
        }
        return true;
    } catch (const std::exception& e) {
        shapeOut_.discard();
        beep();
        error_box("Shape File Create Error: " + path + "\n" + message_of(e));
        return false;
    }
}

void ShapefileExport::close_output()
{
    if (!haveOutput_) return;
    haveOutput_ = false;
    if (toShape_) {
        // Files whose boxes reach around the view may still hold no line
        // inside it: no shapefile without a shape.
        if (shapes_ == 0) {
            shapeOut_.discard();
            return;
        }
        for (const std::string& f : shapeOut_.commit())
            if (f.size() > 4 && f.compare(f.size() - 4, 4, ".shp") == 0) outcome_.files.push_back(f);
        outcome_.segments += shapes_;
        outcome_.points += points_;
    } else {
        close_text_output(writer_, format_, outcome_);
    }
}

void ShapefileExport::save_shape_coast(const Shapefile& in)
{
    const bool useZ = in.shapeType == dfSHPT_ARCZ;
    TextSink text(writer_, format_);
    NullShapeNote nulls("DEBUG Null shape found!");
    for (int i = 0; i < in.shapeCount; ++i) {
        if (i % 64 == 0) step_or_cancel(progress_, filesDone_ + fileShare_ * part_of(i, in.shapeCount));
        const Shape obj = read_shape(in, i);
        if (obj.is_null()) {
            nulls.found();
            continue;
        }
        Tlimits box = shape_box(obj);
        normalize_box_lon(box);
        if (!boxes_overlap_simple(box, map_.mapLimits)) continue;
        if (toShape_) {
            ShapeSink sink(shapeOut_, in, table_, i);
            walk_shape(obj, map_.mapLimits, useZ, sink);
            shapes_ += sink.shapes;
            points_ += sink.points;
        } else {
            walk_shape(obj, map_.mapLimits, useZ, text);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- rules

shapeio::ShapeType shape_type(TdataFormat f)
{
    const std::optional<shapeio::ShapeType> type = shapeio::shape_type_of(f);
    if (!type) throw MyException("Bad Shape Type:" + format_int(static_cast<int>(f)));
    return *type;
}

std::string projection_file_of(const std::string& path)
{
    const std::string inDir = extract_dir(path);
    const std::string inBase = strip_extension(path);
    const std::string own = inDir + inBase + ".prj";
    const std::size_t level = inBase.find("_L");
    if (!file_exists(own) && level != std::string::npos && level + 2 < inBase.size() && inBase[level + 2] != '0')
        return inDir + inBase.substr(0, level + 2) + "0" + inBase.back() + ".prj";
    return own;
}

std::string resolution_word(const std::string& inBase)
{
    if (inBase.find("_c_") != std::string::npos) return "Crude";
    if (inBase.find("_l_") != std::string::npos) return "Low";
    if (inBase.find("_i_") != std::string::npos) return "Intermediate";
    if (inBase.find("_h_") != std::string::npos) return "High";
    if (inBase.find("_f_") != std::string::npos) return "Full";
    return "";
}

OutputTable rebuild_output_table(std::uint8_t kind, const std::string& inBase, const std::vector<ShapeField>& fields)
{
    OutputTable t;
    t.fields = fields;
    t.overrides.assign(fields.size(), std::string());
    if (kind != kindShoreline && kind != kindRiver && kind != kindBorder) return t;
    const std::string res = resolution_word(inBase);
    const std::string suffix = inBase.size() >= 3 ? inBase.substr(inBase.size() - 3) : inBase;
    auto add = [&t](ShapeField f, std::string over) {
        t.fields.push_back(std::move(f));
        t.overrides.push_back(std::move(over));
    };
    if (kind == kindShoreline && fields.size() == 6 && fields[0].name == "id" && fields[1].name == "level") {
        t.fields.pop_back();
        t.overrides.pop_back();
        add(text80("type"), shoreline_type(suffix));
        add(text80("resolution"), res);
    } else if (kind == kindRiver && fields.size() == 1 && fields[0].name == "FID") {
        t.fields[0] = text80("id");
        t.overrides[0] = overrideIntToStr;
        add(int10("level"), "-1");
        add(text80("source"), "WDBII");
        add(int10("parent_id"), "-1");
        add(int10("sibling_id"), "-1");
        add(text80("type"), river_type(suffix));
        add(text80("resolution"), res);
    } else if (kind == kindBorder && fields.size() == 2 && fields[0].name == "id" && fields[1].name == "level") {
        add(text80("source"), "WDBII");
        add(int10("parent_id"), "-1");
        add(int10("sibling_id"), "-1");
        add(text80("type"), border_type(suffix));
        add(text80("resolution"), res);
    }
    return t;
}

void walk_shape(const Shape& shape, const Tlimits& view, bool useZ, RunSink& sink)
{
    WalkVertex prev;
    bool havePrev = false;
    int prevPen = penOutside;
    for (const auto& [first, end] : shape_parts(shape)) {
        // Every part starts afresh.
        sink.flush();
        havePrev = false;
        for (int j = first; j < end; ++j) {
            int cur = j == first ? 0 : 1;
            WalkVertex v;
            v.x = shape.x[j];
            v.y = shape.y[j];
            v.lat = shape_mdeg(v.y);
            v.lon = shape_mdeg(v.x);
            if (v.lon > deg180) {
                v.lon -= deg360;
                v.x -= 360.0;
            }
            if (view.zero360) {
                if (v.lon < 0) {
                    v.lon += deg360;
                    v.x += 360.0;
                } else if (v.lon == 0 && havePrev && prev.lon > deg180) {
                    v.lon = deg360;
                    v.x = 360.0;
                }
            }
            if (useZ) v.z = shape.z[j];
            const bool breakVertex = v.lat == southPole || (havePrev && on_seam0(v.lon) && on_seam0(prev.lon)) ||
                                     (havePrev && on_seam180(v.lon) && on_seam180(prev.lon));
            if (breakVertex) {
                sink.flush();
                prev = v;
                havePrev = true;
                prevPen = penOutside;
                continue;
            }
            if (havePrev && std::fabs(v.x - prev.x) > 179.0) cur = 0;  // no line across the date line
            if (point_in_box_raw(v.lat, v.lon, view)) {
                if (cur == 0) {
                    sink.flush();
                    sink.start(v);
                } else {
                    if (prevPen == penOutside) sink.start(prev);
                    sink.cont(v, prev);
                }
            } else if (cur == 0) {
                sink.flush();
                cur = penOutside;
            } else if (prevPen == penOutside || prevPen == penLeft) {
                cur = penOutside;
            } else {
                sink.leave(v, prev);
                cur = penLeft;
            }
            prev = v;
            havePrev = true;
            prevPen = cur;
        }
    }
    sink.flush();
}

bool save_shapefile_coasts(MapState& map, CoastLayers& layers, const ExportState& ex, const std::string& apathfile,
                           TdataFormat outformat, SaveOutcome& outcome, Progress* progress)
{
    ShapefileExport run(map, layers, ex, apathfile, outformat, outcome, progress);
    return run.run();
}

}  // namespace marvik::litora
