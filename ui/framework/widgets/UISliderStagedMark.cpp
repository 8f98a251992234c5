/*
 * Numbers the looks of a stage mark, switches which look is visible, and repoints the looks of a
 * copied mark. SetStatesVisibility picks the look through GetState and records the state.
 * RelinkCopiedLooks finds a look or text in the copy by the sibling indexes leading to it in the
 * original, so it needs both hierarchies to have the same layout when it runs.
 */
#include "ui/framework/widgets/UISliderStagedMark.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::UI::Core::Components::Slider::Staged {

void UISliderStagedMarkState::Setup(int stageIndex) {
    // Widened before the addition so that the largest int cannot overflow; index 7 reads "8".
    if (TextStage) TextStage->SetText(std::to_string(static_cast<std::int64_t>(stageIndex) + 1));
}

void UISliderStagedMark::Setup(int index) {
    stageIndex = index;
    for (UISliderStagedMarkState* look : {CurrentState.get(), NextState.get(), PastState.get()})
        if (look) look->Setup(index);
}

void UISliderStagedMark::SetStatesVisibility(eState state, bool withFeedbacks) {
    for (UISliderStagedMarkState* look : {CurrentState.get(), NextState.get(), PastState.get()})
        if (look) look->Hide(false);
    if (UISliderStagedMarkState* look = GetState(state)) look->Show(withFeedbacks);
    // Recorded even when the look for this state is missing, so state() follows the request and
    // not what is drawn.
    State = state;
}

UISliderStagedMarkState* UISliderStagedMark::GetState(eState state) const {
    switch (state) {
        case eState::Past: return PastState.get();
        case eState::Next: return NextState.get();
        default: return CurrentState.get();
    }
}

namespace {

// The object at the same place below copyRoot as node is below originalRoot, or none when node
// is not below originalRoot.
engine::GameObject* Counterpart(const engine::Transform* originalRoot, engine::Transform* copyRoot,
                                const engine::Transform* node) {
    std::vector<int> path;
    // Climbing gives the deepest index first, hence the reverse walk below: child 2 of the root's
    // child 0 gives {2, 0}, walked as child 0, then child 2. The root itself gives an empty path
    // and so copyRoot.
    for (; node && node != originalRoot; node = node->parent()) path.push_back(node->GetSiblingIndex());
    if (node != originalRoot) return nullptr;
    engine::Transform* at = copyRoot;
    for (auto it = path.rbegin(); it != path.rend() && at; ++it)
        at = *it < at->childCount() ? at->GetChild(*it) : nullptr;
    return at ? at->gameObject() : nullptr;
}

}  // namespace

void UISliderStagedMark::RelinkCopiedLooks(const UISliderStagedMark& original) {
    const engine::Transform* from = original.transform();
    engine::Transform* to = transform();
    auto relink = [&](engine::Ref<UISliderStagedMarkState>& look, const UISliderStagedMarkState* source) {
        if (!source) return;
        engine::GameObject* go = Counterpart(from, to, source->transform());
        // Assigned even when nothing is found, so the copy ends with no look instead of one that
        // belongs to the original.
        look = go ? go->GetComponent<UISliderStagedMarkState>() : nullptr;
        if (!look) return;
        // The look's text reference needs the same treatment, or numbering the copy would write
        // into the original's text.
        if (const engine::Text* text = source->TextStage.get()) {
            engine::GameObject* textObject = Counterpart(from, to, text->transform());
            look->TextStage = textObject ? textObject->GetComponent<engine::Text>() : nullptr;
        }
    };
    relink(CurrentState, original.CurrentState.get());
    relink(NextState, original.NextState.get());
    relink(PastState, original.PastState.get());
}

}  // namespace Vexa::UI::Core::Components::Slider::Staged
