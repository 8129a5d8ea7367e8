/*
 * Turns a track record into the texts of an editor's fields and back, and carries out the editor's
 * actions on the primary records. The *_text helpers format stored integers, and the read_*
 * helpers check typed text and scale it back; in dates, times, measured values and quality codes a
 * blank stands for no data. An EditorSession holds copies of one record, while the lasting state
 * is the record store and the edit buffer in TrakoraState. The actions have to keep session, store
 * and buffer in agreement, so their order of copying, buffering and storing matters.
 */
#include "programs/trakora/engine/record_fields.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/track_values.h"

#include <cmath>
#include <limits>

namespace marvik::trakora {

namespace {

std::string two(int v) { return v < 10 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v); }

// Minutes or seconds in shortest form, "0" in front of a single digit.
std::string sixty(double v)
{
    std::string t = format_general(v);
    // A lone digit or a point in second place means a value below ten: 7 becomes "07" and 7.25
    // becomes "07.25". read_time asks for both digits, so a shown time can be read again.
    if (t.size() == 1 || (t.size() > 1 && t[1] == '.')) t = "0" + t;
    return t;
}

std::string value_text(std::int32_t v) { return v == noDataInteger ? std::string() : hundredths_text(v); }
std::string small_text(std::int16_t v) { return v == noDataSmallInt ? std::string() : hundredths_text(v); }
std::string code_text(std::int8_t v) { return v == noDataShortInt ? std::string() : std::to_string(v); }

// A decimal number typed into a field; infinities and NaN are no numbers.
double typed_number(const std::string& t)
{
    const double v = number_of(t);
    if (!std::isfinite(v)) throw not_a_number(t);
    return v;
}

// Stores typed units as whole hundredths: "123.45" gives 12345.
std::int32_t read_value(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty()) return noDataInteger;
    // Beyond the no-data value the record cannot hold it, and the save
    // would write it as an empty field.
    const double v = typed_number(t) * 100.0;
    // The bound is strict, so a number of the no-data value's own magnitude is refused as well.
    if (!(std::fabs(v) < -static_cast<double>(noDataInteger))) throw MyException("Stop! Value out of range: " + t);
    return round_to_int32(v);
}

std::int16_t read_small(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty()) return noDataSmallInt;
    const std::int32_t v = round_to_int32(typed_number(t) * 100.0);
    // The lower bound shuts out noDataSmallInt itself, so a typed number cannot turn into a blank.
    // At the top "327.67" gives 32767 and fits, while "327.68" gives 32768 and is refused before
    // the cast.
    if (v <= noDataSmallInt || v > std::numeric_limits<std::int16_t>::max())
        throw MyException("Value out of range: " + t);
    return static_cast<std::int16_t>(v);
}

std::int8_t read_code(const std::string& text, const char* name)
{
    const std::string t = trim(text);
    if (t.empty()) return noDataShortInt;
    const int v = integer_of(t);
    if (v < 1 || v > 6) throw MyException(std::string(name) + " Quality Code ERROR, must be between 1 and 6, or blank");
    return static_cast<std::int8_t>(v);
}

// Whether t[from..from+n) are all digits.
bool digits(const std::string& t, std::size_t from, std::size_t n)
{
    // Tested first so that the loop cannot read past the end of t.
    if (t.size() < from + n) return false;
    for (std::size_t i = from; i < from + n; ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// Two digits, then optionally a point and decimals, to the end of t.
bool two_digits_and_decimals(const std::string& t, std::size_t from)
{
    if (!digits(t, from, 2)) return false;
    if (t.size() == from + 2) return true;
    // No decimals after the point pass too, so "05." is accepted, but a third digit before the
    // point is not.
    return t[from + 2] == '.' && digits(t, from + 3, t.size() - from - 3);
}

std::int32_t read_date(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty()) return noDataInteger;
    if (t.size() != 10 || t[4] != '/' || t[7] != '/' || !digits(t, 0, 4) || !digits(t, 5, 2) || !digits(t, 8, 2))
        throw MyException("Date format ERROR, must be YYYY/MM/DD no spaces, or blank");
    const int year = integer_of(t.substr(0, 4)), month = integer_of(t.substr(5, 2)), day = integer_of(t.substr(8, 2));
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes monthDays. February has 29 days there, and the
    // leap-year test then refuses 2003/02/29 but not 2004/02/29. Years from 1000 up keep four
    // digits in date_text, which does not pad them.
    if (year < 1000 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] ||
        (month == 2 && day == 29 && !is_leap_year(year)))
        throw MyException("Stop! Date is not a day of the calendar: " + t);
    // Packed as YYYYMMDD: 2004/02/29 gives 20040229.
    return year * 10000 + month * 100 + day;
}

