// Corrected-record writer of MGD77 data files (120-character records) and
// the carrying over of the survey's ".h77" header file, converted to the
// current version for old-format surveys.
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77/mgd77_file.h"
#include "formats/mgd77/mgd77_header.h"
#include "programs/bathyra/engine/read/record_decoder.h"
#include "programs/bathyra/engine/save/save_writers.h"

#include <cmath>
#include <memory>

namespace marvik::bathyra {

namespace {

using mgd77::Field;

// Returns a view, not a copy, so the text has to be used or copied before the record behind it
// changes.
std::string_view get(const std::string& line, Field f) { return mgd77::text(line, f); }

// Puts `text` into a field, left-aligned and blank-padded; a text longer
// than the field fails the save.
void put(std::string& line, Field f, const std::string& text) { mgd77::put_field(line, f, text); }

// For fields that have to hold a number. Where other text is acceptable the code calls
// mgd77::int_field and tests its result.
std::int32_t num(const std::string& line, Field f) { return mgd77::required_int(line, f); }

// Throws where the value does not fit, so that no wrapped number reaches a record.
std::int32_t rounded(double v)
{
    std::int32_t out = 0;
    if (!round_half_even(v, out)) throw MyException("Value out of range: " + format_general(v));
    return out;
}

struct FieldEdit {
    Field field;
    double divisor;  // depth / divisor, rounded, written "%w.1d"
    const char* label;
};

// On false, fe is not fully set and must not be used; the callers read it only after a true
// result.
bool field_of(TdataType t, FieldEdit& fe)
{
    const char* label = family_value_label(t);
    if (!label || !mgd77::field_of(t, fe.field)) return false;
    // Depths are held in hundredths and negative downwards. A travel time becomes ten-thousandths
    // of a second at 1500 m/s: -150000 / -7.5 = 20000, which is 2.0000 s. A depth becomes tenths
    // of a metre: -12340 / -10 = 1234, which is 123.4 m. The other values only go from hundredths
    // to tenths.
    fe.divisor = t == dtTTIME ? -7.5 : t == dtTOPO ? -10.0 : 10.0;
    fe.label = label;
    return true;
}

// The seismic line and shot-point ids of an identification text.
void split_seismic(const std::string& s, std::string& line, std::string& shot)
{
    // The first part is taken without a test, so ident_parts has to give at least one part for an
    // empty text too. Without a second part the shot point comes out empty.
    const std::vector<std::string> parts = ident_parts(s);
    line = parts[0];
    shot = parts.size() > 1 ? parts[1] : std::string();
}

// Holds one record at a time in line_: read_next fills it, apply_edit changes it in place,
// position and log_polygon_delete look at it as edited, and write_current finishes and writes it.
// A deleted record is simply not written, and the next read replaces it. Added records are built
// in a string of their own and leave line_ alone.
class Mgd77Format : public RecordFormat {
public:
    explicit Mgd77Format(SaveJob& job) : job_(job), template_(mgd77::no_value_record())
    {
        // Records of any type: the repair below mends them.
        in_.open(job.inputName, mgd77::RecordTypes::Any);
        ends_.take_from(job.inputName);
    }

    bool read_next() override
    {
        if (!in_.next()) return false;
        line_ = in_.record();
        // Longitude and suspect codes are put right before any edit is applied, so an edit's log
        // line shows the mended values as the old ones, and an edit can still set code 5 or 6
        // again.
        if (mgd77::wrap_longitude(line_)) ++job_.n.lonsFixed;
        if (job_.resetSuspect && (get(line_, Field::NavQual) == "5" || get(line_, Field::NavQual) == "6")) {
            put(line_, Field::NavQual, "9");
            ++job_.n.suspectReset;
        }
        return true;
    }

    void write_added(const TplottedRecord& e, std::int32_t out) override
    {
        // Starting from the no-value record leaves each field that is not set below in its
        // no-value form.
        std::string r = template_;
        put(r, Field::SurveyId, e.survid);
        put_position(r, e);
        put(r, Field::NavQual, std::to_string(e.ident2));
        const bool none = job_.no_value(e, true);
        std::string value;
        FieldEdit fe;
        const TdataType t = job_.st.data.type;
        if (t == dtLINEID_PTID) {
            put_seismic(r, e.ident_str);
            value = e.ident_str;
        } else if ((t == dtTTIME || t == dtTOPO || t == dtTOTMAG || t == dtRESMAG || t == dtOBSGRAV ||
                    t == dtFREEAIR) &&
                   field_of(t, fe)) {
            put_value(r, fe, e, none);
            value = value_text(r, fe.field, false);
        }
        job_.log.spacer();
        job_.log.line("  Added New " + job_.st.data.paramName + " (output) MGD77 Rec# " + std::to_string(out) + ": " +
                      lat_text(r) + " " + lon_text(r) + " " + value);
        ends_.made(job_.out, r);
    }

