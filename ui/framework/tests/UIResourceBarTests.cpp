#include <functional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/BalanceRegenerationCalculators.h"
#include "ui/framework/UIManager.h"
#include "game/boot/WalletManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Clock.h"
#include "ui/framework/UIResourceBar.h"
#include "ui/framework/UIResourceBarVFX.h"
#include "ui/framework/UIResourceRegenerationBar.h"
#include "game/testing/UIFixture.h"

namespace ui_test {
namespace {

using Vexa::Core::Utilities::LongExtensions;
using Vexa::Game::Managers::WalletManager;
using Vexa::UI::Core::Components::ResourceBar::UIResourceBar;
using Vexa::UI::Core::Components::ResourceBar::UIResourceBarVFX;
using Vexa::UI::Core::Components::ResourceBar::UIResourceRegenerationBar;

class ResourceBarTest : public UIFixture {
protected:
    ResourceBarTest() {
        Vexa::Game::Managers::BalanceRegeneration::RegisterBalanceRegenerationCalculators();
        for (const char* name : {"Cash", "Energy"}) {
            DB_Currency* currency = DB_Currency::NewEntity([&](DB_Currency* row) { row->Setname(name); });
            DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* row) {
                row->Setname(name);
                row->SetCurrency(currency);
            });
        }
        wallet = engine::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
        auto* ui = engine::GameObject::Create("UIManager")->AddComponent<Vexa::Game::Managers::UIManager>();
        ui->topLayerCanvas = engine::GameObject::Create<engine::RectTransform>("TopLayer")->transform();
        log.Clear();
    }
    // A bar of the currency; with vfx it has an icon and a fly-in template.
    UIResourceBar* Bar(const char* currency, bool vfx) {
        UIResourceBar* bar = Make<UIResourceBar>(std::string("Bar") + currency);
        bar->balanceData = DB_CurrencyBalance::GetEntity(std::string_view(currency));
        bar->textValue =
            engine::GameObject::Create<engine::RectTransform>("Text", bar->transform())->AddComponent<engine::Text>();
        if (vfx) {
            bar->icon = engine::GameObject::Create<engine::RectTransform>("Icon", bar->transform())
                            ->AddComponent<engine::Image>();
            auto* templ = engine::GameObject::Create<engine::RectTransform>("Vfx", bar->transform());
            auto* particles = templ->AddComponent<engine::ParticleImage>();
            particles->SetDuration(0.2f);
            particles->SetLifetime(0.3f);
            auto* effect = templ->AddComponent<UIResourceBarVFX>();
            effect->flyInParticles = particles;
            bar->particleAttraction = effect;
        }
        return Wake(bar);
    }
    static DB_Currency* Cash() { return DB_Currency::E_Cash(); }

    WalletManager* wallet = nullptr;
};

TEST_F(ResourceBarTest, AdjustmentCountsTowardsTheAmountFrameByFrame) {
    UIResourceBar* bar = Bar("Cash", false);
    EXPECT_EQ(bar->textValue->text(), "0");
    h.Step(1, 0.1f);
    std::vector<std::int64_t> shown;
    wallet->AddBalance(Cash(), 100, "test", "test");
    shown.push_back(bar->DisplayedBalance());
    for (int frame = 0; frame < 6; ++frame) {
        h.Step(1, 0.1f);
        shown.push_back(bar->DisplayedBalance());
    }
    EXPECT_EQ(shown, (std::vector<std::int64_t>{20, 40, 60, 80, 100, 100, 100}));
    EXPECT_EQ(bar->textValue->text(), "100");
    // Without auto adjust a spend shows at once; a set always does.
    bar->autoAdjust = false;
    wallet->SpendBalance(Cash(), 30, "test", "test");
    EXPECT_EQ(bar->DisplayedBalance(), 70);
    bar->autoAdjust = true;
    wallet->SetBalance(Cash(), 5);
    EXPECT_EQ(bar->DisplayedBalance(), 5);
}

// At every frame of a slow count, and after another writer took the text over, the text reads
// as the shown amount.
TEST_F(ResourceBarTest, TheTextReadsAsTheShownAmountAtEveryFrame) {
    UIResourceBar* bar = Bar("Cash", false);
    h.Step(1, 0.1f);
    wallet->AddBalance(Cash(), 1'234'567, "test", "test");
    for (int frame = 0; frame < 8; ++frame) {
        h.Step(1, 0.01f);
        ASSERT_EQ(bar->textValue->text(), LongExtensions::GetPrettyValue(bar->DisplayedBalance())) << frame;
        if (frame == 3) bar->textValue->SetText("taken over");
    }
    h.StepSeconds(2.f);
    ASSERT_EQ(bar->DisplayedBalance(), DB_CurrencyBalance::E_Cash()->Amount());
    bar->textValue->SetText("");
    bar->AdjustInstant();
    EXPECT_EQ(bar->textValue->text(), LongExtensions::GetPrettyValue(bar->DisplayedBalance()));
}

