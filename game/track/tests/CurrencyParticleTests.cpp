/*
 * Checks that a resource bar's displayed number catches up with the wallet when currency particles
 * are sent to it. A batch takes its units from a pool, and its end, whether by landing, by being
 * cut short or by failing to start, counts the bar up to the balance that belongs to that batch.
 * The tests change the balance afterwards to prove that the count happens once and keeps its own
 * target. Templates sit under an inactive holder, and bars and pools are filled in before
 * activation, so a new case should keep that order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "animation/ZelvoPlayer.h"

#include "game/combat/PoolManager.h"
#include "game/track/CurrencyParticleController.h"
#include "game/track/tests/TrackFixture.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "ui/framework/UIResourceBar.h"

using Vexa::Game::Components::Collectibles::CurrencyParticleController;
using Vexa::Game::Components::Pooling::PoolManager;
using Vexa::UI::Core::Components::ResourceBar::UIResourceBar;

namespace {

// The run screen's Cash bar, whose world fly-ins are copies of the particle template.
UIResourceBar* CashBar(engine::GameObject* particleTemplate) {
    // Kept inactive until the balance row, text and particle template are assigned, so the bar has
    // them all when it is switched on. The caller owns the object and has to destroy it if it
    // builds another bar in the same test.
    engine::GameObject* barObject = engine::GameObject::Create<engine::RectTransform>("CashBar");
    barObject->SetActive(false);
    auto* bar = barObject->AddComponent<UIResourceBar>();
    bar->balanceData = DB_CurrencyBalance::GetEntity("Cash");
    bar->textValue =
        engine::GameObject::Create<engine::RectTransform>("Text", barObject->transform())->AddComponent<engine::Text>();
    bar->particlePrefab = particleTemplate;
    barObject->SetActive(true);
    return bar;
}

}  // namespace

TEST_F(TrackFixture, AResourceBarsCurrencyParticlesCountItUpOnceTowardsTheBalanceOfTheirBatch) {
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    engine::GameObject* templ = engine::GameObject::Create("particle2d_cash", holder->transform());
    templ->AddComponent<CurrencyParticleController>();  // no pool id: the template's name is the pool
    engine::GameObject* poolObject = engine::GameObject::Create("PoolManager");
    poolObject->SetActive(false);
    poolObject->AddComponent<PoolManager>()->poolEntries.push_back(
        PoolManager::PoolEntry::Of("particle2d_cash", templ->GetComponent<CurrencyParticleController>(), 0));
    // Activated only after the entry was added, so the pool manager starts with its pool already
    // listed.
    poolObject->SetActive(true);

    UIResourceBar* bar = CashBar(templ);
    h.Step();
    ASSERT_EQ(bar->DisplayedBalance(), 0);

    // Writing the row directly does not move the displayed number; the batch created next does.
    // That is what lets the later change to 80 go unseen.
    DB_CurrencyBalance::GetEntity("Cash")->SetAmount(50);
    bar->CreateParticle(engine::GameObject::Create("Emitter")->transform(), 3, false);
    // No flight is given to this template, so the units are expected to land well within this
    // time.
    h.StepSeconds(0.6f);
    EXPECT_EQ(bar->DisplayedBalance(), 50);
    int pooled = 0;
    // Inactive objects are included in the search, because a landed unit may already be back in
    // the pool.
    for (auto* particle : engine::SceneManager::FindObjectsByType<CurrencyParticleController>(true))
        pooled += particle->PoolId() == "particle2d_cash" ? 1 : 0;
    EXPECT_GE(pooled, 1) << "the units went through the pool (a landed one is reused)";
    DB_CurrencyBalance::GetEntity("Cash")->SetAmount(80);  // later changes are not this batch's
    h.StepSeconds(0.6f);
    // The batch aimed at 50 when it was made. Had it read the balance on a late landing, or
    // counted again, the bar would show 80.
    EXPECT_EQ(bar->DisplayedBalance(), 50);
}

// A wallet add with a sender whose particles cannot fly warns with the step that failed and
// still counts the bar up to the new balance.
TEST_F(TrackFixture, AnAddWhoseWorldParticlesCannotFlyWarnsAndCountsTheBarUp) {
    struct Case {
        const char* name;
        bool controller;  // the template carries a CurrencyParticleController
        bool poolManager;
        bool poolTemplateGone;  // the pool of that id has lost its own template
        const char* warning;
    };
    // Each case breaks a different step on the way to a flying particle: finding the controller on
    // the template, finding the pool manager, and getting a unit out of the pool. The warning
    // tells which one stopped it.
    const Case cases[] = {
        {"template without a controller", false, true, false,
         "CurrencyParticleController is missing on particle prefab."},
        {"no pool manager", true, false, false,
         "PoolManager or currency particle pool id is missing in UIResourceBar.CreateParticle."},
        {"pool without its template", true, true, true,
         "UIResourceBar: the pool 'particle2d_cash' gave no currency particle."},
    };
    std::int64_t expected = 0;
    for (const Case& c : cases) {
        // Created anew for each case, so a warning logged by an earlier case cannot satisfy this
        // one's check.
        engine::testing::LogCapture log;
        engine::GameObject* holder = engine::GameObject::Create("Templates");
        holder->SetActive(false);
        engine::GameObject* templ = engine::GameObject::Create("particle2d_cash", holder->transform());
        if (c.controller) templ->AddComponent<CurrencyParticleController>();
        engine::GameObject* poolObject = nullptr;
        if (c.poolManager) {
            poolObject = engine::GameObject::Create("PoolManager");
            poolObject->SetActive(false);
            auto* pools = poolObject->AddComponent<PoolManager>();
            if (c.poolTemplateGone) {
                // The pool gets a template of its own, separate from the one the bar holds.
                // Destroying the bar's template instead would fail at the controller check and
                // never reach the pool.
                engine::GameObject* own = engine::GameObject::Create("particle2d_cash", holder->transform());
                pools->poolEntries.push_back(
                    PoolManager::PoolEntry::Of("particle2d_cash", own->AddComponent<CurrencyParticleController>(), 0));
                // The pool goes active while its template still exists, so it takes in a complete
                // entry and loses the template only afterwards.
                poolObject->SetActive(true);
                engine::DestroyImmediate(own);
            }
            poolObject->SetActive(true);
        }
        UIResourceBar* bar = CashBar(templ);
        engine::GameObject* barObject = bar->gameObject();
        h.Step();

        // The wallet carries over from case to case, so the target grows: 40, 80, 120.
        expected += 40;
        // The sender object and the count of 3 are what ask for world particles; the balance
        // itself is added whether or not they can fly.
        wallet->AddBalance(DB_Currency::GetEntity("Cash"), 40, "test", "test", engine::GameObject::Create("Stack"), 3);
        h.StepSeconds(0.6f);
        EXPECT_TRUE(log.HasLine(c.warning)) << c.name;
        EXPECT_EQ(bar->DisplayedBalance(), expected) << c.name;
        engine::Destroy(barObject);
        engine::Destroy(holder);
        if (poolObject != nullptr) engine::Destroy(poolObject);
        // Lets the engine finish the destroys above, so the next case does not meet this one's bar
        // or pool manager.
        h.Step();
    }
}

// A batch whose flights are cut short on the way (the first particle's animation stopped, its
// object disabled or destroyed, the pool's holder disabled) still counts the bar up at once to
// the balance of its batch, and only once.
TEST_F(TrackFixture, CurrencyParticlesWhoseFlightIsCutShortStillCountTheBarUp) {
    struct Case {
        const char* what;
        // Receives one flying particle and the pool's object, and each case uses just one of them.
        // It runs once per particle, so it has to bear repeating: the pool case switches the same
        // object off three times.
        std::function<void(CurrencyParticleController*, engine::GameObject* pool)> cut;
    };
    const std::vector<Case> cases = {
        {"its animation stopped",
         [](CurrencyParticleController* p, engine::GameObject*) { p->fbShow->StopAnimation(); }},
        {"the particle disabled",
         [](CurrencyParticleController* p, engine::GameObject*) { p->gameObject()->SetActive(false); }},
        {"the particle destroyed",
         [](CurrencyParticleController* p, engine::GameObject*) { engine::Destroy(p->gameObject()); }},
        {"the pool's holder disabled",
         [](CurrencyParticleController*, engine::GameObject* pool) { pool->SetActive(false); }},
    };
    std::int64_t balance = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* holder = engine::GameObject::Create("Templates");
        holder->SetActive(false);
        engine::GameObject* templ = engine::GameObject::Create("particle2d_cash", holder->transform());
        auto* controller = templ->AddComponent<CurrencyParticleController>();
        // Five seconds is long enough that the checks at 1 second and, after the cut, at about 1.6
        // seconds both fall before a natural landing.
        GiveFlight(controller, 5.f);
        engine::GameObject* poolObject = engine::GameObject::Create("PoolManager");
        poolObject->SetActive(false);
        poolObject->AddComponent<PoolManager>()->poolEntries.push_back(
            PoolManager::PoolEntry::Of("particle2d_cash", controller, 0));
        poolObject->SetActive(true);

        UIResourceBar* bar = CashBar(templ);
        engine::GameObject* barObject = bar->gameObject();
        h.Step();
        const std::int64_t start = bar->DisplayedBalance();

        // Running total over the cases, matching the wallet: 50, 100, 150, 200.
        balance += 50;
        engine::GameObject* sender = engine::GameObject::Create("Stack");
        wallet->AddBalance(DB_Currency::GetEntity("Cash"), 50, "test", "test", sender, 3);
        h.StepSeconds(1.f);
        EXPECT_EQ(bar->DisplayedBalance(), start) << "counted before the flight ended";
        std::vector<CurrencyParticleController*> flying;
        // Only active objects are searched, which leaves out the template under its inactive
        // holder, so the count is exactly the three units sent. They are gathered before the first
        // cut, since cutting changes what such a search finds.
        for (auto* p : engine::SceneManager::FindObjectsByType<CurrencyParticleController>(false)) flying.push_back(p);
        ASSERT_EQ(flying.size(), 3u);
        // Every unit is cut, so none is left to land normally and bring the bar up in its place.
        for (CurrencyParticleController* p : flying) c.cut(p, poolObject);
        // More than three seconds of flight would still remain, so a bar that has reached the
        // balance by now was moved by the cut.
        h.StepSeconds(0.6f);
        EXPECT_EQ(bar->DisplayedBalance(), balance);
        DB_CurrencyBalance::GetEntity("Cash")->SetAmount(balance + 30);  // not this batch's
        // Runs past the full five seconds of the original flight. A unit that still reported its
        // landing would pull the bar up to the balance plus 30.
        h.StepSeconds(6.f);
        EXPECT_EQ(bar->DisplayedBalance(), balance);
        // Takes the extra 30 back out, so the next case's add of 50 ends on the running total.
        DB_CurrencyBalance::GetEntity("Cash")->SetAmount(balance);
        engine::DestroyImmediate(sender);
        engine::DestroyImmediate(barObject);
        engine::DestroyImmediate(poolObject);
        engine::DestroyImmediate(holder);
        h.Step();
    }
}