    Edit apply_edit(const TplottedRecord& e, std::int32_t out) override
    {
        // The copy is what the log lines and the tests for changes compare against, so it has to
        // be taken before the first put.
        const std::string old = line_;
        const std::string id = trim(get(old, Field::SurveyId));
        TdataType sel = job_.st.data.type;
        // A negative ident names the parameter the edit is for: -t selects type t, ahead of all
        // else. Next comes a navigation code from 1 to 9; otherwise the edit is for the plotted
        // parameter.
        if (e.ident < 0) sel = static_cast<TdataType>(-e.ident);
        else if (e.ident2 >= 1 && e.ident2 <= 9)
            sel = dtNAVQUAL;
        // Returns before any field is touched, so the log shows the record as it stood before this
        // edit.
        if (is_deleted_code(e.type_ccode)) {
            job_.log.line("  Deleted MGD77 (input) Rec# " + std::to_string(job_.in) + ": " + id + " " + lat_text(old) +
                          " " + lon_text(old));
            return Edit::Deleted;
        }
        // Only what the edit changed is written: a survey id, a position or a
        // value it left as it was keeps its columns as they stand.
        if (trim(get(line_, Field::SurveyId)) != trim(e.survid)) put(line_, Field::SurveyId, e.survid);
        // The program keeps millionths of a degree, the record hundred-thousandths: 12345678
        // becomes 1234568. The comparison is made in the record's unit, so digits it cannot hold
        // do not count as a move.
        const std::int32_t lat = rounded(e.lat / 10.0), lon = rounded(e.lon / 10.0);
        if (num(line_, Field::Lat) != lat) mgd77::put_int(line_, Field::Lat, lat, 6);
        if (num(line_, Field::Lon) != lon) mgd77::put_int(line_, Field::Lon, lon, 6);
        const bool none = job_.no_value(e, true);
        std::string label, oldValue, newValue;
        std::vector<Field> set;
        // Set only for a numeric field. Ids and navigation codes are therefore logged as changed,
        // never as removed.
        bool value = false;
        FieldEdit fe;
        if (sel == dtLINEID_PTID) {
            label = "Seismics Navigation";
            set = {Field::SeisLine, Field::SeisShotPoint};
            oldValue = std::string(get(old, Field::SeisLine)) + " | " + std::string(get(old, Field::SeisShotPoint));
            // The record's texts are what sets them. An edit typed in the
            // box, which does not show them, carries none: it empties them
            // only where it takes away a line id the record has, and
            // otherwise leaves them as they stand.
            const bool hadLine = !trim(get(old, Field::SeisLine)).empty() && !mgd77::is_no_value(old, Field::SeisLine);
            if (!e.ident_str.empty() || (none && hadLine)) {
                std::string seis, shot;
                split_seismic(e.ident_str, seis, shot);
                // Both ids are compared without their padding, so texts that differ only in blanks
                // are not rewritten.
                if (trim(get(line_, Field::SeisLine)) != seis || trim(get(line_, Field::SeisShotPoint)) != shot)
                    put_seismic(line_, e.ident_str);
            }
            newValue = e.ident_str;
        } else if (sel == dtNAVQUAL) {
            label = "Nav Quality Code";
            set = {Field::NavQual};
            // The digit becomes its number: '5' gives 5, while a blank gives -16 and so the label
            // for an illegal code.
            oldValue = quality_label(get(old, Field::NavQual)[0] - '0', true);
            // The field is one character wide. Code 0 passes, and can arrive here when the
            // navigation code itself is the selected parameter.
            if (e.ident2 < 0 || e.ident2 > 9)
                throw MyException("Nav Qual Code out of range: " + std::to_string(e.ident2));
            put(line_, Field::NavQual, std::to_string(e.ident2));
            newValue = quality_label(e.ident2, false);
        } else if (field_of(sel, fe)) {
            label = fe.label;
            set = {fe.field};
            value = true;
            oldValue = value_text(old, fe.field, true);
            put_value(line_, fe, e, none);
            newValue = value_text(line_, fe.field, false);
        }
        bool changed = false, removed = value;
        for (Field f : set) {
            changed = changed || get(line_, f) != get(old, f);
            // Stays true only if the field held a value before and holds none now; emptying an
            // already empty field is no removal.
            removed = removed && !mgd77::is_no_value(old, f) && mgd77::is_no_value(line_, f);
        }
        // A new survey id counts as a move as well, since the logged position begins with the id.
        const bool moved = get(line_, Field::Lat) != get(old, Field::Lat) ||
                           get(line_, Field::Lon) != get(old, Field::Lon) ||
                           get(line_, Field::SurveyId) != get(old, Field::SurveyId);
        if (!changed && !moved) return Edit::Unchanged;
        const std::string where = id + " " + lat_text(old) + " " + lon_text(old);
        const std::string now = trim(get(line_, Field::SurveyId)) + " " + lat_text(line_) + " " + lon_text(line_);
        if (changed && removed) {
            job_.log.line("  Removed (set to " + newValue + ") " + label + " in  MGD77 (input) Rec# " +
                          std::to_string(job_.in) + ": " + where + " " + oldValue);
        } else if (changed) {
            job_.log.line("  Changed " + label + "  MGD77 (output) Rec# " + std::to_string(out) + " OLD: " + where +
                          " " + oldValue);
            job_.log.line(std::string(45, ' ') + "NEW: " + now + " " + newValue);
        }
        // A position moved shows in the changed line's NEW position; beside
        // a removal, or alone, it gets a line of its own.
        if (moved && (!changed || removed)) {
            job_.log.line("  Changed Position  MGD77 (output) Rec# " + std::to_string(out) + " OLD: " + where);
            job_.log.line(std::string(45, ' ') + "NEW: " + now);
        }
        return Edit::Changed;
    }

