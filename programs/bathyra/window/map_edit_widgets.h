// The widgets of identify and record editing on Bathyra's map: the point
// label (aqua, draggable; Alt-release reveals the next hidden record,
// Ctrl-release picks a profile point), the one-line record edit box above
// it, the editing items of the map's right-click menu and the "mark" and
// other record pointers on the picture. A thin layer over RecordEditor: the
// mouse and the menu go in, and `sync` shows the editor's state.
#pragma once

#include "programs/bathyra/engine/edit/record_editor.h"

#include <QLabel>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;

namespace marvik {
class MapWindow;
class CartoCodeTable;
}  // namespace marvik

namespace marvik::bathyra {

struct PolygonMenu;

// The label over the map picture; it reports the mouse to its owner.
class PointLabel : public QLabel {
public:
    explicit PointLabel(QWidget* parent);
    std::function<void(bool altHeld)> onPress;
    std::function<void(QPoint delta)> onDrag;
    std::function<void(Qt::KeyboardModifiers mods)> onRelease;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPoint anchor_;
    bool pressed_ = false;
};

class MapEditWidgets : public EditHost {
public:
    MapEditWidgets(MapWindow& window, BathyraState& state);
    ~MapEditWidgets() override;
    MapEditWidgets(const MapEditWidgets&) = delete;
    MapEditWidgets& operator=(const MapEditWidgets&) = delete;

    RecordEditor& editor() { return editor_; }

    // What the program window supplies.
    std::function<bool(TuserMapType)> redrawMap;
    // The option dialog: the index chosen, or -1 for Cancel.
    std::function<int(const std::string& note, const std::vector<std::string>& items, const std::string& help)>
        chooseOption;
    std::function<void()> acceptProfilePoint;  // Ctrl-release on the label
    std::function<void()> endProfilePicking;   // Cancel / Remove Labels while picking
    std::function<void()> saveChangesToFile;   // the popup's "Save Changes to File"
    std::function<void()> enableViewItems;     // the program's own and the base's view items
    std::function<void()> synced;              // after `sync`: controls of other widgets follow the state
    CartoCodeTable* cartoTable = nullptr;

    // A left press on the map that polygon entry did not take.
    void map_left_down(int x, int y, Qt::KeyboardModifiers mods);
    // After a plot pass and after every command: the widgets show the state.
    void after_plot(const PlotOutcome& outcome);
    void sync();
    // In polygon mode the delete, undo and save items serve the polygons.
    void apply_polygon_menu(const PolygonMenu& menu);

    // EditHost
    MapState& map() override;
    void draw_pointer(int x, int y, const std::string& type, int size) override;
    void draw_record(TplottedRecord& record) override;
    bool redraw(TuserMapType reason) override;
    int choose_option(const std::string& note, const std::vector<std::string>& items,
                      const std::string& helpKeyword) override;
    int label_height(const std::string& text) override;
    void enable_view_items() override;
    void end_profile_picking() override;
    void accept_profile_point() override;
    CartoCodeTable* carto() override { return cartoTable; }

    PointLabel* labelSounding = nullptr;
    QLineEdit* editRecord = nullptr;
    QAction* popupEditRec = nullptr;
    QAction* popupSaveRec = nullptr;
    QAction* popupDeleteRec = nullptr;
    QAction* popupUndoRec = nullptr;
    QAction* popupCreateRec = nullptr;
    QAction* popupInterpRecs = nullptr;
    QAction* popupSaveInterp = nullptr;
    QAction* popupAddRec = nullptr;
    QAction* popupSaveFileChanges = nullptr;
    QAction* popupHideLabel = nullptr;
    QAction* labelRevealHidden = nullptr;  // the label's right-click menu: next hidden point

private:
    // Runs a command and shows what it changed.
    void run(const std::function<void()>& command);
    void label_released(Qt::KeyboardModifiers mods);
    void place_edit_box();

    MapWindow& window_;
    BathyraState& st_;
    RecordEditor editor_;
    bool dragging_ = false;
    bool handCursor_ = false;
    std::string shownStatus_;
};

}  // namespace marvik::bathyra
