#include "animation/modules/ZelvoRectClips.h"

#include "platform/engine/Debug.h"

namespace Qd::Zelvo::Modules {

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Anchors and pivot at the parent's centre.
void AnchorAtCentre(engine::RectTransform& t) {
    t.SetAnchorMin(kCentre);
    t.SetAnchorMax(kCentre);
    t.SetPivot(kCentre);
}

float Eased(const std::optional<EaseData>& ease, float t) { return ease ? ease->Evaluate(t) : t; }

// The parent's size, or none (with a warning) when the parent is not a rect transform.
bool ParentSize(const char* owner, engine::RectTransform& t, glm::vec2& size) {
    auto* parent = dynamic_cast<engine::RectTransform*>(t.parent());
    if (!parent) {
        engine::Debug::LogWarning(std::string(owner) + ": '" + t.name() +
                                  "' has no rect transform parent; left as it is.");
        return false;
    }
    size = parent->rect().size();
    return true;
}

}  // namespace

void ZelvoRectPairClip::Enter() {
    ZelvoClipWithTarget::Enter();
    if (_min.Enabled())
        ZelvoSetupFromTargets(
            _min, targets, [this](engine::RectTransform& t) { return ReadMin(t); }, ZelvoCombine::Sum<glm::vec2>,
            CurrentPlayDirection());
    if (_max.Enabled())
        ZelvoSetupFromTargets(
            _max, targets, [this](engine::RectTransform& t) { return ReadMax(t); }, ZelvoCombine::Sum<glm::vec2>,
            CurrentPlayDirection());
}

void ZelvoRectPairClip::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    const auto& list = targets.GetTargets();
    for (std::size_t i = 0; i < list.size(); ++i) {
        engine::RectTransform* t = list[i].get();
        if (!t) continue;
        if (_min.Enabled()) WriteMin(*t, _min.Interpolate(normalizedTime, i, &ZelvoLerpCache::Vector2Lerp));
        if (_max.Enabled()) WriteMax(*t, _max.Interpolate(normalizedTime, i, &ZelvoLerpCache::Vector2Lerp));
    }
}

void ZelvoClipFillScreen::Enter() {
    ZelvoClipWithTarget::Enter();
    const auto& list = targets.GetTargets();
    _startPosition.assign(list.size(), glm::vec2(0));
    _targetSize.assign(list.size(), glm::vec2(0));
    _startSize.assign(list.size(), glm::vec2(0));
    for (std::size_t i = 0; i < list.size(); ++i) {
        engine::RectTransform* t = list[i].get();
        if (!t) continue;
        AnchorAtCentre(*t);
        _startPosition[i] = t->anchoredPosition();
        _startSize[i] = t->sizeDelta();
        glm::vec2 parentSize;
        _targetSize[i] = ParentSize("ZelvoClipFillScreen", *t, parentSize) ? parentSize - offset : _startSize[i];
    }
}

void ZelvoClipFillScreen::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    const auto& list = targets.GetTargets();
    const float f = Eased(ease, normalizedTime);
    for (std::size_t i = 0; i < list.size() && i < _startSize.size(); ++i) {
        engine::RectTransform* t = list[i].get();
        if (!t) continue;
        t->SetSizeDelta(_startSize[i] + (_targetSize[i] - _startSize[i]) * f);
        t->SetAnchoredPosition(_startPosition[i] + (glm::vec2(0) - _startPosition[i]) * f);
    }
}

void ZelvoClipSlideToScreen::Enter() {
    ZelvoClipWithTarget::Enter();
    const auto& list = targets.GetTargets();
    for (std::size_t i = 0; i < list.size(); ++i) {
        engine::RectTransform* t = list[i].get();
        if (!t) continue;
        AnchorAtCentre(*t);
        glm::vec2 parentSize;
        if (ParentSize("ZelvoClipSlideToScreen", *t, parentSize)) t->SetSizeDelta(parentSize);
        t->SetAnchoredPosition(GetStartPosition(static_cast<int>(i)));
    }
}

glm::vec2 ZelvoClipSlideToScreen::GetStartPosition(int index) const {
    engine::RectTransform* t = targets.GetTargetAt(index);
    if (!t) return {0, 0};
    const glm::vec2 size = t->sizeDelta();
    switch (slideType) {
        case ScreenSlideType::FromLeft: return {-size.x, 0};
        case ScreenSlideType::FromRight: return {size.x, 0};
        case ScreenSlideType::FromTop: return {0, size.y};
        case ScreenSlideType::FromBottom: return {0, -size.y};
    }
    return {0, 0};
}

void ZelvoClipSlideToScreen::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    const auto& list = targets.GetTargets();
    const float f = Eased(ease, normalizedTime);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        const glm::vec2 s = GetStartPosition(static_cast<int>(i));
        list[i]->SetAnchoredPosition(s + (glm::vec2(0) - s) * f);
    }
}

}  // namespace Qd::Zelvo::Modules
