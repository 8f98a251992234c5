/*
 * Every step here runs the base class's version first and then acts on the clip's own effect. The
 * particle clip is the one that also ends its effect, with StopTargets shared by Exit and OnStop.
 * The UI particle and sound clips report an unset reference through HasError and test it again in
 * Enter.
 */
#include "animation/modules/game/ZelvoEffectClips.h"

#include "platform/engine/Debug.h"

namespace Vexa::Core::CustomZelvoModules {

void ZelvoParticleSystem::Enter() {
    ZelvoClipWithTarget::Enter();
    // Only a list without entries warns; one that holds nothing but nulls passes here and plays
    // nothing.
    if (targets.GetTargets().empty()) {
        engine::Debug::LogWarning("No targets found for ZelvoParticleSystem.");
        return;
    }
    for (const auto& t : targets.GetTargets())
        if (t) t->Play(true);
}

void ZelvoParticleSystem::Exit() {
    ZelvoClipWithTarget::Exit();
    StopTargets();
}

void ZelvoParticleSystem::OnStop() {
    ZelvoClipWithTarget::OnStop();
    StopTargets();
}

void ZelvoParticleSystem::StopTargets() {
    for (const auto& t : targets.GetTargets())
        if (t) t->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

bool ZelvoUIParticles::HasError(std::string& error) const {
    if (!uiParticles) {
        error = "Particle Image is not set";
        return true;
    }
    // Reached only with the reference set, so the base check has the last word.
    return ZelvoClip::HasError(error);
}

void ZelvoUIParticles::Enter() {
    ZelvoClip::Enter();
    if (uiParticles) uiParticles->Play();
}

bool ZelvoSound::HasError(std::string& error) const {
    if (!audioSource) {
        error = "AudioSource is not assigned";
        return true;
    }
    return ZelvoClip::HasError(error);
}

void ZelvoSound::Enter() {
    ZelvoClip::Enter();
    if (!audioSource) {
        engine::Debug::LogError("AudioSource is not assigned.");
        return;
    }
    audioSource->Play();
}

}  // namespace Vexa::Core::CustomZelvoModules

namespace Vexa::Core::Scripts::CustomZelvoModules {

void ZelvoHaptic::Enter() {
    ZelvoClip::Enter();
    sdk::Haptics::Generate(Preset);
}

}  // namespace Vexa::Core::Scripts::CustomZelvoModules
