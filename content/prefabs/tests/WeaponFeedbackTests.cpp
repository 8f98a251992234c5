// Every shipped weapon template, copied into the booted game the way the squad copies it: it
// carries its spawn, evolve, destroy and fire feedbacks, and a charged, thrown or drawn shot
// leaves on its fire feedback's timeline at the template's fire time, even when one long frame
// runs the whole feedback.
#include <gtest/gtest.h>

#include <string>

#include "animation/ZelvoPlayer.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "content/prefabs/Prefabs.h"
#include "data/weapons/DB_Weapons.h"
#include "game/combat/BulletController.h"
#include "game/combat/WeaponController.h"
#include "game/testing/ShippedGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Qd::Zelvo::Runtime::ZelvoPlayer;
using Vexa::Game::Components::Bullets::BulletController;
using Vexa::Game::Components::Weapons::WeaponController;

class WeaponFeedback : public ::testing::Test {
protected:
    WeaponFeedback() { Vexa::Testing::InstallShippedGame(); }
    ~WeaponFeedback() override { engine::Application::SetIsPlaying(false); }

    static int LiveBullets() {
        int live = 0;
        for (const BulletController* bullet : engine::SceneManager::FindObjectsByType<BulletController>())
            if (bullet->IsLive()) ++live;
        return live;
    }

    // A copy of the row's template in the scene, away from the squad, its shots flying into the open.
    static WeaponController* Copy(DB_Weapons* row) {
        engine::GameObject* made = engine::Instantiate(row->Prefab());
        made->transform()->SetPosition({200.f, 0.f, 0.f});
        return made->GetComponent<WeaponController>();
    }

    static bool Timed(eWeaponFireMode mode) {
        return mode == eWeaponFireMode::Charged || mode == eWeaponFireMode::Thrown || mode == eWeaponFireMode::Arrow;
    }

    engine::testing::Harness h;
};

TEST_F(WeaponFeedback, EveryWeaponTemplateCarriesItsFeedbacksAndTimesItsShotOnTheFireFeedback) {
    ASSERT_TRUE(Vexa::Testing::BootShippedGame(h));
    ASSERT_GT(DB_Weapons::CountEntities(), 0);
    int timed = 0;
    for (int i = 0; i < DB_Weapons::CountEntities(); ++i) {
        DB_Weapons* row = DB_Weapons::GetEntity(i);
        SCOPED_TRACE(row->name());
        ASSERT_NE(row->Prefab(), nullptr);
        WeaponController* weapon = Copy(row);
        ASSERT_NE(weapon, nullptr);
        for (ZelvoPlayer* fb :
             {weapon->fbSpawn.get(), weapon->fbEvolve.get(), weapon->fbDestroy.get(), weapon->fbFire.get()}) {
            ASSERT_NE(fb, nullptr);
            EXPECT_TRUE(fb->transform()->IsChildOf(weapon->transform())) << "the copy's own feedback";
        }
        h.Step();

        // A spawn plays its feedback and completes the spawn; an evolve plays its own and rebinds.
        weapon->Spawn();
        EXPECT_TRUE(weapon->fbSpawn->IsPlayingRequested());
        ASSERT_TRUE(h.StepUntil([&] { return weapon->IsSpawnCompleted(); }, 60));
        weapon->Evolve(row);
        EXPECT_TRUE(weapon->fbEvolve->IsPlayingRequested());
        EXPECT_EQ(weapon->WeaponRow(), row);
        h.StepSeconds(0.5f);

        const int before = LiveBullets();
        weapon->TriggerFire();
        EXPECT_TRUE(weapon->fbFire->IsPlayingRequested());
        if (!Timed(row->FireMode())) {
            EXPECT_GT(LiveBullets(), before) << "an instant shot leaves at once";
        } else {
            ++timed;
            ASSERT_GT(weapon->fireTime, 0.f);
            ASSERT_LT(weapon->fireTime, weapon->fbFire->GetTimelineDuration());
            int frames = 0;
            ASSERT_TRUE(h.StepUntil(
                [&] {
                    ++frames;
                    return LiveBullets() > before;
                },
                60))
                << "the shot never left";
            EXPECT_GE(static_cast<float>(frames) / 60.f, weapon->fireTime - 1.f / 60.f) << "left before its time";
            EXPECT_TRUE(weapon->fbFire->IsPlayingRequested()) << "left after its feedback ended";

            // One frame longer than the whole feedback: the shot still leaves.
            ASSERT_TRUE(h.StepUntil([] { return LiveBullets() == 0; }, 60 * 5));
            weapon->TriggerFire();
            h.Step();
            ASSERT_EQ(LiveBullets(), 0);
            h.Step(1, weapon->fbFire->GetTimelineDuration() + 0.05f);
            h.Step(2);
            EXPECT_GT(LiveBullets(), 0) << "a long frame lost the shot";
        }
        engine::Destroy(weapon->gameObject());
        ASSERT_TRUE(h.StepUntil([] { return LiveBullets() == 0; }, 60 * 5)) << "its bullets back in their pool";
    }
    EXPECT_GT(timed, 0) << "the shipped weapons have charged, thrown or drawn shots";
}

// A shift is made under its parent with its clip named apart, and moves the target in its own
// parent from one local position to the other: the weapons' rise and recoil, the companions' hover.
TEST(PositionShift, MovesTheTargetBetweenLocalPositionsUnderItsNamedClip) {
    engine::testing::Harness h;
    engine::Transform* holder = engine::GameObject::Create("Holder")->transform();
    holder->SetPosition({10.f, 0.f, 0.f});
    engine::Transform* model = engine::GameObject::Create("Model", holder)->transform();
    ZelvoPlayer* shift =
        content::PositionShift("FbRise", "Rise", holder, model, {0.f, -1.f, 0.f}, {0.f, 2.f, 0.f}, 0.5f);
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(shift->gameObject()->name(), "FbRise");
    EXPECT_EQ(shift->transform()->parent(), holder);
    ASSERT_EQ(shift->GetClips().size(), 1u);
    const auto* clip = dynamic_cast<const Qd::Zelvo::Modules::ZelvoClipPosition*>(shift->GetClips().front().get());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->ClipName(), "Rise");
    shift->PlayAnimation();
    h.StepSeconds(1.f);
    EXPECT_NEAR(model->localPosition().y, 2.f, 1e-4f);
    EXPECT_NEAR(model->position().x, 10.f, 1e-4f);
}

}  // namespace
