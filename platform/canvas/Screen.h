// The device screen in pixels: 1080x1920 portrait at 440 dpi with a full-screen safe area by
// default. Headless runs and tests set other values; canvases follow at once.
#pragma once
#include "platform/canvas/Rect.h"
#include "platform/engine/Event.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();

    // A non-positive size is refused with an error. The safe area is kept inside the screen.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);

    // Raised after the resolution or the safe area changed.
    static Event<>& changed();
};

}  // namespace engine
