/*
 * Runs GMT, GDAL and Ghostscript programs through run_command and turns the text they print into
 * the structs the tests compare. The MGD77 helpers first build a copy of the cruise file in a
 * temporary home, where GMT can find it by id, while the GDAL and Ghostscript helpers work on the
 * caller's paths directly. Where a result struct has a `run` member, the caller must check its
 * status: a failed tool raises no error here, and values whose lines were not printed keep their
 * defaults.
 */
#include "reference_tools.h"

#include "temp_dir.h"

#include "formats/mgd77t/m77t_records.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <cstdio>
#include <sstream>

namespace fs = std::filesystem;

namespace marvik::test {

namespace {

// A file that cannot be opened reads as an empty string. Binary mode keeps every byte, carriage
// returns included, which matters where the bytes are laid out again for GMT.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Accepts both LF and CRLF endings. Empty lines inside the text are kept, but a final line break
// adds no extra line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Empty fields are kept so that columns stay in their places: "1\t\t3" gives "1", "" and "3". An
// empty line gives one empty field, not none.
std::vector<std::string> split_tabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// With position 0, rfind can match only at the very start, so the rest of the line is not
// searched.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// GMT's messages that tell of a fault ("mgd77list [ERROR]: ...",
// "[WARNING]") and GDAL's ("Warning 1: ...", "ERROR 4: ...").
std::vector<std::string> complaints_in(const std::string& err)
{
    std::vector<std::string> found;
    for (const std::string& line : lines_of(err))
        if (line.find("ERROR") != std::string::npos || line.find("Warning") != std::string::npos ||
            line.find("WARNING") != std::string::npos || line.find("Error") != std::string::npos)
            found.push_back(line);
    return found;
}

// Runs a GMT mgd77 program in a fresh folder it treats as its MGD77 home and
// data folder; the cruise file goes in as `name`, the cruise id (its stem)
// is the program's first argument.
CommandResult run_in_fresh_home(const std::string& program, const std::string& name, const std::string& bytes,
                                const std::string& option)
{
    TempDir home;
    // The paths file names the fresh folder itself, so a lookup by cruise id ends at the copy
    // written below.
    home.write("mgd77_paths.txt", home.path().string() + "\n");
    home.write(name, bytes);
    const std::string id = fs::path(name).stem().string();
    // HOME is redirected as well as MGD77_HOME, so GMT settings in the home folder of the user
    // running the tests do not affect the output.
    return run_command({"gmt", program, id, option},
                       {"MGD77_HOME=" + home.path().string(), "HOME=" + home.path().string()}, {},
                       home.path().string());
}

Mgd77List list_in_fresh_home(const std::string& name, const std::string& bytes, const std::string& columns)
{
    Mgd77List l;
    l.run = run_in_fresh_home("mgd77list", name, bytes, "-F" + columns);
    // Blank lines are dropped here because split_tabs would turn each into a row with a single
    // empty field.
    for (const std::string& line : lines_of(l.run.out))
        if (!line.empty()) l.rows.push_back(split_tabs(line));
    return l;
}

// mgd77info -Mf prints "ID   Item_Name : value", one item a line.
Mgd77Info info_in_fresh_home(const std::string& name, const std::string& bytes)
{
    Mgd77Info info;
    info.run = run_in_fresh_home("mgd77info", name, bytes, "-Mf");
    for (const std::string& line : lines_of(info.run.out)) {
        // The first " : " separates name from value, so a value that holds " : " itself stays
        // whole. Lines without it are not items.
        const std::size_t colon = line.find(" : ");
        if (colon == std::string::npos) continue;
        // The name is the last word before the colon. For "X Port : Rio", colon is 6 and start is
        // 1, so the item is the 4 characters from 2, "Port", and the value begins at 9. With no
        // blank before the name, npos + 1 wraps to 0 and the name starts the line.
        const std::size_t start = line.find_last_of(' ', colon - 1);
        const std::string item = line.substr(start + 1, colon - start - 1);
        std::string value = line.substr(colon + 3);
        const std::size_t a = value.find_first_not_of(' '), b = value.find_last_not_of(' ');
        // A value of blanks only is stored as an empty string, so the item is still present in the
        // map. If an item is printed twice, the later value replaces the earlier.
        value = a == std::string::npos ? std::string() : value.substr(a, b - a + 1);
        info.items[item] = value;
    }
    return info;
}

std::string cruise_id_of(const std::string& path) { return fs::path(path).stem().string(); }

// The MGD77T header and data records of our files as one file laid out as
// GMT reads it.
std::string gmt_m77t_bytes(const std::string& m77t, const std::string& h77t)
{
    const std::string id = cruise_id_of(m77t);
    std::string header;
    if (!h77t.empty()) {
        // The header goes in unchanged and the data follows directly, so its last line must
        // already end in a line break to stay apart from the first record.
        header = slurp(h77t);
    } else {
        header = h77t_title_line() + "\r\n" + id + "\r\n";
    }
    std::string data;
    DataLineKinds kinds;
    // lines_of removes any carriage return and "\r\n" is put back, so the records end alike
    // whichever line ending the data file uses.
    for (const std::string& line : lines_of(slurp(m77t)))
        if (!kinds.no_record(line)) data += line + "\r\n";
    return header + data;
}

}  // namespace

bool missing_checks_allowed()
{
    // Only the exact value "1" opts out; unset, empty, "0" or "true" all keep the checks
    // compulsory.
    const char* v = std::getenv("MARVIK_ALLOW_MISSING_CHECKS");
    return v && std::string(v) == "1";
}

std::string missing_check_note(const std::string& what)
{
    return what + (missing_checks_allowed() ? " (skipped: MARVIK_ALLOW_MISSING_CHECKS=1)"
                                            : " (a run without this check does not pass; "
                                              "MARVIK_ALLOW_MISSING_CHECKS=1 skips it on a developer's machine)");
}

bool tool_installed(const std::string& program)
{
    // Searches PATH without starting the program. An unset PATH falls back to the two usual
    // folders, and empty entries are passed over.
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

Mgd77List mgd77list_m77t(const std::string& m77t, const std::string& h77t, const std::string& columns)
{
    return list_in_fresh_home(cruise_id_of(m77t) + ".m77t", gmt_m77t_bytes(m77t, h77t), columns);
}

Mgd77List mgd77list_mgd77(const std::string& a77, const std::string& h77, const std::string& columns)
{
    // The header cards come first and the records follow with nothing between them, so the `.h77`
    // must end with its own line break.
    return list_in_fresh_home(cruise_id_of(a77) + ".mgd77", slurp(h77) + slurp(a77), columns);
}

Mgd77Info mgd77info_m77t(const std::string& m77t, const std::string& h77t)
{
    return info_in_fresh_home(cruise_id_of(m77t) + ".m77t", gmt_m77t_bytes(m77t, h77t));
}

Mgd77Info mgd77info_mgd77(const std::string& a77, const std::string& h77)
{
    return info_in_fresh_home(cruise_id_of(a77) + ".mgd77", slurp(h77) + slurp(a77));
}

Mgd77Info mgd77info_as_is(const std::string& file)
{
    // The file keeps its own name, since its stem becomes the cruise id and its extension tells
    // GMT the format.
    return info_in_fresh_home(fs::path(file).filename().string(), slurp(file));
}

Mgd77List mgd77list_as_is(const std::string& file, const std::string& columns)
{
    return list_in_fresh_home(fs::path(file).filename().string(), slurp(file), columns);
}

Mgd77List mgd77list_saved(const std::string& kind, const std::string& file, const std::string& bytes,
                          const std::string& h77, const std::string& columns)
{
    // This kind reads the data from `file` and ignores `bytes` and `h77`; the empty header path
    // makes gmt_m77t_bytes write the minimal header. The other kinds use `bytes` and leave `file`
    // unread, and any kind not named here is treated as "mgd77".
    if (kind == "m77t") return mgd77list_m77t(file, "", columns);
    if (kind == "m77t-as-is") return list_in_fresh_home("TEST0001.m77t", bytes, columns);
    return list_in_fresh_home("TEST0001.mgd77", h77 + bytes, columns);
}

OgrLayer ogrinfo(const std::string& shp)
{
    OgrLayer layer;
    layer.run = run_command({"ogrinfo", "-ro", "-al", shp});
    layer.complaints = complaints_in(layer.run.err);
    // Splits the output in two: field definitions are collected only before the first OGRFeature
    // line, and indented lines count as feature content only after it.
    bool inFeature = false;
    static const std::regex fieldDefinition(R"(\S+: (String|Real|Integer|Integer64|Date) \(.*)");
    for (const std::string& line : lines_of(layer.run.out)) {
        if (starts_with(line, "Feature Count: ")) {
            layer.featureCount = std::stol(line.substr(15));
        } else if (starts_with(line, "Geometry: ")) {
            layer.geometryType = line.substr(10);
        } else if (starts_with(line, "OGRFeature(")) {
            // The new entry must exist before the indented lines that follow, because they are
            // stored in features.back().
            layer.features.emplace_back();
            inFeature = true;
        } else if (inFeature && starts_with(line, "  ")) {
            // "  NAME (Type) = value", or the geometry's WKT.
            std::size_t open = line.find(" ("), eq = line.find(") = ");
            // For "  DEPTH (Real) = 12.5", open is 7 and eq is 13, which gives the name "DEPTH"
            // and the value "12.5". A line such as "  POINT (1 2)" has no ") = " and is kept as
            // the geometry.
            if (open != std::string::npos && eq != std::string::npos && open < eq)
                layer.features.back().fields[line.substr(2, open - 2)] = line.substr(eq + 4);
            else
                layer.features.back().geometry = line.substr(2);
        } else if (!inFeature && std::regex_match(line, fieldDefinition)) {
            layer.fieldDefinitions.push_back(line);
        }
    }
    return layer;
}

GdalGrid gdalinfo(const std::string& grid)
{
    GdalGrid g;
    g.run = run_command({"gdalinfo", grid});
    g.complaints = complaints_in(g.run.err);
    for (const std::string& line : lines_of(g.run.out)) {
        if (starts_with(line, "Size is ")) {
            std::sscanf(line.c_str(), "Size is %d, %d", &g.columns, &g.rows);
        } else if (starts_with(line, "Origin = (")) {
            std::sscanf(line.c_str(), "Origin = (%lf,%lf)", &g.originX, &g.originY);
        } else if (starts_with(line, "Pixel Size = (")) {
            std::sscanf(line.c_str(), "Pixel Size = (%lf,%lf)", &g.pixelX, &g.pixelY);
        } else if (line.find("NoData Value=") != std::string::npos) {
            // Found anywhere in the line because gdalinfo indents it under its band. With several
            // bands the last one's value remains, whereas bandType comes from band 1 alone.
            g.noData = line.substr(line.find("NoData Value=") + 13);
        } else if (starts_with(line, "Band 1 ")) {
            std::size_t t = line.find("Type=");
            // Takes the text between "Type=" and the next comma, so "Type=Float32,
            // ColorInterp=Gray" gives "Float32". Without a comma the length is huge and substr
            // stops at the end of the line.
            if (t != std::string::npos) g.bandType = line.substr(t + 5, line.find(',', t) - t - 5);
        }
    }
    return g;
}

GdalStats gdalinfo_stats(const std::string& grid)
{
    GdalStats g;
    // With PAM off, GDAL neither reads nor writes the .aux.xml file beside the grid, so the
    // statistics cannot come from an earlier run.
    g.run = run_command({"gdalinfo", "--config", "GDAL_PAM_ENABLED", "NO", "-stats", grid});
    int columns = -1, rows = -1;
    double validPercent = -1;
    for (const std::string& line : lines_of(g.run.out)) {
        std::string text = line;
        while (!text.empty() && text.front() == ' ') text.erase(0, 1);
        if (starts_with(text, "Size is ")) std::sscanf(text.c_str(), "Size is %d, %d", &columns, &rows);
        else if (starts_with(text, "NoData Value="))
            g.noData = text.substr(13);
        else if (starts_with(text, "Minimum="))
            std::sscanf(text.c_str(), "Minimum=%lf, Maximum=%lf", &g.minimum, &g.maximum);
        else if (starts_with(text, "STATISTICS_VALID_PERCENT="))
            validPercent = std::stod(text.substr(25));
    }
    // Turns the printed percentage back into a count: 40 columns, 25 rows and 99.5 percent give
    // 995 cells. If the size or the percentage was not printed, validCells stays -1.
    if (columns > 0 && rows > 0 && validPercent >= 0) g.validCells = std::lround(validPercent / 100.0 * columns * rows);
    return g;
}

std::vector<GdalXyzCell> gdal_xyz_cells(const std::string& grid, const std::string& xyzPath)
{
    std::vector<GdalXyzCell> cells;
    const CommandResult r = run_command({"gdal_translate", "-q", "-of", "XYZ", grid, xyzPath});
    // A failed translation returns no cells, so callers should check the number of cells before
    // comparing values. The XYZ file stays at xyzPath, which the caller owns.
    if (r.status != 0) return cells;
    std::istringstream in(slurp(xyzPath));
    GdalXyzCell c;
    while (in >> c.x >> c.y >> c.value) cells.push_back(c);
    return cells;
}

std::string gdal_cell(const std::string& grid, int column, int row)
{
    CommandResult r = run_command({"gdallocationinfo", "-valonly", grid, std::to_string(column), std::to_string(row)});
    std::vector<std::string> lines = lines_of(r.out);
    // On failure the tool's error text comes back in angle brackets, so a comparison with an
    // expected value fails and shows the reason.
    return r.status == 0 && !lines.empty() ? lines.front() : "<" + r.err + ">";
}

GhostscriptRead ghostscript(const std::string& ps)
{
    GhostscriptRead g;
    g.run = run_command({"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=bbox", ps});
    // The bbox device reports on standard error, not standard output. It prints one box per page,
    // so for several pages the last one is kept, without its "%%HiResBoundingBox: " prefix.
    for (const std::string& line : lines_of(g.run.err))
        if (starts_with(line, "%%HiResBoundingBox: ")) g.boundingBox = line.substr(20);
    if (g.run.status != 0) return g;
    CommandResult text = run_command(
        {"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=txtwrite", "-sOutputFile=-", ps});
    g.text = text.out;
    // A failure of the second pass replaces the first pass's result, so run.status is 0 only when
    // both passes succeeded.
    if (text.status != 0) g.run = text;
    return g;
}

std::string prj_epsg(const std::string& prjPath)
{
    if (!tool_installed("gdalsrsinfo")) return "(no gdalsrsinfo)";
    const std::string out = run_command({"gdalsrsinfo", "-o", "epsg", prjPath}).out;
    const std::size_t a = out.find_first_not_of(" \r\n");
    const std::size_t b = out.find_last_not_of(" \r\n");
    // Output of line breaks and blanks alone gives an empty string, the answer for a projection
    // that was not recognised.
    return a == std::string::npos ? std::string() : out.substr(a, b - a + 1);
}

GmtConverted gmt_mgd77convert(const std::string& id, const std::string& bytes, const std::string& formats)
{
    auto extension = [](char f) -> std::string {
        switch (f) {
        case 'a': return ".mgd77";
        case 'c': return ".nc";
        case 'm': return ".m77t";
        default: return ".dat";
        }
    };
    GmtConverted g;
    // At least a source and one target format are needed; otherwise nothing runs, and run.status
    // keeps its default of -1.
    if (formats.size() < 2) return g;
    TempDir home;
    home.write("mgd77_paths.txt", home.path().string() + "\n");
    home.write(id + extension(formats[0]), bytes);
    // For "aca", the first step turns ID.mgd77 into ID.nc and the second writes ID.mgd77 anew from
    // it. The input has been removed by then, so the bytes read at the end are GMT's own.
    for (std::size_t i = 1; i < formats.size(); ++i) {
        const std::string from = home.file(id + extension(formats[i - 1]));
        g.run = run_command({"gmt", "mgd77convert", id, std::string("-F") + formats[i - 1],
                             std::string("-T") + formats[i]},
                            {"MGD77_HOME=" + home.path().string(), "HOME=" + home.path().string()}, {},
                            home.path().string());
        if (g.run.status != 0) return g;
        // The next step reads what this one wrote, not the file before it.
        fs::remove(from);
    }
    g.bytes = slurp(home.file(id + extension(formats.back())));
    return g;
}

}  // namespace marvik::test
