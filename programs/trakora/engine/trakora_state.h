// The state of the trackline plotter: the primary and reference records held
// wholly in memory, what the reader learnt of the primary file, the edits,
// deletion polygons and markers waiting for a save, the plot settings of the
// last picture and the change log kept open while a file is open. One
// object, owned by the main window and handed to the engines and dialogs
// that read or change it.
#pragma once

#include "formats/carter/carter_tables.h"
#include "foundation/data_file_guard.h"
#include "foundation/file_swap.h"
#include "foundation/records.h"
#include "mapwindow/core/editing/edit_buffer.h"
#include "mapwindow/core/editing/profile_picking.h"
#include "mapwindow/core/editing/selection_polygons.h"
#include "programs/trakora/engine/pending_changes.h"
#include "programs/trakora/engine/point_markers.h"
#include "programs/trakora/engine/track_records.h"

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::trakora {

using editing::PolygonEntry;
using editing::ProfileMode;
using editing::ProfilePicking;

// A sorted list of distinct texts (exact comparison); the position of a text
// is its place in sorted order.
class SortedIds {
public:
    // Adds `id` when absent; true when it was added.
    bool add(std::string_view id);
    bool contains(std::string_view id) const;
    // 0-based position, -1 when absent.
    int position(std::string_view id) const;
    int count() const { return static_cast<int>(ids_.size()); }
    const std::vector<std::string>& items() const { return ids_; }
    void clear() { ids_.clear(); }

private:
    std::vector<std::string> ids_;
};

inline constexpr int columnSlotCount = 14;

// The map's copy of the plot options, taken when the options dialog closes
// with OK (or after its contours are recomputed). Interval and first class
// bound in tenths of the unit.
struct TrackPlotSettings {
    int colorCount = 0;
    int colorInterval = 0;
    int startContour = 0;
    int endContour = 0;
    int pixelSize = 1;
    bool plotNoDataValues = false;
    bool showHisto = false;
    std::vector<std::uint32_t> colorTable;  // TColor values, first colorCount entries
    std::string unitsText;
};

// What quality control does to a record that fails a check (when it does
// more than mark it).
enum class QcAction : std::uint8_t {
    none,
    deleteValue,         // the failing value
    deleteValuesOfType,  // every value of the failing value's type
    deleteRecord,        // the whole record
    setCode              // the failing check's quality code
};

// The quality-control dialog's results (kept between runs).
struct QcRunSettings {
    bool enabled = false;
    bool speed = false, value = false, latLon = false;
    std::int32_t speedMin = 0, speedMax = 200;  // tenths of a knot
    std::int32_t valueMin = 0, valueMax = 0;    // hundredths of the unit
    Tlimits area;
    bool markOnly = true;
    QcAction action = QcAction::none;
    std::int8_t speedCode = -127, valueCode = -127;
    int applyArea = 0;  // 0 entire file, 1 current map area, 2 user-defined area
};

// The engine names a record by its 0-based place in its store. The user sees
// record numbers (the file's data lines counted from 1): the window, the
// change log and the messages show place + 1.
inline std::int32_t record_count(const TrackRecords& recs) { return static_cast<std::int32_t>(recs.size()); }

// One trackline file the plotter holds: the primary data (the file edited
// and saved) or the reference data drawn with it. Both are held alike, so
// one type keeps each file's records, what was read of it and how it is
// plotted.
struct TrackFile {
    TrackRecords recs;
    TdataFormat format = dfNONE;
    std::string fileName;
    std::string baseName;  // the path without its extension, as messages name the file
    // The file as it was read: the save refuses a file that has changed
    // since. Kept for the primary file, the one saved.
    FileFingerprint fingerprint;
    TparamFlags paramFlags{};  // the parameters the file offers
    // The parameter plotted: its code, units and field name.
    TdataType paramCode = dtNONE;
    TdataUnits paramUnits = duNONE;
    std::string paramField;
    // Places of the first and last record in view; a range whose last lies
    // before its first holds none.
    std::int32_t firstInView = 0, lastInView = -1;
    std::int32_t pointsPlotted = 0;
};

struct TrakoraState {
    TrakoraState()
    {
        // Until a file is plotted the primary data is taken to be in
        // metres, and the reference data's empty range in view lies
        // before any record.
        primary.paramUnits = duMETERS;
        reference.firstInView = -1;
        reference.lastInView = -2;
    }

    // ------------------------------------------------ records
    TrackFile primary, reference;
    Tlimits dataLimits;
    std::array<std::int32_t, columnSlotCount> columnMin{}, columnMax{};
    SortedIds surveyIdList, lineIdList, inViewIdList;
    std::int32_t dataBaseYear = 0;
    bool carterEnabled = false;  // "Correct Depths (Carter's)" offered for this file

    // ------------------------------------------------ pending changes
    // The edits of the primary records: the original of each record
    // changed, kept by its place; deletions take effect at once.
    editing::EditBuffer<TplotData7788> edits{{.deletions = editing::Deletions::atOnce}};
    PendingChanges pending;
    CarterTables carter;  // opened by the correction, closed by the save

    // ------------------------------------------------ polygons and markers
    editing::SelectionPolygons polygons;
    PointMarkers markers;

    // ------------------------------------------------ plotting
    // The primary data's parameter and its units as the legend and the
    // messages name them.
    std::string plotParamLabel, plotUnitsText;
    std::int32_t plotRangeMin = 0, plotRangeMax = 0;
    TrackPlotSettings plot;
    std::vector<std::int32_t> classCounts;
    bool referenceLoaded = false, referenceShown = false;
    std::string referenceTitle;

    // ------------------------------------------------ identify and profiles
    // Places of records, -1 for none.
    std::int32_t hitIndex = -1, prevHitIndex = -1;
    // The profile command: off, waiting for the start point's click, or for
    // the end point's (after a profile is drawn it waits for the next start),
    // and whether the start is a primary or a reference record.
    ProfilePicking profile;

    // ------------------------------------------------ quality control
    QcRunSettings qcRunSettings;

    // ------------------------------------------------ change log of the open file
    ChangeLog log;

    // The reference data when `ofReference`, else the primary data.
    TrackFile& file(bool ofReference) { return ofReference ? reference : primary; }
    const TrackFile& file(bool ofReference) const { return ofReference ? reference : primary; }

    // A new picture of the map: its plot counts its points from none.
    void picture_started() { primary.pointsPlotted = reference.pointsPlotted = 0; }

    // Appends to the open change log; a log that cannot be written does not
    // stop the command that reports to it.
    void log_text(const std::string& text);

    // Whether anything waits for "Save Changes to File": depths that
    // Carter's correction set at 1500 m/s are changes as much as corrected ones.
    bool changes_pending() const { return edits.changed_count() + edits.deleted_count() + pending.count() > 0; }

    // The code Carter's correction gave the record at place `i` while `r` (the record or a
    // copy of it) still holds the corrected depth it set; 0 otherwise.
    std::int8_t carter_code(std::int32_t i, const TplotValues7788& r) const
    {
        return pending.carter_code(i, r.corr_depth());
    }
};

}  // namespace marvik::trakora
