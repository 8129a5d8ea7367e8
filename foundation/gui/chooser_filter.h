// File-chooser filters are written in the suite as pairs of a description
// and its patterns separated by "|" ("Data Files (*.m77t;*.m88t)|*.m77t;*.m88t|
// All Files (*.*)|*.*"); the chooser wants "Data Files (*.m77t *.m88t);;All
// Files (*.*)". A filter without "|" is taken to be in the chooser's form.
#pragma once

#include <string>

namespace marvik {

std::string chooser_filter(const std::string& filter);

}  // namespace marvik
