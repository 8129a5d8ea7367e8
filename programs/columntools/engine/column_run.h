// The run of the column converters (the GO button of Magrelo and Gravelo):
// the questions that describe the input files, then the conversion of every
// chosen file into MAG88T or MGD77T files below the data folder, with a log
// per survey; and the saving and loading of the layout answers as options
// files. Widget-free: the choose-one and field-chooser dialogs come in
// through ConverterDialogs, the message list and progress through
// ConverterView, every other question through the prompt service.
//
// An output file is written under a temporary name and put in place only
// when it is complete, so a run that fails or is cancelled leaves any
// earlier file of that name as it was.
#pragma once

#include "programs/columntools/engine/program_start.h"
#include "programs/columntools/engine/record_engine.h"
#include "programs/columntools/engine/run_view.h"

#include <memory>
#include <string>
#include <vector>

namespace marvik::columntools {

enum class OutputKind { Mag88t, Mgd77t };

// What differs between the two converters.
struct ConverterTexts {
    OutputKind kind;
    const char* program;           // "Magrelo"
    const char* caption;           // of the run's questions
    const char* promptEnd;         // what ends most prompts (CR LF or nothing)
    const char* lineIdNoneOption;  // the sixth line id option
    int lineIdNone;                // the line id source meaning "none"
    const char* openDelimitedTitle;
    const char* openFixedTitle;
    const char* dataFilter;
    const char* lineIdOncePrompt;
    const char* lineIdEachPrompt;
    const char* outputFolder;  // below the output root
    const char* folderError;
    const char* extension;    // of the output files
    const char* fileDoneLog;  // what the log says after each file
    const char* finalLine;    // after "<count>"
    const char* optionsExtension;
    const char* optionsFilter;
    const char* openOptionsTitle;
    const char* saveOptionsTitle;
    layout::FieldCatalogue catalogue;
    int firstDateKind, lastDateKind;
};
extern const ConverterTexts magreloTexts;
extern const ConverterTexts graveloTexts;
const ConverterTexts& texts_of(OutputKind kind);

// The folders a converter remembers, from the settings file.
struct ConverterSettings {
    std::string assimPath;    // input-data folder; after a run the output root
    std::string appdataPath;  // folder of the options files
    bool iniFound = false;    // the settings file was found at start
};
// The converter's folders as the settings file gives them at start.
ConverterSettings converter_settings(const ProgramFolders& folders);

// The run's two dialogs.
class ConverterDialogs {
public:
    virtual ~ConverterDialogs() = default;
    // The choose-one dialog: the chosen option's index, -1 for Cancel.
    virtual int choose_option(const std::string& note, const std::vector<std::string>& options, int preselect) = 0;
    // The field chooser, with the column-range list for fixed-width input.
    // On OK fills the catalogue indexes of the chosen fields in input order
    // and, with `showRanges`, one range text per field; false for Cancel.
    virtual bool choose_fields(bool showRanges, std::vector<int>& kinds, std::vector<std::string>& ranges) = 0;
    // Presets the chooser with a loaded layout.
    virtual void preset_fields(const std::vector<int>& kinds, const std::vector<std::string>& ranges) = 0;
};

// The form's message list, cursor and progress.
using ConverterView = RunView;

class ColumnConverter {
public:
    ColumnConverter(const ConverterTexts& texts, ConverterSettings& settings, ConverterDialogs& dialogs,
                    ConverterView& view);
    ~ColumnConverter();

    // GO: the whole run. Failures end it with a message line and an error
    // box; Cancel in any question ends it quietly.
    void convert_files();
    // "Save Format Options" and "Get Saved Options"; true when a file was
    // written or loaded.
    bool save_options();
    bool open_options();

    ConverterLayout& layout() { return layout_; }
    const ConverterTexts& texts() const { return texts_; }
    bool debugMode = false;
    // Magrelo's debug switch from its command line.
    void set_debug_mode(bool on) { debugMode = on; }

private:
    struct Run;
    void run(Run& r);
    bool ask_text(const std::string& caption, const std::string& prompt, std::string& value);
    void ask_ids_and_root(Run& r);
    void ask_line_id_once(Run& r);
    void make_output_folder(Run& r);
    void ask_skip_and_no_value();
    void choose_field_layout();
    void convert_file(Run& r, std::size_t index);
    void store_path(const char* key, const std::string& value);

    const ConverterTexts& texts_;
    ConverterSettings& settings_;
    ConverterDialogs& dialogs_;
    ConverterView& view_;
    ConverterLayout layout_;
};

// The engine of a converter for one run.
std::unique_ptr<RecordEngine> make_engine(OutputKind kind, const ConverterLayout& layout, RunIds& ids, RunHooks& hooks,
                                          bool debugMode);

// The answer to "skip records": a whole number of lines, or the first
// character of comment lines; empty for neither.
void apply_skip_answer(layout::LayoutOptions& o, const std::string& answer);
std::string skip_answer_default(const layout::LayoutOptions& o);

// Converts one described file with a saved layout, without questions: the
// survey id from the layout's source (the output's name where the layout
// asks the user), the line id likewise (none where it asks), `startDate`
// (YYYYMMDD, or empty) for layouts without a date column. The output is put
// in place only when complete.
struct DescribedFileResult {
    FileCounts counts;
    std::vector<std::string> log;  // the lines the survey log would get
};
DescribedFileResult convert_described_file(OutputKind kind, const std::string& optionsPath, const std::string& in,
                                           const std::string& out, const std::string& startDate);

}  // namespace marvik::columntools
