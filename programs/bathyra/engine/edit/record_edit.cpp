#include "programs/bathyra/engine/edit/record_edit.h"
#include "programs/bathyra/engine/edit/editing_refusal.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "formats/hyd93/hyd93.h"
#include "programs/bathyra/engine/edit/identify.h"
#include "programs/bathyra/engine/edit/polygons.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace marvik::bathyra {

namespace {

constexpr const char* sep = " | ";

bool with_survid(TdataFormat f) { return f == dfA93 || f == dfA77 || f == dfM77T || f == dfM88T; }
bool m77t_like(TdataFormat f) { return f == dfM77T || f == dfM88T; }
bool hyd93(TdataFormat f) { return f == dfA93 || f == dfB93; }
// Values kept to hundredths; the other formats keep tenths of the unit.
bool hundredths(TdataFormat f) { return f == dfXYA || f == dfXYD || f == dfXYS || f == dfXYI; }

[[noreturn]] void refuse(const std::string& message) { throw MyException(message); }

void refuse_uneditable(TdataFormat f)
{
    if (std::string why = editing_refusal(f); !why.empty()) refuse(why);
    const bool editable = hyd93(f) || f == dfA77 || m77t_like(f) || is_xyz_format(f) || is_data_grid(f);
    if (!editable) refuse("Sorry, Cannot Edit/Add/Delete \"Other\" File Format at this time!");
}

std::string lat_text(std::int32_t lat) { return format_fixed_sig(lat / 1e6, 8, 6); }
std::string lon_text(std::int32_t lon) { return format_fixed_sig(fold_longitude_micro(lon) / 1e6, 9, 6); }

// A value without value written so that the edit reads it back as one: the
// formats that keep tenths recognise "-99999" (their own missing value would
// otherwise read as -10000.0 and be stored as a real value). MGD77T and
// MAG88T values keep hundredths and show them all: a value shown cut short
// would look as if the user had changed it.
std::string value_text(const BathyraState& st, TdataFormat f, const TplottedRecord& r)
{
    const std::int32_t depth = r.depth;
    if (m77t_like(f)) {
        // Whether the record has a value is its own to say: a real value may
        // be the number that marks none (a depth of 9999.99 m).
        if (r.noValue) return {};
        return tidy_number_str(format_fixed_sig(depth / 100.0, 15, 2), true, true);
    }
    if (hundredths(f)) return format_fixed_sig(depth / 100.0, 8, 2);
    if ((f == dfA77 || hyd93(f)) && (r.noValue || depth == st.units.noValue)) return "-99999";
    return format_fixed_sig(depth / 100.0, 7, 1);
}

std::string code_text(int code, bool emptyFor9)
{
    return emptyFor9 && code == 9 ? std::string() : std::to_string(code);
}

std::vector<std::string> cut_fields(const std::string& text)
{
    std::vector<std::string> f;
    const std::string s = text + "|";
    std::size_t p = 0;
    for (std::size_t c; (c = s.find('|', p)) != std::string::npos; p = c + 1) f.push_back(s.substr(p, c - p));
    return f;
}

const std::string& field(const std::vector<std::string>& f, std::size_t i)
{
    static const std::string none;
    return i < f.size() ? f[i] : none;
}

double float_field(const std::string& raw)
{
    const std::string t = trim(raw);
    double v = 0;
    if (!parse_double(t, v) || !std::isfinite(v)) refuse("'" + t + "' is not a valid floating point value");
    return v;
}

std::int32_t scaled(double v, double factor)
{
    std::int64_t n = 0;
    if (!round_half_even(v * factor, n) || n < INT32_MIN || n > INT32_MAX)
        refuse("Value out of range: " + format_general(v));
    return static_cast<std::int32_t>(n);
}

// round(v x 10) x 10: the value in tenths of its unit, stored in hundredths.
std::int32_t tenths_value(double v)
{
    std::int64_t n = 0;
    if (!round_half_even(v * 10.0, n) || n * 10 < INT32_MIN || n * 10 > INT32_MAX)
        refuse("Value out of range: " + format_general(v));
    return static_cast<std::int32_t>(n * 10);
}

// The typed value of a record in hundredths of its unit, or `noValue` with
// `none` set. A record without value is typed as the box shows one: an
// empty field in MGD77T and MAG88T, a text beginning "-99999" in the formats
// that keep tenths (HYD93 and MGD77 hold no real value that far down).
// Anything else is the number typed, whatever digits it has: a magnetic
// field of 49999.99 nT or a depth of 9999.99 m is a value, even where its
// number is the one that marks none.
std::int32_t typed_value(const BathyraState& st, TdataFormat f, const std::string& raw, bool& none)
{
    const std::string t = trim(raw);
    none = false;
    if (hundredths(f)) return scaled(float_field(t), 100.0);
    if (m77t_like(f)) {
        none = t.empty();
        return none ? st.units.noValue : scaled(float_field(t), 100.0);
    }
    none = t.compare(0, 6, "-99999") == 0;
    if (none) return st.units.noValue;
    const std::int32_t v = tenths_value(float_field(t));
    // The HYD93 field's own missing depth typed as a number.
    none = hyd93(f) && v == hyd93::valueScale * hyd93::noDepth;
    return none ? st.units.noValue : v;
}

// The code of a record of the MGD77 family by whether it has a value.
std::int16_t family_code(bool none) { return static_cast<std::int16_t>(none ? 9711 : 711); }

std::string survid_field(const std::vector<std::string>& f)
{
    std::string id = trim(field(f, 0));
    if (id.empty()) refuse("ERROR: Empty Survey-Id");
    if (id.find(' ') != std::string::npos) refuse("ERROR: No Spaces allowed within Survey-Id");
    return id;
}

// Latitude and longitude in degrees to micro-degrees; a longitude beyond
// +-180 degrees is brought back by 360. A position no file can hold is
// refused rather than stored.
void position_fields(const std::string& latRaw, const std::string& lonRaw, std::int32_t& lat, std::int32_t& lon)
{
    const double la = float_field(trim_right(latRaw));
    const double lo = float_field(trim_right(lonRaw));
    if (la < -90.0 || la > 90.0) refuse("ERROR: Latitude must be between -90 and 90");
    if (lo < -360.0 || lo > 360.0) refuse("ERROR: Longitude must be between -360 and 360");
    lat = scaled(la, 1e6);
    lon = scaled(lo, 1e6);
    if (lon > deg180) lon -= deg360;
    else if (lon < -deg180)
        lon += deg360;
}

// A whole number from a field; false when the field holds none.
bool int_field(const std::string& raw, std::int32_t& out) { return parse_int(trim(raw), out); }

// A quality code: empty means 9 (unspecified).
std::int32_t quality_field(const std::string& raw, bool explicitNineRefused, bool (*allowed)(std::int32_t),
                           const std::string& message)
{
    std::string t = trim(raw);
    if (t.empty()) return 9;
    if (explicitNineRefused && t == "9") t = "99";  // only a blank field means "unspecified"
    std::int32_t n = 0;
    if (!parse_int(t, n) || !allowed(n)) refuse(message);
    return n;
}

bool nav_a77(std::int32_t n) { return n == 5 || n == 6 || n == 9; }
bool code_m77t(std::int32_t n) { return (n >= 1 && n <= 6) || n == 9; }

bool is_depth_param(TdataType t) { return t == dtTOPO || t == dtTTIME || t == dtBATHY; }

TplottedRecord* plotted(BathyraState& st, std::int32_t index)
{
    if (!st.plotted.holds(index)) return nullptr;
    return &st.plotted.numbered(index);
}

void ensure_arrays(BathyraState& st)
{
    if (!st.editLog.reserved() || !st.editLog.added.reserved()) st.size_arrays();
}

}  // namespace

