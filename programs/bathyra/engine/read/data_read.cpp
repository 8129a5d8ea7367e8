#include "programs/bathyra/engine/read/data_read.h"

#include "programs/bathyra/engine/read/record_decoder.h"

#include "foundation/dates.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/staged_files.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "formats/hyd93/hyd93.h"
#include "formats/hyd93/hyd93_file.h"
#include "formats/mgd77/mgd77.h"
#include "formats/xyz/xyz.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace marvik::bathyra {

namespace {

constexpr std::int32_t noValueAfterRead = -999999;
constexpr int blockRecords = 5000;

// The track formats: checked for navigation, time order and speed.
bool is_family(TdataFormat f) { return f == dfA77 || f == dfM77T || f == dfM88T || f == dfOTHER; }

using Fix = DecodedRecord;

struct Counters {
    std::int32_t box = 0, ttime = 0, xyz = 0, depth = 0, mag1 = 0, mag2 = 0, grav = 0;
    std::int32_t resetNav = 0, suspectNav = 0, timeOrder = 0, speed = 0, carto = 0;
    std::int32_t failures = 0;  // every failed check, stored in the edit log or not
};

// The speed check's memory across records.
struct SpeedState {
    std::int32_t baseYear = 9999;
    double t1 = 1e9, t2 = 1e9;
    std::int32_t lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    double lastComputed = 1e9;
};

class Reader {
public:
    Reader(BathyraState& s, ReadDialogs& d, const ReadOptions& o) : st_(s), dialogs_(d), opt_(o) {}
    bool run();

private:
    void settle_save_rules();
    bool is_hyd93() const { return st_.data.format == dfA93 || st_.data.format == dfB93; }
    void open_format();
    void start_afresh();
    bool all_records();
    bool read_records();
    bool report_quality_control();
    bool choose_parameter();
    bool choose_family_parameter();
    bool choose_m88t_parameter();
    // Survey or line ids are plotted by their place in the id list, which
    // the read collects anew; ids carry no quality code.
    void plot_ids(std::int32_t& qualCodeColumn)
    {
        st_.data.units = duIDS;
        st_.data.valueScale = 100;
        qualCodeColumn = 0;
        st_.idList.clear();
    }
    bool choose_xyz_parameter();
    // Decodes, checks and takes in every record of the file, `next` reading
    // the next one and `check` being the checks of its format; false when
    // the user cancels. Each format gets a loop of its own with its checks
    // inline, as the large HYD93 files go through here by the million.
    template <typename Next, typename Check>
    bool each_record(Next next, Check check);
    bool next_xyz(Fix& f);
    bool hyd93_records();
    void check_family(Fix& f);
    void check_xyz(Fix& f);
    void speed_step(Fix& f);
    inline void after_record(const Fix& f);
    void finish();
    void log_entry(const Fix& f, std::int32_t depth, std::int32_t typeCcode, std::int16_t ident, std::int16_t ident2,
                   std::int32_t depthorig, const std::string& identStr)
    {
        log_entry(f.numread, f.survid, f.lat, f.lon, depth, typeCcode, ident, ident2, depthorig, identStr);
    }
    void log_entry(std::int32_t numread, std::string_view survid, std::int32_t lat, std::int32_t lon,
                   std::int32_t depth, std::int32_t typeCcode, std::int16_t ident, std::int16_t ident2,
                   std::int32_t depthorig, const std::string& identStr);
    void add_marker(const TplottedRecord& r);
    std::string record_texts(const Fix& f) const;
    std::string marker_note() const;
    std::string report_lines() const;

    BathyraState& st_;
    ReadDialogs& dialogs_;
    const ReadOptions& opt_;
    const QcInForce& qc() const { return st_.qcInForce; }

