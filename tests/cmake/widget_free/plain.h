#pragma once
#include <QColor>
#include <vector>
