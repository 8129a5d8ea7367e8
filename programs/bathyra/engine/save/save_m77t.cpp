// Corrected-record writers of the TAB-separated trackline formats: MGD77T
// (with Carter's correction and format repair) and MAG88T.
#include "formats/mgd77t/m77t_encode.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/mgd77t/m77t_params.h"
#include "formats/mgd77t/m77t_repair.h"
#include "formats/mgd77t/m77t_values.h"
#include "foundation/geometry.h"
#include "foundation/chooser_state.h"
#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "programs/bathyra/engine/read/record_decoder.h"
#include "programs/bathyra/engine/save/save_writers.h"

#include <vector>

namespace marvik::bathyra {

namespace {

// A quality code as its column text: 0 (none given) and 9 (unspecified)
// leave the column empty.
std::string code_text(int code) { return mgd77t::code_text(code, mgd77t::CodeForm::NineIsEmpty); }

// The label of a code as the column held it: empty for an empty column. A
// navigation code no label names is an illegal one; a data code no label
// names (GMT writes 0) is shown as it stands.
std::string old_code_label(const std::string& text, bool nav)
{
    if (text.empty()) return "";
    std::int32_t v = 0;
    if (parse_int(text, v) && ((v >= 1 && v <= 6) || v == 9)) return quality_label(v, true);
    return nav ? quality_label(-1, true) : text;
}

// Where a parameter's value lives and how it is written.
struct ValueColumn {
    int column = -1;       // -1: none
    double divisor = 1.0;  // depth / divisor
    ColumnForm form;       // how the value is written
    const char* label = "";
    bool seismic = false;   // LINEID (and POINTID) from ident_str
    bool pointToo = false;  // MGD77T writes the point id as well
};

ValueColumn value_column(bool m88, TdataType t)
{
    if (!m88) {
        if (t == dtLINEID_PTID) return {m77tLINEID, 1.0, {}, "Seismics Navigation", true, true};
        Mgd77tColumn column{};
        const char* label = family_value_label(t);
        if (!label || !mgd77t::m77t_column_of(t, column)) return {};
        if (t == dtTTIME) return {column, -75000.0, mgd77t::forms::plotterTravelTime, label};
        return {column, t == dtTOPO ? -100.0 : 100.0, Mgd77tColumnForms[column], label};
    }
    if (t == dtLINEID_PTID || t == dtLINEID) return {m88tLINEID, 1.0, {}, "Line-Id", true, false};
    // Every value the plot reads is set where it was read (the total field
    // is the observed one). The total and residual fields have their own
    // labels; the others are named as the parameter chooser names them.
    Mag88tColumn column{};
    if (!mgd77t::m88t_column_of(t, mgd77t::Mag88tTotal::Observed, column)) return {};
    const char* label = "";
    switch (t) {
    case dtTOTMAG:
    case dtTOTMAGOBS: label = "Mag Tot Field Observed"; break;
    case dtTOTMAG2:
    case dtTOTMAGCOR: label = "Mag Tot Field Corrected"; break;
    case dtRESMAG: label = "Residual Field Mag"; break;
    default:
        for (const DataTypeControl& c : dataType88TRadios)
            if (c.type == t) label = c.caption;
        break;
    }
    return {column, 100.0, Mag88tColumnForms[column], label};
}

// The data-quality column of the plotted parameter (-1: none) and its label:
// the column the read took the record's code from, so that a code shown and
// edited is the one written.
int quality_column(const BathyraState& st, bool m88, const char*& label)
{
    const int column = st.qualCodes.for_format(m88 ? dfM88T : dfM77T) - 1;
    label = "";
    if (m88) {
        if (column == m88tMAG_QUALCO) label = "Magnetics Quality Code";
    } else if (column == m77tBAT_QUALCO) {
        label = "Bathymetry Quality Code";
    } else if (column == m77tMAG_QUALCO) {
        label = "Magnetics Quality Code";
    } else if (column == m77tGRA_QUALCO) {
        label = "Gravity Quality Code";
    }
    return *label ? column : -1;
}

class TrackFormat : public RecordFormat {
public:
    TrackFormat(SaveJob& job, bool m88)
        : job_(job), m88_(m88), cols_(m88 ? mag88tColumnCount : mgd77tColumnCount), kind_(m88 ? "MAG88T" : "MGD77T"),
          lat_(m88 ? int(m88tLAT) : int(m77tLAT)), lon_(m88 ? int(m88tLON) : int(m77tLON)),
          nav_(m88 ? int(m88tNAV_QUALCO) : int(m77tNAV_QUALCO))
    {
        // The lines the reader took as records, with its verdicts: title
        // lines and a header are no records wherever they stand.
        if (!src_.open(job.inputName, m88 ? mgd77t::Form::Mag88t : mgd77t::Form::Mgd77t, mgd77t::Titles::Anywhere))
            throw MyException("Cannot open file " + job.inputName);
        rec_.resize(static_cast<std::size_t>(cols_));
        read_.resize(static_cast<std::size_t>(cols_));
        written_.resize(static_cast<std::size_t>(cols_));
        ends_.take_from(job.inputName);
        // A file that came with a header (as GMT writes it) keeps its layout:
        // GMT reads every line after the header's two as a record, so a title
        // line put after them would be read as one. Any other file starts
        // with a title line: its own as it stands, or the format's.
        for (std::size_t i = 0; i < src_.header().size(); ++i)
            ends_.kept(job_.out, src_.header()[i], src_.header_ends()[i]);
        if (!src_.title_line().empty()) ends_.kept(job_.out, src_.title_line(), src_.title_end());
        else if (src_.header().empty())
            ends_.made(job_.out, m88 ? m88t_title_line() : m77t_title_line());
    }

