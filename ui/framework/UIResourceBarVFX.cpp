#include "ui/framework/UIResourceBarVFX.h"

#include "platform/canvas/ParticleImage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/framework/UIResourceBar.h"

namespace Vexa::UI::Core::Components::ResourceBar {

void UIResourceBarVFX::Setup(int particleAmount, std::int64_t _endValue, engine::Transform* emitterTransform,
                             UIResourceBar* _resourceBar) {
    endValue = _endValue;
    resourceBar = _resourceBar;
    engine::ParticleImage* particles = flyInParticles.get();
    if (particles == nullptr || !(particles->duration() > 0.f) || particleAmount < 1) {
        // Nothing can fly (no image, no duration, or no particle asked for, which would never land
        // and so never end): the bar still moves to the new balance and the copy goes.
        if (UIResourceBar* bar = resourceBar.get())
            bar->StartAdjusting(UIResourceBar::BALANCE_ADJUST_DURATION, endValue);
        engine::Destroy(gameObject());
        return;
    }
    // Every particle leaves within one emission duration.
    particles->SetEmissionRate(static_cast<float>(particleAmount) / particles->duration());
    particles->SetEmitterConstraintTransform(emitterTransform);
    _first = particles->onFirstParticleFinished.SubscribeScoped([this] { OnFirstParticleFinished(); });
    _any = particles->onAnyParticleFinished.SubscribeScoped([this] { OnAnyParticleFinished(); });
    _last = particles->onLastParticleFinished.SubscribeScoped([this] { OnLastParticleFinished(); });
    _waitingForFirst = true;
    particles->Play();
}

void UIResourceBarVFX::OnFirstParticleFinished() {
    _waitingForFirst = false;
    if (UIResourceBar* bar = resourceBar.get()) bar->StartAdjusting(UIResourceBar::BALANCE_ADJUST_DURATION, endValue);
}

void UIResourceBarVFX::CountUpIfWaiting() {
    if (_waitingForFirst) OnFirstParticleFinished();
}

void UIResourceBarVFX::OnAnyParticleFinished() {
    if (UIResourceBar* bar = resourceBar.get()) bar->OnAnyParticleFinished();
}

void UIResourceBarVFX::OnLastParticleFinished() {
    _first.Reset();
    _any.Reset();
    _last.Reset();
    engine::Destroy(gameObject());
}

}  // namespace Vexa::UI::Core::Components::ResourceBar
