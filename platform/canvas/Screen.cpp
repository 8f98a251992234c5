/*
 * Holds the process-wide screen size, dpi and safe area, and tells listeners when the size or the
 * area changes. Readers and setters go through State(), which builds the record on first use and
 * puts it back to its defaults when the app is reset. A new resolution reaches the camera and the
 * safe area before the event is raised, so listeners read values that agree.
 */
#include "platform/canvas/Screen.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"

namespace engine {
namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 440.f;
    Rect safeArea{0, 0, 1080, 1920};
    bool customSafeArea = false;
};

// Read on every label each frame: after the first call, one load.
ScreenState* s_state = nullptr;

ScreenState& State() {
    if (s_state != nullptr) return *s_state;
    static ScreenState& state = engine::ProcessState::Make<ScreenState>();
    static const bool registered = [] {
        // The reset assigns into the existing object, so the pointer cached in s_state stays
        // valid. It does not raise changed().
        App::AddResetHook([] { state = ScreenState{}; });
        return true;
    }();
    (void)registered;
    s_state = &state;
    return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
Rect Screen::safeArea() { return State().safeArea; }

Event<>& Screen::changed() {
    static Event<>& event = engine::ProcessState::Make<Event<>>();
    return event;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen.SetResolution: size must be positive, got " + std::to_string(width) + "x" +
                        std::to_string(height) + "; the screen keeps its size");
        return;
    }
    ScreenState& s = State();
    s.width = width;
    s.height = height;
    Camera::SetScreenSize(width, height);
    // A custom area is clamped again to the new size, and that call raises the event itself before
    // the one below. What a smaller screen cuts off does not come back when the screen grows.
    if (s.customSafeArea) SetSafeArea(s.safeArea);
    else s.safeArea = Rect(0, 0, float(width), float(height));
    changed().Invoke();
}

void Screen::SetDpi(float dpi) {
    // Written as a negation so that NaN is refused too.
    if (!(dpi > 0)) {
        Debug::LogError(fmt::format("Screen.SetDpi: dpi must be positive; the screen keeps {}", State().dpi));
        return;
    }
    State().dpi = dpi;
}

void Screen::SetSafeArea(const Rect& area) {
    ScreenState& s = State();
    const float x0 = std::clamp(area.x, 0.f, float(s.width));
    const float y0 = std::clamp(area.y, 0.f, float(s.height));
    // Using x0 as the lower bound keeps the width from going negative: x 2000 and width 100 on a
    // 1080 wide screen give x0 = x1 = 1080, an empty area at the edge.
    const float x1 = std::clamp(area.x + area.width, x0, float(s.width));
    const float y1 = std::clamp(area.y + area.height, y0, float(s.height));
    s.safeArea = Rect(x0, y0, x1 - x0, y1 - y0);
    s.customSafeArea = true;
    changed().Invoke();
}

}  // namespace engine
