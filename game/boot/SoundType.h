// The names of the game's short feedback sounds; the haptics use the same values.
#pragma once
#include <string>

namespace Vexa::Game::Managers {

enum class SoundType {
    ClaimCard = 0,
    OpenCard = 1,
    CollectCoin = 2,
    SendWater = 3,
    ClaimGate = 4,
    HitCollectible = 5,
    HitGate = 6,
    LevelComplete = 7,
    PressureWater = 8,
    UIButtonClick = 9,
    WeaponMerge = 10,
    WeaponLevelUP = 11,
    WeaponGateCraft = 12,
};

// The value's name ("HitGate"); the number for a value without one.
std::string SoundTypeName(SoundType type);

// The player's switches in the settings row "Default"; off while the row or the table is missing.
bool IsSoundSettingOn();
bool IsHapticSettingOn();

}  // namespace Vexa::Game::Managers
