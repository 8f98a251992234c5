// A pooled currency particle a run-screen resource bar sends when it receives currency: it plays
// its flight and, the first of its batch, starts the bar's count-up to the balance the batch was
// made at, then goes back to its pool.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/IPoolable.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_CurrencyBalance;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::UI::Core::Components::ResourceBar {
class UIResourceBar;
}

namespace Vexa::Game::Components::Collectibles {

class CurrencyParticleController final : public engine::Cloneable<CurrencyParticleController, engine::Behaviour>,
                                         public Pooling::IPoolable {
public:
    // The template controller's pool id, else the template's object name, else empty.
    static std::string ResolvePoolId(const CurrencyParticleController* _templateController,
                                     const engine::GameObject* _templateRoot);
    void Setup(::Vexa::UI::Core::Components::ResourceBar::UIResourceBar* _bar, std::int64_t _endValue, float _duration,
               bool _isFirst);
    void PlayShowFeedback();

    DB_CurrencyBalance* BalanceData() const { return balanceData; }
    const std::string& PoolId() const override { return poolId; }
    void SetPoolId(std::string _poolId) override { poolId = std::move(_poolId); }
    void OnGetFromPool() override;
    void OnReturnToPool() override;
    bool operator==(const CurrencyParticleController&) const = default;

    // Scene values.
    std::string poolId;
    DB_CurrencyBalance* balanceData = nullptr;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbShow;
    engine::Ref<engine::Transform> model;

protected:
    void Awake() override;
    void OnDestroy() override { RemoveArrivalHook(); }

private:
    void OnArrived();
    void RemoveArrivalHook();

    engine::Transient<engine::Ref<::Vexa::UI::Core::Components::ResourceBar::UIResourceBar>> resourceBar;
    engine::Transient<std::int64_t> endValue{0};
    engine::Transient<bool> isFirst{false};
    engine::ScopedSubscription arrivalHook;
};

}  // namespace Vexa::Game::Components::Collectibles
