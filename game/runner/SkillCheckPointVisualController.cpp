/*
 * Paints a checkpoint frame, writes its label and places its two side bones. SetVisual sends the
 * colour to both renderers through one reused property block and then sets the text. Awake points
 * the target refs at the object's own children wherever a path slot is filled; calls made before
 * it act on whatever the refs held until then.
 */
#include "game/runner/SkillCheckPointVisualController.h"

#include "platform/canvas/Text.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::RailSlideZones {

namespace {
constexpr float kBoneOutset = 0.3f;
}

void SkillCheckPointVisualController::SetColor(const glm::vec4& color) {
    // Tint uses the block without a check, so it has to exist before the first Tint call.
    if (!_mpb) _mpb = std::make_unique<engine::MaterialPropertyBlock>();
    Tint(targetRendererA.get(), colorPropertyA, color);
    Tint(targetRendererB.get(), colorPropertyB, color);
}

void SkillCheckPointVisualController::Tint(engine::Renderer* renderer, const std::string& property,
                                           const glm::vec4& color) {
    if (renderer == nullptr) return;
    // The block serves both renderers in turn; without clearing, B would also be given the
    // property set for A.
    _mpb->Clear();
    const auto material = renderer->sharedMaterial();
    const bool hasProperty = material && material->HasProperty(property);
    _mpb->SetColor(hasProperty ? std::string_view(property) : std::string_view("_Color"), color);
    renderer->SetPropertyBlock(*_mpb);
}

void SkillCheckPointVisualController::SetText(const std::string* value) {
    if (!targetText) return;
    targetText->SetText(value != nullptr ? *value : std::string());
}

void SkillCheckPointVisualController::SyncFrameBonesToRailContacts(const glm::vec3& leftWorld,
                                                                   const glm::vec3& rightWorld) {
    if (leftFrameBone) {
        glm::vec3 p = leftFrameBone->position();
        // Only x moves: contacts at x -2 and 2 put the bones at -2.3 and 2.3, while height and
        // depth stay as they are.
        p.x = leftWorld.x - kBoneOutset;
        leftFrameBone->SetPosition(p);
    }
    if (rightFrameBone) {
        glm::vec3 p = rightFrameBone->position();
        p.x = rightWorld.x + kBoneOutset;
        rightFrameBone->SetPosition(p);
    }
}

void SkillCheckPointVisualController::SetVisual(const glm::vec4& color, std::string_view value) {
    SetColor(color);
    SetText(value);
}

void SkillCheckPointVisualController::Awake() {
    const engine::Transform* root = transform();
    auto rebind = [root](auto& slot, auto& target) {
        if (!slot) return;
        // Resolve has to run before ref is read. An empty slot returns above and leaves the target
        // as it was.
        slot->Resolve(root);
        target = slot->ref;
    };
    rebind(_leftBone, leftFrameBone);
    rebind(_rightBone, rightFrameBone);
    rebind(_rendererA, targetRendererA);
    rebind(_rendererB, targetRendererB);
    rebind(_text, targetText);
}

}  // namespace Vexa::Game::Components::RailSlideZones