    bool position(std::int32_t& lat, std::int32_t& lon) override
    {
        // Hundred-thousandths of a degree to millionths, the unit of the edits: 1234567 becomes
        // 12345670.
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
        // Fills in a corrected depth only where there is a travel time and no corrected depth yet.
        // Edits are already in line_, so a travel time typed by the user is used too.
        if (job_.carter && get(line_, Field::TwoWayTime) != "999999" && get(line_, Field::CorrDepth) == "999999") {
            // The time is two-way, so 1500 m/s makes 750 m per second, or 0.75 tenths of a metre
            // per unit: 20000 (2 s) gives 15000, which is 1500.0 m.
            const std::int32_t unc = rounded(num(line_, Field::TwoWayTime) * 0.75);
            std::int32_t corr = 0;
            std::string note;
            const double lat = num(line_, Field::Lat) / 1e5, lon = num(line_, Field::Lon) / 1e5;
            if (job_.carter->carter_correct_depth(unc, corr, note, lat, lon)) {
                mgd77::put_int(line_, Field::CorrDepth, corr);
                put(line_, Field::BathCorrCode, "63");
                ++job_.n.carterCorrected;
            } else {
                // Without a correction the uncorrected depth is written, and code 97 with the log
                // line tells it from a corrected one.
                mgd77::put_int(line_, Field::CorrDepth, unc);
                put(line_, Field::BathCorrCode, "97");
                job_.log.line(note + ". 1500 m/s used." + " (out) rec#" + std::to_string(out));
                ++job_.n.carterFailures;
            }
        }
        if (job_.fixFormat) repair();
        // Added last, so that the edits, the correction and the repair all work on the bare
        // record.
        line_ += in_.padding();
        ends_.kept(job_.out, line_, in_.line_end());
    }

private:
    static void put_position(std::string& r, const TplottedRecord& e)
    {
        mgd77::put_position(r, rounded(e.lat / 10.0), rounded(e.lon / 10.0));
    }

