// The corrected-record writers of the save, one per format family, and the
// record loop they share. Internal to the save: save_changes.cpp opens the
// files, the writers stream the input to the temporary output.
#pragma once

#include "formats/carter/carter_tables.h"
#include "foundation/progress.h"
#include "foundation/records.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/save/save_files.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace marvik::bathyra {

// The format-repair counters, in the order of the report.
enum FixCounter {
    fixRecType,
    fixTimeZone,
    fixDate,
    fixTime,
    fixPosType,
    fixCorrCode,
    fixTypeCode,
    fixMagSensor,
    fixNavQual,
    fixBathQual,
    fixMagQual,
    fixGravQual,
    fixSeisIds,  // MGD77T only: the MGD77 no-value line and point ids emptied
    fixCounterCount
};

struct SaveCounters {
    std::int32_t recordsOutput = 0, valuesEdited = 0, recordsDeleted = 0, recordsCreated = 0;
    std::int32_t lonsFixed = 0, carterCorrected = 0, carterFailures = 0, suspectReset = 0;
    std::array<std::int32_t, fixCounterCount> fixes{};
};

// One run of a writer: what it reads, where it writes, what it applies.
struct SaveJob {
    SaveJob(BathyraState& s, std::string input, TempOutput& o, ChangeLog& l)
        : st(s), inputName(std::move(input)), out(o), log(l)
    {}
    BathyraState& st;
    std::string inputName;
    TempOutput& out;
    ChangeLog& log;
    CarterTables* carter = nullptr;  // set when depths are to be corrected
    SaveCounters n;
    std::vector<std::vector<TlatlonPoint>> deletePolygons;
    std::vector<std::int32_t> edits;      // active edit-log indexes, by record number
    std::vector<std::int32_t> added;      // active added-record indexes, by insertion number
    std::vector<std::int32_t> written;    // added-record indexes written
    std::vector<std::int32_t> writtenAt;  // the output record number of each of `written`
    // The output record number of each input record (index 0 unused), 0
    // for a record the save dropped; empty when the save keeps the numbers
    // (grids).
    std::vector<std::int32_t> outputOf;
    std::int32_t in = 0;  // input record number reached
    // Told the part of the input read; a cancel raises JobCancelled from
    // the loop, before anything is put in place.
    Progress* progress = nullptr;
    bool fixFormat = false;  // MGD77 / MGD77T format repair
    bool resetSuspect = false;

    const TplottedRecord& edit(std::int32_t i) const { return st.editLog[static_cast<std::size_t>(i)]; }
    const TplottedRecord& newRec(std::int32_t i) const { return st.editLog.added[static_cast<std::size_t>(i)]; }
    // Whether an entry means "no value" for the field it sets.
    bool no_value(const TplottedRecord& e, bool family) const;
};

// The log label of a value the MGD77 and MGD77T writers set, by parameter:
// travel time, corrected depth, the two total fields, residual field,
// observed gravity, free-air anomaly; null for any other. Where it lives in
// each format is the codec's (mgd77t::m77t_column_of, mgd77::field_of).
inline const char* family_value_label(TdataType t)
{
    switch (t) {
    case dtTTIME: return "Uncorrected 2-way Travel Time";
    case dtTOPO: return "Corrected Depth";
    case dtTOTMAG: return "Total Field Magnetics";
    case dtTOTMAG2: return "Tot Field Magnetics 2";
    case dtRESMAG: return "Residual Field Magnetics";
    case dtOBSGRAV: return "Observed Gravity";
    case dtFREEAIR: return "Free Air Gravity";
    default: return nullptr;
    }
}

// One record format inside the shared loop.
class RecordFormat {
public:
    virtual ~RecordFormat() = default;
    // Reads input record `job.in` into the current record (with the
    // longitude fix); false at the end of the input.
    virtual bool read_next() = 0;
    // Builds, writes and logs an added record as output record `out`.
    virtual void write_added(const TplottedRecord& e, std::int32_t out) = 0;
    // What an edit entry did to the current record.
    enum class Edit {
        Deleted,    // the record goes
        Changed,    // a field of it changed, and the change is logged
        Unchanged,  // the record reads as it did: nothing is logged or counted
    };
    // Applies one edit entry to the current record and logs what it changed.
    virtual Edit apply_edit(const TplottedRecord& e, std::int32_t out) = 0;
    // The current record's position for the delete-polygon test; false
    // when it has none.
    virtual bool position(std::int32_t& lat, std::int32_t& lon) = 0;
    virtual void log_polygon_delete() = 0;
    // Corrects (Carter, format repair) and writes the current record.
    virtual void write_current(std::int32_t out) = 0;
    // The part of the input read so far, 0..1.
    virtual double fraction() const = 0;
};

// Records or grid rows between two steps of the save's progress.
inline constexpr std::int32_t saveProgressEvery = 4096;

void run_record_loop(SaveJob& job, RecordFormat& format);
// An edit whose record the input never reached would vanish from a save
// reported as done: the input is shorter than the file the edits were made
// on. Raises for any edit from `next` on numbered above `count`.
void refuse_edits_past_the_end(const SaveJob& job, std::size_t next, std::int64_t count, const std::string& unit);

// The writers. Each reads job.inputName and writes job.out.
void write_hyd93_binary(SaveJob& job);
void write_hyd93_ascii(SaveJob& job);
void write_xyz(SaveJob& job);
void write_grid(SaveJob& job);
// Whether the grid writer knows cells of this number type.
bool grid_number_type_supported(TnumberType t);
void write_mgd77(SaveJob& job);
void write_m77t(SaveJob& job);
void write_m88t(SaveJob& job);

// Log number texts: fixed point with `decimals` decimals, at most `digits`
// significant digits.
std::string log_num(double v, int digits, int decimals);
// The quality-code labels of the log; `old` chooses the text for codes
// that no label names.
std::string quality_label(int code, bool old);
// Degrees of a position column: "%10.6f" / "%11.6f", tidied.
std::string degrees_text(double deg, int width, bool keepPointZero);

// The MGD77 header card work after the data records (converted header or
// a copy); see save_mgd77.cpp.
struct HeaderPlan {
    std::string headerName, backupHeaderName;
    bool exists = false;
    TempOutput backupCopy;  // the original header under its backup name
    TempOutput converted;   // the new-version header (old-format files)
    bool convert = false;
    std::string conversionError;
};
void prepare_mgd77_header(SaveJob& job, HeaderPlan& plan);

}  // namespace marvik::bathyra
