// Retarget an authored show animation at run time so that its element flies to a live button
// elsewhere in the UI: the end value of the show's "Position" clip is made to read the button's
// transform. Their operations are bound to animation and button events in the scene content.
#pragma once
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoClip;
class ZelvoPlayer;
}  // namespace Qd::Zelvo::Runtime

namespace Vexa::Game::Helpers {

// Aims the first "Position" clip of player at target; any failure leaves the clip as authored.
void AimPositionClipAt(Qd::Zelvo::Runtime::ZelvoPlayer* player, engine::Transform* target);

// The family: each aims fbShow at one of the UI manager's real buttons.
class FlyToButtonAnimHelper : public engine::Behaviour {
public:
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbShow;
    void SetTargetForPositionClip();
    bool operator==(const FlyToButtonAnimHelper&) const = default;

protected:
    virtual engine::Transform* Target() const = 0;
};

class ChestAnimHelper final : public engine::Cloneable<ChestAnimHelper, FlyToButtonAnimHelper> {
public:
    bool operator==(const ChestAnimHelper&) const = default;

protected:
    engine::Transform* Target() const override;
};
class EventAnimHelper final : public engine::Cloneable<EventAnimHelper, FlyToButtonAnimHelper> {
public:
    bool operator==(const EventAnimHelper&) const = default;

protected:
    engine::Transform* Target() const override;
};
class FundsAnimHelper final : public engine::Cloneable<FundsAnimHelper, FlyToButtonAnimHelper> {
public:
    bool operator==(const FundsAnimHelper&) const = default;

protected:
    engine::Transform* Target() const override;
};
class GearAnimHelper final : public engine::Cloneable<GearAnimHelper, FlyToButtonAnimHelper> {
public:
    bool operator==(const GearAnimHelper&) const = default;

protected:
    engine::Transform* Target() const override;
};
class SkillsAnimHelper final : public engine::Cloneable<SkillsAnimHelper, FlyToButtonAnimHelper> {
public:
    bool operator==(const SkillsAnimHelper&) const = default;

protected:
    engine::Transform* Target() const override;
};

// Aims an animation at the shop page's "Free Diamond" card and can press that card.
class FreeGemButtonHelper final : public engine::Cloneable<FreeGemButtonHelper> {
public:
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> zelvoPlayer;
    bool operator==(const FreeGemButtonHelper&) const = default;

    // The card's object, or none without the shop page.
    engine::GameObject* GetShopItemFreeGemButton() const;
    // Makes the end of the player's first position clip read the card's transform.
    void SetZelvoPositionTargetTransform();
    // Runs the card's press listeners directly, whether it takes presses now or not.
    void ClickOnFreeGemButton();
};

// Aims the "Jump" clip of the skill popup's hide animation at the era upgrade or prestige button.
class SkillAnimHelper final : public engine::Cloneable<SkillAnimHelper> {
public:
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fb_Hide_PopUp;
    bool operator==(const SkillAnimHelper&) const = default;

    void JumpAnimationTargetEraBtn();
    void JumpAnimationTargetPrestigeBtn();

private:
    engine::Transform* GetTargetTransformFromUIManager(bool _eraButton, const std::string& _buttonName) const;
    void ApplyJumpAnimationTarget(engine::Transform* _targetTransform);
    void SetPositionTargetTransform(Qd::Zelvo::Runtime::ZelvoClip* _jumpClip, engine::Transform* _targetTransform);
    void SetTargetTransformInZelvoValue(void* _zelvoValue, engine::Transform* _targetTransform);
};

}  // namespace Vexa::Game::Helpers
