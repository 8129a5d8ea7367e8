/*
 * Turns input records of several survey formats into two shapefile layers, one of points and one
 * of thinned track polylines. RecordSource hides the format: it fills a TmvShapeData per record
 * and reads one ahead, so the loop in process_next_datafile knows when the last record is in hand.
 * That loop opens layers through new_survey when the survey id changes, then passes the record to
 * write_point and coverage. The previous position is updated only after both, because gap tests
 * and segment ends depend on it. A layer can stay open over several files, but the open segment is
 * reset for each file.
 */
#include "programs/formelle/engine/data_layers.h"

#include "formats/mgd77/mgd77_file.h"
#include "foundation/file_swap.h"
#include "foundation/geometry.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/mgd77t/m77t_values.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/formelle/engine/formelle_tables.h"
#include "programs/formelle/engine/input_records.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace marvik::formelle {

namespace {

// dfA93 is left out on purpose: PointReader reads it too, but its records carry their own survey
// id, while the formats listed here take the id handed in by the caller.
bool is_point_file(TdataFormat f) { return f == dfB93 || f == dfXYA || f == dfXYD || f == dfXYS; }

// A value of an MGD77T or MAG88T record in its layer's unit: the codec's
// verdict, so an empty (or all-blank) field is missing here as in every
// other program, and a value that would read as the table's missing number
// is refused rather than written as missing.
double text_number(const M77tRecords& in, int column, double scale)
{
    // The column number also indexes the format's table of column names, so fields and names must
    // keep the same numbering.
    const auto c = static_cast<std::size_t>(column);
    return mgd77t::unit_value(in.field(column), scale, noDataDouble,
                              in.mag88t() ? Mag88tColumnNames[c] : Mgd77tColumnNames[c]);
}

// Reads the records of one file in the run's format, one ahead, so the
// caller knows the last.
class RecordSource {
public:
    // Opens one of three readers and at once reads the first record into next_. An unreadable
    // first record therefore throws here, before new_survey has touched a layer, and an empty file
    // just leaves more_ false.
    RecordSource(const FormelleState& s, const std::string& path, const std::string& survid)
        : s_(s), path_(path), survid_(survid), format_(s.inputDataFormat)
    {
        if (is_point_file(format_) || format_ == dfA93) {
            points_ = std::make_unique<PointReader>(path, format_);
        } else {
            if (format_ != dfA77 && format_ != dfM77T && format_ != dfM88T) throw MyException("UNKNOWN Data Format!");
            if (format_ == dfA77) {
                std::string cards;
                open_mgd77(mgd_, path, cards);
            } else {
                m77t_ = std::make_unique<M77tRecords>(path, format_);
            }
        }
        more_ = read(next_);
    }

