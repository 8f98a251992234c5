// What a shipped level shows a player while the squad runs it, played headless from its start:
// the HUD making way for the water areas, the pooled particles flying to their run-screen
// widgets, the rarity bar's handle and particles, the stick's landing flash and the level-end
// columns' hit and status visuals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "animation/ZelvoInterpolation.h"
#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoValue.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "data/world/DB_WaterJets.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/DamageOverTimeEffects.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/combat/StatusFx.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/finish/SkillCardContainer.h"
#include "game/finish/SkillManager.h"
#include "game/finish/UIRarityBar.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerRailSlideController.h"
#include "game/testing/ShippedGame.h"
#include "game/track/CollectibleParticleController.h"
#include "game/track/CurrencyParticleController.h"
#include "game/track/StickGrowthArea.h"
#include "game/track/StickPieceManager.h"
#include "game/track/WaterJetSelectorArea.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "ui/flow/screens/UIButtonVIPRunnerBoost.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/pages/stages/UISliderWaterJetEvolver.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourceBarVFX.h"

namespace {

using namespace Vexa::Game::Components;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::UI::Components::UIRarityBar;
using Vexa::Game::UI::Screens::Game::UIScreenGame;

float GroupAlpha(const engine::Component* widget) {
    if (widget == nullptr) return -1.f;
    const auto* group = widget->GetComponent<engine::CanvasGroup>();
    return group != nullptr ? group->alpha() : -1.f;
}

// The run screen's HUD widgets that a water area clears: the evolver slider, the equipment bar
// and the skill cards, by their canvas groups' alpha.
struct Hud {
    float slider = -1.f, equipment = -1.f, cards = -1.f;
    static Hud Of(const UIScreenGame* run) {
        Hud hud;
        hud.slider = GroupAlpha(run->WaterJetEvolverSliderWaterJet());
        hud.equipment = GroupAlpha(run->PlayerEquipmentBar());
        if (const SkillCardContainer* cards = run->SkillCardContainer())
            hud.cards = cards->canvasGroup ? cards->canvasGroup->alpha() : -1.f;
        return hud;
    }
    bool All(float alpha) const { return slider == alpha && equipment == alpha && cards == alpha; }
};

// Where a pooled particle's flight ends: the transform its "Position2" clip aims at.
const engine::Transform* FlightEnd(const Qd::Zelvo::Runtime::ZelvoPlayer* show) {
    if (show == nullptr) return nullptr;
    for (const auto& clip : show->GetClips())
        if (auto* update = dynamic_cast<Qd::Zelvo::Modules::ZelvoClipPositionUpdate*>(clip.get()))
            if (update->ClipName() == "Position2" && update->Position().One() != nullptr)
                return update->Position().One()->TargetTransform();
    return nullptr;
}

class RunFeedback : public ::testing::Test {
protected:
    RunFeedback() { Vexa::Testing::InstallShippedGame(); }
    ~RunFeedback() override { engine::Application::SetIsPlaying(false); }

    void Boot() { ASSERT_TRUE(Vexa::Testing::BootShippedGame(h)); }

    RunnerLevel::LevelCreation::LevelCreator* Creator() const {
        return engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    }

    bool Reload() {
        auto* creator = Creator();
        if (!creator) return false;
        const engine::GameObject* before = creator->CurrentLevelRoot();
        RunnerLevel::LevelManager::Instance()->ReloadLevel();
        const bool rebuilt = h.StepUntil(
            [&] { return creator->CurrentLevelRoot() != nullptr && creator->CurrentLevelRoot() != before; }, 60 * 10);
        h.Step(30);
        return rebuilt;
    }

