// Corrected-record writer of MGD77 data files (120-character records) and
// the carrying over of the survey's ".h77" header file, converted to the
// current version for old-format surveys.
#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "formats/fields.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77/mgd77_file.h"
#include "formats/mgd77/mgd77_m77t.h"
#include "programs/bathyra/save/save_writers.h"

#include <cmath>
#include <memory>

namespace marvik::bathyra {

namespace {

using mgd77::Field;

// The result is a view that owns no characters, so text needed after the record changes has to be
// copied first.
std::string_view get(const std::string& line, Field f) { return mgd77::text(line, f); }

// Puts `text` into a field, left-aligned and blank-padded; a text longer
// than the field fails the save.
void put(std::string& line, Field f, const std::string& text) { mgd77::put_field(line, f, text); }

// Fails the save, quoting the field's text, when the field does not read as an integer. Positions
// come out in 1e-5 degrees: 4512345 is 45.12345.
std::int32_t num(const std::string& line, Field f)
{
    std::int32_t v = 0;
    const auto& i = mgd77::info(f);
    if (!fields::int_at(line, i.col, i.width, v))
        throw MyException("'" + std::string(fields::trim_blanks(get(line, f))) + "' is not a valid integer value");
    return v;
}

std::int32_t rounded(double v)
{
    std::int32_t out = 0;
    if (!round_half_even(v, out)) throw MyException("Value out of range: " + format_general(v));
    return out;
}

// Ties a data type to the record field that stores it. The depth divisor is negative because edits
// hold depths below zero and the field holds them positive: -45000 / -10.0 gives 4500, logged as
// 450.0.
struct FieldEdit {
    Field field;
    int width;       // "%w.1d"
    double divisor;  // depth / divisor, rounded
    const char* label;
};

// Answers false and leaves `fe` unset for types without a single numeric field, such as
// dtLINEID_PTID, so test the result before reading `fe`.
bool field_of(TdataType t, FieldEdit& fe)
{
    switch (t) {
    // Hundredths of a metre become 1e-4 seconds at 1500 m/s: -75000 is 750 m, which takes 1 s
    // there and back and gives 10000.
    case dtTTIME: fe = {Field::TwoWayTime, 6, -7.5, "Uncorrected 2-way Travel Time"}; return true;
    case dtTOPO: fe = {Field::CorrDepth, 6, -10.0, "Corrected Depth"}; return true;
    case dtTOTMAG: fe = {Field::MagTot1, 6, 10.0, "Total Field Magnetics"}; return true;
    case dtTOTMAG2: fe = {Field::MagTot2, 6, 10.0, "Tot Field Magnetics 2"}; return true;
    case dtRESMAG: fe = {Field::MagRes, 6, 10.0, "Residual Field Magnetics"}; return true;
    case dtOBSGRAV: fe = {Field::GravObs, 7, 10.0, "Observed Gravity"}; return true;
    case dtFREEAIR: fe = {Field::FreeAir, 5, 10.0, "Free Air Gravity"}; return true;
    default: return false;
    }
}

// Splits at the first bar and drops what follows a second one: "L12 | 345 | x" gives "L12" and
// "345". Without a bar the whole text is the line and the shot is empty.
void split_seismic(const std::string& s, std::string& line, std::string& shot)
{
    std::size_t bar = s.find('|');
    line = trim(s.substr(0, bar));
    shot = bar == std::string::npos ? std::string() : trim(s.substr(bar + 1));
    std::size_t bar2 = shot.find('|');
    if (bar2 != std::string::npos) shot = trim(shot.substr(0, bar2));
}

// Holds one input record at a time in `line_`: read_next loads it, apply_edit changes it in place
// and write_current completes and writes it. write_added builds its record apart and leaves
// `line_` alone.
class Mgd77Format : public RecordFormat {
public:
    explicit Mgd77Format(SaveJob& job) : job_(job), template_(mgd77::no_value_record())
    {
        // Records of any type: the repair below mends them.
        in_.open(job.inputName, mgd77::RecordTypes::Any);
    }

