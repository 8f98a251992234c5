// The Weapon-slot gear as a companion: it follows the squad's shooting switch only during a run,
// never fires faster than ten shots a second, copies the lead weapon's damage scaled by the gear
// settings, and drops its visual when the piece is unequipped. Driven by frame stepping.
#include <gtest/gtest.h>

#include <memory>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "game/boot/GameManager.h"
#include "game/combat/BulletController.h"
#include "game/combat/BulletPoolManager.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/meta/gear/GearWeaponCompanion.h"
#include "game/testing/GearFixture.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tabledb/Fields.h"

namespace {

using Vexa::Game::Components::Bullets::BulletController;
using Vexa::Game::Components::Gear::GearWeaponController;
using Vexa::Game::Components::Gear::GearWeaponShootController;
using Vexa::Game::Components::Player::PlayerController;
using Vexa::Game::Components::Player::PlayerShooting;
using Vexa::Game::Components::Player::PlayerWeaponSpawner;
using Vexa::Game::Components::Pooling::BulletPoolManager;
using Vexa::Game::Components::Weapons::WeaponController;
using Vexa::Game::Managers::GameManager;

// The constructor builds the whole chain a companion shot needs: a bullet pool, a squad with one
// lead weapon, and the companion with its visual catalog. No gear is worn and the lead weapon has
// no stats yet, so each test adds what it wants through EquipKingBlade and LeadStat.
class GearCompanion : public GearFixture {
protected:
    GearCompanion() {
        // Both multipliers are one half, so the expected numbers stay easy to check: a lead rate
        // of 4 gives the companion 2 shots a second, and its damage is half the lead's.
        DB_PlayerGearSettings::E_Default()->SetGearWeaponDamageMultiplier(0.5f);
        DB_PlayerGearSettings::E_Default()->SetGearWeaponFireRateMultiplier(0.5f);
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->GameState = GameManager::eGameState::Game;

        // The King bullet's pool, filled from a small test template.
        kingBullet = DB_WeaponBullet::GetEntity(std::string_view("KingBullet"));
        DB_WeaponBullet::_Prefab()->SetPath(kingBullet->RowIndex(), "Test/KingBullet");
        // The loader reads bulletTemplate when it is called, not when it is set, which is why it
        // can be installed before the template exists. Paths other than the test one load nothing.
        tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, [this](std::string_view path) -> void* {
            return path == "Test/KingBullet" ? bulletTemplate : nullptr;
        });
        bulletTemplate = engine::GameObject::Create("KingBulletTemplate");
        auto* bullet = bulletTemplate->AddComponent<BulletController>();
        bullet->SetEntity(kingBullet);
        engine::GameObject* body = engine::GameObject::Create("Body", bulletTemplate->transform());
        bullet->bulletContainer = body->AddComponent<engine::Rigidbody>();
        body->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
        bullet->muzzleContainer = engine::GameObject::Create("Muzzle", bulletTemplate->transform())->transform();
        // The template only serves to be copied, so it stays inactive and takes no part in the
        // stepped frames itself.
        bulletTemplate->SetActive(false);
        engine::GameObject* poolHolder = engine::GameObject::Create("BulletPoolManager");
        // The holder is inactive while the component is added, so the pool entry is in place
        // before activation lets the manager start up. Adding the component to an active object
        // would start it with an empty list.
        poolHolder->SetActive(false);
        poolHolder->AddComponent<BulletPoolManager>()->poolEntries.push_back({kingBullet, 0});
        poolHolder->SetActive(true);

        // The squad: its shooting switch and one lead weapon.
        engine::GameObject* player = engine::GameObject::Create("Player");
        shooting = player->AddComponent<PlayerShooting>();
        spawner = player->AddComponent<PlayerWeaponSpawner>();
        player->AddComponent<PlayerController>();
        leadRow = DB_Weapons::NewEntity();
        leadRow->Setname("Test Lead");
        leadRow->SetBullet(kingBullet);
        lead = engine::GameObject::Create("Lead")->AddComponent<WeaponController>();
        // The lead weapon gets its row here but no stats; rows added later through LeadStat belong
        // to this same row.
        lead->SetEntity(leadRow);
        auto point = std::make_shared<PlayerWeaponSpawner::WeaponPoint>();
        point->weaponController = lead;
        spawner->WeaponPoints().push_back(point);

