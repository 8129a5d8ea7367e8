// The Bathyra main window for tests: every dialog answered from what the
// test sets, a settings file of the chosen user role, and the window opened
// at a fixed size, its data file opened through File > Open.
#pragma once

#include "programs/bathyra/window/bathyra_window.h"

#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "map_mouse.h"
#include "mapwindow/tools/plot_options_dialog.h"
#include "read_fixtures.h"
#include "support/dialog_driver.h"
#include "support/isolated_settings.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace marvik::bathyra {

using marvik::test::EnvGuard;
using marvik::test::FakeSystem;
using marvik::test::RecordingPrompts;
using marvik::test::TempDir;

// Every dialog answered from what the test sets; what was asked is kept.
class ScriptedDialogs : public BathyraDialogs {
public:
    bool choose_parameter(const ParameterRequest& r, ParameterAnswer& a) override
    {
        parameterRequests.push_back(r);
        if (parameters.empty()) return false;
        a = parameters.front();
        parameters.pop_front();
        return true;
    }
    bool choose_units(const UnitsRequest& r, UnitsAnswer& a) override
    {
        unitsRequests.push_back(r);
        if (units.empty()) return false;
        a = units.front();
        units.pop_front();
        return true;
    }
    bool show_grid_tool(GridToolState&) override { return true; }
    bool navigation_warning_off() override { return warningOff; }
    bool show_navigation_warning() override
    {
        ++warnings;
        return acceptWarning;
    }
    bool choose_data_format(TdataFormat& chosen) override
    {
        ++formatQuestions;
        if (format == dfNONE) return false;
        chosen = format;
        return true;
    }
    int choose_option(const std::string& note, const std::vector<std::string>&, const std::string&) override
    {
        optionNotes.push_back(note);
        if (options.empty()) return -1;
        const int i = options.front();
        options.pop_front();
        return i;
    }
    bool quality_control(QcInForce& s) override
    {
        if (!qcAnswer) return false;
        s = *qcAnswer;
        return true;
    }
    void set_depth_max_default(std::int32_t m) override { depthMaxDefault = m; }
    void narrow_quality_control_for_role() override { narrowed = true; }
    // The real dialog, shown and answered as a user would.
    bool show_plot_options(TdialogPlotOptions& d) override
    {
        ++plotOptionShows;
        test::open_dialog(d);
        if (acceptPlotOptions) d.buttonOK->click();
        else
            d.reject();
        return d.result() == QDialog::Accepted;
    }
    bool program_preferences(Capacities& c) override
    {
        if (!sizes) return false;
        c = *sizes;
        return true;
    }
    void show_help_page(const std::string& keyword) override { helpPages.push_back(keyword); }
    void show_about(const AboutTexts& t) override { about = t; }

    bool warningOff = false, acceptWarning = true;
    int warnings = 0;
    TdataFormat format = dfNONE;
    int formatQuestions = 0;
    std::deque<int> options;
    std::vector<std::string> optionNotes;
    std::deque<ParameterAnswer> parameters;
    std::vector<ParameterRequest> parameterRequests;
    std::deque<UnitsAnswer> units;
    std::vector<UnitsRequest> unitsRequests;
    std::optional<QcInForce> qcAnswer;
    std::int32_t depthMaxDefault = -1;
    bool narrowed = false;
    bool acceptPlotOptions = true;
    int plotOptionShows = 0;
    std::optional<Capacities> sizes;
    std::vector<std::string> helpPages;
    AboutTexts about;
};

// Twenty soundings 10 m to 200 m deep off 70 W 42 N.
inline std::string soundings()
{
    std::string text;
    for (int i = 0; i < 20; ++i) text += a93("WIN", 42000000 + i * 5000, -70000000 + i * 7000, 100 + i * 100, 711);
    return text;
}

class BathyraWindowTest : public marvik::test::IsolatedSettingsTest {
protected:
    BathyraWindowTest() : IsolatedSettingsTest("Bathyra") { write_ini("user"); }

    void write_ini(const std::string& role)
    {
        write_user_ini("[General]\r\nVERSION=1.0\r\nUSER=" + role + "\r\n[Options]\r\nUSECOAST=NONE\r\n");
    }

    std::unique_ptr<BathyraWindow> window(const std::vector<std::string>& args = {})
    {
        auto w = std::make_unique<BathyraWindow>(dialogs_, args);
        w->resize(700, 560);
        w->show();
        QApplication::processEvents();
        return w;
    }

    // Quality control as the dialog's OK leaves it: `qc` in force.
    void take_quality_control(BathyraWindow& w, const QcInForce& qc)
    {
        dialogs_.qcAnswer = qc;
        w.run_command(Cmd::QualControl);
    }

    // Opens `path` through File > Open.
    void open(BathyraWindow& w, const std::string& path)
    {
        prompts_.fileAnswers.push_back(path);
        w.run_command(Cmd::Open);
        QApplication::processEvents();
    }

    // Types into the edit box of plotted record `index` what `retype` makes
    // of the text the box shows, and stores it, as the map menu's "Edit
    // Record" and "Save Record Changes" do.
    void edit_in_box(BathyraWindow& w, std::int32_t index, const std::function<std::string(const std::string&)>& retype)
    {
        BathyraState& st = w.plotter();
        st.edit.identified(index, 0, 0);
        w.editor().edit_record();
        ASSERT_TRUE(st.edit.box().visible) << prompts_.last_text();
        w.editor().edit_text_changed(retype(st.edit.box().text));
        ASSERT_TRUE(w.editor().save_record_changes()) << prompts_.last_text();
        w.sync_items();
    }
    void edit_in_box(BathyraWindow& w, std::int32_t index, const std::string& text)
    {
        edit_in_box(w, index, [&](const std::string&) { return text; });
    }

    // The plotted index of the record read as number `numread`; 0 for none.
    static std::int32_t plotted_index(const BathyraState& st, std::int32_t numread)
    {
        for (std::int32_t i = 1; i <= st.plotted.counted(); ++i)
            if (st.plotted.numbered(i).numread == numread) return i;
        return 0;
    }

    // "Save Changes to File" from the map menu, the backup kept or not.
    void save_changes(BathyraWindow& w, bool keepBackup)
    {
        w.sync_items();
        ASSERT_TRUE(w.edit_widgets().popupSaveFileChanges->isEnabled());
        prompts_.answers = {keepBackup ? MsgAnswer::Yes : MsgAnswer::No};
        w.edit_widgets().popupSaveFileChanges->trigger();
        QApplication::processEvents();
    }

    static bool on(BathyraWindow& w, Cmd c)
    {
        return w.action(c) ? w.action(c)->isEnabled() : w.button(c)->isEnabled();
    }

    // The mouse on the map picture.
    static QPoint at(BathyraWindow& w, std::int32_t lat, std::int32_t lon) { return mouse::at(w, lat, lon); }
    static void click(BathyraWindow& w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse::click(w, p, mods);
    }
    static void double_click(BathyraWindow& w, QPoint p) { mouse::double_click(w, p); }
    static void move(BathyraWindow& w, QPoint p) { mouse::move(w, p); }
    static QColor pixel(BathyraWindow& w, QPoint p) { return mouse::pixel(w, p); }
    static std::string shown(const QLabel* l) { return l->text().toStdString(); }

    ScriptedDialogs dialogs_;
};

}  // namespace marvik::bathyra
