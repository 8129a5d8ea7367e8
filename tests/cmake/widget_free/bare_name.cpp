#include <QImage>
#  include <QLineEdit>
