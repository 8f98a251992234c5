// A progress slider over a row of stage marks: each whole value is one stage, and moving to a
// stage glides the slider there over adjustDuration while the marks switch as the value passes
// them. Marks are created from a template, or authored under the container and relabelled; with
// authored marks a long run of stages shows one block (or one sliding window) at a time.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "ui/framework/UISlider.h"
#include "ui/framework/widgets/UISliderStagedMark.h"

namespace engine {
class Transform;
}

namespace Vexa::UI::Core::Components::Slider::Staged {

class UISliderStaged : public engine::Cloneable<UISliderStaged, UISlider> {
public:
    // The owner's entry point, again whenever the stage count changes.
    virtual void Setup(int currentStageIndex, int stageLength);
    // Relabels the authored marks with the block (or window) that holds the stage.
    virtual void CacheStages(int currentStageIndex);
    virtual void CreateStageMarks();
    // Glides to the stage, first moving to the block that holds it.
    virtual void StartAdjusting(int currentStageIndex);
    virtual void UpdateStageMarkStates(int milestone);
    // (index within the marks, block number).
    glm::vec2 GetRelativeCurrentStageIndex(int currentStageIndex) const;

    const std::vector<engine::Ref<UISliderStagedMark>>& Stages() const { return stages; }
    bool IsSliderAdjusting() const { return isSliderAdjusting; }

    // Authored values.
    bool useCachedStages = false;
    bool deletePastStages = false;  // with authored marks: the first mark is always the current stage
    bool autoActivatePastStageMarks = false;
    float adjustDuration = 1.f;  // seconds of one glide
    engine::Ref<engine::Transform> stageMarksContainer;
    engine::Ref<UISliderStagedMark> stagedMarkPrefab;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool operator==(const UISliderStaged&) const = default;

protected:
    engine::Transient<std::vector<engine::Ref<UISliderStagedMark>>> stages;
    engine::Transient<bool> isSliderAdjusting;
    engine::Transient<float> startValue;
    engine::Transient<std::int64_t> endValue;
    engine::Transient<float> elapsedTime;
    engine::Transient<int> lastActiveStage;  // not reset by Setup
    engine::Transient<int> stageLength;

private:
    // GetRelativeCurrentStageIndex in whole numbers: a float holds stage numbers exactly only up
    // to 2^24, and the marks are numbered from these.
    struct RelativeStage {
        std::int64_t index, block;
    };
    RelativeStage RelativeStageOf(int currentStageIndex) const;
    void OnSliderValueChanged(float value);
    UISliderStagedMark* Mark(int index) const;

    engine::ScopedSubscription _valueListener;
};

}  // namespace Vexa::UI::Core::Components::Slider::Staged
