// The search results window: the listing, the actions grid of the matching
// surveys with its right-click actions, and the diagnostics log. It shows
// what the search state holds; the actions are carried out by the main
// window through the callbacks.
#pragma once

#include "programs/quarion/engine/quarion_state.h"
#include "programs/quarion/engine/search_results.h"

#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QAction;

namespace marvik::quarion {

// Where the results window (its frame of size `frame`) goes at start: beside
// the main window's frame on the side with room, the right first, level
// with it, narrowed to the room of a side down to resultsMinimumWidth; where
// neither side has that room, 55 pixels below the screen's top at its right
// edge.
inline constexpr int resultsMinimumWidth = 300;
QRect results_window_place(const QRect& beside, const QSize& frame, const QRect& screen);

class TFormSearchResults : public QWidget {
public:
    TFormSearchResults(QuarionState& st, QWidget* parent = nullptr);

    // Rewrites the listing memo, the grid and the diagnostics from the state.
    void show_listing();
    void show_grid();
    void show_diagnostics();
    void show_page(int page);  // 0 listing, 1 actions, 2 diagnostics
    void PageControlSearchResultsChange();
    void buttonCopyClick(bool listing);
    // The popup's opening (item == nullptr) and its items; returns false when
    // the selection was refused.
    bool PopUpActionsItemPopup(const SurveyAction* item);
    void set_status(const std::string& text);
    std::string status() const;
    // Beside the main window's frame `beside` where the screen allows; the
    // window manager frames it as it framed `main`.
    void place_on_screen(const QRect& beside, const QWidget* main = nullptr);

    // Carries out an action on one survey of one platform; the main window
    // installs it.
    std::function<void(SurveyAction, TdataPlatType, int index)> onAction;

    QTabWidget* PageControlSearchResults = nullptr;
    QPlainTextEdit* MemoResults = nullptr;
    QTableWidget* StringGridActions = nullptr;
    QPlainTextEdit* MemoDiagnostics = nullptr;
    QPushButton* buttonCopyListing = nullptr;
    QPushButton* buttonCopyDiagnostics = nullptr;
    QLabel* PanelStatusSearchResults = nullptr;
    QMenu* PopupActions = nullptr;
    int popupRow = 0, popupCol = 0;

private:
    QuarionState& st_;
    TdataPlatType popupPlatform_ = dptNONE;
};

}  // namespace marvik::quarion
