#include "programs/trakora/engine/track_save.h"

#include "foundation/file_swap.h"
#include "formats/grids/grid_header.h"
#include "formats/mgd77t/m77t_encode.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/mgd77t/m77t_values.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/trakora/engine/track_read.h"
#include "programs/trakora/engine/track_values.h"

#include <algorithm>
#include <cmath>

namespace marvik::trakora {

namespace {

// A code as read is written as its number, whatever it is; no code, empty.
std::string quality_text(std::int8_t q)
{
    return mgd77t::code_text(q == noDataShortInt ? std::nullopt : std::optional<int>(q), mgd77t::CodeForm::AnyCode);
}

// A record's value (scaled by `divisor`) in its column's form; the no-data
// value of its width, empty.
template <typename Column>
std::string value_text(Column c, std::int32_t v, double divisor, std::int32_t noData)
{
    return mgd77t::field_text(c, v == noData ? std::nullopt : std::optional<double>(v / divisor));
}

std::string t77(Mgd77tColumn c, std::int32_t v, double divisor, std::int32_t noData = noDataInteger)
{
    return value_text(c, v, divisor, noData);
}

std::string t88(Mag88tColumn c, std::int32_t v, double divisor, std::int32_t noData = noDataInteger)
{
    return value_text(c, v, divisor, noData);
}

}  // namespace

namespace {

// Record `r`'s columns go into `f`, the fields of its source line as they
// stand; `src` is what the reader made of that line. A value still as read
// keeps its source text byte for byte; only a changed value is formatted
// anew, so a code outside 1..6 or a travel time of more decimals than the
// record holds survives an edit of another field.
template <typename Fields>
void put(Fields& f, int column, bool changed, const std::string& text)
{
    if (changed) f[static_cast<std::size_t>(column)] = text;
}

std::string date_column(std::int32_t date) { return date == noDataInteger ? std::string() : mgd77t::date_text(date); }

}  // namespace

std::string rebuild_m77t_line(const std::string& line, const TplotData7788& r, std::int8_t carterCode)
{
    Tm77tRay f, read;
    split_m77t_line(line, f);
    split_tab_line(line, read, FieldText::Trimmed);
    const TplotData7788 src = m77t_record(read, r.numread);
    put(f, m77tDATE, r.date != src.date, date_column(r.date));
    put(f, m77tTIME, r.time != src.time, t77(m77tTIME, r.time, 10000.0));
    put(f, m77tLAT, r.lat != src.lat, t77(m77tLAT, r.lat, 1e6));
    put(f, m77tLON, r.lon != src.lon, t77(m77tLON, r.lon, 1e6));  // src.lon as written, not folded
    put(f, m77tNAV_QUALCO, r.nav_qualco != src.nav_qualco, quality_text(r.nav_qualco));
    put(f, m77tBAT_TTIME, r.unc_depth() != src.unc_depth(), t77(m77tBAT_TTIME, r.unc_depth(), -75000.0));
    put(f, m77tCORR_DEPTH, r.corr_depth() != src.corr_depth(), t77(m77tCORR_DEPTH, r.corr_depth(), -100.0));
    const int code = r.edit_code == 63 || r.edit_code == 97 ? r.edit_code : carterCode;
    if (r.corr_depth() != noDataInteger && (code == 63 || code == 97))
        f[m77tBAT_CPCO] = mgd77t::code_text(code, mgd77t::CodeForm::AnyCode);
    put(f, m77tBAT_QUALCO, r.bat_qualco != src.bat_qualco, quality_text(r.bat_qualco));
    put(f, m77tMAG_TOT, r.mag_tot1 != src.mag_tot1, t77(m77tMAG_TOT, r.mag_tot1, 100.0));
    put(f, m77tMAG_TOT2, r.mag_tot2 != src.mag_tot2, t77(m77tMAG_TOT2, r.mag_tot2, 100.0));
    put(f, m77tMAG_RES, r.mag_res != src.mag_res, t77(m77tMAG_RES, r.mag_res, 100.0));
    put(f, m77tMAG_DICORR, r.mag_dicorr != src.mag_dicorr, t77(m77tMAG_DICORR, r.mag_dicorr, 100.0, noDataSmallInt));
    put(f, m77tMAG_QUALCO, r.mag_qualco != src.mag_qualco, quality_text(r.mag_qualco));
    put(f, m77tGRA_OBS, r.gra_obs() != src.gra_obs(), t77(m77tGRA_OBS, r.gra_obs(), 100.0));
    put(f, m77tFREEAIR, r.freeair() != src.freeair(), t77(m77tFREEAIR, r.freeair(), 100.0));
    put(f, m77tGRA_QUALCO, r.gra_qualco != src.gra_qualco, quality_text(r.gra_qualco));
    put(f, m77tLINEID, r.lineid != src.lineid, r.lineid);
    put(f, m77tPOINTID, r.pointid != src.pointid, r.pointid);
    return join_m77t_line(f);
}

std::string rebuild_m88t_line(const std::string& line, const TplotData7788& r)
{
    Tm88tRay f, read;
    split_m88t_line(line, f);
    split_tab_line(line, read, FieldText::Trimmed);
    const TplotData7788 src = m88t_record(read, r.numread);
    const std::int32_t lon = folded_lon(r.lon);
    put(f, m88tDATE, r.date != src.date, date_column(r.date));
    put(f, m88tTIME, r.time != src.time, t88(m88tTIME, r.time, 100.0));
    put(f, m88tLAT, r.lat != src.lat, t88(m88tLAT, r.lat, 1e6));
    put(f, m88tLON, lon != src.lon, t88(m88tLON, lon, 1e6));  // src.lon as written, not folded
    put(f, m88tNAV_QUALCO, r.nav_qualco != src.nav_qualco, quality_text(r.nav_qualco));
    put(f, m88tMAG_TOTOBS, r.mag_tot1 != src.mag_tot1, t88(m88tMAG_TOTOBS, r.mag_tot1, 100.0));
    put(f, m88tMAG_TOTCOR, r.mag_tot2 != src.mag_tot2, t88(m88tMAG_TOTCOR, r.mag_tot2, 100.0));
    put(f, m88tMAG_RES, r.mag_res != src.mag_res, t88(m88tMAG_RES, r.mag_res, 100.0));
    put(f, m88tMAG_DECLIN, r.mag_declin != src.mag_declin, t88(m88tMAG_DECLIN, r.mag_declin, 100.0, noDataSmallInt));
    put(f, m88tMAG_HORIZ, r.mag_horiz() != src.mag_horiz(), t88(m88tMAG_HORIZ, r.mag_horiz(), 100.0));
    put(f, m88tMAG_X_NRTH, r.mag_x_nrth() != src.mag_x_nrth(), t88(m88tMAG_X_NRTH, r.mag_x_nrth(), 100.0));
    put(f, m88tMAG_Y_EAST, r.mag_y_east() != src.mag_y_east(), t88(m88tMAG_Y_EAST, r.mag_y_east(), 100.0));
    put(f, m88tMAG_Z_VERT, r.mag_z_vert() != src.mag_z_vert(), t88(m88tMAG_Z_VERT, r.mag_z_vert(), 100.0));
    put(f, m88tMAG_INCLIN, r.mag_inclin != src.mag_inclin, t88(m88tMAG_INCLIN, r.mag_inclin, 100.0, noDataSmallInt));
    put(f, m88tMAG_DICORR, r.mag_dicorr != src.mag_dicorr, t88(m88tMAG_DICORR, r.mag_dicorr, 100.0, noDataSmallInt));
    put(f, m88tMAG_QUALCO, r.mag_qualco != src.mag_qualco, quality_text(r.mag_qualco));
    put(f, m88tLINEID, r.lineid != src.lineid, r.lineid);
    put(f, m88tFIDUCIAL, r.pointid != src.pointid, r.pointid);
    return join_m88t_line(f);
}

std::string first_free_backup(const std::string& path)
{
    // The trackline plotter numbers its backups from 0.
    const std::string hdr = binary_grid_header_path(path);
    if (hdr.empty()) return marvik::first_free_backup(path, 0);
    return marvik::first_free_backup(path, 0, {hdr.substr(path_stem(hdr).size())});
}

namespace {

// Records between two steps of the progress.
constexpr std::int32_t progressEvery = 4096;

class TrackSave {
public:
    TrackSave(TrakoraState& st, Progress* progress) : st_(st), progress_(progress) {}
    bool run();

private:
    bool choose_output();
    void write_records(const std::string& source);
    void commit();
    bool fail(const std::string& message);
    bool save_as_read(const std::string& refusal);
    void report();