    bool read_next() override
    {
        if (!in_.next()) return false;
        line_ = in_.record();
        std::int32_t lon = num(line_, Field::Lon);
        // Wraps by one full turn, in 1e-5 degrees: 18500000 becomes -17500000. Exactly 180 degrees
        // on either side stays as it is.
        if (lon < -18000000 || lon > 18000000) {
            lon += lon < 0 ? 36000000 : -36000000;
            put(line_, Field::Lon, format_int(lon, 9, 6));
            ++job_.n.lonsFixed;
        }
        char& navQual = line_[static_cast<std::size_t>(mgd77::info(Field::NavQual).col - 1)];
        if (job_.resetSuspect && (navQual == '5' || navQual == '6')) {
            navQual = '9';
            ++job_.n.suspectReset;
        }
        return true;
    }

    void write_added(const TplottedRecord& e, std::int32_t out) override
    {
        std::string r = template_;
        put(r, Field::SurveyId, e.survid);
        put_position(r, e);
        put(r, Field::NavQual, std::to_string(e.ident2));
        const bool none = job_.no_value(e, true);
        std::string value;
        FieldEdit fe;
        const TdataType t = job_.st.dataType;
        if (t == dtLINEID_PTID) {
            put_seismic(r, e.ident_str);
            value = e.ident_str;
        } else if ((t == dtTTIME || t == dtTOPO || t == dtTOTMAG || t == dtRESMAG || t == dtOBSGRAV ||
                    t == dtFREEAIR) &&
                   field_of(t, fe)) {
            if (none) put(r, fe.field, mgd77::info(fe.field).noValue);
            else
                put(r, fe.field, format_int(rounded(e.depth / fe.divisor), fe.width, 1));
            value = value_text(r, fe.field, false);
        }
        job_.log.spacer();
        job_.log.line("  Added New " + job_.st.paramChoiceName + " (output) MGD77 Rec# " + std::to_string(out) + ": " +
                      lat_text(r) + " " + lon_text(r) + " " + value);
        // Goes straight to the output, so the Carter correction and the repair in write_current do
        // not touch added records.
        job_.out.write(r);
        job_.out.write("\r\n", 2);
    }

    bool apply_edit(const TplottedRecord& e, std::int32_t out) override
    {
        const std::string old = line_;
        const std::string id = trim(get(old, Field::SurveyId));
        // An edit may concern another type than the one in use: a negative ident carries that type
        // with its sign turned, and otherwise an ident2 of 1 to 9 selects the navigation quality
        // code.
        TdataType sel = job_.st.dataType;
        if (e.ident < 0) sel = static_cast<TdataType>(-e.ident);
        else if (e.ident2 >= 1 && e.ident2 <= 9)
            sel = dtNAVQUAL;
        // Codes from 10000 delete the whole record, which the result true reports; 9000 to 9999
        // only remove the value, further down.
        if (e.type_ccode >= 10000) {
            job_.log.line("  Deleted MGD77 (input) Rec# " + std::to_string(job_.in) + ": " + id + " " + lat_text(old) +
                          " " + lon_text(old));
            return true;
        }
        put(line_, Field::SurveyId, e.survid);
        put_position(line_, e);
        const bool removal = e.type_ccode >= 9000;
        const bool none = job_.no_value(e, true);
        std::string label, oldValue, newValue;
        FieldEdit fe;
        if (sel == dtLINEID_PTID) {
            label = "Seismics Navigation";
            oldValue = std::string(get(old, Field::SeisLine)) + " | " + std::string(get(old, Field::SeisShotPoint));
            put_seismic(line_, e.ident_str);
            newValue = e.ident_str;
        } else if (sel == dtNAVQUAL) {
            label = "Nav Quality Code";
            oldValue = quality_label(old[119] - '0', true);
            // The type can also come from a negative ident, with ident2 still unchecked, and the
            // field has room for a single digit.
            if (e.ident2 < 0 || e.ident2 > 9)
                throw MyException("Nav Qual Code out of range: " + std::to_string(e.ident2));
            put(line_, Field::NavQual, std::to_string(e.ident2));
            newValue = quality_label(e.ident2, false);
        } else if (field_of(sel, fe)) {
            label = fe.label;
            oldValue = value_text(old, fe.field, true);
            // A value removed, or one without a value, is written as the
            // field's nines, never as a number made from the marker.
            if (none) put(line_, fe.field, mgd77::info(fe.field).noValue);
            else
                put(line_, fe.field, format_int(rounded(e.depth / fe.divisor), fe.width, 1));
            newValue = value_text(line_, fe.field, false);
        }
        if (removal) {
            job_.log.line("  Removed (set to " + newValue + ") " + label + " in  MGD77 (input) Rec# " +
                          std::to_string(job_.in) + ": " + id + " " + lat_text(old) + " " + lon_text(old) + " " +
                          oldValue);
        } else {
            job_.log.line("  Changed " + label + "  MGD77 (output) Rec# " + std::to_string(out) + " OLD: " + id + " " +
                          lat_text(old) + " " + lon_text(old) + " " + oldValue);
            job_.log.line(std::string(45, ' ') + "NEW: " + trim(get(line_, Field::SurveyId)) + " " + lat_text(line_) +
                          " " + lon_text(line_) + " " + newValue);
        }
        return false;
    }