bool save_changes_offered(const BathyraState& st)
{
    const QcInForce& q = st.qcInForce;
    return edits_to_save(st) || st.polygons.applied() || (q.qcEnabled && (q.qcFixFormat || q.qcCorrectDepths));
}

EditText record_to_edit_text(const BathyraState& st, const MapState& map, std::int32_t index, int x, int y)
{
    const TdataFormat f = st.data.format;
    refuse_uneditable(f);
    const bool idParam = is_identifier_param(st.data.type);
    EditText e;
    std::vector<std::string> fields;
    const bool fresh = index == 0;
    TplottedRecord r;
    if (fresh) {
        r.survid = " ";
        r.lat = map.y_to_lat(y);
        r.lon = map.x_to_lon(x);
        r.type_ccode = 711;
        r.ident = 9;
        r.ident2 = 9;
    } else {
        if (!st.plotted.holds(index)) refuse("No record is identified");
        r = st.plotted.numbered(index);
    }
    const std::string value = fresh ? "   " : value_text(st, f, r);
    const std::string type = fresh ? "0" : std::to_string(r.type_ccode / 1000);
    const std::string code = fresh ? "711" : format_int(r.type_ccode % 1000, 0, 3);
    if (is_data_grid(f)) {
        e.text = " " + value + " ";
        e.hint = "Depth";
    } else if (f == dfB93) {
        fields = {lat_text(r.lat), lon_text(r.lon), value, type, code};
        e.hint = "Lat  Lon  Depth  Type  CartoCode";
    } else if (f == dfA93) {
        fields = {r.survid, lat_text(r.lat), lon_text(r.lon), value, type, code};
        e.hint = "Surv-Id  Lat  Lon  Depth  Type  CartoCode";
    } else if (f == dfA77) {
        fields = {r.survid, lat_text(r.lat), lon_text(r.lon), value, code_text(r.ident2, false)};
        e.hint = "Surv-Id  Lat  Lon  Value  Nav-Qual-Code";
    } else if (m77t_like(f) && idParam) {
        fields = {r.survid, lat_text(r.lat), lon_text(r.lon), value, code_text(r.ident2, true)};
        e.hint = "Surv-Id  Lat  Lon  LineValue  Nav-Qual-Code";
    } else if (m77t_like(f)) {
        fields = {r.survid, lat_text(r.lat),           lon_text(r.lon),
                  value,    code_text(r.ident2, true), code_text(r.ident, true)};
        e.hint = "Surv-Id  Lat  Lon  Value  Nav-Qual-Code  Data-Qual-Code";
    } else {
        fields = {lon_text(r.lon), lat_text(r.lat), value};
        e.hint = "Lon  Lat  Depth";
    }
    if (!fields.empty()) {
        e.text = fields[0];
        for (std::size_t i = 1; i < fields.size(); ++i) e.text += sep + fields[i];
    }
    if (fresh) {
        e.hint += " Insert-Before-Rec#";
        e.text += " |  EOF  ";
    }
    return e;
}