        // The companion with a visual per set for King only.
        visualTemplate = engine::GameObject::Create("KingVisual");
        visualTemplate->SetActive(false);
        engine::GameObject* companion = engine::GameObject::Create("GearWeapon");
        // Built inactive for the same reason as the pool holder: both children, both controllers
        // and the visual catalog must be there when the companion first wakes.
        companion->SetActive(false);
        engine::GameObject::Create("Container", companion->transform());
        engine::GameObject::Create("BulletSpawnPoint", companion->transform());
        shooter = companion->AddComponent<GearWeaponShootController>();
        controller = companion->AddComponent<GearWeaponController>();
        // King is the one set with an entry, so the tests equip a King piece to see a visual.
        controller->visualCatalog.setVisuals.push_back({eGearSet::King, visualTemplate});
        companion->SetActive(true);
        // Each shot fired raises the counter. Tests set it back to 0 just before the stretch they
        // measure.
        shooter->OnFired.Subscribe([this] { ++shots; });
    }
    // The loader is static and its lambda holds this fixture's address. Clearing it keeps a later
    // prefab load from calling into a destroyed fixture.
    ~GearCompanion() override { tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, nullptr); }

    // Adds a new stat row on each call and does not look for one of the same kind. To change a
    // stat later, keep the row and set its value, as the rate test does.
    void LeadStat(const char* kind, float value) {
        DB_WeaponStats::NewEntity(leadRow, [&](DB_WeaponStats* row) {
            row->SetStat(DB_StatParameters::GetEntity(std::string_view(kind)));
            row->SetValue(value);
        });
    }
    void EquipKingBlade() { Manager()->Equip(Manager()->GrantGear(Gear("King Blade"), eGearRarity::Common, 1)); }

    GameManager* game = nullptr;
    DB_WeaponBullet* kingBullet = nullptr;
    engine::GameObject* bulletTemplate = nullptr;
    engine::GameObject* visualTemplate = nullptr;
    PlayerShooting* shooting = nullptr;
    PlayerWeaponSpawner* spawner = nullptr;
    DB_Weapons* leadRow = nullptr;
    WeaponController* lead = nullptr;
    GearWeaponShootController* shooter = nullptr;
    GearWeaponController* controller = nullptr;
    int shots = 0;
};

// The companion fires at half the squad's rate with a ceiling of ten a second. A squad rate of 40
// would give 20 a second, is cut to 10 and so makes about 20 shots in two seconds; a rate of 4
// gives 2 a second, about 4 shots.
TEST_F(GearCompanion, ShotsPerSecondStayWithinTheRateAndOnlyDuringARun) {
    struct Case {
        const char* what;
        GameManager::eGameState state;
        float squadRate;
        // A range, not an exact count, because shots fall on stepped frames and the first or last
        // one may land just inside or outside the window.
        int minShots, maxShots;  // over two seconds
    };
    const Case cases[] = {
        {"a fast squad is capped at ten a second", GameManager::eGameState::Game, 40.f, 17, 21},
        {"half the squad's rate of 4", GameManager::eGameState::Game, 4.f, 3, 5},
        {"no shots in the main menu", GameManager::eGameState::MainMenu, 40.f, 0, 0},
    };
    EquipKingBlade();
    LeadStat("Damage", 100.f);
    DB_WeaponStats* rate = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case creates the FireRate row and the later ones reuse it, so the lead never
        // holds two fire rates. Taking back() relies on the new row being the last of the weapon's
        // stats.
        if (!rate) {
            LeadStat("FireRate", c.squadRate);
            rate = leadRow->WeaponStats().back();
        }
        rate->SetValue(c.squadRate);
        game->GameState = c.state;
        // Stopping first gives each case the same start, whatever the previous one left the switch
        // at, and the state is already set when shooting starts.
        shooting->StopShooting();
        shooting->StartShooting();
        shots = 0;
        h.StepSeconds(2.f);
        EXPECT_GE(shots, c.minShots);
        EXPECT_LE(shots, c.maxShots);
    }
    // The squad stops: so does the companion.
    game->GameState = GameManager::eGameState::Game;
    // The table ended in the main menu, where silence would prove nothing. With the state back at
    // Game, the 0 below has to come from the stopped switch.
    shooting->StartShooting();
    shooting->StopShooting();
    shots = 0;
    h.StepSeconds(1.f);
    EXPECT_EQ(shots, 0);
}

TEST_F(GearCompanion, BulletsCarryTheScaledDamageAndUnequippingDropsTheVisual) {
    LeadStat("Damage", 100.f);
    LeadStat("FireRate", 4.f);
    EquipKingBlade();
    ASSERT_NE(controller->SpawnedVisual(), nullptr);
    EXPECT_EQ(controller->ActiveGearSet(), eGearSet::King);
    EXPECT_FLOAT_EQ(Vexa::Game::Components::Gear::GearWeaponDamageResolver::ResolveDamage(lead, nullptr),
                    0.5f * lead->GetDamage());
    EXPECT_FLOAT_EQ(shooter->GetShotInterval(), 1.f / (0.5f * lead->GetFireRate()));

    Manager()->Unequip(eGearSlotType::Weapon);
    // No frame is stepped between the unequip and this check, so the visual has to be gone by the
    // time the call returns.
    EXPECT_EQ(controller->SpawnedVisual(), nullptr);
    EXPECT_FALSE(shooter->CanShoot());
    // The squad is shooting and the state is still Game, so the missing weapon piece is what keeps
    // the count at 0.
    shooting->StartShooting();
    shots = 0;
    h.StepSeconds(1.f);
    EXPECT_EQ(shots, 0) << "no weapon gear, no companion shots";
}

