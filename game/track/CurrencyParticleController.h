// A pooled currency particle a run-screen resource bar sends when it receives currency: it plays
// its flight and, the first of its batch, starts the bar's count-up to the balance the batch was
// made at, then goes back to its pool.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/track/FlightParticle.h"

class DB_CurrencyBalance;

namespace engine {
class GameObject;
}
namespace Vexa::UI::Core::Components::ResourceBar {
class UIResourceBar;
}

namespace Vexa::Game::Components::Collectibles {

class CurrencyParticleController final : public engine::Cloneable<CurrencyParticleController, FlightParticle> {
public:
    // The template controller's pool id, else the template's object name, else empty.
    static std::string ResolvePoolId(const CurrencyParticleController* _templateController,
                                     const engine::GameObject* _templateRoot);
    void Setup(::Vexa::UI::Core::Components::ResourceBar::UIResourceBar* _bar, std::int64_t _endValue, float _duration,
               bool _isFirst);
    void PlayShowFeedback();

    DB_CurrencyBalance* BalanceData() const { return balanceData; }
    void OnGetFromPool() override;
    void OnReturnToPool() override;
    bool operator==(const CurrencyParticleController&) const = default;

    // Scene values.
    DB_CurrencyBalance* balanceData = nullptr;

protected:
    void Awake() override;

private:
    engine::Transform* FlightTarget() const override;
    void Land() override;

    engine::Transient<engine::Ref<::Vexa::UI::Core::Components::ResourceBar::UIResourceBar>> resourceBar;
    engine::Transient<std::int64_t> endValue{0};
    engine::Transient<bool> isFirst{false};
};

}  // namespace Vexa::Game::Components::Collectibles
