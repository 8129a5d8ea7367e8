// Independent views of output files through the field's own tools, when they
// are installed.
#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace marvik::test {

// What GDAL makes of a .prj file: "EPSG:4326" for geographic WGS 84; empty
// when it cannot tell; "(no gdalsrsinfo)" when the tool is not installed.
inline std::string prj_epsg(const std::string& prjPath)
{
    if (std::system("command -v gdalsrsinfo >/dev/null 2>&1") != 0) return "(no gdalsrsinfo)";
    const std::string cmd = "gdalsrsinfo -o epsg '" + prjPath + "' 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 256> buf{};
        while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) out += buf.data();
        ::pclose(p);
    }
    const std::size_t a = out.find_first_not_of(" \r\n");
    const std::size_t b = out.find_last_not_of(" \r\n");
    return a == std::string::npos ? std::string() : out.substr(a, b - a + 1);
}

}  // namespace marvik::test
