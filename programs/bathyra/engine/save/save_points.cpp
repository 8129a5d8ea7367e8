// Corrected-record writers of the point formats: binary and ASCII HYD93 and
// the three XYZ variants.
#include "foundation/geometry.h"
#include "foundation/binio.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "foundation/fields.h"
#include "formats/hyd93/hyd93_file.h"
#include "formats/xyz/xyz.h"
#include "programs/bathyra/engine/save/save_writers.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace marvik::bathyra {

namespace {

// A plotted value back to the file's units, rounded; raises when it does not fit.
std::int32_t file_value(std::int32_t depth, std::int32_t valueScale)
{
    std::int32_t v = 0;
    if (!round_half_even(static_cast<double>(depth) / valueScale, v))
        throw MyException("Value out of range: " + std::to_string(depth));
    return v;
}

// ---------------------------------------------------------------- HYD93

std::string hyd_fields(const hyd93::Record& r, bool ascii, const std::string& typeText, const std::string& codeText)
{
    std::string s;
    if (ascii) s = trim_right(r.survid) + " ";
    s += log_num(r.lat / 1e6, 8, 6) + " " + log_num(r.lon / 1e6, 9, 6) + " " + log_num(r.depth / 10.0, 6, 1) + " ";
    if (ascii) return s + typeText + " " + codeText;
    return s + std::to_string(r.type_ccode / 1000) + " " + std::to_string(r.type_ccode % 1000);
}

class Hyd93Format : public RecordFormat {
public:
    Hyd93Format(SaveJob& job, bool ascii) : job_(job), ascii_(ascii)
    {
        in_.open(job.inputName, ascii ? hyd93::Form::Ascii : hyd93::Form::Binary);
        if (ascii) ends_.take_from(job.inputName);
    }

    bool read_next() override
    {
        if (!in_.next(rec_)) return false;
        if (rec_.lonWrapped) ++job_.n.lonsFixed;
        if (!ascii_) return true;
        line_ = in_.line();
        if (rec_.lonWrapped) hyd93::put_lon(line_, rec_.lon);
        rec_.survid.assign(hyd93::survey_field(line_));
        return true;
    }

    void write_added(const TplottedRecord& e, std::int32_t out) override
    {
        hyd93::Record r = from_entry(e, e.type_ccode);
        job_.log.spacer();
        job_.log.line(
            std::string(ascii_ ? "  Added New (output) HYD93 Rec# " : "  Added New (output) Binary Hyd93 Rec# ") +
            std::to_string(out) + ": " + fields_of(r));
        put(r);
    }

    Edit apply_edit(const TplottedRecord& e, std::int32_t out) override
    {
        const std::string old = fields_of(rec_);
        if (is_deleted_code(e.type_ccode)) {
            job_.log.line("  Deleted (input) Rec# " + std::to_string(job_.in) + ": " + old);
            return Edit::Deleted;
        }
        std::string oldId = trim_right(rec_.survid);
        const std::string oldLine = line_;
        const hyd93::Record was = rec_;
        hyd93::Record r = from_entry(e, e.type_ccode);
        if (ascii_) {
            r.survid = e.survid;
            put_line_fields(r);
        }
        rec_ = r;
        // An entry that leaves the record as it was changes nothing to log.
        if (ascii_ ? line_ == oldLine
                   : (was.lat == r.lat && was.lon == r.lon && was.depth == r.depth && was.type_ccode == r.type_ccode))
            return Edit::Unchanged;
        std::string nw = fields_of(rec_);
        if (ascii_) {
            // Both lines carry the record's previous identifier.
            nw = oldId + nw.substr(nw.find(' '));
        }
        job_.log.line("  Corrected (output) Rec# " + std::to_string(out) + " OLD: " + old);
        job_.log.line(std::string(31, ' ') + "NEW: " + nw);
        return Edit::Changed;
    }

    bool position(std::int32_t& lat, std::int32_t& lon) override
    {
        lat = rec_.lat;
        lon = rec_.lon;
        return true;
    }