    // The file is read through the one that is open: the HYD93 and XYZ
    // codecs, or the decoder of the track formats.
    std::unique_ptr<RecordDecoder> decoder_;
    hyd93::Reader hydFile_;
    xyz::MapReader xyzFile_;
    xyz::MapPoint xyzPoint_;
    std::int32_t recordNo() const
    {
        if (hydFile_.is_open()) return hydFile_.record_number();
        if (xyzFile_.is_open()) return xyzFile_.record_number();
        return decoder_ ? decoder_->record_number() : 0;
    }
    double fraction() const;
    void close()
    {
        hydFile_.close();
        xyzFile_.close();
        if (decoder_) decoder_->close();
    }
    std::int32_t workMin_ = 999999999, workMax_ = -999999999;
    BoxGrower grower_;
    Counters n_;
    SpeedState sp_;
    // Markers the read asked for (records whose time did not advance), and
    // once the records are read, whether the list shows fewer than were
    // found, counting the edit log's entries that follow them, and how many.
    std::int32_t markersWanted_ = 0;
    std::int32_t nanValues_ = 0;
    bool markersCut_ = false;
    std::int32_t markersShownCount_ = 0;
    void settle_marker_note();
    bool resetSeen_ = false;
    std::optional<IdCollector> ids_;  // from after the parameter's choice, which empties the list
};

// Every parameter flag set: what the choosers offer.
TparamFlags all_parameters()
{
    const std::string allOnes(22, '1');
    TparamFlags all{};
    std::copy(allOnes.begin(), allOnes.end(), all.begin());
    return all;
}

bool Reader::choose_parameter()
{
    st_.idList.clear();
    st_.data.paramFlags = {};
    const std::string start = "1001100000000000000000";
    std::copy(start.begin(), start.end(), st_.data.paramFlags.begin());
    switch (st_.data.format) {
    case dfA93:
    case dfB93:
        st_.data.type = dtTOPO;
        st_.data.units = duMETERS;
        st_.data.paramName = "Depth";
        st_.data.valueScale = hyd93::valueScale;
        st_.units.noValue = noValueAfterRead;
        st_.data.paramFlags[6] = '1';
        return true;
    case dfA77:
    case dfM77T:
    case dfOTHER: return choose_family_parameter();
    case dfM88T: return choose_m88t_parameter();
    case dfXYA:
    case dfXYD:
    case dfXYS: return choose_xyz_parameter();
    default: throw MyException("UnSupported File Type: " + extract_name(st_.inputFileName));
    }
}

bool Reader::choose_family_parameter()
{
    const TparamFlags all = all_parameters();
    ParameterRequest r;
    r.offered = all;
    r.note = st_.data.format == dfOTHER ? "Choose MGD77-type Geophysical Parameter to Plot"
                                        : "Choose MGD77 Geophysical Parameter to Plot";
    r.depthCaption = "Corrected Depth";
    ParameterAnswer a;
    if (!dialogs_.choose_parameter(r, a)) return false;
    if (st_.data.format == dfOTHER) st_.data.paramFlags = all;
    st_.data.type = a.dataType;
    st_.data.paramName = a.name;
    st_.units.noValue = noValueAfterRead;
    switch (a.dataType) {
    case dtSURVID:
    case dtLINEID_PTID: plot_ids(st_.qualCodes.m77t); break;
    case dtTTIME:
        st_.data.units = duMETERS;
        st_.qualCodes.m77t = 13;
        break;
    case dtTOPO:
        st_.data.units = duMETERS;
        st_.data.valueScale = -10;
        st_.qualCodes.m77t = 13;
        break;
    case dtTOTMAG:
    case dtRESMAG:
        st_.data.units = duGAMMAS;
        st_.data.valueScale = 10;
        st_.qualCodes.m77t = 20;
        break;
    case dtOBSGRAV:
    case dtFREEAIR:
        st_.data.units = duMGALS;
        st_.data.valueScale = 10;
        st_.qualCodes.m77t = 24;
        break;
    default: break;
    }
    return true;
}

bool Reader::choose_m88t_parameter()
{
    ParameterRequest r;
    r.mag88t = true;
    r.offered = all_parameters();
    r.note = "Choose MAG88T Geophysical Parameter to Plot";
    ParameterAnswer a;
    if (!dialogs_.choose_parameter(r, a)) return false;
    st_.data.type = a.dataType;
    st_.data.paramName = a.name;
    st_.data.units = a.units;
    st_.units.noValue = noValueAfterRead;
    switch (a.dataType) {
    case dtSURVID:
    case dtLINEID_PTID: plot_ids(st_.qualCodes.m88t); break;
    case dtTOTMAG:
    case dtTOTMAG2:
    case dtRESMAG:
    case dtMAGHORIZ:
    case dtMAGXNRTH:
    case dtMAGYEAST:
        st_.data.valueScale = 10;
        st_.qualCodes.m88t = 25;
        break;
    default:
        st_.data.valueScale = 10;
        st_.qualCodes.m88t = 0;
        break;
    }
    return true;
}

bool Reader::choose_xyz_parameter()
{
    ParameterRequest r;
    r.offered = all_parameters();
    r.offered[5] = r.offered[20] = r.offered[21] = '0';
    r.note = "Choose the Geophysical Parameter in this XYZ File";
    r.depthCaption = "Depth / Elevation";
    ParameterAnswer a;
    if (!dialogs_.choose_parameter(r, a)) return false;
    st_.data.type = a.dataType;
    st_.data.paramName = a.name;
    st_.data.valueScale = 100;
    auto take = [this](TdataUnits units, std::size_t flag) {
        st_.data.units = units;
        st_.data.paramFlags[flag] = '1';
    };
    switch (a.dataType) {
    case dtTOPO: {
        UnitsAnswer u;
        if (!dialogs_.choose_units(UnitsRequest{"Depth Units of this XYZ File", dfA77}, u)) return false;
        st_.data.units = u.units;
        st_.data.depthSign = u.depthSign;
        if (u.depthSign == 1) st_.data.valueScale = -100;
        st_.data.paramFlags[6] = '1';
        break;
    }
    case dtTOTMAG: take(duGAMMAS, 7); break;
    case dtRESMAG: take(duGAMMAS, 9); break;
    case dtOBSGRAV: take(duMGALS, 17); break;
    case dtFREEAIR: take(duMGALS, 19); break;
    default: break;
    }
    return true;
}

void Reader::log_entry(std::int32_t numread, std::string_view survid, std::int32_t lat, std::int32_t lon,
                       std::int32_t depth, std::int32_t typeCcode, std::int16_t ident, std::int16_t ident2,
                       std::int32_t depthorig, const std::string& identStr)
{
    ++n_.failures;
    // Only what is stored is counted, so the save never applies an empty
    // slot; the log holds as many entries as its capacity says.
    TplottedRecord e;
    e.numread = numread;
    e.survid = survid;
    e.lat = lat;
    e.lon = lon;
    e.depth = depth;
    e.type_ccode = static_cast<std::int16_t>(typeCcode);
    e.noValue = typeCcode >= 9000 && typeCcode < 10000;  // a value the checks took away
    e.ident = ident;
    e.ident2 = ident2;
    e.depthorig = depthorig;
    e.ident_str = identStr;
    st_.editLog.add(e);
}

void Reader::add_marker(const TplottedRecord& r)
{
    if (st_.markers.add_within_limit(r)) st_.markerDisplay.show();
}

// The report is written before the edit log's entries join the markers;
// where the list's limit (or the edit log's own) leaves some of them out,
// it says how many are shown.
void Reader::settle_marker_note()
{
    const std::int64_t wanted = std::int64_t(markersWanted_) + n_.failures;
    const std::int64_t shown = std::min<std::int64_t>(st_.markers.limit(),
                                                      std::int64_t(st_.markers.count()) + st_.editLog.count());
    markersCut_ = shown < wanted;
    markersShownCount_ = static_cast<std::int32_t>(shown);
}

std::string Reader::record_texts(const Fix& f) const { return bathyra::record_texts(f, st_.data.type); }

void Reader::check_family(Fix& f)
{
    if (qc().qcEnabled) {
        const bool m88 = st_.data.format == dfM88T;
        if (qc().qcDepth && !m88) {
            if (f.ttimeDepthM && (*f.ttimeDepthM < qc().qcDepthMin || *f.ttimeDepthM > qc().qcDepthMax)) {
                log_entry(f, -9999990, 9711, -static_cast<std::int16_t>(dtTTIME), 0, 0, {});
                ++n_.ttime;
                if (st_.data.type == dtTTIME) f.type_ccode = 9711;
            }
            if (f.corrDepthM && (*f.corrDepthM < qc().qcDepthMin || *f.corrDepthM > qc().qcDepthMax)) {
                log_entry(f, -9999990, 9711, -static_cast<std::int16_t>(dtTOPO), 0, 0, {});
                ++n_.depth;
                if (st_.data.type == dtTOPO) f.type_ccode = 9711;
            }
        }
        if (qc().qcMagTot) {
            if (f.mag1 && (*f.mag1 < qc().qcMagTotMin || *f.mag1 > qc().qcMagTotMax)) {
                log_entry(f, 9999990, 9711, static_cast<std::int16_t>(m88 ? -10 : -8), 0, 0, {});
                ++n_.mag1;
                if (st_.data.type == dtTOTMAG) f.type_ccode = 9711;
            }
            if (f.mag2 && (*f.mag2 < qc().qcMagTotMin || *f.mag2 > qc().qcMagTotMax)) {
                log_entry(f, 9999990, 9711, static_cast<std::int16_t>(m88 ? -10 : -9), 0, 0, {});
                ++n_.mag2;
            }
        }
        if (qc().qcGravObs && !m88 && f.grav && (*f.grav < qc().qcGravObsMin || *f.grav > qc().qcGravObsMax)) {
            log_entry(f, 99999990, 9711, -static_cast<std::int16_t>(dtOBSGRAV), 0, 0, {});
            ++n_.grav;
            if (st_.data.type == dtOBSGRAV) f.type_ccode = 9711;
        }
    }
    if (!f.hasValue) f.type_ccode = 9711;
    if (!qc().qcEnabled) return;
    bool inside = point_in_box(qc().qcLimits, f.lat, f.lon);
    if (qc().qcSpeed && inside) speed_step(f);
    if (qc().qcLatLon && !inside) {
        log_entry(f, f.value, 10711, 0, 0, 0, record_texts(f));
        ++n_.box;
    }
}

void Reader::speed_step(Fix& f)
{
    std::int32_t zone = 99;
    parse_time_zone(f.zoneText, zone);
    std::int32_t ymd = 0;
    bool dateOk = check_date_ymd(f.year, f.month, f.day, ymd, 1800);
    double hhmmss = 0;
    bool timeOk = f.timePresent && encode_hhmmss(f.hour, f.minute, hhmmss, f.seconds);
    std::int32_t thousandths = 0;
    if (timeOk && !round_half_even(f.minute * 1000.0 + f.seconds / 60.0 * 1000.0, thousandths)) timeOk = false;
    if (f.dateTimeMalformed) {
        // A date or time that cannot be read leaves the fix unchecked; the
        // save can write the record's format right.
        st_.edit.changes_made();
        return;
    }
    char q = f.navQual;
    if (qc().qcResetSuspectSpeeds && (q == '5' || q == '6')) {
        q = '9';
        ++n_.resetNav;
        resetSeen_ = true;
    }
    if (q == '5' || q == '6') ++n_.suspectNav;
    if (!dateOk || !timeOk || q == '5' || q == '6') {
        if (q == '5' || q == '6') {
            sp_.t2 = sp_.lastComputed;
            sp_.lat2 = f.lat;
            sp_.lon2 = f.lon;
        }
        return;
    }
    sp_.baseYear = std::min(sp_.baseYear, f.year);
    double t = 0;
    if (!datetime_to_hours(sp_.baseYear, zone, f.year, f.month, f.day, f.hour, thousandths, t)) return;
    sp_.lastComputed = t;
    auto accept = [&] {
        sp_.t1 = sp_.t2 = t;
        sp_.lat1 = sp_.lat2 = f.lat;
        sp_.lon1 = sp_.lon2 = f.lon;
    };
    auto dist = [&](std::int32_t lat, std::int32_t lon) {
        return flat_distance_nm(opt_.zero360View, lat / 1e6, lon / 1e6, f.lat / 1e6, f.lon / 1e6);
    };
    if (t > sp_.t1) {
        double speed = dist(sp_.lat1, sp_.lon1) / (t - sp_.t1);
        if (speed >= qc().qcSpeedMin && speed <= qc().qcSpeedMax) {
            accept();
            return;
        }
        double speed2 = t > sp_.t2 ? dist(sp_.lat2, sp_.lon2) / (t - sp_.t2) : qc().qcSpeedMin;
        if (speed2 >= qc().qcSpeedMin && speed2 <= qc().qcSpeedMax) {
            accept();
            return;
        }
        std::int32_t tenths = 0;
        round_half_even(speed2 * 10.0, tenths);
        log_entry(f, f.value, 711, -27, 6, tenths, record_texts(f));
        ++n_.speed;
        sp_.t2 = t;
        sp_.lat2 = f.lat;
        sp_.lon2 = f.lon;
        return;
    }
    if (sp_.t1 < 1e9) {
        ++n_.timeOrder;
        TplottedRecord m;
        m.numread = f.numread;
        m.survid = f.survid;
        m.lat = f.lat;
        m.lon = f.lon;
        m.depth = f.value;
        m.type_ccode = 711;
        m.ident_str = record_texts(f);
        ++markersWanted_;
        add_marker(m);
    }
    accept();
}

void Reader::check_xyz(Fix& f)
{
    if (!qc().qcEnabled) return;
    if (qc().qcXyz && f.hasValue) {
        std::int32_t v = f.value / 100;
        if (v < qc().qcXyzMin || v > qc().qcXyzMax) {
            log_entry(f, f.value, 10711, 0, 0, 0, {});
            ++n_.xyz;
            f.type_ccode = 9711;
        }
    }
    if (qc().qcLatLon && !point_in_box(qc().qcLimits, f.lat, f.lon)) {
        log_entry(f, f.value, 10711, 0, 0, 0, {});
        ++n_.box;
    }
}

inline void Reader::after_record(const Fix& f)
{
    if (f.lat >= -89999999 && f.lat < 90000000 && f.lon >= -179999999 && f.lon < 180000000)
        grower_.grow_box_by_point(f.lat, f.lon, st_.data.extent.bounds, lsORIGINAL, f.numread);
    if (f.type_ccode != 711 || !f.hasValue) return;
    workMin_ = std::min(workMin_, f.value);
    workMax_ = std::max(workMax_, f.value);
    if (const std::string* id = listed_id(st_.data.type, f)) ids_->add(*id);
}

std::string Reader::marker_note() const
{
    if (markersCut_) return " (Only " + std::to_string(markersShownCount_) + " Markers Shown)";
    return " are MARKERED!";
}

std::string Reader::report_lines() const
{
    const bool m88 = st_.data.format == dfM88T;
    const bool family = st_.data.format == dfA77 || st_.data.format == dfM77T || st_.data.format == dfM88T;
    const bool mgd = st_.data.format == dfA77 || st_.data.format == dfM77T;
    std::string out;
    auto line = [&](std::int32_t count, const std::string& text) {
        if (count) out += std::string(CRLF) + CRLF + std::to_string(count) + text;
    };
    line(n_.box, " Bad Navigation Records Deleted");
    line(n_.ttime, " Bad 2-way Travel Times Deleted");
    line(n_.xyz, " Bad XYZ Value Records Deleted");
    line(n_.depth, mgd ? " Bad Depths/Elevations Deleted" : " Bad Depth Records Deleted");
    line(n_.mag1, m88 ? " Bad Magnetics Total Fields Observed Deleted" : " Bad Magnetics Total Fields Deleted");
    line(n_.mag2,
         m88 ? " Bad Magnetics Total Fields Corrected Deleted" : " Bad Magnetics Total Fields (Sensor 2) Deleted");
    line(n_.grav, " Bad Observed Gravitys Deleted");
    line(n_.resetNav, " MGD77/MAG88 Input Suspect Nav (5 or 6) Pts Reset to Not-Suspect (9)");
    if (family) {
        line(n_.suspectNav, " MGD77/MAG88 Input Suspect Nav (5 or 6) Pts" + marker_note());
        line(n_.timeOrder, " MGD77/MAG88 Negative or Zero Time Diffs" + marker_note());
        line(n_.speed, " Bad Speeds (Nav-Qual field -> 6) Pts" + marker_note());
    }
    if (st_.data.format == dfA93 || st_.data.format == dfB93)
        line(n_.carto, " Bad Type/CartoCodes, Records Deleted" + marker_note());
    return out;
}

void Reader::finish()
{
    // Pad the bounds so that even one point or one line makes a drawable box.
    Tlimits& b = st_.data.extent.bounds;
    // The box stays on the globe: a point at a pole is padded on one side.
    if (b.top == b.bottom) {
        b.top = std::min(90000000, b.top + 10000);
        b.bottom = std::max(-90000000, b.bottom - 10000);
    }
    const std::int32_t rightLimit = b.zero360 ? 359990001 : 179990001;
    if (b.left == b.right) {
        if (b.zero360 ? b.left > 9999 : b.left >= -179990000) b.left -= 10000;
        if (b.right < rightLimit) b.right += 10000;
    }
    const std::int32_t rightCap = b.zero360 ? 360000000 : 180000000;
    auto ratio = [&] { return double(b.right - b.left) / double(std::max(1, b.top - b.bottom)); };
    while (ratio() > 50 && (b.top < 90000000 || b.bottom > -90000000)) {
        b.top = std::min(90000000, b.top + 10000);
        b.bottom = std::max(-90000000, b.bottom - 10000);
    }
    while (ratio() < 0.02 && (b.left > -180000000 || b.right < rightCap)) {
        b.left = std::max(-180000000, b.left - 10000);
        b.right = std::min(rightCap, b.right + 10000);
    }

    if (st_.data.type == dtLINEID_PTID || st_.data.type == dtLINEID || st_.data.type == dtSURVID ||
        st_.data.type == dtID) {
        ids_->flush();
        st_.data.extent.set_id_range(st_.idList.size());
    } else if (workMax_ >= workMin_) {
        st_.data.extent.set_read_range(workMin_, workMax_);
    }
}

double Reader::fraction() const
{
    if (hydFile_.is_open()) return part_of(hydFile_.position(), hydFile_.size());
    if (xyzFile_.is_open()) return part_of(xyzFile_.position(), xyzFile_.size());
    return decoder_->fraction();
}

bool Reader::next_xyz(Fix& f)
{
    if (!xyzFile_.next(xyzPoint_)) return false;
    f.numread = xyzFile_.record_number();
    f.lat = xyzPoint_.lat;
    f.lon = xyzPoint_.lon;
    f.value = xyzPoint_.value;
    f.type_ccode = xyzPoint_.type_ccode;
    // Only the code says a line has no value: its Z may be any number.
    f.hasValue = xyzPoint_.type_ccode != 9711;
    return true;
}

template <typename Next, typename Check>
bool Reader::each_record(Next next, Check check)
{
    Fix f;
    while (next(f)) {
        check(f);
        after_record(f);
        if (opt_.onRecord) opt_.onRecord(f);
        if (opt_.progress && recordNo() % blockRecords == 0 && !opt_.progress->step(fraction())) return false;
    }
    return true;
}

// The least and greatest of the first `n` (at least one) numbers of `v`;
// four at a time where the processor can, as this runs over every block of
// the largest files.
void least_greatest(const std::int32_t* v, std::size_t n, std::int32_t& least, std::int32_t& greatest)
{
    least = greatest = v[0];
    std::size_t i = 1;
#if defined(__SSE2__) && defined(__x86_64__)
    if (n >= 4) {
        __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), hi = lo;
        for (i = 4; i + 4 <= n; i += 4) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
            const __m128i below = _mm_cmplt_epi32(x, lo), above = _mm_cmpgt_epi32(x, hi);
            lo = _mm_or_si128(_mm_and_si128(below, x), _mm_andnot_si128(below, lo));
            hi = _mm_or_si128(_mm_and_si128(above, x), _mm_andnot_si128(above, hi));
        }
        alignas(16) std::int32_t l[4], h[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), lo);
        _mm_store_si128(reinterpret_cast<__m128i*>(h), hi);
        for (int k = 0; k < 4; ++k) {
            least = std::min(least, l[k]);
            greatest = std::max(greatest, h[k]);
        }
    }
