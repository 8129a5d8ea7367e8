// The map view on the command line: `view` prints the projection of a view
// in a plot area and converts positions and pixels; `render` draws the map
// of a view (frame, graticule, labels, margins and any registered layers)
// through the map window's own drawing pass into a PNG file.
#include "probe.h"
#include "probe_render.h"

#include "foundation/numtext.h"
#include "mapwindow/core/view/map_drawing.h"
#include "mapwindow/core/view/map_frame.h"
#include "mapwindow/core/view/map_state.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <memory>

namespace marvik::probe {

// The list lives inside the function, so it is built on first use and a layer can be added from
// another file's static initialiser whatever order those run in. The render command keeps pointers
// to its elements, so nothing may add a layer while that command runs.
std::vector<RenderLayer>& render_layers()
{
    static std::vector<RenderLayer> layers;
    return layers;
}

// Text measuring needs the platform's fonts: a headless application.
void ensure_gui()
{
    // Qt allows one application object per process, so later calls find it and return.
    if (QGuiApplication::instance()) return;
    // A platform already named in the environment is kept. The variable must be set before the
    // application is constructed, because Qt reads it then.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these must
    // not be locals that end with the call.
    static int argc = 1;
    static char name[] = "marvik-probe";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it among the static
    // destructors would run after Qt's own globals are gone.
    new QGuiApplication(argc, argv);
}

// The refusal names the argument through `what`, so callers pass a word the user can match to the
// command line.
std::int32_t int_arg(const std::string& text, const std::string& what)
{
    std::int32_t v = 0;
    if (!parse_int(text, v)) throw ProbeRefused(what + " is not a whole number: '" + text + "'");
    return v;
}

Tlimits parse_view(const std::string& text)
{
    // Splits at each comma and keeps empty pieces, so "90,-90,,180" still gives four parts, the
    // third of them empty. The last piece is pushed before the loop ends.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4 && parts.size() != 5)
        throw ProbeRefused("--view wants T,B,L,R[,360] in micro-degrees: '" + text + "'");
    // The fifth part is compared as text, so only the exact characters "360" pass; it works as a
    // flag and not as a number.
    if (parts.size() == 5 && parts[4] != "360") throw ProbeRefused("--view: the fifth part may only be 360");
    Tlimits v;
    v.style = lsZOOMED;
    v.top = int_arg(parts[0], "top");
    v.bottom = int_arg(parts[1], "bottom");
    v.left = int_arg(parts[2], "left");
    v.right = int_arg(parts[3], "right");
    v.zero360 = parts.size() == 5;
    // The style is derived from the limits. A full -180 to 180 view or a full 0 to 360 view gets
    // its world style and all others stay zoomed. A view from 0 to deg360 without the fifth part
    // also stays lsZOOMED, since that case needs zero360.
    if (v == world_limits_180() ||
        (v.top == deg90 && v.bottom == -deg90 && v.left == -deg180 && v.right == deg180 && !v.zero360))
        v.style = lsWORLD180180;
    else if (v.top == deg90 && v.bottom == -deg90 && v.left == 0 && v.right == deg360 && v.zero360)
        v.style = lsWORLD0360;
    return v;
}

// Splits at the first x, so "800x600" gives width 800 and height 600. Both sides must lie from 1
// to 20000, ends included.
PlotArea parse_size(const std::string& text)
{
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) throw ProbeRefused("--size wants WxH: '" + text + "'");
    PlotArea a;
    a.width = int_arg(text.substr(0, x), "width");
    a.height = int_arg(text.substr(x + 1), "height");
    if (a.width < 1 || a.height < 1 || a.width > 20000 || a.height > 20000)
        throw ProbeRefused("--size out of range: '" + text + "'");
    return a;
}

// The projection of `view` in `area` as the map window's setup makes it.
MapState laid_out(const Tlimits& view, const PlotArea& area)
{
    ensure_gui();
    MapState s;
    s.mapLimits = view;
    MapDrawing d(s);
    // The labels are measured before layout_frame reads s.mapMargin; the drawing works on the same
    // state s. This step needs the application made by ensure_gui.
    d.measure_labels();
    FrameLayout f = layout_frame(view, area, s.mapMargin);
    // Nothing is written back to the state from a failed layout, as apply_layout runs only after
    // this test.
    if (!f.ok) throw ProbeRefused("draw_draw_map_setup " + f.error);
    apply_layout(s, f);
    return s;
}

