#include <string>
#include <QtWidgets/QWidget>
