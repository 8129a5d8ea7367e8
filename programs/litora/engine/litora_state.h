// The state of Litora's main window for the whole run: what the command line
// handed over, the one-time coastline hint, the format dialog's variables
// and the export settings of the save under way. One object, owned by the
// window and passed to its dialogs.
#pragma once

#include "formats/coast/coast_text_writer.h"
#include "foundation/records.h"
#include "programs/litora/engine/coast_format_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::litora {

// The export settings of a save: the layout of the suite's text coastlines.
using ExportState = CoastTextOptions;

// The command line: output folder, output file name, top, bottom, left and
// right of the area in micro-degrees, "True" for the 0..360 frame, and an
// optional divisor for the GSHHS resolution. With fewer than seven
// parameters none is used.
struct LitoraCommandLine {
    std::size_t paramCount = 0;
    std::string outFolder;  // preset folder of the save dialog
    std::string outFile;    // preset file name of the save dialog
    bool areaRead = false;  // the four limits and the frame were read
    Tlimits area;           // style lsNONE
    int divisor = 1;        // GSHHS span divisor; used when above 1
    std::string error;      // why a limit or the divisor was not taken
    bool used() const { return paramCount >= 7; }
};

// Reads the parameters (without the program's name). A limit that is not a
// whole number, or limits that make no area on the globe, leave the area
// unread with the reason in `error`; a divisor that is not a whole number
// leaves it at 1, also with the reason.
LitoraCommandLine read_command_line(const std::vector<std::string>& params);

struct LitoraState {
    LitoraCommandLine cmd;
    bool showCoastHint = true;  // "Choose Coastlines" is still to be said once
    ChooseFormatState format;   // the format dialog's variables
    ExportState exportState;    // copied from the format dialog before each save

    // Reads the parameters (see read_command_line).
    void take_command_line(const std::vector<std::string>& params) { cmd = read_command_line(params); }
    // True once in a run, on a plot without a coastline: the hint to choose
    // one is said then.
    bool take_coast_hint(int coastType);
    // Before the format dialog: it offers what the map's coastline allows.
    void preset_format(std::uint8_t coastType) { format.chooseFormatCoastType = coastType; }
    // After an accepted format dialog: the save writes the layout chosen.
    void take_format_choice();
};

// The status text after a redraw: the coastline's name and, for the
// resolution codes of the suite files, the resolution.
std::string coast_status_text(int coastType, int coastResolution);

// The path a save writes: the chosen name, with `extension` appended when
// the file name (not its folder) has no dot.
std::string save_path_with_extension(const std::string& chosen, const std::string& extension);

}  // namespace marvik::litora
