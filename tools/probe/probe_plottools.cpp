/*
 * Registers four subcommands that turn text arguments into calls on the contour, colour and grid
 * header code and print what comes back. Each handler checks the argument count first, converts
 * its text, prints its results and returns 0; bad input leaves by throwing ProbeRefused instead.
 * The handlers share the small conversion and naming helpers but no state, so a run works on fresh
 * locals.
 */
#include "probe.h"
#include "probe_names.h"

#include "foundation/numtext.h"
#include "formats/grids/grid_header.h"
#include "formats/grids/grid_rows.h"
#include "mapwindow/core/tools/plot_colours.h"

#include <charconv>

namespace marvik::probe {

namespace {

int int_arg(const std::string& text)
{
    std::int32_t v = 0;
    if (!parse_int(text, v)) throw ProbeRefused("not a whole number: " + text);
    return v;
}

// Shortest text that reads back as the same double.
std::string full_precision(double v)
{
    // The shortest round-trip form of a double needs at most 24 characters, as in
    // -2.2250738585072014e-308, so the buffer cannot run out and r.ec needs no test.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating null, so the length has to come from r.ptr.
    return std::string(buf, r.ptr);
}

std::string format_name(TdataFormat f) { return member_name(data_format_names(), f); }

const char* layout_name(TgridLayout v)
{
    // Indexed directly by the enumerator's value, so the names must stay in the enum's order from
    // 0 and v must be one of them: value 2 prints glBIL.
    static const char* const names[] = {"glNONE", "glNONBANDED", "glBIL", "glBIP", "glBSQ"};
    return names[v];
}

const char* number_type_name(TnumberType v)
{
    // The same indexing rule holds here: a type inserted into the enum needs its name at the same
    // place, or later types print wrongly.
    static const char* const names[] = {"ntNONE", "ntASCII", "ntUINT", "ntUINT1", "ntUINT2",  "ntUINT4", "ntINT",
                                        "ntINT1", "ntINT2",  "ntINT4", "ntFLOAT", "ntFLOAT4", "ntFLOAT8"};
    return names[v];
}

const char* byte_order_name(TbyteOrder v)
{
    static const char* const names[] = {"boNONE", "boNOENDIAN", "boLITTLEENDIAN", "boBIGENDIAN", "boASCIIENDIAN"};
    return names[v];
}

std::string units_name(TdataUnits v) { return member_name(data_units_names(), v); }

}  // namespace

static Register scaleCommand("scale", "scale MIN MAX [--id]  (tenths of the unit)", [](const Args& a) {
    need(a, 2, "scale MIN MAX [--id]");
    // --id is looked for in the third place only; without it the contours are computed with id
    // false.
    bool id = a.size() > 2 && a[2] == "--id";
    ContourRange r = compute_contours(int_arg(a[0]), int_arg(a[1]), id);
    out("interval", r.interval);
    out("start", r.start);
    out("end", r.end);
    out("count", r.count);
    return 0;
});

static Register coloursCommand("colours", "colours landsea|blue|all MIN MAX  (tenths of the unit)", [](const Args& a) {
    need(a, 3, "colours landsea|blue|all MIN MAX");
    ColorSchemeKind scheme;
    if (a[0] == "landsea") scheme = ColorSchemeKind::LandSea;
    else if (a[0] == "blue")
        scheme = ColorSchemeKind::Blue;
    else if (a[0] == "all")
        scheme = ColorSchemeKind::AllColors;
    else
        throw ProbeRefused("scheme must be landsea, blue or all: " + a[0]);
    PlotOptionsState s;
    s.plotMinValue = int_arg(a[1]);
    s.plotMaxValue = int_arg(a[2]);
    // Works from the minimum and maximum just stored in s and sets the colour count, so it must
    // run after them and before the count is tested.
    apply_contours(s);
    // Tested before the table is filled, so k below stays under maxColorClasses; a count equal to
    // the limit still passes.
    if (s.colorCount > maxColorClasses) throw ProbeRefused("more than 256 colour classes");
    HsvPreset p = scheme_preset(scheme);
    s.startHue = p.startHue;
    s.endHue = p.endHue;
    s.colorSaturation = p.saturation;
    s.colorLuminance = p.luminance;
    fill_color_table(s, scheme);
    out("count", s.colorCount);
    for (int k = 0; k < s.colorCount; ++k) {
        TColor c = s.colorTable[k];
        std::cout << k << ' ' << color_red(c) << ' ' << color_green(c) << ' ' << color_blue(c) << '\n';
    }
    return 0;
});

static Register hsvCommand("hsv", "hsv H S V", [](const Args& a) {
    need(a, 3, "hsv H S V");
    int h = int_arg(a[0]), s = int_arg(a[1]), v = int_arg(a[2]);
    if (h < 0 || h > 360 || s < 0 || s > 100 || v < 0 || v > 100)
        throw ProbeRefused("hue must be 0..360, saturation and value 0..100");
    TColor c = hsvToColor(h, s, v);
    std::cout << color_red(c) << ' ' << color_green(c) << ' ' << color_blue(c) << '\n';
    return 0;
});

static Register gridHeaderCommand("grid-header", "grid-header FILE", [](const Args& a) {
    need(a, 1, "grid-header FILE");
    GridFileInfo st;
    st.gridPathName = a[0];
    st.gridDataFormat = grid_format_from_extension(a[0]);
    // The format comes from the file name alone, so a wrong extension is refused before the file
    // is read.
    if (st.gridDataFormat == dfNONE) throw ProbeRefused("not a grid file extension (.asc, .bil, .bin, .flt): " + a[0]);
    try {
        read_grid_info(st);
    } catch (const std::exception& e) {
        // Turns a read failure into a refusal with a fixed heading on the first line and the
        // reason below it.
        throw ProbeRefused(std::string("ERROR in grid get_info routine\n") + message_of(e));
    }
    const TheaderGRID& h = st.currentGridHeader;
    out("LAYOUT", layout_name(h.LAYOUT));
    out("NBANDS", h.NBANDS);
    out("Numcols", h.Numcols);
    out("Numrows", h.Numrows);
    // Cell sizes and edges use the round-trip form, so a difference in the last digit shows in the
    // output.
    out("CellsizeLat", full_precision(h.CellsizeLat));
    out("CellsizeLon", full_precision(h.CellsizeLon));
    out("NoData_Value", grid_no_data_text(h.NoData_Value));
    out("BANDROWBYTES", h.BANDROWBYTES);
    out("TOTALROWBYTES", h.TOTALROWBYTES);
    out("BANDGAPBYTES", h.BANDGAPBYTES);
    out("Min_Value", h.Min_Value);
    out("Max_Value", h.Max_Value);
    out("NumberType", number_type_name(h.NumberType));
    out("ByteOrder", byte_order_name(h.ByteOrder));
    out("Cell_Reg", h.Cell_Reg);
    out("CellsizeLat_Secs", h.CellsizeLat_Secs);
    out("CellsizeLon_Secs", h.CellsizeLon_Secs);
    out("Num_Headrecs", h.Num_Headrecs);
    out("SKIPBYTES", h.SKIPBYTES);
    out("Zunits", units_name(h.Zunits));
    out("TopLatDD", full_precision(h.TopLatDD));
    out("BottomLatDD", full_precision(h.BottomLatDD));
    out("LeftLonDD", full_precision(h.LeftLonDD));
    out("RightLonDD", full_precision(h.RightLonDD));
    out("Grid_Limits", std::to_string(h.Grid_Limits.top) + "," + std::to_string(h.Grid_Limits.bottom) + "," +
                           std::to_string(h.Grid_Limits.left) + "," + std::to_string(h.Grid_Limits.right));
    out("format", format_name(st.gridDataFormat));
    return 0;
});

}  // namespace marvik::probe