    static std::int64_t Water() {
        auto* wallet = Vexa::Game::Managers::WalletManager::Instance();
        DB_CurrencyBalance* balance = wallet ? wallet->GetBalance(DB_Currency::E_Water()) : nullptr;
        return balance ? balance->Amount() : -1;
    }
    static void SetWater(std::int64_t amount) {
        if (auto* wallet = Vexa::Game::Managers::WalletManager::Instance())
            if (DB_CurrencyBalance* balance = wallet->GetBalance(DB_Currency::E_Water())) balance->SetAmount(amount);
    }

    static bool InRun() { return GameManager::Instance()->GameState == GameManager::eGameState::Game; }

    // Presses Play on the stages page; whether the run started.
    bool StartRun() {
        auto* main = Vexa::Game::UI::Screens::Main::UIScreenMain::Instance();
        engine::Transform* play =
            main ? main->transform()->Find("Container/Pagination/UIPageStages/Container/ButtonPlay") : nullptr;
        if (!play) return false;
        // A press may land while a transition still covers the page: pressed again then.
        for (int attempt = 0; attempt < 5 && !InRun(); ++attempt) {
            engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(play));
            h.StepUntil(InRun, 120);
        }
        return InRun();
    }

    // Runs the level from Play until it is over, calling watch after every frame.
    bool RunToTheEnd(const std::function<void()>& watch) {
        if (!StartRun()) return false;
        auto* level = RunnerLevel::LevelManager::Instance();
        const bool finished = h.StepUntil(
            [&] {
                watch();
                return level->HasFinishedLevel();
            },
            60 * 240);
        h.Step();
        watch();
        return finished;
    }

    engine::testing::Harness h;
};

