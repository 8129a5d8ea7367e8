// The state of the sounding plotter's main window: every list, counter, file
// description and option that the open, read, redraw, edit and save commands
// share. One object, owned by the main window and handed to the dialogs and
// engines that change it.
#pragma once

#include "foundation/records.h"
#include "formats/layout/layout_options.h"
#include "programs/bathyra/engine/data_units.h"
#include "programs/bathyra/engine/id_list.h"
#include "programs/bathyra/engine/opened_file.h"
#include "programs/bathyra/engine/read/qual_control_state.h"
#include "programs/bathyra/engine/edit/edit_state.h"
#include "mapwindow/core/editing/editing_modes.h"
#include "mapwindow/core/editing/profile_picking.h"
#include "programs/bathyra/engine/edit_log.h"
#include "programs/bathyra/engine/edit_log_index.h"
#include "programs/bathyra/engine/edit/marker_display.h"
#include "programs/bathyra/engine/record_lists.h"
#include "programs/bathyra/engine/edit/sounding_polygons.h"
#include "programs/bathyra/engine/plot/plot_state.h"
#include "programs/bathyra/engine/plot/plotted_records.h"

#include <string>
#include <vector>

namespace marvik::bathyra {

// The map editors' shared model, under the names the plotter's code uses.
using editing::maxPolygonVertices;
using editing::PolygonEntry;
using editing::polyStoreLast;
using editing::ProfileMode;
using editing::ProfilePicking;

// The window's own copy of the quality-control settings, taken when the user
// last pressed OK in the quality-control dialog (take_quality_control copies
// the dialog's state straight across). Only this copy is used by the reader,
// the information text and the record editing checks.
using QcInForce = QcSettings;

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

// The four array sizes as the preferences dialog stores them (markers one
// more than the number shown).
struct Capacities {
    std::int32_t plotted = 200000;
    std::int32_t edited = 5000;
    std::int32_t added = 1000;
    std::int32_t markers = 10001;
};

struct BathyraState {
    // The records the last pass kept (the preferences dialog changes their
    // capacity and those of the lists below, the added records among them).
    PlottedRecords plotted;
    EditLog editLog{10001};
    MarkerList markers{10001};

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

    // No markers: none held and none shown (a request of "Add Markers"
    // waiting for the next plot stays).
    void clear_markers()
    {
        markers.clear();
        markerDisplay.hide();
    }

    // Fits the storage to the capacities: at start-up, after Program Preferences
    // changed them, and where a command finds a list not yet sized. The edit log,
    // the markers and the added records get room for their capacity and keep the
    // entries they hold (Preferences refuses a capacity below what a list
    // holds); the plotted records fit theirs (PlottedRecords::fit_storage).
    void size_arrays();
    // The lists' capacities, and new ones taken (the storage fitted to them).
    Capacities capacities() const;
    void set_capacities(const Capacities& sizes);
    // Every file the open data and reference were read from, the data's
    // header beside it included: no file the user names for an output may
    // be one of them.
    std::vector<std::string> files_read() const;
    // The file a plotted record came from: the reference data's records
    // carry no record number.
    const OpenedFile& file_of(const TplottedRecord& r) const { return r.numread == 0 ? ref : data; }
};

}  // namespace marvik::bathyra