namespace {

// Must stay above viewCommand: statics in one file are built from top to bottom, and the
// registration reads this string.
const std::string viewUsage = "view --view T,B,L,R[,360] --size WxH [--ll LAT LON]... [--xy X Y]...";

Register viewCommand("view", viewUsage, [](const Args& a) {
    std::string view, size;
    struct Point {
        bool ll;
        std::string p, q;
    };
    // Points are collected first and converted after the whole line is read, so --ll and --xy may
    // come before --view and --size. Results are printed in the order given.
    std::vector<Point> points;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Checks that n more arguments follow position i, which it sees by reference. With four
        // arguments and i at 2, value(1) passes and value(2) is refused.
        auto value = [&](std::size_t n) {
            if (i + n >= a.size()) throw ProbeRefused("usage: marvik-probe " + viewUsage);
        };
        if (a[i] == "--view") {
            value(1);
            view = a[++i];
        } else if (a[i] == "--size") {
            value(1);
            size = a[++i];
        } else if (a[i] == "--ll" || a[i] == "--xy") {
            value(2);
            // The two values are taken without a look at their first character, so negative
            // coordinates work. The index moves only after all three reads.
            points.push_back({a[i] == "--ll", a[i + 1], a[i + 2]});
            i += 2;
        } else
            throw ProbeRefused("unknown option " + a[i] + "; usage: marvik-probe " + viewUsage);
    }
    if (view.empty() || size.empty()) throw ProbeRefused("usage: marvik-probe " + viewUsage);
    MapState s = laid_out(parse_view(view), parse_size(size));
    out("scale", format_general(s.mapScale, 15));
    out("offx", s.mapOffsetX);
    out("offy", s.mapOffsetY);
    for (const auto& p : points) {
        if (p.ll) {
            std::int32_t lat = int_arg(p.p, "latitude"), lon = int_arg(p.q, "longitude");
            // Input is latitude then longitude, but output is x then y, so the longitude is
            // converted first. The --xy branch swaps the order in the same way.
            out("x", s.lon_to_x(lon));
            out("y", s.lat_to_y(lat));
        } else {
            std::int32_t x = int_arg(p.p, "x"), y = int_arg(p.q, "y");
            out("lat", s.y_to_lat(y));
            out("lon", s.x_to_lon(x));
        }
    }
    return 0;
});

// Built at each call, so it includes the layers registered by then.
std::string render_usage()
{
    std::string u = "render --view T,B,L,R[,360] --size WxH --out FILE.png";
    for (const auto& l : render_layers()) u += " " + l.usage;
    return u;
}

// The fixed text stands in for the layer options here, because this line runs during static
// initialisation, when layers from other files may not be in the list yet.
Register renderCommand("render", "render --view T,B,L,R[,360] --size WxH --out FILE.png [LAYER OPTIONS]",
                       [](const Args& a) {
                           std::string view, size, file;
                           // Each entry pairs a layer with its own values. Drawing waits until all
                           // options are read, because it needs the finished view, size and frame.
                           std::vector<std::pair<const RenderLayer*, Args>> layers;
                           for (std::size_t i = 0; i < a.size(); ++i) {
                               auto value = [&](std::size_t n) {
                                   if (i + n >= a.size()) throw ProbeRefused("usage: marvik-probe " + render_usage());
                               };
                               if (a[i] == "--view") {
                                   value(1);
                                   view = a[++i];
                                   continue;
                               }
                               if (a[i] == "--size") {
                                   value(1);
                                   size = a[++i];
                                   continue;
                               }
                               if (a[i] == "--out") {
                                   value(1);
                                   file = a[++i];
                                   continue;
                               }
                               const RenderLayer* layer = nullptr;
                               // The search does not stop at a match, so if two layers share an
                               // option the later registered one is used.
                               for (const auto& l : render_layers())
                                   if (l.option == a[i]) layer = &l;
                               if (!layer)
                                   throw ProbeRefused("unknown option " + a[i] + "; usage: marvik-probe " +
                                                      render_usage());
                               std::size_t n = static_cast<std::size_t>(layer->argCount);
                               // A negative count means one or more values, up to the next
                               // argument that starts with "--". For "--pts a b --out", n stops at
                               // 2. A value such as -5 has a single dash and is still taken.
                               if (layer->argCount < 0) {
                                   n = 0;
                                   while (i + n + 1 < a.size() && a[i + n + 1].rfind("--", 0) != 0) ++n;
                                   if (n == 0) throw ProbeRefused("usage: marvik-probe " + render_usage());
                               }
                               value(n);
                               layers.emplace_back(layer, Args(a.begin() + static_cast<long>(i) + 1,
                                                               a.begin() + static_cast<long>(i + n) + 1));
                               i += n;
                           }
                           if (view.empty() || size.empty() || file.empty())
                               throw ProbeRefused("usage: marvik-probe " + render_usage());
                           const Tlimits v = parse_view(view);
                           const PlotArea area = parse_size(size);
                           MapState s = laid_out(v, area);  // refuses a view the setup cannot draw
                           MapDrawing d(s);
                           if (!d.setup(area)) throw ProbeRefused("draw_draw_map_setup failed");
                           // Layers draw after the frame setup and before finish, in command line
                           // order, so a later layer paints over an earlier one.
                           for (const auto& [layer, values] : layers) layer->draw(values, s, d.bitmap());
                           QImage picture;
                           d.finish(picture);
                           // The format is fixed as PNG whatever the file's extension. The figures
                           // below are printed only once the save has succeeded.
                           if (!picture.save(QString::fromLocal8Bit(file.c_str()), "PNG"))
                               throw ProbeRefused("Unable to write " + file);
                           out("scale", format_general(s.mapScale, 15));
                           out("offx", s.mapOffsetX);
                           out("offy", s.mapOffsetY);
                           out("view", std::to_string(v.top) + "," + std::to_string(v.bottom) + "," +
                                           std::to_string(v.left) + "," + std::to_string(v.right));
                           return 0;
                       });

}  // namespace
}  // namespace marvik::probe
