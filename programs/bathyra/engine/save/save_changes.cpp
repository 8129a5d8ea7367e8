#include "programs/bathyra/engine/save/save_changes.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "formats/grids/grid_header.h"
#include "formats/grids/grid_rows.h"
#include "programs/bathyra/engine/edit/editing_refusal.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "programs/bathyra/engine/save/save_writers.h"
#include "foundation/geometry.h"

#include <algorithm>

namespace marvik::bathyra {

namespace {

bool is_grid(TdataFormat f) { return is_data_grid(f); }

struct Cancelled {};

// Yes / No / Cancel of the Carter questions: true keeps the correction on.
// These files generally hold corrected depths already, so Enter answers No.
bool ask_carter(const std::string& text)
{
    switch (prompts().message(MsgKind::Warning, "Warning", text, MsgButtons::YesNoCancel, MsgAnswer::No)) {
    case MsgAnswer::Yes: return true;
    case MsgAnswer::No: info_box("Carters Sound Velocity Corrections will Not be applied."); return false;
    default: throw Cancelled{};
    }
}

std::string now_text()
{
    LocalTime t = system_services().local_time();
    return fmtv("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

class SaveCommand {
public:
    SaveCommand(BathyraState& st, const SaveOptions& opt) : st_(st), opt_(opt) {}
    SaveResult run();

private:
    void prepare();
    void settle_format();
    SaveResult save_as_read(const std::string& refusal);
    SaveResult write_and_report(const std::string& input);
    void open_carter_tables();
    void open_log();
    void discard_outputs();
    void tell_header_conversion();
    std::string finish_log(const SaveJob& job);
    void settle_backup(const std::string& text);
    void check_format();
    bool carter_wanted();
    bool choose_output();
    void choose_names();
    void write_all(SaveJob& job);
    void commit(SaveJob& job);
    std::string report(const SaveJob& job) const;
    void finish_state(const SaveJob& job);
    SaveResult fail(const std::string& message, std::int32_t in);

    BathyraState& st_;
    const SaveOptions& opt_;
    TdataFormat fmt_ = dfNONE;
    std::string data_, base_, ext_;
    bool backupMode_ = true;
    std::string output_, backup_, headerName_, backupHeader_, logName_;
    bool moveHdr_ = false;
    TempOutput out_, hdrCopy_;
    HeaderPlan h77_;
    bool headerMoved_ = true;  // false when an old-version header stays unconverted
    FileFingerprint asRead_;   // the data file as the edits were made on it
    bool formatSettled_ = false;
    // Writing the file as it was read (its copy) under a new name, the data
    // file having changed since.
    bool asReadMode_ = false;
    CarterTables tables_;
    bool carter_ = false;
    ChangeLog log_;
};

void SaveCommand::check_format()
{
    if (std::string refusal = editing_refusal(fmt_); !refusal.empty()) throw MyException(refusal);
    switch (fmt_) {
    case dfB93:
    case dfA93:
    case dfA77:
    case dfM77T:
    case dfM88T:
    case dfXYA:
    case dfXYD:
    case dfXYS: break;
    default:
        if (is_grid(fmt_)) break;
        throw MyException("Sorry, Cannot Edit/Add/Delete this File Format at this time!");
    }
    if (is_binary_grid_kind(fmt_) && !grid_number_type_supported(st_.data.settledGrid.NumberType))
        throw MyException("Sorry, Cannot Edit/Add/Delete this Grid Number Type at this time!");
    if (is_grid(fmt_) && (st_.data.settledGrid.Numcols <= 0 || st_.data.settledGrid.Numrows <= 0))
        throw MyException("Grid header has no rows or columns");
    // Only the point and grid writers turn plotted values back into file
    // values; the MGD77 family writes each parameter in its own column
    // units, so a parameter read without a scale (travel time) still saves.
    const bool scaled = fmt_ == dfB93 || fmt_ == dfA93 || fmt_ == dfXYA || fmt_ == dfXYD || fmt_ == dfXYS ||
                        is_grid(fmt_);
    if (scaled && st_.data.valueScale == 0) throw MyException("No value scale for the plotted parameter");
}

bool SaveCommand::carter_wanted()
{
    const QcInForce& qc = st_.qcInForce;
    bool on = qc.qcEnabled && qc.qcCorrectDepths;
    if (!on) return false;
    switch (fmt_) {
    case dfB93:
        return ask_carter(std::string("WAIT! Binary HYD93 Files generally already contain Corrected Depths.") + CRLF +
                          "Do you still wish apply Carters sound velocity corrections?");
    case dfA93:
        return ask_carter(std::string("WAIT! ASCII HYD93 Files generally already contain Corrected Depths.") + CRLF +
                          "Do you still wish apply Carters sound velocity corrections?");
    case dfA77:
    case dfM77T: return true;
    case dfM88T: return false;  // no MAG88T record has a depth to correct
    case dfXYA:
    case dfXYD:
    case dfXYS:
        if (st_.data.type != dtTOPO) {
            MsgAnswer a = prompts().message(
                MsgKind::Error, "Error",
                std::string("STOP! Carters Sound Velocity Corrections can only be applied to Uncorrected Depths.") +
                    CRLF + "You have indicated this XYZ file does not contain depth/elevation data." + CRLF +
                    "Corrections will not be applied!",
                MsgButtons::OKCancel);
            if (a != MsgAnswer::OK) throw Cancelled{};
            return false;
        }
        return ask_carter(
            std::string("WAIT! Carters Sound Velocity Corrections can only be applied to Uncorrected Depths.") + CRLF +
            "Are you sure the depths in this XYZ file are Uncorrected (constant sound velocity used)?");
    default:
        if (is_grid(fmt_)) info_box("Carters Sound Velocity Corrections Not, at this time.");
        return false;
    }
}

// The corrected file goes beside the data file; when that folder takes no
// new file the user names another one, before anything is moved.
bool SaveCommand::choose_output()
{
    std::string why;
    if (out_.create(data_, why)) {
        backupMode_ = true;
        output_ = data_;
        return true;
    }
    backupMode_ = false;
    std::string chosen = choose_save_as_name(data_, ext_, st_.files_read());
    if (chosen.empty()) return false;
    if (!out_.create(chosen, why)) throw MyException(why);
    output_ = chosen;
    return true;
}

void SaveCommand::choose_names()
{
    // The grid's header where the grid reader finds it (".hdr" or ".HDR");
    // its copy keeps the same extension.
    const std::string hdr = is_binary_grid_kind(fmt_) ? binary_grid_header_path(data_) : std::string();
    const std::string hdrExt = hdr.empty() ? std::string(".hdr") : hdr.substr(path_stem(hdr).size());
    const std::string h77 = base_ + ".h77";
    if (backupMode_) {
        moveHdr_ = !hdr.empty();
        h77_.exists = fmt_ == dfA77 && file_exists(h77);
        // Backups are numbered from 1; n such that every name this save
        // creates is free.
        std::vector<std::string> companions;
        if (moveHdr_) companions.push_back(hdrExt);
        if (h77_.exists) companions.push_back(".h77");
        backup_ = first_free_backup(data_, 1, companions);
        const std::string stem = path_stem(backup_);
        headerName_ = hdr;
        backupHeader_ = stem + hdrExt;
        h77_.headerName = h77;
        h77_.backupHeaderName = stem + ".h77";
    } else {
        // No backup: the MGD77 header stays as it is.
        h77_.exists = false;
        // The new file's header is its own stem + ".hdr".
        headerName_ = path_stem(output_) + ".hdr";
        backupHeader_ = hdr;
        moveHdr_ = !hdr.empty() && !same_file(hdr, headerName_);
        if (moveHdr_ && file_exists(headerName_)) throw MyException("Header file already exists: " + headerName_);
    }
    logName_ = change_log_name(output_);
    std::vector<std::string> others = st_.files_read();
    others.insert(others.end(), {data_, backup_, output_});
    for (const std::string& other : others) {
        if (output_is_input(logName_, other))
            throw MyException("The change log " + extract_name(logName_) + " would be the data file " +
                              extract_name(other) + "; rename the data file first");
    }
}

void SaveCommand::write_all(SaveJob& job)
{
    const QcInForce& qc = st_.qcInForce;
    job.fixFormat = qc.qcEnabled && qc.qcFixFormat;
    job.resetSuspect = qc.qcEnabled && qc.qcResetSuspectSpeeds;
    job.carter = carter_ ? &tables_ : nullptr;
    job.progress = opt_.progress;
    for (std::int32_t i = 0; i < st_.editLog.count(); ++i)
        if (!st_.editLog.taken_back(static_cast<std::size_t>(i)) &&
            st_.editLog[static_cast<std::size_t>(i)].numread > 0)
            job.edits.push_back(i);
    for (std::int32_t i = 0; i < st_.editLog.added.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Interpolated records wait for their own save.
        if (st_.editLog.added.waiting(at) && st_.editLog.added[at].numread != maxInt32) job.added.push_back(i);
    }
    auto by_number = [](const std::vector<TplottedRecord>& v) {
        return [&v](std::int32_t a, std::int32_t b) {
            return v[static_cast<std::size_t>(a)].numread < v[static_cast<std::size_t>(b)].numread;
        };
    };
    std::stable_sort(job.edits.begin(), job.edits.end(), by_number(st_.editLog.entries()));
    std::stable_sort(job.added.begin(), job.added.end(), by_number(st_.editLog.added.entries()));
    if (st_.polygons.applied() && !is_grid(fmt_)) job.deletePolygons = stored_polygons(st_);
    switch (fmt_) {
    case dfB93: write_hyd93_binary(job); break;
    case dfA93: write_hyd93_ascii(job); break;
    case dfA77: write_mgd77(job); break;
    case dfM77T: write_m77t(job); break;
    case dfM88T: write_m88t(job); break;
    case dfXYA:
    case dfXYD:
    case dfXYS: write_xyz(job); break;
    default: write_grid(job); break;
    }
    step_or_cancel(job.progress, 1.0);
    out_.finish();
    std::string why;
    if (moveHdr_ && !copy_to_temp(backupMode_ ? headerName_ : backupHeader_, backupMode_ ? backupHeader_ : headerName_,
                                  hdrCopy_, why))
        throw MyException(why);
    if (backupMode_ && fmt_ == dfA77) prepare_mgd77_header(job, h77_);
}

// The corrected file and the header files that go with it are one set:
// either all take their names or none does, so a header that cannot be put
// in place never leaves a new data file beside an old header, or a backup
// without its own.
void SaveCommand::commit(SaveJob& job)
{
    std::vector<TempOutput*> files{&out_};
    out_.set_put(backupMode_ ? StagedFiles::Put::KeepOld : StagedFiles::Put::Replace, backup_);
    if (moveHdr_) {
        hdrCopy_.set_put(StagedFiles::Put::NoReplace);
        files.push_back(&hdrCopy_);
    }
    if (h77_.exists) {
        h77_.backupCopy.set_put(StagedFiles::Put::NoReplace);
        files.push_back(&h77_.backupCopy);
        if (h77_.convert && h77_.conversionError.empty()) files.push_back(&h77_.converted);
    }
    // Under the data file's lock and only while it is still the file the
    // edits were made on; the program then holds the file it wrote.
    std::string why;
    if (asReadMode_) {
        // Never over the changed file (the name was refused): the data
        // file is not this save's to check or lock.
        if (!TempOutput::commit_together(files, why)) throw MyException(why);
        try {
            st_.data.fingerprint = file_fingerprint(output_, KeepCopy::Yes);
        } catch (const MyException&) {
            st_.data.fingerprint = FileFingerprint{};
        }
        return;
    }
    bool changed = false;
    if (!commit_unchanged(files, data_, st_.data.fingerprint, output_, why, &changed)) {
        if (changed) throw FileChanged(why);
        throw MyException(why);
    }
    (void)job;
}

std::string SaveCommand::report(const SaveJob& job) const
{
    const SaveCounters& n = job.n;
    const std::string br = CRLF;
    std::string t = br + br + std::to_string(n.recordsOutput) + " Records Output" + br +
                    std::to_string(n.valuesEdited) + " Record Field Values Edited" + br +
                    std::to_string(n.recordsDeleted) + " Records Deleted" + br + std::to_string(n.recordsCreated) +
                    " Records Created";
    if (carter_) {
        t += br + br + std::to_string(n.carterCorrected) + " Depths Corrected w/ Carters Tables";
        if (n.carterFailures)
            t += br + std::to_string(n.carterFailures) + " Carters Correction Failures (1500 m/s used)";
    }
    if (st_.qcInForce.qcFixFormat && (fmt_ == dfA77 || fmt_ == dfM77T)) {
        if (n.suspectReset)
            t += br + br + std::to_string(n.suspectReset) +
                 " MGD77 input Suspect Nav codes (5 or 6) re-set to Not-Suspect (9)";
        static const char* texts[fixCounterCount] = {" Rec-Type Format Errors Fixed to \"5\"",
                                                     " Time-Zone Format Errors Fixed to Unspecified",
                                                     " Date Errors Fixed to Unspecified",
                                                     " Time Errors Fixed to Unspecified",
                                                     " Position-Type Errors Fixed to Unspecified",
                                                     " Correction Procedure Code Errors Fixed to Unspecified",
                                                     " Type-Code Errors Fixed to Unspecified",
                                                     " Mag-Res-Sensor Errors Fixed to ",
                                                     " Nav Quality Code Errors Fixed to Unspecified",
                                                     " Bathymetry Quality Code Errors Fixed to Unspecified",
                                                     " Magnetics Quality Code Errors Fixed to Unspecified",
                                                     " Gravity Quality Code Errors Fixed to Unspecified",
                                                     " Seismic Line/Point-Id Nines Fixed to Unspecified"};
        std::int32_t sum = 0;
        for (std::int32_t c : n.fixes) sum += c;
        t += br + br + std::to_string(sum) + " MGD77 Format Errors Fixed:";
        for (int i = 0; i < fixCounterCount; ++i)
            if (n.fixes[static_cast<std::size_t>(i)] > 0)
                t += br + std::to_string(n.fixes[static_cast<std::size_t>(i)]) + texts[i];
    }
    if (n.lonsFixed) t += br + std::to_string(n.lonsFixed) + " Longitudes fixed to -180 to 180 reference";
    return t;
}

// The corrected file numbers its records anew: a marker keeps naming the
// record it copied, under that record's new number, or goes with it when
// the save dropped it. A marked added record is now a record of the file.
// Left alone, "Delete Marked Recs" would delete whatever records took the
// old numbers.
void renumber_markers(BathyraState& st, const SaveJob& job)
{
    if (job.outputOf.empty()) return;  // the save kept every number
    std::int32_t kept = 0;
    for (std::size_t i = 0; i < st.markers.entries().size(); ++i) {
        TplottedRecord m = st.markers[i];
        if (m.numread > 0) {
            m.numread = static_cast<std::size_t>(m.numread) < job.outputOf.size()
                            ? job.outputOf[static_cast<std::size_t>(m.numread)]
                            : 0;
            if (m.numread == 0) continue;
        } else if (m.numread < 0) {
            for (std::size_t k = 0; k < job.written.size(); ++k) {
                const TplottedRecord& n = st.editLog.added[static_cast<std::size_t>(job.written[k])];
                if (n.numread == -m.numread && n.survid == m.survid && n.lat == m.lat &&
                    fold_longitude_micro(n.lon) == fold_longitude_micro(m.lon)) {
                    m.numread = job.writtenAt[k];
                    break;
                }
            }
        }
        st.markers[static_cast<std::size_t>(kept++)] = m;
    }
    st.markers.truncate(kept);
    if (kept == 0) st.markerDisplay.hide();
}

void SaveCommand::finish_state(const SaveJob& job)
{
    renumber_markers(st_, job);
    for (std::int32_t i : job.written) st_.editLog.added.written(static_cast<std::size_t>(i));
    st_.editLog.clear();
    st_.editLog.added.data_saved(is_grid(fmt_));
    if (!backupMode_) {
        st_.data.fileName = output_;
        st_.inputFileName = output_;
    }
    st_.edit.changes_settled();
    // A plot by identifier finds each record's class in the id list: the
    // corrected file may hold an id the read never met (an edited survey
    // id) or none left of one, and the redraw reads the corrected file.
    try {
        reread_id_list(st_);
    } catch (const std::exception&) {
        // The file is saved; the redraw that reads it next tells why it
        // cannot be read.
    }
}

SaveResult SaveCommand::fail(const std::string& message, std::int32_t in)
{
    beep();
    const std::string input = data_;
    try {
        log_.release();
        log_.line("ERROR, Save File Changes Failed:" + std::string(CRLF) + message + "  Record:" + std::to_string(in) +
                  CRLF + "Original File Data Exists as:" + input);
    } catch (const std::exception&) {}
    log_.close();
    error_box("Save File Changes ERROR: " + std::string(CRLF) + message + "  Record:" + std::to_string(in) + CRLF +
              "Original File Data Exists as: " + input);
    return SaveResult::Failed;
}

// Every question and every refusal, before any file moves: the data file
// is still the one the edits were made on, the format can be saved, the
// Carter tables, the output and backup names, and the change log opened.
void SaveCommand::prepare()
{
    // The edits name records by their numbers in the file as it was read:
    // applied to a file changed since, they would hit other records.
    check_unchanged(data_, st_.data.fingerprint);
    settle_format();
    if (!choose_output()) throw Cancelled{};
    choose_names();
    open_log();
}

// The format's refusals and the Carter questions, asked once a save.
void SaveCommand::settle_format()
{
    if (formatSettled_) return;
    check_format();
    carter_ = carter_wanted();
    if (carter_) open_carter_tables();
    formatSettled_ = true;
}

// The data file changed since it was read (`refusal` says so): with the
// file as it was read at hand, the user may save that, with the edits,
// under a new name, never over the changed file. Otherwise the save fails
// as any refused save does.
SaveResult SaveCommand::save_as_read(const std::string& refusal)
{
    // The copy is made here if no writer has made it come yet.
    const std::string copy = asRead_.asRead ? asRead_.asRead->path() : std::string();
    if (copy.empty() || prompts().message(MsgKind::Warning, "Warning", save_as_read_question(refusal),
                                          MsgButtons::YesNo) != MsgAnswer::Yes)
        return fail(refusal, 0);
    const std::string chosen = choose_save_as_name(data_, ext_, st_.files_read());
    if (chosen.empty()) return SaveResult::Cancelled;
    asReadMode_ = true;
    backupMode_ = false;
    try {
        settle_format();
        std::string why;
        if (!out_.create(chosen, why)) throw MyException(why);
        output_ = chosen;
        choose_names();
        open_log();
    } catch (const Cancelled&) {
        out_.discard();
        return SaveResult::Cancelled;
    } catch (const std::exception& e) {
        out_.discard();
        return fail(message_of(e), 0);
    }
    return write_and_report(copy);
}

void SaveCommand::open_carter_tables()
{
    std::string folder = opt_.carterFolder.empty() ? get_program_dir() : opt_.carterFolder;
    // Without the tables the save goes on with the depths as they are.
    try {
        tables_.open_carter_tables(folder);
    } catch (const MyException& e) {
        error_box(e.what());
        carter_ = false;
    }
}

void SaveCommand::open_log()
{
    const bool logExisted = file_exists(logName_);
    std::string why;
    // The entry waits for the save: a run killed before the corrected file
    // takes its name leaves no entry for a save that did not happen.
    if (!log_.open_held(logName_, why)) throw MyException(why);
    const std::string name = extract_name(output_);
    if (logExisted) {
        log_.line(std::string(CRLF) + CRLF + now_text() + "  " + name);
    } else {
        log_.line("Bathyra: Corrections for File:   " + name + "   ID: " + st_.data.title + " " + st_.data.shortName);
        log_.line(now_text() + "  " + name);
    }
}

void SaveCommand::discard_outputs()
{
    out_.discard();
    hdrCopy_.discard();
    h77_.backupCopy.discard();
    h77_.converted.discard();
}

// The MGD77 header's conversion, told in the log and to the user.
void SaveCommand::tell_header_conversion()
{
    if (!h77_.convert) return;
    if (h77_.conversionError.empty()) {
        // The converted header took its name with the corrected file.
        log_.spacer();
        log_.line("MGD77 Header converted from old version to new: " + h77_.headerName);
        info_box("MGD77 Header converted from old version to new:" + std::string(CRLF) + h77_.headerName);
        return;
    }
    // The original header stays where it was, and the backup stays.
    headerMoved_ = false;
    beep();
    log_.spacer();
    log_.line("Problem in MGD77 Header conversion to current version!");
    error_box("Problem in MGD77 Header conversion to current version!" + std::string(CRLF) + h77_.conversionError +
              CRLF + "Please fix old-version MGD77 Header Fields manually:" + CRLF + h77_.headerName);
}

// After the corrected file is in place: the log's summary, whose failure
// loses nothing, and the Carter tables closed. Answers the summary text.
std::string SaveCommand::finish_log(const SaveJob& job)
{
    std::string text;
    try {
        log_.release();
        tell_header_conversion();
        text = report(job);
        log_.line(text);
        log_.line(std::string(CRLF) + CRLF + "Log File: " + extract_name(logName_));
    } catch (const std::exception& e) {
        warning_box("The changes were saved, but the change log could not be written:" + std::string(CRLF) +
                    message_of(e));
    }
    if (!log_.close()) warning_box("The change log could not be written: " + logName_);
    if (carter_) {
        try {
            tables_.close_carter_tables();
        } catch (const MyException& e) {
            error_box(e.what());
        }
    }
    return text;
}

// The last question: whether the backup of the original stays.
void SaveCommand::settle_backup(const std::string& text)
{
    if (asReadMode_) {
        info_box(saved_as_read_note(st_.data.fileName, data_) + text);
        return;
    }
    if (!backupMode_ || !headerMoved_) {
        info_box("File Changes Saved as:" + std::string(CRLF) + st_.data.fileName + CRLF +
                 "Original File Data Exists as: " + CRLF + (backupMode_ ? backup_ : data_) + text);
        return;
    }
    MsgAnswer keep = ask("File Changes Saved as:" + std::string(CRLF) + st_.data.fileName + text + CRLF + CRLF +
                             "Save Original File Data?",
                         MsgButtons::YesNo, MsgAnswer::Yes);
    if (keep == MsgAnswer::Yes) {
        info_box("Original File Data Saved as: " + std::string(CRLF) + backup_);
        return;
    }
    // The backup is the data file as it stood at the commit: changed by a
    // program that ignored the save's lock, it holds what that program
    // wrote, which the saved file does not.
    if (!unchanged_since_read(backup_, asRead_)) {
        warning_box(changed_backup_message(backup_));
        return;
    }
    delete_file_force(backup_);
    auto drop_header = [](const std::string& backupHeader, const std::string& header) {
        if (file_exists(backupHeader) && file_exists(header) && !same_text(backupHeader, header) &&
            !same_file(backupHeader, header))
            delete_file_force(backupHeader);
    };
    if (moveHdr_) drop_header(backupHeader_, headerName_);
    if (h77_.exists) drop_header(h77_.backupHeaderName, h77_.headerName);
}

SaveResult SaveCommand::run()
{
    fmt_ = st_.data.format;
    // A data file reached through a symbolic link is saved where it lies:
    // the corrected file and the backup go there, the link stays.
    data_ = linked_file(st_.data.fileName);
    base_ = path_stem(data_);
    ext_ = data_.substr(base_.size());
    asRead_ = st_.data.fingerprint;
    try {
        prepare();
    } catch (const Cancelled&) {
        out_.discard();
        return SaveResult::Cancelled;
    } catch (const FileChanged& e) {
        out_.discard();
        return save_as_read(message_of(e));
    } catch (const std::exception& e) {
        out_.discard();
        return fail(message_of(e), 0);
    }
    return write_and_report(data_);
}

// Writes the corrected file from `input` (the data file, or the copy of it
// as it was read), puts it in place and reports.
SaveResult SaveCommand::write_and_report(const std::string& input)
{
    SaveJob job(st_, input, out_, log_);
    try {
        write_all(job);
        commit(job);
    } catch (const FileChanged& e) {
        discard_outputs();
        if (asReadMode_) return fail(message_of(e), job.in);
        return save_as_read(message_of(e));
    } catch (const JobCancelled&) {
        // Nothing moved: the corrected file and the log's entry are dropped.
        discard_outputs();
        log_.close();
        return SaveResult::Cancelled;
    } catch (const std::exception& e) {
        discard_outputs();
        return fail(message_of(e), job.in);
    }
    finish_state(job);

    // The corrected file is in place: what follows only reports.
    settle_backup(finish_log(job));
    return SaveResult::Saved;
}

}  // namespace

std::string change_log_name(const std::string& dataName)
{
    const std::string dir = extract_dir(dataName);
    std::string name = extract_name(dataName);
    std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return dir + name + ".log";
}

SaveResult save_file_changes(BathyraState& st, const SaveOptions& options)
{
    if (options.pending && !settle_pending_edits(*options.pending)) return SaveResult::Cancelled;
    SaveCommand cmd(st, options);
    return cmd.run();
}

}  // namespace marvik::bathyra