    bool read_next() override
    {
        const bool more = src_.next();
        // The lines passed over stay where they stood: title lines and
        // headers of files joined to this one, empty lines at the end.
        for (const mgd77t::Reader::PassedLine& p : src_.passed_over()) (more ? passedBefore_ : trailing_).push_back(p);
        if (!more) return false;
        for (const mgd77t::Reader::PassedLine& p : passedBefore_) ends_.kept(job_.out, p.text, p.end);
        passedBefore_.clear();
        src_.split(written_, FieldText::AsWritten);
        src_.split(read_, FieldText::Trimmed);
        rec_ = read_;
        double lon = mgd77t::required_number(col(lon_));
        if (lon < -180.0 || lon > 180.0) {
            lon = fold_longitude(lon, 360.0);
            col(lon_) = mgd77t::folded_lon_text(lon);
            ++job_.n.lonsFixed;
        }
        if (job_.resetSuspect && (col(nav_) == "5" || col(nav_) == "6")) {
            col(nav_).clear();
            ++job_.n.suspectReset;
        }
        return true;
    }

    void write_added(const TplottedRecord& e, std::int32_t out) override
    {
        std::vector<std::string> r(static_cast<std::size_t>(cols_));
        r[0] = trim(e.survid);
        r[static_cast<std::size_t>(lat_)] = mgd77t::lat_text(e.lat / 1e6);
        r[static_cast<std::size_t>(lon_)] = mgd77t::lon_text(e.lon / 1e6);
        const int q = m88_ ? job_.st.qualCodes.m88t : job_.st.qualCodes.m77t;
        if (q > 0 && q <= cols_) r[static_cast<std::size_t>(q - 1)] = code_text(e.ident);
        r[static_cast<std::size_t>(nav_)] = code_text(e.ident2);
        std::string value;
        ValueColumn vc = value_column(m88_, job_.st.data.type);
        if (vc.column >= 0) {
            set_value(r, vc, e);
            value = vc.seismic ? e.ident_str : r[static_cast<std::size_t>(vc.column)];
        }
        job_.log.spacer();
        job_.log.line("  Added New " + job_.st.data.paramName + " (output) " + kind_ + " Rec# " + std::to_string(out) +
                      ": " + r[static_cast<std::size_t>(lat_)] + " " + r[static_cast<std::size_t>(lon_)] + " " + value);
        ends_.made(job_.out, join_record_line(r));
    }