    void log_polygon_delete() override
    {
        job_.log.spacer();
        job_.log.line("  Polygon Delete (input) Rec# " + std::to_string(job_.in) + ": " + fields_of(rec_));
    }

    void write_current(std::int32_t out) override
    {
        if (job_.carter && rec_.depth != hyd93::noDepth) {
            std::int32_t corr = 0;
            std::string note;
            if (job_.carter->carter_correct_depth(rec_.depth, corr, note, rec_.lat / 1e6, rec_.lon / 1e6)) {
                rec_.depth = corr;
                if (ascii_ && !hyd93::put_depth(line_, corr)) throw MyException("Depth does not fit its columns");
                ++job_.n.carterCorrected;
            } else {
                job_.log.line(note + ". No Correction Applied." + " (out) rec#" + std::to_string(out));
                ++job_.n.carterFailures;
            }
        }
        if (ascii_) {
            line_ += in_.padding();
            ends_.kept(job_.out, line_, in_.line_end());
        } else {
            put(rec_);
        }
    }

private:
    hyd93::Record from_entry(const TplottedRecord& e, std::int32_t tc)
    {
        hyd93::Record r;
        r.survid = e.survid;
        r.lat = e.lat;
        r.lon = e.lon;
        r.depth = job_.no_value(e, false) ? hyd93::noDepth : file_value(e.depth, job_.st.data.valueScale);
        r.type_ccode = tc;
        return r;
    }

    // The ASCII record's columns from `r`; the edited record keeps its own
    // type and code texts unless the entry gives new ones.
    void put_line_fields(const hyd93::Record& r)
    {
        std::string line, err;
        if (!hyd93::encode_ascii(r, line, err)) throw MyException(err);
        line_ = line;
    }

    std::string fields_of(const hyd93::Record& r) const
    {
        if (!ascii_) return hyd_fields(r, false, "", "");
        return hyd_fields(r, true, std::to_string(r.type_ccode / 1000), format_int(r.type_ccode % 1000, 3, 3));
    }

    void put(const hyd93::Record& r)
    {
        if (ascii_) {
            std::string line, err;
            if (!hyd93::encode_ascii(r, line, err)) throw MyException(err);
            ends_.made(job_.out, line);
            return;
        }
        bytes_.clear();
        hyd93::append_record(bytes_, r, hyd93::Form::Binary);
        job_.out.write(bytes_);
    }

    double fraction() const override { return part_of(in_.position(), in_.size()); }

    SaveJob& job_;
    KeptLineEnds ends_;
    bool ascii_;
    hyd93::Reader in_;
    std::string line_, bytes_;
    hyd93::Record rec_;
};

// ---------------------------------------------------------------- XYZ

class XyzFormat : public RecordFormat {
public:
    explicit XyzFormat(SaveJob& job) : job_(job), kind_(job.st.data.format)
    {
        if (kind_ == dfXYA) {
            // The delimiter is known on opening: records added before the
            // first line are written in it.
            if (!text_.open(job.inputName)) throw MyException("Cannot open file " + job.inputName);
            ends_.take_from(job.inputName);
        } else {
            bin_.open(job.inputName, kind_ == dfXYD);
        }
        newPrefix_ = std::string(kind_ == dfXYA ? 31 : 22, ' ') + "NEW: ";
    }

    bool read_next() override
    {
        valid_ = true;
        if (kind_ == dfXYA) {
            const bool more = text_.next();
            // Empty lines stay where they stood; those after the last record
            // wait for the records added past the end.
            for (const auto& [line, end] : text_.passed_over()) {
                if (more) ends_.kept(job_.out, line, end);
                else
                    trailing_.emplace_back(line, end);
            }
            if (!more) return false;
            raw_ = text_.line();
            if (xyz::decode_map_line(text_.line(), text_.delimiter(), p_) != xyz::LineVerdict::Numbers) {
                // A comma line with a part that is not a number goes out as
                // it came in: rewriting it would turn the part into a zero.
                valid_ = readValid_ = false;
                return true;
            }
        } else {
            if (!bin_.next(p_)) return false;
        }
        read_ = p_;
        readValid_ = true;
        if (p_.x < -180.0 || p_.x > 180.0) {
            p_.x = fold_longitude(p_.x, 360.0);
            ++job_.n.lonsFixed;
        }
        return true;
    }

