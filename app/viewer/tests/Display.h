// Whether the viewer's tests have a display to open windows on (a desktop or xvfb-run).
#pragma once
#include <cstdlib>

namespace vexa::app::viewer {

inline bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("SDL_VIDEODRIVER") != nullptr; }

}  // namespace vexa::app::viewer
