// The fill bar of a gate as numbers: cumulative damage against cumulative thresholds, the level
// reached, the range the bar shows and its catch-up animation. The gate mirrors it into its
// slider and pays one increment per level the animation passes.
#pragma once
#include <vector>

namespace Vexa::Game::Components::Gates {

class GateFillBar {
public:
    // Bar range and shown value.
    struct Range {
        float min = 0.f;
        float max = 0.f;
        float value = 0.f;
    };

    // Thresholds. The effective list is the loop-scaled one once that was built, else the
    // unscaled one; T(i) continues past the list without end.
    void SetThresholds(std::vector<float> _thresholds);
    void SetVirtualSegmentIncrement(int _increment) {
        virtualSegmentIncrement = _increment;
        settled = false;
    }
    // Builds the list scaled by ceil((1 + percent / 100) * t); no-op on an empty list.
    void RebuildLoopScaled(int _loopThresholdMultiplier);
    bool LoopApplied() const { return loopApplied; }
    const std::vector<float>& Modified() const { return modified; }
    const std::vector<float>& Effective() const;
    bool HasThresholds() const { return !modified.empty(); }
    float T(int _index) const;

    // Fill. Reset puts the bar at T(0) with nothing accumulated (the range's max falls back to
    // T(0) + 100 for a flat first segment).
    void Reset();
    // Held below infinity: an infinite fill would reach every level there is.
    void AddDamage(float _damage);
    // After the thresholds changed: the level is re-derived from the accumulated damage, so a
    // rise of the thresholds makes levels to be reached (and paid) again.
    void ResyncAfterRecalculation();

    // One frame of the catch-up at time `_now`; returns how many levels were reached (each one
    // already counted into Level()). The callback gets the number of levels it pays, before they
    // are counted: 1 for each level walked, then the rest of a huge hit's levels at once.
    template <typename OnReached>
    int Step(float _now, float _duration, OnReached&& _onReached) {
        if (!HasThresholds() || settled) return 0;
        BeginAnimationIfBehind(_now);
        const float v = AnimatedValue(_now, _duration);
        int reached = 0;
        while (v >= T(level + 1) && level < kMaxLevel) {
            if (reached == kWalkedLevels) {
                const int rest = LastLevelReached(v) - level;
                _onReached(rest);
                level += rest;
                reached += rest;
                break;
            }
            _onReached(1);
            ++level;
            ++reached;
        }
        SetRange(level, 10.f, v);
        // Caught up with nothing paid or left to pay: later steps give this bar again until it
        // changes (the animation has ended, so its start no longer counts).
        if (reached == 0 && v == animTarget && !(accumulated > animTarget)) {
            animStart = animTarget;
            settled = true;
        }
        return reached;
    }
    // The last step left the bar where every later one would leave it (see Step).
    bool Settled() const { return settled; }

    float Accumulated() const { return accumulated; }
    int Level() const { return level; }
    const Range& Bar() const { return bar; }

    // Levels one frame pays one by one; the rest of a huge hit is counted at once.
    static constexpr int kWalkedLevels = 64;
    static constexpr int kMaxLevel = 2147483647 - 1;

private:
    // The last level whose threshold `_value` reaches, from one already reached past Level().
    int LastLevelReached(float _value) const;
    void BeginAnimationIfBehind(float _now);
    float AnimatedValue(float _now, float _duration) const;
    void SetRange(int _level, float _flatSpan, float _value);

    std::vector<float> modified;
    std::vector<float> scaled;
    bool loopApplied = false;
    int virtualSegmentIncrement = 2;
    float accumulated = 0.f;
    int level = 0;
    float animStart = 0.f;
    float animTarget = 0.f;
    float animStartTime = 0.f;
    bool settled = false;
    Range bar;
};

}  // namespace Vexa::Game::Components::Gates

#include <memory>

#include "platform/engine/Cloneable.h"
#include "ui/framework/UISlider.h"

namespace Vexa::Game::Components::Gates {

// The slider a gate template carries for its fill bar: a UISlider that copies with the gate, so
// every placed gate has its own bar with the template's range.
class GateFillBarSlider final : public engine::Cloneable<GateFillBarSlider, ::Vexa::UI::Core::Components::UISlider> {
public:
    bool operator==(const GateFillBarSlider&) const = default;
};

}  // namespace Vexa::Game::Components::Gates