#endif
    for (; i < n; ++i) {
        least = std::min(least, v[i]);
        greatest = std::max(greatest, v[i]);
    }
}

// HYD93 files are the largest: their records come a block at a time
// straight from the codec, numbers only, and the checks and the bookkeeping
// run over each block in one loop with the settings at hand. Per record the
// same as each_record with the checks in this order.
bool Reader::hyd93_records()
{
    const QcInForce& q = qc();
    const bool depthCheck = q.qcEnabled && q.qcDepth, boxCheck = q.qcEnabled && q.qcLatLon,
               cartoCheck = q.qcEnabled && q.qcCartoCode;
    const std::int32_t depthMin = q.qcDepthMin, depthMax = q.qcDepthMax;
    const std::int32_t cartoMin = q.qcCartoCodeMin, cartoMax = q.qcCartoCodeMax;
    const Tlimits limits = q.qcLimits;
    const std::int32_t noValue = st_.units.noValue;
    const bool ascii = st_.data.format == dfA93;
    std::int32_t lowest = workMin_, highest = workMax_;
    Fix f;
    // The box grows a block at a time: the block's points are kept, and only
    // a block that could change the date-line and Greenwich crossings seen is
    // grown point by point.
    std::vector<std::int32_t> runLat(blockRecords), runLon(blockRecords);
    std::size_t held = 0;
    std::int32_t heldLast = 0;  // the number of the last point held
    auto grow_run = [&] {
        if (held == 0) return;
        std::int32_t latMin, latMax, lonMin, lonMax;
        least_greatest(runLat.data(), held, latMin, latMax);
        least_greatest(runLon.data(), held, lonMin, lonMax);
        Tlimits& box = st_.data.extent.bounds;
        const bool onGlobe = latMin >= -89999999 && latMax < 90000000 && lonMin >= -179999999 && lonMax < 180000000;
        if (!onGlobe || !grower_.grow_box_by_run(latMin, latMax, lonMin, lonMax, runLon[held - 1], box)) {
            for (std::size_t i = 0; i < held; ++i) {
                const std::int32_t lat = runLat[i], lon = runLon[i];
                if (lat >= -89999999 && lat < 90000000 && lon >= -179999999 && lon < 180000000)
                    grower_.grow_box_by_point(lat, lon, box, lsORIGINAL,
                                              heldLast - static_cast<std::int32_t>(held - 1 - i));
            }
        }
        held = 0;
    };
    // Inlined into the codec's loop over the block, so the settings stay at hand.
    auto each = [&](const hyd93::Sounding& s, std::int32_t numread) __attribute__((always_inline))
    {
        const std::int32_t value = hyd93::plotted_value(s.depth, noValue);
        const bool noDepth = s.depth == hyd93::noDepth;
        std::int32_t tc = s.type_ccode;
        auto flag = [&] {
            log_entry(numread, s.survid(), s.lat, s.lon, value, deleted_code(static_cast<std::int16_t>(tc)), 0, 0, 0,
                      {});
        };
        if (depthCheck && !noDepth) {
            const std::int32_t v = value / 100;
            if (v < depthMin || v > depthMax) {
                flag();
                ++n_.depth;
                tc = 9711;
            }
        }
        if (boxCheck && !point_in_box(limits, s.lat, s.lon)) {
            flag();
            ++n_.box;
        }
        // 711 (type 0, code 711), most soundings, always passes.
        if (cartoCheck && tc != 711) {
            const std::int32_t type = tc / 1000;
            const std::int32_t code = tc - type * 1000;
            bool bad;
            if ((type < 0 || type > 3) && type != 9) bad = true;
            else if (code == 711)
                bad = type != 0 && type != 9;
            else
                bad = (code < cartoMin || code > cartoMax) && code != 999;
            if (bad) {
                flag();
                ++n_.carto;
            }
        }
        if (held == runLat.size()) grow_run();
        runLat[held] = s.lat;
        runLon[held] = s.lon;
        ++held;
        heldLast = numread;
        if (tc == 711 && value != noValue) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        if (opt_.onRecord) {
            f.numread = numread;
            f.lat = s.lat;
            f.lon = s.lon;
            f.value = value;
            f.type_ccode = tc;
            if (ascii) f.survid.assign(s.survid());
            opt_.onRecord(f);
        }
    };
    bool whole = true;
    for (;;) {
        std::size_t n;
        try {
            n = hydFile_.next_block(each);
        } catch (...) {
            grow_run();
            throw;
        }
        grow_run();
        if (n == 0) break;
        const std::int32_t last = hydFile_.record_number();
        if (opt_.progress && last / blockRecords != (last - static_cast<std::int32_t>(n)) / blockRecords &&
            !opt_.progress->step(fraction())) {
            whole = false;
            break;
        }
    }
    workMin_ = lowest;
    workMax_ = highest;
    return whole;
}