namespace {

// What an edit box's text says of a record, checked field by field.
struct TypedEdit {
    std::string survid;
    std::int32_t lat = 0, lon = 0;
    std::int32_t value = 0;
    bool noValue = false;  // the record is to have no value
    std::int16_t typeCcode = 0;
    std::int32_t nav = 0, data = 0;
    bool navChanged = false, dataChanged = false;
};

// The HYD93 record type and carto code of the fields from `at`, within the
// quality-control limits in force.
std::int16_t hyd93_type_code(const QcInForce& q, const std::vector<std::string>& fl, std::size_t at)
{
    std::int32_t type = 0, code = 0;
    if (!int_field(trim_right(field(fl, at)), type) || !((type >= 0 && type <= 3) || type == 9))
        refuse("ERROR: HYD93 Type must be between 0 and 3, or 9");
    if (!int_field(trim_right(field(fl, at + 1)), code) || !((code >= 2 && code <= 988) || code == 999))
        refuse("ERROR: Carto Code must be between 2 and 988, or 999");
    if (code == 711 && type != 0) refuse("ERROR: Carto Code 711 must have Record Type of 0");
    if (q.qcEnabled && q.qcCartoCode && code != 999 && (code < q.qcCartoCodeMin || code > q.qcCartoCodeMax))
        refuse("STOP: Carto Code is outside Quality Control Limits");
    return static_cast<std::int16_t>(code + type * 1000);
}

// The codes after the value (from field `at`): the HYD93 type and carto
// code, or the MGD77 family's code by whether a value is typed and its
// navigation and data quality codes. A quality code is checked only when
// the user typed another one: the file's own code (GMT writes 0, an MGD77
// file converted by GMT holds 1) stays as it is, whatever the editor would
// take as typed.
template <class Untouched>
void code_fields(const BathyraState& st, const TplottedRecord& rec, const std::vector<std::string>& fl, std::size_t at,
                 const Untouched& untouched, TypedEdit& e)
{
    const TdataFormat f = st.data.format;
    auto code = [&](std::size_t i, std::int32_t kept, bool explicitNineRefused, bool (*allowed)(std::int32_t),
                    const char* message, std::int32_t& out, bool& changed) {
        if (untouched(i)) {
            out = kept;
            changed = false;
            return;
        }
        out = quality_field(field(fl, i), explicitNineRefused, allowed, message);
        changed = out != kept;
    };
    if (hyd93(f)) {
        e.typeCcode = hyd93_type_code(st.qcInForce, fl, at);
    } else if (f == dfA77) {
        e.typeCcode = family_code(e.noValue);
        code(at, rec.ident2, false, nav_a77, "ERROR: Nav Qual Code must be 5 or 6 or 9", e.nav, e.navChanged);
    } else if (m77t_like(f)) {
        e.typeCcode = family_code(e.noValue);
        code(at, rec.ident2, true, code_m77t, "ERROR: Nav Qual Code must be 1 thru 6, or blank", e.nav, e.navChanged);
        if (!is_identifier_param(st.data.type))
            code(at + 1, rec.ident, true, code_m77t, "ERROR: Data Qual Code must be 1 thru 6, or blank", e.data,
                 e.dataChanged);
    }
}

// The fields of a point record's box: survey id, position, value and codes.
// `untouched(i)`: field i is as the box showed it.
template <class Untouched>
void point_fields(const BathyraState& st, const TplottedRecord& rec, const std::vector<std::string>& fl,
                  const Untouched& untouched, TypedEdit& e)
{
    const TdataFormat f = st.data.format;
    const QcInForce& q = st.qcInForce;
    std::size_t at = 0;
    if (with_survid(f)) {
        e.survid = survid_field(fl);
        at = 1;
    } else {
        e.survid.clear();
    }
    if (is_xyz_format(f)) position_fields(field(fl, at + 1), field(fl, at), e.lat, e.lon);
    else
        position_fields(field(fl, at), field(fl, at + 1), e.lat, e.lon);
    if (q.qcEnabled && q.qcLatLon && !point_in_box(q.qcLimits, e.lat, e.lon))
        refuse("STOP: Latitude/Longitude is outside Quality Control Limits");
    if (untouched(at + 2)) {
        e.value = rec.depth;
        e.noValue = rec.noValue;
    } else {
        e.value = typed_value(st, f, field(fl, at + 2), e.noValue);
    }
    code_fields(st, rec, fl, at + 3, untouched, e);
    // Depth limits say nothing about magnetics or gravity values.
    if (q.qcEnabled && q.qcDepth && !e.noValue && is_depth_param(st.data.type) &&
        (std::int64_t(e.value) < std::int64_t(q.qcDepthMin) * 100 ||
         std::int64_t(e.value) > std::int64_t(q.qcDepthMax) * 100))
        refuse("STOP: " + st.data.paramName + " is outside Quality Control Limits");
}

// The box's text read as the edit of record `rec` (plotted index `index`).
TypedEdit read_typed_edit(const BathyraState& st, const MapState& map, std::int32_t index, const TplottedRecord& rec,
                          const std::string& text)
{
    const TdataFormat f = st.data.format;
    // A value left as the box shows it is the record's own value: read
    // back from a text with fewer decimals than the file keeps, it would
    // change what the user never touched.
    const std::vector<std::string> shown = cut_fields(record_to_edit_text(st, map, index, 0, 0).text);
    const std::vector<std::string> fl = is_data_grid(f) ? std::vector<std::string>{text} : cut_fields(text);
    auto untouched = [&](std::size_t i) { return i < shown.size() && trim(field(fl, i)) == trim(shown[i]); };
    TypedEdit e;
    e.survid = rec.survid;
    e.lat = rec.lat;
    e.lon = fold_longitude_micro(rec.lon);
    e.typeCcode = rec.type_ccode;
    e.nav = rec.ident2;
    e.data = rec.ident;
    if (is_data_grid(f)) {
        // A cell kept as shown has a value when its cell has one; one typed
        // is emptied by the no-value number itself (the box shows an empty
        // cell so), which no value kept to tenths can be by chance.
        e.value = untouched(0) ? rec.depth : tenths_value(float_field(text));
        e.noValue = untouched(0) ? rec.noValue : e.value == st.units.noValue;
        e.typeCcode = static_cast<std::int16_t>(e.noValue ? 9000 + rec.type_ccode % 1000 : 711);
    } else {
        point_fields(st, rec, fl, untouched, e);
    }
    return e;
}

// Every check passed: the record takes the edit and the log gets one entry
// per changed quality code and one for the value.
void log_record_edit(BathyraState& st, const MapState& map, TplottedRecord& rec, const TypedEdit& t)
{
    const TdataFormat f = st.data.format;
    TplottedRecord entry;
    entry.numread = rec.numread;
    entry.survid = t.survid;
    entry.lat = t.lat;
    entry.lon = t.lon;
    entry.depth = t.value;
    entry.noValue = t.noValue;
    entry.type_ccode = t.typeCcode;
    rec.survid = t.survid;
    rec.type_ccode = t.typeCcode;
    rec.lat = t.lat;
    rec.lon = map.mapLimits.zero360 && t.lon < 0 ? t.lon + deg360 : t.lon;
    // One edit, one command: undo takes its entries back together.
    std::vector<TplottedRecord> entries;
    if (m77t_like(f) && t.dataChanged) {
        TplottedRecord& e = entries.emplace_back(entry);
        e.ident = static_cast<std::int16_t>(t.data);
        rec.ident = e.ident;
    }
    if ((f == dfA77 || m77t_like(f)) && t.navChanged) {
        TplottedRecord& e = entries.emplace_back(entry);
        e.ident2 = static_cast<std::int16_t>(t.nav);
        rec.ident2 = e.ident2;
    }
    if (t.value != rec.depth || t.noValue != rec.noValue || entries.empty()) {
        rec.depth = t.value;
        rec.noValue = t.noValue;
        entries.push_back(entry);
    }
    st.editLog.log(entries);
}

}  // namespace

