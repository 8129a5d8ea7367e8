// What the column converters share between their run and their record
// engines: the layout state, the survey and line ids of the file being
// converted, the hooks through which an engine reports, and the interface
// of a record engine (one per output format).
#pragma once

#include "formats/layout/described_file.h"
#include "foundation/progress.h"

#include <span>
#include <string>
#include <vector>

namespace marvik {
class LineReader;
class TempOutput;
}  // namespace marvik

namespace marvik::columntools {

// Where the survey id comes from (survid_Ftype); the line id takes the same
// numbers, and its "none" is 6 for MAG88T layouts and 0 for MGD77T layouts.
enum IdSource : int {
    idParentFolder = 1,
    idFileName = 2,
    idField = 3,
    idAskOnce = 4,
    idAskEachFile = 5,
};

// The survey and line ids of the file being converted: the survey id in
// lower case names the files, in upper case it goes into the records.
struct RunIds {
    std::string survid;
    std::string SURVID;
    std::string lineid;
    void set_survey(const std::string& id);
};

// The layout state of a converter. It lives for the whole process, so each
// run offers the previous answers, and it is what the options files save
// and load. `options.noValue` holds the no-value text as the user entered
// it, quotes and all.
struct ConverterLayout : layout::DescribedLayout {
    // Worked out by the run from the options.
    bool hasDateField = false;

    // Recomputes the no-value rule and the column ranges (raises the range
    // messages) and the date-field mark for kinds first..last.
    void settle(int firstDateKind, int lastDateKind);
};

// How an engine reports while it converts.
class RunHooks {
public:
    virtual ~RunHooks() = default;
    virtual void message(const std::string& line) = 0;  // the form's message list
    virtual void log(const std::string& line) = 0;      // the survey's log file
};

// Converts the lines of the chosen files into output records, one format's
// way. The run calls start_file, then asks for a start date when the engine
// needs one, then convert() for each data line.
class RecordEngine {
public:
    virtual ~RecordEngine() = default;
    // A new file; `headerLine` is its first line. May ask the user (Cancel
    // raises JobCancelled).
    virtual void start_file(const std::string& path, const std::string& headerLine) = 0;
    // The line id a file's name gives (line id source 2).
    virtual std::string line_id_from_file_name(const std::string& path) const = 0;
    // Whether the records of this file need a start date from the user, and
    // asking for it (Cancel raises JobCancelled).
    virtual bool needs_start_date() const = 0;
    virtual void ask_start_date(const std::string& path) = 0;
    // Takes a start date given beforehand (YYYYMMDD; empty: none known), for
    // conversions without questions.
    virtual void use_start_date(const std::string& yyyymmdd) = 0;
    // A data line before it is split (some sources need repairs).
    virtual std::string prepare_line(const std::string& line) const = 0;
    // Converts one line's fields (one per layout column) into the output line;
    // false when the record is skipped (the engine has logged why).
    virtual bool convert(std::span<const std::string> fields, long lineNumber, std::string& outLine) = 0;
    // The label of the column being converted, for error messages.
    virtual std::string current_field_label() const = 0;
};

// Asks for the start date of a survey whose records have no date; Cancel
// raises JobCancelled.
std::string ask_start_date_text(const std::string& caption, const std::string& SURVID);

// Counts of one file's conversion.
struct FileCounts {
    long records = 0;  // written
    long skipped = 0;  // data lines the engine refused to write
};

// Converts every data line of an open file into `out`, read as the layout
// says (layout::DescribedLines: header lines, comment lines, empty lines);
// `lineNumber` counts every line read, so an error names its line. Progress runs from `from` to `to` over
// the file; a cancel there raises JobCancelled.
FileCounts convert_records(RecordEngine& engine, const ConverterLayout& layout, LineReader& in, TempOutput& out,
                           long& lineNumber, Progress& progress, double from, double to);

}  // namespace marvik::columntools
