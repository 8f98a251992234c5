// The bar of the water-jet XP inside the current evolver capacity band of the era: the current
// and next capacity levels with their backgrounds, a fill from the band's threshold to the next
// one. It follows the XP announced on the event bus, glides to each new value within 0.3 s and
// announces every change of capacity level (the water gates follow it). It stores nothing.
#pragma once
#include "core/EventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "ui/framework/UISlider.h"

class DB_Era;

namespace engine {
class Image;
class ParticleImage;
class Text;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::UI::Components::Slider {

class UISliderWaterJetEvolver
    : public engine::Cloneable<UISliderWaterJetEvolver, Vexa::UI::Core::Components::UISlider> {
public:
    void UpdateSlider(float _capacityXp);
    void PlayExpandFeedback();
    void PlayCollapseFeedback();
    int PrevCapacity() const { return prevCapacity; }
    int NextCapacity() const { return nextCapacity; }
    engine::Transform* FillPoint() const { return fillPoint.get(); }

    // Scene references.
    engine::Ref<engine::Text> currentCapacityText, nextCapacityText;
    engine::Ref<engine::Image> currentCapacityBGImage, nextCapacityBGImage;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbIncrease, fbLevelUp, fbExpand, fbMoveToSide, fbReadyForMove,
        fbCollapse;
    engine::Ref<engine::Transform> fillPoint;
    engine::Ref<engine::Image> handleImage;
    engine::Ref<engine::ParticleImage> handleParticle;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool operator==(const UISliderWaterJetEvolver&) const = default;

private:
    void InitializeSlider();
    void UpdateCapacityBGImages();
    void OnEvolverCapacityXPUpdate(const ::Vexa::Core::EventPayload* _payload);
    void HandleOnLevelLoad(const ::Vexa::Core::EventPayload* _payload);
    void AnimateSliderTo(float _target);
    engine::Routine DOAsyncIncreaseLoop();
    void SetHandleAlpha(float _alpha);
    void KillHandleTweens();
    void StopGlide();
    void Unsubscribe();

    engine::Transient<int> prevCapacity{1};
    engine::Transient<int> nextCapacity{2};
    engine::Transient<DB_Era*> currentEra;
    engine::Transient<bool> isInitializing;
    engine::Transient<float> animTargetValue, animCurrentValue, animSpeed;
    engine::Transient<bool> increaseLoopRunning;
    engine::Transient<engine::Coroutine> glide;
    engine::Transient<tween::Tween> handleImageTweener, handleParticleTweener;
    engine::ScopedSubscription _xpListening, _levelLoadListening;
};

}  // namespace Vexa::Game::UI::Components::Slider
