// The small value types of the selectable controls: colour tints per state, navigation, sprites
// per state, and the (unused) animation trigger names.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"

namespace engine {
struct Sprite;
}

namespace Vexa::UI::Core {

namespace Components::Element {
class UISelectable;
}

// Handed to a control as a whole: to alter one tint, copy colors(), edit the copy and pass it to
// SetColors(), which compares and shows it.
struct UIColorBlock {
    glm::vec4 m_NormalColor{1.f};
    glm::vec4 m_HighlightedColor{245 / 255.f, 245 / 255.f, 245 / 255.f, 1.f};
    glm::vec4 m_PressedColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 1.f};
    glm::vec4 m_SelectedColor{245 / 255.f, 245 / 255.f, 245 / 255.f, 1.f};
    // The alpha is about 0.5, so a disabled control is half transparent as well as darker.
    glm::vec4 m_DisabledColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};
    float m_ColorMultiplier = 1.f;
    // Applies to tints that are not instant; OnEnable() asks for an instant one and so bypasses
    // it.
    float m_FadeDuration = 0.1f;

    static UIColorBlock defaultColorBlock() { return {}; }

    const glm::vec4& normalColor() const { return m_NormalColor; }
    const glm::vec4& highlightedColor() const { return m_HighlightedColor; }
    const glm::vec4& pressedColor() const { return m_PressedColor; }
    const glm::vec4& selectedColor() const { return m_SelectedColor; }
    const glm::vec4& disabledColor() const { return m_DisabledColor; }
    float colorMultiplier() const { return m_ColorMultiplier; }
    float fadeDuration() const { return m_FadeDuration; }

    // Colours compare approximately (tiny noise is equal), multiplier and fade exactly.
    bool operator==(const UIColorBlock& other) const;
};

struct UINavigation {
    // The values are compared one by one, not tested as bits, although Automatic equals Horizontal
    // and Vertical combined. Automatic covers both axes by search, while Explicit uses the four
    // references below and does not search.
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

    Mode m_Mode = Mode::Automatic;
    // Read only in the Horizontal and Vertical modes, where a search that finds nothing ahead may
    // return the farthest control behind.
    bool m_WrapAround = false;
    // Followed only in Explicit mode; the other modes ignore them even when they are set.
    engine::Ref<Components::Element::UISelectable> m_SelectOnUp, m_SelectOnDown, m_SelectOnLeft, m_SelectOnRight;

    static UINavigation defaultNavigation() { return {}; }

    Mode mode() const { return m_Mode; }
    bool wrapAround() const { return m_WrapAround; }

    // The wrap-around flag takes no part.
    bool operator==(const UINavigation& other) const {
        return m_Mode == other.m_Mode && m_SelectOnUp == other.m_SelectOnUp && m_SelectOnDown == other.m_SelectOnDown &&
               m_SelectOnLeft == other.m_SelectOnLeft && m_SelectOnRight == other.m_SelectOnRight;
    }
};

// Raw pointers that own nothing, so the sprites must outlive the control using them. There is no
// entry for the normal state, because that state clears the override and the image shows its own
// sprite. A null entry does the same for its state.
struct UISpriteState {
    const engine::Sprite* m_HighlightedSprite = nullptr;
    const engine::Sprite* m_PressedSprite = nullptr;
    const engine::Sprite* m_SelectedSprite = nullptr;
    const engine::Sprite* m_DisabledSprite = nullptr;

    const engine::Sprite* highlightedSprite() const { return m_HighlightedSprite; }
    const engine::Sprite* pressedSprite() const { return m_PressedSprite; }
    const engine::Sprite* selectedSprite() const { return m_SelectedSprite; }
    const engine::Sprite* disabledSprite() const { return m_DisabledSprite; }

    // Compares addresses, so two separate sprites with the same content count as a change.
    bool operator==(const UISpriteState&) const = default;
};

// Stored with the control and never used: the Animation transition does nothing.
class UIAnimationTriggers {
public:
    static constexpr const char* K_DEFAULT_NORMAL_ANIM_NAME = "Normal";
    static constexpr const char* K_DEFAULT_HIGHLIGHTED_ANIM_NAME = "Highlighted";
    static constexpr const char* K_DEFAULT_PRESSED_ANIM_NAME = "Pressed";
    static constexpr const char* K_DEFAULT_SELECTED_ANIM_NAME = "Selected";
    static constexpr const char* K_DEFAULT_DISABLED_ANIM_NAME = "Disabled";

    std::string normalTrigger = K_DEFAULT_NORMAL_ANIM_NAME;
    std::string highlightedTrigger = K_DEFAULT_HIGHLIGHTED_ANIM_NAME;
    std::string pressedTrigger = K_DEFAULT_PRESSED_ANIM_NAME;
    std::string selectedTrigger = K_DEFAULT_SELECTED_ANIM_NAME;
    std::string disabledTrigger = K_DEFAULT_DISABLED_ANIM_NAME;

    bool operator==(const UIAnimationTriggers&) const = default;
};

// Stores a property and tells whether it changed, so that setters refresh only on a change.
struct UISetPropertyUtility {
    static bool SetColor(glm::vec4& current, const glm::vec4& newValue) {
        // Exact comparison, unlike the tolerance in UIColorBlock: the smallest difference in a
        // channel is stored and reported.
        if (current == newValue) return false;
        current = newValue;
        return true;
    }
    template <typename T>
    static bool SetStruct(T& current, const T& newValue) {
        // The type's own equality decides what a change is. For a UIColorBlock, a tint shifted by
        // less than 1e-5 returns false, and the old value is kept.
        if (current == newValue) return false;
        current = newValue;
        return true;
    }
    // References: two empty ones, or the same object, are no change.
    template <typename T>
    static bool SetClass(T& current, const T& newValue) {
        // Returning false leaves current untouched, so clearing an already empty target graphic
        // causes no transition.
        if ((!current && !newValue) || current == newValue) return false;
        current = newValue;
        return true;
    }
};

}  // namespace Vexa::UI::Core
