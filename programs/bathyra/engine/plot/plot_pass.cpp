#include "programs/bathyra/engine/plot/plot_pass.h"

#include "formats/cartocodes/cartocodes.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "formats/hyd93/hyd93_file.h"
#include "formats/xyz/xyz.h"
#include "programs/bathyra/engine/edit_log_index.h"
#include "programs/bathyra/engine/read/grid_input.h"
#include "programs/bathyra/engine/read/record_decoder.h"
#include "programs/bathyra/engine/read/shape_input.h"
#include "foundation/geometry.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <optional>

namespace marvik::bathyra {

std::int32_t tenths_down(std::int32_t v) { return v < 0 ? (v - 9) / 10 : v / 10; }
std::int32_t tenths_up(std::int32_t v) { return v >= 0 ? (v + 9) / 10 : v / 10; }

namespace {

constexpr int blockRecords = static_cast<int>(formats::blockRecords);
constexpr std::int32_t noLineFeature = 1000000;

struct Cancelled {};

bool is_identifier(TdataType t) { return t == dtSURVID || t == dtLINEID || t == dtLINEID_PTID || t == dtID; }

std::int16_t clamp16(int v)
{
    return static_cast<std::int16_t>(
        std::clamp(v, int(std::numeric_limits<std::int16_t>::min()), int(std::numeric_limits<std::int16_t>::max())));
}

// A record of the file as it is read: nothing is left over from the record
// before it.
void set_record(TplottedRecord& r, std::string_view survid, std::int32_t numread, std::int32_t lat, std::int32_t lon,
                std::int32_t value, std::int32_t typeCcode, bool noValue)
{
    r.survid.assign(survid);
    r.numread = numread;
    r.lat = lat;
    r.lon = lon;
    r.depth = value;
    r.noValue = noValue;
    r.type_ccode = static_cast<std::int16_t>(typeCcode);
    r.depthorig = 0;
    r.ident = 0;
    r.ident2 = 0;
    r.ident_str.clear();
}

// Draws the symbols. Filled squares, by far the most frequent symbol, are
// gathered while they have the same colour and size and drawn together
// (Canvas::fill_squares); anything else drawn first puts the gathered ones
// on the canvas, so the picture is drawn in the order of the records.
class SymbolDrawer {
public:
    explicit SymbolDrawer(Canvas& c) : c_(c) {}
    ~SymbolDrawer() { flush(); }
    SymbolDrawer(const SymbolDrawer&) = delete;
    SymbolDrawer& operator=(const SymbolDrawer&) = delete;

    // Square a..b at (x, y), right and bottom edges excluded, in `colour`.
    // At most a few thousand wait: records of one colour can come by the
    // million (every record of a few identifiers), and a list of them all
    // would be grown and copied anew at every pass.
    void square(int x, int y, int a, int b, Colour colour)
    {
        if (!corners_.empty() && (colour != colour_ || b - a != size_ || corners_.size() >= mostWaiting)) flush();
        colour_ = colour;
        size_ = b - a;
        corners_.push_back(CanvasPoint{x + a, y + a});
    }

    // The gathered squares onto the canvas.
    void flush()
    {
        if (corners_.empty()) return;
        c_.fill_squares(colour_, size_, corners_);
        corners_.clear();
    }

    void line(int x1, int y1, int x2, int y2)
    {
        flush();
        c_.move_to(x1, y1);
        c_.line_to(x2, y2);
    }

