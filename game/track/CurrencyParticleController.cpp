/*
 * Shows a resource bar's gain as pooled particles that fly to a currency target on the run screen.
 * The hook, installed during static initialization, draws the particles from a pool, hands each
 * one its batch data and starts it. The base class then runs the flight and calls Land when it is
 * over. One particle of the batch carries the first flag, and its landing starts the bar's
 * count-up. The hook's true result means that count-up is left to a particle.
 */
#include "game/track/CurrencyParticleController.h"

#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "game/combat/PoolManager.h"
#include "game/track/RunHudHooks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Transform.h"
#include "ui/framework/FrameworkHooks.h"
#include "ui/framework/UIResourceBar.h"

namespace Vexa::Game::Components::Collectibles {

namespace {

// A resource bar's add shown in the world: pooled copies of the bar's particle template.
VEXA_LINKED_HOOK const bool kParticleHook = (
    ::Vexa::UI::Core::FrameworkHooks::SpawnCurrencyParticles() =
        [](::Vexa::UI::Core::Components::ResourceBar::UIResourceBar* bar, engine::GameObject* particleTemplate,
           engine::Transform* emitter, int amount, std::int64_t endValue) {
            // The template is read only for its controller and pool id; the particles that fly are
            // the pool's own instances.
            auto* controller = particleTemplate->GetComponent<CurrencyParticleController>();
            if (controller == nullptr) {
                engine::Debug::LogWarning("CurrencyParticleController is missing on particle prefab.");
                return false;
            }
            const std::string poolId = CurrencyParticleController::ResolvePoolId(controller, particleTemplate);
            auto* pool = Pooling::PoolManager::Instance();
            if (pool == nullptr || poolId.empty()) {
                engine::Debug::LogWarning(
                    "PoolManager or currency particle pool id is missing in UIResourceBar.CreateParticle.");
                return false;
            }
            // The first particle returned counts the bar up; with none the bar must adjust itself.
            bool firstGiven = false;
            // Here amount is a number of particles, not of currency. Zero or less skips the loop
            // and ends in the warning and the false result below.
            for (int i = 0; i < amount; ++i) {
                CurrencyParticleController* particle = nullptr;
                try {
                    particle = pool->Get<CurrencyParticleController>(poolId, emitter->position(),
                                                                     glm::quat(1.f, 0.f, 0.f, 0.f));
                } catch (const std::out_of_range&) {
                    engine::Debug::LogWarning("UIResourceBar: no pool '" + poolId + "' for the currency particles.");
                    return false;
                }
                // A null skips this particle only and leaves firstGiven unset. With amount 3 and a
                // null at i = 0, the particle of i = 1 takes the first role, so the count-up is
                // not lost.
                if (particle == nullptr) continue;
                // Must run before PlayShowFeedback: without a show animation Fly lands inside that
                // call, and Land reads the bar, end value and first flag set here.
                particle->Setup(bar, endValue, static_cast<float>(amount), !firstGiven);
                firstGiven = true;
                particle->PlayShowFeedback();
            }
            if (!firstGiven)
                engine::Debug::LogWarning("UIResourceBar: the pool '" + poolId + "' gave no currency particle.");
            return firstGiven;
        },
    true);

}  // namespace

void CurrencyParticleController::Awake() {
    if (!model)
        if (engine::Transform* found = transform()->Find("Model")) model = found;
}

std::string CurrencyParticleController::ResolvePoolId(const CurrencyParticleController* _templateController,
                                                      const engine::GameObject* _templateRoot) {
    if (_templateController && !_templateController->poolId.empty()) return _templateController->poolId;
    if (_templateRoot) return _templateRoot->name();
    return {};
}

void CurrencyParticleController::Setup(::Vexa::UI::Core::Components::ResourceBar::UIResourceBar* _bar,
                                       std::int64_t _endValue, float, bool _isFirst) {
    resourceBar = _bar;
    endValue = _endValue;
    isFirst = _isFirst;
}

// A particle landing at once still lets the bar count up.
void CurrencyParticleController::PlayShowFeedback() { Fly(); }

// The run screen's widget of its currency: Cash, Diamond, Water or Gold.
engine::Transform* CurrencyParticleController::FlightTarget() const {
    // A null result, from a missing balance row or an unset screen hook, is passed on by Fly to
    // SetTarget as the clip's target.
    if (!balanceData) return nullptr;
    const auto& target = ScreenHooks::RunScreenCurrencyTarget();
    return target ? target(balanceData) : nullptr;
}

void CurrencyParticleController::Land() {
    // Only the first particle touches the bar, so a batch of five starts one count-up, not five.
    // The bar is fetched at landing and checked, as the flight takes time and the bar may be gone
    // by then.
    if (isFirst)
        if (auto* bar = resourceBar.get()) bar->StartAdjusting(0.5f, endValue);
    Pooling::PoolManager::ReturnOrHide(this);
}

// A pooled instance keeps its fields between flights. Clearing them stops a leftover first flag
// from starting an earlier batch's bar; Setup fills them in again.
void CurrencyParticleController::OnGetFromPool() {
    endValue = 0;
    resourceBar = nullptr;
    isFirst = false;
    ResetPose();
}

void CurrencyParticleController::OnReturnToPool() {
    FlightParticle::OnReturnToPool();
    // After a normal arrival the base class has already dropped its hooks, so this stop does not
    // come back as a second landing.
    if (auto* show = fbShow.get()) show->StopAnimation();
}

}  // namespace Vexa::Game::Components::Collectibles
