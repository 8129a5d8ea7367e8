#include "formats/recognise.h"

#include "formats/grids/grid_header.h"
#include "formats/hyd93/hyd93_file.h"
#include "formats/mgd77/mgd77_file.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/common/record_stream.h"
#include "formats/shapefile/shape_reader.h"
#include "formats/xyz/xyz.h"
#include "foundation/strings.h"
#include "foundation/staged_files.h"
#include "foundation/system.h"
#include "foundation/textio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace marvik::formats {

std::string lower_extension(const std::string& path)
{
    const std::string name = extract_name(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : lower_ascii(name.substr(dot));
}

TdataFormat recognise_grid(const std::string& path, GridNames names)
{
    const TdataFormat kind = grid_format_from_extension(path);
    if (kind == dfNONE) return dfNONE;
    switch (names) {
    case GridNames::None: return dfNONE;
    case GridNames::BinaryWithHeader:
        if (kind == dfASCIIGRID || lower_extension(path) == ".bin") return dfNONE;
        return binary_grid_header_path(path).empty() ? dfNONE : dfBINARYGRID;
    case GridNames::ByExtension: return kind == dfASCIIGRID ? dfASCIIGRID : dfBINARYGRID;
    }
    return dfNONE;
}

TdataFormat recognise(const std::string& path, const FileKinds& kinds)
{
    // The codecs look at the name only: a folder's dots never count.
    const std::string name = extract_name(path);
    hyd93::Form hyd;
    if (hyd93::recognise(name, hyd)) return hyd == hyd93::Form::Ascii ? dfA93 : dfB93;
    if (mgd77::recognise(name, kinds.m77)) return dfA77;
    mgd77t::Form track;
    if (mgd77t::recognise(name, track)) return track == mgd77t::Form::Mgd77t ? dfM77T : dfM88T;
    if (xyz::recognise(name)) return dfXYZ;
    if (kinds.shapefiles && recognise_shapefile(name)) return dfSHP;
    return recognise_grid(path, kinds.grids);
}

namespace {

// Markup, where data or a header was asked for: a web server's page.
bool is_markup(std::string_view bytes)
{
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

std::string_view first_line(std::string_view bytes) { return bytes.substr(0, bytes.find_first_of("\r\n")); }

// The first and the last bytes of a file (up to `ends` of each) and its
// size; false with the reason when it cannot be read.
bool read_ends(const std::string& path, std::size_t ends, std::string& head, std::string& tail, std::uint64_t& size,
               std::string& why)
{
    std::FILE* f = open_input_file(path);
    if (!f) {
        why = "cannot be read: " + std::string(std::strerror(errno));
        return false;
    }
    head.assign(ends, '\0');
    head.resize(std::fread(head.data(), 1, ends, f));
    bool ok = !std::ferror(f) && std::fseek(f, 0, SEEK_END) == 0;
    const long end = ok ? std::ftell(f) : -1;
    ok = ok && end >= 0;
    size = ok ? static_cast<std::uint64_t>(end) : 0;
    const long from = ok && end > static_cast<long>(ends) ? end - static_cast<long>(ends) : 0;
    if (ok && std::fseek(f, from, SEEK_SET) == 0) {
        tail.assign(static_cast<std::size_t>(end - from), '\0');
        tail.resize(std::fread(tail.data(), 1, tail.size(), f));
        ok = !std::ferror(f);
    } else {
        ok = false;
    }
    std::fclose(f);
    if (!ok) why = "cannot be read: " + std::string(std::strerror(errno ? errno : EIO));
    return ok;
}

// Every record of an MGD77T or MAG88T data file, read as every program
// reads it, is a record of its format, and there are as many as the
// inventory gives.
std::string track_records_refusal(const std::string& path, mgd77t::Form form, const ExpectedContent& expected)
{
    const char* const formName = form == mgd77t::Form::Mgd77t ? "MGD77T" : "MAG88T";
    mgd77t::Reader in;
    if (!in.open(path, form)) return "cannot be read: " + std::string(std::strerror(errno));
    std::int64_t records = 0;
    try {
        while (in.next()) {
            ++records;
            const std::string why = mgd77t::record_refusal(in.line(), form);
            if (!why.empty())
                return "line " + std::to_string(in.line_number()) + " is no " + formName + " record (" + why + ")";
        }
    } catch (const std::exception& e) {
        return message_of(e);
    }
    if (records == 0) return "it holds no records";
    if (expected.records > 0 && records != expected.records)
        return "it holds " + std::to_string(records) + " records where the inventory gives " +
               std::to_string(expected.records);
    return {};
}

// Every line of an MGD77T or MAG88T header file is a title line or a
// survey's header line, and one of them is the survey's.
std::string header_lines_refusal(const std::string& path, const ExpectedContent& expected)
{
    LineReader lines;
    if (!lines.open(path)) return "cannot be read: " + std::string(std::strerror(errno));
    bool listed = false;
    std::string line;
    try {
        while (lines.next(line)) {
            if (is_blank(line) || is_title_line(line)) continue;
            const std::string where = "line " + std::to_string(lines.line_number()) + " is no header line";
            if (line.find('\t') == std::string::npos) return where + " (no TAB-separated fields)";
            const std::string id = trim(line.substr(0, line.find('\t')));
            if (id.empty()) return where + " (no survey id)";
            listed = listed || same_text(id, expected.surveyId);
        }
    } catch (const std::exception& e) {
        return message_of(e);
    }
    if (lines.failed()) return "cannot be read: " + std::string(std::strerror(errno ? errno : EIO));
    if (!expected.surveyId.empty() && !listed) return "it holds no header line of survey " + expected.surveyId;
    return {};
}

}  // namespace

std::string content_refusal(const std::string& name, const std::string& path, const ExpectedContent& expected)
{
    const std::string ext = lower_extension(name);
    std::string head, tail, why;
    std::uint64_t size = 0;
    if (!read_ends(path, 4096, head, tail, size, why)) return why;
    if (size == 0) return "the file is empty";
    if (ext == ".pdf") {
        if (head.substr(0, 4) != "%PDF") return "not a PDF";
        // A PDF ends with its end marker, give or take a line end.
        if (std::string_view(tail).substr(tail.size() > 1024 ? tail.size() - 1024 : 0).find("%%EOF") ==
            std::string_view::npos)
            return "the PDF is cut short (no %%EOF at its end)";
        return {};
    }
    mgd77t::Form track;
    const bool isTrack = mgd77t::recognise(name, track);
    const bool isMgd77 = mgd77::recognise(name, mgd77::M77Name::Taken);
    const bool isHeader = ext == ".h77t" || ext == ".h88t" || ext == ".h77";
    if (!isTrack && !isMgd77 && !isHeader) return {};
    const char* const kind = isTrack   ? (track == mgd77t::Form::Mgd77t ? "MGD77T data" : "MAG88T data")
                             : isMgd77 ? "MGD77 data"
                                       : "a header";
    if (is_markup(head)) return std::string("an HTML page, not ") + kind;
    if (!isHeader) {
        why = isTrack ? mgd77t::first_line_refusal(first_line(head), track)
                      : mgd77::first_line_refusal(first_line(head));
        if (!why.empty()) return why;
    }
    // A server that hangs up without having said the length leaves a file
    // that ends mid-line.
    if (tail.back() != '\n' && tail.back() != '\r') return "its last line is incomplete (the file is cut short)";
    if (isTrack) return track_records_refusal(path, track, expected);
    if (isHeader && ext != ".h77") return header_lines_refusal(path, expected);
    return {};
}

}  // namespace marvik::formats
