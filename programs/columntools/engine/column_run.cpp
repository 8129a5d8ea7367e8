/*
 * Turns delimited or fixed-column text files into MAG88T or MGD77T files, either by questions in a
 * window or from a saved options file. Both ways fill a ConverterLayout, make a RecordEngine for
 * the output kind and let convert_records write into a temporary output that is put in place only
 * after success. In the window's way, the layout outlives the run, so each answer becomes the next
 * run's proposal, while ids, files and outputs belong to one Run. Cancel after the files are
 * chosen travels as JobCancelled, other failures as exceptions that convert_files reports.
 */
#include "programs/columntools/engine/column_run.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/file_swap.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/records.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/temp_output.h"
#include "foundation/textio.h"
#include "programs/columntools/engine/mag88t_fields.h"
#include "programs/columntools/engine/mgd77t_engine.h"
#include "programs/columntools/engine/program_start.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace marvik::columntools {

// The values are matched to ConverterTexts by position alone, so an entry added or moved there
// must be added or moved in both tables. The 6 is what the layout stores for "no line ids" in this
// converter.
const ConverterTexts magreloTexts{
    OutputKind::Mag88t,
    "Magrelo",
    "ReFormat to MAG88T",
    CRLF,
    "No Line/Track/Segment Ids in Format",
    6,
    "Open Delimited File(s) to format to MAG88T File(s)",
    "Open Fixed Columns File(s) to format to MAG88T File(s)",
    "Input Aeromag Files (*.txt *.asc);;All Files (*)",
    "Enter Aeromag Survey Line-Id for ",
    "Enter Aeromag Line-Id (or nil) for ",
    "Mag88t",
    "Unable to create Mag88t\\ folder: ",
    ".m88t",
    ": Input file Converted to MAG88T.",
    " Aeromag input files translated to MAG88T for ",
    ".opt88t",
    "Magrelo Options File  (*.opt88t)",
    "Open Magrelo Options File",
    "Save Magrelo Format Options File As:",
    Mag88tInputFieldCatalogue,
    mag88tFirstDateKind,
    mag88tLastDateKind,
};

// Here "no line ids" is stored as 0, not 6, so code must compare with lineIdNone and not with a
// fixed number. The empty fourth entry means that prompts end without a line break.
const ConverterTexts graveloTexts{
    OutputKind::Mgd77t,
    "Gravelo",
    "ReFormat to MGD77T",
    "",
    "No Line/Track/Segment Ids",
    0,
    "Open Delimited File(s) to format to MGD77T File",
    "Open Fixed Columns File(s) to format to MGD77T File",
    "Input Data Files (*.txt *.asc);;All Files (*)",
    "Enter Line-Id for ",
    "Enter Line-Id (or nil) for ",
    "Mgd77",
    "Unable to create mgd77\\ folder: ",
    ".m77t",
    " input file Done.",
    " Input files translated to MGD77T for ",
    ".opt77t",
    "Gravelo Options File  (*.opt77t)",
    "Open Gravelo Options File",
    "Save Gravelo Format Options File As:",
    InputFieldCatalogue,
    firstDateKind,
    lastDateKind,
};

const ConverterTexts& texts_of(OutputKind kind) { return kind == OutputKind::Mag88t ? magreloTexts : graveloTexts; }

// The callers go on changing the ids after the engine is made, convert_file for each input, so the
// engine has to work with the caller's object. Debug mode reaches the MAG88T engine only.
std::unique_ptr<RecordEngine> make_engine(OutputKind kind, const ConverterLayout& layout, RunIds& ids, RunHooks& hooks,
                                          bool debugMode)
{
    if (kind == OutputKind::Mag88t) return std::make_unique<Mag88tRecordEngine>(layout, ids, hooks, debugMode);
    return std::make_unique<Mgd77tRecordEngine>(layout, ids, hooks);
}

