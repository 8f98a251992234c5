/*
 * Points the end value of an authored animation clip at the transform of a live button or shop
 * card, both found through the framework hooks. Each route runs the same way: fetch the object,
 * find the clip, take the "one" value of its position interpolation, then write the target into
 * that value by member name. The routes differ in how they choose the clip and report trouble: the
 * fly-to-button family gives up silently, the free gem helper logs warnings and the skill helper
 * logs errors. Nothing is cached, so every call looks the object up again.
 */
#include "ui/framework/FlyToButtonAnimHelpers.h"

#include <exception>

#include <glm/vec3.hpp>

#include "animation/ZelvoInterpolation.h"
#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoValue.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "animation/modules/game/ZelvoJumpToTarget.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/framework/FrameworkHooks.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::Helpers {

using engine::Debug;
using Qd::Zelvo::Modules::ZelvoClipPosition;
using Qd::Zelvo::Runtime::ZelvoClip;
using Qd::Zelvo::Runtime::ZelvoInterpolation;
using Qd::Zelvo::Runtime::ZelvoValue;
using Qd::Zelvo::Runtime::ZelvoValueType;
using Qd::Zelvo::Runtime::ZelvoValueVector3Type;
using Vexa::UI::Core::FrameworkHooks::TopLayerButton;
using Vector3Value = ZelvoValue<glm::vec3>;

namespace {

// The top layer's real button, or none (no top layer, or the button is not set).
engine::GameObject* RealButton(TopLayerButton button, bool& found) {
    // Cleared first so that an empty hook reads as "no top layer" to callers that tell that case
    // from an unset button.
    found = false;
    const auto& lookup = ::Vexa::UI::Core::FrameworkHooks::TopLayerButtonObject();
    return lookup ? lookup(button, found) : nullptr;
}

// Folds both failures, no top layer and an unset button, into null, which AimPositionClipAt takes
// as nothing to do.
engine::Transform* ManagerButton(TopLayerButton button) {
    bool found = false;
    engine::GameObject* object = RealButton(button, found);
    return object != nullptr ? object->transform() : nullptr;
}

}  // namespace

// Works on the player's own clip through pointers and references, so the change lasts until
// something sets the value again. A null player or target returns before any clip is looked at.
void AimPositionClipAt(Qd::Zelvo::Runtime::ZelvoPlayer* player, engine::Transform* target) {
    if (player == nullptr || target == nullptr) return;
    try {
        ZelvoClipPosition* clip = nullptr;
        for (const auto& candidate : player->GetClips()) {
            auto* position = dynamic_cast<ZelvoClipPosition*>(candidate.get());
            // Type and name must both match: a position clip under another name is passed over,
            // and so is another kind of clip called "Position".
            if (position != nullptr && position->ClipName() == "Position") {
                clip = position;
                break;
            }
        }
        if (clip == nullptr) return;
        ZelvoInterpolation<glm::vec3>& interpolation = clip->Position();
        if (!interpolation.HasMember("one")) return;
        // The any holds a pointer to the interpolation's value, so writes through it reach the
        // clip itself. It stays in a named local because the any_cast below returns a pointer into
        // it.
        const std::any oneMember = interpolation.GetMember("one");
        auto* const* one = std::any_cast<Vector3Value*>(&oneMember);
        // The first test catches a member of another type, the second a member of the right type
        // that holds no value.
        if (one == nullptr || *one == nullptr) return;
        Vector3Value& value = **one;
        if (value.HasMember("valueType")) value.SetMember("valueType", ZelvoValueType::Target);
        if (value.HasMember("targetTransform"))
            value.SetMember("targetTransform", engine::Ref<engine::Transform>(target));
    } catch (const std::exception&) {
        // Left as authored.
    }
}

// The shared step of the family: the subclass supplies only the button, through Target(). An unset
// fbShow returns before any lookup is made.
void FlyToButtonAnimHelper::SetTargetForPositionClip() {
    if (!fbShow) return;
    AimPositionClipAt(fbShow.get(), Target());
}

