// Small widget helpers shared by the plot tool dialogs and windows.
#pragma once

#include "mapwindow/core/tools/plot_colours.h"

#include <QColor>
#include <QLineEdit>

namespace marvik {

inline QColor qcolor(TColor c) { return QColor(color_red(c), color_green(c), color_blue(c)); }

// A fixed-width edit known by its control name.
inline QLineEdit* named_edit(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

}  // namespace marvik
