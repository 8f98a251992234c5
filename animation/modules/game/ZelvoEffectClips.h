// One-shot feedback clips that fire when their span is entered: particle systems, a UI particle
// burst, a haptic and a sound.
#pragma once
#include "animation/ZelvoClipWithTarget.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk/Haptics.h"

namespace Vexa::Core::CustomZelvoModules {

using namespace Qd::Zelvo::Runtime;
using Qd::Qd_PlayDirection;

// Plays its particle systems on entry; stops and clears them on exit and on stop.
class ZelvoParticleSystem : public ZelvoClipWithTarget<engine::ParticleSystem> {
public:
    void Exit() override;
    void Enter() override;
    void OnStop() override;
    void StopTargets();
};

class ZelvoUIParticles : public ZelvoClip {
public:
    engine::Ref<engine::ParticleImage> uiParticles;

    bool HasError(std::string& error) const override;
    void Enter() override;
    std::type_index GetTargetType() const override { return typeid(engine::ParticleImage); }
    std::vector<engine::Object*> GetTargets() const override { return {uiParticles.get()}; }
};

class ZelvoSound : public ZelvoClip {
public:
    engine::Ref<engine::AudioSource> audioSource;

    bool HasError(std::string& error) const override;
    void Enter() override;
    std::type_index GetTargetType() const override { return typeid(engine::AudioSource); }
    std::vector<engine::Object*> GetTargets() const override { return {audioSource.get()}; }
};

}  // namespace Vexa::Core::CustomZelvoModules

namespace Vexa::Core::Scripts::CustomZelvoModules {

using namespace Qd::Zelvo::Runtime;
using Qd::Qd_PlayDirection;

// The haptics service applies the player's haptic setting.
class ZelvoHaptic : public ZelvoClip {
public:
    sdk::HapticPreset Preset = sdk::HapticPreset::LightImpact;

    void Enter() override;
    std::type_index GetTargetType() const override { return typeid(void); }
    std::vector<engine::Object*> GetTargets() const override { return {}; }
};

}  // namespace Vexa::Core::Scripts::CustomZelvoModules