// These overrides differ only in the button they name. Null is a normal result here and leaves the
// show unchanged.
engine::Transform* ChestAnimHelper::Target() const { return ManagerButton(TopLayerButton::Shop); }
engine::Transform* EventAnimHelper::Target() const { return ManagerButton(TopLayerButton::Event); }
engine::Transform* FundsAnimHelper::Target() const { return ManagerButton(TopLayerButton::Funds); }
engine::Transform* GearAnimHelper::Target() const { return ManagerButton(TopLayerButton::Gear); }
engine::Transform* SkillsAnimHelper::Target() const { return ManagerButton(TopLayerButton::Skills); }

// FreeGemButtonHelper ------------------------------------------------------------------------------

namespace {
// Both the key handed to the shop lookup and the name printed in the warnings, so it has to match
// the name the shop uses for the item.
constexpr const char* kFreeGemItem = "Free Diamond";
}

// Null has two causes: no shop page, which is logged here, and a page without the item, which is
// left to the caller. Both callers warn on null, so a missing page gives two warnings.
engine::GameObject* FreeGemButtonHelper::GetShopItemFreeGemButton() const {
    bool shopFound = false;
    engine::GameObject* item = nullptr;
    if (const auto& lookup = ::Vexa::UI::Core::FrameworkHooks::ShopItemObject()) item = lookup(kFreeGemItem, shopFound);
    if (!shopFound) {
        Debug::LogWarning(
            "FreeGemButtonHelper: UIShopContentController.Instance is null. Cannot fetch the shop item's "
            "scene object.");
        return nullptr;
    }
    return item;
}

// Follows the same path as AimPositionClipAt, but warns at each step that can fail and takes the
// first position clip whatever its name.
void FreeGemButtonHelper::SetZelvoPositionTargetTransform() {
    if (!zelvoPlayer) {
        Debug::LogWarning("FreeGemButtonHelper: ZelvoPlayer reference is null. Cannot set TargetTransform.");
        return;
    }
    engine::GameObject* button = GetShopItemFreeGemButton();
    if (button == nullptr) {
        Debug::LogWarning(std::string("FreeGemButtonHelper: Free Gem button '") + kFreeGemItem +
                          "' scene object was not found. Cannot set TargetTransform.");
        return;
    }
    engine::Transform* target = button->transform();
    if (target == nullptr) {
        Debug::LogWarning("FreeGemButtonHelper: Free Gem button Transform is null. Cannot set TargetTransform.");
        return;
    }
    ZelvoClipPosition* clip = nullptr;
    // A failed cast sets clip back to null on each pass, so after the loop it is non-null only if
    // the break was taken.
    for (const auto& candidate : zelvoPlayer->GetClips())
        if ((clip = dynamic_cast<ZelvoClipPosition*>(candidate.get())) != nullptr) break;
    if (clip == nullptr) {
        Debug::LogWarning(
            "FreeGemButtonHelper: ZelvoClipPosition clip not found in ZelvoPlayer. Cannot set TargetTransform.");
        return;
    }
    ZelvoInterpolation<glm::vec3>& interpolation = clip->Position();
    if (!interpolation.HasMember("one")) {
        Debug::LogWarning(
            "FreeGemButtonHelper: Could not find 'one' field in ZelvoInterpolation. Cannot set TargetTransform.");
        return;
    }
    const std::any oneMember = interpolation.GetMember("one");
    auto* const* one = std::any_cast<Vector3Value*>(&oneMember);
    if (one == nullptr || *one == nullptr) {
        Debug::LogWarning("FreeGemButtonHelper: 'one' ZelvoValue is null. Cannot set TargetTransform.");
        return;
    }
    Vector3Value& value = **one;
    if (value.HasMember("valueType")) value.SetMember("valueType", ZelvoValueType::Target);
    if (!value.HasMember("targetTransform")) {
        Debug::LogWarning(
            "FreeGemButtonHelper: Could not find 'targetTransform' field in ZelvoValue. Cannot set TargetTransform.");
        return;
    }
    value.SetMember("targetTransform", engine::Ref<engine::Transform>(target));
}

