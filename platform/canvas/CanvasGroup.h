// Alpha, interactability and raycast blocking for a whole subtree. Groups combine down the
// hierarchy (alpha multiplies, the flags must all be set) until a group that ignores its
// parent groups.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {

class GameObject;

class CanvasGroup : public Cloneable<CanvasGroup, UIBehaviour> {
public:
    bool operator==(const CanvasGroup&) const = default;
    CanvasGroup() : Cloneable(eRole::CanvasGroup) {}
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);  // clamped to [0, 1]
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    // The component as a canvas group, or null: as ComponentCast, asked by every walk up the groups
    // of a tree, so its answer is kept by type slot where no lookup of a thread's own list is paid.
    static CanvasGroup* Of(Component* c);
    static const CanvasGroup* Of(const Component* c) { return Of(const_cast<Component*>(c)); }

    // The combined values of the enabled groups on the object and above it.
    static float GetEffectiveAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);

    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    void Changed();

    // The behaviours below that hear changes, as last collected: kept while no tree change
    // happened at or below the group (a fade changes it every frame over a still screen). A copy
    // of the group collects its own.
    struct HearerNote {
        bool valid = false;
        std::uint64_t at = 0;  // the change epoch read as they were collected
        std::vector<Ref<UIBehaviour>> hearers;
        HearerNote() = default;
        HearerNote(const HearerNote&) {}
        HearerNote& operator=(const HearerNote&) {
            valid = false;
            hearers.clear();
            return *this;
        }
        bool operator==(const HearerNote&) const { return true; }
    };
    HearerNote _hearerNote;

    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
