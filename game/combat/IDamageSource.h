// Marks whatever caused a hit (the bullet); hit records carry it along.
#pragma once

namespace Vexa::Game::Interfaces {

class IDamageSource {
public:
    virtual ~IDamageSource() = default;
    bool operator==(const IDamageSource&) const = default;
};

}  // namespace Vexa::Game::Interfaces