    bool cancelled();

    TrakoraState& st_;
    Progress* progress_;
    std::string data_, base_, ext_, target_, backup_, backupHdr_;
    bool backupMode_ = true;
    bool header_ = false;
    FileFingerprint asRead_;  // the data file as the changes were made on it
    // Writing the file as it was read (its copy) under a new name, the data
    // file having changed since.
    bool asReadMode_ = false;
    TempOutput out_, hdrCopy_;
    std::int32_t k_ = 0, written_ = 0, dropped_ = 0;
};

// The corrected file goes beside the data file; a folder that takes no new
// file lets the user name another one.
bool TrackSave::choose_output()
{
    std::string why;
    if (out_.create(data_, why)) {
        target_ = data_;
        return true;
    }
    backupMode_ = false;
    while (true) {
        const std::string chosen = choose_save_as_name(data_, ext_, {st_.reference.fileName});
        if (chosen.empty()) return false;
        if (out_.create(chosen, why)) {
            target_ = chosen;
            return true;
        }
        error_box("Save File Changes ERROR: " + std::string(CRLF) + why);
    }
}

// Writes the corrected lines from `source`: the data file, or the copy of
// it as it was read.
void TrackSave::write_records(const std::string& source)
{
    const bool mag88 = st_.primary.format == dfM88T;
    Tm77tRay f77;
    Tm88tRay f88;
    mgd77t::Reader src;
    open_data_lines(src, mag88 ? mgd77t::Form::Mag88t : mgd77t::Form::Mgd77t, source, "Primary Map Data");
    const double total = std::max<std::int32_t>(record_count(st_.primary.recs), 1);
    // Every line keeps its own line end; the lines made here take the file's.
    KeptLineEnds ends;
    ends.take_from(source);
    // A file that came with a header (as GMT writes it) keeps its layout:
    // GMT reads every line after the header's two as a record, so a title
    // line put after them would be read as one.
    for (std::size_t i = 0; i < src.header().size(); ++i) ends.kept(out_, src.header()[i], src.header_ends()[i]);
    // Any other file starts with a title line: its own as it stands, or the
    // format's column names joined by TAB, as every writer of the suite
    // writes the title (no TAB after the last name).
    if (!src.title_line().empty()) ends.kept(out_, src.title_line(), src.title_end());
    else if (src.header().empty())
        ends.made(out_, mag88 ? m88t_title_line() : m77t_title_line());
    // The lines the reader passed over (title lines and headers of files
    // joined to this one, empty lines at the end) stay where they stood.
    auto passed = [&] {
        for (const mgd77t::Reader::PassedLine& p : src.passed_over()) ends.kept(out_, p.text, p.end);
    };
    while (src.next()) {
        passed();
        const std::string& line = src.line();
        ++k_;
        // Lines are matched to records by position: a file that grew since
        // it was read would get corrections meant for other lines.
        if (k_ > record_count(st_.primary.recs))
            throw FileChanged("The data file holds more records than were read; it has changed since it was opened");
        const auto at = static_cast<std::size_t>(k_ - 1);  // the line's record in the store
        const TplotValues7788& r = st_.primary.recs[at];
        // The longitude as it stands in the file: one of a 0..360 file is
        // rewritten folded into -180..180.
        double lon = 0.0;
        if (mag88) {
            src.split(f88);
            lon = mgd77t::required_number(f88[m88tLON]);
        } else {
            src.split(f77);
            lon = mgd77t::required_number(f77[m77tLON]);
        }
        const bool foldable = std::fabs(lon) > 180.0 && std::fabs(lon) <= 360.0;
        if (r.edit_code == -1) {
            ++dropped_;
            continue;
        }
        const bool rebuild = r.edit_code > 0 || (r.edit_code == 0 && foldable);
        if (rebuild) {
            // Text after the last column (not read) goes out after the
            // rebuilt columns: the rewrite loses nothing of the line.
            const TplotData7788 whole = st_.primary.recs.record(at);
            ends.rewritten(out_,
                           mgd77t::with_text_beyond(mag88 ? rebuild_m88t_line(line, whole)
                                                          : rebuild_m77t_line(line, whole,
                                                                              st_.carter_code(k_ - 1, whole)),
                                                    line, mag88 ? mag88tColumnCount : mgd77tColumnCount),
                           src.line_end());
        } else
            ends.kept(out_, line, src.line_end());  // as it stands: nothing in it changed
        ++written_;
        if (k_ % progressEvery == 0) step_or_cancel(progress_, static_cast<double>(k_) / total);
    }
    passed();
    src.close();
    if (k_ < record_count(st_.primary.recs))
        throw FileChanged("The data file holds fewer records than were read; it has changed since it was opened");
    step_or_cancel(progress_, 1.0);
    out_.finish();
}

void TrackSave::commit()
{
    // Both ways under the data file's lock and only while it is still the
    // file the changes were made on.
    std::string why;
    bool changed = false;
    auto refused = [&] {
        if (changed) throw FileChanged(why);
        throw MyException(why);
    };
    if (asReadMode_) {
        // Never over the changed file (the name was refused): the data
        // file is not this save's to check or lock.
        if (!TempOutput::commit_together({&out_}, why)) throw MyException(why);
        return;
    }
    if (!backupMode_) {
        if (!commit_unchanged({&out_}, data_, st_.primary.fingerprint, target_, why, &changed)) refused();
        return;
    }
    backup_ = first_free_backup(data_);
    const std::string hdr = binary_grid_header_path(data_);
    header_ = !hdr.empty();
    backupHdr_ = path_stem(backup_) + hdr.substr(path_stem(hdr).size());
    if (header_ && !copy_to_temp(hdr, backupHdr_, hdrCopy_, why)) throw MyException(why);
    // The corrected file and the header's copy beside the backup are one
    // set: both take their names or neither does, so the backup never
    // stands without its header.
    out_.set_put(StagedFiles::Put::KeepOld, backup_);
    std::vector<TempOutput*> files{&out_};
    if (header_) {
        hdrCopy_.set_put(StagedFiles::Put::NoReplace);
        files.push_back(&hdrCopy_);
    }
    if (!commit_unchanged(files, data_, st_.primary.fingerprint, data_, why, &changed)) refused();
}

// The data file changed since it was read (`refusal` says so): with the
// file as it was read at hand, the user may save that, with the changes,
// under a new name, never over the changed file. Otherwise the save fails
// as any refused save does.
bool TrackSave::save_as_read(const std::string& refusal)
{
    out_.discard();
    hdrCopy_.discard();
    // The copy is made here if no writer has made it come yet.
    const std::string copy = asRead_.asRead ? asRead_.asRead->path() : std::string();
    if (copy.empty() || prompts().message(MsgKind::Warning, "Warning", save_as_read_question(refusal),
                                          MsgButtons::YesNo) != MsgAnswer::Yes)
        return fail(refusal);
    const std::string chosen = choose_save_as_name(data_, ext_, {st_.reference.fileName});
    if (chosen.empty()) return false;
    asReadMode_ = true;
    backupMode_ = false;
    k_ = written_ = dropped_ = 0;
    try {
        std::string why;
        if (!out_.create(chosen, why)) throw MyException(why);
        target_ = chosen;
        write_records(copy);
        commit();
    } catch (const JobCancelled&) {
        return cancelled();
    } catch (const std::exception& e) {
        return fail(message_of(e));
    }
    return true;
}

// The user cancelled while the corrected file was written: it is dropped,
// nothing was moved, every change stays pending.
bool TrackSave::cancelled()
{
    out_.discard();
    hdrCopy_.discard();
    return false;
}

bool TrackSave::fail(const std::string& message)
{
    out_.discard();
    hdrCopy_.discard();
    beep();
    const std::string text = "Save File Changes ERROR: " + std::string(CRLF) + message +
                             "  Record:" + std::to_string(k_) + CRLF + "Original File Data Exists as: " + data_;
    st_.log_text(text + CRLF);
    error_box(text);
    return false;
}

void TrackSave::report()
{
    const std::string br = CRLF;
    std::string summary = br + br + std::to_string(written_) + " Records Output" + br +
                          std::to_string(st_.edits.changed_count()) + " Records had Field Values Edited" + br +
                          std::to_string(dropped_) + " Records Deleted";
    // A correction that only fell back to 1500 m/s set depths all the same.
    const PendingChanges& pending = st_.pending;
    if (pending.carter_corrections() > 0 || pending.carter_failures() > 0) {
        try {
            st_.carter.close_carter_tables();
        } catch (const MyException& e) {
            error_box(e.what());
        }
        summary += br + br + std::to_string(pending.carter_corrections()) + " Depths Corrected w/ Carters Tables";
        if (pending.carter_failures() > 0)
            summary += br + std::to_string(pending.carter_failures()) +
                       " Carters Correction Failures (1500 m/sec used)";
    }
    // The summary's last line ends here: what the log gets next (the
    // backup's name, the save-as names) starts a line of its own.
    st_.log_text(summary + br);
    summary += br + br + "Log File: " + extract_name(st_.log.path());
    if (asReadMode_) {
        const std::string first = saved_as_read_note(target_, data_) + br;
        st_.log_text(first);
        info_box(first + summary);
        st_.primary.fileName = target_;
        return;
    }
    if (!backupMode_) {
        const std::string first = "File Changes Saved as:" + br + target_ + br + "Original File Data Exists as: " + br +
                                  data_ + br;
        st_.log_text(first);
        info_box(first + summary);
        st_.primary.fileName = target_;
        return;
    }
    const MsgAnswer keep = ask("File Changes Saved as:" + br + data_ + summary + br + br + "Save Original File Data?",
                               MsgButtons::YesNo, MsgAnswer::Yes);
    if (keep == MsgAnswer::Yes) {
        const std::string text = "UnChanged Input File Data Saved as: " + backup_;
        info_box(text);
        st_.log_text(text + br);
        return;
    }
    // The backup is the data file as it stood at the commit: changed by a
    // program that ignored the save's lock, it holds what that program
    // wrote, which the saved file does not.
    if (!unchanged_since_read(backup_, asRead_)) {
        const std::string text = changed_backup_message(backup_);
        warning_box(text);
        st_.log_text(text + br);
        return;
    }
    delete_file_force(backup_);
    if (header_ && !binary_grid_header_path(data_).empty()) delete_file_force(backupHdr_);
}

bool TrackSave::run()
{
    // A data file reached through a symbolic link is saved where it lies:
    // the corrected file and the backup go there, the link stays.
    data_ = linked_file(st_.primary.fileName);
    base_ = path_stem(data_);
    ext_ = data_.substr(base_.size());
    asRead_ = st_.primary.fingerprint;
    try {
        // Lines are matched to records by their place in the file as it was
        // read: in a file changed since, corrections would hit other lines.
        check_unchanged(data_, st_.primary.fingerprint);
        if (!choose_output()) return false;
        write_records(data_);
        commit();
    } catch (const FileChanged& e) {
        if (!save_as_read(message_of(e))) return false;
    } catch (const JobCancelled&) {
        return cancelled();
    } catch (const std::exception& e) {
        return fail(message_of(e));
    }
    report();
    st_.edits.settle();
    st_.pending.saved();
    return true;
}

}  // namespace

bool save_file_changes(TrakoraState& state, Progress* progress)
{
    TrackSave save(state, progress);
    return save.run();
}

}  // namespace marvik::trakora