    void cross(int x, int y, int lo, int hi)
    {
        line(x + lo, y + lo, x + hi, y + hi);
        line(x + lo, y - lo, x + hi, y - hi);
    }

private:
    static constexpr std::size_t mostWaiting = 4096;
    Canvas& c_;
    std::vector<CanvasPoint> corners_;
    Colour colour_ = clBlack;
    int size_ = 0;
};

class Pass {
public:
    Pass(BathyraState& s, const PlotRequest& r, PlotContext& c, PlotOutcome& o)
        : st_(s), req_(r), ctx_(c), out_(o), draw_(c.canvas), reference_(r.symbolKind == referenceSymbol)
    {}
    bool run();
    // One record drawn as the pass draws it, its pixel kept in it; nothing
    // counted, nothing stored.
    void draw_alone(TplottedRecord& r);

private:
    void settle();
    bool in_view(const TplottedRecord& r, std::int32_t& lon, int& x, int& y) const;
    // Chooses the record's symbol and colour and draws it at (x, y); the
    // symbol kind, 0 for none. `counted`: its value counts in the range and
    // the class counts.
    int draw(const TplottedRecord& r, std::int32_t lon, int x, int y, bool counted);
    void added_records();
    void file_records();
    void point_records();
    void hyd93_records();
    void xyz_records(xyz::Variant variant);
    void track_records();
    void block_records(std::vector<TplottedRecord>& block, bool shapes);
    void process(TplottedRecord& r, bool fileRecord);
    // Keeps the record in its plotted slot.
    void store(TplottedRecord& slot, TplottedRecord& r) const;
    void overlay_edits(TplottedRecord& r);
    bool is_marker(const TplottedRecord& r) const;
    void finish();
    void check_cancel();

