// File > Open and File > Open Reference Data without the window: which
// format the file is, the questions of its kind (format variant, parameter,
// units, grid header, shapefile field), and the read. The window draws what
// these leave in the state and sets its menus.
#pragma once

#include "foundation/progress.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/read/grid_input.h"
#include "programs/bathyra/engine/read/shape_input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::bathyra {

// The questions of the open commands.
class OpenDialogs : public GridDialogs, public ShapeDialogs {
public:
    // The data-format chooser; false on Cancel.
    virtual bool choose_data_format(TdataFormat& chosen) = 0;

    // The option list under `note`, with the help keyword of its Help
    // button: the index chosen, -1 on Cancel.
    virtual int choose_option(const std::string& note, const std::vector<std::string>& items,
                              const std::string& helpKeyword) = 0;
    int choose_item(const std::string& note, const std::vector<std::string>& items) override
    {
        return choose_option(note, items, "");
    }

    // The quality-control dialog's default for the greatest depth, set as
    // each file opens.
    virtual void set_depth_max_default(std::int32_t metres) = 0;
};

// Opens `path` as the main data: what an earlier file left is cleared, the
// format recognised (or chosen), and the file read with the questions of its
// kind. True when it was read: the state names it as the data file, its
// bounds are the map's, and polygon entry waits. False on Cancel or a
// refusal already reported; raises MyException for a file that cannot be
// read. `zero360View`: the map's view runs 0..360. The read of a point
// or track file tells `progress` (may be null) how far it is; a cancel there
// gives false with nothing loaded and nothing said.
bool open_main_data(BathyraState& state, const std::string& path, OpenDialogs& dialogs, bool zero360View,
                    Progress* progress = nullptr);

// What starting Open Reference Data changes, kept so that an open that is
// cancelled or refused puts it back.
struct ReferenceOpenStart {
    std::string inputFileName;
    TdataType refType = dtNONE;
    TdataUnits refUnits = duNONE;
    SoundingPolygons polygons;
};
// Before reference data is opened: the reference's parameter and units
// forgotten and the polygons gone (polygon entry off until it is read).
// Returns what it found.
ReferenceOpenStart start_reference_open(BathyraState& state, const std::string& path);
// A reference open that did not load the file: the state it started from.
void undo_reference_open(BathyraState& state, const ReferenceOpenStart& start);
// Opens `path` as the reference data drawn beneath the main data, with the
// questions of its kind, and checks that its parameter and units fit the
// main data's (refused with a message). True when it is loaded and named;
// the caller draws it.
bool open_reference_data(BathyraState& state, const std::string& path, OpenDialogs& dialogs);
// Reference data that could not be drawn: dropped, so the main data is
// drawn alone.
void drop_reference(BathyraState& state);

}  // namespace marvik::bathyra
