/*
 * Decides where the map window opens, which of its settings are worth writing at close, and when
 * size messages redraw the map. The free functions depend on their arguments alone. SizeHandler
 * works on a MapState it shares by reference: once a map has been drawn, size messages and the end
 * of a drag update sizeState and call the draw callback, if one was given.
 */
#include "mapwindow/core/view/window_rules.h"

#include "mapwindow/core/view/map_state.h"

namespace marvik {

WindowRect window_placement(int top, int left, int width, int height, int screenWidth, int screenHeight)
{
    // The sums are taken in long long so that a huge saved value cannot overflow int and pass the
    // test. The parameters come top first, while WindowRect is filled left first.
    if (top >= -20 && left >= -20 && width >= 200 && height >= 200 &&
        static_cast<long long>(top) + height <= screenHeight && static_cast<long long>(left) + width <= screenWidth)
        return WindowRect{left, top, width, height};
    // A 1000 x 800 screen gives left 100, top 80, width 660 and height 528.
    return WindowRect{saturate_round(0.10 * screenWidth), saturate_round(0.10 * screenHeight),
                      saturate_round(0.66 * screenWidth), saturate_round(0.66 * screenHeight)};
}

std::string use_coast_word(int coastType)
{
    if (coastType == 5) return "GSHHS";
    return coastType >= 1 && coastType <= 4 ? "MARVIK" : "NONE";
}

std::vector<SettingWrite> changed_window_settings(const WindowChoices& start, const WindowChoices& now)
{
    std::vector<SettingWrite> out;
    if (start.placement && now.placement) {
        const WindowRect& a = *start.placement;
        const WindowRect& b = *now.placement;
        const struct {
            const char* key;
            int was, is;
        } sides[] = {{"MVMAP_TOP", a.top, b.top},
                     {"MVMAP_LEFT", a.left, b.left},
                     {"MVMAP_WIDTH", a.width, b.width},
                     {"MVMAP_HEIGHT", a.height, b.height}};
        // Each side is compared on its own: a window moved only from top 100 to 140 yields the
        // single write MVMAP_TOP=140.
        for (const auto& s : sides)
            if (s.was != s.is) out.push_back({"Position", s.key, std::to_string(s.is)});
    }
    if (start.useCoast && now.useCoast && *start.useCoast != *now.useCoast)
        out.push_back({"Options", "USECOAST", *now.useCoast});
    if (start.excludeWdb2 && now.excludeWdb2 && *start.excludeWdb2 != *now.excludeWdb2)
        out.push_back({"Options", "EXCLUDEWDB2", *now.excludeWdb2 ? "YES" : "NO"});
    return out;
}

SizeHandler::SizeHandler(SizeBehaviour behaviour, MapState& state, std::function<bool(TuserMapType)> drawMap)
    : behaviour_(behaviour), s_(state), drawMap_(std::move(drawMap))
{}

void SizeHandler::log(const char* line)
{
    s_.mapDebugText += line;
    s_.mapDebugText += CRLF;
}

void SizeHandler::enter_size_move()
{
    if (behaviour_ == SizeBehaviour::A) s_.inSizeMove = true;
}

void SizeHandler::exit_size_move()
{
    if (!drawn()) return;
    if (behaviour_ == SizeBehaviour::A) {
        log("MVMAP: WMExitSizeMove Is Restored");
        if (drawMap_) drawMap_(mtUSERMAKEMAP);
    }
    s_.sizeState = lsNORMAL;
}

void SizeHandler::size_message(SizeKind kind)
{
    if (!drawn()) return;
    const bool a = behaviour_ == SizeBehaviour::A;
    switch (kind) {
    case SizeKind::Maximized:
        if (a) log("MVMAP: WMSize Maximized now draw_map");
        if (drawMap_) drawMap_(mtUSERRESIZEMAP);
        s_.sizeState = lsMAXIMIZED;
        break;
    case SizeKind::Minimized: s_.sizeState = lsMINIMIZED; break;
    case SizeKind::Restored:
        if (a) {
            log("MVMAP: Is Restored");
            // The steps of a border drag arrive here too and stay undrawn, because exit_size_move
            // draws once at the end.
            if (s_.sizeState == lsMAXIMIZED && drawMap_) drawMap_(mtUSERRESIZEMAP);
            s_.sizeState = lsNORMAL;
        } else {
            if (drawMap_) drawMap_(mtUSERRESIZEMAP);
            // During a drag from lsNORMAL the state becomes lsZOOMED, until exit_size_move sets it
            // back to lsNORMAL.
            s_.sizeState = s_.sizeState == lsMAXIMIZED ? lsNORMAL : lsZOOMED;
        }
        break;
    }
}

}  // namespace marvik