// Raises the click event itself instead of calling Press, so there is no click sound, haptic or
// click animation, and CanBePressed is not asked.
void FreeGemButtonHelper::ClickOnFreeGemButton() {
    engine::GameObject* button = GetShopItemFreeGemButton();
    if (button == nullptr) {
        Debug::LogWarning(std::string("FreeGemButtonHelper: Free Gem button '") + kFreeGemItem +
                          "' scene object was not found. Cannot click.");
        return;
    }
    const auto& cardButton = ::Vexa::UI::Core::FrameworkHooks::ShopCardButton();
    bool hasCard = false;
    Vexa::UI::Core::Components::Button::UIButton* pressable = cardButton ? cardButton(button, hasCard) : nullptr;
    // hasCard separates an object without a card, which is logged, from a card without a button,
    // which falls through to the null check below and does nothing.
    if (!hasCard) {
        Debug::LogWarning(
            "FreeGemButtonHelper: UIButtonShopItemBase component not found on Free Gem button. Cannot click.");
        return;
    }
    if (pressable != nullptr) pressable->ClickedEvent().Invoke();
}

// SkillAnimHelper ----------------------------------------------------------------------------------

void SkillAnimHelper::JumpAnimationTargetEraBtn() {
    // The flag picks the button; the string only names it in the error text.
    if (engine::Transform* target = GetTargetTransformFromUIManager(true, "realEraUpgradesButton"))
        ApplyJumpAnimationTarget(target);
}

void SkillAnimHelper::JumpAnimationTargetPrestigeBtn() {
    if (engine::Transform* target = GetTargetTransformFromUIManager(false, "realPrestigeButton"))
        ApplyJumpAnimationTarget(target);
}

engine::Transform* SkillAnimHelper::GetTargetTransformFromUIManager(bool _eraButton,
                                                                    const std::string& _buttonName) const {
    // Checked before the button lookup because ApplyJumpAnimationTarget uses fb_Hide_PopUp without
    // a check of its own. A new caller of that method must keep this guarantee.
    if (!fb_Hide_PopUp) {
        Debug::LogError("SkillAnimHelper: fb_Hide_PopUp ZelvoPlayer reference is not assigned!");
        return nullptr;
    }
    bool found = false;
    engine::GameObject* button = RealButton(_eraButton ? TopLayerButton::EraUpgrades : TopLayerButton::Prestige, found);
    // found is tested before the pointer, since the pointer is null in both cases and only the
    // flag tells which error to log.
    if (!found) {
        Debug::LogError("SkillAnimHelper: UIManager instance not found!");
        return nullptr;
    }
    if (button == nullptr) {
        Debug::LogError("SkillAnimHelper: " + _buttonName + " is null in UIManager!");
        return nullptr;
    }
    return button->transform();
}

// This method and the two below form a chain, each with its own try block. An exception is logged
// at the innermost level it passes through, and the outer ones then carry on as normal.
void SkillAnimHelper::ApplyJumpAnimationTarget(engine::Transform* _targetTransform) {
    try {
        const auto& clips = fb_Hide_PopUp->GetClips();
        ZelvoClip* jump = nullptr;
        // Matches by name alone. The type is checked in SetPositionTargetTransform, so a "Jump"
        // clip of the wrong kind is reported with its actual type and not as missing.
        for (const auto& clip : clips)
            if (clip && clip->ClipName() == "Jump") {
                jump = clip.get();
                break;
            }
        if (jump == nullptr) {
            Debug::LogError("SkillAnimHelper: Jump animation clip not found in ZelvoPlayer!");
            return;
        }
        SetPositionTargetTransform(jump, _targetTransform);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("SkillAnimHelper: Error configuring Jump animation: ") + e.what() + "\n");
    }
}