// Packs a time into one integer with the hours in the millions, the layout time77_text and
// time88_text take apart. The shape is checked before the ranges, so the pieces converted are
// known to be digits.
std::int32_t read_time(const std::string& text, bool mag88)
{
    const std::string t = trim(text);
    if (t.empty()) return noDataInteger;
    if (!mag88) {
        // HH:MM.mmmm: the minutes need both digits, or "07:5" would read as 00:75.
        if (!digits(t, 0, 2) || t.size() < 3 || t[2] != ':' || !two_digits_and_decimals(t, 3))
            throw MyException("Time format ERROR, must be HH:MM.mmmm no spaces, or blank");
        if (integer_of(t.substr(0, 2)) > 23 || integer_of(t.substr(3, 2)) > 59)
            throw MyException("Stop! Time out of range, hours 00 to 23 and minutes 00 to 59: " + t);
        // Without the colon the text reads HHMM.mmmm: "07:05.5" becomes 705.5 and is stored as
        // 7055000.
        return round_to_int32(number_of(t.substr(0, 2) + t.substr(3)) * 10000.0);
    }
    if (!digits(t, 0, 2) || t.size() < 6 || t[2] != ':' || !digits(t, 3, 2) || t[5] != ':' ||
        !two_digits_and_decimals(t, 6))
        throw MyException("Time format ERROR, must be HH:MM:SS.ss no spaces, or blank");
    if (integer_of(t.substr(0, 2)) > 23 || integer_of(t.substr(3, 2)) > 59 || integer_of(t.substr(6, 2)) > 59)
        throw MyException("Stop! Time out of range, hours 00 to 23, minutes and seconds 00 to 59: " + t);
    // Without the colons the text reads HHMMSS.ss: "07:05:09.25" becomes 70509.25 and is stored as
    // 7050925.
    return round_to_int32(number_of(t.substr(0, 2) + t.substr(3, 2) + t.substr(6)) * 100.0);
}

std::int32_t read_position(const std::string& text, double limit, const char* name)
{
    const std::string t = trim(text);
    const double v = typed_number(t);
    if (v < -limit || v > limit)
        throw MyException(std::string("Stop! ") + name + " must be between " + format_general(-limit) + " and " +
                          format_general(limit) + ": " + t);
    // Kept in millionths of a degree: 48.5 is stored as 48500000.
    return round_to_int32(v * 1e6);
}

// A TAB would split the saved line into other columns.
std::string read_id(const std::string& text, const char* name)
{
    const std::string t = trim(text);
    if (t.find('\t') != std::string::npos)
        throw MyException(std::string("Stop! ") + name + " may not hold a TAB character");
    return t;
}

}  // namespace

std::string date_text(std::int32_t date)
{
    if (date == noDataInteger) return {};
    return std::to_string(date / 10000) + "/" + two((date % 10000) / 100) + "/" + two(date % 100);
}

std::string time77_text(std::int32_t time)
{
    if (time == noDataInteger) return {};
    return two(time / 1000000) + ":" + sixty((time % 1000000) / 10000.0);
}

std::string time88_text(std::int32_t time)
{
    if (time == noDataInteger) return {};
    // 7050925 splits into 7, then 50925 / 10000 = 5, then 925 / 100.0 = 9.25, shown as
    // "07:05:09.25".
    return two(time / 1000000) + ":" + two((time % 1000000) / 10000) + ":" + sixty((time % 10000) / 100.0);
}

// These texts serve for more than display: editor_accept builds them again from the session's
// record to find which fields the user changed. Fields of the other format stay empty.
EditorFields fill_components(const TplotData7788& r, bool mag88)
{
    EditorFields f;
    f.recNum = std::to_string(r.numread);
    f.survId = r.survid;
    f.date = date_text(r.date);
    f.time = mag88 ? time88_text(r.time) : time77_text(r.time);
    f.lat = format_general(r.lat / 1e6);
    f.lon = format_general(r.lon / 1e6);
    f.totField1 = value_text(r.mag_tot1);
    f.totField2 = value_text(r.mag_tot2);
    f.resField = value_text(r.mag_res);
    f.diurnal = small_text(r.mag_dicorr);
    if (mag88) {
        f.declination = small_text(r.mag_declin);
        f.inclination = small_text(r.mag_inclin);
        f.horizontal = value_text(r.mag_horiz());
        f.xNorth = value_text(r.mag_x_nrth());
        f.yEast = value_text(r.mag_y_east());
        f.zVert = value_text(r.mag_z_vert());
    } else {
        f.uncDepth = value_text(r.unc_depth());
        f.corrDepth = value_text(r.corr_depth());
        f.gravObs = value_text(r.gra_obs());
        f.freeAir = value_text(r.freeair());
        f.bathQual = code_text(r.bat_qualco);
        f.gravQual = code_text(r.gra_qualco);
    }
    f.lineId = r.lineid;
    f.pointId = r.pointid;
    f.navQual = code_text(r.nav_qualco);
    f.magQual = code_text(r.mag_qualco);
    return f;
}