TEST_F(ResourceBarTest, FlyInOncePerCurrencyPerFrameAndQueuedUntilABarCanPlay) {
    h.Step();
    DB_CurrencyBalance* cash = DB_CurrencyBalance::E_Cash();
    DB_CurrencyBalance* energy = DB_CurrencyBalance::E_Energy();
    // No bar: the first request is queued, a second one this frame is swallowed.
    EXPECT_FALSE(UIResourceBar::TryPlayBalanceAddVfx(cash, nullptr, 5));
    EXPECT_TRUE(UIResourceBar::TryPlayBalanceAddVfx(cash, nullptr, 5));
    EXPECT_EQ(UIResourceBar::PendingVfxCount(), 1u);
    // Another currency, then the first again: only the last pair is remembered.
    EXPECT_FALSE(UIResourceBar::TryPlayBalanceAddVfx(energy, nullptr, 5));
    EXPECT_FALSE(UIResourceBar::TryPlayBalanceAddVfx(cash, nullptr, 5));
    EXPECT_EQ(UIResourceBar::PendingVfxCount(), 3u);
    // A Cash bar that cannot play (no template) leaves them queued; one that can takes both Cash ones.
    Bar("Cash", false);
    EXPECT_EQ(UIResourceBar::PendingVfxCount(), 3u);
    UIResourceBar* bar = Bar("Cash", true);
    EXPECT_EQ(UIResourceBar::PendingVfxCount(), 1u);
    // The wallet's add with particles flies in; the number follows when the first one lands.
    h.Step();
    cash->SetAmount(0);
    bar->AdjustInstant();
    wallet->AddBalance(Cash(), 50, "test", "test", nullptr, 4, true);
    EXPECT_EQ(bar->DisplayedBalance(), 0);
    h.StepSeconds(1.5f);
    EXPECT_EQ(bar->DisplayedBalance(), 50);
    EXPECT_TRUE(log.Problems().empty());
}

