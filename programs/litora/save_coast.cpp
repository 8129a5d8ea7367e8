/*
 * Sends a coastline save to the routine that fits the map's coast type and gathers files and
 * counts in one outcome. Types 1 to 4 and ASCII coasts get a text writer made for that save;
 * close_text_output books a finished file, report_text_export_failure drops a failed one.
 */
#include "programs/litora/save_coast.h"

#include "foundation/prompts.h"
#include "mapwindow/ascii_coast.h"

namespace marvik::litora {

void close_text_output(CoastTextWriter& writer, TdataFormat outformat, SaveOutcome& outcome)
{
    // Taken before the close, so the outcome does not depend on what close leaves in the writer.
    const WriteCounts counts = writer.counts;
    const std::string path = writer.path();
    writer.close(outformat);
    outcome.files.push_back(path);
    // Added, not set: two files of 3 and 4 segments report 7.
    outcome.segments += counts.segments;
    outcome.points += counts.points;
}

void report_text_export_failure(CoastTextWriter& writer, const std::string& stage, const std::exception& e)
{
    writer.discard();
    beep();
    error_box("save_marvik_coast " + stage + "\n" + e.what());
}

SaveOutcome save_coast(MapState& map, CoastLayers& layers, const ExportState& ex, const std::string& apathfile,
                       TdataFormat outformat)
{
    SaveOutcome outcome;
    const int t = map.coastType;
    if (t == 5 || t == 10) {
        outcome.ok = save_shapefile_coasts(map, layers, ex, apathfile, outformat, outcome);
    } else if (t >= 1 && t <= 4) {
        CoastTextWriter writer(ex, map.mapLimits.zero360);
        outcome.ok = save_marvik_coast(map, layers, writer, apathfile, outformat, outcome);
    } else if (t >= asciiPlain && t <= asciiMapgen) {
        CoastTextWriter writer(ex, map.mapLimits.zero360);
        outcome.ok = save_ascii_coast(map, layers, writer, apathfile, outformat, outcome);
    } else {
        // No coastline, or an ASCII file whose layout is not known yet:
        // nothing to write.
        outcome.ok = true;
    }
    return outcome;
}

}  // namespace marvik::litora