// Whether the read lets the file be saved, and whether it is in the old
// MGD77 layout, follow from its format and the checks in force.
void Reader::settle_save_rules()
{
    bool corrections = qc().qcEnabled && qc().qcCorrectDepths;
    if (is_family(st_.data.format)) corrections = qc().qcEnabled && (qc().qcFixFormat || qc().qcCorrectDepths);
    if (st_.data.format == dfOTHER) corrections = false;  // a described file is never rewritten
    st_.edit.offer_save_changes(corrections);
    if (st_.data.format != dfM77T && st_.data.format != dfM88T && st_.data.format != dfA77)
        st_.data.mgd77OldFormat = false;
    if (st_.data.format == dfM77T || st_.data.format == dfM88T) st_.data.mgd77OldFormat = false;
}

// Opens the file through the codec of its format: HYD93 and XYZ through
// their streams, the track formats through the record decoder.
void Reader::open_format()
{
    DecodeSetup setup{st_.data.format, st_.inputFileName, st_.data.type, st_.data.valueScale, st_.units.noValue};
    setup.qualCodeColumn = st_.qualCodes.for_format(st_.data.format);
    setup.layout = &st_.layout;
    // Only the checks' log entries and markers show a record's texts.
    setup.identTexts = qc().qcEnabled;
    xyz::Variant variant;
    if (is_hyd93())
        hydFile_.open(st_.inputFileName, st_.data.format == dfA93 ? hyd93::Form::Ascii : hyd93::Form::Binary);
    else if (xyz::variant_of(st_.data.format, variant))
        xyzFile_.open(st_.inputFileName, variant, xyz::MapScale{st_.data.valueScale, st_.units.noValue});
    else
        decoder_ = std::make_unique<RecordDecoder>(setup);
}

