// File-name parts the converter builds its output and header names from.
#pragma once

#include "foundation/system.h"

#include <string>

namespace marvik::convira {

// The file's name without folder and extension.
inline std::string stem_of(const std::string& path) { return strip_extension(path); }
// The whole path without the extension ("/data/a.b93" -> "/data/a").
inline std::string without_extension(const std::string& path) { return extract_dir(path) + strip_extension(path); }
// The extension with its dot, empty for none.
inline std::string extension_of(const std::string& path) { return path.substr(without_extension(path).size()); }

}  // namespace marvik::convira