    // Hands out the record held back and fetches its successor. For a file of two records the
    // calls give last = false, then last = true, then return false. An error in a record is thrown
    // while the one before it is being fetched, so that earlier record is not delivered either.
    bool next(TmvShapeData& d, bool& last)
    {
        if (!more_) return false;
        d = next_;
        more_ = read(next_);
        last = !more_;
        return true;
    }
    // Runs one record ahead of the record last handed out, which is close enough for progress. The
    // order of the tests matters: mgd_ is a plain member that exists for every format, so it is
    // the fallback once both pointers are null.
    std::uint64_t position() const
    {
        return points_ ? points_->position() : m77t_ ? m77t_->position() : mgd_.position();
    }
    std::uint64_t size() const { return points_ ? points_->size() : m77t_ ? m77t_->size() : mgd_.size(); }
    std::int64_t lines_beyond_last_field() const { return m77t_ ? m77t_->lines_beyond_last_field() : 0; }
    std::int64_t nan_values() const { return nanValues_; }

private:
    bool read(TmvShapeData& d)
    {
        // Starting from a fresh struct keeps fields the format lacks at the missing number,
        // instead of carrying over the previous record's values.
        d = TmvShapeData{};
        if (points_) {
            PointRecord r;
            if (!points_->next(r)) return false;
            d.DataId = format_ == dfA93 ? r.id : survid_;
            d.Lat = r.lat;
            d.Lon = r.lon;
            if (format_ == dfB93 || format_ == dfA93) {
                // Raw depths count tenths, positive down: 12345 becomes -1234.5. A raw 999999
                // becomes -99999.9 and is turned into missing by the next test, while 999998 gives
                // -99999.8 and is kept.
                d.CorrDepth = -static_cast<double>(r.depth) / 10.0;
                if (d.CorrDepth < -99999.8) d.CorrDepth = noDataDouble;
                // One number packs both codes: 1045 splits into record type "1" and carto code
                // "045". The zero padding keeps the code three characters wide, and hydro_rule
                // needs Ccode set before it runs.
                d.RecType = std::to_string(r.typeCcode / 1000);
                d.Ccode = fmtv("%3.3d", r.typeCcode % 1000);
                hydro_rule(d);
            } else {
                // A value written NaN is missing, as an empty field is.
                const bool none = std::isnan(r.value);
                if (none) ++nanValues_;
                // The scale is applied only to real values; multiplying the missing number would
                // make it look like data.
                const double v = none ? noDataDouble : r.value * s_.params.scale;
                d.Zvalue = v;
                // An XYZ record has a single value, so the first chosen parameter alone decides
                // which field receives it. Zvalue gets it as well, for the point's Z.
                switch (s_.params.codes.empty() ? 0 : s_.params.codes.front()) {
                case dtTTIME: d.UncDepth = v; break;
                case dtTOPO: d.CorrDepth = v; break;
                case dtTOTMAG: d.TotMag = v; break;
                case dtRESMAG: d.ResMag = v; break;
                case dtOBSGRAV: d.ObsGrav = v; break;
                case dtFREEAIR: d.FreeAir = v; break;
                default: throw MyException("Read data Error, no legal Data Type");
                }
            }
            shift(d);
            return true;
        }
        if (m77t_) {
            if (!m77t_->next()) return false;
            try {
                decode(*m77t_, d);
            } catch (const MyException& e) {
                // The codec's message knows neither file nor line, so both are added here for the
                // user.
                throw at_line(e.what(), path_, m77t_->line_number());
            }
            shift(d);
            return true;
        }
        std::int32_t lat = 0, lon = 0;
        if (!next_mgd77(mgd_, path_, lat, lon, values_)) return false;
        decode_mgd77(mgd_.record(), lat, lon, d);
        shift(d);
        return true;
    }

    void decode_mgd77(const std::string& rec, std::int32_t lat, std::int32_t lon, TmvShapeData& d) const
    {
        using mgd77::Field;
        d.DataId = trim_right(mgd77::text(rec, Field::SurveyId));
        d.Lat = lat / E5F;
        d.Lon = lon / E5F;
        mgd77::ShapeValues v = mgd77::shape_values(rec);
        d.UncDepth = v.uncDepth;
        d.CorrDepth = v.corrDepth;
        d.TotMag = v.totMag;
        d.ResMag = v.resMag;
        d.ObsGrav = v.obsGrav;
        d.FreeAir = v.freeAir;
        d.LineId = std::move(v.seisLine);
        d.PointId = std::move(v.shotPt);
        d.Zvalue = d.CorrDepth;
    }

    static void decode(const M77tRecords& in, TmvShapeData& d)
    {
        // Positions go through required_number, the measured values through text_number, which
        // allows for an empty field. The two depth columns take negative factors, in keeping with
        // the negated HYD93 depths.
        auto number = [&](int column, double scale) { return text_number(in, column, scale); };
        d.Lat = mgd77t::required_number(in.field(in.lat_column()));
        d.Lon = mgd77t::required_number(in.field(in.lon_column()));
        if (!in.mag88t()) {
            d.DataId = in.field(m77tSURVEY_ID);
            d.UncDepth = number(m77tBAT_TTIME, -750.0);
            d.CorrDepth = number(m77tCORR_DEPTH, -1.0);
            d.TotMag = number(m77tMAG_TOT, 1.0);
            d.ResMag = number(m77tMAG_RES, 1.0);
            d.ObsGrav = number(m77tGRA_OBS, 1.0);
            d.FreeAir = number(m77tFREEAIR, 1.0);
            d.LineId = in.field(m77tLINEID);
            d.PointId = in.field(m77tPOINTID);
            d.Zvalue = d.CorrDepth;
            return;
        }
        // MAG88T records set no depth here, so UncDepth and CorrDepth stay missing and Zvalue
        // stays 0.
        d.DataId = in.field(m88tSURVEY_ID);
        d.TotMag = number(m88tMAG_TOTOBS, 1.0);
        d.TotMag2 = number(m88tMAG_TOTCOR, 1.0);
        d.ResMag = number(m88tMAG_RES, 1.0);
        d.MagDelcin = number(m88tMAG_DECLIN, 1.0);
        d.MagHoriz = number(m88tMAG_HORIZ, 1.0);
        d.MagXNrth = number(m88tMAG_X_NRTH, 1.0);
        d.MagYEast = number(m88tMAG_Y_EAST, 1.0);
        d.MagZVert = number(m88tMAG_Z_VERT, 1.0);
        d.MagInclin = number(m88tMAG_INCLIN, 1.0);
        d.MagDicorr = number(m88tMAG_DICORR, 1.0);
        d.LineId = in.field(m88tLINEID);
        d.PointId = in.field(m88tFIDUCIAL);
    }