bool apply_record_edit(BathyraState& st, const MapState& map, std::int32_t index, const std::string& text)
{
    try {
        ensure_arrays(st);
        TplottedRecord* rec = plotted(st, index);
        if (!rec) refuse("No record is identified");
        if (!st.editLog.has_room_for_edit())
            refuse(std::string("STOP! Maximum number of Edited Records reached!") + CRLF +
                   "Save Changes to File and then re-do this edit");
        refuse_uneditable(st.data.format);
        log_record_edit(st, map, *rec, read_typed_edit(st, map, index, *rec, text));
        st.edit.changes_made();
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string(message_of(e)) + CRLF + "Edit Changes not Saved!");
        return false;
    }
}

bool apply_new_record(BathyraState& st, const std::string& text)
{
    try {
        ensure_arrays(st);
        if (st.editLog.added.full())
            refuse(std::string("STOP! Maximum number of New Recs exceeded!") + CRLF +
                   "Save Changes to File and then re-do this new record");
        const TdataFormat f = st.data.format;
        refuse_uneditable(f);
        const std::vector<std::string> fl = cut_fields(text);
        TplottedRecord e;
        std::size_t at = 0;
        if (with_survid(f)) {
            e.survid = survid_field(fl);
            at = 1;
        }
        if (is_xyz_format(f)) position_fields(field(fl, at + 1), field(fl, at), e.lat, e.lon);
        else
            position_fields(field(fl, at), field(fl, at + 1), e.lat, e.lon);
        e.depth = typed_value(st, f, field(fl, at + 2), e.noValue);
        std::size_t next = at + 3;
        if (hyd93(f)) {
            std::int32_t type = 0, code = 0;
            if (!int_field(trim_right(field(fl, next)), type) || type < 0 || type > 9)
                refuse("ERROR: Record Type must be between 0 and 9");
            if (!int_field(trim_right(field(fl, next + 1)), code) || code < 0 || code > 999)
                refuse("ERROR: Carto Code must be between 0 and 999");
            e.type_ccode = static_cast<std::int16_t>(type * 1000 + code);
            next += 2;
        } else if (f == dfA77 || m77t_like(f)) {
            e.type_ccode = family_code(e.noValue);
            if (f == dfA77) {
                e.ident2 = static_cast<std::int16_t>(
                    quality_field(field(fl, next++), false, nav_a77, "ERROR: Nav Qual Code must be 5 or 6 or 9"));
            } else {
                e.ident2 = static_cast<std::int16_t>(quality_field(field(fl, next++), true, code_m77t,
                                                                   "ERROR: Nav Qual Code must be 1 thru 6, or blank"));
                e.ident = 9;
                if (!is_identifier_param(st.data.type))
                    e.ident = static_cast<std::int16_t>(
                        quality_field(field(fl, next++), true, code_m77t,
                                      "ERROR: Data Qual Code must be 1 thru 6, or blank"));
            }
        } else {
            e.type_ccode = 711;
        }
        const std::string pos = trim(field(fl, next));
        if (pos == "EOF" || pos == "eof") {
            e.numread = st.plot.fileRecordCount + 1;
        } else {
            std::int32_t n = 0;
            if (!parse_int(pos, n)) refuse("'" + pos + "' is not a valid integer value");
            if (n <= 0) refuse("ERROR: Insert-Before-Rec# field must be greater than 0");
            e.numread = n;
        }
        st.editLog.add_by_hand(e);
        st.edit.changes_made();
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string(message_of(e)) + CRLF + "New-Record not Saved!");
        return false;
    }
}

