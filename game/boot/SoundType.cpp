/*
 * Gives sound types a printable name and answers whether sound and haptics are switched on,
 * reading the settings row afresh on each call so that a toggle counts from the next request.
 */
#include "game/boot/SoundType.h"

#include "data/core/DB_PlayerSettings.h"

namespace Vexa::Game::Managers {

std::string SoundTypeName(SoundType type) {
    switch (type) {
        case SoundType::ClaimCard: return "ClaimCard";
        case SoundType::OpenCard: return "OpenCard";
        case SoundType::CollectCoin: return "CollectCoin";
        case SoundType::SendWater: return "SendWater";
        case SoundType::ClaimGate: return "ClaimGate";
        case SoundType::HitCollectible: return "HitCollectible";
        case SoundType::HitGate: return "HitGate";
        case SoundType::LevelComplete: return "LevelComplete";
        case SoundType::PressureWater: return "PressureWater";
        case SoundType::UIButtonClick: return "UIButtonClick";
        case SoundType::WeaponMerge: return "WeaponMerge";
        case SoundType::WeaponLevelUP: return "WeaponLevelUP";
        case SoundType::WeaponGateCraft: return "WeaponGateCraft";
    }
    // Reached only by a value outside the enumeration, such as one cast from 13, which gives "13".
    return std::to_string(static_cast<int>(type));
}

bool IsSoundSettingOn() {
    // The table is checked before its row is asked for; a missing table counts as switched off.
    if (!DB_PlayerSettings::MetaDefault()) return false;
    const DB_PlayerSettings* settings = DB_PlayerSettings::E_Default();
    return settings && settings->IsSoundOn();
}

bool IsHapticSettingOn() {
    if (!DB_PlayerSettings::MetaDefault()) return false;
    const DB_PlayerSettings* settings = DB_PlayerSettings::E_Default();
    // A missing row reads as off, the same as a row with the switch turned off.
    return settings && settings->IsHapticOn();
}

}  // namespace Vexa::Game::Managers
