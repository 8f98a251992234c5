// Animates one float property of the material on a target: the UI image's material, else the
// renderer's material at an index.
#pragma once
#include <memory>
#include <string>
#include "animation/modules/ZelvoValueClip.h"
#include "platform/canvas/Image.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Vexa::Core::CustomZelvoModules {

using namespace Qd::Zelvo::Runtime;
using Qd::Qd_PlayDirection;

class ZelvoShaderFloatController : public ZelvoClip {
public:
    engine::Ref<engine::Transform> Target;
    std::string ShaderPropertyName = "_FloatProperty";
    int MaterialIndex = 0;
    ZelvoInterpolation<float>& FloatValue() { return floatValue; }

    // Finds the material to write; keeps the previous one when the target has none.
    void GetMaterial();
    engine::Material* CurrentMaterial() const { return material; }

    void OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) override;
    void Enter() override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;
    std::type_index GetTargetType() const override { return typeid(engine::Transform); }
    std::vector<engine::Object*> GetTargets() const override { return {Target.get()}; }

private:
    ZelvoInterpolation<float> floatValue;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Renderer> renderer;
    engine::Material* material = nullptr;
    std::shared_ptr<engine::Material> _rendererMaterial;  // keeps a renderer's instance alive
};

}  // namespace Vexa::Core::CustomZelvoModules