    // After the last record: the lines that followed it in the file.
    void finish()
    {
        for (const mgd77t::Reader::PassedLine& p : trailing_) ends_.kept(job_.out, p.text, p.end);
    }

    Edit apply_edit(const TplottedRecord& e, std::int32_t out) override
    {
        const std::vector<std::string> old = rec_;
        const std::string& id = old[0];
        const std::string where = id + " " + old[static_cast<std::size_t>(lat_)] + " " +
                                  old[static_cast<std::size_t>(lon_)];
        if (is_deleted_code(e.type_ccode)) {
            job_.log.line("  Deleted " + kind_ + " (input) Rec# " + std::to_string(job_.in) + ": " + where);
            return Edit::Deleted;
        }
        if (!same_number(col(lat_), 1e6, e.lat)) col(lat_) = mgd77t::lat_text(e.lat / 1e6);
        if (!same_number(col(lon_), 1e6, e.lon)) col(lon_) = mgd77t::lon_text(e.lon / 1e6);
        TdataType sel = job_.st.data.type;
        if (e.ident < 0) sel = static_cast<TdataType>(-e.ident);
        else if (e.ident >= 1 && e.ident <= 9)
            sel = dtDATAQUAL;
        else if (e.ident2 >= 1 && e.ident2 <= 9)
            sel = dtNAVQUAL;
        // The columns the entry sets, by what it selects; a value removed is
        // one whose column held text and is emptied.
        std::string label, oldValue, newValue;
        std::vector<int> set;
        bool code = false;
        if (sel == dtNAVQUAL) {
            label = "Nav Quality Code";
            code = true;
            set = {nav_};
            oldValue = old_code_label(old[static_cast<std::size_t>(nav_)], true);
            col(nav_) = code_text(e.ident2);
            newValue = quality_label(e.ident2, false);
        } else if (sel == dtDATAQUAL) {
            const char* ql = "";
            const int qc = quality_column(job_.st, m88_, ql);
            label = ql;
            code = true;
            if (qc >= 0) {
                set = {qc};
                oldValue = old_code_label(old[static_cast<std::size_t>(qc)], false);
                col(qc) = code_text(e.ident);
            }
            newValue = quality_label(e.ident, false);
        } else {
            ValueColumn vc = value_column(m88_, sel);
            if (vc.column >= 0) {
                label = vc.label;
                set = {vc.column};
                if (vc.pointToo) set.push_back(m77tPOINTID);
                oldValue = old[static_cast<std::size_t>(vc.column)];
                if (vc.pointToo) oldValue += " | " + old[m77tPOINTID];
                set_value(rec_, vc, e);
                newValue = vc.seismic ? (vc.pointToo ? e.ident_str : col(vc.column)) : col(vc.column);
            }
        }
        bool changed = false, removed = !code && !set.empty();
        for (int c : set) {
            const auto i = static_cast<std::size_t>(c);
            changed = changed || rec_[i] != old[i];
            removed = removed && !old[i].empty() && rec_[i].empty();
        }
        const bool moved = rec_[static_cast<std::size_t>(lat_)] != old[static_cast<std::size_t>(lat_)] ||
                           rec_[static_cast<std::size_t>(lon_)] != old[static_cast<std::size_t>(lon_)];
        if (!changed && !moved) return Edit::Unchanged;
        const std::string now = id + " " + col(lat_) + " " + col(lon_);
        if (changed && removed) {
            job_.log.line("  Removed (set to NIL) " + label + " in  " + kind_ + " (input) Rec# " +
                          std::to_string(job_.in) + ": " + where + " " + oldValue);
        } else if (changed) {
            job_.log.line("  Changed " + label + "  " + kind_ + " (output) Rec# " + std::to_string(out) +
                          " OLD: " + where + " " + oldValue);
            job_.log.line(std::string(62, ' ') + "NEW: " + now + " " + newValue);
        }
        // A position moved shows in the changed line's NEW position; beside
        // a removal, or alone, it gets a line of its own.
        if (moved && (!changed || removed)) {
            job_.log.line("  Changed Position  " + kind_ + " (output) Rec# " + std::to_string(out) + " OLD: " + where);
            job_.log.line(std::string(62, ' ') + "NEW: " + now);
        }
        return Edit::Changed;
    }

