// Shows one wallet balance: icon, amount (animated towards the wallet's amount), the Energy
// maximum and an add button. All bars share one registry and one queue of fly-in requests, so
// the wallet can ask for the fly-in effect without knowing which bar is on screen.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "ui/framework/UIElement.h"

class DB_CurrencyBalance;

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::UI::Core::Components::ResourceBar {

class UIResourceBarVFX;

class UIResourceBar : public engine::Cloneable<UIResourceBar, Element::UIElement> {
public:
    static constexpr float BALANCE_ADJUST_DURATION = 0.5f;

    struct PendingBalanceVfx {
        DB_CurrencyBalance* Balance = nullptr;
        engine::Ref<engine::Transform> Sender;
        int ParticleAmount = 0;
    };

    // The wallet's entry for an add shown with particles: plays on the newest live bar of the
    // currency, at most once per currency per frame; with no such bar the request is queued
    // (false) until one is set up.
    static bool TryPlayBalanceAddVfx(DB_CurrencyBalance* row, engine::GameObject* sender, int particleAmount);
    static bool TryPlayBalanceAddVfxOnRegisteredBar(DB_CurrencyBalance* row, engine::Transform* sender,
                                                    int particleAmount);
    // The screen centre the canvas fly-in starts from, else the fallback.
    static engine::Transform* ResolveParticleEmitterTransform(engine::Transform* fallback);

    bool CanPlayBalanceAddVfx(const DB_CurrencyBalance* row) const;
    void FlushPendingVfxForBar();

    virtual void Setup();
    virtual void UpdateMaxValue();
    virtual void OnLevelLoad(const Vexa::Core::EventPayload* payload);
    virtual void CheckPrestigeCurrencyVisibility();
    virtual void OnAnyParticleFinished();
    virtual void OnAddBalance(DB_CurrencyBalance* row, engine::GameObject* sender, int particleAmount, bool showUI);
    // showUI: the canvas fly-in; otherwise the pooled world particles.
    virtual void CreateParticle(engine::Transform* emitterConstraintTransform, int particleAmount, bool showUI);
    virtual void OnBalanceSet(DB_CurrencyBalance* row);
    virtual void OnSpendBalance(DB_CurrencyBalance* row);
    virtual void StartAdjusting(float adjustDuration, std::int64_t endValue);
    virtual tasks::Task<> DOAdjustValue(float adjustDuration, std::int64_t endValue);
    virtual void AdjustInstant();
    virtual void SetValue(std::int64_t value);
    virtual void OnClickButtonAdd();

    DB_CurrencyBalance* BalanceData() const { return balanceData; }
    std::int64_t DisplayedBalance() const { return balance; }

    // Tests and harness resets: empty registry and queue.
    static void ResetStatics();
    static std::size_t PendingVfxCount();

    // Authored values.
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textValue;
    engine::Ref<engine::Text> maxValue;  // Energy only
    engine::Ref<Button::UIButton> buttonAdd;
    engine::Ref<UIResourceBarVFX> particleAttraction;
    engine::Ref<engine::GameObject> particlePrefab;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbAnyParticleFinished;
    bool autoAdjust = true;
    DB_CurrencyBalance* balanceData = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool operator==(const UIResourceBar&) const = default;

protected:
    void FallBackToAdjusting();

    engine::Transient<std::int64_t> balance{0};  // the amount shown, not the wallet's
    engine::Transient<tasks::CancellationTokenSource> cancellationTokenSource;

private:
    // The amount's text as last written, so that an unchanged amount is not formatted again.
    engine::Transient<const engine::Text*> shownOn{nullptr};
    engine::Transient<std::int64_t> shownValue{0};
    engine::Transient<std::string> shownText;

    void Subscribe();
    void Unsubscribe();
    void UnsubscribeMaxValue();

    std::vector<engine::ScopedSubscription> _walletSubs;
    engine::ScopedSubscription _maxSub;
    engine::ScopedSubscription _levelLoadListening;
};

}  // namespace Vexa::UI::Core::Components::ResourceBar
