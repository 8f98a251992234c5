/*
 * Drives a slider whose whole values stand for stage marks. Setup collects the marks under the
 * container, then either renumbers them for the current stage or replaces them with copies of the
 * prefab. In the cached mode that keeps past stages, StartAdjusting moves the value towards the
 * current mark, over several LateUpdate calls while playing. Each value change comes back through
 * the listener wired in OnEnable, which updates the looks of the marks.
 */
#include "ui/framework/widgets/UISliderStaged.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Vexa::UI::Core::Components::Slider::Staged {

using eState = UISliderStagedMark::eState;

UISliderStagedMark* UISliderStaged::Mark(int index) const {
    if (index < 0 || index >= static_cast<int>(stages.size())) return nullptr;
    return stages[static_cast<std::size_t>(index)].get();
}

void UISliderStaged::Setup(int currentStageIndex, int _stageLength) {
    stages.clear();
    if (stageMarksContainer)
        for (UISliderStagedMark* mark : stageMarksContainer->GetComponentsInChildren<UISliderStagedMark>())
            stages.emplace_back(mark);
    stageLength = _stageLength;
    if (useCachedStages) {
        CacheStages(currentStageIndex);
        for (auto& mark : stages)
            if (mark) mark->SetStatesVisibility(eState::Next, true);
        if (deletePastStages) {
            // In this mode the first mark carries the current stage's number, so it gets the
            // current look directly and the slider need not move.
            if (UISliderStagedMark* first = Mark(0)) first->SetStatesVisibility(eState::Current, true);
        } else {
            StartAdjusting(currentStageIndex);
        }
    } else {
        CreateStageMarks();
    }
    // Values are mark indexes, so five marks give a maximum of 4.
    SetMaxValue(static_cast<float>(stages.size()) - 1.f);
}

UISliderStaged::RelativeStage UISliderStaged::RelativeStageOf(int c) const {
    const int count = static_cast<int>(stages.size());
    // Kept marks are reused in blocks: with 5 marks, stage 12 is index 2 of block 2. In the other
    // modes the stage passes through unchanged with block 0.
    if (useCachedStages && !deletePastStages && count > 0 && c >= count) return {c % count, c / count};
    return {c, 0};  // c + 1 could overflow
}

glm::vec2 UISliderStaged::GetRelativeCurrentStageIndex(int c) const {
    const RelativeStage relative = RelativeStageOf(c);
    return {static_cast<float>(relative.index), static_cast<float>(relative.block)};
}

void UISliderStaged::CacheStages(int currentStageIndex) {
    const RelativeStage relative = RelativeStageOf(currentStageIndex);
    const int count = static_cast<int>(stages.size());
    // In 64 bits: the block of the largest level count, plus a mark's place, passes INT_MAX.
    const std::int64_t block = relative.block * count;
    // For 5 marks and stage 12, kept marks are numbered from 10 to 14; with past stages deleted
    // the numbering starts at the stage itself, from 12 to 16.
    const std::int64_t offset = deletePastStages ? relative.index + block : block;
    for (int i = 0; i < count; ++i) {
        UISliderStagedMark* mark = Mark(i);
        if (!mark) continue;
        mark->Setup(static_cast<int>(std::min<std::int64_t>(i + offset, std::numeric_limits<int>::max())));
        // Marks already visible are left alone, so renumbering does not play their show again.
        if (!mark->IsVisible()) mark->Show(true);
    }
}

void UISliderStaged::CreateStageMarks() {
    if (!engine::Application::isPlaying() || !stageMarksContainer) return;
    // These are the marks Setup has just collected; they are destroyed before the list is cleared,
    // while it can still reach them.
    for (auto& mark : stages)
        if (mark) engine::Destroy(mark->gameObject());
    stages.clear();
    if (!stagedMarkPrefab) return;
    for (int i = 0; i < stageLength; ++i) {
        engine::GameObject* copy = engine::Instantiate(stagedMarkPrefab->gameObject(), stageMarksContainer.get());
        UISliderStagedMark* mark = copy ? copy->GetComponent<UISliderStagedMark>() : nullptr;
        if (!mark) continue;
        mark->RelinkCopiedLooks(*stagedMarkPrefab);
        mark->Setup(i);
        mark->SetStatesVisibility(eState::Next, false);
        stages.emplace_back(mark);
    }
}

void UISliderStaged::StartAdjusting(int currentStageIndex) {
    UISliderStagedMark* first = Mark(0);
    UISliderStagedMark* last = Mark(static_cast<int>(stages.size()) - 1);
    // Renumbers only when the stage lies outside the marks' numbers: with marks 10 to 14, stage 15
    // moves them on to 15 to 19 and the target becomes index 0.
    if ((last && last->StageIndex() < currentStageIndex) || (first && first->StageIndex() > currentStageIndex))
        CacheStages(currentStageIndex);
    const std::int64_t target = deletePastStages ? 0 : RelativeStageOf(currentStageIndex).index;
    if (engine::Application::isPlaying()) {
        // Starting from the present value lets a new call take over a running move without a jump.
        startValue = value();
        endValue = target;
        elapsedTime = 0.f;
        isSliderAdjusting = true;
    } else {
        SetValue(static_cast<float>(target));
    }
}

void UISliderStaged::LateUpdate() {
    if (!isSliderAdjusting) return;
    elapsedTime += engine::Time::deltaTime();
    const float end = static_cast<float>(endValue);
    // The last step sets the exact end value, and a duration of 0 ends here before the division
    // below. The flag is cleared before SetValue so that a listener can start another move.
    if (elapsedTime >= adjustDuration) {
        isSliderAdjusting = false;
        SetValue(end);
        return;
    }
    const float t = std::clamp(elapsedTime / adjustDuration, 0.f, 1.f);
    // From 1 to 3 over 0.5 seconds, the value is 2 after 0.25 seconds.
    SetValue(startValue + (end - startValue) * t);
}

void UISliderStaged::OnSliderValueChanged(float v) {
    if (stages.empty() || !engine::Application::isPlaying()) return;
    // Rounding down means a mark counts as reached only when the value gets to it: 2.9 still
    // belongs to mark 2.
    UpdateStageMarkStates(static_cast<int>(std::floor(v)));
}

void UISliderStaged::UpdateStageMarkStates(int milestone) {
    // The value changes on every step of a move, so a repeated milestone is dropped here and the
    // looks change once per mark.
    if (milestone < minValue() || milestone > maxValue() || milestone == lastActiveStage) return;
    if (milestone > lastActiveStage) {
        if (autoActivatePastStageMarks)
            if (UISliderStagedMark* left = Mark(lastActiveStage)) left->SetStatesVisibility(eState::Past, true);
        if (UISliderStagedMark* reached = Mark(milestone)) reached->SetStatesVisibility(eState::Current, true);
    } else if (UISliderStagedMark* left = Mark(lastActiveStage)) {
        // Going back down returns the mark just left to its next look.
        left->SetStatesVisibility(eState::Next, true);
    }
    lastActiveStage = milestone;
}

void UISliderStaged::OnEnable() {
    UISlider::OnEnable();
    // The check keeps a single subscription if OnEnable runs again without a disable between.
    if (!_valueListener.Active())
        _valueListener = onValueChanged().SubscribeScoped([this](float v) { OnSliderValueChanged(v); });
}

void UISliderStaged::OnDisable() {
    UISlider::OnDisable();
    _valueListener.Reset();
}

}  // namespace Vexa::UI::Core::Components::Slider::Staged