    bool position(std::int32_t& lat, std::int32_t& lon) override
    {
        // Turns the record's 1e-5 degrees into the 1e-6 degrees that edits use; put_position goes
        // the other way.
        lat = num(line_, Field::Lat) * 10;
        lon = num(line_, Field::Lon) * 10;
        return true;
    }

    void log_polygon_delete() override
    {
        job_.log.spacer();
        job_.log.line("  Polygon Delete (input) Rec# " + std::to_string(job_.in) + ": " +
                      trim(get(line_, Field::SurveyId)) + " " + lat_text(line_) + " " + lon_text(line_));
    }

    void write_current(std::int32_t out) override
    {
        // Fills in a corrected depth only where a two-way time is present and the depth is all
        // nines; a depth already there is kept. A null `job_.carter` turns the step off.
        if (job_.carter && get(line_, Field::TwoWayTime) != "999999" && get(line_, Field::CorrDepth) == "999999") {
            // At 1500 m/s each second of two-way time is 750 m, so 1e-4 s times 0.75 gives tenths
            // of a metre: 40000 becomes 30000, or 3000.0 m.
            const std::int32_t unc = rounded(num(line_, Field::TwoWayTime) * 0.75);
            std::int32_t corr = 0;
            std::string note;
            const double lat = num(line_, Field::Lat) / 1e5, lon = num(line_, Field::Lon) / 1e5;
            if (job_.carter->carter_correct_depth(unc, corr, note, lat, lon)) {
                put(line_, Field::CorrDepth, format_int(corr, 6, 1));
                put(line_, Field::BathCorrCode, "63");
                ++job_.n.carterCorrected;
            } else {
                // The plain 1500 m/s depth is written all the same, and code 97 instead of 63
                // marks it.
                put(line_, Field::CorrDepth, format_int(unc, 6, 1));
                put(line_, Field::BathCorrCode, "97");
                job_.log.line(note + ". 1500 m/s used." + " (out) rec#" + std::to_string(out));
                ++job_.n.carterFailures;
            }
        }
        if (job_.fixFormat) repair();
        job_.out.write(line_);
        job_.out.write("\r\n", 2);
    }

private:
    void put_position(std::string& r, const TplottedRecord& e)
    {
        // The extra digit is rounded away: 45123456 becomes 4512346.
        put(r, Field::Lat, format_int(rounded(e.lat / 10.0), 8, 6));
        put(r, Field::Lon, format_int(rounded(e.lon / 10.0), 9, 6));
    }

    void put_seismic(std::string& r, const std::string& s)
    {
        std::string line, shot;
        split_seismic(s, line, shot);
        put(r, Field::SeisLine, line);
        put(r, Field::SeisShotPoint, shot);
    }

    static std::string lat_text(const std::string& r) { return log_num(num(r, Field::Lat) / 1e5, 7, 5); }
    static std::string lon_text(const std::string& r) { return log_num(num(r, Field::Lon) / 1e5, 8, 5); }

    // Gives a field that is not a number as its trimmed characters. `old` changes only the width
    // handed to log_num, not the value. Nines are not singled out: a corrected depth of 999999
    // shows as 99999.9.
    static std::string value_text(const std::string& r, Field f, bool old)
    {
        std::int32_t v = 0;
        const auto& i = mgd77::info(f);
        if (!fields::int_at(r, i.col, i.width, v)) return std::string(fields::trim_blanks(get(r, f)));
        if (f == Field::TwoWayTime) return log_num(v / 10000.0, old ? 6 : 7, 4);
        int digits = 7;
        if (old) digits = f == Field::GravObs ? 7 : f == Field::FreeAir ? 5 : 6;
        return log_num(v / 10.0, digits, 1);
    }

