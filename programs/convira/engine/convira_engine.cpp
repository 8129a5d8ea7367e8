/*
 * Converts a batch of data files and the survey headers that go with them. reformat_folder checks
 * the names and passes each input to reformat_one_file, which opens the reader, settles where
 * headers come from, opens an output if none is open, copies the records and then writes the
 * headers. The record loop gathers survey ids in surveyIds_ and the header step looks up a header
 * for each id, so headers must follow records. header_ carries the chosen header source from file
 * to file. Outputs take their names only on commit, after each file or at the end of a batch that
 * goes into one file; a failure discards them.
 */
#include "programs/convira/engine/convira_engine.h"

#include "formats/mgd77/mgd77_m77t.h"
#include "foundation/carter.h"
#include "foundation/dates.h"
#include "foundation/file_swap.h"
#include "formats/mgd77t/m77t_tables.h"
#include "formats/mgd77/mgd77_header.h"
#include "formats/mgd77t/header_file.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/convira/engine/conv_paths.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace marvik::convira {

namespace {

// Records between two progress reports: often enough for a responsive
// Cancel, seldom enough to cost nothing.
constexpr int progressEvery = 4096;

bool is_dir(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat, so a symbolic link whose target is gone still counts as existing; is_dir uses stat
// and follows the link.
bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Whether the file at `path` can be replaced by a new one: it is no folder
// and its folder takes new names.
bool replaceable(const std::string& path)
{
    if (is_dir(path)) return false;
    std::string folder = extract_dir(path);
    // A bare file name has no folder part, and access() fails on an empty path, so the current
    // folder is tested.
    if (folder.empty()) folder = ".";
    // Putting a new file under an old name needs write and search permission on the folder, not on
    // the old file.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// For these formats convert_records collects the ids from the records; for the others it can only
// make one from the file name.
bool keeps_survey_ids(TdataFormat f) { return f == dfA93 || f == dfA77 || f == dfM77T; }

}  // namespace

// ---------------------------------------------------------------- the batch

bool Converter::reformat_folder(const std::string& inFolder, const std::string& outFolder)
{
    try {
        if (!is_dir(inFolder)) throw MyException("Folder Does Not Exist:" + inFolder);
        if (!is_dir(outFolder)) {
            std::error_code ec;
            std::filesystem::create_directories(outFolder, ec);
            if (ec || !is_dir(outFolder)) throw MyException("Unable to Create Folder:" + outFolder);
        }
        // The Converter can serve several batches, so header source and metadata choice from the
        // last one must go. An empty metaDbfPath_ makes choose_metadata ask again.
        header_ = HeaderSource{};
        // dfUNDETERMINED lets the first file settle the header source for the batch. Other outputs
        // carry no survey headers and start at dfNONE, which skips the header step.
        header_.headerState = shapefile_output() || s_.outFormat == dfA77 || s_.outFormat == dfM77T ? dfUNDETERMINED
                                                                                                    : dfNONE;
        metaDbfPath_.clear();
        metaKeys_.clear();
        metaIndexes_.clear();
        // An output written over an input would replace data not yet read
        // (or read back its own records).
        for (const std::string& out : s_.outFiles)
            for (const std::string& in : s_.inFiles)
                if (output_is_input(out, in)) throw MyException("STOP! Output file is one of the input files: " + out);
        for (std::size_t i = 0; i < s_.inFiles.size(); ++i) {
            const std::string& in = s_.inFiles[i];
            // One output name serves all inputs; otherwise the two lists run in parallel. at()
            // raises an exception when outFiles is shorter than inFiles, instead of reading past
            // its end.
            const std::string& out = s_.outFiles.size() == 1 ? s_.outFiles[0] : s_.outFiles.at(i);
            // A shared output is tested only before the first input, since later inputs go on
            // writing to it. OK in the message skips this input, Cancel ends the batch.
            if ((i == 0 || s_.outFiles.size() > 1) && exists(out) && !replaceable(out)) {
                std::string text = "Unable to Delete Existing File:" + out;
                ui_.add_line(text);
                if (prompts().message(MsgKind::Error, "Error", text, MsgButtons::OKCancel) != MsgAnswer::OK)
                    throw MyException(text);
                continue;
            }
            // A false return means the headers were given up. It is raised as an exception here,
            // so it ends the batch the same way as any other error.
            if (!reformat_one_file(in, out, static_cast<int>(i)))
                throw MyException("Unable to ReFormat File:" + in + "   to   " + out);
            ui_.add_line(std::to_string(s_.recordsReformatted) + " records ReFormated: " + in + "   to   " + out);
            if (nanValues_ > 0)
                ui_.add_line("   " + std::to_string(nanValues_) + " values NaN, read as no value: " + in);
            if (recordsSkipped_ > 0)
                ui_.add_line("   " + std::to_string(recordsSkipped_) + " records without a value not written: " + in);
            // Text after the last field is not read; a copy into MGD77T keeps
            // such lines as they stand, any other output leaves it out.
            if (linesBeyond_ > 0 && !(s_.outFormat == dfM77T && s_.outParam == dtALL))
                ui_.add_line("   " + std::to_string(linesBeyond_) +
                             " lines with text beyond the last field (not converted): " + in);
            ++s_.filesReformatted;
        }
        // Stands inside the try: a commit that fails here reaches the handler below, which
        // discards what is left and reports the error.
        end_batch(true);
        return true;
    } catch (const JobCancelled&) {
        // A cancel is cleaned up like a failure but passed on without an error box; the caller
        // words the message.
        end_batch(false);
        throw;
    } catch (const std::exception& e) {
        end_batch(false);
        ui_.add_line(message_of(e));
        error_box("Stop Reformat: " + inFolder + "   to   " + outFolder + CRLF + message_of(e));
        return false;
    }
}

// Closes what outlives a single file. A header file shared by all inputs stays open in h77_ until
// here, and the metadata table gathers rows from the whole batch, so it is committed only now. A
// failure in a later file therefore drops the table, while shapefiles already committed stay.
void Converter::end_batch(bool ok)
{
    ui_.work_ended();
    h77_.close();
    if (ok) {
        // A single output of the whole batch may still be open when its
        // last input was skipped.
        commit_outputs();
        meta_.commit();
    } else {
        discard_outputs();
        meta_.discard();
    }
}

void Converter::commit_outputs()
{
    // The data file and the header file beside it take their names together:
    // a header that cannot be put in place leaves the old data file too, never
    // a new data file beside an old header.
    shape_.commit();
    // hand_over() gives null when there is nothing to commit, so commit_files gets none, one or
    // both files, as one group.
    std::vector<TempOutput*> files;
    if (TempOutput* data = data_.hand_over()) files.push_back(data);
    if (TempOutput* header = headerOut_.hand_over()) files.push_back(header);
    commit_files(files);
}

// Can run twice for one failure, first from reformat_one_file and again from end_batch, so
// discarding an output that is already gone must stay harmless.
void Converter::discard_outputs()
{
    data_.discard();
    shape_.discard();
    headerOut_.discard();
}

// ---------------------------------------------------------------- one file

bool Converter::reformat_one_file(const std::string& inPath, const std::string& outPath, int index)
{
    const bool last = index + 1 >= static_cast<int>(s_.inFiles.size());
    // With three inputs into one file, indexes 0 and 1 leave the output open and index 2 commits
    // it.
    const bool keepOpen = s_.toSingleFile && !last;
    // These belong to one input. The ids already written are remembered by headerOut_ and meta_,
    // so a survey that returns in a later input of the same output gets no second header.
    surveyIds_.clear();
    attachedHeader_.clear();
    recordsRead_ = recordsWritten_ = recordsSkipped_ = 0;
    linesBeyond_ = 0;
    nanValues_ = 0;
    InputFile input;
    bool result = true;
    try {
        ReadSetup rs;
        rs.format = s_.inFormat;
        // The reader is given the output's parameter, because the value picked from each input
        // record is the one to be written.
        rs.param = s_.outParam;
        rs.noValue = s_.inNoValue;
        rs.sign = s_.inSign;
        rs.yxzOrder = s_.yxzOrder;
        input.open(inPath, rs, xyzDelimiter_);
        // An empty string means that the data file has no header record at its top; the header
        // source is settled on that.
        attachedH77t_ = s_.inFormat == dfM77T ? input.m77t_header_record() : std::string();
        if (s_.inFormat == dfA77) {
            if (header_.headerState == dfUNDETERMINED)
                settle_mgd77_header_source(header_, input, inPath, s_.inFormatName,
                                           [this](const std::string& l) { ui_.add_line(l); });
            // Done for each file, even when the source was settled by an earlier one, since each
            // file brings its own cards. It must come before convert_records, which reads the
            // input to its end.
            attachedHeader_ = take_attached_header(header_, input, inPath);
        } else if (s_.inFormat == dfM77T && header_.headerState == dfUNDETERMINED) {
            settle_m77t_header_source(header_, inPath, s_.inFormatName, !attachedH77t_.empty());
        }
        // A batch into one file opens it with its first converted input.
        if (!data_.is_open() && !shape_.is_open()) open_output(inPath, outPath);

        // Must run before header_output: it fills surveyIds_, which the header step works through.
        convert_records(input, inPath, outPath);
        s_.recordsReformatted = recordsWritten_;

        if (header_.headerState == dfH77 || header_.headerState == dfH77EMBED80 || header_.headerState == dfH77T)
            result = header_output(inPath, outPath);
        input.close();
        // A header file of its own is done with its data file; a shared one stays open for the
        // next input.
        if (header_.headerPerFile) h77_.close();
        // Without its headers the converted data is dropped too, so no data file appears under its
        // new name alone.
        if (!result) {
            discard_outputs();
            return false;
        }
        if (!keepOpen) commit_outputs();
        return true;
    } catch (...) {
        // Catches a cancel as well as errors; both are passed on once the unfinished outputs are
        // gone.
        input.close();
        discard_outputs();
        throw;
    }
}

// Opens either data_ or shape_, never both. With a shared output it runs for the first converted
// input only, so that input's path and header record settle the choices made here.
void Converter::open_output(const std::string& inPath, const std::string& outPath)
{
    if (!shapefile_output()) {
        WriteSetup w;
        w.format = s_.outFormat;
        w.inFormat = s_.inFormat;
        w.param = s_.outParam;
        w.sign = s_.outSign;
        w.xyzDelimiter = xyzDelimiter_;
        w.today = today_yyyymmdd();
        data_.open(outPath, w);
        return;
    }
    ShapeSetup setup;
    setup.shapeType = s_.shapeType;
    setup.inFormat = s_.inFormat;
    setup.outSign = s_.outSign;
    setup.paramCodes = s_.dbfParamCodes;
    setup.paramNames = s_.dbfParamNames;
    setup.idWidth = survey_id_width(s_.inFormat);
    shape_.open(outPath, setup);
    // reformat_one_file settles the source only for dfA77 and dfM77T inputs, so other inputs
    // arrive here with it still open. It must be settled before choose_metadata, which asks for
    // fields only when there is a header source.
    if (header_.headerState == dfUNDETERMINED)
        settle_h77t_beside(header_, inPath, s_.inFormat == dfM77T && !attachedH77t_.empty());
    choose_metadata(outPath);
}

// Asks once per batch which header fields go into the metadata table and where it is saved.
// metaDbfPath_ holds the state: empty means not asked yet, "." means declined, anything else is
// the table's path.
void Converter::choose_metadata(const std::string& outPath)
{
    const TdataFormat st = header_.headerState;
    if (!metaDbfPath_.empty() || !(st == dfH77 || st == dfH77EMBED80 || st == dfH77EMBED120 || st == dfH77T)) return;
    metaKeys_.clear();
    metaIndexes_.clear();
    std::vector<std::string> keys;
    std::vector<int> indexes;
    if (!ui_.choose_meta_fields(keys, indexes)) {
        // The dot keeps later files from asking again, and dfNONE turns the header step off for
        // the rest of the batch.
        metaDbfPath_ = ".";
        header_.headerState = dfNONE;
        return;
    }
    metaKeys_ = keys;
    // The chooser counts from 0 and MetaTable from 1: position 0 becomes 1 and position 57 becomes
    // 58.
    for (int i : indexes) metaIndexes_.push_back(i + 1);
    const std::string folder = extract_dir(outPath);
    // With outStem "leg3" the table is leg3_metadata.dbf in the folder of the first shapefile.
    metaDbfPath_ = folder + s_.outStem + "_metadata" + ".dbf";
    if (exists(metaDbfPath_)) {
        FileChoice c;
        c.caption = "Save Shapefile MGD77 Metadata .dbf File As";
        c.folder = folder;
        c.fileName = extract_name(metaDbfPath_);
        c.filter = "DBF Files (*.dbf)";
        std::string chosen = prompts().choose_save_file(c);
        // Cancelling the file name counts as declining the table, just like cancelling the field
        // choice.
        if (chosen.empty()) {
            metaKeys_.clear();
            metaIndexes_.clear();
            metaDbfPath_ = ".";
            header_.headerState = dfNONE;
            return;
        }
        // The same name is replaced once the table is complete.
        metaDbfPath_ = chosen;
    }
    // Nor may it be a data or header file the batch reads.
    std::vector<std::string> read = s_.inFiles;
    // Header files kept per data file are named as header_output will name them later: folder,
    // stem of the input, header extension.
    for (const std::string& in : s_.inFiles)
        if (!header_.headerFolder.empty()) read.push_back(header_.headerFolder + stem_of(in) + header_.inHeaderExt);
    read.insert(read.end(), {header_.h77Path, header_.h77tPath});
    if (output_is_one_of(metaDbfPath_, read))
        throw MyException("STOP! Output file is one of the input files: " + metaDbfPath_);
    // The table of a shapefile of this batch would be replaced by the
    // metadata table, and its shapes left without their attributes.
    for (const std::string& out : s_.outFiles)
        if (output_is_input(metaDbfPath_, without_extension(out) + ".dbf"))
            throw MyException("STOP! Metadata table would replace the table of Shapefile " + out);
}

void Converter::convert_records(InputFile& input, const std::string& inPath, const std::string& outPath)
{
    // Inputs without survey ids take theirs from the file name.
    TconvPoint p;
    if (!keeps_survey_ids(s_.inFormat)) {
        // The id is set once on p, which the loop reuses for every record. For dfA93 and dfA77 it
        // is cut to eight characters: survey_0412.xyz gives SURVEY_0. dfM77T and shapefiles take
        // the whole name.
        std::string name = upper_ascii(stem_of(inPath));
        if (s_.outFormat == dfA93 || s_.outFormat == dfA77) {
            p.surveyId = name.substr(0, 8);
            surveyIds_.push_back(p.surveyId);
        } else if (s_.outFormat == dfM77T || shapefile_output()) {
            p.surveyId = name;
            surveyIds_.push_back(p.surveyId);
        }
    }
    const bool trackIds = keeps_survey_ids(s_.inFormat);
    const bool convertUnits = s_.inUnits != s_.outUnits;
    const bool shapes = shapefile_output();
    std::string previous = "$$$";
    ui_.busy(true);
    // The destructor ends the busy state on every way out, including errors and a cancel.
    struct BusyOff {
        EngineUi& ui;
        ~BusyOff() { ui.busy(false); }
    } busyOff{ui_};
    int sinceProgress = 0;
    for (;;) {
        try {
            if (!input.next(p)) break;
            if (convertUnits) {
                // value is worked out again from the converted tenths so that the two agree: 123
                // tenths give 12.3.
                p.valueTenths = convert_depth_units(p.valueTenths, s_.inUnits, s_.outUnits);
                p.value = p.valueTenths / 10.0;
            }
            // The list is searched only when the id differs from the record before. Ids in the
            // order A, B, A leave A and B in surveyIds_, since the second A is found there.
            if (trackIds && !same_text(p.surveyId, previous)) {
                previous = p.surveyId;
                bool known = false;
                for (const std::string& id : surveyIds_) known = known || same_text(id, p.surveyId);
                if (!known) surveyIds_.push_back(p.surveyId);
            }
            if (shapes) {
                shape_.write(p, input);
                ++recordsWritten_;
            } else if (data_.write(p, input)) {
                ++recordsWritten_;
            } else {
                // A false from the writer is no error: the record had no value and is only
                // counted. Failures arrive as exceptions.
                ++recordsSkipped_;
            }
        } catch (const std::exception& e) {
            // Reports the error while the record number is still known, then passes it on so that
            // the callers discard the outputs and stop the batch.
            const std::string names = extract_name(inPath) + " to " + extract_name(outPath);
            const std::string at = std::to_string(input.records_read());
            ui_.work_ended();
            ui_.add_line(names + "  Input/Output Error at record " + at + "  " + message_of(e));
            error_box(names + CRLF + "Error in Input/Output at record " + at + CRLF + message_of(e));
            throw;
        }
        // Stands outside the try so that a cancel raised here is not reported as an input/output
        // error. A file of 10000 records reports after 4096 and 8192, and the step to 1.0 below
        // completes it.
        if (++sinceProgress == progressEvery) {
            sinceProgress = 0;
            step_or_cancel(&ui_.progress(), input.fraction());
        }
    }
    recordsRead_ = input.records_read();
    linesBeyond_ = input.m77t_lines_beyond_last_field();
    nanValues_ = input.nan_values();
    ui_.progress().step(1.0);
}

// ---------------------------------------------------------------- headers

bool Converter::header_output(const std::string& inPath, const std::string& outPath)
{
    HeaderSource& h = header_;
    // The header file of this data file, where each data file has its own.
    if (h.headerState == dfH77 && h.headerPerFile) h.h77Path = h.headerFolder + stem_of(inPath) + h.inHeaderExt;
    if (h.headerState == dfH77T && !h.h77tAttached) h.h77tPath = h.headerFolder + stem_of(inPath) + h.inHeaderExt;
    // Opened once per output and reused while several inputs go into it. The extension is .h77 or
    // .h77t only when the whole record is converted, so output of a single parameter gets no
    // header file.
    if ((s_.outFormat == dfA77 || s_.outFormat == dfM77T) && !headerOut_.is_open() &&
        (s_.outHeaderExt == ".h77" || s_.outHeaderExt == ".h77t")) {
        const std::string path = without_extension(outPath) + s_.outHeaderExt;
        // The header output takes its name on commit, which would replace the very file the
        // headers are read from.
        if ((h.headerState == dfH77 && output_is_input(path, h.h77Path)) ||
            (h.headerState == dfH77T && output_is_input(path, h.h77tPath)))
            throw MyException("STOP! Header output would replace the header file read: " + path);
        headerOut_.open(path, s_.outFormat == dfM77T);
    }
    if (shapefile_output() && !metaKeys_.empty() && !meta_.is_open() && metaDbfPath_ != ".")
        meta_.create(metaDbfPath_, metaKeys_, metaIndexes_);
    if (h.headerState == dfH77T) return m77t_headers(inPath);
    return mgd77_headers(inPath);
}

// Passes one survey's fields to the header file or the metadata table, whichever this batch has
// open. An id already there is left alone, so the first header found for a survey stands.
void Converter::header_fields(const std::string& id, const Th77tRay& fields)
{
    if (s_.outFormat == dfM77T && headerOut_.is_open() && !headerOut_.written(id)) headerOut_.write_fields(id, fields);
    if (shapefile_output() && meta_.is_open() && !meta_.has(id)) meta_.add(id, fields);
}

bool Converter::mgd77_headers(const std::string& inPath)
{
    HeaderSource& h = header_;
    const std::string name = h.headerState == dfH77 ? extract_name(h.h77Path) : extract_name(inPath);
    // A shared header file is opened at the first input and kept; one per data file is opened anew
    // each time.
    if (h.headerState == dfH77 && (!h77_.is_open() || h.headerPerFile)) {
        std::string why;
        if (!h77_.open(h.h77Path, why)) {
            ui_.add_line(name + " Open Error:" + why);
            if (prompts().message(MsgKind::Error, "Error", name + " Open Error:" + CRLF + why, MsgButtons::OKCancel) !=
                MsgAnswer::OK)
                throw MyException(name + " Open Error:" + why);
            h.headerState = dfNONE;
            h.h77Path.clear();
            h.headerPerFile = false;
            // Makes reformat_one_file discard the data converted for this file.
            return false;
        }
    }
    // Attached cards are one survey's header: written once for the file.
    std::vector<std::string> ids = surveyIds_;
    if (h.headerState == dfH77EMBED80) ids = {header_survey_id(attachedHeader_)};
    const bool toMgd77 = s_.outFormat == dfA77;
    for (const std::string& id : ids) {
        // The survey may have been written for an earlier input; the check asks the output that
        // will take the header, the table for shapefiles and the header file otherwise.
        if (toMgd77 ? headerOut_.written(id) : (shapefile_output() ? meta_.has(id) : headerOut_.written(id))) continue;
        std::string cards;
        if (h.headerState == dfH77EMBED80) {
            cards = attachedHeader_;
        } else if (const std::string* found = h77_.find(id)) {
            cards = *found;
        } else {
            std::string text = id + ": No-Find Header in file " + name;
            ui_.add_line(text);
            error_box(text);
            throw MyException(text);
        }
        // Works on a copy, so the text held by h77_ stays as read. It comes before the split
        // below, so both the copied cards and the translated fields are upgraded.
        mgd77::upgrade_old_header(cards);
        if (toMgd77) {
            if (headerOut_.is_open()) headerOut_.write_cards(id, cards);
            continue;
        }
        Th77tRay fields;
        int status = 1;
        try {
            if (mgd77_header_to_m77t(cards, fields, status, error_ok_cancel)) header_fields(id, fields);
        } catch (const std::exception& e) {
            // status tells which header field the translation had reached. Clamping keeps the
            // index within the name table: 0 gives the first name, a number past the end gives the
            // last.
            const std::string key(Mgd77HeaderFieldNames[static_cast<std::size_t>(
                std::clamp(status, 1, static_cast<int>(mgd77HeaderFieldCount)) - 1)]);
            ui_.add_line("Translate Header Error: " + name + "  " + id + "  " + key + "  " + "Header not output!");
            // OK leaves this survey's header out and goes on with the next id; Cancel passes the
            // error on and ends the batch.
            if (prompts().message(MsgKind::Error, "Error",
                                  "Translate Header Error: " + name + CRLF + id + "  " + key + CRLF + message_of(e) +
                                      CRLF + "Header not output!",
                                  MsgButtons::OKCancel) != MsgAnswer::OK)
                throw;
        }
    }
    return true;
}

// Writes a header for each id in surveyIds_ from an MGD77T source. Errors in the loop are shown
// here and turned into false, where mgd77_headers lets them pass as exceptions.
bool Converter::m77t_headers(const std::string& inPath)
{
    HeaderSource& h = header_;
    // The header file, or the header at the top of the data file.
    HeaderFile file;
    const std::string source = h.h77tAttached ? inPath : h.h77tPath;
    if (!h.h77tAttached && !file.open(h.h77tPath)) {
        ui_.add_line("Unable to open Headers: " + h.h77tPath);
        error_box("Unable to open " + h.h77tPath);
        h.inHeaderExt = ".";
        h.headerState = dfNONE;
        return false;
    }
    // Gives the loop one lookup for both sources. The record at the top of a data file describes a
    // single survey, so it answers only for the id in its first field.
    auto find = [&](const std::string& id, Th77tRay& fields) {
        if (!h.h77tAttached) return file.find(id, fields, FieldText::AsWritten);
        Th77tRay read{};
        split_tab_line(attachedH77t_, read, FieldText::AsWritten);
        if (attachedH77t_.empty() || !same_text(trim(read[0]), id)) return false;
        // GMT leaves the NULs of its unset fields in the text: they are no
        // characters of the field.
        for (std::string& f : read) std::erase(f, '\0');
        fields = read;
        return true;
    };
    const std::string name = extract_name(source);
    try {
        for (const std::string& id : surveyIds_) {
            if (s_.outFormat == dfA77 || s_.outFormat == dfM77T ? headerOut_.written(id) : meta_.has(id)) continue;
            Th77tRay fields;
            if (!find(id, fields)) {
                std::string text = id + ": No-Find Correct Survey Header in file " + name;
                ui_.add_line(text);
                throw MyException(text);
            }
            // MGD77T output and the metadata table take the fields as read; only MGD77 output
            // needs them laid out as cards.
            if (s_.outFormat != dfA77) {
                header_fields(id, fields);
                continue;
            }
            std::string cards;
            int status = 0;
            // On failure status is the 1-based number of the field that did not fit, so status 3
            // names and quotes fields[2]. The clamps keep both lookups in range.
            if (!m77t_header_to_mgd77(fields, cards, status)) {
                const std::string key(Mgd77HeaderFieldNames[static_cast<std::size_t>(
                    std::clamp(status, 1, static_cast<int>(mgd77HeaderFieldCount)) - 1)]);
                const std::string why = "'" + fields[static_cast<std::size_t>(std::clamp(status, 1, 58) - 1)] +
                                        "' does not fit the MGD77 header";
                ui_.add_line("Translate Header Error: " + name + "  " + key);
                error_box("Translate Header Error: " + name + CRLF + key + CRLF + why);
                throw MyException(why);
            }
            if (headerOut_.is_open()) headerOut_.write_cards(id, cards);
        }
    } catch (const std::exception&) {
        ui_.add_line("MGD77T Header Error in " + source);
        error_box("MGD77T Header Error in " + source);
        h.inHeaderExt = ".";
        return false;
    }
    return true;
}

}  // namespace marvik::convira