    void write_added(const TplottedRecord& e, std::int32_t out) override
    {
        xyz::Point p = from_entry(e, nullptr);
        job_.log.spacer();
        job_.log.line("  Added New (output) Rec# " + std::to_string(out) + ": " + fields_of(p, false));
        put(p);
    }

    Edit apply_edit(const TplottedRecord& e, std::int32_t out) override
    {
        const std::string old = valid_ ? fields_of(p_, true) : raw_;
        if (is_deleted_code(e.type_ccode)) {
            job_.log.line("  Deleted (input) Rec# " + std::to_string(job_.in) + ": " + old);
            return Edit::Deleted;
        }
        const xyz::Point was = p_;
        const bool wasValid = valid_;
        p_ = from_entry(e, valid_ ? &p_ : nullptr);
        valid_ = true;
        // An entry that leaves the record as it was changes nothing to log.
        if (wasValid && was.x == p_.x && was.y == p_.y && was.z == p_.z) return Edit::Unchanged;
        job_.log.line("  Corrected (output) Rec# " + std::to_string(out) + " OLD: " + old);
        job_.log.line(newPrefix_ + fields_of(p_, false));
        return Edit::Changed;
    }

    bool position(std::int32_t& lat, std::int32_t& lon) override
    {
        return valid_ && round_half_even(p_.y * 1e6, lat) && round_half_even(p_.x * 1e6, lon);
    }

    void log_polygon_delete() override
    {
        if (kind_ == dfXYA) job_.log.spacer();
        std::string f = kind_ == dfXYS ? log_num(p_.y, 8, 6) + " " + log_num(p_.x, 9, 6) + " " + log_num(p_.z, 9, 2)
                                       : fields_of(p_, false);
        job_.log.line("  Polygon Delete (input) Rec# " + std::to_string(job_.in) + ": " + f);
    }

    void write_current(std::int32_t out) override
    {
        if (!valid_) {
            ends_.kept(job_.out, raw_, text_.line_end());
            return;
        }
        // A record without a value (written NaN) has no depth to correct.
        if (job_.carter && xyz::has_value(p_)) {
            const bool negative = job_.st.data.depthSign == 2;
            std::int32_t d = 0, corr = 0;
            if (!round_half_even(p_.z * 10.0, d)) throw MyException("Depth out of range: " + format_general(p_.z));
            if (negative) d = -d;
            std::string note;
            if (job_.carter->carter_correct_depth(d, corr, note, p_.y, p_.x)) {
                p_.z = (negative ? -corr : corr) / 10.0;
                ++job_.n.carterCorrected;
            } else {
                job_.log.line(note + ". No Correction Applied." + " (out) rec#" + std::to_string(out));
                ++job_.n.carterFailures;
            }
        }
        if (kind_ != dfXYA || !readValid_) return put(p_);
        // A line is copied as it stands but for the numbers that changed:
        // its other numbers keep their decimals and the columns after the
        // third stay.
        const std::string x = xyz::number_text(p_.x, xyz::forms::plotterLines.x),
                          y = xyz::number_text(p_.y, xyz::forms::plotterLines.y),
                          z = xyz::number_text(p_.z, xyz::forms::plotterLines.z);
        // A value without one (NaN) kept as read is its text as read.
        const bool zKept = p_.z == read_.z || (!xyz::has_value(p_) && !xyz::has_value(read_));
        const std::string* const texts[3] = {p_.x != read_.x ? &x : nullptr, p_.y != read_.y ? &y : nullptr,
                                             zKept ? nullptr : &z};
        if (!xyz::replace_numbers(raw_, text_.delimiter(), texts, line_))
            throw MyException("Line does not start with three numbers: " + raw_);
        ends_.kept(job_.out, line_, text_.line_end());
    }

