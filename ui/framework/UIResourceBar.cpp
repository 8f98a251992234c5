/*
 * Keeps a currency number on screen in step with its balance row, and starts the particle fly-ins
 * that accompany gains. Wallet changes arrive through the listeners made in Setup and either snap
 * the number, animate it or spawn particles. Gains shown with particles instead enter through the
 * static TryPlayBalanceAddVfx, which searches a registry shared by the bars and queues the request
 * when none can play it. Awake enters a bar in that registry, Setup flushes the queue on enable,
 * and OnDestroy removes the bar.
 */
#include "ui/framework/UIResourceBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/tasks/FrameAwaitables.h"
#include "ui/framework/FrameworkHooks.h"
#include "ui/framework/UIResourceBarVFX.h"

namespace Vexa::UI::Core::Components::ResourceBar {

using Vexa::Core::Utilities::LongExtensions;
namespace Hooks = Vexa::UI::Core::FrameworkHooks;

namespace {

// State shared by all bars. The two dispatch fields hold the frame and row of the last request,
// with -1 meaning none yet.
struct SharedState {
    std::vector<engine::Ref<UIResourceBar>> registeredBars;
    std::deque<UIResourceBar::PendingBalanceVfx> pendingVfx;
    int vfxDispatchFrame = -1;
    int vfxDispatchBalanceId = -1;
};

// The first call also registers ResetStatics with the application's reset; the static flag keeps
// that to a single registration.
SharedState& Shared() {
    static SharedState& state = engine::ProcessState::Make<SharedState>();
    static const bool hooked = [] {
        engine::App::AddResetHook(&UIResourceBar::ResetStatics);
        return true;
    }();
    (void)hooked;
    return state;
}

engine::Transform* TransformOf(engine::GameObject* object) { return object != nullptr ? object->transform() : nullptr; }

engine::Transform* Asked(const std::function<engine::Transform*()>& hook) { return hook ? hook() : nullptr; }

// start + (end - start) * t in single precision, truncated towards zero into the 64-bit range.
std::int64_t Interpolate(std::int64_t start, std::int64_t end, float t) {
    // Example: from 0 to 10 at t 0.25 gives 2.5, stored as 2. Single precision cannot hold every
    // integer above 16,777,216, so large values are approximate on the way and the caller writes
    // the exact end itself.
    const float value = static_cast<float>(start) + static_cast<float>(end - start) * t;
    constexpr float limit = 9.2233715e18f;  // just below 2^63
    if (!std::isfinite(value)) return end;
    // The clamp comes before the cast because converting a float outside the 64-bit range is
    // undefined.
    return static_cast<std::int64_t>(std::clamp(value, -limit, limit));
}

}  // namespace

// Registry and fly-in dispatch.

bool UIResourceBar::TryPlayBalanceAddVfx(DB_CurrencyBalance* row, engine::GameObject* sender, int particleAmount) {
    if (row == nullptr) return false;
    SharedState& shared = Shared();
    const int frame = engine::Time::frameCount();
    // A second request for the same row in the same frame is dropped and reported as true, even if
    // the first one was only queued. This keeps one gain announced twice from flying twice; a
    // different row in between resets the check.
    if (frame == shared.vfxDispatchFrame && row->RowIndex() == shared.vfxDispatchBalanceId) return true;
    shared.vfxDispatchFrame = frame;
    shared.vfxDispatchBalanceId = row->RowIndex();
    if (TryPlayBalanceAddVfxOnRegisteredBar(row, TransformOf(sender), particleAmount)) return true;
    // No bar could take it now, so it waits for the Setup of a bar with this balance. False tells
    // the caller that nothing has flown yet.
    shared.pendingVfx.push_back({row, TransformOf(sender), particleAmount});
    return false;
}

bool UIResourceBar::TryPlayBalanceAddVfxOnRegisteredBar(DB_CurrencyBalance* row, engine::Transform* sender,
                                                        int particleAmount) {
    auto& bars = Shared().registeredBars;
    // Goes from the latest registered bar to the earliest and stops at the first that can play, so
    // one request uses one bar. Walking backwards also makes the erase harmless to the walk: with
    // [A, null, B], removing index 1 leaves A at index 0, the next one visited.
    for (std::size_t i = bars.size(); i-- > 0;) {
        UIResourceBar* bar = bars[i].get();
        if (bar == nullptr) {
            bars.erase(bars.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!bar->CanPlayBalanceAddVfx(row)) continue;
        engine::Transform* emitter = sender;
        // Without a sender the bar's own icon is the emitter; CanPlayBalanceAddVfx has already
        // required that icon.
        if (emitter == nullptr && bar->icon) emitter = bar->icon->transform();
        bar->CreateParticle(emitter, particleAmount, true);
        return true;
    }
    return false;
}

// An active screen centre wins, the run screen before the main one. If neither is active, an
// existing but inactive centre is still preferred, and the fallback counts only when both are
// absent. A sender's position is therefore often not the one used.
engine::Transform* UIResourceBar::ResolveParticleEmitterTransform(engine::Transform* fallback) {
    engine::Transform* runCenter = Asked(Hooks::RunScreenCenter());
    engine::Transform* mainCenter = Asked(Hooks::MainScreenCenter());
    if (runCenter && runCenter->gameObject()->activeInHierarchy()) return runCenter;
    if (mainCenter && mainCenter->gameObject()->activeInHierarchy()) return mainCenter;
    if (runCenter) return runCenter;
    if (mainCenter) return mainCenter;
    return fallback;
}

// Rows are matched by address, not by content. The template and the icon are required here so that
// a bar unable to show the fly-in is passed over for another one.
bool UIResourceBar::CanPlayBalanceAddVfx(const DB_CurrencyBalance* row) const {
    return row != nullptr && balanceData != nullptr && balanceData == row && isActiveAndEnabled() &&
           gameObject()->activeInHierarchy() && particleAttraction && icon;
}

void UIResourceBar::FlushPendingVfxForBar() {
    auto& queue = Shared().pendingVfx;
    if (balanceData == nullptr || queue.empty()) return;
    // The size is taken once, so entries put back at the end are not visited again in this pass.
    // With queue [A, B, A] and a bar for B, both A entries move to the back, B is played, and [A,
    // A] remains.
    const std::size_t count = queue.size();
    for (std::size_t i = 0; i < count; ++i) {
        PendingBalanceVfx request = queue.front();
        queue.pop_front();
        if (request.Balance != balanceData) {
            queue.push_back(request);
            continue;
        }
        // The search covers the whole registry, so another bar with the same balance may play the
        // request. On failure it goes to the back and the pass ends, since further requests for
        // this balance would meet the same bars.
        if (!TryPlayBalanceAddVfxOnRegisteredBar(request.Balance, request.Sender.get(), request.ParticleAmount)) {
            queue.push_back(request);
            return;
        }
    }
}

void UIResourceBar::ResetStatics() {
    SharedState& shared = Shared();
    shared.registeredBars.clear();
    shared.pendingVfx.clear();
    shared.vfxDispatchFrame = -1;
    shared.vfxDispatchBalanceId = -1;
}

std::size_t UIResourceBar::PendingVfxCount() { return Shared().pendingVfx.size(); }

// Lifecycle.

void UIResourceBar::Awake() {
    UIElement::Awake();
    auto& bars = Shared().registeredBars;
    // The search keeps a bar from being registered twice.
    if (std::find(bars.begin(), bars.end(), this) == bars.end()) bars.emplace_back(this);
}

void UIResourceBar::OnEnable() {
    UIElement::OnEnable();
    Setup();
    CheckPrestigeCurrencyVisibility();
}

void UIResourceBar::OnDisable() {
    UIElement::OnDisable();
    // Cancelling stops a running count without its final write, so the number may rest between two
    // values. The next enable snaps it to the balance through Setup.
    cancellationTokenSource.Cancel();
    Unsubscribe();
    UnsubscribeMaxValue();
}

void UIResourceBar::UnsubscribeMaxValue() { _maxSub.Reset(); }

void UIResourceBar::OnDestroy() {
    auto& bars = Shared().registeredBars;
    // Also clears entries whose bar is already gone.
    std::erase_if(bars, [this](const engine::Ref<UIResourceBar>& bar) { return bar.get() == this || !bar; });
    UIElement::OnDestroy();
    cancellationTokenSource.Cancel();
    cancellationTokenSource.Dispose();
    UnsubscribeMaxValue();
}

void UIResourceBar::Setup() {
    Subscribe();
    AdjustInstant();
    if (balanceData != nullptr && balanceData == DB_CurrencyBalance::E_Energy()) {
        if (const auto& subscribe = Hooks::SubscribeEnergyMaxChanged()) {
            _maxSub = subscribe([this] { UpdateMaxValue(); });
        }
    }
    UpdateMaxValue();
    CheckPrestigeCurrencyVisibility();
    // Comes last, when listeners are in place and the number already shows the current balance.
    FlushPendingVfxForBar();
}

void UIResourceBar::Subscribe() {
    // Dropping the old listeners first lets Setup run repeatedly without handling one change
    // twice.
    Unsubscribe();
    const Hooks::BalanceListeners listeners{
        [this](DB_CurrencyBalance* row, engine::GameObject* sender, int amount, bool showUI) {
            OnAddBalance(row, sender, amount, showUI);
        },
        [this](DB_CurrencyBalance* row) { OnSpendBalance(row); },
        [this](DB_CurrencyBalance* row) { OnBalanceSet(row); },
    };
    const auto& subscribe = Hooks::SubscribeBalanceChanges();
    if (!subscribe || !subscribe(listeners, _walletSubs)) {
        engine::Debug::LogWarning(
            "UIResourceBar: no WalletManager when the bar was set up; it shows the balance "
            "but does not follow changes.");
    }
    if (DB_EventBus* levelLoad = DB_EventBus::E_OnLevelLoad();
        levelLoad != nullptr && Vexa::Core::Managers::EventManager::Current() != nullptr)
        _levelLoadListening = Vexa::Core::Managers::EventManager::Listen(
            levelLoad, [this](const Vexa::Core::EventPayload* p) { OnLevelLoad(p); });
}

void UIResourceBar::Unsubscribe() {
    _walletSubs.clear();
    _levelLoadListening.Reset();
}

// Wallet listeners.

void UIResourceBar::OnAddBalance(DB_CurrencyBalance* row, engine::GameObject* sender, int particleAmount, bool showUI) {
    // Adds shown with particles reach the bar through TryPlayBalanceAddVfx instead.
    if (row != balanceData || showUI) return;
    // With a sender, world particles fly from it; without one the number simply counts up to the
    // new amount.
    if (sender != nullptr) {
        CreateParticle(sender->transform(), particleAmount, false);
    } else {
        StartAdjusting(BALANCE_ADJUST_DURATION, row->Amount());
    }
}

void UIResourceBar::OnSpendBalance(DB_CurrencyBalance* row) {
    // The null test matters for a bar without a balance: a null row would equal its null
    // balanceData and then be read.
    if (row == balanceData && row != nullptr) StartAdjusting(BALANCE_ADJUST_DURATION, row->Amount());
}

void UIResourceBar::OnBalanceSet(DB_CurrencyBalance* row) {
    // A balance that is set outright snaps into place, unlike adding and spending, which animate.
    if (row == balanceData && row != nullptr) AdjustInstant();
}

void UIResourceBar::OnLevelLoad(const Vexa::Core::EventPayload* payload) {
    (void)payload;
    AdjustInstant();
    CheckPrestigeCurrencyVisibility();
}

void UIResourceBar::OnAnyParticleFinished() {
    if (auto* player = fbAnyParticleFinished.get()) player->PlayAnimation();
}

// Fly-ins.

void UIResourceBar::FallBackToAdjusting() {
    if (balanceData != nullptr) StartAdjusting(BALANCE_ADJUST_DURATION, balanceData->Amount());
}

// With showUI the fly-in is a copy of the template on the top layer; otherwise the particles come
// from the spawn hook. On both paths a missing requirement leads to FallBackToAdjusting, so the
// number still reaches the balance.
void UIResourceBar::CreateParticle(engine::Transform* emitterConstraintTransform, int particleAmount, bool showUI) {
    if (showUI) {
        UIResourceBarVFX* templ = particleAttraction.get();
        if (templ == nullptr) {
            engine::Debug::LogWarning("Particle attraction is not assigned in UIResourceBar.");
            FallBackToAdjusting();
            return;
        }
        engine::Transform* topLayer = Asked(Hooks::TopLayerCanvas());
        if (topLayer == nullptr) {
            engine::Debug::LogWarning("UIManager.Instance or TopLayerCanvas is null in UIResourceBar.CreateParticle.");
            FallBackToAdjusting();
            return;
        }
        engine::Transform* emitter = ResolveParticleEmitterTransform(emitterConstraintTransform);
        if (emitter == nullptr) {
            engine::Debug::LogWarning("Particle emitter transform is null in UIResourceBar.CreateParticle.");
            FallBackToAdjusting();
            return;
        }
        // The copy: a particle image with the template's settings and its own effect component.
        engine::GameObject* go =
            engine::GameObject::Create<engine::RectTransform>(templ->gameObject()->name() + "(Clone)", topLayer);
        auto* copy = go->AddComponent<UIResourceBarVFX>();
        if (const engine::ParticleImage* source = templ->FlyInParticles()) {
            auto* particles = go->AddComponent<engine::ParticleImage>();
            particles->SetDuration(source->duration());
            particles->SetLifetime(source->lifetime());
            particles->SetTrailLength(source->trailLength());
            particles->SetStartColor(source->startColor());
            copy->flyInParticles = particles;
            // The particles are drawn to this bar's icon, wherever they were emitted.
            if (icon) particles->SetAttractorTarget(icon->transform());
        }
        go->SetActive(true);
        // Needs flyInParticles assigned above. The amount passed is the balance as it stands at
        // the spawn.
        copy->Setup(particleAmount, balanceData != nullptr ? balanceData->Amount() : 0, emitter, this);
        return;
    }
    // Every world fly-in that cannot fly still moves the number to the balance.
    if (emitterConstraintTransform == nullptr) {
        engine::Debug::LogWarning("Emitter constraint transform is null in UIResourceBar.CreateParticle.");
        FallBackToAdjusting();
        return;
    }
    if (!particlePrefab) {
        engine::Debug::LogWarning("Particle prefab is not assigned in UIResourceBar.");
        FallBackToAdjusting();
        return;
    }
    if (particleAmount <= 0) {
        FallBackToAdjusting();
        return;
    }
    const std::int64_t endValue = balanceData != nullptr ? balanceData->Amount() : 0;
    const auto& spawn = Hooks::SpawnCurrencyParticles();
    // The hook may be unset or return false; either way the number is adjusted without particles.
    if (!spawn || !spawn(this, particlePrefab.get(), emitterConstraintTransform, particleAmount, endValue)) {
        FallBackToAdjusting();
    }
}

// The shown number.

void UIResourceBar::StartAdjusting(float adjustDuration, std::int64_t endValue) {
    // With autoAdjust off, duration and end value are ignored and the row's current amount is
    // shown.
    if (!autoAdjust) {
        AdjustInstant();
        return;
    }
    // The older animation is left to run out beside the new one; the newer one writes last.
    cancellationTokenSource.Dispose();
    cancellationTokenSource = tasks::CancellationTokenSource();
    DOAdjustValue(adjustDuration, endValue).Forget();
}

tasks::Task<> UIResourceBar::DOAdjustValue(float adjustDuration, std::int64_t endValue) {
    // The reference tells after each wait whether the bar still exists. No member may be touched
    // after a wait until it has been tested.
    const engine::Ref<UIResourceBar> self(this);
    // Starts from the number now shown, so a change arriving in mid-count continues from there
    // without a jump.
    const std::int64_t start = balance;
    float elapsed = 0.f;
    try {
        while (elapsed <= adjustDuration) {
            if (cancellationTokenSource.Token().IsCancellationRequested()) break;
            elapsed += engine::Time::deltaTime();
            // Example: from 100 to 300 over 1 second with frames of 0.25 seconds shows 150, 200,
            // 250 and 300. Elapsed is then exactly 1, so the loop runs once more and the clamp
            // holds t at 1. A duration of zero goes straight to the end.
            const float t = adjustDuration > 0.f ? std::clamp(elapsed / adjustDuration, 0.f, 1.f) : 1.f;
            SetValue(Interpolate(start, endValue, t));
            co_await tasks::NextFrame(cancellationTokenSource.Token());
            if (!self) co_return;
        }
    } catch (const tasks::OperationCanceled&) {
        // A cancelled wait leaves at once and reads no member, as the bar may be going away.
        co_return;
    }
    if (!self) co_return;
    // Writes the exact end, which the single-precision steps can miss for large balances.
    if (!cancellationTokenSource.Token().IsCancellationRequested()) SetValue(endValue);
}

void UIResourceBar::AdjustInstant() {
    if (balanceData != nullptr) SetValue(balanceData->Amount());
}

void UIResourceBar::SetValue(std::int64_t value) {
    // The value is kept even without a label, because the next animation starts from it.
    balance = value;
    engine::Text* text = textValue.get();
    if (text == nullptr) return;
    // Formatting is skipped only if label, value and the label's present text all match the last
    // write. Comparing the text too means that a label changed from elsewhere is written again.
    if (text == shownOn && value == shownValue && text->text() == shownText) return;
    shownText = LongExtensions::GetPrettyValue(value);
    shownOn = text;
    shownValue = value;
    text->SetText(shownText);
}

void UIResourceBar::UpdateMaxValue() {
    // Only the energy bar shows a maximum; it comes from the regeneration row whose balance is
    // this bar's.
    if (balanceData == nullptr || balanceData != DB_CurrencyBalance::E_Energy()) return;
    const DB_CurrencyRegeneration* regeneration = DB_CurrencyRegeneration::FindEntity(
        [this](DB_CurrencyRegeneration* row) { return row->Balance() == balanceData; });
    if (regeneration == nullptr || !maxValue) return;
    maxValue->SetText("/" + LongExtensions::GetPrettyValue(regeneration->MaxBalance()));
}

void UIResourceBar::CheckPrestigeCurrencyVisibility() {
    if (balanceData == nullptr || balanceData != DB_CurrencyBalance::E_Prestige()) return;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // Either index being non-zero is enough: era 0 in timeline 1 shows the bar, era 0 in timeline
    // 0 hides it. Without a progress row it is hidden as well.
    if (progress != nullptr && (progress->CurrentEraIndex() != 0 || progress->CurrentTimelineIndex() != 0)) {
        Show(true);
    } else {
        Hide(false);
    }
}

void UIResourceBar::OnClickButtonAdd() {
    // The add button acts only on a bar whose currency is cash; on other bars the click does
    // nothing.
    if (balanceData == nullptr || balanceData->Currency() != DB_Currency::E_Cash()) return;
    if (const auto& show = Hooks::ShowMainScreenPage()) show(1);
}

}  // namespace Vexa::UI::Core::Components::ResourceBar