// The first level: the water-jet selector clears the HUD until the cleaning zone is left; the
// pile's shards and the road's Cash fly to their widgets and land after a flight; the zone's
// diamonds send particles to the rarity bar's handle, whose trail length is the chosen jet's
// (the dearest here, the squad bringing water for all three);
// the columns at the end show their hits and a burn until the squad touches them.
TEST_F(RunFeedback, TheFirstLevelsFlightsHudAndColumnVisuals) {
    Boot();
    UIScreenGame* run = UIScreenGame::Instance();
    ASSERT_NE(run, nullptr);
    UIRarityBar* bar = run->RarityBar();
    ASSERT_NE(bar, nullptr);
    auto* creator = Creator();
    ASSERT_NE(creator, nullptr);
    ASSERT_NE(creator->CurrentLevelRoot(), nullptr);
    auto* selector = creator->CurrentLevelRoot()->GetComponentInChildren<WaterJets::WaterJetSelectorArea>(true);
    ASSERT_NE(selector, nullptr);

    // The squad leaves the cleaning zone: the HUD the selector cleared is back.
    bool exitedZone = false;
    Hud atExit;
    const engine::ScopedSubscription zoneExit = Player::PlayerController::OnExitCleaningZone.SubscribeScoped([&] {
        exitedZone = true;
        atExit = Hud::Of(run);
    });
    // The zone's experience with a spawn point, as the skills announce it.
    int xpWithSpawn = 0;
    const engine::ScopedSubscription xp =
        Vexa::Game::Managers::SkillManager::Instance()->ActionCleaningZoneXPAdded.SubscribeScoped(
            [&](float, engine::Transform* spawn, int) { xpWithSpawn += spawn ? 1 : 0; });

    bool selectorSeen = false;
    Hud atSelector;
    int shardsFlying = 0, shardsAimedAtSlider = 0, cashFlying = 0, cashAimedAtBar = 0, barParticlesAtHandle = 0;
    float handleStart = 0.f, handleFurthest = -1e9f;
    engine::Ref<LevelEnd::LevelEndColumnController> burnt;
    bool burnShown = false;
    int columnHits = 0;
    // Water enough for every jet of the era when the squad comes to the selector.
    bool watered = false;
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    const float selectorZ = selector->transform()->position().z;
    const auto watch = [&] {
        if (!watered && player->transform()->position().z >= selectorZ - 20.f) {
            watered = true;
            SetWater(1000);
        }
        if (!selectorSeen && selector->IsActive()) {
            selectorSeen = true;
            atSelector = Hud::Of(run);
            if (auto* handle = bar->handle.get()) handleStart = handle->anchoredPosition().x;
        }
        if (auto* handle = bar->handle.get()) handleFurthest = std::max(handleFurthest, handle->anchoredPosition().x);
        for (auto* shard : engine::SceneManager::FindObjectsByType<Collectibles::CollectibleParticleController>()) {
            ++shardsFlying;
            if (FlightEnd(shard->fbShow.get()) == run->waterJetEvolverSliderTracker.get()) ++shardsAimedAtSlider;
        }
        for (auto* cash : engine::SceneManager::FindObjectsByType<Collectibles::CurrencyParticleController>()) {
            if (cash->BalanceData() != DB_CurrencyBalance::E_Cash()) continue;
            ++cashFlying;
            if (FlightEnd(cash->fbShow.get()) == run->resourceCash.get()) ++cashAimedAtBar;
        }
        auto* ui = Vexa::Game::Managers::UIManager::Instance();
        if (engine::Transform* top = ui ? ui->TopLayerCanvas() : nullptr)
            for (auto* particles : top->gameObject()->GetComponentsInChildren<engine::ParticleImage>())
                if (particles->attractorTarget() == bar->handle.get() && particles->isPlaying()) ++barParticlesAtHandle;
        for (auto* effect : engine::SceneManager::FindObjectsByType<Pooling::PoolableParticleEffect>())
            if (effect->PoolId() == "LevelEndParticle") ++columnHits;
        if (!burnt)
            for (auto* column : engine::SceneManager::FindObjectsByType<LevelEnd::LevelEndColumnController>())
                if (!column->IsDestroyed() && column->CurrentHealth() > 0.f) {
                    // The combat code's burn on the column's detector, as a burning shot puts it.
                    const Vexa::Game::Data::Local::BurnEffectData burn(1.f, 60.f, 0.5f, nullptr, glm::vec3(0.f));
                    column->damageDetector->ApplyBurnEffect(&burn);
                    burnt = column;
                    burnShown = column->FlameFx()->IsActive();
                    break;
                }
    };
    ASSERT_TRUE(RunToTheEnd(watch));

    EXPECT_TRUE(selectorSeen);
    EXPECT_TRUE(atSelector.All(0.f)) << atSelector.slider << " " << atSelector.equipment << " " << atSelector.cards;
    EXPECT_TRUE(exitedZone);
    EXPECT_TRUE(atExit.All(1.f)) << atExit.slider << " " << atExit.equipment << " " << atExit.cards;

    // A shard or a Cash particle seen between two frames is one in flight: it lands only when
    // its flight ends, at its widget.
    EXPECT_GT(shardsFlying, 0);
    EXPECT_EQ(shardsAimedAtSlider, shardsFlying);
    EXPECT_GT(cashFlying, 0);
    EXPECT_EQ(cashAimedAtBar, cashFlying);

    EXPECT_GT(xpWithSpawn, 0);
    EXPECT_GT(barParticlesAtHandle, 0);
    EXPECT_GT(handleFurthest, handleStart) << "the handle rides the fill's tip";
    // The water paid every jet: the dearest of the era's three, the third trail length.
    ASSERT_NE(bar->particleAttraction, nullptr);
    ASSERT_EQ(bar->particleLengthValues.size(), 3u);
    ASSERT_NE(selector->GetSelectedWaterJet(), nullptr);
    EXPECT_EQ(selector->GetSelectedWaterJet()->name(), "Stone Turbo Jet");
    EXPECT_FLOAT_EQ(bar->particleAttraction->FlyInParticles()->trailLength(), bar->particleLengthValues[2]);

    EXPECT_GT(columnHits, 0) << "the columns' hits show the level-end particle";
    ASSERT_TRUE(burnt);
    EXPECT_TRUE(burnShown);
    EXPECT_FALSE(burnt->FlameFx()->IsActive()) << "the level's end stops the burn and its visual";
}

