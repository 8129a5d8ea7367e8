// The script of the editing subcommands (edit, trakora-edit): its lines and
// the words of a line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace marvik::probe {

// SCRIPT is a file of lines, or the lines themselves separated by ";".
std::vector<std::string> script_lines(const std::string& script);
// The words of a line, split at blanks and TABs.
std::vector<std::string> words(const std::string& line);
// The text of a line after its first `n` words, as typed.
std::string rest_of(const std::string& line, std::size_t n);

}  // namespace marvik::probe