// What an earlier read left (bounds, markers, the edit log, the report)
// starts afresh.
void Reader::start_afresh()
{
    if (st_.data.extent.bounds.style != lsSEARCH) st_.data.extent.bounds.style = lsNONE;
    if (!qc().qcLatLon) st_.qcInForce.qcLimits = Tlimits{lsNONE, 90000000, -90000000, -180000000, 180000000, false};
    st_.markers.clear();
    st_.editLog.truncate(0);
}

bool Reader::all_records()
{
    if (is_hyd93()) return hyd93_records();
    if (xyzFile_.is_open())
        return each_record([this](Fix& f) { return next_xyz(f); }, [this](Fix& f) { check_xyz(f); });
    return each_record([this](Fix& f) { return decoder_->next(f); },
                       [this](Fix& f) {
                           if (st_.data.format == dfA77) st_.data.mgd77OldFormat = decoder_->mgd77_old_format();
                           check_family(f);
                       });
}

// Reads the whole file; false when it was cancelled or a fault in it was
// reported with the record number where it stopped.
bool Reader::read_records()
{
    try {
        open_format();
        start_afresh();
        // The whole file read: the progress is told so before the report,
        // which is not to be shown behind its window.
        if (!all_records() || (opt_.progress && !opt_.progress->step(1.0))) {
            st_.editLog.truncate(0);
            close();
            return false;
        }
        nanValues_ = xyzFile_.is_open() ? xyzFile_.nan_values() : 0;
        if (opt_.summary) {
            opt_.summary->nanValues = nanValues_;
            opt_.summary->records = recordNo();
            opt_.summary->valuesFound = workMax_ >= workMin_;
            opt_.summary->minValue = workMin_;
            opt_.summary->maxValue = workMax_;
        }
        if (recordNo() == 0) throw MyException("Input File appears to be Empty!");
        finish();
        if (workMax_ < workMin_ && st_.data.type != dtSURVID && st_.data.type != dtLINEID_PTID)
            throw MyException("No Acceptable " + st_.data.paramName + " values found in Input File!");
    } catch (const std::exception& e) {
        beep();
        // The record, the reason and the file.
        error_box("ERROR in Input Data File Read.  " + std::to_string(recordNo()) + CRLF + message_of(e) + CRLF +
                  "File: " + st_.inputFileName);
        close();
        return false;
    }
    close();
    return true;
}

