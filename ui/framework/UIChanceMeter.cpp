/*
 * Sweeps a pointer back and forth over a row of multipliers and pays the base value times the one
 * it is on when the collect button is clicked. Setup refreshes the use limit and its icons, then
 * starts the sweep coroutine, which moves the pointer and updates selectedMultiplier each frame.
 * OnConfirmClicked charges the use, stops the sweep and hands the reward to
 * ActionMultiplierChosen.
 */
#include "ui/framework/UIChanceMeter.h"

#include <algorithm>
#include <any>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "animation/ZelvoPlayer.h"
#include "core/FloatExtensions.h"
#include "core/IntExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/shop/DB_ChanceMeter.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/Transform.h"
#include "ui/framework/FrameworkHooks.h"
#include "core/SaturatingCast.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI {

using ::Vexa::Core::Utilities::FloatExtensions;
using ::Vexa::Core::Utilities::IntExtensions;

namespace {

void SetActive(const engine::Ref<engine::Image>& image, bool active) {
    if (image) image->gameObject()->SetActive(active);
}

// The period's end as its text form carries it: to the whole second, so a set-up within the
// last second of the period already counts it as over.
engine::DateTime ResetTimeOf(const DB_ChanceMeter* meter) {
    const std::any value = meter->LimitResetTime();
    const auto* time = std::any_cast<engine::DateTime>(&value);
    // Without a time the period counts as long over, so Setup clears any recorded uses.
    if (time == nullptr) return engine::DateTime::MinValue;
    // Drops the part below a second: an end of 12:00:05.7 becomes 12:00:05, so a set-up at
    // 12:00:05.2 already resets the count.
    return engine::DateTime(time->Ticks() - time->Ticks() % engine::TimeSpan::TicksPerSecond, time->Kind());
}

}  // namespace

void UIChanceMeterMultiplier::Setup() {
    if (txtValue) txtValue->SetText("x" + FloatExtensions::GetPrettyValue(value));
}

void UIChanceMeterMultiplier::Select() {
    if (fbPointer) fbPointer->PlayAnimation();
}

void UIChanceMeter::OnEnable() {
    UIElement::OnEnable();
    if (btnCollect) {
        _collectSubscription = btnCollect->OnClickedEvent.SubscribeScoped([this] { OnConfirmClicked(); });
    }
}

void UIChanceMeter::OnDisable() {
    UIElement::OnDisable();
    _collectSubscription.Reset();
    // OnEnable does not restart the sweep; that takes another Setup or StartMeter.
    StopSweep();
}

void UIChanceMeter::OnDestroy() { StopSweep(); }

void UIChanceMeter::StopSweep() {
    if (sweep) StopCoroutine(sweep);
    sweep = {};
}

void UIChanceMeter::Setup(float _baseValue) {
    if (DB_ChanceMeter* meter = DB_ChanceMeter::E_Default()) {
        if (meter->UseCount() > 0 && ResetTimeOf(meter) <= engine::DateTime::Now()) {
            meter->SetUseCount(0);
            meter->SetFirstUsedTime(engine::DateTime::MinValue);
        }
        if (meter->IsLimitReached()) {
            SetActive(imgAdIcon, false);
            SetActive(imgGemIcon, true);
            if (txtRewardLimit) txtRewardLimit->SetText(IntExtensions::GetPrettyValue(meter->CurrentGemCost()));
        } else {
            // Shows the limit, then the uses left: a limit of 5 with 2 used reads "5 / 3".
            if (txtRewardLimit)
                txtRewardLimit->SetText(fmt::format("{0} / {1}", meter->Limit(), meter->Limit() - meter->UseCount()));
            SetActive(imgGemIcon, false);
            SetActive(imgAdIcon, true);
        }
    }
    for (const auto& multiplier : multipliers)
        if (multiplier) multiplier->Setup();
    StartMeter(_baseValue);
}

void UIChanceMeter::StartMeter(float _baseValue) {
    isRunning = true;
    baseValue = _baseValue;
    StopSweep();
    // On an inactive object the base value is stored but no sweep begins.
    if (gameObject()->activeInHierarchy()) sweep = StartCoroutine(DOAnimatePointer());
}

engine::Routine UIChanceMeter::DOAnimatePointer() {
    float t = 0.f;
    bool forward = true;
    isRunning = true;
    while (isRunning) {
        if (multipliers.size() < 4) break;
        const float dt = engine::Time::deltaTime();
        // The speed is in full sweeps per second: at 0.5 the pointer takes two seconds from end to
        // end. Overshoot is cut off at the ends, where the direction turns.
        t += (forward ? 1.f : -1.f) * pointerSpeed * dt;
        if (t >= 1.f) {
            t = 1.f;
            forward = false;
        } else if (t <= 0.f) {
            t = 0.f;
            forward = true;
        }
        if (pointer) {
            pointer->SetPosition(EvaluateSplinePosition(t));
            const glm::vec3 up = EvaluateInterpolatedUp(t);
            // A zero vector means the two neighbouring directions cancel out; the pointer then
            // keeps its rotation.
            if (glm::length(up) > 0.f) {
                const glm::quat target = glm::quatLookAt(-glm::vec3(0.f, 0.f, 1.f), up);
                // Eases towards the target by 15 * dt, a quarter of the way at 60 frames a second.
                // The clamp stops a frame longer than 1/15 s from overshooting.
                pointer->SetRotation(glm::slerp(pointer->rotation(), target, std::clamp(15.f * dt, 0.f, 1.f)));
            }
        }
        UpdateMultiplierFromSpline(t);
        co_yield nullptr;
    }
    // Clears the handle of the finished routine, so StopSweep has nothing left to stop.
    sweep = {};
}

