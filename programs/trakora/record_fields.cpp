/*
 * Turns a plotted record into the editor's texts and back, and carries out the editor's actions on
 * it. Numbers are held as scaled integers with a no-data value that shows as a blank field, and
 * each reader undoes its text function. An EditorSession holds copies of one record: the current
 * values, those before the last action, and the original. Each action changes both the session and
 * the entry in primaryRecs, so the two must be kept equal; reference records can be shown but are
 * never changed.
 */
#include "programs/trakora/record_fields.h"

#include "foundation/m77t_records.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "programs/trakora/track_edit.h"
#include "programs/trakora/track_values.h"

#include <limits>

namespace marvik::trakora {

namespace {

// Pads 7 to "07"; 12 and negative values are left as they are.
std::string two(int v) { return v < 10 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v); }

// Minutes or seconds in shortest form, "0" in front of a single digit.
std::string sixty(double v)
{
    std::string t = format_general(v);
    // A dot in second place means one digit before it: 5.25 becomes "05.25", while 12.5 has '2'
    // there and is left alone. A lone "5" becomes "05".
    if (t.size() == 1 || (t.size() > 1 && t[1] == '.')) t = "0" + t;
    return t;
}

std::string value_text(std::int32_t v) { return v == noDataInteger ? std::string() : hundredths_text(v); }
std::string small_text(std::int16_t v) { return v == noDataSmallInt ? std::string() : hundredths_text(v); }
std::string code_text(std::int8_t v) { return v == noDataShortInt ? std::string() : std::to_string(v); }

std::int32_t read_value(const std::string& text)
{
    const std::string t = trim(text);
    // Blank means no data, the reverse of value_text. "123.45" gives 12345; rounding matters
    // because the product may fall just below the whole number in binary.
    return t.empty() ? noDataInteger : round_to_int32(number_of(t) * 100.0);
}

std::int16_t read_small(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty()) return noDataSmallInt;
    // Scaled in 32 bits first, so the range can be checked before narrowing: "327.67" gives 32767
    // and fits, "327.68" gives 32768 and throws. The no-data value itself is refused too, so a
    // typed number can't turn into a blank.
    const std::int32_t v = round_to_int32(number_of(t) * 100.0);
    if (v <= noDataSmallInt || v > std::numeric_limits<std::int16_t>::max())
        throw MyException("Value out of range: " + t);
    return static_cast<std::int16_t>(v);
}

std::int8_t read_code(const std::string& text, const char* name)
{
    const std::string t = trim(text);
    if (t.empty()) return noDataShortInt;
    const int v = integer_of(t);
    // Zero is refused as well; an unspecified code has to be entered as a blank.
    if (v < 1 || v > 6) throw MyException(std::string(name) + " Quality Code ERROR, must be between 1 and 6, or blank");
    return static_cast<std::int8_t>(v);
}

std::int32_t read_date(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty()) return noDataInteger;
    const std::size_t first = t.find('/');
    const std::size_t second = first == std::string::npos ? std::string::npos : t.find('/', first + 1);
    // The slashes must stand at positions 4 and 7, counted from 0. "2004/03/07" is then joined to
    // "20040307" and read as one integer.
    if (first != 4 || second != 7 || t.find(' ') != std::string::npos)
        throw MyException("Date format ERROR, must be YYYY/MM/DD no spaces, or blank");
    return integer_of(t.substr(0, 4) + t.substr(5, 2) + t.substr(t.size() - 2));
}

std::int32_t read_time(const std::string& text, bool mag88)
{
    const std::string t = trim(text);
    if (t.empty()) return noDataInteger;
    if (!mag88) {
        // A missing colon gives npos, which also differs from 2 and so is refused by the same
        // test.
        if (t.find(':') != 2 || t.find(' ') != std::string::npos)
            throw MyException("Time format ERROR, must be HH:MM.mmmm no spaces, or blank");
        // Dropping the colon makes "12:34.5678" the number 1234.5678, stored as 12345678: hours
        // times 1000000 plus minutes times 10000.
        return round_to_int32(number_of(t.substr(0, 2) + t.substr(3)) * 10000.0);
    }
    const std::size_t first = t.find(':');
    const std::size_t second = first == std::string::npos ? std::string::npos : t.find(':', first + 1);
    if (first != 2 || second != 5 || t.find(' ', 6) != std::string::npos)
        throw MyException("Time format ERROR, must be HH:MM:SS.ss no spaces, or blank");
    // "12:34:56.78" becomes 123456.78 and is stored as 12345678. The same integer means 12:34.5678
    // on the other form, so mag88 must match the record.
    return round_to_int32(number_of(t.substr(0, 2) + t.substr(3, 2) + t.substr(6)) * 100.0);
}

}  // namespace