// A fly-in that cannot fly (no particle image, one of no duration, or no particle asked for, on
// the canvas or in the world; no world particle template) still moves the bar to the new balance
// and leaves no copy behind.
TEST_F(ResourceBarTest, FlyInWithoutParticlesStillUpdatesTheBarAndCleansUp) {
    enum class Break { NoImage, ZeroDuration, NoTemplate, None };
    struct Case {
        const char* name;
        Break broken;
        int particles;
        bool canvas;
    };
    const Case cases[] = {
        {"no particle image", Break::NoImage, 4, true},
        {"zero duration", Break::ZeroDuration, 4, true},
        {"no particle asked for", Break::None, 0, true},
        {"a negative particle count", Break::None, -3, true},
        {"no world particle asked for", Break::None, 0, false},
        {"no world particle template", Break::NoTemplate, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIResourceBar* bar = Bar("Cash", true);
        UIResourceBarVFX* templ = bar->particleAttraction.get();
        if (c.broken == Break::ZeroDuration) templ->flyInParticles->SetDuration(0.f);
        if (c.broken == Break::NoImage) templ->flyInParticles.reset();
        if (c.broken != Break::NoTemplate)
            bar->particlePrefab = engine::GameObject::Create("Particle", bar->transform());
        engine::GameObject* sender = c.canvas ? nullptr : engine::GameObject::Create("Pickup");
        h.Step();
        DB_CurrencyBalance::E_Cash()->SetAmount(0);
        bar->AdjustInstant();
        wallet->AddBalance(Cash(), 50, "test", "test", sender, c.particles, c.canvas);
        h.StepSeconds(1.5f);
        EXPECT_EQ(bar->DisplayedBalance(), 50);
        EXPECT_EQ(engine::SceneManager::FindObjectsByType<UIResourceBarVFX>(true).size(), 1u) << "only the template";
        engine::DestroyImmediate(bar->gameObject());
        if (sender) engine::DestroyImmediate(sender);
        h.Step();
    }
}

// A world fly-in asked for without an emitter (no wallet add makes one: a sender always has a
// transform) still moves the bar to the balance.
TEST_F(ResourceBarTest, AWorldFlyInWithoutAnEmitterStillUpdatesTheBar) {
    UIResourceBar* bar = Bar("Cash", true);
    bar->particlePrefab = engine::GameObject::Create("Particle", bar->transform());
    h.Step();
    DB_CurrencyBalance::E_Cash()->SetAmount(40);
    bar->CreateParticle(nullptr, 4, false);
    h.StepSeconds(1.f);
    EXPECT_EQ(bar->DisplayedBalance(), 40);
}

// A canvas fly-in cut short before its first particle landed (its copy disabled or destroyed)
// still counts the bar up to the balance of its add, once.
TEST_F(ResourceBarTest, AFlyInCutShortStillCountsTheBarUp) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject*)> cut;
    };
    const std::vector<Case> cases = {
        {"its copy disabled", [](engine::GameObject* copy) { copy->SetActive(false); }},
        {"its copy destroyed", [](engine::GameObject* copy) { engine::Destroy(copy); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIResourceBar* bar = Bar("Cash", true);
        UIResourceBarVFX* templ = bar->particleAttraction.get();
        templ->flyInParticles->SetLifetime(5.f);
        h.Step();
        DB_CurrencyBalance::E_Cash()->SetAmount(0);
        bar->AdjustInstant();
        wallet->AddBalance(Cash(), 50, "test", "test", nullptr, 4, true);
        h.StepSeconds(1.f);
        ASSERT_EQ(bar->DisplayedBalance(), 0) << "counted before the first particle landed";
        UIResourceBarVFX* flying = nullptr;
        for (UIResourceBarVFX* vfx : engine::SceneManager::FindObjectsByType<UIResourceBarVFX>(false))
            if (vfx != templ) flying = vfx;
        ASSERT_NE(flying, nullptr);
        c.cut(flying->gameObject());
        h.StepSeconds(0.6f);
        EXPECT_EQ(bar->DisplayedBalance(), 50);
        DB_CurrencyBalance::E_Cash()->SetAmount(80);  // a later change is not this add's
        h.StepSeconds(6.f);
        EXPECT_EQ(bar->DisplayedBalance(), 50);
        for (UIResourceBarVFX* vfx : engine::SceneManager::FindObjectsByType<UIResourceBarVFX>(true))
            if (vfx != templ) engine::DestroyImmediate(vfx->gameObject());
        engine::DestroyImmediate(bar->gameObject());
        h.Step();
    }
}

TEST_F(ResourceBarTest, RegenerationBarShowsTheCountdownOnlyWhileRefilling) {
    DB_CurrencyRegeneration* regen = DB_CurrencyRegeneration::NewEntity([](DB_CurrencyRegeneration* row) {
        row->SetBalance(DB_CurrencyBalance::E_Energy());
        row->SetMaxBalance(5);
        row->SetCycleDuration(30.f);
        row->SetAmountPerCycle(1);
        row->SetLastUpdateTime(engine::DateTime::Now());
    });
    DB_CurrencyBalance::E_Energy()->SetAmount(5);
    UIResourceBar* bar = Bar("Energy", false);
    auto* countdown = Make<UIResourceRegenerationBar>("Countdown");
    countdown->resourceBar = bar;
    countdown->txtTime =
        engine::GameObject::Create<engine::RectTransform>("Time", countdown->transform())->AddComponent<engine::Text>();
    Wake(countdown);
    h.Step(3);
    EXPECT_FALSE(countdown->IsVisible()) << "at the cap";
    EXPECT_EQ(countdown->RegenerationData(), regen);
    wallet->SpendBalance(DB_Currency::E_Energy(), 1, "test", "test");
    h.Step(3);
    EXPECT_TRUE(countdown->IsVisible());
    EXPECT_FALSE(countdown->txtTime->text().empty());
    DB_CurrencyBalance::E_Energy()->SetAmount(5);
    h.Step(3);
    EXPECT_FALSE(countdown->IsVisible());

    // A bar of a currency without regeneration logs one error and runs no loop.
    auto* orphan = Make<UIResourceRegenerationBar>("Orphan");
    orphan->resourceBar = Bar("Cash", false);
    log.Clear();
    Wake(orphan);
    EXPECT_EQ(log.Problems(), (std::vector<std::string>{"No regeneration data found for the resource bar."}));
}

}  // namespace
}  // namespace ui_test
