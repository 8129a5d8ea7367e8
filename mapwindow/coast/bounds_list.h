// The "Polygon Boundaries" tool window beside the map: one line per group of
// imported boundary polygons with their attribute values, the field names
// above. The user highlights the selected groups on the map (a toggle that
// hatches them, and un-hatches them when pressed again) or copies the whole
// list to the clipboard.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace marvik {

class MapProgramWindow;

class TFormBoundsList : public QWidget {
public:
    explicit TFormBoundsList(QWidget* parent = nullptr);

    // The program window that toggles the highlights (the callback contract).
    void set_program_window(MapProgramWindow* program) { program_ = program; }

    // The field-name line above the list.
    void set_field_header(const std::string& header);
    // Enables and clears the list, puts the highlight button up and fills
    // the list with the group lines in order.
    void fill(const std::vector<std::string>& lines);
    // The whole list as text, one line per list line.
    std::string list_text() const;

    QLabel* statusBarFields = nullptr;
    QListWidget* ListBoxBounds = nullptr;
    QWidget* panelSpeedButtons = nullptr;
    QToolButton* sbuttonHighlightSelected = nullptr;
    QToolButton* sbuttonCopyAll = nullptr;
    QPushButton* buttonHelp = nullptr;

    // A close by the map program; any other close request (the close box)
    // only minimises the window.
    bool close_from_program();

    void sbuttonHighlightSelectedClick();
    void sbuttonCopyAllClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    MapProgramWindow* program_ = nullptr;
    bool programClosing_ = false;
};

}  // namespace marvik
