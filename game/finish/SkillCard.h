// The card of one skill: in a run it is shown at the screen centre and flown into a slot of the
// skill card strip; the skills popup lists skills with the same card, locked or not.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/skills/eSkillValueEffectType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

class DB_SkillRarity;
class DB_ViewSkills;

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

class SkillCard final : public engine::Cloneable<SkillCard, engine::Behaviour> {
public:
    // A granted skill in a run (always shown unlocked).
    void Setup(DB_ViewSkills* skill);
    // A skill of the skills popup, shown locked until its era is reached.
    void SetCard(DB_ViewSkills* skill);
    void AnimateToContainer(engine::RectTransform* startPosition, engine::Transform* targetSlot,
                            engine::Transform* centerTransform, std::function<void()> onComplete);
    void MoveToSlot(engine::Transform* targetSlot, std::function<void()> onComplete);
    static std::string FormatValue(float value, eSkillValueEffectType effectType);
    void PlayOpenSound();
    void PlayOpenHaptic();
    void PlayClaimSound();
    void PlayClaimHaptic();

    DB_ViewSkills* SkillEntity() const { return skillEntity; }
    DB_SkillRarity* SkillRarity() const { return skillRarity; }

    // Editor values.
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> txtValue;
    std::vector<engine::Ref<engine::Image>> skillSlotImages;
    engine::Ref<engine::GameObject> unlockedContent;
    engine::Ref<engine::GameObject> lockedContent;
    engine::Ref<engine::Text> txt_LockedContent;
    float moveToContainerDuration = 0.5f;
    float scaleCenter = 1.2f;
    float scaleFinal = 1.f;
    tween::Ease moveEase = tween::Ease::OutCubic;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbSpawn;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbShow;

    bool operator==(const SkillCard&) const = default;

protected:
    void OnDestroy() override;

private:
    const engine::Sprite* Present(DB_ViewSkills* skill);
    void ApplyLockLook(DB_ViewSkills* skill, bool unlocked);
    void SetupSkillSlotImages(const engine::Sprite* icon);

    engine::Transient<DB_ViewSkills*> skillEntity{nullptr};
    engine::Transient<DB_SkillRarity*> skillRarity{nullptr};
    engine::Transient<std::function<void()>> onFeedbackComplete;
    engine::ScopedSubscription showSubscription;  // last: the handler uses the members above
};