bool delete_record(BathyraState& st, std::int32_t index)
{
    try {
        ensure_arrays(st);
        TplottedRecord* rec = plotted(st, index);
        if (!rec) refuse("No record is identified");
        if (st.editLog.full())
            refuse(std::string("STOP! Maximum number of Edits reached!") + CRLF + "Save Changes to File First");
        rec->type_ccode = deleted_code(rec->type_ccode);
        if (is_data_grid(st.data.format)) {
            rec->depth = st.units.noValue;
            rec->noValue = true;
        }
        TplottedRecord e = *rec;
        e.ident = 0;
        // The plotted longitude may be shifted for a 0..360 view; the log
        // holds positions as the file does.
        e.lon = fold_longitude_micro(e.lon);
        st.editLog.remove(e);
        st.edit.changes_made();
        return true;
    } catch (const std::exception& e) {
        error_box(std::string(message_of(e)) + CRLF + "Record Not Deleted!");
        return false;
    }
}

bool undo_record(BathyraState& st, std::int32_t index)
{
    TplottedRecord* rec = plotted(st, index);
    int cancelled = 0;
    if (rec && rec->numread < 0) {
        for (std::size_t i = 0; i < st.editLog.added.entries().size(); ++i) {
            const TplottedRecord& n = st.editLog.added[i];
            if (!st.editLog.added.waiting(i) || n.survid != rec->survid || n.lat != rec->lat ||
                fold_longitude_micro(n.lon) != fold_longitude_micro(rec->lon) || n.depth != rec->depth ||
                n.type_ccode != rec->type_ccode)
                continue;
            st.editLog.undo_added(i);
            ++cancelled;
        }
    } else if (rec && rec->numread > 0) {
        cancelled = st.editLog.undo(rec->numread);
        if (cancelled) rec->type_ccode = undeleted_code(rec->type_ccode);
    }
    if (!cancelled) {
        error_box(std::string("Unable to find record to Undo.") + CRLF + "Undo Unsuccessful!");
        return false;
    }
    st.edit.changes_taken_back(save_changes_offered(st));
    return true;
}

}  // namespace marvik::bathyra