    // A value removed, or one without a value, is written as the field's
    // nines, never as a number made from the marker.
    static void put_value(std::string& r, const FieldEdit& fe, const TplottedRecord& e, bool none)
    {
        if (none) {
            if (!mgd77::is_no_value(r, fe.field)) mgd77::put_no_value(r, fe.field);
            return;
        }
        const std::int32_t v = rounded(e.depth / fe.divisor);
        std::int32_t old = 0;
        // A field that already reads as the same number keeps its characters, so an edit that
        // changes nothing leaves the text identical and apply_edit can report Unchanged. A field
        // in nines is always rewritten when there is a value.
        if (mgd77::is_no_value(r, fe.field) || !mgd77::int_field(r, fe.field, old) || old != v)
            mgd77::put_int(r, fe.field, v);
    }

    // Overwrites both ids, so a text without a shot point clears the one that stood there;
    // apply_edit decides beforehand whether to call it.
    void put_seismic(std::string& r, const std::string& s)
    {
        std::string line, shot;
        split_seismic(s, line, shot);
        mgd77::put_id(r, Field::SeisLine, line);
        mgd77::put_id(r, Field::SeisShotPoint, shot);
    }

    // Seven digits suit two-digit degrees, as in 12.34567; longitude takes eight for three-digit
    // ones, as in 123.45678.
    static std::string lat_text(const std::string& r) { return log_num(num(r, Field::Lat) / 1e5, 7, 5); }
    static std::string lon_text(const std::string& r) { return log_num(num(r, Field::Lon) / 1e5, 8, 5); }

    // A field in its no-value form (nines) is no value: "NIL", never the
    // number its nines would make.
    static std::string value_text(const std::string& r, Field f, bool old)
    {
        if (mgd77::is_no_value(r, f)) return "NIL";
        std::int32_t v = 0;
        // Text that does not read as a number is logged as it stands, which keeps a damaged field
        // visible as the old value.
        if (!mgd77::int_field(r, f, v)) return trim(get(r, f));
        // Travel time counts ten-thousandths of a second, so 20000 shows as two seconds; the other
        // fields count tenths.
        if (f == Field::TwoWayTime) return log_num(v / 10000.0, old ? 6 : 7, 4);
        int digits = 7;
        if (old) digits = f == Field::GravObs ? 7 : f == Field::FreeAir ? 5 : 6;
        return log_num(v / 10.0, digits, 1);
    }

    void repair()
    {
        static constexpr std::pair<mgd77::Fix, FixCounter> counters[] = {
            {mgd77::Fix::RecordType, fixRecType}, {mgd77::Fix::TimeZone, fixTimeZone},
            {mgd77::Fix::Date, fixDate},          {mgd77::Fix::Time, fixTime},
            {mgd77::Fix::PosType, fixPosType},    {mgd77::Fix::CorrCode, fixCorrCode},
            {mgd77::Fix::TypeCode, fixTypeCode},  {mgd77::Fix::MagSensor, fixMagSensor},
            {mgd77::Fix::NavQual, fixNavQual},
        };
        // Mends line_ in place. Each kind of fix counts at most once per record, and unlike in the
        // TAB-separated formats no log line is written.
        const mgd77::Fixes fixes = mgd77::repair_record(line_, job_.st.data.mgd77OldFormat);
        for (const auto& [fix, counter] : counters)
            if (fixes.has(fix)) ++job_.n.fixes[counter];
    }

    SaveJob& job_;
    KeptLineEnds ends_;
    std::string template_;
    double fraction() const override { return part_of(in_.position(), in_.size()); }

    mgd77::Reader in_;
    // The current record, without its padding until write_current appends it.
    std::string line_;
};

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
    // The backup comes before anything else, and a failure to make it stops the save. Surveys
    // already in the current format need no more than this copy.
    if (!copy_to_temp(plan.headerName, plan.backupHeaderName, plan.backupCopy, why)) throw MyException(why);
    if (!job.st.data.mgd77OldFormat) return;
    // Stays set even if the conversion fails, so it has to be read together with
    // plan.conversionError.
    plan.convert = true;
    try {
        // The whole text is built before the new file is created, so a header that cannot be
        // converted fails before any output is begun.
        std::string text = mgd77::upgraded_header_file(plan.headerName);
        if (!plan.converted.create(plan.headerName, why)) throw MyException(why);
        plan.converted.write(text);
        plan.converted.finish();
    } catch (const std::exception& e) {
        // A failed conversion, including the throw above, does not end the save: the unfinished
        // file is dropped and the reason is kept in the plan for the caller.
        plan.converted.discard();
        plan.conversionError = message_of(e);
    }
}

}  // namespace marvik::bathyra
