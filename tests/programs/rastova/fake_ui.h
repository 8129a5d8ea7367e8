// Rastova's dialogs and progress stood in by answers a test sets: the
// grid-header dialog answers as a user who confirms the input header and
// then picks a window and a number type for the output.
#pragma once

#include "programs/rastova/engine/rastova_commands.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace marvik::rastova::test {

class FakeUi : public RastovaUi {
public:
    explicit FakeUi(RastovaState& s) : s_(s) {}

    // Answers; std::nullopt cancels.
    std::deque<std::optional<TdataFormat>> formats;
    bool inputOk = true;
    bool outputOk = true;
    std::optional<GridWindow> window;  // default: the whole grid
    std::string numberType;            // default: the input's
    std::optional<GridOutOptions> options;
    int cancelAtRow = 0;  // presses Cancel when the loop reports this row (0: never)

    // What the commands did.
    int formatQuestions = 0;
    std::vector<GridDialogMode> toolModes;
    std::vector<std::string> statuses;
    std::vector<bool> cancelStates;
    int progressRows = -1;

    bool choose_grid_format(TdataFormat& chosen) override
    {
        ++formatQuestions;
        if (formats.empty() || !formats.front()) {
            if (!formats.empty()) formats.pop_front();
            return false;
        }
        chosen = *formats.front();
        formats.pop_front();
        return true;
    }
    bool show_grid_tool(GridToolState& grid) override
    {
        toolModes.push_back(grid.GridHeaderDialogMode);
        if (grid.GridHeaderDialogMode != GridDialogMode::OutputGrid) return inputOk;
        if (!outputOk) return false;
        const TheaderGRID& in = grid.currentGridHeader;
        GridWindow w = window.value_or(GridWindow{0, in.Numrows - 1, 0, in.Numcols - 1});
        GridToolEdits edits = window_edits(in, w,
                                           numberType.empty() ? grid_number_type_item(in.NumberType) : numberType);
        return grid_tool_ok(grid, edits).accepted;
    }
    bool show_out_options(GridOutOptions& o) override
    {
        if (!options) return false;
        o = *options;
        return true;
    }
    void set_status(const std::string& text) override { statuses.push_back(text); }
    void set_cancel_enabled(bool enabled) override { cancelStates.push_back(enabled); }
    Progress& start_progress(int rows) override
    {
        progressRows = rows;
        progress_.rows = rows;
        progress_.cancelAtRow = cancelAtRow;
        return progress_;
    }

private:
    struct RowProgress final : Progress {
        explicit RowProgress(RastovaState& s) : s(s) {}
        bool step(double fraction) override
        {
            if (cancelAtRow > 0 && static_cast<int>(fraction * rows + 0.5) >= cancelAtRow)
                s.translateCancelRequest = true;
            return true;
        }
        RastovaState& s;
        int rows = 0, cancelAtRow = 0;
    };
    RastovaState& s_;
    RowProgress progress_{s_};
};

}  // namespace marvik::rastova::test
