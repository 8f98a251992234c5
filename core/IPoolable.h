// Implemented by every pooled component, and by the pools that can be filled ahead of play.
#pragma once
#include <string>

namespace Vexa::Game::Components::Pooling {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // The id of the pool the object belongs to; the managers return it there.
    virtual const std::string& PoolId() const = 0;
    virtual void SetPoolId(std::string poolId) = 0;
    // After the object was placed and activated for use.
    virtual void OnGetFromPool() = 0;
    // Before the object is deactivated and stored.
    virtual void OnReturnToPool() = 0;
    bool operator==(const IPoolable&) const { return true; }  // no scene values
};

class IPreloadablePool {
public:
    virtual ~IPreloadablePool() = default;
    virtual void Preload(int _count) = 0;
};

}  // namespace Vexa::Game::Components::Pooling
