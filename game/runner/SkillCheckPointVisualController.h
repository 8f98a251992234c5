// Dresses the checkpoint frame before a zone's first rail: the tier's colour and name, and the
// frame's side bones stretched to the rail's bars.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "game/runner/ChildRefs.h"

namespace engine {
class Renderer;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::RailSlideZones {

class SkillCheckPointVisualController final : public engine::Behaviour {
public:
    void SetColor(const glm::vec4& color);
    void SetText(const std::string* value);
    void SetText(std::string_view value) {
        const std::string text(value);
        SetText(&text);
    }
    void SyncFrameBonesToRailContacts(const glm::vec3& leftWorld, const glm::vec3& rightWorld);
    void SetVisual(const glm::vec4& color, std::string_view value);

    void Awake() override;
    std::unique_ptr<engine::Component> Clone() const override;

    // Scene values.
    engine::Ref<engine::Transform> leftFrameBone;
    engine::Ref<engine::Transform> rightFrameBone;
    engine::Ref<engine::Renderer> targetRendererA;
    std::string colorPropertyA = "_BaseColor";
    engine::Ref<engine::Renderer> targetRendererB;
    std::string colorPropertyB = "_Color";
    engine::Ref<engine::Text> targetText;

private:
    void Tint(engine::Renderer* renderer, const std::string& property, const glm::vec4& color);

    std::unique_ptr<engine::MaterialPropertyBlock> _mpb;
    // Filled on a copy: where its own bones, renderers and label sit.
    std::optional<ChildRef<engine::Transform>> _leftBone, _rightBone;
    std::optional<ChildRef<engine::Renderer>> _rendererA, _rendererB;
    std::optional<ChildRef<engine::Text>> _text;
};

}  // namespace Vexa::Game::Components::RailSlideZones