    // Mends `line_` in place. Changes of notation, such as blanks to zeros or a plus before nines,
    // are not counted in `n`. The old-format conversion has to come first, since the date check
    // below expects a four-digit year.
    void repair()
    {
        auto& n = job_.n.fixes;
        std::string& r = line_;
        auto is = [&](Field f, std::string_view s) { return get(r, f) == s; };
        if (job_.st.mgd77OldFormat) {
            r[0] = '5';
            if (is(Field::Month, "99") || is(Field::Day, "99")) {
                put(r, Field::Year, "9999");
            } else {
                std::int32_t y = 0;
                // Only the century columns are written; the last two keep the old year. A value of
                // 5 gets "20" and 98 gets "19", with the turn between 12 and 13.
                if (fields::int_at(r, 13, 4, y)) r.replace(12, 2, y < 13 ? "20" : "19");
                else
                    r.replace(12, 8, "99999999");
            }
            // Blanked here, an old no-value shot point becomes 999999 further down together with
            // the other blank ones.
            std::string_view sp = get(r, Field::SeisShotPoint).substr(0, 3);
            if (sp == "999" || sp == "   ") put(r, Field::SeisShotPoint, "");
        }
        if (r[0] != '5') {
            r[0] = '5';
            ++n[fixRecType];
        }
        {
            std::string tz(get(r, Field::TimeZone));
            int v = 0;
            if (tz == " 00" || tz == "  0") put(r, Field::TimeZone, "+00");
            else if (!parse_time_zone(trim(tz), v)) {
                put(r, Field::TimeZone, "+99");
                ++n[fixTimeZone];
            }
        }
        {
            if (r[16] == ' ') r[16] = '0';
            if (r[18] == ' ') r[18] = '0';
            std::int32_t y = 0, m = 0, d = 0;
            int ymd = 0;
            bool numeric = fields::int_at(r, 13, 4, y) && fields::int_at(r, 17, 2, m) && fields::int_at(r, 19, 2, d);
            // A date of all nines counts as missing and passes. A partly missing one, such as
            // 9999, 99 and day 15, fails the check and becomes all nines.
            bool missing = numeric && y == 9999 && m == 99 && d == 99;
            if (!missing && (!numeric || !check_date_ymd(y, m, d, ymd, 1800))) {
                r.replace(12, 8, "99999999");
                ++n[fixDate];
            }
        }
        {
            for (int c = 20; c < 22; ++c)
                if (r[c] == ' ') r[c] = '0';
            for (int c = 22; c < 27; ++c)
                if (r[c] == ' ') r[c] = '0';
            std::int32_t h = 0, mm = 0;
            int enc = 0;
            if (!fields::int_at(r, 21, 2, h) || !fields::int_at(r, 23, 5, mm) || !encode_hhmm(h, mm, enc)) {
                r.replace(20, 7, "9999999");
                ++n[fixTime];
            }
        }
        // `col` counts from 0 here. Each list of allowed codes includes 9, so a code already at 9
        // is not counted as a repair.
        auto one_of = [&](std::size_t col, const char* allowed, FixCounter c) {
            if (std::string_view(allowed).find(r[col]) == std::string_view::npos) {
                r[col] = '9';
                ++n[c];
            }
        };
        one_of(44, "139", fixPosType);
        {
            if (r[57] == ' ') r[57] = '0';
            std::int32_t code = 0;
            if (!fields::int_at(r, 58, 2, code) || code < 1) {
                put(r, Field::BathCorrCode, "99");
                ++n[fixCorrCode];
            }
        }
        one_of(59, "139", fixTypeCode);
        one_of(78, "129", fixMagSensor);
        if (is(Field::SeisLine, "     ")) put(r, Field::SeisLine, "99999");
        if (is(Field::SeisShotPoint, "      ")) put(r, Field::SeisShotPoint, "999999");
        one_of(119, "569", fixNavQual);
        for (Field f : {Field::MagRes, Field::MagSensorDepth, Field::Eotvos})
            if (is(f, "999999") || is(f, " 99999")) put(r, f, "+99999");
        for (Field f : {Field::MagDiurnal, Field::FreeAir})
            if (is(f, "99999") || is(f, " 9999")) put(r, f, "+9999");
    }

