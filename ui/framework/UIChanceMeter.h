// The reward multiplier game: a pointer sweeps back and forth along a curved row of multiplier
// marks, the multiplier under it and the resulting reward are shown live, and the collect
// button stops it and hands the chosen reward to the owner. A few uses a day are free; then each
// costs Diamonds. The daily count lives on the chance-meter table's "Default" row.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/framework/UIElement.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI {

// One mark of the meter: its multiplier, its label and its point on the curve.
class UIChanceMeterMultiplier : public engine::Cloneable<UIChanceMeterMultiplier> {
public:
    float Value() const { return value; }
    engine::Transform* Point() const { return point.get(); }
    // Writes "x" and the value into the label.
    void Setup();
    void Select();

    float value = 1.f;
    engine::Ref<engine::Text> txtValue;
    engine::Ref<engine::Transform> point;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbPointer;

    bool operator==(const UIChanceMeterMultiplier&) const = default;
};

class UIChanceMeter : public engine::Cloneable<UIChanceMeter, Vexa::UI::Core::Components::Element::UIElement> {
public:
    // Prepares the free-use counter or the gem price and starts the sweep.
    void Setup(float _baseValue);
    Vexa::UI::Core::Components::Button::UIButton* BtnCollect() const { return btnCollect.get(); }
    float SelectedMultiplier() const { return selectedMultiplier; }
    bool IsRunning() const { return isRunning; }

    // The sweep, exposed for its owner's checks.
    glm::vec3 EvaluateSplinePosition(float _t) const;
    glm::vec3 EvaluateInterpolatedUp(float _t) const;
    void UpdateMultiplierFromSpline(float _t);

    engine::Transient<engine::Event<std::int64_t>> ActionMultiplierChosen;

    engine::Ref<engine::RectTransform> pointer;
    engine::Ref<engine::RectTransform> centerPoint;
    float pointerSpeed = 100.f;
    std::vector<engine::Ref<UIChanceMeterMultiplier>> multipliers;
    engine::Ref<engine::Text> txtReward;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnCollect;
    engine::Ref<engine::Transform> rewardLimitContainer;
    engine::Ref<engine::Text> txtRewardLimit;
    engine::Ref<engine::Image> imgGemIcon, imgAdIcon;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool operator==(const UIChanceMeter&) const = default;

private:
    void StartMeter(float _baseValue);
    engine::Routine DOAnimatePointer();
    void OnMultiplierChanged(int _index);
    void OnConfirmClicked();
    void StopSweep();

    engine::Transient<float> selectedMultiplier{0.f};
    engine::Transient<int> lastMultiplierIndex{-1};
    engine::Transient<float> calculatedValue{0.f};
    engine::Transient<float> baseValue{0.f};
    engine::Transient<bool> isRunning{false};
    engine::Transient<engine::Coroutine> sweep;
    engine::ScopedSubscription _collectSubscription;
};

}  // namespace Vexa::Game::UI