// A new set's visual grows in; a loadout change that keeps the set keeps it without a new spawn;
// unequipping drops it at once, without the destroy animation.
TEST_F(GearCompanion, OnlyANewVisualSpawnsAndUnequippingSkipsTheDestroyAnimation) {
    // Holds the scoped subscriptions for the length of the test. If the returned value were
    // dropped, the listener would go with it and the counters would stay at 0.
    std::vector<engine::ScopedSubscription> heard;
    // Makes a player under the companion that counts its own starts in the given counter, so a
    // test can tell which animation ran and how often.
    const auto feedback = [&](const char* name, int& plays) {
        auto* player =
            engine::GameObject::Create(name, controller->transform())->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
        player->SetTimelineDuration(0.2f);
        player->SetZelvoPlayerEvents(std::make_shared<Qd::Zelvo::Runtime::ZelvoPlayerEvents>());
        heard.push_back(player->GetZelvoPlayerEvents()->AddOnStartPlayingScoped([&plays] { ++plays; }));
        return player;
    };
    int spawns = 0, destroys = 0, idles = 0;
    controller->fbSpawn = feedback("Spawn", spawns);
    controller->fbDestroy = feedback("Destroy", destroys);
    controller->fbIdle = feedback("Idle", idles);
    EquipKingBlade();
    h.Step();
    EXPECT_EQ(spawns, 1);
    // Half a second outlasts the 0.2 second spawn timeline, which gives idle time to begin.
    h.StepSeconds(0.5f);
    EXPECT_EQ(idles, 1) << "idle follows the spawn";
    Manager()->RaiseLoadoutChanged();  // as a slot level-up tells it, the same piece worn
    h.Step();
    EXPECT_EQ(controller->ActiveGearSet(), eGearSet::King);
    EXPECT_EQ(spawns, 1) << "the same set keeps its visual";
    Manager()->Unequip(eGearSlotType::Weapon);
    h.Step();
    EXPECT_EQ(controller->SpawnedVisual(), nullptr);
    // The destroy player is connected and counted, so 0 means its animation was skipped, not that
    // there was none to play.
    EXPECT_EQ(destroys, 0);
}

// A merge or the page's equip of another stack empties the Weapon slot for one notice before the
// new piece is worn; a piece of the same set keeps the visual and plays no second spawn.
TEST_F(GearCompanion, APieceOfTheSameSetReplacingTheWornOneKeepsTheVisual) {
    std::vector<engine::ScopedSubscription> heard;
    int spawns = 0, notices = 0;
    auto* spawn =
        engine::GameObject::Create("Spawn", controller->transform())->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    spawn->SetTimelineDuration(0.2f);
    spawn->SetZelvoPlayerEvents(std::make_shared<Qd::Zelvo::Runtime::ZelvoPlayerEvents>());
    heard.push_back(spawn->GetZelvoPlayerEvents()->AddOnStartPlayingScoped([&spawns] { ++spawns; }));
    controller->fbSpawn = spawn;
    heard.push_back(Manager()->ActionLoadoutChanged.SubscribeScoped([&notices] { ++notices; }));
    DB_Gear* blade = Gear("King Blade");
    // Four copies are enough for the merge and still leave a Common piece, which the swap back
    // further down needs.
    Manager()->Equip(Manager()->GrantGear(blade, eGearRarity::Common, 4));
    h.Step();
    // The pointer is kept so later checks can tell the same object from an equal new one: a
    // respawn would change the address even with the set still King.
    engine::GameObject* shown = controller->SpawnedVisual();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(spawns, 1);

    // Equipping has already raised notices, so the count restarts here and covers the merge alone:
    // one for the emptied slot, one for the refilled slot.
    notices = 0;
    ASSERT_TRUE(Manager()->TryMerge(blade, eGearRarity::Common));
    // The step gives any removal put off to the next frame its chance to happen before the visual
    // is compared.
    h.Step();
    EXPECT_EQ(notices, 2) << "the slot is still cleared and refilled with a notice each";
    EXPECT_EQ(Manager()->GetEquipped(eGearSlotType::Weapon), Manager()->GetOwned(blade, eGearRarity::Rare));
    EXPECT_EQ(controller->SpawnedVisual(), shown) << "merged";
    EXPECT_EQ(spawns, 1) << "merged";

    ASSERT_TRUE(Manager()->Equip(Manager()->GetOwned(blade, eGearRarity::Common)));
    h.Step();
    EXPECT_EQ(controller->SpawnedVisual(), shown) << "swapped back";
    EXPECT_EQ(spawns, 1) << "swapped back";

    Manager()->Unequip(eGearSlotType::Weapon);
    h.Step();
    EXPECT_EQ(controller->SpawnedVisual(), nullptr) << "a piece taken off still goes at once";
}

}  // namespace
