// A column converter with scripted dialogs, a recorded message list and a
// settings file in a temporary folder, for tests of whole runs.
#pragma once

#include "programs/columntools/engine/column_run.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include "foundation/settings.h"
#include "foundation/textio.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace marvik::columntools::test {

using marvik::test::RecordingPrompts;
using marvik::test::TempDir;

// Plays the user's side of a run. Answers are taken from the front of optionAnswers, so a test
// must queue them in the order the run asks; each question is recorded before it is answered, so a
// cancelled one still shows up in notes.
class FakeDialogs : public ConverterDialogs {
public:
    int choose_option(const std::string& note, const std::vector<std::string>& options, int preselect) override
    {
        notes.push_back(note);
        offered.push_back(options);
        preselects.push_back(preselect);
        // A run that asks more often than the test scripted gets a cancel, and front() is never
        // called on an empty queue.
        if (optionAnswers.empty()) return -1;
        const int a = optionAnswers.front();
        optionAnswers.pop_front();
        return a;
    }
    bool choose_fields(bool showRanges, std::vector<int>& k, std::vector<std::string>& r) override
    {
        ++fieldChoices;
        rangesShown = showRanges;
        // A refusal is still counted in fieldChoices, but k and r keep what the caller had in
        // them.
        if (!fieldsOk) return false;
        k = kinds;
        // Scripted ranges reach the caller only when the run asks for them; otherwise r is
        // emptied, whatever it held before.
        r = showRanges ? ranges : std::vector<std::string>{};
        return true;
    }
    void preset_fields(const std::vector<int>& k, const std::vector<std::string>& r) override
    {
        presetKinds = k;
        presetRanges = r;
    }

    std::deque<int> optionAnswers;  // -1 cancels
    std::vector<std::string> notes;
    std::vector<std::vector<std::string>> offered;
    std::vector<int> preselects;
    bool fieldsOk = true;
    std::vector<int> kinds;
    std::vector<std::string> ranges;
    int fieldChoices = 0;
    bool rangesShown = false;
    // The -1 tells "preset_fields was never called" apart from a preset with an empty list.
    std::vector<int> presetKinds{-1};
    std::vector<std::string> presetRanges;
};

class FakeView : public ConverterView {
public:
    void clear_messages() override { lines.clear(); }
    void add_message(const std::string& line) override { lines.push_back(line); }
    void set_busy(bool b) override { busy = b; }
    Progress& progress() override { return quiet; }

    std::vector<std::string> lines;
    bool busy = false;
    NoProgress quiet;
};

// A converter of one kind whose settings file lies in the temporary folder.
struct RunEnv {
    explicit RunEnv(OutputKind kind) : conv(texts_of(kind), settings, dialogs, view)
    {
        // The suite settings are shared by the whole process, so values from an earlier test must
        // go before this one's settings file is loaded.
        reset_suite_settings();
        SuiteSettings& st = suite_settings();
        st.suiteIni = std::make_unique<IniFile>();
        st.suiteIni->load(dir.file("marvik-ng.ini"));
        settings.iniFound = true;
        settings.assimPath = dir.file("");
        settings.appdataPath = dir.file("");
    }
    // This body runs before the members are destroyed, so the shared settings are reset while the
    // temporary folder object still exists.
    ~RunEnv() { reset_suite_settings(); }

    // A data file below the temporary folder, made with its folders.
    std::string data(const std::string& relPath, const std::string& text)
    {
        std::filesystem::create_directories((dir.path() / relPath).parent_path());
        return dir.write(relPath, text);
    }
    std::vector<std::string> lines(const std::string& relPath) const
    {
        std::string text;
        // The marker keeps an unreadable file distinct from an empty one and shows up in the
        // failure text.
        if (!read_file(dir.file(relPath), text)) return {"<missing>"};
        return split_lines(text);
    }
    bool exists(const std::string& relPath) const { return std::filesystem::exists(dir.path() / relPath); }
    // Every file below the folder except the settings file, relative paths.
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file() && e.path().filename() != "marvik-ng.ini")
                out.push_back(std::filesystem::relative(e.path(), dir.path()).string());
        // Directory iteration has no fixed order; sorting lets tests compare against a literal
        // list.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string ini(const std::string& key) const
    {
        // A fresh IniFile reads what was really saved to disk, not what the shared settings hold
        // in memory.
        IniFile f;
        f.load(dir.file("marvik-ng.ini"));
        return f.read_string("Path", key, "<none>");
    }

    TempDir dir;
    RecordingPrompts prompts;
    FakeDialogs dialogs;
    FakeView view;
    ConverterSettings settings;
    // Declared last because its constructor is given settings, dialogs and view: members are built
    // in declaration order and destroyed in reverse, so conv goes first.
    ColumnConverter conv;
};

}  // namespace marvik::columntools::test