// Reads into a copy that is stored in `rec` only at the end, so an exception from a reader leaves
// `rec` alone. The reading order decides which of several bad fields is reported.
void fetch_components(const EditorFields& f, TplotData7788& rec, bool mag88, const EditorFields* shown)
{
    TplotData7788 r = rec;
    // A field left as it was shown keeps the record's value; what the user
    // typed is read and checked.
    auto take = [&](std::string EditorFields::*field, auto& target, auto read) {
        // An untouched field skips its checks too, so a value its reader would refuse survives: a
        // quality code of 9 shows as "9" and stays 9 until the user changes the text.
        if (shown && f.*field == shown->*field) return;
        target = read(f.*field);
    };
    using F = EditorFields;
    // Record number and survey id are read whether or not their texts changed.
    r.numread = integer_of(trim(f.recNum));
    r.survid = trim(f.survId);
    take(&F::date, r.date, read_date);
    take(&F::time, r.time, [&](const std::string& t) { return read_time(t, mag88); });
    take(&F::lat, r.lat, [](const std::string& t) { return read_position(t, 90.0, "Latitude"); });
    take(&F::lon, r.lon, [](const std::string& t) { return read_position(t, 180.0, "Longitude"); });
    // The other format's fields are left out, since without `shown` their empty texts would be
    // read as no data.
    if (mag88) {
        take(&F::totField1, r.mag_tot1, read_value);
        take(&F::totField2, r.mag_tot2, read_value);
        take(&F::resField, r.mag_res, read_value);
        take(&F::declination, r.mag_declin, read_small);
        take(&F::inclination, r.mag_inclin, read_small);
        take(&F::horizontal, r.mag_horiz(), read_value);
        take(&F::xNorth, r.mag_x_nrth(), read_value);
        take(&F::yEast, r.mag_y_east(), read_value);
        take(&F::zVert, r.mag_z_vert(), read_value);
        take(&F::diurnal, r.mag_dicorr, read_small);
    } else {
        take(&F::uncDepth, r.unc_depth(), read_value);
        take(&F::corrDepth, r.corr_depth(), read_value);
        take(&F::totField1, r.mag_tot1, read_value);
        take(&F::totField2, r.mag_tot2, read_value);
        take(&F::resField, r.mag_res, read_value);
        take(&F::diurnal, r.mag_dicorr, read_small);
        take(&F::gravObs, r.gra_obs(), read_value);
        take(&F::freeAir, r.freeair(), read_value);
    }
    take(&F::lineId, r.lineid, [](const std::string& t) { return read_id(t, "Line Id"); });
    take(&F::pointId, r.pointid, [](const std::string& t) { return read_id(t, "Point Id"); });
    take(&F::navQual, r.nav_qualco, [](const std::string& t) { return read_code(t, "Nav"); });
    if (!mag88) take(&F::bathQual, r.bat_qualco, [](const std::string& t) { return read_code(t, "Bathy"); });
    take(&F::magQual, r.mag_qualco, [](const std::string& t) { return read_code(t, "Mag"); });
    if (!mag88) take(&F::gravQual, r.gra_qualco, [](const std::string& t) { return read_code(t, "Grav"); });
    rec = r;
}

EditorSession session_for_primary(const TrakoraState& st, std::int32_t i)
{
    EditorSession s;
    s.recIndex = i;
    s.current = s.before = st.primary.recs.record(static_cast<std::size_t>(i));
    if (s.current.edit_code == 1) {
        const TplotData7788* e = edited_original(st, i);
        if (!e) throw MyException("Program Error: Rec Edited, but Original Not Found: " + std::to_string(i + 1));
        s.original = *e;
        // The pixel position belongs to the map as it is now, so it comes from the current record
        // and not from the buffered one.
        s.original.x = s.current.x;
        s.original.y = s.current.y;
    } else {
        s.original = s.current;
        // Code 0 keeps a deleted record's -1 out of the original, and makes editor_revert ask
        // carter_code for the code to restore.
        s.original.edit_code = 0;
    }
    return s;
}

