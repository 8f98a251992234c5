// The plain stat record of the weapons domain; weapons compute these values on demand.
#pragma once

namespace Vexa::Game::Data::Local {

struct WeaponStats {
    float FireRate = 0.f;
    float Damage = 0.f;
    float Range = 0.f;
    float Income = 0.f;
    float CriticalChance = 0.f;
    float CriticalMultiplier = 0.f;
};

}  // namespace Vexa::Game::Data::Local
