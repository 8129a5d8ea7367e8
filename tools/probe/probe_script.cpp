/*
 * Cuts an editing script into lines and words, and overwrites a data file in place for the line
 * that plays another program. Callers take the verb and plain arguments from words, and a value
 * that may hold blanks from rest_of. outside_write gets the raw line too, to quote in its
 * refusals.
 */
#include "probe_script.h"

#include "probe.h"

#include "foundation/textio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marvik::probe {

std::vector<std::string> script_lines(const std::string& script)
{
    // A readable file wins over inline text, and semicolons inside it stay as they are.
    std::string text;
    if (!read_file(script, text)) {
        text = script;
        for (char& c : text)
            if (c == ';') c = '\n';
    }
    return split_lines(text);
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> w;
    std::string cur;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!cur.empty()) w.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) w.push_back(cur);
    return w;
}

std::string rest_of(const std::string& line, std::size_t n)
{
    // p ends on the blank after the nth word, and only that blank is dropped: "edit 5 DATE  x"
    // with n = 3 stops at 11 and gives " x".
    std::size_t p = 0;
    for (std::size_t k = 0; k < n; ++k) {
        p = line.find_first_not_of(" \t", p);
        p = p == std::string::npos ? line.size() : line.find_first_of(" \t", p);
        if (p == std::string::npos) return {};
    }
    return p < line.size() ? line.substr(p + 1) : std::string();
}

void outside_write(const std::string& dataFile, const std::vector<std::string>& w, const std::string& line)
{
    if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "same-time"))
        throw ProbeRefused("outside-write takes a source file and optionally same-time: " + line);
    // Read before the open below empties the target, so an unreadable source leaves the data file
    // as it was.
    std::string bytes;
    if (!read_file(w[1], bytes)) throw ProbeRefused("Cannot read " + w[1] + ": " + line);
    struct stat before {};
    if (::stat(dataFile.c_str(), &before) != 0) throw ProbeRefused("Cannot find " + dataFile + ": " + line);
    const int fd = ::open(dataFile.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) throw ProbeRefused("Cannot write " + dataFile + ": " + line);
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // The times go back after the write, which would itself move them.
    const bool timed = w.size() < 3 || ::futimens(fd, times) == 0;
    // close stands first so that it runs after a failed write too.
    if (::close(fd) != 0 || !ok || !timed) throw ProbeRefused("Cannot write " + dataFile + ": " + line);
}

}  // namespace marvik::probe
