#include "programs/litora/engine/save_coast.h"

#include "formats/coast/ascii_coast.h"
#include "foundation/file_swap.h"
#include "foundation/prompts.h"
#include "foundation/system.h"
#include "programs/litora/engine/shape_export.h"

namespace marvik::litora {

void close_text_output(CoastTextWriter& writer, TdataFormat outformat, SaveOutcome& outcome)
{
    const WriteCounts counts = writer.counts;
    const std::string path = writer.path();
    // An output that received no point is no coastline: an empty file
    // under the chosen name would pass for one, so none is made.
    if (counts.points == 0) {
        writer.discard();
        return;
    }
    writer.close(outformat);
    outcome.files.push_back(path);
    outcome.segments += counts.segments;
    outcome.points += counts.points;
}

void report_text_export_failure(CoastTextWriter& writer, const std::string& stage, const std::exception& e)
{
    writer.discard();
    beep();
    error_box("save_marvik_coast " + stage + "\n" + e.what());
}

namespace {

// The files a shapefile named `path` consists of.
std::vector<std::string> shapefile_parts(const std::string& path)
{
    const std::string stem = extract_dir(path) + strip_extension(path);
    return {stem + ".shp", stem + ".shx", stem + ".dbf", stem + ".prj"};
}

// Whether a file the save would write is one of the coastline files it
// reads: the export would replace the set it is cutting from.
bool writes_over_input(const MapState& map, const CoastLayers& layers, const std::string& apathfile,
                       TdataFormat outformat)
{
    const int t = map.coastType;
    std::vector<std::string> inputs, names{apathfile};
    if (t == 5 || t == 10) {
        for (const std::string& f : map.coastFileList) {
            for (const std::string& part : shapefile_parts(f)) inputs.push_back(part);
            inputs.push_back(projection_file_of(f));
        }
        // A set of several files goes to one output per kind beside the chosen name.
        if (map.coastFileList.size() > 1) {
            const std::string name = extract_name(apathfile);
            const std::size_t dot = name.find_last_of('.');
            const std::string base = extract_dir(apathfile) + name.substr(0, dot);
            const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
            for (const char* kind : {"_shore", "_river", "_pol"}) names.push_back(base + kind + ext);
        }
    } else if ((t >= 1 && t <= 4) || (t >= asciiPlain && t <= asciiMapgen)) {
        inputs.push_back(layers.coastFile);
    } else {
        return false;  // nothing is written
    }
    for (const std::string& name : names) {
        const std::vector<std::string> outputs = outformat == dfSHPT_ARC ? shapefile_parts(name) : std::vector{name};
        for (const std::string& out : outputs)
            if (output_is_one_of(out, inputs)) return true;
    }
    return false;
}

}  // namespace

SaveOutcome save_coast(MapState& map, CoastLayers& layers, const ExportState& ex, const std::string& apathfile,
                       TdataFormat outformat, Progress* progress)
{
    SaveOutcome outcome;
    const int t = map.coastType;
    if (writes_over_input(map, layers, apathfile, outformat)) {
        beep();
        error_box("Stop! Output Path/Name same as Input Path/File");
        return outcome;
    }
    if (t == 5 || t == 10) {
        outcome.ok = save_shapefile_coasts(map, layers, ex, apathfile, outformat, outcome, progress);
    } else if ((t >= 1 && t <= 4) || (t >= asciiPlain && t <= asciiMapgen)) {
        CoastTextWriter writer(ex, map.mapLimits.zero360);
        try {
            outcome.ok = t <= 4 ? save_marvik_coast(map, layers, writer, apathfile, outformat, outcome, progress)
                                : save_ascii_coast(map, layers, writer, apathfile, outformat, outcome, progress);
        } catch (const JobCancelled&) {
            writer.discard();
            outcome.cancelled = true;
        }
    } else {
        // No coastline, or an ASCII file whose layout is not known yet:
        // nothing to write.
        outcome.ok = true;
    }
    return outcome;
}

}  // namespace marvik::litora