    void hydro_rule(TmvShapeData& d) const
    {
        // The depth is dropped before it is copied, so that Zvalue becomes missing along with
        // CorrDepth.
        if (carto_code_drops_depth(s_, d.Ccode)) d.CorrDepth = noDataDouble;
        d.Zvalue = d.CorrDepth;
    }

    void shift(TmvShapeData& d) const
    {
        // With a 0 to 360 extent, -170 becomes 190. Doing this as the record is read means that
        // points, vertices and gap distances all use one range of longitudes.
        if (s_.dataExtent.zero360 && d.Lon < 0.0) d.Lon += 360.0;
    }

    const FormelleState& s_;
    std::string path_, survid_;
    TdataFormat format_;
    std::unique_ptr<PointReader> points_;
    mgd77::Reader mgd_;
    mgd77::Values values_;
    std::unique_ptr<M77tRecords> m77t_;
    TmvShapeData next_;
    bool more_ = false;
    std::int64_t nanValues_ = 0;
};

// Codes without a numeric field give the missing number. The two text codes do not get here, as
// write_point handles them first.
double value_of(const TmvShapeData& d, int code)
{
    switch (code) {
    case dtTTIME: return d.UncDepth;
    case dtTOPO: return d.CorrDepth;
    case dtTOTMAG: return d.TotMag;
    case dtTOTMAG2: return d.TotMag2;
    case dtRESMAG: return d.ResMag;
    case dtMAGDECLIN: return d.MagDelcin;
    case dtMAGHORIZ: return d.MagHoriz;
    case dtMAGXNRTH: return d.MagXNrth;
    case dtMAGYEAST: return d.MagYEast;
    case dtMAGZVERT: return d.MagZVert;
    case dtMAGINCLIN: return d.MagInclin;
    case dtMAGDICORR: return d.MagDicorr;
    case dtOBSGRAV: return d.ObsGrav;
    case dtFREEAIR: return d.FreeAir;
    default: return noDataDouble;
    }
}

// Decides the column type in create_points; write_point picks out the same two codes by hand, so a
// new text parameter has to be added in both places.
bool is_text_param(int code) { return code == dtLINEID || code == dtPTID; }

}  // namespace

std::string survey_file_name(const std::string& id)
{
    std::string name = id;
    for (char& c : name) {
        // Where char is signed, bytes above 127 are negative and would pass the "below 32" test;
        // the cast keeps accented and other multi-byte characters from being replaced.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            c = '_';
    }
    // A leading dot would hide the files (and ".." leads out of the folder).
    for (char& c : name) {
        if (c != '.') break;
        c = '_';
    }
    if (name.empty()) name = "_";
    return name;
}

void refuse_layer_over_input(const FormelleState& s, const std::string& path, bool shapes)
{
    // Works on a copy, since the key header file is read by the run as well but is not in the list
    // of data files.
    std::vector<std::string> read = s.inputFiles;
    read.push_back(s.keyHeaderPath);
    const std::string base = path_stem(path);
    const std::vector<std::string> parts = shapes ? std::vector<std::string>{".shp", ".shx", ".prj", ".dbf"}
                                                  : std::vector<std::string>{".dbf"};
    for (const std::string& ext : parts)
        if (output_is_one_of(base + ext, read))
            throw MyException("STOP! Output file is one of the input files: " + base + ext);
}

