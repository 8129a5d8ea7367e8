#include "programs/columntools/engine/merge.h"

#include "foundation/dates.h"
#include "foundation/file_swap.h"
#include "foundation/geometry.h"
#include "formats/mgd77t/m77t_encode.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/mgd77t/m77t_values.h"
#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/temp_output.h"
#include "foundation/textio.h"

#include <algorithm>
#include <filesystem>

namespace marvik::columntools {

namespace {

// A record of one input with its time key.
struct Record {
    Tm77tRay f;
    std::int64_t key = 0;
    // The record's line when it holds text after its last column, which the
    // format does not read: the text is written back after the record's
    // columns, so the merge loses nothing of the line.
    std::string line;
};

// Reads the records of one input through the MGD77T reader, split into
// trimmed fields (title lines and a header at the top are no records, empty
// lines at the end hold nothing). A first line of other column names is
// skipped too: one whose date and position fields all hold text. A first
// record with a date is a record whatever its position holds, so it is
// merged or refused as any other record, never dropped unseen.
class Input {
public:
    explicit Input(const std::string& path)
    {
        if (!in_.open(path, mgd77t::Form::Mgd77t)) throw MyException("Cannot open file " + path);
    }
    // The next record in `r`; false at the end of the file. A refused line is
    // counted in `read` (the records read before it), so the failure names it.
    bool next(Record& r, long& read)
    {
        Tm77tRay& f = r.f;
        for (;;) {
            try {
                if (!in_.next()) return false;
            } catch (const MyException&) {
                ++read;
                throw;
            }
            in_.split(f, FieldText::Trimmed);
            if (in_.beyond_last_field()) r.line = in_.line();
            else
                r.line.clear();
            if (first_) {
                first_ = false;
                if (column_names(f)) continue;
            }
            return true;
        }
    }
    double fraction() const { return in_.size() ? static_cast<double>(in_.position()) / double(in_.size()) : 1.0; }

private:
    static bool column_names(const Tm77tRay& f)
    {
        double v = 0;
        for (int c : {m77tDATE, m77tLAT, m77tLON})
            if (mgd77t::read_number(f[c], v) != mgd77t::Read::Bad) return false;
        return true;
    }

    mgd77t::Reader in_;
    bool first_ = true;
};

// The columns of measured data; a secondary record at a primary's time is
// folded only when it holds none of them apart from what the primary has.
bool folds_into(const Tm77tRay& primary, const Tm77tRay& secondary)
{
    for (int c = m77tBAT_TTIME; c <= m77tGRA_QUALCO; ++c)
        if (!secondary[c].empty() && !primary[c].empty() && secondary[c] != primary[c]) return false;
    return true;
}

}  // namespace

std::string merge_survey_id(const std::string& output) { return upper_ascii(strip_extension(output)); }

std::string with_m77t_extension(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\:/");
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    return name.find('.') == std::string::npos ? path + ".m77t" : path;
}

std::string merge_error_text(const MergeJob& job, const MergeCounts& counts, const std::string& message)
{
    return std::string("Merge Error at:") + CRLF + extract_name(job.primary) + ":" + std::to_string(counts.primary) +
           CRLF + extract_name(job.secondary) + ":" + std::to_string(counts.secondary) + CRLF + message;
}

MergeJob command_line_job(const std::vector<std::string>& args)
{
    MergeJob job;
    job.primary = args.at(0);
    job.secondary = args.at(1);
    job.output = args.at(2);
    if (!std::filesystem::is_regular_file(job.primary))
        throw MyException("Unable to Find Primary Input File:" + job.primary);
    if (!std::filesystem::is_regular_file(job.secondary))
        throw MyException("Unable to Find Secondary Input File:" + job.secondary);
    const std::string folder = extract_dir(job.output);
    if (!folder.empty() && !std::filesystem::is_directory(folder)) {
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
        if (!std::filesystem::is_directory(folder)) throw MyException("Unable to Create Output Folder: " + folder);
    }
    return job;
}

namespace {

// One merge: the primary's records in their order, each with the secondary
// records up to its time before it (interpolated between the primary's
// fixes when asked) or folded into it, the rest of the secondary after the
// primary's last record.
class Merge {
public:
    Merge(const MergeJob& job, MergeCounts& counts, Progress& progress)
        : job_(job), counts_(counts), progress_(progress), survid_(merge_survey_id(job.output)), primary_(job.primary),
          secondary_(job.secondary)
    {
        std::string why;
        if (!out_.create(job.output, why)) throw MyException(why);
        out_.write(m77t_title_line() + CRLF);
    }

    void run()
    {
        start_keys();
        Record p;
        while (primary_.next(p, counts_.primary)) {
            ++counts_.primary;
            if ((counts_.primary & 1023) == 0 && !progress_.step(primary_.fraction()))
                throw MyException("Merge cancelled");
            merge_primary(p);
        }
        write_secondary_rest();
        out_.finish();
        std::string why;
        if (!out_.commit(true, why)) throw MyException(why);
        progress_.step(1.0);
    }

private:
    void write(Record& r)
    {
        r.f[m77tSURVEY_ID] = survid_;
        out_.write(mgd77t::with_text_beyond(join_m77t_line(r.f), r.line, mgd77tColumnCount) + CRLF);
        ++counts_.merged;
    }

