// The state of the sounding plotter's main window: every list, counter, file
// description and option that the open, read, redraw, edit and save commands
// share. One object, owned by the main window and handed to the dialogs and
// engines that change it.
#pragma once

#include "foundation/records.h"
#include "formats/layout_options.h"
#include "programs/bathyra/engine/data_units.h"
#include "programs/bathyra/engine/opened_file.h"
#include "programs/bathyra/engine/read/qual_control_state.h"
#include "programs/bathyra/engine/edit/edit_state.h"
#include "mapwindow/core/editing/edit_log_index.h"
#include "mapwindow/core/editing/editing_modes.h"
#include "mapwindow/core/editing/profile_picking.h"
#include "mapwindow/core/editing/record_lists.h"
#include "programs/bathyra/engine/edit/added_records.h"
#include "programs/bathyra/engine/edit/marker_display.h"
#include "programs/bathyra/engine/edit/sounding_polygons.h"
#include "programs/bathyra/engine/plot/plot_state.h"
#include "programs/bathyra/engine/plot/plotted_records.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::bathyra {

// The map editors' shared model, under the names the plotter's code uses.
using editing::EditLog;
using editing::EditLogIndex;
using editing::MarkerList;
using editing::maxPolygonVertices;
using editing::PolygonEntry;
using editing::polyStoreLast;
using editing::ProfileMode;
using editing::ProfilePicking;
using editing::RecordList;

// The window's own copy of the quality-control settings, taken when the user
// last pressed OK in the quality-control dialog (take_quality_control copies
// the dialog's state straight across). Only this copy is used by the reader,
// the information text and the record editing checks.
using QcInForce = QcSettings;

// Identifiers of the identifier parameters: sorted, duplicates ignored,
// letter case not telling two apart.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using IdList = std::set<std::string, CaseInsensitiveLess>;

// The class of each identifier is its position in the sorted list. A redraw
// asks for it at every change of identifier, so the positions are taken once
// per pass into an open hash table (letter case not telling) rather than
// found by walking the list.
class IdPositions {
public:
    IdPositions();
    explicit IdPositions(const IdList& ids);
    // Gives `id` the next position; its text must stay where it is, and it
    // must not be in the table yet.
    void add(std::string_view id);
    // The position of `id`, or -1.
    std::int32_t position(std::string_view id) const;
    // Starts fetching the slot where the search for `id` begins, so that a
    // position() asked a little later need not wait for the memory.
    void prefetch(std::string_view id) const;

private:
    // Sixteen bytes a slot, so that the table of 100,000 identifiers stays
    // near the processor; an identifier of up to eight characters is
    // compared in its slot without going to the list.
    struct Slot {
        std::uint32_t tag = 0;       // hash of the lower-case text, its low byte the length (255: longer)
        std::int32_t position = -1;  // -1: empty
        std::uint64_t key = 0;       // up to eight lower-case characters, zeros after them
    };
    // The tag and key of `id`, read in one pass over its characters.
    struct Probe {
        std::uint32_t tag;
        std::uint64_t key;
    };
    static Probe probe_of(std::string_view id);
    void place(const Slot& slot);
    std::vector<Slot> slots_;            // a power of two, at most three quarters full
    std::vector<std::string_view> ids_;  // by position, into the list
};

// Adds the identifiers a read meets to an IdList. Most records repeat an
// identifier met before, and the sorted list of many identifiers is a deep
// tree to walk at every change of identifier: the identifiers already in it
// are found in a hash table first, and only a new one is put into the list.
// The table of many identifiers is too large to stay near the processor, so
// an identifier is looked up a few identifiers after it came, its slot
// fetched meanwhile. The list ends as inserting each into it as it came
// would leave it; it is complete after flush() and when the collector goes.
class IdCollector {
public:
    explicit IdCollector(IdList& ids);
    ~IdCollector();
    IdCollector(const IdCollector&) = delete;
    IdCollector& operator=(const IdCollector&) = delete;
    void add(std::string_view id);
    void flush();

private:
    void take(const std::string& id);
    IdList& ids_;
    IdPositions seen_;  // the list's texts, in the order they came
    std::array<std::string, 4> waiting_;  // a ring, oldest at first_
    std::size_t first_ = 0, count_ = 0;
};

// A user-described column layout loaded from an options file.
using Layout = layout::LayoutOptions;

// The 1-based column of the quality code the main data's parameter has in
// an MGD77T and in a MAG88T file, 0 for none; set when the parameter is
// chosen, read by the reads, the plot pass and the save.
struct QualCodeColumns {
    std::int32_t m77t = 0, m88t = 0;

    // The column for a file of `format`: a MAG88T file's, or else the MGD77T one.
    std::int32_t for_format(TdataFormat format) const { return format == dfM88T ? m88t : m77t; }
};

struct BathyraState {
    // The records the last pass kept (the preferences dialog changes their
    // capacity and those of the three lists below).
    PlottedRecords plotted;
    EditLog editLog{10001};
    MarkerList markers{10001};
    AddedRecords newRecs{1000};

    // The units the values are shown in and the value that means none.
    DataUnits units;
    // Options > Set Interpolate Dist: the spacing, in whole meters, of the
    // records interpolation places between two seeds.
    std::int32_t interpDistance = 10;

    // The main data and the reference data plotted over it.
    OpenedFile data, ref;
    // The file the open command is reading now: the main data's until the
    // read ends, or the reference data's.
    std::string inputFileName;
    IdList idList;
    QcInForce qcInForce;
    // Whether the markers are shown, and what "Add Markers" asked.
    MarkerDisplay markerDisplay;
    // The selection polygons: their entry, the closed ones (pending until
    // the save) and the one being drawn.
    SoundingPolygons polygons;
    Layout layout;
    QualCodeColumns qualCodes;

    // ------------------------------------------------ redraw
    PlotState plot;
    ProfilePicking profile;

    // ------------------------------------------------ identify and editing
    EditState edit;

    // Fits the storage to the capacities: at start-up, after Program Preferences
    // changed them, and where a command finds a list not yet sized. The edit log,
    // the markers and the added records get room for their capacity and keep the
    // entries they hold (Preferences refuses a capacity below what a list
    // holds); the plotted records fit theirs (PlottedRecords::fit_storage).
    void size_arrays();
    // Every file the open data and reference were read from, the data's
    // header beside it included: no file the user names for an output may
    // be one of them.
    std::vector<std::string> files_read() const;
    // The file a plotted record came from: the reference data's records
    // carry no record number.
    const OpenedFile& file_of(const TplottedRecord& r) const { return r.numread == 0 ? ref : data; }
};

}  // namespace marvik::bathyra