void SkillAnimHelper::SetPositionTargetTransform(ZelvoClip* _jumpClip, engine::Transform* _targetTransform) {
    try {
        if (_jumpClip == nullptr || _targetTransform == nullptr) {
            Debug::LogError("SkillAnimHelper: Jump clip or target transform is null!");
            return;
        }
        auto* jump = dynamic_cast<Vexa::Core::CustomZelvoModules::ZelvoJumpToTarget*>(_jumpClip);
        if (jump == nullptr) {
            Debug::LogError("SkillAnimHelper: Jump clip is not of type ZelvoJumpToTarget! Actual type: " +
                            Qd::Zelvo::Runtime::ZelvoTypeName(typeid(*_jumpClip)));
            return;
        }
        ZelvoInterpolation<glm::vec3>& interpolation = jump->Position;
        if (!interpolation.HasMember("one")) {
            Debug::LogError("SkillAnimHelper: 'one' field not found in Position interpolation! Type: " +
                            Qd::Zelvo::Runtime::ZelvoTypeName(typeid(interpolation)));
            return;
        }
        const std::any oneMember = interpolation.GetMember("one");
        auto* const* one = std::any_cast<Vector3Value*>(&oneMember);
        if (one == nullptr || *one == nullptr) {
            Debug::LogError("SkillAnimHelper: ZelvoValue from 'one' field is null!");
            return;
        }
        // Passed on as an untyped pointer; the callee casts it straight back to Vector3Value, the
        // type just confirmed by the any_cast.
        SetTargetTransformInZelvoValue(*one, _targetTransform);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("SkillAnimHelper: Error setting Position Target Transform: ") + e.what() + "\n");
    }
}

// The cast from void* is unchecked, so the caller must pass a pointer to a Vector3Value or null.
void SkillAnimHelper::SetTargetTransformInZelvoValue(void* _zelvoValue, engine::Transform* _targetTransform) {
    try {
        auto* value = static_cast<Vector3Value*>(_zelvoValue);
        if (value == nullptr || _targetTransform == nullptr) {
            Debug::LogError("SkillAnimHelper: ZelvoValue or target transform is null!");
            return;
        }
        Debug::Log("SkillAnimHelper: ZelvoValue type: " + Qd::Zelvo::Runtime::ZelvoTypeName(typeid(*value)));
        // Tested before the first write, so a value without this member is left untouched. The
        // member names it does have go into the error, joined as "a, b".
        if (!value->HasMember("targetTransform")) {
            std::string names;
            for (const std::string& name : value->GetMemberNames()) names += (names.empty() ? "" : ", ") + name;
            Debug::LogError("SkillAnimHelper: targetTransform field not found in ZelvoValue! Available fields: " +
                            names);
            return;
        }
        Debug::Log("SkillAnimHelper: Found targetTransform field");
        value->SetMember("targetTransform", engine::Ref<engine::Transform>(_targetTransform));
        Debug::Log("SkillAnimHelper: Set targetTransform to " + _targetTransform->gameObject()->name());
        if (value->HasMember("valueType")) {
            // The kind is given here as text, where the helpers above pass ZelvoValueType::Target.
            value->SetMember("valueType", std::string("Target"));
            Debug::Log("SkillAnimHelper: Set valueType to Target");
        } else {
            Debug::LogWarning("SkillAnimHelper: valueType field not found, but targetTransform was set successfully");
        }
        // Optional: a value without this member is skipped with no message, unlike valueType,
        // whose absence is warned about.
        if (value->HasMember("vector3Type")) {
            value->SetMember("vector3Type", std::string("Position"));
            Debug::Log("SkillAnimHelper: Set vector3Type to Position");
        }
        Debug::Log("SkillAnimHelper: Successfully set Target Transform for Jump animation Position to " +
                   _targetTransform->gameObject()->name());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("SkillAnimHelper: Error setting targetTransform in ZelvoValue: ") + e.what() +
                        "\n");
    }
}

}  // namespace Vexa::Game::Helpers
