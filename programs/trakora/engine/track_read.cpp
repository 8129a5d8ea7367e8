/*
 * Reads trackline files of two formats into the primary and reference record stores. Both paths
 * open the file, split each line into fields, make a record, fold its longitude and lower the
 * shared base year; problems are raised as exceptions and reported in one place at the end. The
 * primary read also gathers column extremes, identifier lists, data limits and a fingerprint of
 * the file, which plotting and saving rely on later. A read that fails or is cancelled ends with
 * an empty store, so callers do not see part of a file. The sorted identifier list and the helpers
 * for map limits are here too.
 */
#include "programs/trakora/engine/track_read.h"

#include "foundation/geometry.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"
#include "formats/mgd77t/m77t_param_flags.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "programs/trakora/engine/track_values.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

namespace marvik::trakora {

// ------------------------------------------------------------ SortedIds

bool SortedIds::add(std::string_view id)
{
    // The list stays sorted and free of duplicates. An insertion moves the later entries: after
    // adding B and then A, B goes from position 0 to 1. Positions are therefore settled only when
    // all identifiers are in.
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (it != ids_.end() && *it == id) return false;
    ids_.insert(it, std::string(id));
    return true;
}

bool SortedIds::contains(std::string_view id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }

// Zero-based, or -1 when the identifier is absent; the search relies on the order that add keeps.
int SortedIds::position(std::string_view id) const
{
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (it == ids_.end() || *it != id) return -1;
    return static_cast<int>(it - ids_.begin());
}

void TrakoraState::log_text(const std::string& text)
{
    try {
        log.write(text);
    } catch (const std::exception&) {
        // The command goes on; the log is a record of it, not its result.
    }
}

// ------------------------------------------------------------ data lines

void open_data_lines(mgd77t::Reader& lines, mgd77t::Form form, const std::string& path, const std::string& label,
                     mgd77t::Titles titles)
{
    // Both refusals are raised rather than returned, so the reading functions close the file and
    // report in their own handlers.
    if (!lines.open(path, form, titles)) throw MyException("Cannot open " + path);
    if (!lines.tab_separated()) throw MyException("Format of MGD77T or MAG88T data file is Incorrect: " + label);
}

// ------------------------------------------------------------ records

namespace {

// Also the distance between two progress steps, the points at which a read can be cancelled.
constexpr int blockSize = 5000;

// The part of the file read so far, for the progress.
double read_fraction(const mgd77t::Reader& lines) { return part_of(lines.position(), lines.size()); }

// Measured columns start inside out, so the first value replaces both ends. Slots 4 to 6 have the
// small no-data marker and need their own starting values.
void start_extremes(TrakoraState& st)
{
    for (int s = 0; s < columnSlotCount; ++s) {
        st.columnMin[s] = noDataInteger * -1;
        st.columnMax[s] = noDataInteger;
    }
    for (int s : {4, 5, 6}) {
        st.columnMin[s] = -noDataSmallInt;
        st.columnMax[s] = noDataSmallInt;
    }
    // The identifier columns are counted, not measured: the minimum is fixed at 100 and the
    // maximum grows by 100 for each new identifier.
    for (int s : {0, 7, 8, 9}) {
        st.columnMin[s] = 100;
        st.columnMax[s] = 0;
    }
}

// The marker is passed in because columns differ in theirs. Letting one through would make it an
// extreme of the column.
void update_slot(TrakoraState& st, int slot, std::int32_t v, std::int32_t noData)
{
    if (v == noData) return;
    st.columnMin[slot] = std::min(st.columnMin[slot], v);
    st.columnMax[slot] = std::max(st.columnMax[slot], v);
}

void update_extremes(TrakoraState& st, const TplotData7788& r, bool mag88)
{
    update_slot(st, 1, r.mag_res, noDataInteger);
    update_slot(st, 2, r.mag_tot1, noDataInteger);
    update_slot(st, 3, r.mag_tot2, noDataInteger);
    // In an MGD77T file slots 4 and 5 keep their starting values, which finish_extremes then turns
    // into no data.
    if (mag88) {
        update_slot(st, 4, r.mag_declin, noDataSmallInt);
        update_slot(st, 5, r.mag_inclin, noDataSmallInt);
    }
    update_slot(st, 6, r.mag_dicorr, noDataSmallInt);
    // The tail fields go to slots 10 to 13 in either format, although they mean different things
    // in each; value_slot follows the same layout.
    for (int i = 0; i < 4; ++i) update_slot(st, 10 + i, r.tail[static_cast<std::size_t>(i)], noDataInteger);
}

// A column without a single value still has its inside-out minimum. Setting that to no data makes
// both ends read as no data. This has to wait until the last record is in, since update_slot needs
// the starting value.
void finish_extremes(TrakoraState& st)
{
    for (int s : {1, 2, 3, 10, 11, 12, 13})
        if (st.columnMin[s] == -noDataInteger) st.columnMin[s] = noDataInteger;
    for (int s : {4, 5, 6})
        if (st.columnMin[s] == -noDataSmallInt) st.columnMin[s] = noDataSmallInt;
}

void lower_base_year(TrakoraState& st, const TplotData7788& r)
{
    // Dates are yyyymmdd, so 19871203 gives 1987. The year is only lowered here, and the primary
    // and reference reads share it.
    if (r.date != noDataInteger && r.date / 10000 < st.dataBaseYear) st.dataBaseYear = r.date / 10000;
}

void fold_lon(TplotData7788& r) { r.lon = folded_lon(r.lon); }

// Opens a trackline file of either format; true for MAG88T.
bool open_track(mgd77t::Reader& lines, TdataFormat format, const std::string& path, const std::string& label,
                mgd77t::Titles titles = mgd77t::Titles::Anywhere)
{
    if (format != dfM77T && format != dfM88T)
        throw MyException("Sorry, Only MGD77T (*.m77t) and MAG88T (*.m88t) data files at this time");
    open_data_lines(lines, format == dfM88T ? mgd77t::Form::Mag88t : mgd77t::Form::Mgd77t, path, label, titles);
    return format == dfM88T;
}

// Splits the current data line into the fields of its format and makes the record.
TplotData7788 line_record(const mgd77t::Reader& lines, bool mag88, std::int32_t number, Tm77tRay& f77, Tm88tRay& f88)
{
    // The split fields stay in the caller's f77 or f88, from which it then takes the parameter
    // counts or flags for the same line.
    if (mag88) {
        lines.split(f88);
        return m88t_record(f88, number);
    }
    lines.split(f77);
    return m77t_record(f77, number);
}

// The refusal names the record, the file and the reason.
void report_read_failure(TrakoraState& st, const std::string& label, std::int32_t count, const std::string& message,
                         bool toLog, const std::string& path)
{
    beep();
    error_box("ERROR in Input Data File Read: " + std::to_string(count) + "  " + label + CRLF + message + CRLF +
              "File: " + path);
    if (toLog)
        st.log_text("ERROR in Input Data File Read: " + std::to_string(count) + "  " + label + ":  " + message +
                    "  File: " + path + CRLF);
}

}  // namespace

// Codes of the two formats share slots because they share the record field: dtTTIME and dtMAGHORIZ
// both use slot 10, the first tail field. The numbers must agree with start_extremes and
// update_extremes. -1 means that no extremes are kept.
int value_slot(TdataType code)
{
    switch (code) {
    case dtSURVID: return 0;
    case dtRESMAG: return 1;
    case dtTOTMAG:
    case dtTOTMAGOBS: return 2;
    case dtTOTMAG2:
    case dtTOTMAGCOR: return 3;
    case dtMAGDECLIN: return 4;
    case dtMAGINCLIN: return 5;
    case dtMAGDICORR: return 6;
    case dtLINEID_PTID: return 8;
    case dtTTIME:
    case dtMAGHORIZ: return 10;
    case dtTOPO:
    case dtMAGXNRTH: return 11;
    case dtOBSGRAV:
    case dtMAGYEAST: return 12;
    case dtFREEAIR:
    case dtMAGZVERT: return 13;
    default: return -1;
    }
}

// A box from -192.5 to 192.5 degrees is 385 wide and becomes -180 to 180. One that is less than a
// full turn wide is only cut at the edges.
void keep_on_the_globe(Tlimits& b)
{
    b.top = std::min(b.top, 90000000);
    b.bottom = std::max(b.bottom, -90000000);
    if (static_cast<std::int64_t>(b.right) - b.left >= deg360) {
        // Round the globe: the whole band of the box's numbering.
        b.left = b.zero360 ? 0 : -deg180;
        b.right = b.zero360 ? deg360 : deg180;
    } else if (!b.zero360) {
        b.left = std::max(b.left, -deg180);
        b.right = std::min(b.right, deg180);
    }
}

// Widens the box of the data so that it can be shown: first no side may be zero, then the
// proportions are brought within bounds, and last a margin is added. The order matters, as the
// ratio divides by the height.
void pad_data_limits(Tlimits& b)
{
    // A hundredth of a degree.
    constexpr std::int32_t step = 10000;
    if (b.top == b.bottom) {
        b.top += step;
        b.bottom -= step;
    }
    // An edge moves only if it stays within the numbering of the box, so at the limit the box
    // grows on one side alone.
    if (b.left == b.right) {
        if (b.zero360) {
            if (b.left >= step) b.left -= step;
            if (b.right <= deg360 - step) b.right += step;
        } else {
            if (b.left >= -deg180 + step) b.left -= step;
            if (b.right <= deg180 - step) b.right += step;
        }
    }
    auto ratio = [&] { return (static_cast<double>(b.right) - b.left) / (static_cast<double>(b.top) - b.bottom); };
    // Each step must move an edge; a box already at both limits stays.
    while (ratio() > 50.0) {
        bool moved = false;
        if (b.top + step <= 90000000) b.top += step, moved = true;
        if (b.bottom - step >= -90000000) b.bottom -= step, moved = true;
        if (!moved) break;
    }
    // Too narrow: 0.02 degrees by 10 has the ratio 0.002 and takes nine turns to reach a width of
    // 0.2.
    while (ratio() < 0.02) {
        bool moved = false;
        if (b.left - step >= -deg180) b.left -= step, moved = true;
        if (b.right + step <= deg180) b.right += step, moved = true;
        if (!moved) break;
    }
    const std::int64_t latSpan = static_cast<std::int64_t>(b.top) - b.bottom;
    const std::int64_t lonSpan = static_cast<std::int64_t>(b.right) - b.left;
    // The margin is 5 percent of the longer side, added on all four sides: a box of 2 by 10
    // degrees gains 0.5 on each. It may pass a pole or the date line, so keep_on_the_globe comes
    // after it.
    const std::int32_t pad = round_to_int32(0.05 * static_cast<double>(latSpan < lonSpan ? lonSpan : latSpan));
    b.top += pad;
    b.right += pad;
    b.bottom -= pad;
    b.left -= pad;
    keep_on_the_globe(b);
}

bool read_primary_data(TrakoraState& st, Progress* progress)
{
    const std::string label = "Primary Map Data";
    st.primary.paramFlags = paramFlagsBase;
    std::int32_t count = 0;
    mgd77t::Reader lines;
    std::optional<ReadFingerprint> reading;
    try {
        // The changes made from now on name records of the file as it is now;
        // the save applies them only to this file. Its checksum is taken from
        // this read of it.
        st.primary.fingerprint = FileFingerprint{};
        reading.emplace(st.primary.fileName);
        const bool mag88 = open_track(lines, st.primary.format, st.primary.fileName, label);
        start_extremes(st);
        st.dataLimits = Tlimits{};
        st.primary.recs.clear();
        st.surveyIdList.clear();
        st.lineIdList.clear();
        Tm77tParamCounts counts77{};
        Tm88tParamCounts counts88{};
        BoxGrower grower;
        Tm77tRay f77;
        Tm88tRay f88;
        bool more = true;
        while (more) {
            // The store grows a block at a time without moving the records
            // it holds.
            int inBlock = 0;
            while (inBlock < blockSize) {
                if (!lines.next()) {
                    more = false;
                    break;
                }
                ++inBlock;
                ++count;
                TplotData7788 r = line_record(lines, mag88, count, f77, f88);
                if (mag88) count_m88t_params(counts88, f88);
                else
                    count_m77t_params(counts77, f77);
                update_extremes(st, r, mag88);
                // For the first record the store is empty and this wraps round to a huge number.
                // Both conditions below test count == 1 first, so it is not used as an index then.
                const std::size_t prev = st.primary.recs.size() - 1;
                if (count == 1 || r.survid != st.primary.recs.survid(prev)) {
                    // Comparing with the previous record saves a search through runs of the same
                    // id. Since add is true only for a new one, the ids A, A, B, A give a maximum
                    // of 200.
                    if (st.surveyIdList.add(r.survid)) st.columnMax[0] += 100;
                }
                // Line ids are collected for MGD77T only, and empty ones are left out, as in the
                // plot's own scan.
                if (!mag88 && !r.lineid.empty() && (count == 1 || r.lineid != st.primary.recs.lineid(prev))) {
                    if (st.lineIdList.add(r.lineid)) st.columnMax[8] += 100;
                }
                lower_base_year(st, r);
                fold_lon(r);
                // The longitude must be folded by now. Positions at a pole or on the 180 degree
                // line do not stretch the limits, but their records are stored all the same.
                if (r.lat > -90000000 && r.lat < 90000000 && r.lon > -deg180 && r.lon < deg180)
                    grower.grow_box_by_point(r.lat, r.lon, st.dataLimits, lsORIGINAL, inBlock);
                r.edit_code = 0;
                st.primary.recs.push_back(r);
            }
            if (inBlock < blockSize) more = false;
            step_or_cancel(progress, more ? read_fraction(lines) : 1.0);
        }
        if (count == 0) throw MyException("Input File appears to be Empty: " + label);
        if (mag88) m88t_flags_from_counts(counts88, st.primary.paramFlags, 2);
        else
            m77t_flags_from_counts(counts77, st.primary.paramFlags, 2);
        st.primary.paramFlags[0] = '1';
        finish_extremes(st);
        // The limits keep this style when no position got as far as growing the box, and then
        // there is nothing to pad or show.
        if (st.dataLimits.style == lsNONE)
            throw MyException("No record of the file has a position on the map: " + label);
        pad_data_limits(st.dataLimits);
        // The whole file counts as in view until scan_view narrows the span.
        st.primary.firstInView = 0;
        st.primary.lastInView = count - 1;
        // Carter's correction works from travel times, which only an MGD77T file can have in these
        // fields.
        st.carterEnabled = !mag88 && st.primary.paramFlags[pfBAT_TTIME] == '1';
        st.log_text(st.primary.fileName + ": " + std::to_string(count) + " Records Input" + CRLF);
        lines.close();
        // Set only after a complete read; the two handlers below leave an empty or a refused
        // fingerprint instead.
        st.primary.fingerprint = reading->take();
        return true;
    } catch (const JobCancelled&) {
        // Cancelled: as a file never read, and nothing to tell.
        lines.close();
        st.primary.fingerprint = FileFingerprint{};
        st.primary.recs.clear();
        return false;
    } catch (const std::exception& e) {
        lines.close();
        // A refused file is read no further, not even for its checksum.
        st.primary.fingerprint = ReadFingerprint::refused();
        st.primary.recs.clear();                         // a file not read whole holds no records
        count = std::max(count, lines.record_number());  // a refused line is numbered as the next record
        report_read_failure(st, label, count, message_of(e), true, st.primary.fileName);
        return false;
    }
}

// Keeps no extremes, identifier lists, limits or fingerprint: the reference is drawn on the scale
// of the primary data.
bool read_reference_data(TrakoraState& st, Progress* progress)
{
    const std::string label = "Reference Data";
    st.reference.paramFlags = paramFlagsBase;
    std::int32_t count = 0;
    mgd77t::Reader lines;
    try {
        const bool mag88 = open_track(lines, st.reference.format, st.reference.fileName, label);
        st.reference.recs.clear();
        Tm77tRay f77;
        Tm88tRay f88;
        while (lines.next()) {
            ++count;
            TplotData7788 r = line_record(lines, mag88, count, f77, f88);
            if (mag88) set_m88t_param_flags(f88, st.reference.paramFlags);
            else
                set_m77t_param_flags(f77, st.reference.paramFlags);
            // A reference older than the primary data lowers the base year for both.
            lower_base_year(st, r);
            fold_lon(r);
            // A code of its own, distinct from 0 for an unchanged primary record, 1 for a changed
            // one and -1 for a deleted one.
            r.edit_code = -127;
            st.reference.recs.push_back(r);
            if (count % blockSize == 0) step_or_cancel(progress, read_fraction(lines));
        }
        if (count == 0) throw MyException("Input File appears to be Empty: " + label);
        step_or_cancel(progress, 1.0);
        lines.close();
        return true;
    } catch (const JobCancelled&) {
        lines.close();
        st.reference.recs.clear();
        return false;
    } catch (const std::exception& e) {
        lines.close();
        st.reference.recs.clear();
        count = std::max(count, lines.record_number());  // a refused line is numbered as the next record
        // Unlike a primary failure this one is shown but not written to the log.
        report_read_failure(st, label, count, message_of(e), false, st.reference.fileName);
        return false;
    }
}

std::string unopened_input_note(const std::string& path)
{
    std::error_code ec;
    // With the error code the test does not raise: a missing path or a folder simply yields the
    // note, and an empty string means the file is there.
    return std::filesystem::is_regular_file(path, ec) ? std::string() : "Unable to open Input file: " + path;
}

}  // namespace marvik::trakora
