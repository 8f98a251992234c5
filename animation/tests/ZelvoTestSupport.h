// Shared helpers of the animation tests: a clip that writes its lifecycle into a trace, and a
// headless scene with players on fresh objects.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <fmt/format.h>
#include "animation/ZelvoPlayer.h"
#include "core/shared/EaseData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace Qd::Zelvo::Testing {

using namespace Qd::Zelvo::Runtime;
using Trace = std::vector<std::string>;

// A clip without targets that turns each lifecycle call into one line of text, so a test can
// compare the whole order of calls with an expected list. Most overrides run the base behaviour
// first and log afterwards, so whatever the base call adds to the trace comes before the clip's
// own line.
class RecordingClip : public ZelvoClip {
public:
    // The trace is borrowed, not owned: it must outlive the clip and its clones. Null turns
    // recording off.
    RecordingClip(Trace* trace, float start, float length, std::string name = "C")
        : _trace(trace), _name(std::move(name)) {
        SetStartTime(start);
        SetDuration(length);
    }

    void ResetBeforePlay(bool p, Qd_PlayDirection d) override {
        ZelvoClip::ResetBeforePlay(p, d);
        Log("ResetBeforePlay");
    }
    void ResetClipBeforeStartLoop(bool p, Qd_PlayDirection d) override {
        ZelvoClip::ResetClipBeforeStartLoop(p, d);
        Log("ResetLoop");
    }
    void OnInit(ZelvoPlayer* pl, bool p, Qd_PlayDirection d) override {
        ZelvoClip::OnInit(pl, p, d);
        Log("Init");
    }
    void OnStartPlaying(ZelvoPlayer* pl, bool p, Qd_PlayDirection d) override {
        ZelvoClip::OnStartPlaying(pl, p, d);
        Log("StartPlaying");
    }
    void OnCompletePlaying() override {
        ZelvoClip::OnCompletePlaying();
        Log("CompletePlaying");
    }
    void OnStartLoop(bool p, Qd_PlayDirection d) override {
        ZelvoClip::OnStartLoop(p, d);
        Log("StartLoop");
    }
    void OnCompleteLoop() override {
        ZelvoClip::OnCompleteLoop();
        Log("CompleteLoop");
    }
    void OnEvaluate(float t, float ct, float n, bool p) override {
        ZelvoClip::OnEvaluate(t, ct, n, p);
        // The raw values are kept for exact checks; only the text in the trace is rounded.
        lastTime = t;
        lastNormalized = n;
        Log(fmt::format("Eval({:g},{:g},{:g})", Round(t), Round(ct), Round(n)));
    }
    // Logs without calling the base class, as OnStop does too.
    void OnEvaluateAllTime(float t, bool) override { Log(fmt::format("All({:g})", Round(t))); }
    void Exit() override {
        ZelvoClip::Exit();
        Log("Exit");
    }
    void Enter() override {
        ZelvoClip::Enter();
        Log("Enter");
    }
    void OnStop() override { Log("Stop"); }
    std::type_index GetTargetType() const override { return typeid(void); }
    std::vector<engine::Object*> GetTargets() const override { return {}; }
    // The copy shares the trace pointer and the name, so lines from a clone can't be told from
    // those of its source.
    std::shared_ptr<Clipweave::Runtime::Qd_ClipBase> Clone() const override {
        return std::make_shared<RecordingClip>(*this);
    }

    // Stays at -1 until the first OnEvaluate.
    float lastTime = -1, lastNormalized = -1;

private:
    // Three decimals keep expected lines short: 0.33333 becomes 333.33, then 333, and is written
    // as 0.333.
    static float Round(float v) { return std::round(v * 1000.f) / 1000.f; }
    void Log(const std::string& what) {
        // The default name "C" is left out: a clip named "A" writes "A.Init", an unnamed one just
        // "Init".
        if (_trace) _trace->push_back(_name == "C" ? what : _name + "." + what);
    }
    Trace* _trace;
    std::string _name;
};

// A fresh engine; players live on their own objects.
struct ZelvoScene {
    // Lives as long as the scene, so a test declares the scene before it creates objects.
    engine::testing::Harness harness;

    ZelvoPlayer* NewPlayer(float duration = 1.f, const std::string& name = "P") {
        auto* go = engine::GameObject::Create(name);
        auto* player = go->AddComponent<ZelvoPlayer>();
        player->SetTimelineDuration(duration);
        return player;
    }
    // Writes the player's state changes and notifications into the trace.
    static void Observe(ZelvoPlayer* player, Trace& trace) {
        // The callbacks hold the trace by reference, so it must stay alive for as long as the
        // player can still notify.
        player->OnPlayStateChanged.Subscribe([&trace](Qd_PlayState s) {
            // Whatever is neither Playing nor Paused is written as Stopped.
            trace.push_back(s == Qd_PlayState::Playing  ? "state:Playing"
                            : s == Qd_PlayState::Paused ? "state:Paused"
                                                        : "state:Stopped");
        });
        // The "ev:" prefix keeps these apart from clip lines when both share one trace.
        auto* ev = player->GetZelvoPlayerEvents();
        ev->AddOnStartPlaying([&trace] { trace.push_back("ev:StartPlaying"); });
        ev->AddOnCompletePlaying([&trace] { trace.push_back("ev:CompletePlaying"); });
        ev->AddOnStartLoop([&trace] { trace.push_back("ev:StartLoop"); });
        ev->AddOnCompleteLoop([&trace] { trace.push_back("ev:CompleteLoop"); });
        ev->AddOnStop([&trace] { trace.push_back("ev:Stop"); });
    }
    void Step(int frames, float dt) { harness.Step(frames, dt); }
};

// Leaves progress between 0 and 1 as it is, so expected values can be worked out by hand.
inline EaseData Linear() { return EaseData(EasingFunction::Linear); }

}  // namespace Qd::Zelvo::Testing
