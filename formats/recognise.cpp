#include "formats/recognise.h"

#include "formats/grids/grid_header.h"
#include "formats/hyd93/hyd93_file.h"
#include "formats/mgd77/mgd77_file.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/shape_reader.h"
#include "formats/xyz/xyz.h"
#include "foundation/strings.h"
#include "foundation/system.h"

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

}  // namespace

std::string content_refusal(const std::string& name, std::string_view bytes)
{
    const std::string ext = lower_extension(name);
    if (bytes.empty()) return "the file is empty";
    if (ext == ".pdf") {
        if (bytes.substr(0, 4) != "%PDF") return "not a PDF";
        // A PDF ends with its end marker, give or take a line end.
        if (bytes.substr(bytes.size() > 1024 ? bytes.size() - 1024 : 0).find("%%EOF") == std::string_view::npos)
            return "the PDF is cut short (no %%EOF at its end)";
        return {};
    }
    mgd77t::Form track;
    const bool isTrack = mgd77t::recognise(name, track);
    const bool isMgd77 = mgd77::recognise(name, mgd77::M77Name::Taken);
    const bool isHeader = ext == ".h77t" || ext == ".h88t" || ext == ".h77";
    if (!isTrack && !isMgd77 && !isHeader) return {};
    const char* const kind = isTrack ? (track == mgd77t::Form::Mgd77t ? "MGD77T data" : "MAG88T data")
                             : isMgd77 ? "MGD77 data"
                                       : "a header";
    if (is_markup(bytes)) return std::string("an HTML page, not ") + kind;
    if (isHeader) return {};
    std::string why = isTrack ? mgd77t::first_line_refusal(first_line(bytes), track)
                              : mgd77::first_line_refusal(first_line(bytes));
    if (!why.empty()) return why;
    if (bytes.back() != '\n' && bytes.back() != '\r') return "its last line is incomplete (the file is cut short)";
    return {};
}

}  // namespace marvik::formats
