// The mouse on a map window's picture, as the tests of Bathyra's map drive
// it: positions to pixels, clicks, pointer moves and the double-click in the
// order the system delivers it.
#pragma once

#include "mapwindow/view/map_window.h"

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QTest>

#include <cstdint>

namespace marvik::bathyra::mouse {

inline QPoint at(MapWindow& w, std::int32_t lat, std::int32_t lon)
{
    return {w.state().lon_to_x(lon), w.state().lat_to_y(lat)};
}

inline void click(MapWindow& w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::mouseClick(w.imageMap(), Qt::LeftButton, mods, p);
    QApplication::processEvents();
}

// Press, release, double-click, release.
inline void double_click(MapWindow& w, QPoint p)
{
    QTest::mousePress(w.imageMap(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(w.imageMap(), Qt::LeftButton, Qt::NoModifier, p);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), w.imageMap()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.imageMap(), &dbl);
    QTest::mouseRelease(w.imageMap(), Qt::LeftButton, Qt::NoModifier, p);
    QApplication::processEvents();
}

// The pointer moved over the picture with no button held.
inline void move(MapWindow& w, QPoint p)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w.imageMap()->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w.imageMap(), &e);
    QApplication::processEvents();
}

inline QColor pixel(MapWindow& w, QPoint p) { return QColor(w.imageMap()->picture().pixel(p)); }

}  // namespace marvik::bathyra::mouse
