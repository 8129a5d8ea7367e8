/*
 * Builds a chain of seed soundings with evenly spaced records between them, held in the run of the
 * edit log's added list until the run ends. Each call of interpolate_records appends its seed
 * last, so the run's last entry is the previous seed that the next call measures from. Ending the
 * run keeps or drops its entries. Saving writes the waiting ones to an XYZ file and takes them off
 * the list only after the write has succeeded.
 */
#include "programs/bathyra/engine/edit/interpolation.h"

#include "foundation/file_swap.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "formats/xyz/xyz.h"

#include <algorithm>
#include <filesystem>

namespace marvik::bathyra {

namespace {

// Seeds and interpolated records are built alike and differ only in the survey id. The maxInt32
// record number is what interpolation_file_text selects by, so the two must stay in step.
TplottedRecord interpolation_entry(const char* survid, std::int32_t lat, std::int32_t lon, std::int32_t value)
{
    TplottedRecord e;
    e.numread = maxInt32;
    e.survid = survid;
    e.lat = lat;
    e.lon = lon;
    e.depth = value;
    e.type_ccode = -711;
    return e;
}

// Brings microdegrees above 180 back to the signed form for the distance call: 190000000 gives
// 190, then -170.
double lon_degrees(std::int32_t lon)
{
    double d = lon / 1e6;
    return d > 180.0 ? d - 360.0 : d;
}

}  // namespace

bool interpolate_records(BathyraState& st, const MapState& map, std::int32_t index,
                         const std::function<void(int x, int y)>& placed)
{
    try {
        // This throw and the one for a full list come before anything is appended, so the catch
        // reports the failure and the run stays as it was.
        if (!st.plotted.holds(index)) throw MyException("No seed sounding is identified");
        if (!st.editLog.added.reserved()) st.size_arrays();
        const TplottedRecord& seed = st.plotted.numbered(index);
        const std::int32_t run = st.editLog.added.run_count();
        std::int64_t n = 0;
        if (run > 0) {
            const TplottedRecord prev = st.editLog.added.run().back();
            const double d = great_circle_distance_m(map.mapLimits.zero360, prev.lat / 1e6, lon_degrees(prev.lon),
                                                     seed.lat / 1e6, lon_degrees(seed.lon));
            // With n records there are n + 1 gaps, so 250 m at a distance of 100 gives n = 2 and
            // gaps of about 83 m. Seeds no farther apart than the distance, or a distance of zero,
            // leave n at 0 and only the seed is appended.
            if (d > st.interpDistance && st.interpDistance > 0) n = static_cast<std::int64_t>(d / st.interpDistance);
            // Room for the run so far, the records between, the seed itself
            // and one more kept free.
            if (!st.editLog.added.has_room(std::int64_t(run) + n + 2)) {
                warning_box(std::string("STOP! Maximum number of New Records reached!") + CRLF +
                            "This Point not Interpolated!");
                return false;
            }
            const std::int64_t k = n + 1;
            // Whole-number steps drop the remainder, which the last gap absorbs because the seed
            // keeps its own values. Depths 1000 to 1100 with k = 3 step by 33: 1033, 1066, then
            // the seed's 1100.
            const std::int64_t dlat = (std::int64_t(seed.lat) - prev.lat) / k;
            const std::int64_t dlon = (std::int64_t(seed.lon) - prev.lon) / k;
            const std::int64_t dval = (std::int64_t(seed.depth) - prev.depth) / k;
            for (std::int64_t i = 1; i <= n; ++i) {
                const auto lat = static_cast<std::int32_t>(prev.lat + i * dlat);
                const auto lon = static_cast<std::int32_t>(prev.lon + i * dlon);
                const auto val = static_cast<std::int32_t>(prev.depth + i * dval);
                st.editLog.added.extend_run(interpolation_entry(interpolatedSurvid, lat, lon, val));
                if (placed) placed(map.lon_to_x(lon), map.lat_to_y(lat));
            }
        } else {
            if (!st.editLog.added.has_room(std::int64_t(run) + 1))
                throw MyException(std::string("STOP! Maximum number of New Records reached!") + CRLF +
                                  "Save Interpolated Recs First");
            st.edit.seeding_run_begun();
        }
        st.editLog.added.extend_run(interpolation_entry(seedSurvid, seed.lat, seed.lon, seed.depth));
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string(message_of(e)) + CRLF + "This Interpolation Failed!");
        return false;
    }
}

void end_interpolation_run(BathyraState& st, bool keep)
{
    if (keep) st.editLog.keep_interpolated(st.editLog.added.run_count());
    else
        st.editLog.added.start_run();
}

// Takes the first free number: if line7-I1.xyz exists, line7.xyz proposes line7-I2.xyz. A failed
// existence test counts as absent, so an error ends the search.
std::string proposed_interpolation_file(const std::string& dataFileName)
{
    const std::string base = extract_dir(dataFileName) + strip_extension(dataFileName) + "-I";
    for (int n = 1;; ++n) {
        std::string name = base + std::to_string(n) + ".xyz";
        std::error_code ec;
        if (!std::filesystem::exists(name, ec)) return name;
    }
}

std::string interpolation_file_text(const BathyraState& st)
{
    // Comma lines in the corrected-file save's number forms.
    const xyz::LineForm& form = xyz::forms::plotterLines;
    std::string text;
    for (std::size_t i = 0; i < st.editLog.added.entries().size(); ++i) {
        const TplottedRecord& e = st.editLog.added[i];
        // Passes over ordinary added records and entries no longer waiting; seeds are written
        // along with the records between them.
        if (e.numread != maxInt32 || !st.editLog.added.waiting(i)) continue;
        // Positions taken in a 0..360 view are written in the file's numbering.
        xyz::append_line(text, xyz::Point{fold_longitude_micro(e.lon) / 1e6, e.lat / 1e6, e.depth / 100.0},
                         xyz::Delimiter::Comma, form);
    }
    return text;
}

bool save_interpolated_records(BathyraState& st)
{
    const std::string proposed = proposed_interpolation_file(st.data.fileName);
    FileChoice c;
    c.caption = "Save Interpolated-Records File As:";
    c.filter = "XYZ files (*.xyz)";
    c.folder = extract_dir(st.data.fileName);
    c.fileName = extract_name(proposed);
    std::string name = prompts().choose_save_file(c);
    if (name.empty()) return false;
    // The extension must be added before the comparison below, or a typed "survey" would not be
    // matched with an open survey.xyz.
    if (extract_name(name).find('.') == std::string::npos) name += ".xyz";
    // Any spelling of the data's name or a link to it would replace the
    // data with the interpolated records.
    if (output_is_one_of(name, st.files_read())) {
        error_box("STOP! New interpolated xyz file has the same name as the data file");
        return false;
    }
    // The whole file goes to a temporary beside the chosen name and replaces
    // it only when complete, so a failure leaves every record in the list.
    std::string why;
    if (!write_file_replacing(name, interpolation_file_text(st), &why)) {
        beep();
        error_box("ERROR: Unable to Save Interpolated Records to " + name + CRLF + why);
        return false;
    }
    st.editLog.added.interpolations_saved();
    return true;
}

}  // namespace marvik::bathyra
