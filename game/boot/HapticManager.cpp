/*
 * Turns a SoundType into a vibration. Awake indexes the authored list into a dictionary, and both
 * PlayHaptic overloads go through Play, which checks the setting and the device before it looks
 * the type up. The button-click hook is filled during static initialization, so it asks for the
 * instance at click time and does nothing while there is none.
 */
#include "game/boot/HapticManager.h"

#include <fmt/format.h>

#include "game/boot/SoundManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HookSlot.h"
#include "ui/framework/FrameworkHooks.h"

namespace Vexa::Game::Managers {

namespace {
// The framework's buttons buzz through the haptic manager.
VEXA_LINKED_HOOK const bool kButtonClickHaptic = (
    ::Vexa::UI::Core::FrameworkHooks::ButtonClickHaptic() =
        [] {
            if (HapticManager* haptic = HapticManager::Instance()) haptic->PlayHaptic(SoundType::UIButtonClick);
        },
    true);
}  // namespace

void HapticManager::Awake() {
    SingletonManager::Awake();
    hapticDataDict.clear();
    for (const HapticData& data : hapticDataList) {
        // emplace leaves an existing key alone, so a later entry of the same type is logged and
        // dropped.
        if (!hapticDataDict.emplace(data.Type, data.HapticType).second)
            engine::Debug::LogWarning(fmt::format(
                "HapticManager: Duplicate sound type '{}' found. Keeping first entry.", SoundTypeName(data.Type)));
    }
}

void HapticManager::PlayHaptic(SoundType soundType) { Play(soundType, nullptr); }

void HapticManager::PlayHaptic(SoundType soundType, float cooldown) { Play(soundType, &cooldown); }

// A null cooldown means the caller gave none, which is a different request from a cooldown of 0.
void HapticManager::Play(SoundType soundType, const float* cooldown) {
    if (!IsHapticSettingOn() || !sdk::Haptics::IsSupported()) return;
    auto it = hapticDataDict.find(soundType);
    if (it == hapticDataDict.end()) {
        engine::Debug::LogWarning(
            fmt::format("HapticManager: Haptic mapping not found for sound type '{}'.", SoundTypeName(soundType)));
        return;
    }
    if (cooldown) sdk::Haptics::Generate(it->second, *cooldown);
    else sdk::Haptics::Generate(it->second);
}

}  // namespace Vexa::Game::Managers
