// Geometry, track thinning, Carter's tables, depth units and carto codes.
// Subcommands that take a stream of items read one per line from standard
// input and answer one line each.
#include "probe.h"

#include "formats/carter/carter_tables.h"
#include "formats/cartocodes/cartocodes.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/textio.h"
#include "foundation/thinning.h"

#include <iterator>
#include <sstream>

namespace marvik::probe {

namespace {

// The blank-separated words of each non-empty line of standard input.
std::vector<std::vector<std::string>> input_lines(std::istream& in)
{
    // The stream is read to its end before anything is split, so a command fed from standard input
    // gives no answer until that input is closed. Blank lines are dropped further down and get no
    // answer line.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : split_lines(all)) {
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        if (!w.empty()) out.push_back(std::move(w));
    }
    return out;
}

// A refusal is thrown from inside the callers' loops, so answers for earlier input lines may
// already have been written when a later word turns out to be bad.
double number(const std::string& s, const char* what)
{
    double v = 0;
    if (!parse_double(s, v)) throw ProbeRefused(std::string(what) + " is not a number: " + s);
    return v;
}

std::int32_t integer(const std::string& s, const char* what)
{
    std::int32_t v = 0;
    if (!parse_int(s, v)) throw ProbeRefused(std::string(what) + " is not an integer: " + s);
    return v;
}

// The count must match exactly; surplus words are refused just like missing ones.
void need_words(const std::vector<std::string>& w, std::size_t n, const char* form)
{
    if (w.size() != n) throw ProbeRefused(std::string("input line is not '") + form + "'");
}

TdataUnits unit(const std::string& s)
{
    if (s == "m") return duMETERS;
    if (s == "ft") return duFEET;
    if (s == "fm") return duFATHOMS;
    throw ProbeRefused("unit is not m, ft or fm: " + s);
}

// Optional leading --dateline, then four coordinates.
struct DistanceArgs {
    bool dateline = false;
    // Not initialised here: distance_args either fills all four or throws, so build this struct
    // through it.
    double lat1, lon1, lat2, lon2;
};
// The option counts only in first place. With it i is 1 and five arguments are needed, without it
// i is 0 and four are. "1 2 3 4 --dateline" has five arguments but i is 0, so it is refused.
// Negative coordinates are no trouble, since no other leading dash is looked for.
DistanceArgs distance_args(const Args& a, const std::string& usage)
{
    DistanceArgs d;
    std::size_t i = 0;
    if (!a.empty() && a[0] == "--dateline") {
        d.dateline = true;
        i = 1;
    }
    if (a.size() != i + 4) throw ProbeRefused("usage: marvik-probe " + usage);
    d.lat1 = number(a[i], "LAT1");
    d.lon1 = number(a[i + 1], "LON1");
    d.lat2 = number(a[i + 2], "LAT2");
    d.lon2 = number(a[i + 3], "LON2");
    return d;
}

}  // namespace

// stdin "lat lon uncorrected_m" -> "ok corrected_m note" (note only when set).
static Register carterCommand("carter", "carter DIR  (stdin: lat lon uncorrected_depth_m)", [](const Args& a) {
    need(a, 1, "carter DIR");
    const auto lines = input_lines(std::cin);
    CarterTables tables;
    try {
        tables.open_carter_tables(a[0]);
    } catch (const MyException& e) {
        // The table reader's own exception is turned into a refusal that keeps its text and adds
        // the folder.
        throw ProbeRefused(std::string(e.what()) + "\ncannot open Carter's tables in " + a[0]);
    }
    for (const auto& w : lines) {
        need_words(w, 3, "lat lon uncorrected_depth_m");
        std::int32_t unc = 0;
        // Depths go to the correction as whole tenths of a metre, with ties to the even digit:
        // 1234.25 m gives 12342.5 and so 12342. The result comes back in tenths as well, hence the
        // division by 10.0 when printing.
        if (!round_half_even(number(w[2], "depth") * 10.0, unc)) throw ProbeRefused("depth out of range: " + w[2]);
        std::int32_t corr = 0;
        std::string note;
        const bool ok = tables.carter_correct_depth(unc, corr, note, number(w[0], "lat"), number(w[1], "lon"));
        // A depth the tables do not correct is answered with a leading 0 and the loop goes on, so
        // each non-empty input line keeps its own output line.
        std::cout << (ok ? 1 : 0) << ' ' << format_fixed(corr / 10.0, 1) << (note.empty() ? "" : " " + note) << '\n';
    }
    tables.close_carter_tables();
    return 0;
});

static Register unitsCommand("units", "units VALUE FROM TO  (m, ft, fm)", [](const Args& a) {
    need(a, 3, "units VALUE FROM TO");
    // VALUE is read as an integer, unlike the depths of the carter command, and the units must be
    // written exactly as m, ft or fm.
    out("value", convert_depth_units(integer(a[0], "VALUE"), unit(a[1]), unit(a[2])));
    return 0;
});