// Tells the user what quality control found; false when more was found
// than the edit log holds and the user chose not to go on.
bool Reader::report_quality_control()
{
    const std::string summary = report_lines();
    if (opt_.summary) opt_.summary->qcReport = summary;
    if (n_.failures > st_.editLog.capacity) {
        std::string text = st_.data.title +
                           ": STOP! Quality Control Errors Found Exceeds Maximum: " + std::to_string(n_.failures) +
                           CRLF + "ONLY THE FIRST " + std::to_string(st_.editLog.capacity) +
                           " ERROR EDITS WILL BE APPLIED!" + CRLF + CRLF + "Use \"Save Changes to File\", then ReLoad" +
                           CRLF + "OR" + CRLF + "Choose Cancel, Repair File and ReLoad" + summary;
        return prompts().message(MsgKind::Warning, "Warning", text, MsgButtons::OKCancel) == MsgAnswer::OK;
    }
    if (n_.failures == 0 && !resetSeen_) {
        info_box("Quality Control Found No Bad Navigation and No Bad Field Values!");
        if (n_.suspectNav && st_.data.format != dfOTHER && is_family(st_.data.format))
            info_box(std::to_string(n_.suspectNav) + " MGD77/MAG88 Input Suspect Nav (5 or 6) Pts" + marker_note());
    } else if (n_.failures == 0) {
        info_box(std::string("Quality Control:") + CRLF +
                 "Use \"Save Changes to File\" (right-click map) to affect changes" + summary);
    } else {
        info_box("Quality Control Found " + std::to_string(n_.failures) + " Bad Field Values. Records " +
                 marker_note() + CRLF + CRLF + "Use \"Save Changes to File\" (right-click map) to affect changes" +
                 summary);
    }
    return true;
}

