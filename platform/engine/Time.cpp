/*
 * Keeps one shared set of clocks that moves only when a frame or fixed step begins, plus an
 * optional steady clock for real time. BeginFrame adds the frame's length to the scaled, unscaled
 * and frame-driven real clocks. BeginFixedStep advances the fixed clock and raises a flag that
 * switches deltaTime and time to fixed values until EndFixedStep lowers it.
 */
#include "platform/engine/Time.h"

#include <chrono>
#include <string>

#include "platform/engine/Debug.h"

namespace engine {
namespace {

constexpr float kDefaultFixedDeltaTime = 0.02f;

struct Clocks {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtime = 0.0;
    float timeScale = 1.f;
    float fixedDeltaTime = kDefaultFixedDeltaTime;
    int frameCount = 0;
    bool inFixedStep = false;
};

Clocks s_clocks;
bool s_realClock = false;
std::chrono::steady_clock::time_point s_start = std::chrono::steady_clock::now();

}  // namespace

float Time::deltaTime() { return s_clocks.inFixedStep ? s_clocks.fixedDeltaTime : s_clocks.deltaTime; }
float Time::unscaledDeltaTime() { return s_clocks.unscaledDeltaTime; }
// Sums are kept in double and narrowed only on return, so float rounding does not build up from
// frame to frame.
float Time::time() { return static_cast<float>(s_clocks.inFixedStep ? s_clocks.fixedTime : s_clocks.time); }
float Time::unscaledTime() { return static_cast<float>(s_clocks.unscaledTime); }
float Time::timeScale() { return s_clocks.timeScale; }
float Time::fixedDeltaTime() { return s_clocks.fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(s_clocks.fixedTime); }
float Time::fixedUnscaledDeltaTime() {
    // A step of 0.02 at scale 0.5 spans 0.04 unscaled seconds. At scale 0 the plain step is
    // returned, which avoids dividing by zero.
    return s_clocks.timeScale > 0.f ? s_clocks.fixedDeltaTime / s_clocks.timeScale : s_clocks.fixedDeltaTime;
}
int Time::frameCount() { return s_clocks.frameCount; }
bool Time::inFixedTimeStep() { return s_clocks.inFixedStep; }

float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

double Time::realtimeSinceStartupAsDouble() {
    if (!s_realClock) return s_clocks.realtime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_start).count();
}

void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN is refused too; scale < 0 would let it through.
    if (!(scale >= 0.f)) {
        Debug::LogError("Time::SetTimeScale: " + std::to_string(scale) +
                        " is not a valid time scale; it must be 0 or more");
        return;
    }
    s_clocks.timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.f)) {
        Debug::LogError("Time::SetFixedDeltaTime: " + std::to_string(seconds) +
                        " s is not valid; it must be more than 0");
        return;
    }
    s_clocks.fixedDeltaTime = seconds;
}

// The start point is left alone, so the real clock counts from program start or the last Reset,
// not from this call.
void Time::SetUseRealClock(bool real) { s_realClock = real; }

void Time::BeginFrame(float unscaledDt) {
    s_clocks.frameCount += 1;
    s_clocks.unscaledDeltaTime = unscaledDt;
    // The scale is applied here, so a change made during a frame reaches deltaTime at the next
    // BeginFrame.
    s_clocks.deltaTime = unscaledDt * s_clocks.timeScale;
    s_clocks.unscaledTime += unscaledDt;
    s_clocks.time += static_cast<double>(unscaledDt) * s_clocks.timeScale;
    s_clocks.realtime += unscaledDt;
}

void Time::BeginFixedStep() {
    // The clock moves before the step's code runs: after a reset, the first default step sees
    // time() at 0.02, not 0.
    s_clocks.fixedTime += s_clocks.fixedDeltaTime;
    s_clocks.inFixedStep = true;
}

void Time::EndFixedStep() { s_clocks.inFixedStep = false; }

void Time::Reset() {
    s_clocks = Clocks{};
    s_realClock = false;
    s_start = std::chrono::steady_clock::now();
}

}  // namespace engine