    // The start year of the time keys: the earlier of the two first
    // records'. The secondary's first record is read here.
    void start_keys()
    {
        {
            Input first(job_.primary);
            Record r;
            if (first.next(r, counts_.primary)) startYear_ = integer_of(r.f[m77tDATE].substr(0, 4));
        }
        exhausted_ = !secondary_.next(pending_, counts_.secondary);
        if (exhausted_) return;
        counts_.secondary = 1;
        startYear_ = std::min(startYear_, integer_of(pending_.f[m77tDATE]) / 10000);
        key_of(pending_, job_.secondary, counts_.secondary);
        lastSecondaryKey_ = pending_.key;
    }

    void key_of(Record& r, const std::string& file, long count) const
    {
        double tz = 0.0;
        mgd77t::number(r.f[m77tTIMEZONE], tz);
        const int date = integer_of(r.f[m77tDATE]);
        const double time = mgd77t::required_number(r.f[m77tTIME]);
        try {
            r.key = ie4intmins_from_start_year(startYear_, date, tz, time);
        } catch (const MyException& e) {
            throw with_reason(std::string("Error in converting date/time to minutes from start year") + CRLF +
                                  extract_name(file) + "  record " + std::to_string(count),
                              e);
        }
    }

    // One primary record with the secondary records up to its time.
    void merge_primary(Record& p)
    {
        key_of(p, job_.primary, counts_.primary);
        const double lat = mgd77t::required_number(p.f[m77tLAT]);
        const double lon = mgd77t::required_number(p.f[m77tLON]);
        if (havePrev_ && p.key < prevKey_) ++counts_.outOfOrder;
        besides_.clear();
        while (!exhausted_ && pending_.key <= p.key) {
            place_secondary(p, lat, lon);
            next_secondary();
        }
        write(p);
        for (Record& r : besides_) write(r);
        havePrev_ = true;
        prevLat_ = lat;
        prevLon_ = lon;
        prevKey_ = p.key;
    }

    // The pending secondary record, at or before primary `p` at lat, lon:
    // folded into it, kept to follow it, or written before it.
    void place_secondary(Record& p, double lat, double lon)
    {
        if (pending_.key == p.key && folds_into(p.f, pending_.f)) {
            for (int c = m77tLAT; c <= m77tPOINTID; ++c)
                if (p.f[c].empty() && !pending_.f[c].empty()) p.f[c] = pending_.f[c];
            ++counts_.folded;
        } else if (pending_.key == p.key) {
            // At the primary's time the primary's fix is the position.
            if (job_.interpolate) {
                pending_.f[m77tLAT] = p.f[m77tLAT];
                pending_.f[m77tLON] = p.f[m77tLON];
            }
            besides_.push_back(pending_);
        } else {
            // Interpolated only strictly between the two fixes around it: a
            // secondary record out of order keeps its own position. Two
            // fixes either side of 180 degrees are joined the short way, and
            // the position between them is written in their own longitude
            // form.
            const double lonStep = short_way_lon_step(prevLon_, lon);
            if (job_.interpolate && havePrev_ && prevKey_ < pending_.key && pending_.key < p.key &&
                flat_distance_nm(false, prevLat_, prevLon_, lat, prevLon_ + lonStep) <= job_.maxInterpDist) {
                const double ratio = static_cast<double>(pending_.key - prevKey_) /
                                     static_cast<double>(p.key - prevKey_);
                double between = prevLon_ + lonStep * ratio;
                if (between > 180.0 && prevLon_ <= 180.0 && lon <= 180.0) between -= 360.0;
                else if (between < -180.0 && prevLon_ >= -180.0 && lon >= -180.0)
                    between += 360.0;
                pending_.f[m77tLAT] = mgd77t::field_text(m77tLAT, prevLat_ + (lat - prevLat_) * ratio);
                pending_.f[m77tLON] = mgd77t::field_text(m77tLON, between);
            }
            write(pending_);
        }
    }

    void next_secondary()
    {
        if (!secondary_.next(pending_, counts_.secondary)) {
            exhausted_ = true;
            return;
        }
        ++counts_.secondary;
        if (pending_.f[m77tMAG_RES] == "-")
            throw MyException("STOP! Error, Res Field is only \"-\" character" + pending_.f[m77tMAG_RES]);
        key_of(pending_, job_.secondary, counts_.secondary);
        if (pending_.key < lastSecondaryKey_) ++counts_.outOfOrder;
        lastSecondaryKey_ = pending_.key;
    }

    // The secondary records after the primary's last one, in their order.
    void write_secondary_rest()
    {
        if (exhausted_) return;
        write(pending_);
        while (secondary_.next(pending_, counts_.secondary)) {
            ++counts_.secondary;
            write(pending_);
        }
    }

    const MergeJob& job_;
    MergeCounts& counts_;
    Progress& progress_;
    const std::string survid_;
    Input primary_, secondary_;
    TempOutput out_;
    int startYear_ = 9999;
    Record pending_;  // the secondary's next record, unless exhausted_
    bool exhausted_ = false;
    std::int64_t lastSecondaryKey_ = 0;
    bool havePrev_ = false;
    double prevLat_ = 0, prevLon_ = 0;
    std::int64_t prevKey_ = 0;
    std::vector<Record> besides_;  // secondary records at the primary's time that do not fold
};

}  // namespace

void merge_m77t_files(const MergeJob& job, MergeCounts& counts, Progress& progress)
{
    counts = MergeCounts{};
    // The merge would replace an input it has not finished reading.
    if (output_is_one_of(job.output, {job.primary, job.secondary}))
        throw MyException("STOP! Output file is one of the input files: " + job.output);
    Merge(job, counts, progress).run();
}

}  // namespace marvik::columntools