glm::vec3 UIChanceMeter::EvaluateSplinePosition(float _t) const {
    const int n = static_cast<int>(multipliers.size());
    if (n < 2) return glm::vec3(0.f);
    // Spreads t over the n - 1 spans between points: with 5 multipliers, t = 0.3 gives s = 1.2, so
    // span 1 at u = 0.2.
    const float s = std::clamp(_t, 0.f, 1.f) * static_cast<float>(n - 1);
    const int i = static_cast<int>(std::floor(s));
    const float u = s - static_cast<float>(i);
    auto at = [this, n](int index) {
        const auto& m = multipliers[static_cast<size_t>(std::clamp(index, 0, n - 1))];
        return m && m->Point() ? m->Point()->position() : glm::vec3(0.f);
    };
    const glm::vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // A Catmull-Rom curve: u = 0 gives p1 and u = 1 gives p2, so the path passes through the
    // points. Clamped indices repeat the end points where a neighbour is lacking.
    return 0.5f * (2.f * p1 + u * (p2 - p0) + u * u * (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) +
                   u * u * u * (3.f * p1 - p0 - 3.f * p2 + p3));
}

glm::vec3 UIChanceMeter::EvaluateInterpolatedUp(float _t) const {
    const int n = static_cast<int>(multipliers.size());
    if (n < 2) return glm::vec3(0.f, 1.f, 0.f);
    const float s = static_cast<float>(n - 1) * _t;
    const int i = static_cast<int>(std::floor(s));
    auto up = [this, n](int index) {
        const auto& m = multipliers[static_cast<size_t>(std::clamp(index, 0, n - 1))];
        return m && m->Point() ? m->Point()->up() : glm::vec3(0.f, 1.f, 0.f);
    };
    const glm::vec3 a = up(i), b = up(i + 1);
    const float f = s - static_cast<float>(i);
    // Spherical interpolation of two directions.
    const float dot = std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f);
    const float theta = std::acos(dot) * f;
    // The part of b at right angles to a. It vanishes when the two are parallel or opposite and
    // cannot be normalised then, so the next step blends linearly instead.
    glm::vec3 relative = b - a * dot;
    glm::vec3 result = glm::length(relative) > 1e-6f ? a * std::cos(theta) + glm::normalize(relative) * std::sin(theta)
                                                     : glm::mix(a, b, f);
    if (glm::length(result) < 0.00001f) return glm::vec3(0.f);
    return glm::normalize(result);
}

void UIChanceMeter::UpdateMultiplierFromSpline(float _t) {
    const int n = static_cast<int>(multipliers.size());
    if (n == 0) return;
    // Splits the sweep into n equal bands: with 5 multipliers, t = 0.5 gives index 2, while t = 1
    // gives 5 and is clamped to 4.
    const int index = std::clamp(static_cast<int>(std::floor(static_cast<float>(n) * _t)), 0, n - 1);
    // The animation plays once on entering a band, not on each frame spent in it.
    if (index != lastMultiplierIndex) {
        lastMultiplierIndex = index;
        OnMultiplierChanged(index);
    }
    const auto& m = multipliers[static_cast<size_t>(index)];
    selectedMultiplier = m ? m->Value() : 0.f;
    calculatedValue = selectedMultiplier * baseValue;
    if (txtReward) txtReward->SetText("+" + FloatExtensions::GetPrettyValue(selectedMultiplier * baseValue));
}

void UIChanceMeter::OnMultiplierChanged(int _index) {
    const auto& m = multipliers[static_cast<size_t>(_index)];
    if (m && m->fbPointer) m->fbPointer->PlayAnimation();
}

void UIChanceMeter::OnConfirmClicked() {
    DB_ChanceMeter* meter = DB_ChanceMeter::E_Default();
    if (meter != nullptr && meter->IsLimitReached()) {
        const auto& wallet = ::Vexa::UI::Core::FrameworkHooks::Balance();
        const DB_CurrencyBalance* balance = wallet ? wallet(DB_Currency::E_Diamond()) : nullptr;
        const std::int64_t gems = balance ? balance->Amount() : 0;
        engine::Debug::Log(fmt::format("Current Gem Amount: {0}, Required Cost: {1}", gems, meter->CurrentGemCost()));
        // Returns before anything has changed, so the pointer keeps sweeping and the player can
        // try again.
        if (gems < meter->CurrentGemCost() || balance == nullptr || !::Vexa::UI::Core::FrameworkHooks::Spend()) {
            engine::Debug::LogWarning("Not enough gems to use the chance meter.");
            return;
        }
        ::Vexa::UI::Core::FrameworkHooks::Spend()(DB_Currency::E_Diamond(), meter->CurrentGemCost(),
                                                  "chance_meter_collect", "chance_meter_collect");
    } else if (meter != nullptr) {
        // Must come before the count is raised, because a count of zero is what marks the first
        // use.
        if (meter->UseCount() == 0) meter->SetFirstUsedTime(engine::DateTime::Now());
        meter->SetUseCount(meter->UseCount() + 1);
    }
    isRunning = false;
    StopSweep();
    // The product in single precision, held at the 64-bit limits: a huge reward stays huge.
    const float reward = baseValue * selectedMultiplier;
    // The fraction is dropped: a base of 25 at 1.5 gives 37.5 and pays 37.
    if (!ActionMultiplierChosen.Empty())
        ActionMultiplierChosen.Invoke(::Vexa::Core::Utilities::TruncateSaturated<std::int64_t>(reward));
}

}  // namespace Vexa::Game::UI
