// The state of one map: the view, the projection of the picture on screen,
// the current mouse tool and the layer colours. One object per program,
// owned by the map window and shared by the base window, the program window
// and the drawing code of the layers; nothing of it lives in globals.
//
// Coordinates: latitudes and longitudes are integer micro-degrees; x and y
// are pixels of the map image, offsets included. The transforms below work
// on the picture of the last frame setup, so mouse handling, identify and
// pointers see what is on screen.
#pragma once

#include "foundation/geometry.h"
#include "foundation/records.h"
#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_tool.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

inline constexpr std::int32_t deg90 = 90000000;  // with deg180 and deg360 of geometry.h

// The whole world from -180 to 180, and from 0 to 360.
Tlimits world_limits_180();
Tlimits world_limits_360();

struct MapState {
    MapState();

    // ------------------------------------------------------------ views
    Tlimits mapLimits;                     // the current view
    Tlimits worldLimits;                   // a fixed world view for the program windows
    Tlimits origLimits;                    // extent of the opened data; set by the program window
    Tlimits newLimits;                     // the candidate a view command builds
    Tlimits undoLimits;                    // the view before the last view command
    TlimitsStyle lastDrawnStyle = lsNONE;  // lsNONE: no map on screen

    // ------------------------------------------------------------ projection of the last setup
    double mapScale = 1.0;  // pixels per micro-degree, both axes
    int mapOffsetX = 0;     // frame's left edge in the image (= mapMargin)
    int mapOffsetY = 0;     // frame's top edge in the image (= mapMargin)
    int mapMargin = 0;      // label margin: text width of "99N" + 20
    int labelHeight = 0;    // text height of "99N"
    // The view's limits in degrees as the last setup stored them; the minute
    // transforms use these.
    double topDeg = 90.0, bottomDeg = -90.0, leftDeg = -180.0, rightDeg = 180.0;
    // Size of the map image of the last setup.
    int imageWidth = 0;
    int imageHeight = 0;

    // ------------------------------------------------------------ modes
    std::uint8_t latLonFormat = 2;  // 1 decimal degrees, 2 degrees minutes seconds
    // The mouse tool of the map (zoom box, Move Plot, distance or a
    // program's own mode) and whether the view used the press in hand.
    MapToolSlot tools;
    // The located-position marker is on the map.
    bool locateActive = false;
    // The next frame setup asks where to place the image (one redraw only).
    bool moveImageArmed = false;
    TlimitsStyle sizeState = lsNONE;
    bool inSizeMove = false;
    std::string mapDebugText;

    int anchorX = 0, anchorY = 0;
    int rubberX = 0, rubberY = 0;
    int mouseDownX = 0, mouseDownY = 0;
    double distanceTotal = 0.0;  // nautical miles
    std::int32_t locatedLat = 0, locatedLon = 0;

    // ------------------------------------------------------------ colours
    Colour mapBackColor = clWhite;   // the four margins
    Colour coastColor = clGray;      // suite and ASCII coastlines, other shapefiles
    Colour shorelineColor = clGray;  // GSHHS shorelines
    Colour riverColor = clBlue;      // WDB2 rivers
    Colour borderColor = clRed;      // WDB2 political borders
    Colour boundsColor = clLime;     // imported boundaries

    // ------------------------------------------------------------ layers
    std::uint8_t coastType = 0;  // 0 none, 1-4 suite files, 5 GSHHS/WDB2, 10 shapefiles, 11+ ASCII
    std::vector<std::string> coastFileList;
    std::string useCoastSetting;  // [Options] USECOAST as read at creation
    bool boundsImported = false;
    bool formCreateDone = false;

    // ------------------------------------------------------------ transforms
    // x = (lon - left) x scale rounded + offset; in a 0..360 view a negative
    // lon is shifted by 360 degrees first. Results saturate to 32 bits, so a
    // deep zoom never wraps a far point onto the picture.
    int lon_to_x(std::int32_t lon) const;
    int lat_to_y(std::int32_t lat) const;
    int lon_to_x_trunc(std::int32_t lon) const;
    int lat_to_y_trunc(std::int32_t lat) const;
    int lon_deg_to_x(double lonDeg) const;
    int lat_deg_to_y(double latDeg) const;
    int lon_min_to_x(int minutes) const;
    int lat_min_to_y(int minutes) const;
    // Longitudes above 180 degrees come back less 360 degrees; the raw form
    // keeps 0..360 values.
    std::int32_t x_to_lon(int x) const;
    std::int32_t x_to_lon_raw(int x) const;
    std::int32_t y_to_lat(int y) const;
    double x_to_lon_deg(int x) const;
    double y_to_lat_deg(int y) const;
};

// Rounds half to even and saturates to the 32-bit range (NaN gives 0).
std::int32_t saturate_round(double v);

// Micro-degrees to degrees, minutes and hundredths of seconds, each carrying
// the sign of the value: -12,500,000 gives -12, -30, 0.
void mdeg2degminhsec(std::int32_t mdeg, std::int16_t& deg, std::int16_t& min, std::int16_t& hsec);
// The reverse; the three parts are expected to carry the same sign.
void degminhsec2mdeg(std::int16_t deg, std::int16_t min, std::int16_t hsec, std::int32_t& mdeg);

}  // namespace marvik
