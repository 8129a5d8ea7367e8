/*
 * Tests or corrects the primary records in place. A quality control run walks the records once and
 * puts each through the area, value and speed tests in that order; a failure either sets a marker
 * or changes the record, and a deleted record is tested no further. The speed test carries two
 * earlier fixes from record to record, so the records must be visited in file order. Carter's
 * correction is a separate pass that writes corrected depths and enters each change in the pending
 * corrections.
 */
#include "programs/trakora/engine/track_qc.h"

#include "foundation/dates.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/param_flags.h"
#include "foundation/prompts.h"
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/track_markers.h"
#include "programs/trakora/engine/track_values.h"

namespace marvik::trakora {

// `t` is assigned only on success. The key counts from st.dataBaseYear, which reading a file may
// lower, so keys taken before and after such a read cannot be compared.
bool record_time(const TrakoraState& st, const TplotValues7788& r, std::int64_t& t)
{
    if (r.date == noDataInteger || r.time == noDataInteger) return false;
    // A day outside 1..31 would still give a key, a wrong one.
    const int day = r.date % 100;
    if (day < 1 || day > 31) return false;
    std::int32_t hhmm = 0;
    // The time is hhmm with four decimals: 12304000 is 1230.4 and is rounded to 1230.
    if (!round_half_even(r.time / 10000.0, hhmm)) return false;
    // A record the routine cannot key (before the base year, a month outside
    // 1..12) is one with no time: it is not tested.
    try {
        t = ie4intmins_from_start_year(st.dataBaseYear, r.date, 0.0, hhmm);
        return true;
    } catch (const MyException&) {
        return false;
    }
}

namespace {

enum class Group { Depth, Magnetics, Gravity, None };

// Decides which fields and which quality code an action touches when it goes beyond the tested
// parameter itself.
Group group_of(TdataType p)
{
    if (p == dtTTIME || p == dtTOPO) return Group::Depth;
    // Relies on the order of the enumeration: any code placed between these two counts as
    // magnetic.
    if (p >= dtTOTMAG && p <= dtMAGDICORR) return Group::Magnetics;
    if (p == dtOBSGRAV || p == dtFREEAIR) return Group::Gravity;
    return Group::None;
}

// Position in millionths of a degree, and time as record_time gives it, in 1/10,000 minute.
struct Fix {
    std::int32_t lat = 0, lon = 0;
    std::int64_t time = 0;
};

// Speed in tenths of a knot. One nautical mile in 60000 time units is 6 minutes or 0.1 hour, so 10
// knots, returned as 100. `t` must be later than from.time, since the elapsed time is the divisor;
// speed_fails sees to that.
double speed_tenths(const Fix& from, const TplotValues7788& r, std::int64_t t, bool zero360)
{
    const double nm = flat_distance_nm(zero360, from.lat / 1e6, from.lon / 1e6, r.lat / 1e6, r.lon / 1e6);
    const double hours = static_cast<double>(t - from.time) / 10000.0 / 60.0;
    std::int32_t s = 0;
    // A speed too large for 32 bits is returned as a number above any 32-bit limit.
    if (!round_half_even(nm / hours * 10.0, s)) return 1e12;
    return s;
}

// One object serves one run. It keeps references to the state and the settings, so both must
// outlive it.
class QcRun {
public:
    QcRun(TrakoraState& st, const QcRunSettings& qc, TdataType param, bool zero360)
        : st_(st), qc_(qc), param_(param), zero360_(zero360), mag88_(st.primary.format == dfM88T)
    {}
    std::int32_t run();

private:
    bool inside(const TplotValues7788& r) const { return qc_.applyArea == 0 || point_in_box(qc_.area, r.lat, r.lon); }
    void apply_value_action(std::int32_t i);
    bool speed_fails(const TplotValues7788& r, std::int64_t t);

