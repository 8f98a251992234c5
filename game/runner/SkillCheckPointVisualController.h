// Dresses the checkpoint frame before a zone's first rail: the tier's colour and name, and the
// frame's side bones stretched to the rail's bars.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "game/runner/ChildRefs.h"

namespace engine {
class Renderer;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::RailSlideZones {

class SkillCheckPointVisualController final : public engine::Cloneable<SkillCheckPointVisualController> {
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
    bool operator==(const SkillCheckPointVisualController&) const = default;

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

    engine::Transient<std::unique_ptr<engine::MaterialPropertyBlock>> _mpb;
    // Path slots left empty: Instantiate already points a copy at its own bones, renderers and label.
    engine::Transient<std::optional<ChildRef<engine::Transform>>> _leftBone, _rightBone;
    engine::Transient<std::optional<ChildRef<engine::Renderer>>> _rendererA, _rendererB;
    engine::Transient<std::optional<ChildRef<engine::Text>>> _text;
};

}  // namespace Vexa::Game::Components::RailSlideZones