    bool position(std::int32_t& lat, std::int32_t& lon) override
    {
        if (!mgd77t::micro_degrees(col(lat_), lat) || !mgd77t::micro_degrees(col(lon_), lon))
            throw MyException("Position out of range: " + col(lat_) + " " + col(lon_));
        return true;
    }

    void log_polygon_delete() override
    {
        job_.log.spacer();
        job_.log.line("  Polygon Delete (input) Rec# " + std::to_string(job_.in) + ": " + rec_[0] + " " + col(lat_) +
                      " " + col(lon_));
    }

    void write_current(std::int32_t out) override
    {
        if (!m88_) {
            if (job_.carter && !col(m77tBAT_TTIME).empty() && col(m77tCORR_DEPTH).empty()) {
                std::int32_t unc = 0, corr = 0;
                if (!round_half_even(mgd77t::required_number(col(m77tBAT_TTIME)) * 7500.0, unc))
                    throw MyException("Travel time out of range: " + col(m77tBAT_TTIME));
                std::string note;
                const double lat = mgd77t::required_number(col(lat_)), lon = mgd77t::required_number(col(lon_));
                if (job_.carter->carter_correct_depth(unc, corr, note, lat, lon)) {
                    col(m77tCORR_DEPTH) = depth_text(corr);
                    col(m77tBAT_CPCO) = "63";
                    ++job_.n.carterCorrected;
                } else {
                    col(m77tCORR_DEPTH) = depth_text(corr);
                    col(m77tBAT_CPCO) = "97";
                    job_.log.line(note + "  1500 m/s used." + " (out) rec#" + std::to_string(out));
                    ++job_.n.carterFailures;
                }
            }
            if (job_.fixFormat) repair(out);
        }
        if (rec_ == read_) ends_.kept(job_.out, src_.line(), src_.line_end());
        else
            ends_.rewritten(job_.out, current_line(), src_.line_end());
    }

private:
    // A depth in whole decimetres as CORR_DEPTH (one decimal of metres).
    static std::string depth_text(std::int32_t decimetres)
    {
        return mgd77t::field_text(m77tCORR_DEPTH, decimetres / 10.0);
    }

    std::string& col(int i) { return rec_[static_cast<std::size_t>(i)]; }

    // The current record as it goes out. A line nothing changed is copied as
    // it stands (its spacing, its number of fields); in a changed line only
    // the changed columns are written anew, every other keeps its text, and
    // all the columns are written (other tools read missing trailing columns
    // as zeros).
    std::string current_line() const
    {
        std::vector<std::string> f(static_cast<std::size_t>(cols_));
        for (std::size_t c = 0; c < f.size(); ++c) f[c] = rec_[c] == read_[c] ? written_[c] : rec_[c];
        // Text after the last column (which the format does not read) goes
        // out after the columns: the rewrite loses nothing of the line.
        return mgd77t::with_text_beyond(join_record_line(f), src_.line(), cols_);
    }

    // Whether a column's text reads as `kept`, the number the program keeps
    // of it (the text times `factor`, rounded as the reader rounds it). A
    // column the edit did not change keeps its text: written again from
    // that number it could lose decimals the file holds (a travel time of
    // 2.55095 s kept as 191321 hundredths of a metre is 2.5509 s again).
    static bool same_number(const std::string& text, double factor, std::int32_t kept)
    {
        double v = 0;
        std::int32_t n = 0;
        return mgd77t::read_number(text, v) == mgd77t::Read::Value && round_half_even(v * factor, n) && n == kept;
    }