void LayerRun::commit(shapeio::ShapeWriter& layer)
{
    // A layer that is not open is passed over, so callers may commit without knowing whether an
    // earlier step already did.
    if (!layer.is_open()) return;
    const std::string path = layer.final_base();
    layer.commit();
    // A survey met again reopens and commits the same path a second time; the search keeps it from
    // being listed twice.
    if (std::find(files_.begin(), files_.end(), path + ".shp") == files_.end()) files_.push_back(path + ".shp");
}

// insert reports true for a new path, hence the negation: the first call for a path gives false,
// later ones true. Asking twice for one creation would make a new layer look like an old one.
bool LayerRun::made_this_run(const std::string& path) { return !made_.insert(path).second; }

void LayerRun::create_points(const std::string& path)
{
    using shapeio::FieldType;
    // write_point fills these three columns by number and puts the parameters after them, so order
    // and count here must match it.
    std::vector<shapeio::FieldSpec> fields{{"Survey_Id", FieldType::Text, 24, 0},
                                           {"Longitude", FieldType::Number, 11, 6},
                                           {"Latitude", FieldType::Number, 10, 6}};
    for (std::size_t i = 0; i < s_.params.codes.size(); ++i) {
        const bool text = is_text_param(s_.params.codes[i]);
        fields.push_back(
            {s_.params.names[i], text ? FieldType::Text : FieldType::Number, text ? 24 : 10, text ? 0 : 2});
    }
    // A survey seen again in this run adds its records to its own layer.
    const bool again = made_this_run(path);
    // Checked only at the first creation; when the path comes up again it is the run's own layer.
    if (!again) refuse_layer_over_input(s_, path, true);
    start_layer(pointLayer_, path, static_cast<shapeio::ShapeType>(s_.shapeType), fields, again,
                "Unable to Create Data-Pts Shape File " + path + CRLF + "Is the file open in another app?",
                "Unable to Create .dbf file for Shape File " + path + CRLF + "Is the file open in another app?");
}

void LayerRun::create_coverage(const std::string& path)
{
    const bool again = made_this_run(path);
    if (!again) refuse_layer_over_input(s_, path, true);
    start_layer(navLayer_, path, shapeio::ShapeType::Arc,
                {{"Survey_Id", shapeio::FieldType::Text, 24, 0}, {"Line_Id", shapeio::FieldType::Text, 24, 0}}, again,
                "Unable to Create Nav-Cov Shape File " + path + CRLF + "Is the file open in another app?",
                "Unable to Create .dbf file for Nav-Cov Shape File " + path + CRLF +
                    "Is the file open in another app?");
}

double LayerRun::nm_from_last_kept(double lat, double lon) const
{
    return flat_distance_nm(s_.dataExtent.zero360, keptLat_, keptLon_, lat, lon);
}

// Vertices are added only through here, so the kept position stays that of the last vertex, from
// which nm_from_last_kept measures.
void LayerRun::append_vertex(double lon, double lat)
{
    vx_.push_back(lon);
    vy_.push_back(lat);
    keptLon_ = lon;
    keptLat_ = lat;
}

// Callers make sure there are at least two vertices and clear them afterwards. The row is added
// right after the shape, which keeps table rows and polylines in step.
void LayerRun::write_segment(const std::string& survey, const std::string& lineId)
{
    navLayer_.write_polyline(vx_.data(), vy_.data(), static_cast<int>(vx_.size()));
    const int row = navLayer_.add_row();
    navLayer_.write_text(row, 0, survey);
    navLayer_.write_text(row, 1, lineId);
    ++segments_;
}

