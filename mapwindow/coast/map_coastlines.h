// The coastline and boundary layers of a map window: the Coastlines menu,
// "Import Boundaries", the boundaries list window and the two choice dialogs,
// and the drawing steps the program windows call from their draw_map.
#pragma once

#include "mapwindow/core/coast/coast_layers.h"

#include <memory>

namespace marvik {

class MapWindow;
class TFormBoundsList;
class TdialogChooseCoast;
class TdialogChooseCoastGSHHS;
enum class CoastMenuItem;

class MapCoastlines {
public:
    // Takes over the window's Coastlines menu, its "Import Boundaries" item
    // and the release of the layers at close; reads the coastline folders
    // from the settings.
    explicit MapCoastlines(MapWindow& window);
    ~MapCoastlines();

    CoastLayers& layers() { return layers_; }
    // The boundaries list window, made when first wanted (boundaries
    // imported), not with the map window.
    TFormBoundsList& bounds_list();
    // Shows the boundaries list: beside the map the first time, after that
    // where the user left it (restored when minimised).
    void show_bounds_list();
    // Hides the list window when there is one.
    void hide_bounds_list();
    // The choice dialogs, made on first use; a program window may show them
    // to let the user override the suggestion.
    TdialogChooseCoast& suite_dialog();
    TdialogChooseCoastGSHHS& gshhs_dialog();

    // ------------------------------------------------------------ menu commands
    void coastlines_click(CoastMenuItem item);
    void import_bounds_click();

    // ------------------------------------------------------------ steps of a program window's draw_map
    // Turns the suite or GSHHS source into files for the view and the
    // window's size (before draw_map_setup).
    void resolve_for_view();
    // Draws the source into the pass's bitmap (after draw_map_setup).
    void draw_coastline();
    // Rebuilds the boundary groups for the view and fills the list; false
    // when the boundary file lies outside the view.
    bool draw_import_bounds();
    // The groups' outlines into the pass's bitmap.
    void draw_hilited_bounds();
    // While boundaries are imported: groups, outlines, and the list window
    // shown (restored when minimised), or hidden when nothing is in view.
    void draw_bounds_layer();
    // Toggles the hatching of group `group` on the picture on screen.
    void hilite_imported_polyshape(int group);

    // Check marks of the source items from the source code.
    void sync_source_checks();
    // Releases the boundary shapefile.
    void close_layers();

private:
    bool choose_suite_default();
    bool choose_gshhs_default();
    void redraw_after_coast_click();

    MapWindow& w_;
    CoastLayers layers_;
    std::unique_ptr<TFormBoundsList> boundsList_;
    std::unique_ptr<TdialogChooseCoast> suiteDialog_;
    std::unique_ptr<TdialogChooseCoastGSHHS> gshhsDialog_;
};

}  // namespace marvik
