// Plays the vibration mapped to each SoundType through the haptics service, while the player's
// haptic setting (PlayerSettings "Default") is on and the device supports it.
#pragma once
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/SingletonManager.h"
#include "game/boot/SoundType.h"
#include "platform/engine/Cloneable.h"
#include "platform/sdk/Haptics.h"

namespace Vexa::Game::Managers {

class HapticManager final : public engine::Cloneable<HapticManager, Core::Managers::SingletonManager<HapticManager>> {
public:
    using HapticTypes = sdk::HapticPreset;

    struct HapticData {
        SoundType Type = SoundType::ClaimCard;
        HapticTypes HapticType = HapticTypes::LightImpact;
        bool operator==(const HapticData&) const = default;
    };

    HapticManager() = default;
    // The authored list, in place before the object is created.
    explicit HapticManager(std::vector<HapticData> list) : hapticDataList(std::move(list)) {}

    void PlayHaptic(SoundType soundType);
    // The service drops a request that comes within cooldown seconds of the last one it played.
    void PlayHaptic(SoundType soundType, float cooldown);

    // Authored entries; the first entry of a type wins.
    std::vector<HapticData> hapticDataList;

    bool operator==(const HapticManager&) const = default;

protected:
    void Awake() override;

private:
    void Play(SoundType soundType, const float* cooldown);

    std::unordered_map<SoundType, HapticTypes> hapticDataDict;
};

}  // namespace Vexa::Game::Managers
