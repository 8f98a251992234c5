// Base of the canvas components: the notifications a canvas element gets besides the usual
// behaviour hooks. RectTransform raises the rect-size one; the layout pass (once a frame, see
// LayoutRebuilder.h) raises the children-changed and parent-changed ones for objects whose child
// list or parent changed since the last pass.
#pragma once
#include <cstdint>
#include <cstddef>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Behaviour {
public:
    // The object's rect changed size (own size delta or anchors, or a parent's size).
    virtual void OnRectTransformDimensionsChange() {}
    // A child was added, removed or reordered.
    virtual void OnTransformChildrenChanged() {}
    // The object was moved under another parent.
    virtual void OnTransformParentChanged() {}
    // The animation system wrote animated properties of this object.
    virtual void OnDidApplyAnimationProperties() {}
    // What an animation system calls after writing animated properties of an object.
    static void SendDidApplyAnimationProperties(GameObject* go);
    // A canvas group on this object or above changed a value. The base one does nothing and
    // marks its type as not hearing, so later changes pass that type by: overrides do not call it.
    virtual void OnCanvasGroupChanged();
    bool HearsCanvasGroupChanges() const;
    // The same for a type slot (0: not yet known, which hears).
    static bool SlotHearsCanvasGroupChanges(std::uint32_t slot);

    RectTransform* rectTransform() const;
    bool IsActive() const { return isActiveAndEnabled(); }

    UIBehaviour();
    ~UIBehaviour() override;

    // What the raycaster must know about a canvas component without casting to each kind.
    enum class eRole : unsigned char { Other, Graphic, Canvas, CanvasGroup, RectMask };
    eRole role() const { return _role; }

    // Calls OnTransformChildrenChanged / OnTransformParentChanged on active canvas behaviours
    // whose object's child list / parent changed since the last call.
    static void NotifyChildrenChanges();

protected:
    explicit UIBehaviour(eRole role) : UIBehaviour() { _role = role; }

private:
    void NoteLoopEntered() override;
    void MarkForCompare();
    static void HierarchyChanged(Transform* t);
    eRole _role = eRole::Other;
    Transient<std::vector<Transform*>> _seenChildren;
    Transient<Transform*> _seenParent{nullptr};
    Transient<bool> _childrenSeen{false};
    Transient<std::uint64_t> _seenStamp{0};  // the transform's hierarchy stamp when last compared
    Transient<std::size_t> _registryIndex{0};
    // The next pass compares this one (it is new, became active, or its hierarchy changed).
    Transient<bool> _toCompare{false};
    Transient<Transform*> _watched{nullptr};  // the transform whose changes mark it to compare
};

}  // namespace engine
