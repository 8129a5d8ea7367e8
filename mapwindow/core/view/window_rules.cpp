#include "mapwindow/core/view/window_rules.h"

#include "mapwindow/core/view/map_state.h"

namespace marvik {

WindowRect window_placement(int top, int left, int width, int height, int screenWidth, int screenHeight)
{
    if (top >= -20 && left >= -20 && width >= 200 && height >= 200 &&
        static_cast<long long>(top) + height <= screenHeight && static_cast<long long>(left) + width <= screenWidth)
        return WindowRect{left, top, width, height};
    return WindowRect{saturate_round(0.10 * screenWidth), saturate_round(0.10 * screenHeight),
                      saturate_round(0.66 * screenWidth), saturate_round(0.66 * screenHeight)};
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
            if (s_.sizeState == lsMAXIMIZED && drawMap_) drawMap_(mtUSERRESIZEMAP);
            s_.sizeState = lsNORMAL;
        } else {
            if (drawMap_) drawMap_(mtUSERRESIZEMAP);
            s_.sizeState = s_.sizeState == lsMAXIMIZED ? lsNORMAL : lsZOOMED;
        }
        break;
    }
}

}  // namespace marvik
