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

// The script line "outside-write SOURCE [same-time]": another program writes
// the bytes of SOURCE over the open data file `dataFile` in place (the same
// file, new contents); with same-time it then puts the file's modification
// time back as it was. Raises ProbeRefused for a bad line or a failed write.
void outside_write(const std::string& dataFile, const std::vector<std::string>& w, const std::string& line);

}  // namespace marvik::probe