// The fourth level's stick growth area: the HUD makes way and the VIP boost waits for the
// skills; each piece that lands flashes white and fades back to the stick's own colour.
TEST_F(RunFeedback, TheStickGrowthAreaClearsTheHudHoldsTheBoostAndFlashesItsPieces) {
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    UIScreenGame* run = UIScreenGame::Instance();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->vipRunnerBoostButton, nullptr);
    auto* area = Creator()->CurrentLevelRoot()->GetComponentInChildren<Sticks::StickGrowthArea>(true);
    ASSERT_NE(area, nullptr);
    const float areaZ = area->transform()->position().z;
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);

    bool watered = false, entered = false, suppressed = false;
    Hud atEntry;
    int landed = 0;
    engine::Ref<engine::Renderer> flashing;
    std::shared_ptr<engine::Material> fallback;
    glm::vec4 atLanding{-1.f};
    const auto watch = [&] {
        if (!watered && player->transform()->position().z >= areaZ - 20.f) {
            watered = true;
            SetWater(6);
        }
        if (!entered && area->IsActive()) {
            entered = true;
            atEntry = Hud::Of(run);
            suppressed = run->vipRunnerBoostButton->SuppressedUntilSkillClaim();
        }
        Sticks::StickPieceManager* stick = area->PieceManager();
        if (stick && landed == 0 && stick->PieceCount() > 0) {
            landed = stick->PieceCount();
            engine::Transform* piece = stick->RightPieces().front().get();
            flashing = piece ? piece->gameObject()->GetComponentInChildren<engine::Renderer>() : nullptr;
            if (engine::Renderer* r = flashing.get()) {
                atLanding = r->sharedMaterial()->GetColor("_Color");
                fallback = stick->piece ? stick->piece->GetComponentInChildren<engine::Renderer>(true)->sharedMaterial()
                                        : nullptr;
            }
        }
    };
    ASSERT_TRUE(StartRun());
    ASSERT_TRUE(h.StepUntil(
        [&] {
            watch();
            return landed > 0;
        },
        60 * 120));
    EXPECT_TRUE(entered);
    EXPECT_TRUE(atEntry.All(0.f)) << atEntry.slider << " " << atEntry.equipment << " " << atEntry.cards;
    EXPECT_TRUE(suppressed) << "the VIP boost waits for the next skill claim";
    ASSERT_TRUE(flashing);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(atLanding, glm::vec4(1.f)) << "a landed piece flashes the stick's flash colour";
    EXPECT_NE(flashing->sharedMaterial(), fallback) << "on a copy of its material";
    // Held for half a second, faded back over another half.
    h.StepSeconds(1.2f);
    EXPECT_EQ(flashing->sharedMaterial(), fallback);
    EXPECT_EQ(flashing->sharedMaterial()->GetColor("_Color"), fallback->GetColor("_Color"));
    EXPECT_NE(fallback->GetColor("_Color"), glm::vec4(1.f));

    // Off the rails: the HUD is back and the boost free again.
    bool left = false;
    Hud afterRails;
    const engine::ScopedSubscription zoneExit = Player::PlayerController::OnExitRailSlideZone.SubscribeScoped([&] {
        left = true;
        afterRails = Hud::Of(run);
    });
    ASSERT_TRUE(h.StepUntil([&] { return left; }, 60 * 120));
    EXPECT_TRUE(afterRails.All(1.f)) << afterRails.slider << " " << afterRails.equipment << " " << afterRails.cards;
    EXPECT_FALSE(run->vipRunnerBoostButton->SuppressedUntilSkillClaim());
}