EditorSession session_for_reference(const TrakoraState& st, std::int32_t i)
{
    EditorSession s;
    s.recIndex = i;
    s.reference = true;
    // The editor actions do nothing for a reference session, so one record serves for all three
    // copies.
    s.current = s.before = s.original = st.reference.recs.record(static_cast<std::size_t>(i));
    return s;
}

namespace {

TplotData7788 record_of(const TrakoraState& st, const EditorSession& s)
{
    return st.primary.recs.record(static_cast<std::size_t>(s.recIndex));
}

void put_record(TrakoraState& st, const EditorSession& s, const TplotData7788& r)
{
    st.primary.recs.set(static_cast<std::size_t>(s.recIndex), r);
}

}  // namespace

void editor_delete(TrakoraState& st, EditorSession& s)
{
    if (s.reference) return;
    s.before = s.current;
    // Stored before the deletion because delete_record copies the stored record into the edit
    // buffer, and undeleting takes the edit code from that copy.
    put_record(st, s, s.current);
    delete_record(st, s.recIndex);
    // A deleted record no longer counts as changed. Undeleting finds code 1 in the buffer's copy
    // and takes the edit up again.
    if (s.before.edit_code == 1) remove_edited_orig(st, s.recIndex);
    s.current = record_of(st, s);
    st.log_text("  Deleted Rec Num: " + std::to_string(s.recIndex + 1) + CRLF);
}

void editor_undelete(TrakoraState& st, EditorSession& s)
{
    const auto at = static_cast<std::size_t>(s.recIndex);
    // The store's code decides, not the session's, because a polygon may have deleted the record
    // or brought it back since the session was filled.
    if (s.reference || st.primary.recs[at].edit_code != -1) return;
    undelete_record(st, s.recIndex);
    // Known only once undelete_record has run. It replaces the code in `before`, which is -1 when
    // the session was opened on a record already deleted.
    const std::int8_t code = st.primary.recs[at].edit_code;
    s.current = s.before;
    s.current.edit_code = code;
    put_record(st, s, s.current);
    st.log_text("  Un-Deleted Rec Num: " + std::to_string(s.recIndex + 1) + CRLF);
}

bool editor_accept(TrakoraState& st, EditorSession& s, const EditorFields& f, bool mag88, std::string& error)
{
    if (s.reference) return false;
    TplotData7788 next = s.current;
    try {
        const EditorFields shown = fill_components(s.current, mag88);
        fetch_components(f, next, mag88, &shown);
    } catch (const std::exception& e) {
        error = message_of(e);
        return false;
    }
    s.before = s.current;
    // A record number typed into the editor is dropped here; the record keeps the one it had.
    next.numread = s.current.numread;
    next.x = s.current.x;
    next.y = s.current.y;
    next.edit_code = 1;
    // Has to run before put_record: it copies the record out of the store, which would by then
    // hold the edited values.
    add_edited_orig(st, s.recIndex);  // the record as it was before this edit
    st.log_text("  Edited Rec Num: " + std::to_string(s.recIndex + 1) + CRLF);
    s.current = next;
    put_record(st, s, next);
    return true;
}

void editor_revert(TrakoraState& st, EditorSession& s)
{
    if (s.reference) return;
    TplotData7788 orig = s.original;
    // Number and pixel position stay those of the current record; only the other values go back.
    orig.numread = s.current.numread;
    orig.x = s.current.x;
    orig.y = s.current.y;
    // Back to the record as it was before its first edit: a depth Carter's
    // correction set then comes back with its code.
    if (orig.edit_code != 63 && orig.edit_code != 97) orig.edit_code = st.carter_code(s.recIndex, orig);
    s.current = s.before = orig;
    // Buffer and store have to change together: a stored code of 1 without a buffer entry makes
    // session_for_primary raise.
    remove_edited_orig(st, s.recIndex);
    st.log_text("  Edit(s) Reverted to Orig. Rec Num: " + std::to_string(s.recIndex + 1) + CRLF);
    put_record(st, s, orig);
}

EditorSession session_for(const TrakoraState& st, std::int32_t i, bool reference)
{
    return reference ? session_for_reference(st, i) : session_for_primary(st, i);
}

// Points into the store and not at the session's copy, so the caller sees the present pixel
// position. The pointer is good only while the record list stays as it is.
const TplotValues7788* editor_record(const TrakoraState& st, const EditorSession& s)
{
    if (s.reference && !st.referenceShown) return nullptr;
    return &st.file(s.reference).recs[static_cast<std::size_t>(s.recIndex)];
}

}  // namespace marvik::trakora