    // The entry's value into its column; a value removed or without a value
    // leaves the column empty.
    void set_value(std::vector<std::string>& r, const ValueColumn& vc, const TplottedRecord& e)
    {
        if (vc.seismic) {
            // The record's texts are what sets the ids. An edit typed in
            // the box, which does not show them, carries none: it empties
            // them only where it takes away a line id the record has, and
            // otherwise leaves them as they stand.
            if (e.ident_str.empty() && (!job_.no_value(e, true) || r[static_cast<std::size_t>(vc.column)].empty()))
                return;
            const std::vector<std::string> parts = ident_parts(e.ident_str);
            r[static_cast<std::size_t>(vc.column)] = parts[0];
            if (vc.pointToo) r[m77tPOINTID] = parts.size() > 1 ? parts[1] : std::string();
            return;
        }
        std::string& text = r[static_cast<std::size_t>(vc.column)];
        if (job_.no_value(e, true)) text.clear();
        else if (!same_number(text, vc.divisor, e.depth))
            text = mgd77t::number_text(e.depth / vc.divisor, vc.form);
    }

    // The codec's format repair: every field it changes is counted and
    // logged with the record's position and the field's old text.
    void repair(std::int32_t out)
    {
        const mgd77t::Repair r = mgd77t::repair_record(rec_);
        const std::string where = " (output) Rec# " + std::to_string(out) + " OLD: " + col(lat_) + " " + col(lon_) +
                                  " ";
        for (const mgd77t::FieldFix& f : r.fields) {
            const std::string name = mgd77t::fix_field_label(f.fix);
            if (f.after.empty()) job_.log.line("  Fixed Bad " + name + " to NIL" + where + f.before);
            else
                job_.log.line("  Fixed Bad " + name + where + f.before + " NEW: " + f.after);
        }
        static constexpr std::pair<mgd77t::Fix, FixCounter> counters[] = {
            {mgd77t::Fix::TimeZone, fixTimeZone},   {mgd77t::Fix::Date, fixDate},
            {mgd77t::Fix::Time, fixTime},           {mgd77t::Fix::PosType, fixPosType},
            {mgd77t::Fix::NavQual, fixNavQual},     {mgd77t::Fix::CorrCode, fixCorrCode},
            {mgd77t::Fix::TypeCode, fixTypeCode},   {mgd77t::Fix::BathQual, fixBathQual},
            {mgd77t::Fix::MagSensor, fixMagSensor}, {mgd77t::Fix::MagQual, fixMagQual},
            {mgd77t::Fix::GravQual, fixGravQual},   {mgd77t::Fix::SeisIds, fixSeisIds}};
        for (const mgd77t::FieldFix& f : r.fields)
            for (const auto& [fix, counter] : counters)
                if (f.fix == fix) ++job_.n.fixes[counter];
    }

    SaveJob& job_;
    bool m88_;
    int cols_;
    std::string kind_;
    int lat_, lon_, nav_;
    double fraction() const override { return part_of(src_.position(), src_.size()); }

    mgd77t::Reader src_;
    // The current line's columns: as written, as read (trimmed), and as
    // they go out.
    std::vector<std::string> written_, read_, rec_;
    KeptLineEnds ends_;
    std::vector<mgd77t::Reader::PassedLine> passedBefore_, trailing_;
};

}  // namespace

void write_m77t(SaveJob& job)
{
    TrackFormat f(job, false);
    run_record_loop(job, f);
    f.finish();
}

void write_m88t(SaveJob& job)
{
    TrackFormat f(job, true);
    run_record_loop(job, f);
    f.finish();
}

}  // namespace marvik::bathyra