    // After the last record: the empty lines that followed it in the file.
    void finish()
    {
        for (const auto& [line, end] : trailing_) ends_.kept(job_.out, line, end);
    }

private:
    // `old`: the record the entry replaces, null for an added record.
    xyz::Point from_entry(const TplottedRecord& e, const xyz::Point* old) const
    {
        xyz::Point p;
        // A coordinate or value the entry leaves as the plot holds it keeps
        // the number the file holds, which may have more decimals.
        auto kept = [](const xyz::Point* o, double xyz::Point::*c, double scale, std::int32_t held) {
            std::int32_t v = 0;
            return o && round_half_even(o->*c * scale, v) && v == held;
        };
        if (kind_ == dfXYS) {
            p.x = static_cast<float>(static_cast<float>(e.lon) / 1e6f);
            p.y = static_cast<float>(static_cast<float>(e.lat) / 1e6f);
        } else {
            p.x = e.lon / 1e6;
            p.y = e.lat / 1e6;
        }
        if (kept(old, &xyz::Point::x, 1e6, e.lon)) p.x = old->x;
        if (kept(old, &xyz::Point::y, 1e6, e.lat)) p.y = old->y;
        // XYZ has no no-value form: an entry without a value keeps the Z it
        // had, and a record without a Z of its own cannot be written. Only a
        // flagged entry or the start-up marker means "no value" here: a Z of
        // 9999.99 m plots as the after-read marker and is a depth all the same.
        const bool none = e.depth == noDataInteger || (e.type_ccode >= 9000 && e.type_ccode <= 9999);
        if (!none && kept(old, &xyz::Point::z, job_.st.data.valueScale, e.depth)) p.z = old->z;
        else if (!none)
            p.z = static_cast<double>(e.depth) / job_.st.data.valueScale;
        else if (old)
            p.z = old->z;
        else
            throw MyException(
                "Sorry, an XYZ record cannot be written without a value (XYZ files have no no-value form)");
        return p;
    }

    std::string fields_of(const xyz::Point& p, bool old) const
    {
        if (kind_ == dfXYS) return log_num(p.y, 6, 4) + " " + log_num(p.x, 7, 4) + " " + log_num(p.z, 9, 2);
        std::string z = kind_ == dfXYD && old ? log_num(p.z, 6, 1) : log_num(p.z, old ? 8 : 9, 2);
        return log_num(p.y, 8, 6) + " " + log_num(p.x, 9, 6) + " " + z;
    }

    void put(const xyz::Point& p)
    {
        if (kind_ == dfXYA) {
            line_.clear();
            xyz::append_line(line_, p, text_.delimiter(), xyz::forms::plotterLines);
            line_.resize(line_.size() - 2);  // the line end is the file's
            ends_.made(job_.out, line_);
            return;
        }
        unsigned char buf[xyz::binary8Length];
        if (kind_ == dfXYD) {
            xyz::encode_binary8(p, buf);
            job_.out.write(buf, xyz::binary8Length);
        } else {
            xyz::encode_binary4(p, buf);
            job_.out.write(buf, xyz::binary4Length);
        }
    }

    double fraction() const override
    {
        return kind_ == dfXYA ? part_of(text_.position(), text_.size()) : part_of(bin_.position(), bin_.size());
    }

    SaveJob& job_;
    TdataFormat kind_;
    xyz::AsciiReader text_;
    xyz::BinaryReader bin_;
    std::string newPrefix_, line_;
    KeptLineEnds ends_;
    std::vector<std::pair<std::string, LineEnd>> trailing_;

    xyz::Point p_, read_;  // the record as it goes out, and as read
    bool valid_ = true, readValid_ = true;
    std::string raw_;
};

}  // namespace

void write_hyd93_binary(SaveJob& job)
{
    Hyd93Format f(job, false);
    run_record_loop(job, f);
}

void write_hyd93_ascii(SaveJob& job)
{
    Hyd93Format f(job, true);
    run_record_loop(job, f);
}

void write_xyz(SaveJob& job)
{
    XyzFormat f(job);
    run_record_loop(job, f);
    f.finish();
}

}  // namespace marvik::bathyra