    SaveJob& job_;
    std::string template_;
    mgd77::Reader in_;
    std::string line_;
};

// The new-version header from the old one, card by card; raises on a
// header that is not an old-version one.
std::string convert_header(const std::string& path)
{
    LineReader in;
    if (!in.open(path)) throw MyException("Cannot open file " + path);
    std::vector<std::string> cards;
    std::string line;
    while (cards.size() < 24 && in.next(line)) cards.push_back(line);
    if (in.failed()) throw MyException("Read error in " + path);
    if (cards.size() < 24) throw MyException("MGD77 Header has " + std::to_string(cards.size()) + " cards, not 24");
    // Checked before anything is changed, because the moves below reach column 78 and would cut
    // short or throw on a shorter card.
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].size() < 80)
            throw MyException("MGD77 Header card " + std::to_string(i + 1) + " is shorter than 80 characters");
    std::string& c1 = cards[0];
    if (c1[0] != '1')
        throw MyException(std::string("MGD77 Header Record Type equals ") + c1[0] + CRLF +
                          "This does not appear to be a Original Version of MGD77 Header, as fore-told");
    // Columns are 1-based: move `len` characters from `from` to `to`.
    auto move = [](std::string& s, int from, int to, int len) {
        // Copying the part first lets source and target overlap; equal lengths keep the card's
        // length.
        std::string part = s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(len));
        s.replace(static_cast<std::size_t>(to - 1), static_cast<std::size_t>(len), part);
    };
    auto century = [](std::string& s, int col) {
        std::string two = s.substr(static_cast<std::size_t>(col - 1), 2);
        if (two == "  ") return;
        std::int32_t y = 0;
        if (!parse_int(trim(two), y)) throw MyException("MGD77 Header year is not a number: '" + two + "'");
        s.replace(static_cast<std::size_t>(col - 1), 2, y < 13 ? "20" : "19");
    };
    c1[0] = '4';
    // The right-hand piece moves first; otherwise columns 32-37 would land on 38-39 before those
    // were copied. A move leaves its source behind, so century still finds the year at 32: with
    // "98" now also at 34, writing "19" over 32-33 makes 1998.
    move(c1, 38, 40, 39);
    move(c1, 32, 34, 6);
    century(c1, 32);
    c1.replace(22, 4, "    ");
    std::string& c4 = cards[3];
    // The same widening for two dates, at columns 1 and 41, again from right to left and with the
    // centuries set last.
    move(c4, 47, 49, 30);
    move(c4, 41, 43, 6);
    move(c4, 7, 9, 32);
    move(c4, 1, 3, 6);
    century(c4, 1);
    century(c4, 41);
    // These cards describe the record layout, with I4 for the four-digit year. The text for the
    // eleventh card is as long as the 19 characters it replaces, so the rest of that card keeps
    // its columns.
    cards[9] = "A(I1,A8,I3,I4,3I2,F5.3,F8.5,F9.5,I1,F6.4,F6.1,I2,i1,3F6.1,I1,F5.1,F6.0,F7.1,  10";
    cards[10].replace(0, 19, "F6.1,F5.1,A5,A6,I1)");
    return join_crlf(cards);
}

}  // namespace

void write_mgd77(SaveJob& job)
{
    Mgd77Format f(job);
    run_record_loop(job, f);
}

void prepare_mgd77_header(SaveJob& job, HeaderPlan& plan)
{
    if (!plan.exists) return;
    std::string why;
    // Made for old and current formats alike; a backup that cannot be made stops the save.
    if (!copy_to_temp(plan.headerName, plan.backupHeaderName, plan.backupCopy, why)) throw MyException(why);
    if (!job.st.mgd77OldFormat) return;
    plan.convert = true;
    // A failed conversion does not raise: the unfinished file is discarded and the reason stays in
    // the plan, with `convert` still true, for the caller to act on.
    try {
        std::string text = convert_header(plan.headerName);
        if (!plan.converted.create(plan.headerName, why)) throw MyException(why);
        plan.converted.write(text);
        plan.converted.finish();
    } catch (const std::exception& e) {
        plan.converted.discard();
        plan.conversionError = message_of(e);
    }
}

}  // namespace marvik::bathyra
