// The frame loop's clocks. Set by App::Step; headless, realtimeSinceStartup advances with the
// unscaled frame time unless the real clock is chosen (vexa play --realtime).
#pragma once

namespace engine {

class Time {
public:
    // Inside a fixed step, deltaTime is fixedDeltaTime.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are refused
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);  // must be positive
    static float fixedTime();
    static float fixedUnscaledDeltaTime();
    static int frameCount();
    static float realtimeSinceStartup();
    // The same in double, fine enough for millisecond budgets after days of play.
    static double realtimeSinceStartupAsDouble();
    static bool inFixedTimeStep();

    // realtimeSinceStartup reads the real clock (vexa play --realtime); a reset goes back to the
    // frame clock.
    static void SetUseRealClock(bool real);

private:
    friend class App;
    static void BeginFrame(float unscaledDt);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

}  // namespace engine
