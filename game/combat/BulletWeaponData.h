// The per-shot record a weapon hands its bullet.
#pragma once

namespace Vexa::Game::Components::Bullets {

struct BulletWeaponData {
    float Damage = 0.f;  // weapon damage at the time of the shot
    float Range = 0.f;   // maximum straight-line distance from the start point
    float CriticalMultiplier = 0.f;
    float CriticalChance = 0.f;  // percent 0..100
    bool PierceThisShot = false;
    // The squad's skills apply and damage is read again from the firing weapon at hit time;
    // off for pet and gear-weapon shots.
    bool ApplyCharacterSkills = true;
};

}  // namespace Vexa::Game::Components::Bullets
