// Qt's own pictures for a few standard icons (the menu bar's extension
// arrow, the OK tick of the converters' GO button) without Qt's image format
// search. Qt reads an icon file by asking every image format plugin whether
// it can read it, which loads the GIF, ICO and JPEG plugins and libjpeg at
// the start of a program only to learn that a PNG file is PNG; these icons
// read the same files as PNG and only at the size they are drawn at.
#pragma once

#include <QIcon>
#include <QStyle>

namespace marvik {

// The icon `base` gives for `picture`, drawn alike: the quick one when `base`
// takes it from Qt's own PNG files (no icon theme, left to right, the Fusion
// or Windows style, a screen of one pixel per point), else base's own.
QIcon builtin_standard_icon(const QStyle& base, QStyle::StandardPixmap picture);

// Puts a style in front of the application's style that gives its icons
// through builtin_standard_icon and everything else as that style does.
// Call once the application exists, before the first widget.
void use_builtin_standard_icons();

}  // namespace marvik
