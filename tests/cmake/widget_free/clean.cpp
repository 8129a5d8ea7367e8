// Qt Gui and the C++ library only: allowed in a widget-free library.
#include <QImage>
#include <qaction.h>
#include "plain.h"
#include <string>
