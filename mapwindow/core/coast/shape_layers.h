// Shapefile layers of the map: the common opening routine with its error
// box, the coastline shapefile drawer (GSHHS shorelines, WDB2 rivers and
// borders, imported coastline shapefiles) and the imported polygon
// boundaries with their groups for the boundaries list. The files are read
// through formats/shapefile/shape_reader.h.
#pragma once

#include "formats/shapefile/shape_reader.h"
#include "foundation/records.h"
#include "mapwindow/core/coast/coast_painter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

// Opens `path` into `out` as Shapefile::open does. False for a file without
// shapes (closed again, no message, `noShapes` set) and for a file that
// cannot be opened or read (beep and "Shape File Open/Access Error: " box).
bool open_shapefile(Shapefile& out, bool addZField, const std::string& path);

// The box for the null shapes met in one pass over a file (a read, a draw,
// an export): shown at the first only. Null shapes are what deleted features
// leave, and a file may hold thousands; a box each would ask for thousands
// of OKs before the pass could end.
class NullShapeNote {
public:
    explicit NullShapeNote(std::string text) : text_(std::move(text)) {}
    void found();

private:
    std::string text_;
    bool shown_ = false;
};

// Draws the open coastline shapefile for the view in `color` (pen width 1,
// copy mode). Lines along latitude -90 (the closing edge of Antarctica),
// along the 0 and 180 meridian seams and across the date line are left out.
// Raises MyException when a shape cannot be read.
void draw_shape_coast(const Shapefile& file, Colour color, const Tlimits& view, CoastPainter& painter);

// ---------------------------------------------------------------- imported boundaries

struct BoundsLayer {
    bool imported = false;
    std::string file;
    Shapefile shp;
    std::vector<TpolyShape> groups;  // visible polygons grouped by equal attribute values
    std::vector<std::string> lines;  // one list line per group
    std::string header;              // the field names line of the list
    int visibleShapes = 0;
};

// The header line of the boundaries list: each field name cut and padded to
// its width, followed by one space.
std::string bounds_header_line(const Shapefile& file);

// Opens a boundary shapefile for the layer. True when it is a polygon
// shapefile (the layer is then active, its header built); a file of another
// type shows the Stop! message and is closed.
bool import_bounds_file(BoundsLayer& layer, const std::string& path);
// Closes the boundary shapefile and ends the layer.
void close_bounds(BoundsLayer& layer);

// Rebuilds the groups and list lines for the view. False, with the Note:
// message and empty groups, when the file lies outside the view.
bool build_bounds_groups(BoundsLayer& layer, const Tlimits& view);
// Draws every group's polygons as open outlines (pen width 3, copy mode).
void draw_hilited_bounds(const BoundsLayer& layer, Colour color, const Tlimits& view, CoastPainter& painter);
// Toggles the hatching of group `group`: every part of its polygons as a
// hatched polygon with an inverting pen, so a second call removes it.
void hilite_imported_polyshape(const BoundsLayer& layer, int group, const Tlimits& view, CoastPainter& painter);

}  // namespace marvik