    TrakoraState& st_;
    const QcRunSettings& qc_;
    TdataType param_;
    bool zero360_, mag88_;
    // ref_ is the last fix accepted by the speed test. last_ is the latest one tested, accepted or
    // not.
    Fix ref_, last_;
};

void QcRun::apply_value_action(std::int32_t i)
{
    // Called ahead of the first write, so that it sees the record as it was.
    add_edited_orig(st_, i);
    TplotValues7788& r = st_.primary.recs[static_cast<std::size_t>(i)];
    const Group g = group_of(param_);
    if (qc_.action == QcAction::deleteValue) {
        clear_value(r, param_);
    } else if (qc_.action == QcAction::deleteValuesOfType) {
        switch (g) {
        case Group::Depth:
            r.unc_depth() = noDataInteger;
            r.corr_depth() = noDataInteger;
            break;
        case Group::Magnetics:
            r.mag_tot1 = r.mag_tot2 = r.mag_res = noDataInteger;
            r.mag_declin = r.mag_inclin = r.mag_dicorr = noDataSmallInt;
            // The four tail fields are magnetic only in a MAG88T file. In an MGD77T file the same
            // fields hold the depth and gravity values, which a magnetic failure must leave alone.
            if (mag88_) r.tail = {noDataInteger, noDataInteger, noDataInteger, noDataInteger};
            break;
        case Group::Gravity:
            r.gra_obs() = noDataInteger;
            r.freeair() = noDataInteger;
            break;
        case Group::None: break;
        }
    } else if (qc_.action == QcAction::setCode) {
        if (g == Group::Depth) r.bat_qualco = qc_.valueCode;
        else if (g == Group::Magnetics)
            r.mag_qualco = qc_.valueCode;
        else if (g == Group::Gravity)
            r.gra_qualco = qc_.valueCode;
    }
    r.edit_code = 1;
}

// Accepts a fix whose speed from the last good fix, or failing that from the last tested one, is
// within limits. With limits of 0 to 200, a jump at 500 fails and becomes last_. If the next fix
// is also too fast from ref_ but makes 80 from last_, the track has really moved, and testing goes
// on from there. A lone outlier is rejected while the fix after it still passes against ref_.
bool QcRun::speed_fails(const TplotValues7788& r, std::int64_t t)
{
    const Fix here{r.lat, r.lon, t};
    // No forward speed exists for a time at or before the reference, so the test starts afresh
    // from this fix.
    if (t <= ref_.time) {
        ref_ = last_ = here;
        return false;
    }
    const double s1 = speed_tenths(ref_, r, t, zero360_);
    bool pass = s1 >= qc_.speedMin && s1 <= qc_.speedMax;
    if (!pass) {
        if (t > last_.time) {
            const double s2 = speed_tenths(last_, r, t, zero360_);
            pass = s2 >= qc_.speedMin && s2 <= qc_.speedMax;
        } else {
            // The last tested fix is not earlier than this one, so there is no second speed to
            // judge by and the fix is accepted.
            pass = true;
        }
    }
    if (pass) {
        ref_ = last_ = here;
        return false;
    }
    last_ = here;
    return true;
}

std::int32_t QcRun::run()
{
    std::int32_t first = 0, last = record_count(st_.primary.recs) - 1;
    // The span in view is enough when only records inside the area are tested. The position test
    // looks for records outside it and so needs the whole file.
    if (qc_.applyArea == 1 && !qc_.latLon) {
        first = std::max(0, st_.primary.firstInView);
        last = std::min(record_count(st_.primary.recs) - 1, st_.primary.lastInView);
    }
    // Markers are replaced only by a marking run; a run that changes records leaves earlier ones
    // in place.
    if (qc_.markOnly) clear_markers(st_);
    // The first record that is not deleted and lies in the area starts the
    // speed test one minute before it.
    for (std::int32_t i = first; i <= last; ++i) {
        const TplotValues7788& r = st_.primary.recs[static_cast<std::size_t>(i)];
        if (r.edit_code == -1 || !inside(r)) continue;
        std::int64_t t = 0;
        if (!record_time(st_, r, t)) t = 0;
        ref_ = {r.lat, r.lon, t + 10000};
        last_ = {r.lat - 10, r.lon - 10, t + 10000};
        break;
    }
    const bool valued = has_value_field(param_);
    for (std::int32_t i = first; i <= last; ++i) {
        TplotValues7788& r = st_.primary.recs[static_cast<std::size_t>(i)];
        if (r.edit_code == -1) continue;
        const bool in = inside(r);
        bool marked = false;
        if (qc_.latLon && !in) {
            if (qc_.markOnly) {
                marked = true;
            } else {
                delete_record(st_, i);
                // A deleted record must not go on to the value and speed tests, nor move the speed
                // test's fixes.
                continue;
            }
        }
        const std::int32_t value = valued ? record_value(r, param_) : 0;
        // A missing value is not a failure. Once a record is marked the remaining tests are
        // skipped, so it gets at most one marker.
        if (qc_.value && !marked && in && valued && value != noDataInteger &&
            (value < qc_.valueMin || value > qc_.valueMax)) {
            if (qc_.markOnly) {
                marked = true;
            } else if (qc_.action == QcAction::deleteRecord) {
                delete_record(st_, i);
                continue;
            } else {
                // The record stays, so it still takes the speed test below.
                apply_value_action(i);
            }
        }
        if (qc_.speed && !marked && in) {
            std::int64_t t = 0;
            if (!record_time(st_, r, t)) {
                // Without a usable time no speed can be worked out. Such a record at most moves
                // the position of last_, which keeps its time.
                if (r.nav_qualco >= 4) {
                    last_.lat = r.lat;
                    last_.lon = r.lon;
                }
            } else if (speed_fails(r, t)) {
                if (qc_.markOnly) {
                    marked = true;
                } else {
                    add_edited_orig(st_, i);
                    r.nav_qualco = qc_.speedCode;
                    r.edit_code = 1;
                }
            }
        }
        if (marked) add_marker(st_, i, value);
    }
    if (!st_.markers.empty()) st_.markers.set_shown(true);
    return qc_.markOnly ? static_cast<std::int32_t>(st_.markers.size()) : 0;
}

}  // namespace

std::int32_t mark_qc_failures(TrakoraState& st, const QcRunSettings& qc, TdataType param, bool zero360View)
{
    // Returns before the run starts, so existing markers stay.
    if (!qc.enabled) return 0;
    QcRun run(st, qc, param, zero360View);
    return run.run();
}

bool correct_depths_carter(TrakoraState& st, const std::string& folder)
{
    // The question is asked only when the file already has corrected depths, and No is the preset
    // answer.
    if (st.primary.paramFlags[pfCORR_DEPTH] == '1' &&
        ask(std::string("Replace Corrected Meters in file with Carters Corrected Meters?") + CRLF +
                "Corrections Cannot be Reversed Here!",
            MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
        return false;
    // The tables are opened before any record is touched, so a failure here leaves the data
    // unchanged.
    try {
        st.carter.open_carter_tables(folder);
    } catch (const MyException& e) {
        error_box(e.what());
        return false;
    }
    std::int32_t corrections = 0, failures = 0;
    for (std::int32_t i = 0; i < record_count(st.primary.recs); ++i) {
        TplotValues7788& r = st.primary.recs[static_cast<std::size_t>(i)];
        if (r.edit_code == -1 || r.unc_depth() == noDataInteger) continue;
        // Depths are held negative in hundredths; the tables take tenths of
        // a metre, positive down.
        std::int32_t unc = 0, corrected = 0;
        // A depth of 1234.50 m is held as -123450 and passed as 12345. A corrected 12400 is stored
        // as -124000.
        round_half_even(-r.unc_depth() / 10.0, unc);
        std::string note;
        if (st.carter.carter_correct_depth(unc, corrected, note, r.lat / 1e6, r.lon / 1e6)) {
            r.corr_depth() = -corrected * 10;
            r.edit_code = PendingChanges::carterCorrected;
            st.pending.carter_set(i, r.edit_code, r.corr_depth());
            // A depth the tables could not correct is written only where no corrected depth
            // exists. An existing one is kept, and the record is not counted as a failure.
            ++corrections;
        } else if (r.corr_depth() == noDataInteger) {
            r.corr_depth() = -corrected * 10;
            r.edit_code = PendingChanges::carterFailed;
            st.pending.carter_set(i, r.edit_code, r.corr_depth());
            ++failures;
        }
    }
    const std::string text = "Carters Corrections applied to Depths: " + std::string(CRLF) + "   " +
                             std::to_string(corrections) + " Corrections Made, " + CRLF + "   " +
                             std::to_string(failures) + " Failed (used 1500 m/sec)" + CRLF;
    st.log_text(text);
    info_box(text + CRLF + "Program cannot reverse this task, unless file changes Not Saved!");
    // Keeps the command from running twice on the same data; reading a primary file sets the flag
    // anew.
    st.carterEnabled = false;
    return true;
}

std::string carter_tables_folder(const std::string& given, const std::string& softwareFolder)
{
    return given.empty() ? softwareFolder : given;
}

}  // namespace marvik::trakora
