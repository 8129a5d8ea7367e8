// The sounding plotter's selection polygons: the map editors' model with
// polygons that take effect when the file is saved (until then the user may
// take them back without a record having changed), within the room of the
// plotter's flat polygon store, and where the polygon being drawn shows on
// the screen. The rules of entry, drawing and the file are in polygons.h.
#pragma once

#include "mapwindow/core/editing/selection_polygons.h"

namespace marvik::bathyra {

class SoundingPolygons : public editing::SelectionPolygons {
public:
    SoundingPolygons() : SelectionPolygons(editing::PolygonEffect::atSave, editing::flatStorePolygons)
    {
        set_entry(editing::PolygonEntry::noFile);
    }

    // The pixels of the first and last vertex of the polygon being drawn,
    // and where its rubber band ends.
    struct ScreenMarks {
        int firstX = 0, firstY = 0, lastX = 0, lastY = 0, rubberX = 0, rubberY = 0;
    };
    ScreenMarks screen;
};

}  // namespace marvik::bathyra
