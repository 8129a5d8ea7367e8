// The two geometric layers of a run: one point per input record with the
// chosen parameters as attributes, and the navigation coverage, the track
// thinned into polylines and broken into segments at gaps and at changes of
// line. Records stream through one at a time; only the open segment's
// vertices are held.
#pragma once

#include "foundation/progress.h"
#include "foundation/thinning.h"
#include "programs/formelle/engine/formelle_state.h"
#include "formats/shapefile/shape_writer.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace marvik::formelle {

// The values of one input record.
struct TmvShapeData {
    std::string DataId;
    double Lat = 0.0, Lon = 0.0;
    double Zvalue = 0.0;
    double UncDepth = noDataDouble, CorrDepth = noDataDouble;
    double TotMag = noDataDouble, TotMag2 = noDataDouble, ResMag = noDataDouble;
    double MagDelcin = noDataDouble, MagHoriz = noDataDouble, MagXNrth = noDataDouble, MagYEast = noDataDouble,
           MagZVert = noDataDouble, MagInclin = noDataDouble, MagDicorr = noDataDouble;
    double ObsGrav = noDataDouble, FreeAir = noDataDouble;
    std::string LineId, PointId;
    std::string RecType, Ccode;
};

// The M written with every point with Z.
inline constexpr double pointZM = -1e39;

// The file name a survey identifier gives its own layers in "Multiple"
// mode: characters that would lead out of the output folder or that the
// file system refuses become "_".
std::string survey_file_name(const std::string& id);

// Raises "STOP! Output file is one of the input files: " + the name when a
// layer made at `path` (its .shp, .shx, .prj and .dbf, or only the table
// when `shapes` is false) would be one of the files the run reads.
void refuse_layer_over_input(const FormelleState& s, const std::string& path, bool shapes);

// The layers of one run. Files stay open from call to call while a single
// layer collects every survey; each is moved to its name when complete.
class LayerRun {
public:
    explicit LayerRun(FormelleState& s) : s_(s) {}
    ~LayerRun() { abandon(); }

    // Reads the chosen file at `fileIndex` and writes its records; the
    // survey at `surveyIndex` names the records of point files.
    void process_next_datafile(int surveyIndex, int fileIndex, int lastSurvey, Progress& progress);
    // Completes every layer still open.
    void finish();
    // Drops the layers still open (a failed run); completed ones stay.
    void abandon();

    std::int64_t points() const { return points_; }
    std::int64_t segments() const { return segments_; }
    // MGD77T and MAG88T lines read with text beyond their last field, which
    // the format does not read and no layer carries.
    std::int64_t lines_beyond_last_field() const { return linesBeyond_; }
    // XYZ values written NaN, written as missing.
    std::int64_t nan_values() const { return nanValues_; }
    const std::vector<std::string>& files() const { return files_; }

private:
    void new_survey(const TmvShapeData& d);
    void write_point(const TmvShapeData& d);
    void coverage(const TmvShapeData& d, bool lastRecord, int fileIndex, int lastSurvey);
    void append_vertex(double lon, double lat);
    double nm_from_last_kept(double lat, double lon) const;
    void write_segment(const std::string& survey, const std::string& lineId);
    void commit(shapeio::ShapeWriter& layer);
    // True when `path` was made earlier in this run (and notes it).
    bool made_this_run(const std::string& path);
    void create_points(const std::string& path);
    void create_coverage(const std::string& path);

    FormelleState& s_;
    shapeio::ShapeWriter pointLayer_, navLayer_;
    std::vector<std::string> files_;
    std::set<std::string> made_;  // layer paths made in this run
    std::int64_t points_ = 0, segments_ = 0, linesBeyond_ = 0, nanValues_ = 0;

    // Per call.
    std::string previousId_;
    bool firstRecord_ = true;
    double prevLat_ = 0.0, prevLon_ = 0.0;
    // The open segment.
    std::vector<double> vx_, vy_;
    double keptLat_ = 0.0, keptLon_ = 0.0;
    bool breakPending_ = false;
    int segCount_ = 0;
    std::string currentLineId_, segLineId_;
    TrackThinner thinner_;
};

}  // namespace marvik::formelle