bool Reader::run()
{
    if (!choose_parameter()) return false;
    ids_.emplace(st_.idList);
    settle_save_rules();
    if (!st_.editLog.reserved() || !st_.markers.reserved()) st_.size_arrays();

    // A file that cannot be opened is the caller's failure to report; what
    // goes wrong once it is open is reported here with the record number.
    if (std::FILE* f = open_input_file(st_.inputFileName)) std::fclose(f);
    else
        throw MyException("Cannot open file " + st_.inputFileName + ": " + std::strerror(errno));
    // The edits made from now on name records of the file as it is now; the
    // save applies them only to this file. Its checksum is taken from this
    // read of it.
    ReadFingerprint reading(st_.inputFileName);
    // A refused file is read no further, not even for its checksum.
    const bool read = read_records();
    st_.data.fingerprint = read ? reading.take() : ReadFingerprint::refused();
    if (!read) return false;

    // A value written NaN is a record without one: the user hears how many.
    if (nanValues_ > 0)
        info_box(std::to_string(nanValues_) + " Records without a Value (NaN) in " + extract_name(st_.inputFileName));
    settle_marker_note();
    if (qc().qcEnabled && !report_quality_control()) {
        st_.editLog.truncate(0);
        return false;
    }
    if (!st_.editLog.empty()) {
        for (const TplottedRecord& e : st_.editLog) add_marker(e);
        st_.markerDisplay.show(!st_.markers.empty());
    }
    return true;
}

}  // namespace

