/*
 * Turns an opened shapefile into plottable data in two stages. The first settles which field is
 * plotted, its parameter and units, and for main data runs over the shapes once to find the value
 * range and collect identifiers. The second, used on redraw, hands out blocks of records, one per
 * vertex, and codes those without a value. Both stages depend on the descriptor's field indexes
 * and on the value scale, so the fields must be settled before a reader is built. For identifiers
 * the second stage looks up texts in the list gathered by the first.
 */
#include "programs/bathyra/engine/read/shape_input.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "mapwindow/core/view/map_state.h"
#include "foundation/geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace marvik::bathyra {

namespace {

// A z or number attribute counts as a value only when it is greater than this. Testing with
// "greater than" also rules out NaN, which a test for "less or equal" would let through.
constexpr double zNoValue = -999999.0;

std::int32_t scaled(double v, std::int32_t scale) { return saturate_round(scale * v); }

// Multiplies in 64 bits and clamps, so a large attribute stops at the 32-bit limit instead of
// wrapping: 30000000 at scale 100 would be 3000000000 and becomes 2147483647.
std::int32_t scaled_int(long long n, std::int32_t scale)
{
    long long v = n * scale;
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

bool is_identifier(TdataType t) { return t == dtSURVID || t == dtLINEID_PTID; }

// The text must not be longer than the flag array, because the copy stops only at the end of the
// text.
TparamFlags flags_of(const std::string& text)
{
    TparamFlags f{};
    std::copy(text.begin(), text.end(), f.begin());
    return f;
}

}  // namespace

Shape read_data_shape(const Shapefile& file, int index)
{
    try {
        return read_shape(file, index);
    } catch (const MyException&) {
        throw MyException("Cannot read shape " + std::to_string(index + 1));
    }
}

bool is_point_shape(TdataFormat f)
{
    return f == dfSHPT_POINT || f == dfSHPT_POINTZ || f == dfSHPT_POINTM || f == dfSHPT_MULTIPOINTZ;
}

bool is_polyline_shape(TdataFormat f) { return f == dfSHPT_ARC || f == dfSHPT_ARCZ || f == dfSHPT_ARCM; }

bool open_data_shapefile(const std::string& path, DataDescriptor& desc)
{
    auto file = std::make_shared<Shapefile>();
    if (!open_shapefile(*file, true, path)) return false;
    // The descriptor is touched only after the file has opened, so a failed open leaves its
    // earlier shapes and indexes as they were.
    desc.shapes = std::move(file);
    desc.fieldPosition = desc.valueField = desc.cartoField = -1;
    return true;
}

namespace {

// The field the user chooses to plot; none on Cancel.
std::optional<std::string> choose_field(const DataDescriptor& desc, bool reference, ShapeDialogs& dialogs)
{
    const std::vector<ShapeField>& fields = desc.shapes->fields;
    const bool polyline = is_polyline_shape(desc.shapes->shapeType);
    const std::string note = reference ? "Please choose Reference-data Field to Plot"
                                       : "Please choose Data Field to Plot";
    std::vector<std::string> items;
    for (const ShapeField& f : fields) {
        // Positions are taken from the shape's own vertices, so coordinate columns are not offered
        // as values.
        if (same_text(f.name, "latitude") || same_text(f.name, "longitude")) continue;
        if (polyline && reference && f.type == shapeio::FieldType::Text) continue;
        items.push_back(f.name);
    }
    if (items.empty())
        throw MyException(reference
                              ? "Sorry, cannot use Polyline shapes (such as survey or line ids) for Reference Data!"
                              : "Sorry, there are usable data fields for this shape file!");
    const int chosen = dialogs.choose_item(note, items);
    if (chosen < 0 || chosen >= static_cast<int>(items.size())) return std::nullopt;
    return items[static_cast<std::size_t>(chosen)];
}

// The list position and attribute index of the field `item`, and of the
// "Carto Code" field where there is one. Answers the field's type.
shapeio::FieldType resolve_field(DataDescriptor& desc, const std::string& item)
{
    const std::vector<ShapeField>& fields = desc.shapes->fields;
    // The z entry at the head of the list has no column in the attribute table, so attribute
    // indexes lag list positions by one when it is present. List position 3 is then attribute 2,
    // and choosing the z entry itself gives -1, which later code reads as "take the vertex's z".
    const int pseudo = !fields.empty() && fields[0].name == shapeZFieldName ? 1 : 0;
    desc.fieldPosition = desc.cartoField = -1;
    // Runs to the end even after the chosen field is found, since the "Carto Code" column may come
    // later.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int pos = static_cast<int>(i);
        if (fields[i].name == item) {
            desc.fieldPosition = pos;
            desc.valueField = pos - pseudo;
        }
        if (fields[i].name == "Carto Code" && fields[i].type == shapeio::FieldType::Text)
            desc.cartoField = pos - pseudo;
    }
    if (desc.fieldPosition == -1) throw MyException("Cannot resolve Field to Plot");
    return fields[static_cast<std::size_t>(desc.fieldPosition)].type;
}

// The parameter a field holds: a text field named like a survey or line id
// is one; otherwise the user says. False on Cancel.
bool choose_field_parameter(const std::string& item, shapeio::FieldType fieldType, ShapeDialogs& dialogs,
                            TdataType& code)
{
    code = dtNONE;
    ParameterRequest req;
    if (fieldType == shapeio::FieldType::Text) {
        const std::string lower = lower_ascii(item);
        // Tested before "line" and "id" because a name such as "Survey Id" matches both tests and
        // must become a survey id.
        if (lower.find("surv") != std::string::npos) {
            code = dtSURVID;
            return true;
        }
        if (lower.find("line") != std::string::npos || lower.find("id") != std::string::npos) {
            code = dtLINEID_PTID;
            return true;
        }
        req.offered = flags_of("0000000000000000000011");
        req.lineIdCaption = "Line-Id, etc.";
    } else {
        req.offered = flags_of("1111101111111111111100");
        req.note = "Choose Geophysical Parameter to plot in Shape File";
        req.depthCaption = "Depth / Elevation";
    }
    ParameterAnswer a;
    if (!dialogs.choose_parameter(req, a)) return false;
    code = a.dataType;
    return true;
}

// The units and value scale of the parameter `code` (of the main or the
// reference data); false when the depth units chooser is cancelled.
bool take_shape_units(BathyraState& st, TdataType code, const std::string& item, bool reference, ShapeDialogs& dialogs)
{
    // Type and scale are written before the units question, so they stay changed even when that
    // question is cancelled.
    OpenedFile& file = reference ? st.ref : st.data;
    file.type = code;
    std::int32_t& scale = file.valueScale;
    scale = 100;
    TdataUnits& units = file.units;
    switch (code) {
    case dtSURVID:
    case dtLINEID_PTID:
        units = duIDS;
        // The range pass only inserts into this list, so identifiers of an earlier file would
        // otherwise remain and shift the positions. Reference data leaves it alone, as the list
        // belongs to the main data.
        if (!reference) st.idList.clear();
        break;
    case dtTOPO: {
        UnitsRequest ur;
        if (reference) {
            ur.label = "Units of the Reference Shape File Data: " + item;
        } else {
            st.data.paramName = item;
            ur.label = "Units of the Shape File Data to Plot: " + st.plot.paramCaption;
        }
        ur.preselected = 5;
        UnitsAnswer ua;
        if (!dialogs.choose_units(ur, ua)) return false;
        units = ua.units;
        file.depthSign = ua.depthSign;
        // A depth sign of 1 turns the values over: 250 in the field is stored as -25000, while
        // with another sign it is stored as 25000.
        scale = ua.depthSign == 1 ? -100 : 100;
        break;
    }
    case dtTOTMAG:
    case dtRESMAG: units = duGAMMAS; break;
    case dtOBSGRAV:
    case dtFREEAIR: units = duMGALS; break;
    default: break;
    }
    return true;
}

// One pass over the main data's shapes for the range of the values in
// tenths (and the identifier list of an identifier field).
void scan_value_range(BathyraState& st, const DataDescriptor& desc, shapeio::FieldType fieldType, TdataType code)
{
    const std::int32_t scale = st.data.valueScale;
    // The limits start beyond each other, so the first counted value sets both. For identifiers v
    // lives across shapes as a running count, so it must be declared outside the loop.
    std::int32_t lo = 999999999, hi = -999999999, v = 0;
    const Shapefile& file = *desc.shapes;
    if (desc.valueField >= 0 && !file.has_table())
        throw MyException("The attribute table of the shape file cannot be read");
    NullShapeNote nulls("DEBUG Null shape found!");
    for (int s = 0; s < desc.shapes->shapeCount; ++s) {
        const Shape obj = read_data_shape(file, s);
        if (obj.is_null()) {
            nulls.found();
            continue;
        }
        // With z each vertex has its own value; an attribute is the same for the whole shape.
        // Going by vertex means a shape without vertices, which yields no records, does not widen
        // the range.
        for (int k = 0; k < obj.vertices(); ++k) {
            bool counts = true;
            if (desc.valueField == -1) {
                double z = obj.z[k];
                counts = z > zNoValue;
                if (counts) v = scaled(z, scale);
            } else if (fieldType == shapeio::FieldType::Number) {
                // A shape the table holds no value for (past its end, or
                // a null entry) does not count.
                const std::optional<double> d = read_double_attribute(file, s, desc.valueField);
                counts = d && *d > zNoValue;
                if (counts) v = scaled(*d, scale);
            } else if (fieldType == shapeio::FieldType::Integer) {
                const std::optional<std::int32_t> n = read_integer_attribute(file, s, desc.valueField);
                counts = n && *n > st.units.shpNoValue;
                if (counts) v = scaled_int(*n, scale);
            } else if (fieldType == shapeio::FieldType::Text && is_identifier(code)) {
                // Each new identifier raises v by 100, so three distinct ids give a range of 100
                // to 300. That is the range the plot pass produces from list positions, whatever
                // order the ids were met in.
                const std::string text = read_text_attribute(file, s, desc.valueField);
                if (text.empty()) counts = false;
                else if (st.idList.insert(text).second)
                    v += 100;
            }
            if (counts) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    if (lo == 999999999 || hi == -999999999)
        throw MyException("Sorry, there are no " + st.data.paramName + " data values in this shape file!");
    // Rounds outward from hundredths to tenths so that no value falls outside the range: 1234
    // gives 123 as the lower and 124 as the upper limit, -1234 gives -124 and -123. Integer
    // division truncates toward zero, hence the separate cases by sign.
    std::int32_t loT = lo < 0 ? (lo - 9) / 10 : lo / 10;
    std::int32_t hiT = hi >= 0 ? (hi + 9) / 10 : hi / 10;
    // A file with a single value would give an empty range; 1230 throughout becomes 123 to 133.
    if (loT == hiT) hiT += 10;
    st.data.extent.minTenths = loT;
    st.data.extent.maxTenths = hiT;
}

}  // namespace

bool read_shapefile_fields(BathyraState& st, DataDescriptor& desc, bool reference, ShapeDialogs& dialogs)
{
    if (!desc.shapes) throw MyException("Shape file is not open");
    const std::optional<std::string> chosen = choose_field(desc, reference, dialogs);
    if (!chosen) return false;
    const std::string& item = *chosen;
    const shapeio::FieldType fieldType = resolve_field(desc, item);
    // Set before the units question, whose label shows the caption, and before the range pass,
    // whose error message names the parameter.
    if (!reference) {
        st.data.paramName = item;
        st.plot.paramCaption = item;
    }
    TdataType code = dtNONE;
    if (!choose_field_parameter(item, fieldType, dialogs, code)) return false;
    if (!take_shape_units(st, code, item, reference, dialogs)) return false;
    if (reference) return true;

    // Main data: one pass over the shapes for the range (and the ids).
    try {
        scan_value_range(st, desc, fieldType, code);
    } catch (const std::exception& e) {
        // A failed range pass, including one that finds no values, is reported here and answered
        // with false. Exceptions from the earlier steps go on to the caller.
        beep();
        error_box(std::string("ERROR in preliminary Shape File Read") + CRLF + message_of(e));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- plot pass

ShapeRecordReader::ShapeRecordReader(const DataDescriptor& desc, TdataFormat format, std::int32_t valueScale,
                                     std::int32_t noValue, const IdList* ids, bool reference)
    : desc_(desc), scale_(valueScale), noValue_(noValue), ids_(ids), reference_(reference),
      points_(is_point_shape(format))
{
    // The descriptor is held by reference and the identifier list by pointer, so both must outlive
    // the reader. The later methods use the shapes without testing them again.
    if (!desc_.shapes || !desc_.shapes->is_open()) throw MyException("Shape file is not open");
    if (desc_.valueField >= 0 && !desc_.shapes->has_table())
        throw MyException("The attribute table of the shape file cannot be read");
}

// Answers the scaled value and marks in `code` whether there is one: 711 becomes 9711 when there
// is none. The code is what tells, since a z or number that marks no value is still scaled and
// returned like any other. A feature code from the file survives in z and numeric fields, but text
// fields replace it.
std::int32_t ShapeRecordReader::value_of(int s, double z, std::int16_t& code)
{
    const Shapefile& file = *desc_.shapes;
    const shapeio::FieldType type = desc_.fieldPosition >= 0
                                        ? desc_.shapes->fields[static_cast<std::size_t>(desc_.fieldPosition)].type
                                        : shapeio::FieldType::Number;
    if (desc_.valueField == -1) {
        if (!(z > zNoValue) && code == 711) code = 9711;
        return scaled(z, scale_);
    }
    // A shape the table holds no value for (past its end, or a null entry)
    // is a record without value rather than a made-up 0.
    if (type == shapeio::FieldType::Number) {
        const std::optional<double> d = read_double_attribute(file, s, desc_.valueField);
        if (!d) return no_value(code);
        if (!(*d > zNoValue) && code == 711) code = 9711;
        return scaled(*d, scale_);
    }
    if (type == shapeio::FieldType::Integer) {
        const std::optional<std::int32_t> n = read_integer_attribute(file, s, desc_.valueField);
        if (!n) return no_value(code);
        if (*n < -999998 && code == 711) code = 9711;
        return scaled_int(*n, scale_);
    }
    if (type == shapeio::FieldType::Text) {
        const std::string text = read_text_attribute(file, s, desc_.valueField);
        if (text.empty()) {
            code = 9711;
            return noValue_;
        }
        // Vertices of one shape share their text, so the lookup is done only when the text differs
        // from the last one.
        if (!reference_ && ids_ && (!haveLastId_ || text != lastId_)) {
            if (!positions_) positions_.emplace(*ids_);
            const std::int32_t p = positions_->position(text);
            if (p < 0)
                throw MyException("Program Error, Unable to find Id:" + text +
                                  " at ndx_id= " + std::to_string(ids_->size()));
            lastPos_ = p;
            lastId_ = text;
            haveLastId_ = true;
        }
        code = 711;
        // Position 0 gives 100 and position 4 gives 500. Without a lookup, as for reference data,
        // the position stays 0 and every text gives 100.
        return (lastPos_ + 1) * 100;
    }
    // A logical or unreadable field carries no value: the vertex is a record
    // without value rather than a made-up number.
    code = 9711;
    return noValue_;
}

std::int32_t ShapeRecordReader::no_value(std::int16_t& code) const
{
    // A hydrographic feature stays a feature, as with the no-value number.
    if (code == 711) code = 9711;
    return noValue_;
}

bool ShapeRecordReader::next_block(std::vector<TplottedRecord>& block)
{
    block.clear();
    while (next_ < desc_.shapes->shapeCount) {
        const Shape obj = read_data_shape(*desc_.shapes, next_);
        const int n = obj.vertices();
        // Must come before the room test below: a shape larger than a whole block would never fit,
        // and each call would return true with an empty block without moving on.
        if (n > shapeBlockVertices)
            throw MyException(points_ ? "Stop, Program cannot handle shapes with more than " +
                                            std::to_string(shapeBlockVertices) + " verticies!"
                                      : "Stop, Program not setup to handle shapes with more than " +
                                            std::to_string(shapeBlockVertices) + " verticies!");
        // The shape counter has not advanced yet, so nothing is lost: after 60000 vertices, a
        // shape of 50000 opens the next block.
        if (static_cast<int>(block.size()) + n > shapeBlockVertices) return true;  // read again next block
        const int s = next_++;
        std::int16_t carto = 711;
        if (points_ && desc_.cartoField >= 0 && desc_.shapes->has_table()) {
            const std::string t = read_text_attribute(*desc_.shapes, s, desc_.cartoField);
            std::int32_t c = 0;
            // Blank or non-numeric text, 0 and anything from 999 up leave the plain code 711.
            if (parse_int(trim(t), c) && c >= 1 && c < 999) carto = static_cast<std::int16_t>(c);
        }
        for (int k = 0; k < n; ++k) {
            TplottedRecord r;
            // All vertices of a shape carry its number, counted from 1, so a record number names a
            // shape and not a vertex.
            r.numread = s + 1;
            r.lat = saturate_round(obj.y[k] * 1e6);
            r.lon = fold_longitude_micro(saturate_round(obj.x[k] * 1e6));
            r.type_ccode = carto;
            // Comes after the code is set, because the call reads and may change it.
            r.depth = value_of(s, obj.z[k], r.type_ccode);
            // Polyline vertices are numbered from 1 within their shape. The field has 16 bits, so
            // vertex 40000 keeps 32767 instead of turning negative.
            if (!points_) r.ident = static_cast<std::int16_t>(std::min(k + 1, 32767));
            block.push_back(std::move(r));
        }
    }
    // A last, partly filled block still answers true; the call after it finds nothing and answers
    // false.
    return !block.empty();
}

}  // namespace marvik::bathyra