// Reads one answer as either a count or a comment character and clears the other, so the two are
// never both in force. "3" skips three lines, a negative number counts as 0, "#" or "#note" makes
// # the comment character, and a blank answer turns both off.
void apply_skip_answer(layout::LayoutOptions& o, const std::string& answer)
{
    const std::string a = trim(answer);
    std::int32_t n = 0;
    if (a.empty()) {
        o.skipLines = 0;
        o.commentChar.clear();
    } else if (parse_int(a, n)) {
        o.skipLines = std::max(n, 0);
        o.commentChar.clear();
    } else {
        o.skipLines = 0;
        o.commentChar = a.substr(0, 1);
    }
}

// The reverse of apply_skip_answer: the text it returns gives the same setting when it is entered
// again.
std::string skip_answer_default(const layout::LayoutOptions& o)
{
    return o.commentChar.empty() ? std::to_string(o.skipLines) : o.commentChar;
}

namespace {

// The layout stores the position plus one, so the order here is tied to the id source constants. A
// new entry at the end would collide with the "no ids" option that run adds as the sixth.
const std::vector<std::string> idSourceOptions = {"Parent Folder of file(s)", "Prefix of each File Name",
                                                  "A Field in input file(s)", "User Enter Once for all input file(s)",
                                                  "User Enter for each input file(s)"};

std::string now_text()
{
    const LocalTime t = system_services().local_time();
    return fmtv("%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// A survey's log: created with its title line or appended to, each entry
// starting after two empty lines.
class SurveyLog {
public:
    // Closes the file when an exception unwinds the run as well.
    ~SurveyLog() { close(); }
    void open(const std::string& path, const std::string& SURVID, const std::string& entry)
    {
        close();
        path_ = path;
        // Must be asked before the file is opened for appending, because opening creates it and
        // every log would then look old.
        const bool exists = std::filesystem::exists(path);
        std::string why;
        file_ = open_for_append(path, why);
        if (!file_) throw MyException("Unable to open log file " + path + ": " + why);
        if (exists) line(std::string(CRLF) + CRLF + entry);
        else {
            line(SURVID + " Assimilation Log File");
            line(entry);
        }
    }
    void line(const std::string& text)
    {
        // Without an open file the text is dropped silently.
        if (!file_) return;
        const std::string l = text + CRLF;
        // Each line is flushed at once, so the log holds the entries up to the point where a run
        // fails.
        if (std::fwrite(l.data(), 1, l.size(), file_) != l.size() || std::fflush(file_) != 0)
            throw MyException("Unable to write log file " + path_ + ": " + std::strerror(errno));
    }
    // Clearing the pointer lets close run more than once: run and convert_file call it, open calls
    // it first, and the destructor calls it again.
    void close()
    {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }
    const std::string& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

// One output file of a survey with its log.
struct SurveyOutput {
    // Rows collect here and reach the final path only through put_in_place. The log, in contrast,
    // is written directly and keeps its lines when the run fails.
    TempOutput data;
    SurveyLog log;
    std::string path;
    long records = 0;
};

std::string title_of(OutputKind kind) { return kind == OutputKind::Mag88t ? m88t_title_line() : m77t_title_line(); }

// Every output begins with its format's title line, so the records that follow need no check for a
// first row.
void create_output(TempOutput& out, const std::string& path, OutputKind kind)
{
    std::string why;
    if (!out.create(path, why)) throw MyException(why);
    out.write(title_of(kind) + CRLF);
}

// Has to run before the output or log is opened, since afterwards the input could already be
// changed.
void refuse_input_as_output(const std::string& path, const std::vector<std::string>& inputs)
{
    if (output_is_one_of(path, inputs)) throw MyException("STOP! Output file is one of the input files: " + path);
}

// Finishes the temporary file before committing it. A failed commit becomes an exception, so the
// caller never counts the file as written.
void put_in_place(TempOutput& out)
{
    out.finish();
    std::string why;
    if (!out.commit(true, why)) throw MyException(why);
}

std::string first_line_of(const std::string& path)
{
    LineReader in;
    if (!in.open(path)) throw MyException("Cannot open file " + path);
    std::string line;
    in.next(line);
    return line;
}

// The value of the first "Survey Id" column in the file's first data line.
std::string survey_id_field(const std::string& path, const ConverterLayout& layout)
{
    std::vector<std::string> fields;
    layout::split_fields(layout::first_data_line(path, layout.options), layout, fields);
    // Fields and kinds are matched by position, and the first match wins. Only one data line is
    // read, so the whole file is filed under that one survey id.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (layout.options.fieldKinds[i] == ifSURVEY_ID) return trim(fields[i]);
    // No survey id column gives the same empty result as a blank value; the callers refuse both.
    return {};
}

// A first data line without any delimiter leaves the one found before.
void sniff_delimiter(const std::string& path, ConverterLayout& layout)
{
    layout.delimiter = layout::file_delimiter(path, layout.options, layout.delimiter);
}

// Stands in for the window when a file is converted without questions: lines are gathered and the
// log lines handed to the caller at the end.
class CollectingHooks : public RunHooks {
public:
    void message(const std::string& line) override { messages.push_back(line); }
    void log(const std::string& line) override { logLines.push_back(line); }
    std::vector<std::string> messages, logLines;
};

}  // namespace

// ------------------------------------------------------------ the run

struct ColumnConverter::Run : RunHooks {
    ColumnConverter& c;
    // The survid member names the output and log files, SURVID appears in log entries and most
    // messages; set_survey provides both.
    RunIds ids;
    std::vector<std::string> files;
    std::string fileName;  // the file being converted, for messages
    // Handed to convert_records by reference, so after an exception it still tells which record
    // was reached.
    long lineNumber = 0;
    int converted = 0;
    std::string outputFolder;
    // Declared after the ids, so it is destroyed before the ids it was given.
    std::unique_ptr<RecordEngine> engine;
    std::unique_ptr<SurveyOutput> single;  // survey id from the folder or asked once
    SurveyOutput* current = nullptr;
    std::vector<std::string> written;  // the end-of-run lines naming each output and its log

    explicit Run(ColumnConverter& owner) : c(owner) {}
    void note_written(const SurveyOutput& out)
    {
        written.push_back("Output: " + out.path + "  Log: " + out.log.path());
    }
    void message(const std::string& line) override { c.view_.add_message(line); }
    // Before the first output is open there is no log to write to, so lines from that time are
    // dropped.
    void log(const std::string& line) override
    {
        if (current) current->log.line(line);
    }
    // With these two sources the survey id is fixed before the first file, so the inputs share one
    // output. With the others it is set per file.
    bool one_output() const
    {
        const int s = c.layout_.options.survidFieldType;
        return s == idParentFolder || s == idAskOnce;
    }
};

ConverterSettings converter_settings(const ProgramFolders& folders)
{
    ConverterSettings s;
    s.iniFound = folders.iniFound;
    s.assimPath = folders.assim;
    s.appdataPath = folders.appdata;
    return s;
}

ColumnConverter::ColumnConverter(const ConverterTexts& texts, ConverterSettings& settings, ConverterDialogs& dialogs,
                                 ConverterView& view)
    : texts_(texts), settings_(settings), dialogs_(dialogs), view_(view)
{}

ColumnConverter::~ColumnConverter() = default;

bool ColumnConverter::ask_text(const std::string& caption, const std::string& prompt, std::string& value)
{
    return prompts().input_query(caption, prompt, value);
}

// Writes only when the suite's settings file was found and the value differs, which spares the
// file a rewrite on each run. Without that file the new path lasts only as long as the program.
void ColumnConverter::store_path(const char* key, const std::string& value)
{
    SuiteSettings& st = suite_settings();
    if (!settings_.iniFound || !st.suiteIni) return;
    if (same_text(st.suiteIni->read_string("Path", key, ""), value)) return;
    st.suiteIni->write_string("Path", key, value);
    ini_flush();
}

// The outer frame of a run: whatever leaves run by exception ends here as messages. The busy state
// is cleared in each handler because run clears it only on its normal way out, and it is cleared
// before the error box opens.
void ColumnConverter::convert_files()
{
    Run r(*this);
    view_.clear_messages();
    try {
        run(r);
    } catch (const JobCancelled&) {
        view_.set_busy(false);
        if (r.current) view_.add_message("Conversion cancelled; nothing written for " + r.ids.SURVID);
    } catch (const std::exception& e) {
        view_.set_busy(false);
        // Stays 0 when the failure came before any record was read, for instance while the
        // questions were asked.
        const std::string num = std::to_string(r.lineNumber);
        if (texts_.kind == OutputKind::Mag88t) {
            view_.add_message(r.fileName + " " + r.ids.SURVID + " " + r.ids.lineid + " ERROR: " + message_of(e) +
                              "  At Record Num=" + num);
            const std::string label = r.engine ? r.engine->current_field_label() : std::string();
            if (r.current) view_.add_message("Output not written: " + r.current->path);
            error_box(r.fileName + " " + r.ids.SURVID + " " + r.ids.lineid + CRLF + " ERROR: " + message_of(e) + CRLF +
                          label + " At Record Num=" + num,
                      texts_.program);
        } else {
            view_.add_message(r.ids.survid + " " + r.ids.lineid + " ERROR: " + message_of(e) +
                              "  At Record Num=" + num);
            if (r.current) view_.add_message("Output not written: " + r.current->path);
            error_box(r.ids.SURVID + " " + r.ids.lineid + " ERROR: " + message_of(e) + CRLF + "At Record Num=" + num,
                      texts_.program);
        }
    }
}

// Asks, prepares, converts and reports, in that order. A Cancel in the three choices or the file
// dialog returns quietly, as nothing has been started; answers already given stay in the layout
// and are preselected next time. Later questions throw JobCancelled instead, because they sit in
// helpers that cannot end the run by returning.
void ColumnConverter::run(Run& r)
{
    layout::LayoutOptions& o = layout_.options;
    // Input format and the id sources, each preselected from the last answer.
    int k = dialogs_.choose_option("Choose Input Format Type",
                                   {"Fields are delimited by Tab, Comma or Spaces",
                                    "Fields are Fixed Width, always same column numbers"},
                                   o.inputFormat - 1);
    if (k < 0) return;
    o.inputFormat = k + 1;
    k = dialogs_.choose_option("Survey Id", idSourceOptions, o.survidFieldType - 1);
    if (k < 0) return;
    o.survidFieldType = k + 1;
    std::vector<std::string> lineOptions = idSourceOptions;
    lineOptions.emplace_back(texts_.lineIdNoneOption);
    // Turns the stored type back into a list position. The converter's own "none" value, 6 or 0,
    // gives 5; a stored 3 gives 2; anything else gives -1, which preselects nothing.
    const int linePreset = o.lineidFieldType == texts_.lineIdNone               ? 5
                           : (o.lineidFieldType >= 1 && o.lineidFieldType <= 5) ? o.lineidFieldType - 1
                                                                                : -1;
    k = dialogs_.choose_option("Line/Track/Segment Id", lineOptions, linePreset);
    if (k < 0) return;
    // Position 5 is the added "no ids" entry, whose stored value depends on the converter.
    o.lineidFieldType = k == 5 ? texts_.lineIdNone : k + 1;

    FileChoice fc;
    // The title depends on the input format answered a moment ago.
    fc.caption = layout_.fixed() ? texts_.openFixedTitle : texts_.openDelimitedTitle;
    fc.folder = settings_.assimPath;
    fc.filter = texts_.dataFilter;
    r.files = prompts().choose_open_files(fc);
    if (r.files.empty()) return;

    // Comes first because it sets the root folder, which the line id prompt shows and the output
    // folder is built on.
    ask_ids_and_root(r);
    if (texts_.kind == OutputKind::Mag88t) ask_line_id_once(r);
    // The line id question stands before this for MAG88T and after it for MGD77T. A Cancel there
    // therefore leaves no new folder or stored path in the first case, but both in the second.
    make_output_folder(r);
    if (texts_.kind == OutputKind::Mgd77t) ask_line_id_once(r);
    ask_skip_and_no_value();
    // Needs the skip answer, because the delimiter is looked for in the first line that is data.
    // Only the first file is examined, so the rest must use the same delimiter.
    if (!layout_.fixed()) sniff_delimiter(r.files.front(), layout_);
    choose_field_layout();

    // Made after the field layout is settled, and once per run; convert_file restarts it for each
    // input.
    r.engine = make_engine(texts_.kind, layout_, r.ids, r, debugMode);
    view_.set_busy(true);
    for (std::size_t i = 0; i < r.files.size(); ++i) convert_file(r, i);
    // A shared output is put in place only after the last file, so a failure in any input leaves
    // none of it written. Outputs made per file are already in place by then.
    if (r.single) {
        put_in_place(r.single->data);
        r.single->log.close();
        r.note_written(*r.single);
    }
    view_.add_message(std::to_string(r.converted) + texts_.finalLine + r.ids.SURVID);
    // Where the run's work went.
    for (const std::string& line : r.written) view_.add_message(line);
    r.current = nullptr;
    view_.set_busy(false);
}

// Finds the survey's root folder from the first chosen file. When the data folder itself names the
// survey, the root lies one level higher than with the other id sources.
void ColumnConverter::ask_ids_and_root(Run& r)
{
    const std::string dataFolder = extract_dir(r.files.front());
    const std::string parent = extract_dir(dataFolder);
    const int source = layout_.options.survidFieldType;
    if (source == idParentFolder) {
        settings_.assimPath = extract_dir(parent);
        r.ids.set_survey(extract_name(dataFolder));
    } else {
        settings_.assimPath = parent;
    }
    if (source == idAskOnce) {
        std::string answer;
        // The prompt shows the root folder, so the folder has to be set before the question.
        if (!ask_text(texts_.caption, "Enter Survey-Id for " + settings_.assimPath + texts_.promptEnd, answer))
            throw JobCancelled{};
        r.ids.set_survey(trim(answer));
    }
    // A nameless survey would write a nameless file: refused here.
    if ((source == idParentFolder || source == idAskOnce) && r.ids.survid.empty())
        throw MyException("ERROR: Bad or Blank Survey Id");
}

// Covers the two sources that give one line id for the whole run; the rest are handled per file in
// convert_file. Unlike the survey id, a blank line id is accepted, since no file is named after
// it.
void ColumnConverter::ask_line_id_once(Run& r)
{
    const int source = layout_.options.lineidFieldType;
    if (source == idParentFolder) r.ids.lineid = extract_name(extract_dir(r.files.front()));
    if (source == idAskOnce) {
        std::string answer = r.ids.lineid;
        if (!ask_text(texts_.caption, texts_.lineIdOncePrompt + settings_.assimPath + texts_.promptEnd, answer))
            throw JobCancelled{};
        r.ids.lineid = trim(answer);
    }
}

void ColumnConverter::make_output_folder(Run& r)
{
    r.outputFolder = with_trailing_delim(settings_.assimPath + texts_.outputFolder);
    std::error_code ec;
    std::filesystem::create_directories(r.outputFolder, ec);
    // The test is whether the folder is there now, not the error code, so a folder left by an
    // earlier run passes and a plain file of that name is refused.
    if (!std::filesystem::is_directory(r.outputFolder)) throw MyException(texts_.folderError + r.outputFolder);
    // Only a folder the run can use becomes the next run's start.
    store_path("ASSIM", settings_.assimPath);
}

void ColumnConverter::ask_skip_and_no_value()
{
    layout::LayoutOptions& o = layout_.options;
    std::string answer = skip_answer_default(o);
    if (!ask_text(std::string(texts_.caption) + ": Skip Records?",
                  std::string("Enter Header records to skip in file(s)") + CRLF +
                      "or enter begin alpha-character for comment lines (e.g. ! or #)" + texts_.promptEnd,
                  answer))
        throw JobCancelled{};
    apply_skip_answer(o, answer);
    // The text is kept as entered, quotes and all, so that the next run and
    // the options file offer it back with the same meaning.
    answer = o.noValue;
    if (!ask_text(texts_.caption,
                  std::string("Enter No-Value String (in \"quotes\") for data fields, or Blank if none") + CRLF +
                      "Omit quotes if string can be only part of field values (i.e. 9999 counts for +99990 field "
                      "value)" +
                      texts_.promptEnd,
                  answer))
        throw JobCancelled{};
    o.noValue = trim(answer);
}

// Replaces the layout's fields by the chooser's answer. The lists of kinds, names and columns are
// parallel and must keep equal lengths, as other code reads them by the same index. They are
// cleared only after OK, so a Cancel keeps the former fields.
void ColumnConverter::choose_field_layout()
{
    layout::LayoutOptions& o = layout_.options;
    std::vector<int> kinds;
    std::vector<std::string> ranges;
    if (!dialogs_.choose_fields(layout_.fixed(), kinds, ranges)) throw JobCancelled{};
    o.fieldKinds.clear();
    o.fieldNames.clear();
    o.columns.clear();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int kind = kinds[i];
        // The kind indexes the catalogue below, so a value outside it stops the run here.
        if (kind < 0 || static_cast<std::size_t>(kind) >= texts_.catalogue.size())
            throw MyException("Program Error: field kind " + std::to_string(kind) + " is not in the catalogue");
        o.fieldKinds.push_back(kind);
        o.fieldNames.emplace_back(texts_.catalogue[static_cast<std::size_t>(kind)].label);
        // Delimited input brings no ranges, and a fixed layout may bring fewer than fields; the
        // missing ones become blank so the lists stay in step.
        o.columns.push_back(i < ranges.size() ? trim(ranges[i]) : std::string());
    }
    // Has to follow the filling of the lists, and it gets the converter's own date kinds because
    // the two catalogues number their fields differently.
    layout_.settle(texts_.firstDateKind, texts_.lastDateKind);
}

// Converts one input: restart the engine, settle the ids, open or reuse the output, then copy the
// records. The engine sees the header first because the line id from the file name and the need
// for a start date are asked of it afterwards.
void ColumnConverter::convert_file(Run& r, std::size_t index)
{
    const std::string& path = r.files[index];
    r.fileName = path;
    r.lineNumber = 0;
    // Read through a reader of its own, so the conversion below opens the file again and starts
    // from the top.
    const std::string header = first_line_of(path);
    r.engine->start_file(path, header);

    const int survid = layout_.options.survidFieldType;
    if (survid == idFileName) r.ids.set_survey(strip_extension(path));
    if (survid == idAskEachFile) {
        std::string answer;
        if (!ask_text(texts_.caption, "Enter Survey-Id for " + path + texts_.promptEnd, answer)) throw JobCancelled{};
        r.ids.set_survey(trim(answer));
    }
    if (survid == idField) {
        r.ids.set_survey(survey_id_field(path, layout_));
        if (r.ids.survid.empty())
            throw MyException(texts_.kind == OutputKind::Mag88t
                                  ? "Survey Id not accessed in file:" + strip_extension(path)
                                  : "Survey-Id not accessed in file:" + path);
    }
    // Repeated for each file because three of the id sources are read only here. A blank id would
    // give an output named by its extension alone, such as .m88t.
    if (r.ids.survid.empty()) throw MyException("ERROR: Bad or Blank Survey Id");
    const int lineid = layout_.options.lineidFieldType;
    if (lineid == idFileName) r.ids.lineid = r.engine->line_id_from_file_name(path);
    if (lineid == idAskEachFile) {
        // Proposes the line id of the previous file, which saves typing when several files belong
        // to one line.
        std::string answer = r.ids.lineid;
        if (!ask_text(texts_.caption, texts_.lineIdEachPrompt + path + CRLF, answer)) throw JobCancelled{};
        r.ids.lineid = trim(answer);
    }
    if (r.engine->needs_start_date()) r.engine->ask_start_date(path);

    // The output and its log: one for the whole run, or one per file.
    std::unique_ptr<SurveyOutput> own;
    SurveyOutput* out = r.single.get();
    if (!out) {
        own = std::make_unique<SurveyOutput>();
        out = own.get();
        out->path = r.outputFolder + r.ids.survid + texts_.extension;
        const bool mag = texts_.kind == OutputKind::Mag88t;
        // For a survey A12, Magrelo puts A12.log beside A12.m88t in the Mag88t folder, while
        // Gravelo puts it in the root, one level above A12.m77t.
        const std::string logPath = (mag ? r.outputFolder : settings_.assimPath) + r.ids.survid + ".log";
        // Files named after their surveys may already lie where their
        // output or log goes: that would replace (or append to) data the
        // run reads.
        refuse_input_as_output(out->path, r.files);
        refuse_input_as_output(logPath, r.files);
        // Created before the log is opened, so an output that cannot be made adds no entry to the
        // survey's log.
        create_output(out->data, out->path, texts_.kind);
        out->log.open(logPath, r.ids.SURVID,
                      now_text() + (mag ? " Magrelo  Survey Id: " + r.ids.SURVID
                                        : " Gravelo: " + out->path + "  Survey Id: " + r.ids.SURVID));
        // Moving the ownership leaves the object where it is, so the out pointer stays valid. It
        // also empties own, which is how the end of this method knows that the output must stay
        // open for the next file.
        if (r.one_output()) r.single = std::move(own);
    }
    r.current = out;

    LineReader in;
    if (!in.open(path)) throw MyException("Cannot open file " + path);
    // Each file fills an equal share of the progress range whatever its size: with four files, the
    // second runs from 0.25 to 0.5.
    const double n = static_cast<double>(r.files.size());
    const FileCounts counts = convert_records(*r.engine, layout_, in, out->data, r.lineNumber, view_.progress(),
                                              static_cast<double>(index) / n, static_cast<double>(index + 1) / n);
    out->records += counts.records;
    in.close();

    view_.add_message(r.ids.SURVID + ": " + path + " Done.");
    if (counts.skipped > 0)
        view_.add_message(r.ids.SURVID + ": " + std::to_string(counts.skipped) + " Records Skipped (see log " +
                          r.ids.survid + ".log)");
    if (texts_.kind == OutputKind::Mag88t) {
        out->log.line(r.ids.SURVID + texts_.fileDoneLog);
        out->log.line("");
    } else {
        out->log.line(path + texts_.fileDoneLog);
    }
    // An output for this file alone is finished at once, so it remains even if a later input
    // fails.
    if (own) {
        put_in_place(own->data);
        own->log.close();
        r.note_written(*own);
        r.current = nullptr;
    }
    // Reached only when the file went through without an exception, so the final message counts
    // completed inputs.
    ++r.converted;
}

// ------------------------------------------------------------ options files

bool ColumnConverter::save_options()
{
    // The value 0 means that neither a run nor an options file has set a format yet, so there is
    // nothing worth saving.
    if (layout_.options.inputFormat == 0) {
        warning_box("Format Options Not chosen yet!", texts_.program);
        return false;
    }
    FileChoice fc;
    fc.caption = texts_.saveOptionsTitle;
    fc.folder = settings_.appdataPath;
    fc.filter = texts_.optionsFilter;
    std::string path = prompts().choose_save_file(fc);
    if (path.empty()) return false;
    if (path.find('.') == std::string::npos) path += texts_.optionsExtension;
    try {
        write_layout_options(path, layout_.options, texts_.catalogue);
    } catch (const std::exception& e) {
        error_box(message_of(e), texts_.program);
        return false;
    }
    const std::string folder = extract_dir(path);
    // The folder is remembered only after a successful write, and becomes the starting folder of
    // both options dialogs.
    if (settings_.iniFound && !same_text(folder, settings_.appdataPath)) {
        settings_.appdataPath = folder;
        store_path(optionsFolderKey, folder);
    }
    return true;
}

// Replaces the whole layout by the file's and puts its fields into the chooser. It converts
// nothing: the next run still asks its questions, with these values as proposals.
bool ColumnConverter::open_options()
{
    FileChoice fc;
    fc.caption = texts_.openOptionsTitle;
    fc.folder = settings_.appdataPath;
    fc.filter = texts_.optionsFilter;
    const std::string path = prompts().choose_open_file(fc);
    if (path.empty()) return false;
    layout::LayoutOptions loaded;
    try {
        loaded = layout::read_layout_options(path, texts_.catalogue);
    } catch (const std::exception& e) {
        // A damaged file changes nothing.
        error_box(message_of(e), texts_.program);
        return false;
    }
    // Column ranges mean nothing in delimited input, so they are replaced by blanks, one per
    // field, to keep the lists the same length.
    if (loaded.inputFormat != layout::fixedColumnInput) loaded.columns.assign(loaded.fieldKinds.size(), std::string());
    layout_.options = std::move(loaded);
    dialogs_.preset_fields(layout_.options.fieldKinds,
                           layout_.fixed() ? layout_.options.columns : std::vector<std::string>{});
    return true;
}

// ------------------------------------------------------------ without questions

DescribedFileResult convert_described_file(OutputKind kind, const std::string& optionsPath, const std::string& in,
                                           const std::string& out, const std::string& startDate)
{
    // Does the work of a run from an options file, without the window. Each problem leaves as an
    // exception for the caller, and the log lines are returned instead of being written to a file.
    const ConverterTexts& t = texts_of(kind);
    ConverterLayout lay;
    lay.options = layout::read_layout_options(optionsPath, t.catalogue);
    const layout::LayoutOptions& o = lay.options;
    // The window guarantees a format and fields by asking; here the options file is the only
    // source, so both are checked before use.
    if (o.inputFormat != layout::delimitedInput && o.inputFormat != layout::fixedColumnInput)
        throw MyException("Stop! The Options File names no input format (1 delimited, 2 fixed columns).");
    if (o.fieldKinds.empty()) throw MyException("Stop! The Options File names no fields.");
    // The same step that choose_field_layout takes after filling the lists; the engine is made
    // only afterwards.
    lay.settle(t.firstDateKind, t.lastDateKind);
    if (!lay.fixed()) sniff_delimiter(in, lay);

    CollectingHooks hooks;
    RunIds ids;
    std::unique_ptr<RecordEngine> engine = make_engine(kind, lay, ids, hooks, false);
    switch (o.survidFieldType) {
    case idParentFolder: ids.set_survey(extract_name(extract_dir(in))); break;
    case idFileName: ids.set_survey(strip_extension(in)); break;
    case idField:
        ids.set_survey(survey_id_field(in, lay));
        if (ids.survid.empty()) throw MyException("Survey-Id not accessed in file:" + in);
        break;
    // The sources that would ask the user have no one to ask here, so the survey takes its id from
    // the output file's name.
    default: ids.set_survey(strip_extension(out)); break;
    }
    // The other line id sources need an answer or a field, so for them the id is left as it is at
    // this point.
    if (o.lineidFieldType == idParentFolder) ids.lineid = extract_name(extract_dir(in));
    if (o.lineidFieldType == idFileName) ids.lineid = engine->line_id_from_file_name(in);

    try {
        // A file's first line may raise a question (a pm- header without its
        // date); a Cancel there ends the run like one among the records.
        engine->start_file(in, first_line_of(in));
    } catch (const JobCancelled&) {
        // The survey id is set before the engine starts, so this message can name it.
        throw MyException("Conversion cancelled; nothing written for " + ids.SURVID);
    }
    // The given date is used only when the engine asks for one after reading the header; otherwise
    // it is ignored.
    if (engine->needs_start_date()) engine->use_start_date(startDate);
    TempOutput output;
    // The options file is protected too, since an output path naming it would overwrite the
    // description in use.
    refuse_input_as_output(out, {in, optionsPath});
    create_output(output, out, kind);
    LineReader reader;
    if (!reader.open(in)) throw MyException("Cannot open file " + in);
    long lineNumber = 0;
    NoProgress quiet;
    DescribedFileResult result;
    try {
        result.counts = convert_records(*engine, lay, reader, output, lineNumber, quiet, 0.0, 1.0);
    } catch (const JobCancelled&) {
        throw MyException("Conversion cancelled at record " + std::to_string(lineNumber));
    } catch (const std::exception& e) {
        // The record number is added here because the count is local and the caller could not
        // learn it otherwise.
        throw MyException(std::string(message_of(e)) + "  At Record Num=" + std::to_string(lineNumber));
    }
    // Reached only after the last record is converted, so an earlier exception leaves the output
    // path without a new file.
    put_in_place(output);
    result.log = hooks.logLines;
    return result;
}

}  // namespace marvik::columntools