void LayerRun::new_survey(const TmvShapeData& d)
{
    const bool multiple = s_.options.shapeFileType == "Multiple";
    if (s_.options.layerData) {
        std::string path = s_.pointShpPath;
        if (multiple) {
            commit(pointLayer_);
            path = s_.outFolder + survey_file_name(d.DataId) + ".shp";
        }
        // In single-layer mode the layer opened for the first survey stays open and collects the
        // later ones.
        if (multiple || !pointLayer_.is_open()) create_points(path);
    }
    if (s_.options.layerNavCov) {
        if (!vx_.empty()) {
            // The previous position still belongs to the old survey here. Its segment must be
            // closed before navLayer_ is committed below, or it would land in the next survey's
            // file, and before segCount_ is reset.
            if (nm_from_last_kept(prevLat_, prevLon_) > s_.nav.minVertexNm) append_vertex(prevLon_, prevLat_);
            if (vx_.size() >= 2) {
                ++segCount_;
                write_segment(previousId_,
                              currentLineId_.empty() ? "Segment #" + std::to_string(segCount_) : currentLineId_);
            }
        }
        std::string path = s_.navShpPath;
        if (multiple) {
            commit(navLayer_);
            path = s_.outFolder + survey_file_name(d.DataId) + "_navcov.shp";
        }
        if (multiple || !navLayer_.is_open()) create_coverage(path);
        // Each survey starts its segments afresh: a line id of the one
        // before is none of this survey's.
        segLineId_.clear();
        // A pending break makes coverage skip its gap and line tests for the survey's first
        // record, which would otherwise be compared with the last position of the survey before.
        breakPending_ = true;
        vx_.clear();
        vy_.clear();
        segCount_ = 0;
        currentLineId_ = d.LineId;
        keptLat_ = keptLon_ = 0.0;
    }
    previousId_ = d.DataId;
}

void LayerRun::write_point(const TmvShapeData& d)
{
    if (s_.shapeType == static_cast<int>(shapeio::ShapeType::PointZ))
        pointLayer_.write_point_z(d.Lon, d.Lat, d.Zvalue, pointZM);
    else
        pointLayer_.write_point(d.Lon, d.Lat);
    const int row = pointLayer_.add_row();
    pointLayer_.write_text(row, 0, d.DataId);
    pointLayer_.write_number(row, 1, d.Lon);
    pointLayer_.write_number(row, 2, d.Lat);
    for (std::size_t i = 0; i < s_.params.codes.size(); ++i) {
        const int code = s_.params.codes[i];
        // Parameters follow Survey_Id, Longitude and Latitude, so the first one (i = 0) goes to
        // column 3.
        const int field = static_cast<int>(i) + 3;
        if (code == dtLINEID) pointLayer_.write_text(row, field, d.LineId);
        else if (code == dtPTID)
            pointLayer_.write_text(row, field, d.PointId);
        else
            pointLayer_.write_number(row, field, value_of(d, code));
    }
    ++points_;
}

void LayerRun::coverage(const TmvShapeData& d, bool lastRecord, int fileIndex, int lastSurvey)
{
    // A record without a line id belongs to the line last named, so blanks between named records
    // do not break the track.
    if (!d.LineId.empty()) currentLineId_ = d.LineId;
    if (!breakPending_ && !firstRecord_) {
        if ((!segLineId_.empty() && segLineId_ != currentLineId_) ||
            flat_distance_nm(s_.dataExtent.zero360, prevLat_, prevLon_, d.Lat, d.Lon) > s_.nav.breakNm)
            breakPending_ = true;
    }
    if (breakPending_ && !vx_.empty()) {
        // The segment should reach the last record before the break, which thinning may have left
        // out. It is added only if it lies further than minVertexNm from the last vertex.
        if (nm_from_last_kept(prevLat_, prevLon_) > s_.nav.minVertexNm) append_vertex(prevLon_, prevLat_);
        if (vx_.size() >= 2) {
            // Named segments count too: after two written segments on named or unnamed lines, the
            // next unnamed one is "Segment #3".
            ++segCount_;
            // A made-up name is no line identifier: kept as one, it would
            // differ from the records' empty ones and break every segment
            // after the first at its second record.
            write_segment(d.DataId, segLineId_.empty() ? "Segment #" + std::to_string(segCount_) : segLineId_);
            vx_.clear();
            vy_.clear();
        }
    }
    if (lastRecord) {
        // The end of the file closes the open segment as the start of the
        // next survey does: a straight run of two vertices is coverage too.
        if (!vx_.empty() && nm_from_last_kept(d.Lat, d.Lon) > s_.nav.minVertexNm) append_vertex(d.Lon, d.Lat);
        if (vx_.size() >= 2) {
            ++segCount_;
            const std::string id = !segLineId_.empty()       ? segLineId_
                                   : !currentLineId_.empty() ? currentLineId_
                                                             : "Segment #" + std::to_string(segCount_);
            write_segment(d.DataId, id);
        }
        vx_.clear();
        vy_.clear();
        // In single-layer mode the coverage is complete only with the last file of the run; until
        // then it stays open.
        if (s_.options.shapeFileType == "Multiple" || fileIndex >= lastSurvey) commit(navLayer_);
        return;
    }
    double ox = 0.0, oy = 0.0;
    std::int32_t tag = 0, state = 0;
    if (vx_.empty()) {
        // state goes in as -1 for a segment's first record and as 0 for the later ones. The first
        // record is a vertex in any case, so what the thinner returns for it is not looked at.
        state = -1;
        thinner_.thin_track_point(0, ox, oy, d.Lon, d.Lat, tag, s_.nav.corridorDeg, s_.nav.maxAnchorDeg, state);
        append_vertex(d.Lon, d.Lat);
        if (!currentLineId_.empty()) segLineId_ = currentLineId_;
        breakPending_ = false;
        return;
    }
    thinner_.thin_track_point(0, ox, oy, d.Lon, d.Lat, tag, s_.nav.corridorDeg, s_.nav.maxAnchorDeg, state);
    // The vertex is the point returned in ox, oy, which need not be the current record.
    if (state == 1) {
        append_vertex(ox, oy);
        if (!currentLineId_.empty()) segLineId_ = currentLineId_;
    }
}