    BathyraState& st_;
    const PlotRequest& req_;
    PlotContext& ctx_;
    PlotOutcome& out_;
    SymbolDrawer draw_;
    const bool reference_;
    bool polyline_ = false;
    bool shapes_ = false;
    EditLogIndex edits_;
    std::int32_t recordCounter_ = 0;
    std::int32_t lo_ = 999999999, hi_ = -999999999;
    std::int32_t origin_ = 0, width_ = 0;
    int classes_ = 0;
    bool idClasses_ = false;
    int prevKind_ = 0;
    bool prevInside_ = false;
    std::int32_t lineFeature_ = noLineFeature;
    std::int32_t markersAtEntry_ = 0;
    std::int32_t processed_ = 0;
    // A track file plotted by identifier: its records are made afresh, text
    // and all, for each one, and a kept record's identify text is handed to
    // its slot rather than copied. The text of every record is too long to
    // be held in the string itself, and the copy into the slot's own
    // storage, far from the processor, cost more than making the text.
    bool handOverTexts_ = false;
};

void Pass::check_cancel()
{
    if (!ctx_.progress || ++processed_ % blockRecords != 0) return;
    draw_.flush();
    if (!ctx_.progress->step(0.0)) throw Cancelled{};
}

void Pass::overlay_edits(TplottedRecord& r)
{
    const bool family77 = req_.format == dfM77T || req_.format == dfM88T;
    for (std::int32_t i : edits_.entries_for(recordCounter_)) {
        const TplottedRecord& e = st_.editLog[static_cast<std::size_t>(i)];
        // An entry made for another parameter of the file leaves this one alone.
        if (e.ident < 0 && e.ident != -static_cast<int>(st_.data.type)) continue;
        r.survid = e.survid;
        r.lat = e.lat;
        r.lon = e.lon;
        r.depth = e.depth;
        r.noValue = e.noValue;
        r.type_ccode = e.type_ccode;
        r.ident2 = e.ident2;
        r.ident_str = e.ident_str;
        if (!(family77 && e.ident == 0)) r.ident = e.ident;
    }
}

bool Pass::is_marker(const TplottedRecord& r) const
{
    const MarkerCriteria& m = st_.markerDisplay.criteria();
    if (m.bySurvId && r.survid != m.survId) return false;
    if (m.byValue && (r.depth < m.minValue || r.depth > m.maxValue)) return false;
    if (m.byCartoCode && r.type_ccode % 1000 != m.cartoCode) return false;
    if (m.byRecNum && (r.numread < m.startRec || r.numread > m.endRec)) return false;
    if (m.editedOnly && !edits_.has(r.numread)) return false;
    return true;
}

void Pass::process(TplottedRecord& r, bool fileRecord)
{
    if (reference_) {
        r.depthorig = r.numread;
        r.numread = 0;
    } else if (fileRecord) {
        ++recordCounter_;
        if (!shapes_) r.numread = recordCounter_;
        if (!edits_.empty()) overlay_edits(r);
        if (st_.markerDisplay.requested() && !st_.markers.full() && is_marker(r)) st_.markers.add(r);
    }
    if (ctx_.progress) check_cancel();

    std::int32_t lon = 0;
    int x = 0, y = 0;
    if (!in_view(r, lon, x, y)) {
        prevInside_ = false;
        lineFeature_ = noLineFeature;
        return;
    }
    const int kind = draw(r, lon, x, y, true);

    // Storing.
    if (kind != 0) {
        if (TplottedRecord* p = st_.plotted.next()) {
            store(*p, r);
            p->lon = lon;
            p->x = clamp16(x);
            p->y = clamp16(y);
        }
    }
    prevInside_ = true;
}

void Pass::store(TplottedRecord& slot, TplottedRecord& r) const
{
    if (!handOverTexts_) {
        slot = r;
        return;
    }
    // The slot takes the record's text, and the record the slot's storage
    // for the text of the next one.
    std::string text;
    text.swap(r.ident_str);
    slot = r;
    slot.ident_str.swap(text);
    r.ident_str.swap(text);
}

bool Pass::in_view(const TplottedRecord& r, std::int32_t& lon, int& x, int& y) const
{
    lon = fold_longitude_micro(r.lon);
    if (lon < 0 && ctx_.map.mapLimits.zero360) lon += deg360;
    const Tlimits& v = ctx_.map.mapLimits;
    if (r.lat > v.top || r.lat < v.bottom || lon < v.left || lon > v.right) return false;
    x = ctx_.map.lon_to_x(lon);
    y = ctx_.map.lat_to_y(r.lat);
    return true;
}

void Pass::draw_alone(TplottedRecord& r)
{
    settle();
    std::int32_t lon = 0;
    int x = 0, y = 0;
    if (!in_view(r, lon, x, y)) return;
    draw(r, lon, x, y, false);
    draw_.flush();
    r.lon = lon;
    r.x = clamp16(x);
    r.y = clamp16(y);
}

int Pass::draw(const TplottedRecord& r, std::int32_t lon, int x, int y, bool counted)
{
    Canvas& cv = ctx_.canvas;

    // Symbol kind and colour.
    const std::int16_t code = r.type_ccode;
    int kind = 0;
    Colour colour = clBlack;
    auto class_of = [&](bool idCorrection) {
        int k = width_ > 0 ? static_cast<int>((static_cast<long long>(r.depth) - origin_) / width_) : 0;
        if (idCorrection) --k;
        return std::clamp(k, 0, std::max(classes_ - 1, 0));
    };
    if (code == 711) {
        const int k = class_of(idClasses_);
        colour = st_.plot.settings.colours[static_cast<std::size_t>(k)];
        if (counted) {
            lo_ = std::min(lo_, r.depth);
            hi_ = std::max(hi_, r.depth);
            if (classes_ > 0) ++st_.plot.classCounts[static_cast<std::size_t>(k)];
        }
        cv.pen.width = 1;
        kind = req_.symbolKind;
    } else if (is_deleted_code(code)) {
        kind = 10;
        cv.pen.width = 2;
    } else if (code >= 9000) {
        kind = st_.plot.settings.plotFeatures ? 9 : 0;
        cv.pen.width = 1;
    } else if (code == -711) {
        if (r.survid == "int_seed") kind = 13;
        else if (r.survid == "interpol")
            kind = 14;
        else
            kind = prevKind_;
        colour = st_.plot.settings.colours[static_cast<std::size_t>(class_of(false))];
    } else if (st_.plot.settings.plotFeatures) {
        std::string type = "Point Feature", desc;
        if (ctx_.carto) ctx_.carto->carto_feature_name(static_cast<std::int16_t>(code % 1000), type, desc);
        kind = type == "Line Feature" ? 7 : 6;
        colour = kind == 7 ? clRed : clBlack;
        cv.pen.width = 1;
    }
    cv.pen.colour = colour;
    cv.pen.mode = PenMode::Copy;
    cv.pen.style = PenStyle::Solid;

    // Drawing. Squares wait to be drawn together; anything else puts them
    // on the canvas first.
    if (polyline_ || kind < 1 || kind > 5) draw_.flush();
    if (polyline_) {
        cv.pen.width = reference_ ? 1 : req_.symbolKind;
        if (prevInside_ && r.ident != 1) cv.line_to(x, y);
        else
            cv.move_to(x, y);
    } else {
        switch (kind) {
        case 1: draw_.square(x, y, 0, 1, colour); break;
        case 2: draw_.square(ctx_.map.lon_to_x_trunc(lon), ctx_.map.lat_to_y_trunc(r.lat), 0, 2, colour); break;
        case 3: draw_.square(x, y, -1, 2, colour); break;
        case 4: draw_.square(ctx_.map.lon_to_x_trunc(lon), ctx_.map.lat_to_y_trunc(r.lat), -1, 3, colour); break;
        case 5: draw_.square(x, y, -2, 3, colour); break;
        case 6:
            draw_.line(x - 2, y, x + 3, y);
            draw_.line(x, y - 2, x, y + 3);
            break;
        case 7:
            if (r.depth == -10) {
                cv.brush.style = BrushStyle::Clear;
                cv.ellipse(x - 3, y - 3, x + 3, y + 3);
                cv.brush.style = BrushStyle::Solid;
                cv.move_to(x, y);
            } else if (lineFeature_ != noLineFeature && r.depth == lineFeature_ - 10) {
                cv.line_to(x, y);
            } else {
                cv.move_to(x, y);
            }
            lineFeature_ = r.depth;
            break;
        case 9:
        case referenceSymbol: draw_.cross(x, y, -2, 3); break;
        case 10: draw_.cross(x, y, -3, 4); break;
        case 13:
            cv.brush.style = BrushStyle::Clear;
            cv.ellipse(x - 4, y - 4, x + 4, y + 4);
            cv.brush.style = BrushStyle::Solid;
            break;
        case 14:
            draw_.line(x - 1, y, x + 2, y);
            draw_.line(x, y - 1, x, y + 2);
            break;
        default: break;
        }
    }
    prevKind_ = kind;
    return kind;
}

void Pass::added_records()
{
    // The added records are their own block, whatever their number: they
    // never end the pass before the file's own records are read.
    TplottedRecord r;
    const AddedRecords& added = st_.editLog.added;
    for (std::size_t i = 0; i < added.entries().size(); ++i) {
        if (!added.waiting(i)) continue;
        const TplottedRecord& n = added[i];
        r = n;
        r.numread = -n.numread;
        r.lon = fold_longitude_micro(n.lon);
        process(r, false);
    }
}

void Pass::block_records(std::vector<TplottedRecord>& block, bool)
{
    for (TplottedRecord& r : block) process(r, true);
}

void Pass::point_records()
{
    xyz::Variant variant;
    if (req_.format == dfA93 || req_.format == dfB93) hyd93_records();
    else if (xyz::variant_of(req_.format, variant))
        xyz_records(variant);
    else
        track_records();
}

// HYD93 records come a block at a time straight from the codec, as in the
// opening read.
void Pass::hyd93_records()
{
    hyd93::Reader in(req_.path, req_.format == dfA93 ? hyd93::Form::Ascii : hyd93::Form::Binary);
    const std::int32_t noValue = st_.units.noValue;
    TplottedRecord r;
    auto each = [&](const hyd93::Sounding& s, std::int32_t numread) {
        // A sounding without depth is no 0-or-deepest value.
        set_record(r, s.survid(), numread, s.lat, s.lon, hyd93::plotted_value(s.depth, noValue),
                   s.depth == hyd93::noDepth ? 9711 : s.type_ccode, s.depth == hyd93::noDepth);
        process(r, true);
    };
    while (in.next_block(each)) {}
}

void Pass::xyz_records(xyz::Variant variant)
{
    xyz::MapReader in;
    in.open(req_.path, variant, xyz::MapScale{req_.valueScale, st_.units.noValue});
    xyz::MapPoint p;
    TplottedRecord r;
    while (in.next(p)) {
        // XYZ marks a line without a value by its code alone: its Z may be
        // any number, the one that marks none too.
        set_record(r, {}, in.record_number(), p.lat, p.lon, p.value, p.type_ccode, p.type_ccode == 9711);
        process(r, true);
    }
}

void Pass::track_records()
{
    DecodeSetup setup{req_.format, req_.path, req_.dataType, req_.valueScale, st_.units.noValue};
    if (!reference_) setup.qualCodeColumn = st_.qualCodes.for_format(req_.format);
    setup.layout = &st_.layout;
    RecordDecoder dec(setup);
    TplottedRecord r;
    const bool ids = req_.dataType == dtSURVID || req_.dataType == dtLINEID_PTID;
    handOverTexts_ = ids;
    std::string lastId;
    bool haveLastId = false;
    std::int32_t pos = 0;
    std::optional<IdPositions> positions;
    const bool lookup = ids && !reference_;
    if (lookup) positions.emplace(st_.idList);
    auto id_of = [&](const DecodedRecord& f) -> const std::string& {
        return req_.dataType == dtLINEID_PTID ? f.lineid : f.survid;
    };
    IdPositions::Probe probe{};
    auto plot = [&](const DecodedRecord& f) {
        set_record(r, f.survid, f.numread, f.lat, f.lon, f.value, f.type_ccode, !f.hasValue);
        const std::int16_t nav = static_cast<std::int16_t>(f.navQual >= '0' && f.navQual <= '9' ? f.navQual - '0' : 9);
        switch (req_.format) {
        case dfA77: r.ident2 = nav; break;
        case dfM77T:
        case dfM88T:
            r.ident = clamp16(f.qualCode);
            r.ident2 = nav;
            break;
        default: r.ident2 = 9; break;
        }
        if (ids) record_texts(f, req_.dataType, r.ident_str);
        if (!f.hasValue) r.type_ccode = 9711;
        if (ids && r.type_ccode == 711) {
            const std::string& id = id_of(f);
            if (lookup && (!haveLastId || id != lastId)) {
                const std::int32_t found = positions->position(id, probe);
                if (found < 0)
                    throw MyException(
                        std::string(req_.dataType == dtLINEID_PTID ? "Program Error, Unable to find Line Id:"
                                                                   : "Program Error, Unable to find Survey Id:") +
                        id + (req_.format == dfM88T ? " at ndx_id= " + std::to_string(pos) : std::string()));
                pos = found;
                lastId = id;
                haveLastId = true;
            }
            r.depth = (pos + 1) * (req_.format == dfA77 ? req_.valueScale : 100);
        }
        process(r, true);
    };
    if (!lookup) {
        DecodedRecord f;
        while (dec.next(f)) plot(f);
        return;
    }
    // The probe of a record's identifier is taken once, when it is decoded,
    // for the fetch of its slot and for the search.
    IdPositions::Probe probes[2];
    // Plotted by identifier: the class table of many identifiers is too
    // large to stay near the processor, and neighbouring records often
    // differ in identifier. The next record is decoded before this one is
    // plotted, its slot in the table fetched meanwhile; a damaged next record
    // is reported after this one is plotted, as without the look-ahead.
    DecodedRecord recs[2];
    bool have = dec.next(recs[0]);
    if (have) {
        probes[0] = IdPositions::probe_of(id_of(recs[0]));
        positions->prefetch(probes[0]);
    }
    for (int at = 0; have; at ^= 1) {
        const DecodedRecord& current = recs[at];
        DecodedRecord& ahead = recs[at ^ 1];
        std::exception_ptr fault;
        bool haveAhead = false;
        try {
            haveAhead = dec.next(ahead);
        } catch (...) {
            fault = std::current_exception();
        }
        if (haveAhead && id_of(ahead) == id_of(current)) {
            probes[at ^ 1] = probes[at];
        } else if (haveAhead) {
            probes[at ^ 1] = IdPositions::probe_of(id_of(ahead));
            positions->prefetch(probes[at ^ 1]);
        }
        probe = probes[at];
        plot(current);
        if (fault) std::rethrow_exception(fault);
        have = haveAhead;
    }
}

void Pass::file_records()
{
    if (is_grid_format(req_.format)) {
        if (!req_.desc) throw MyException("Grid File Format not correct");
        GridRecordReader rows(req_.desc->grid, req_.format, req_.path, req_.valueScale, st_.units.noValue);
        std::vector<TplottedRecord> block;
        while (rows.next_row(block)) block_records(block, false);
        return;
    }
    if (shapes_) {
        if (!req_.desc) throw MyException("Shape file is not open");
        ShapeRecordReader shapes(*req_.desc, req_.format, req_.valueScale, st_.units.noValue, &st_.idList, reference_);
        std::vector<TplottedRecord> block;
        block.reserve(shapeBlockVertices);
        while (shapes.next_block(block)) block_records(block, true);
        return;
    }
    point_records();
}

void Pass::finish()
{
    st_.plot.fileRecordCount = recordCounter_;
    if (!reference_ && st_.markerDisplay.take_request()) {
        if (st_.markers.full()) {
            const std::string head = "Stop! Too many markers (more than " + std::to_string(st_.markers.limit()) + ")";
            if (markersAtEntry_ == 0) {
                warning_box(head + CRLF + "No markers are set.");
                st_.clear_markers();
                out_.markers = MarkerOutcome::TooManyNoneSet;
            } else if (ask(head + CRLF + CRLF + "Clear Previous Markers?", MsgButtons::YesNo, MsgAnswer::No) ==
                       MsgAnswer::Yes) {
                st_.clear_markers();
                out_.markers = MarkerOutcome::TooManyCleared;
            } else {
                st_.markers.truncate(markersAtEntry_);
                st_.markerDisplay.show();
                out_.markers = MarkerOutcome::TooManyKeptPrevious;
            }
        } else if (st_.markers.empty()) {
            info_box("Sorry! No Markers for your marker criteria.");
            st_.markerDisplay.hide();
            out_.markers = MarkerOutcome::NoneFound;
        } else {
            st_.markerDisplay.show();
            out_.markers = MarkerOutcome::Shown;
        }
    }
    if (lo_ <= hi_) {
        st_.data.extent.minTenths = tenths_down(lo_);
        st_.data.extent.maxTenths = tenths_up(hi_);
        out_.rangeSet = true;
        out_.minLabel = "Min Value: " + tenths_text(st_.data.extent.minTenths);
        std::string units = ctx_.options ? ctx_.options->unitsText : st_.units.text;
        out_.maxLabel = "Max Value: " + tenths_text(st_.data.extent.maxTenths) + " " + units;
        if (ctx_.options) {
            ctx_.options->plotMinValue = st_.data.extent.minTenths;
            ctx_.options->plotMaxValue = st_.data.extent.maxTenths;
        }
    }
    if (req_.format == st_.data.format && !ctx_.polyDefineDown) {
        out_.statusSet = true;
        if (st_.plotted.all_kept()) {
            out_.statusHint = std::to_string(st_.plotted.counted()) +
                              " pts. plotted.  Click Mouse on Data Point to display value!";
            out_.identifyEnabled = true;
        } else {
            out_.statusHint = std::to_string(st_.plotted.counted()) + " pts. plotted.  Zoom-In to " +
                              std::to_string(st_.plotted.capacity()) + " or less points to display/edit pts.";
            out_.identifyEnabled = false;
        }
    }
    st_.profile.stop();
}

void Pass::settle()
{
    shapes_ = is_point_shape(req_.format) || is_polyline_shape(req_.format);
    polyline_ = is_polyline_shape(req_.format);
    origin_ = st_.plot.settings.startContour * 10;
    width_ = st_.plot.settings.colorInterval * 10;
    classes_ = std::clamp(st_.plot.settings.colorCount, 0, 256);
    idClasses_ = is_identifier(st_.data.type) && req_.dataType == st_.data.type;
}

bool Pass::run()
{
    settle();
    ctx_.canvas.brush.style = BrushStyle::Solid;
    markersAtEntry_ = st_.markers.count();
    std::fill(st_.plot.classCounts.begin(), st_.plot.classCounts.begin() + classes_, 0);
    if (!st_.plotted.fitted() || !st_.markers.reserved()) st_.size_arrays();
    if (!reference_) edits_.build(st_.editLog);
    try {
        if (!reference_) added_records();
        file_records();
        draw_.flush();
    } catch (const Cancelled&) {
        draw_.flush();
        out_.cancelled = true;
        return false;
    } catch (const std::exception& e) {
        draw_.flush();
        beep();
        error_box(std::string("Plot Soundings Error: ") + message_of(e) + CRLF + "File: " + req_.path);
        return false;
    }
    finish();
    return true;
}

}  // namespace

bool plot_data(BathyraState& state, const PlotRequest& request, PlotContext& context, PlotOutcome& outcome)
{
    outcome = PlotOutcome{};
    Pass pass(state, request, context, outcome);
    return pass.run();
}

void draw_plotted_record(BathyraState& state, const PlotRequest& request, PlotContext& context, TplottedRecord& record)
{
    PlotOutcome outcome;
    Pass pass(state, request, context, outcome);
    pass.draw_alone(record);
}

}  // namespace marvik::bathyra
