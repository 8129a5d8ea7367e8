#include <QImage>
#include <QLineEdit>
