// The interactive control base: visual states from pointer, selection and interactability, with
// colour-tint or sprite-swap transitions and keyboard / pad navigation, on top of UIElement. A
// selectable that is not Shown takes no part in interaction: its look ignores pointer and
// selection events, it is never pressed or highlighted, cannot be selected and finds no
// neighbour. The tint goes to every raycast-target graphic under the control.
#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/canvas/EventHandlers.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/UISelectableTypes.h"

namespace engine {
class Graphic;
class Image;
}  // namespace engine

namespace Vexa::UI::Core::Components::Element {

class UISelectable : public engine::Cloneable<UISelectable, UIElement>,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler,
                     public engine::ISelectHandler,
                     public engine::IDeselectHandler,
                     public engine::IMoveHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    // Properties; a change refreshes the look.
    const UINavigation& navigation() const { return m_Navigation; }
    void SetNavigation(const UINavigation& value);
    Transition transition() const { return m_Transition; }
    void SetTransition(Transition value);
    const UIColorBlock& colors() const { return m_Colors; }
    void SetColors(const UIColorBlock& value);
    const UISpriteState& spriteState() const { return m_SpriteState; }
    void SetSpriteState(const UISpriteState& value);
    const UIAnimationTriggers& animationTriggers() const { return m_AnimationTriggers; }
    void SetAnimationTriggers(const UIAnimationTriggers& value);
    engine::Graphic* targetGraphic() const { return m_TargetGraphic.get(); }
    void SetTargetGraphic(engine::Graphic* value);
    bool interactable() const { return m_Interactable; }
    // Turning it off also drops the event system's selection of this object.
    void SetInteractable(bool value);
    // The target graphic when it is an image; setting it does not refresh.
    engine::Image* image() const;
    void SetImage(engine::Image* value);

    bool isPointerInside() const { return m_IsPointerInside; }
    bool isPointerDown() const { return m_IsPointerDown; }
    bool hasSelection() const { return m_HasSelection; }
    SelectionState currentSelectionState() const;
    virtual bool IsInteractable() const { return m_Interactable && m_GroupsAllowInteraction; }
    // Every graphic under the control as of the last transition.
    const std::vector<engine::Graphic*>& graphics() const { return m_Graphics; }

    // Asks the event system to select this object; refused while not Shown.
    virtual void Select();

    // Navigation neighbours (none while not Shown).
    virtual UISelectable* FindSelectableOnLeft();
    virtual UISelectable* FindSelectableOnRight();
    virtual UISelectable* FindSelectableOnUp();
    virtual UISelectable* FindSelectableOnDown();
    UISelectable* FindSelectable(glm::vec3 direction);

    // Event handlers.
    void OnMove(engine::AxisEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnDeselect(engine::BaseEventData& eventData) override;

    // The registry of enabled selectables.
    static std::vector<UISelectable*> allSelectablesArray();
    static int allSelectableCount();
    static std::vector<UISelectable*> allSelectables() { return allSelectablesArray(); }
    static int AllSelectablesNoAlloc(std::vector<UISelectable*>& selectables);
    // The registry's room (it doubles when full).
    static std::size_t registryCapacity();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnCanvasGroupChanged() override;
    void OnDidApplyAnimationProperties() override;
    void OnApplicationFocus(bool focused) override;

    bool operator==(const UISelectable&) const = default;

protected:
    void Init() override;
    virtual void InstantClearState();
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Evaluates the look after a pointer or selection event: only while active, interactable
    // and Shown.
    void EvaluateAndTransitionToSelectionState();
    // The refresh after a property change; no visibility test.
    void OnSetProperty() { DoStateTransition(currentSelectionState(), false); }
    bool IsActive() const { return isActiveAndEnabled(); }

    UINavigation m_Navigation;
    Transition m_Transition = Transition::ColorTint;
    UIColorBlock m_Colors;
    UISpriteState m_SpriteState;
    UIAnimationTriggers m_AnimationTriggers;
    bool m_Interactable = true;
    engine::Ref<engine::Graphic> m_TargetGraphic;
    engine::Transient<bool> m_GroupsAllowInteraction{true};
    engine::Transient<int> m_CurrentIndex{-1};

private:
    bool ParentGroupAllowsInteraction() const;
    void RefreshGraphics();
    void TintGraphics(const glm::vec4& color, float duration);

    engine::Transient<bool> m_EnableCalled;
    engine::Transient<bool> m_IsPointerInside, m_IsPointerDown, m_HasSelection;
    engine::Transient<std::vector<engine::Graphic*>> m_Graphics;
};

// Pointer positions across displays. This device has one display whose rendering size is its
// system size, so a position maps to itself on display 0.
struct UIMultipleDisplayUtilities {
    static bool GetRelativeMousePositionForDrag(const engine::PointerEventData& eventData, glm::vec2& position);
    static glm::vec3 RelativeMouseAtScaled(const glm::vec2& position);
    static glm::vec3 GetRelativeMousePositionForRaycast(const engine::PointerEventData& eventData);
};

}  // namespace Vexa::UI::Core::Components::Element