// Past the first level the run screen's show slides the evolver aside; then the boost button
// follows its sources while the run is up: the VIP offer starting, its step moving and its end,
// and the game-speed buff's claim and expiry each show, relabel or hide it at once, without the
// run screen showing again.
TEST_F(RunFeedback, TheRunSlidesTheEvolverAsideAndItsBoostButtonFollowsEverySource) {
    using Vexa::Game::Managers::GameSpeedBonusModel;
    using Vexa::Game::Managers::VIPOfferManager;
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(3);
    VIPOfferManager* vip = VIPOfferManager::TryGetInstance();
    ASSERT_NE(vip, nullptr);
    vip->DeactivateOffer();
    DB_GameSpeedBonusSettings* speed = GameSpeedBonusModel::TryGetDefaultSettings();
    ASSERT_NE(speed, nullptr);
    ASSERT_TRUE(speed->Enabled());
    speed->SetBuffEndTime(engine::DateTime::MinValue);
    GameSpeedBonusModel::SetRunnerBoostStep(Vexa::Game::Managers::eVIPRunnerBoostStep::X2);
    ASSERT_TRUE(Reload());
    UIScreenGame* run = UIScreenGame::Instance();
    ASSERT_NE(run, nullptr);
    auto* slider = dynamic_cast<Vexa::Game::UI::Components::Slider::UISliderWaterJetEvolver*>(
        run->WaterJetEvolverSliderWaterJet());
    ASSERT_NE(slider, nullptr);
    const auto player = [slider](const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name, slider->transform());
        auto* fb = object->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
        fb->SetPlayLoopType(Qd::Zelvo::Runtime::ZelvoPlayLoopType::Once);
        fb->SetTimelineDuration(60.f);
        return fb;
    };
    slider->fbExpand = player("Expand");
    slider->fbMoveToSide = player("MoveToSide");
    ASSERT_TRUE(StartRun());
    EXPECT_TRUE(slider->fbMoveToSide->IsPlayingRequested());
    EXPECT_FALSE(slider->fbExpand->IsPlayingRequested()) << "the expand is the first level's";
    Vexa::Game::UI::Screens::Game::UIButtonVIPRunnerBoost* button = run->vipRunnerBoostButton.get();
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->SuppressedUntilSkillClaim());
    const auto shown = [&] {
        const auto* group = button->GetComponent<engine::CanvasGroup>();
        return group != nullptr && group->alpha() == 1.f && group->blocksRaycasts();
    };
    ASSERT_FALSE(shown()) << "no source runs at the start";

    struct Change {
        const char* what;
        std::function<void()> act;
        bool shown;
        const char* label;  // null: not read
    };
    const std::vector<Change> changes = {
        {"the VIP offer starts", [&] { vip->ActivateOffer(1); }, true, "x2"},
        {"the VIP step moves on", [&] { vip->CycleRunnerBoostStep(); }, true, "x1"},
        {"the VIP offer ends", [&] { vip->DeactivateOffer(); }, false, nullptr},
        {"a game-speed claim", [&] { GameSpeedBonusModel::ApplyBuffAfterSuccessfulClaimCore(speed); }, true, "x2"},
        {"the game-speed step moves on", [] { GameSpeedBonusModel::CycleRunnerBoostStep(); }, true, "x1"},
        {"the game-speed buff runs out",
         [&] {
             speed->SetBuffEndTime(engine::DateTime::Now().AddMinutes(-1.0));
             GameSpeedBonusModel::TryExpireBuffIfNeeded(speed);
         },
         false, nullptr},
    };
    for (const Change& change : changes) {
        change.act();
        h.Step();
        ASSERT_TRUE(InRun()) << change.what;
        EXPECT_EQ(shown(), change.shown) << change.what;
        if (change.label != nullptr) {
            EXPECT_EQ(button->labelStep->text(), change.label) << change.what;
        }
    }
    GameSpeedBonusModel::SetRunnerBoostStep(Vexa::Game::Managers::eVIPRunnerBoostStep::X2);
}

}  // namespace