bool read_data_file(BathyraState& state, ReadDialogs& dialogs, const ReadOptions& options)
{
    Reader reader(state, dialogs, options);
    return reader.run();
}

const std::string* listed_id(TdataType dataType, const DecodedRecord& f)
{
    if (f.type_ccode != 711 || !f.hasValue) return nullptr;
    if (dataType == dtLINEID_PTID) return &f.lineid;
    if (dataType == dtSURVID) return &f.survid;
    return nullptr;
}

bool reread_id_list(BathyraState& st)
{
    const TdataType type = st.data.type;
    if ((type != dtSURVID && type != dtLINEID_PTID) || !decodable_format(st.data.format)) return false;
    DecodeSetup setup{st.data.format, st.data.fileName, type, st.data.valueScale, st.units.noValue};
    setup.qualCodeColumn = st.qualCodes.for_format(st.data.format);
    setup.layout = &st.layout;
    setup.identTexts = false;
    RecordDecoder decoder(setup);
    IdList ids;
    {
        IdCollector collector(ids);
        DecodedRecord f;
        while (decoder.next(f))
            if (const std::string* id = listed_id(type, f)) collector.add(*id);
    }
    // Letter case does not tell two ids apart: a list of the same ids
    // stays as the user has seen it, even where the first record of one
    // now writes it otherwise.
    const auto same = [](const std::string& a, const std::string& b) { return same_text(a, b); };
    if (std::equal(ids.begin(), ids.end(), st.idList.begin(), st.idList.end(), same)) return false;
    st.idList.swap(ids);
    st.data.extent.set_id_range(st.idList.size());
    return true;
}

bool point_file_format(TdataFormat f)
{
    xyz::Variant variant;
    return f == dfA93 || f == dfB93 || xyz::variant_of(f, variant) || decodable_format(f);
}

bool datetime_to_hours(std::int32_t baseYear, std::int32_t zone, std::int32_t year, std::int32_t month,
                       std::int32_t day, std::int32_t hour, std::int32_t minutesX1000, double& hours)
{
    static constexpr int before[13] = {0, 0, 744, 1416, 2160, 2880, 3624, 4344, 5088, 5832, 6552, 7296, 8016};
    if (year < baseYear) {
        hours = -1.0;
        return false;
    }
    double h = 0;
    for (std::int32_t y = baseYear; y < year; ++y) h += is_leap_year(y) ? 8784 : 8760;
    if (month >= 2 && month <= 12) h += before[month];
    if (is_leap_year(year) && month > 2) h += 24;
    h += (day - 1) * 24.0 + hour;
    if (zone != 99) h += zone;
    h += minutesX1000 / 60000.0;
    hours = h;
    return true;
}

}  // namespace marvik::bathyra
