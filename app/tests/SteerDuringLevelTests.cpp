// Every shipped layout played with the finger moving while the squad runs: held at an edge or off
// the screen from a moment before, inside and after each zone, area and slide of the level,
// swept from edge to edge, and along seeded random paths with lifts. Every run ends (complete,
// fail or next era) within kMostSeconds of simulated time, and no mode the squad enters is left
// only because the road ended (the game warns when it has to end one there).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/LayoutPlayKit.h"
#include "game/combat/InteractionDetector.h"
#include "game/runner/PlayerController.h"
#include "game/runner/RailSlideController.h"
#include "game/runner/SpeedBoostPlatform.h"
#include "game/track/CleaningZoneController.h"
#include "game/track/StickGrowthArea.h"
#include "game/track/WaterJetSelectorArea.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/testing/TempFolder.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"

namespace vexa::app {
namespace {

using namespace Vexa::Game::Components;
using testing::Layout;
using testing::LayoutLevel;

// The longest a steered level may take: the slowest shipped level held at an edge takes under
// a minute and a half.
constexpr float kMostSeconds = 180.f;
constexpr long kMostFrames = long(kMostSeconds * 60.f);
constexpr long kOpeningFrames = 20;

// A stretch of the level where the squad is in a mode, in world z.
struct Span {
    std::string what;
    float start;
    float end;
};

std::vector<Span> Spans(const engine::GameObject* level) {
    std::vector<Span> spans;
    const auto z = [](const auto* component) { return component->transform()->position().z; };
    for (auto* zone : level->GetComponentsInChildren<CleaningZones::CleaningZoneController>(true))
        if (zone->playerInteractionDetector && zone->weaponCleanerInteractionDetector)
            spans.push_back({"cleaning zone", z(zone->playerInteractionDetector.get()),
                             z(zone->weaponCleanerInteractionDetector.get())});
    for (auto* zone : level->GetComponentsInChildren<RailSlideZones::RailSlideController>(true))
        spans.push_back({"rail slide", zone->entryDetector ? z(zone->entryDetector.get()) : zone->StartZ(),
                         std::max(zone->EndZ(), zone->StartZ() + 1.f)});
    // The areas hold the squad a few metres while they spend its water.
    for (auto* area : level->GetComponentsInChildren<Sticks::StickGrowthArea>(true))
        spans.push_back({"stick growth area", z(area), z(area) + 8.f});
    for (auto* area : level->GetComponentsInChildren<WaterJets::WaterJetSelectorArea>(true))
        spans.push_back({"water-jet selector", z(area), z(area) + 8.f});
    for (auto* boost : level->GetComponentsInChildren<SpeedBoost::SpeedBoostPlatform>(true))
        if (const engine::BoxCollider* box = boost->triggerCollider.get())
            spans.push_back({"speed boost", z(boost) - box->size().z * 0.5f, z(boost) + box->size().z * 0.5f});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    return spans;
}

// Where the finger is at a frame: a screen x, or lifted.
struct Touch {
    bool down;
    float x;
};
using Path = std::function<Touch(long frame, float squadZ)>;

struct FingerRun {
    std::string what;
    Path path;
};

// Down mid-screen from the start and kept still (a tutorial step may wait for the finger), then,
// once the squad passes fromZ, slid to x in a quarter of a second and held there.
Path HoldFrom(float fromZ, float x) {
    auto movedAt = std::make_shared<long>(-1);
    return [fromZ, x, movedAt](long frame, float squadZ) {
        const float middle = float(engine::Screen::width()) * 0.5f;
        if (*movedAt < 0 && squadZ < fromZ) return Touch{true, middle};
        if (*movedAt < 0) *movedAt = frame;
        const float t = std::min(1.f, float(frame - *movedAt) / 15.f);
        return Touch{true, middle + (x - middle) * t};
    };
}

// From edge to edge and back in period seconds, from the start.
Path ZigZag(float period) {
    return [period](long frame, float) {
        const float phase = std::fmod(float(frame) / 60.f / period, 1.f);
        const float across = phase < 0.5f ? phase * 2.f : 2.f - phase * 2.f;
        return Touch{true, across * float(engine::Screen::width())};
    };
}

// Pieces of 0.2-2.5 s, each lifted or sliding to a point up to half a screen off either side.
Path Random(unsigned seed) {
    struct Piece {
        long until;
        bool down;
        float fromX, toX;
        long from;
    };
    auto pieces = std::make_shared<std::vector<Piece>>();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> length(12, 150);
    std::uniform_real_distribution<float> x(-540.f, 1620.f);
    std::bernoulli_distribution lift(0.15);
    long at = 0;
    float last = 540.f;
    while (at < kMostFrames) {
        const long until = at + length(random);
        const bool down = !lift(random);
        const float to = down ? x(random) : last;
        pieces->push_back({until, down, last, to, at});
        last = to;
        at = until;
    }
    return [pieces](long frame, float) {
        for (const Piece& p : *pieces)
            if (frame < p.until) {
                const float t = float(frame - p.from) / float(p.until - p.from);
                return Touch{p.down, p.fromX + (p.toX - p.fromX) * t};
            }
        return Touch{false, 0.f};
    };
}

// The runs of one layout: every span met with holds that start before it, inside it (to either
// side) and after it, two sweeps and three random paths.
std::vector<FingerRun> Runs(const std::string& layout, const std::vector<Span>& spans) {
    const float width = float(engine::Screen::width());
    std::vector<FingerRun> runs;
    for (const Span& span : spans) {
        const std::string at = span.what + " at z " + std::to_string(int(span.start));
        const float inside = span.start + std::min(3.f, 0.5f * (span.end - span.start));
        runs.push_back({"off the screen's right from before the " + at, HoldFrom(span.start - 4.f, width * 1.5f)});
        runs.push_back({"at the right edge from inside the " + at, HoldFrom(inside, width)});
        runs.push_back({"off the screen's left from inside the " + at, HoldFrom(inside, -0.5f * width)});
        runs.push_back({"at the left edge from after the " + at, HoldFrom(span.end + 1.f, 0.f)});
    }
    runs.push_back({"swept edge to edge every second", ZigZag(1.f)});
    runs.push_back({"swept edge to edge every four seconds", ZigZag(4.f)});
    unsigned salt = 2166136261u;  // the layout's name, hashed: each layout walks its own paths
    for (const char c : layout) salt = (salt ^ unsigned(c)) * 16777619u;
    for (unsigned seed = 1; seed <= 3; ++seed)
        runs.push_back({"on random path " + std::to_string(seed), Random(salt + seed)});
    return runs;
}

class EveryLayoutSteeredDuringTheLevel : public ::testing::TestWithParam<Layout> {};

TEST_P(EveryLayoutSteeredDuringTheLevel, EndsTheLevel) {
    const Layout& layout = GetParam();
    engine::testing::TempFolder eraSave("steer-era");
    ASSERT_TRUE(LayoutLevel::SaveEra(layout.name, eraSave / "game")) << "the layout's era was not reached";

    // The spans, from a first copy of the level.
    std::vector<Span> spans;
    {
        engine::testing::Harness h;
        engine::testing::LogCapture log;
        LayoutLevel level(h, layout.name, eraSave / "game");
        ASSERT_TRUE(level.ready());
        spans = Spans(level.Root());
    }
    float longest = 0.f;
    std::string slowest;
    for (const FingerRun& run : Runs(layout.name, spans)) {
        SCOPED_TRACE(layout.name + ", the finger " + run.what);
        engine::testing::Harness h;
        engine::testing::LogCapture log;
        LayoutLevel level(h, layout.name, eraSave / "game");
        ASSERT_TRUE(level.ready());
        engine::ScriptedInput& input = engine::Input::scripted();
        const float y = float(engine::Screen::height()) * 0.3f;
        bool down = false;
        long frames = 0;
        while (!level.ended() && frames < kMostFrames) {
            const Player::PlayerController* player = Player::PlayerController::TryGetInstance();
            const float squadZ = player != nullptr ? player->transform()->position().z : 0.f;
            // A short drag first, as a player answers the tutorial's steering step.
            const float middle = float(engine::Screen::width()) * 0.5f;
            const Touch touch = frames < kOpeningFrames
                                    ? Touch{true, middle + 60.f - std::abs(float(frames) - 10.f) * 6.f}
                                    : run.path(frames, squadZ);
            if (touch.down && !down) input.Press({touch.x, y});
            else if (touch.down) input.Move({touch.x, y});
            else if (down) input.Release();
            down = touch.down;
            level.Step(1);
            ++frames;
        }
        if (down) input.Release();
        level.Step(2);
        const float seconds = float(frames) / 60.f;
        ASSERT_LT(frames, kMostFrames) << "the level did not end in " << seconds << " simulated seconds";
        EXPECT_FALSE(log.ProblemMentions("the road ended in the"))
            << "a mode was left only at the road's end: its exit was missed";
        if (seconds > longest) {
            longest = seconds;
            slowest = run.what;
        }
    }
    std::string met;
    for (const Span& span : spans) met += (met.empty() ? "" : ", ") + span.what;
    RecordProperty("longest_level_seconds", std::to_string(longest));
    std::printf("%s (%s): the longest level took %.1f simulated seconds, the finger %s\n", layout.name.c_str(),
                met.c_str(), longest, slowest.c_str());
}

// Under the sanitizers, which play about five times slower, the first layout of each era (the
// same zones and slides, one road each); the release build steers through every layout.
std::vector<Layout> LayoutsToSteer() {
    std::vector<Layout> layouts = testing::ShippedLayouts();
#if defined(__SANITIZE_ADDRESS__)
    std::vector<Layout> firsts;
    for (std::size_t i = 0; i < layouts.size(); i += 10) firsts.push_back(layouts[i]);
    layouts = firsts;
#endif
    return layouts;
}

INSTANTIATE_TEST_SUITE_P(ShippedLayouts, EveryLayoutSteeredDuringTheLevel, ::testing::ValuesIn(LayoutsToSteer()),
                         [](const ::testing::TestParamInfo<Layout>& param) { return param.param.name; });

}  // namespace
}  // namespace vexa::app