void LayerRun::process_next_datafile(int surveyIndex, int fileIndex, int lastSurvey, Progress& progress)
{
    const std::string& path = s_.inputFiles.at(static_cast<std::size_t>(fileIndex));
    const std::string survid = surveyIndex < static_cast<int>(s_.surveys.size())
                                   ? s_.surveys[static_cast<std::size_t>(surveyIndex)].InfoSurvid
                                   : std::string();
    RecordSource in(s_, path, survid);
    // Clearing the segment state here means that no polyline runs from one file into the next.
    previousId_.clear();
    firstRecord_ = true;
    vx_.clear();
    vy_.clear();
    breakPending_ = false;
    segCount_ = 0;
    currentLineId_.clear();
    segLineId_.clear();

    TmvShapeData d;
    bool last = false;
    std::uint64_t n = 0;
    const double files = static_cast<double>(std::max<std::size_t>(s_.inputFiles.size(), 1));
    while (in.next(d, last)) {
        // The firstRecord_ test is needed because an empty survey id equals the cleared
        // previousId_, and the layers would not be opened.
        if (firstRecord_ || d.DataId != previousId_) new_survey(d);
        // Only longitudes of exactly 180 or -180 are moved, just inside the date line. This comes
        // before both layers and prevLon_ take the value, so they agree.
        if (d.Lon == 180.0) d.Lon = 179.99999;
        else if (d.Lon == -180.0)
            d.Lon = -179.99999;
        if (s_.options.layerData) write_point(d);
        if (s_.options.layerNavCov) coverage(d, last, fileIndex, lastSurvey);
        prevLat_ = d.Lat;
        prevLon_ = d.Lon;
        firstRecord_ = false;
        if (++n % 4096 == 0) {
            const double inFile = part_of(in.position(), in.size());
            // With four files, being halfway through the second (index 1) reports (1 + 0.5) / 4 =
            // 0.375.
            progress.step((fileIndex + inFile) / files);
        }
    }
    // Added once the file is read to its end, so a file that fails part way adds nothing to these
    // two counts.
    linesBeyond_ += in.lines_beyond_last_field();
    nanValues_ += in.nan_values();
    if (s_.options.layerData &&
        (s_.options.shapeFileType == "Multiple" || fileIndex == static_cast<int>(s_.inputFiles.size()) - 1))
        commit(pointLayer_);
    if (s_.options.layerNavCov && s_.options.shapeFileType == "Multiple") commit(navLayer_);
}

void LayerRun::finish()
{
    commit(pointLayer_);
    commit(navLayer_);
}

// The destructor calls this too, even after finish(), so it has to leave committed layers alone.
// files_ is kept, which lets the caller list what was completed.
void LayerRun::abandon()
{
    pointLayer_.discard();
    navLayer_.discard();
}

}  // namespace marvik::formelle