std::string date_text(std::int32_t date)
{
    if (date == noDataInteger) return {};
    // 20040307 splits into 2004, then 307 / 100 = 3 and 7, both padded: "2004/03/07".
    return std::to_string(date / 10000) + "/" + two((date % 10000) / 100) + "/" + two(date % 100);
}

std::string time77_text(std::int32_t time)
{
    if (time == noDataInteger) return {};
    // 12345678 gives hour 12 and a rest of 345678, which over 10000 is 34.5678 minutes.
    return two(time / 1000000) + ":" + sixty((time % 1000000) / 10000.0);
}

std::string time88_text(std::int32_t time)
{
    if (time == noDataInteger) return {};
    // 12345678 gives hour 12, minute 345678 / 10000 = 34 and second 5678 / 100 = 56.78.
    return two(time / 1000000) + ":" + two((time % 1000000) / 10000) + ":" + sixty((time % 10000) / 100.0);
}

EditorFields fill_components(const TplotData7788& r, bool mag88)
{
    EditorFields f;
    f.recNum = std::to_string(r.numread);
    f.survId = r.survid;
    f.date = date_text(r.date);
    f.time = mag88 ? time88_text(r.time) : time77_text(r.time);
    // Positions are held in millionths of a degree, so 45123456 shows as 45.123456.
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

void fetch_components(const EditorFields& f, TplotData7788& rec, bool mag88)
{
    // Works on a copy and assigns it at the very end, so a reader that throws halfway leaves rec
    // untouched. Starting from rec also keeps the members this form does not set, such as
    // edit_code.
    TplotData7788 r = rec;
    r.numread = integer_of(trim(f.recNum));
    r.survid = trim(f.survId);
    r.date = read_date(f.date);
    r.time = read_time(f.time, mag88);
    r.lat = round_to_int32(number_of(trim(f.lat)) * 1e6);
    r.lon = round_to_int32(number_of(trim(f.lon)) * 1e6);
    if (mag88) {
        r.mag_tot1 = read_value(f.totField1);
        r.mag_tot2 = read_value(f.totField2);
        r.mag_res = read_value(f.resField);
        r.mag_declin = read_small(f.declination);
        r.mag_inclin = read_small(f.inclination);
        r.mag_horiz() = read_value(f.horizontal);
        r.mag_x_nrth() = read_value(f.xNorth);
        r.mag_y_east() = read_value(f.yEast);
        r.mag_z_vert() = read_value(f.zVert);
        r.mag_dicorr = read_small(f.diurnal);
    } else {
        r.unc_depth() = read_value(f.uncDepth);
        r.corr_depth() = read_value(f.corrDepth);
        r.mag_tot1 = read_value(f.totField1);
        r.mag_tot2 = read_value(f.totField2);
        r.mag_res = read_value(f.resField);
        r.mag_dicorr = read_small(f.diurnal);
        r.gra_obs() = read_value(f.gravObs);
        r.freeair() = read_value(f.freeAir);
    }
    r.lineid = trim(f.lineId);
    r.pointid = trim(f.pointId);
    r.nav_qualco = read_code(f.navQual, "Nav");
    if (!mag88) r.bat_qualco = read_code(f.bathQual, "Bathy");
    r.mag_qualco = read_code(f.magQual, "Mag");
    if (!mag88) r.gra_qualco = read_code(f.gravQual, "Grav");
    rec = r;
}

// The index must be valid, as it is not checked. For an edited record the original comes from the
// saved copy, so Revert still works in a session opened after the edit; a missing copy throws
// rather than passing the edited values off as original.
EditorSession session_for_primary(const TrakoraState& st, std::int32_t i)
{
    EditorSession s;
    s.recIndex = i;
    s.current = s.before = st.primaryRecs[static_cast<std::size_t>(i)];
    if (s.current.edit_code == 1) {
        const TplotData7788* e = edited_original(st, i);
        if (!e) throw MyException("Program Error: Rec Edited, but Original Not Found: " + std::to_string(i));
        s.original = *e;
        s.original.x = s.current.x;
        s.original.y = s.current.y;
    } else {
        s.original = s.current;
        s.original.edit_code = 0;
    }
    return s;
}

EditorSession session_for_reference(const TrakoraState& st, std::int32_t i)
{
    EditorSession s;
    s.recIndex = i;
    // This flag makes the editor actions return early, which matters because recIndex here counts
    // in referenceRecs and not in primaryRecs.
    s.reference = true;
    s.current = s.before = s.original = st.referenceRecs[static_cast<std::size_t>(i)];
    return s;
}

namespace {

TplotData7788& record_of(TrakoraState& st, const EditorSession& s)
{
    // Only for primary sessions: callers test s.reference first, or a reference index would pick
    // an unrelated primary record.
    return st.primaryRecs[static_cast<std::size_t>(s.recIndex)];
}

}  // namespace

void editor_delete(TrakoraState& st, EditorSession& s)
{
    if (s.reference) return;
    // Keeps the values for editor_undelete, which puts them back from here.
    s.before = s.current;
    record_of(st, s) = s.current;
    delete_record(st, s.recIndex);
    if (s.before.edit_code == 1) remove_edited_orig(st, s.recIndex);
    // Read back so the session takes on the edit code that delete_record left in the record.
    s.current = record_of(st, s);
    st.log_text("  Deleted Rec Num: " + std::to_string(s.recIndex) + CRLF);
}

void editor_undelete(TrakoraState& st, EditorSession& s)
{
    // The order of the two tests matters: a reference session stops before its index is used on
    // primaryRecs.
    if (s.reference || record_of(st, s).edit_code != -1) return;
    undelete_record(st, s.recIndex);
    // undelete_record decides the new code, so it is read before the values are restored. The code
    // in s.before may be stale, even -1 when the session was opened on a deleted record.
    const std::int8_t code = record_of(st, s).edit_code;
    s.current = s.before;
    s.current.edit_code = code;
    record_of(st, s) = s.current;
    st.log_text("  Un-Deleted Rec Num: " + std::to_string(s.recIndex) + CRLF);
}

bool editor_accept(TrakoraState& st, EditorSession& s, const EditorFields& f, bool mag88, std::string& error)
{
    if (s.reference) return false;
    TplotData7788 next = s.current;
    try {
        fetch_components(f, next, mag88);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    s.before = s.current;
    // A typed record number never takes effect; the old one is put back after parsing.
    next.numread = s.current.numread;
    next.x = s.current.x;
    next.y = s.current.y;
    next.edit_code = 1;
    // Must come before the store is overwritten below, while primaryRecs still holds the old
    // values.
    add_edited_orig(st, s.recIndex);  // the record as it was before this edit
    st.log_text("  Edited Rec Num: " + std::to_string(s.recIndex) + CRLF);
    s.current = next;
    record_of(st, s) = next;
    return true;
}

void editor_revert(TrakoraState& st, EditorSession& s)
{
    if (s.reference) return;
    TplotData7788 orig = s.original;
    orig.numread = s.recIndex;
    orig.x = s.current.x;
    orig.y = s.current.y;
    // Codes 63 and 97 survive a revert; every other code becomes 0.
    if (orig.edit_code != 63 && orig.edit_code != 97) orig.edit_code = 0;
    // s.before is reset as well, so the edited values can't return through a later Un-Delete.
    s.current = s.before = orig;
    remove_edited_orig(st, s.recIndex);
    st.log_text("  Edit(s) Reverted to Orig. Rec Num: " + std::to_string(s.recIndex) + CRLF);
    record_of(st, s) = orig;
}

}  // namespace marvik::trakora
