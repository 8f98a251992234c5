/*
 * Looks up a material at init, reads its current value at entry and writes the blended value at
 * each evaluation. All of this goes through the one raw material pointer, so OnInit has to come
 * first. While the pointer is null, entry reads 0 and an evaluation logs an error and writes
 * nothing.
 */
#include "animation/modules/game/ZelvoShaderFloatController.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Core::CustomZelvoModules {

void ZelvoShaderFloatController::GetMaterial() {
    engine::Transform* target = Target.get();
    if (!target) return;
    image = engine::Ref<engine::Image>(target->gameObject()->GetComponent<engine::Image>());
    // An image settles the choice: the renderer is then not looked up.
    if (image) {
        material = image->material();
        return;
    }
    renderer = engine::Ref<engine::Renderer>(target->gameObject()->GetComponent<engine::Renderer>());
    if (!renderer) return;
    const auto& materials = renderer->materials();
    // With two materials, 0 and 1 are taken, while -1 and 2 leave the material pointer as it was.
    if (MaterialIndex >= 0 && MaterialIndex < static_cast<int>(materials.size())) {
        _rendererMaterial = materials[MaterialIndex];
        material = _rendererMaterial.get();
    }
}

void ZelvoShaderFloatController::OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) {
    ZelvoClip::OnInit(player, isPreviewing, playDirection);
    GetMaterial();
}

void ZelvoShaderFloatController::Enter() {
    ZelvoClip::Enter();
    // The current value stands in for a sum, so a "by" end stays where the material is.
    floatValue.SetupSingle([this] { return material ? material->GetFloat(ShaderPropertyName) : 0.f; },
                           [](float current, float) { return current; });
}

void ZelvoShaderFloatController::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClip::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    if (!material) {
        engine::Debug::LogError("Material is not assigned or found on the target.");
        return;
    }
    material->SetFloat(ShaderPropertyName, floatValue.Interpolate(normalizedTime, 0, &ZelvoLerpCache::FloatLerp));
}

}  // namespace Vexa::Core::CustomZelvoModules
