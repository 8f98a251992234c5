// The gear page's character preview: scales and places the model for the size of its anchor
// rectangle, keeps its animators in their rest pose and dresses it in the worn gear.
#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"

namespace engine {
class Animator;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Vexa::Game::Components::Characters {
class CharacterGearVisualManager;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearPageCharacterDisplay final : public engine::Behaviour {
public:
    struct PreviewAnimatorPose {
        engine::Animator* Animator = nullptr;
        glm::vec3 LocalPosition{0.f};
        glm::quat LocalRotation{1.f, 0.f, 0.f, 0.f};
    };

    void SetVisible(bool _isVisible);
    void RefreshLayout(bool _force);

    engine::RectTransform* anchorRect = nullptr;
    engine::GameObject* characterRoot = nullptr;
    float referenceAnchorHeight = 116.2f;
    float referenceCharacterScale = 250.f;
    glm::vec3 referenceLocalPosition{0.f, -90.f, -55.f};
    glm::vec3 referenceLocalEulerAngles{0.f, 200.f, 0.f};
    bool useWidthForScale = false;
    float referenceAnchorWidth = 400.f;
    Vexa::Game::Components::Characters::CharacterGearVisualManager* gearVisualManager = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void CacheRestPoses();
    void ResetPreviewAnimators();
    void ApplyGear();
    glm::vec2 AnchorSize() const;

    std::vector<PreviewAnimatorPose> previewAnimatorPoses;
    glm::vec2 lastAnchorSize{0.f};
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