static Register cartoCommand("carto", "carto DIR CODE...", [](const Args& a) {
    need(a, 2, "carto DIR CODE...");
    // The table is given the address of this object, so it is declared first and thereby destroyed
    // last.
    BoxWarnings told;  // a file that cannot be read is told on stderr
    CartoCodeTable table(a[0], &told);
    for (std::size_t i = 1; i < a.size(); ++i) {
        const std::int32_t code = integer(a[i], "CODE");
        // Checked before the narrowing cast: 40000 would otherwise wrap to -25536 and look up
        // another code.
        if (code < -32768 || code > 32767) throw ProbeRefused("CODE out of range: " + a[i]);
        std::string type, desc;
        table.carto_feature_name(static_cast<std::int16_t>(code), type, desc);
        std::cout << "code=" << code << " type=" << type << " desc=" << desc << '\n';
    }
    return 0;
});

// FILE: vertex lines "lat lon" in micro-degrees; a vertex east of 180 degrees
// makes it a 0..360 polygon. stdin points -> 1 inside, 0 outside.
static Register inpolyCommand("inpoly", "inpoly FILE  (stdin: lat lon in micro-degrees)", [](const Args& a) {
    need(a, 1, "inpoly FILE");
    std::string text;
    if (!read_file(a[0], text)) throw ProbeRefused("cannot read " + a[0]);
    std::istringstream file(text);
    std::vector<TlatlonPoint> poly;
    bool zero360 = false;
    for (const auto& w : input_lines(file)) {
        need_words(w, 2, "lat lon");
        poly.push_back({integer(w[0], "lat"), integer(w[1], "lon")});
        // One vertex is enough, and later ones cannot switch it back. The comparison is strict, so
        // a vertex at exactly 180 degrees leaves the polygon in the -180..180 form.
        zero360 = zero360 || poly.back().lon > deg180;
    }
    for (const auto& w : input_lines(std::cin)) {
        need_words(w, 2, "lat lon");
        // Longitudes are passed on as typed, not shifted to the polygon's range here; zero360
        // tells the test which form the polygon has.
        std::cout << (point_in_polygon(integer(w[0], "lat"), integer(w[1], "lon"), poly, zero360) ? 1 : 0) << '\n';
    }
    return 0;
});

static Register gcdistCommand("gcdist", "gcdist [--dateline] LAT1 LON1 LAT2 LON2", [](const Args& a) {
    const DistanceArgs d = distance_args(a, "gcdist [--dateline] LAT1 LON1 LAT2 LON2");
    out("metres", format_fixed(great_circle_distance_m(d.dateline, d.lat1, d.lon1, d.lat2, d.lon2), 3));
    return 0;
});

static Register flatdistCommand("flatdist", "flatdist [--dateline] LAT1 LON1 LAT2 LON2", [](const Args& a) {
    const DistanceArgs d = distance_args(a, "flatdist [--dateline] LAT1 LON1 LAT2 LON2");
    // This function answers in nautical miles, unlike the great-circle one, so the factor 1852
    // brings both commands to metres: 0.5 becomes 926.000.
    out("metres", format_fixed(flat_distance_nm(d.dateline, d.lat1, d.lon1, d.lat2, d.lon2) * 1852.0, 3));
    return 0;
});

// stdin "x y" points of one track (tags 1, 2, ...) -> the emitted "tag x y".
static Register thinCommand("thin", "thin TOL MAXLEN  (stdin: x y)", [](const Args& a) {
    need(a, 2, "thin TOL MAXLEN");
    const double tol = number(a[0], "TOL");
    const double maxLen = number(a[1], "MAXLEN");
    TrackThinner thinner;
    // Passed to every call and changed by it, so it must live outside the loop together with the
    // thinner; -1 is the value before the first point.
    std::int32_t state = -1;
    std::int32_t tag = 0;
    for (const auto& w : input_lines(std::cin)) {
        need_words(w, 2, "x y");
        double ox = 0, oy = 0;
        std::int32_t otag = 0;
        // Tags number the non-blank input lines from 1. The thinner reports the emitted point
        // through ox, oy and otag, and those are printed instead of the point just read, so the
        // output tag tells which input point was kept.
        thinner.thin_track_point(++tag, ox, oy, number(w[0], "x"), number(w[1], "y"), otag, tol, maxLen, state);
        // Only a state of 1 after the call means that a point came out; otherwise ox, oy and otag
        // are ignored.
        if (state == 1) std::cout << otag << ' ' << format_general(ox) << ' ' << format_general(oy) << '\n';
    }
    return 0;
});

}  // namespace marvik::probe
