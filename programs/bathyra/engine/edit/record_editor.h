// The map side of identify and record editing: what a click on the map or
// on the point label does, and the editing commands of the map's right-click
// menu (edit, save record changes, delete, undo, create, add, interpolate,
// cancel). It tells the state's EditState what happened, which keeps the
// label, the edit box, the status line and the menu items; the window
// shows them and passes the mouse and the menu choices in. Widget-free: drawing the record pointers,
// redrawing and the option dialog go through EditHost, every message through
// the prompt service.
#pragma once

#include "mapwindow/core/view/map_state.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/edit/click_tools.h"
#include "programs/bathyra/engine/plot/plot_pass.h"
#include "programs/bathyra/engine/plot/profiles.h"

#include <string>
#include <vector>

namespace marvik {
class CartoCodeTable;
}

namespace marvik::bathyra {

struct PolygonMenu;

class EditHost {
public:
    virtual ~EditHost() = default;
    virtual MapState& map() = 0;
    // Draws a record pointer ("mark", "delete", "add", "undo", "seed",
    // "interpolate") on the map picture; drawing it again takes it off.
    virtual void draw_pointer(int x, int y, const std::string& type, int size) = 0;
    // Draws a plotted record on the map picture as the plot draws it (an
    // edited record with its new value) and keeps its pixel in it.
    virtual void draw_record(TplottedRecord&) {}
    virtual bool redraw(TuserMapType reason) = 0;
    // The option dialog: the index chosen, or -1 for Cancel.
    virtual int choose_option(const std::string& note, const std::vector<std::string>& items,
                              const std::string& helpKeyword) = 0;
    // Height in pixels of the point label showing `text`.
    virtual int label_height(const std::string&) { return 0; }
    // The map's view commands back on after a cancel.
    virtual void enable_view_items() {}
    // Picking a profile ends; the profile command becomes available again.
    virtual void end_profile_picking() {}
    // Ctrl-release on the point label: the profile pick of the shown record.
    virtual void accept_profile_point() {}
    virtual CartoCodeTable* carto() { return nullptr; }
};

struct ClickKeys {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// The captions of the map menu's delete, undo and save items: in polygon
// mode they serve the polygons.
struct PopupCaptions {
    std::string deleteItem, undoItem, saveItem;
};
PopupCaptions popup_captions(const BathyraState& state);

class RecordEditor {
public:
    RecordEditor(BathyraState& state, EditHost& host) : st_(state), host_(host) {}

    // A left click on the map that is not polygon entry; `fromLabel` for the
    // Alt-click re-run that reveals the next record under the same spot.
    void map_click(int x, int y, ClickKeys keys, bool fromLabel = false);
    // The button released on the point label (after a press that started
    // a drag unless Alt was held).
    void label_released(ClickKeys keys);

    // Finds the record under (x, y) that `revealIndex` asks for and builds
    // its label text; true when one was identified.
    bool identify_point(int x, int y, std::string& text);

    // Map menu commands.
    void edit_record();
    bool save_record_changes();
    void delete_command();
    bool undo_command();
    void create_record();
    bool add_this_record();
    void hide_labels();  // "Cancel / Remove Labels"
    void start_interpolation();
    bool save_interpolated();
    // The edit box's text changed.
    void edit_text_changed(const std::string& text);
    // A change in the edit box waits for "Save Record Changes": the user
    // says whether it is saved or dropped before the map takes a click or
    // a mode.
    void settle_record_change();

    // View > "Plotted Data Information".
    void show_plotted_data_info();

    // A plot pass has filled the plotted records again.
    void after_plot(const PlotOutcome& outcome);
    // Which editing items the data format and the user role offer, at the
    // end of every File command.
    void set_edit_menu_items(const std::string& userRole);
    // In polygon mode the delete, undo and save items serve the polygons.
    void set_polygon_menu(const PolygonMenu& menu);
    // "Activate Polygon Mode": no record editing, no armed click and no
    // profile picking while polygons are drawn; the status says how. False
    // when there is no data file (nothing changes).
    bool selection_mode_entered();
    // The profile command: picking its start begins, the label, the edit
    // box and the armed clicks go (a change in the box is saved or dropped
    // first, as the user answers). False when no profile can be picked now.
    bool profile_started(const ProfileData& profiles);
    // The Ctrl-release on the label: the identified record offered as the
    // profile's start or end; the status line takes the result's text.
    ProfilePickResult pick_profile_point();
    // Polygon mode is off again: the status says what a click on the map
    // does now, no label, edit box or armed click stays, and "Save Changes
    // to File" is offered when changes wait.
    void selection_mode_left();

private:
    void place_new_record(int x, int y);
    void pick_seed(int x, int y, bool lastSeed);
    // Where the label showing `text` goes for a click at (x, y).
    LabelPlace label_place(int x, int y, const std::string& text);
    void open_edit_box();
    void pointer_at_record(std::int32_t index, const char* type);
    bool polygon_mode() const;
    // Seeding given up as Cancel gives it up: its entries go, the map redraws.
    void give_up_seeding();
    // Another tool of the editor armed: a profile being picked ends as
    // Cancel ends it, its menu items and the view's back.
    void end_profile_picking();
    MapToolSlot& tools() { return host_.map().tools; }
    bool seeding() { return tools().find<SeedingTool>() != nullptr; }

    BathyraState& st_;
    EditHost& host_;
};

}  // namespace marvik::bathyra
