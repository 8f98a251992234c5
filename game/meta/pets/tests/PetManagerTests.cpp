// The pet entitlement over the shipped "5DayPet" and "7DayPet" rows, as the shop and the debug
// options activate it: replace or extend, the end time tested at every query, the expiry check.
#include <gtest/gtest.h>

#include "data/skills/DB_PetSettings.h"
#include "game/testing/ShippedDatabase.h"
#include "game/meta/pets/PetManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Vexa::Game::Managers::PetManager;

// Members are built in declaration order, so the harness and the shipped rows exist before the
// constructor body adds the manager to its object. Each test gets a fresh fixture, with the change
// counter at 0.
class PetManagerTest : public ::testing::Test {
protected:
    PetManagerTest() {
        engine::Debug::SetEchoToStderr(false);
        engine::Application::SetIsPlaying(true);
        pets = engine::GameObject::Create("PetManager")->AddComponent<PetManager>();
        changedSub = PetManager::OnPetEntitlementChanged().Subscribe([this] { ++changes; });
    }
    ~PetManagerTest() override {
        // The event is reached through a static accessor and the handler captures this, so a
        // handler left subscribed would write to a destroyed fixture.
        PetManager::OnPetEntitlementChanged().Unsubscribe(changedSub);
        engine::Application::SetIsPlaying(false);
    }
    static DB_PetSettings* Pet(const char* name) { return DB_PetSettings::GetEntity(std::string_view(name)); }

    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    PetManager* pets = nullptr;
    int changes = 0;
    engine::Subscription changedSub = 0;
};

TEST_F(PetManagerTest, AnotherPetReplacesTheRunningOneAndItsRemainingTimeIsLost) {
    DB_PetSettings* five = Pet("5DayPet");
    DB_PetSettings* seven = Pet("7DayPet");
    const engine::DateTime start = engine::DateTime::Now();
    pets->ActivatePet(five);
    EXPECT_EQ(PetManager::GetActivePet(), five);
    EXPECT_EQ(five->PetActiveEndTime(), start.AddDays(5));
    engine::Clock::Advance(engine::TimeSpan::FromDays(1));

    pets->ActivatePet(seven);
    EXPECT_EQ(PetManager::GetActivePet(), seven);
    EXPECT_FALSE(five->IsPetActive());
    // The clock stands at day 1, so the end is day 8. Stacking on the first pet's end would give
    // day 5 + 7 = 12.
    EXPECT_EQ(seven->PetActiveEndTime(), start.AddDays(1 + 7)) << "from now, not from the 5-day end";
    // One notification per activation: clearing the replaced pet does not add a third.
    EXPECT_EQ(changes, 2);
}

TEST_F(PetManagerTest, TheSamePetAgainExtendsFromItsEndWhileItRunsAndFromNowOnceEnded) {
    DB_PetSettings* five = Pet("5DayPet");
    const engine::DateTime start = engine::DateTime::Now();
    pets->ActivatePet(five);
    engine::Clock::Advance(engine::TimeSpan::FromDays(2));
    pets->ActivatePet(five);
    // On day 2 the end still lies at day 5, so the second activation moves it to 5 + 5 = 10 and
    // not to 2 + 5 = 7.
    EXPECT_EQ(five->PetActiveEndTime(), start.AddDays(10));

    // 2 + 8 lands exactly on day 10, so this also pins the boundary: at the end instant itself the
    // pet no longer counts as active.
    engine::Clock::Advance(engine::TimeSpan::FromDays(8));
    EXPECT_EQ(PetManager::GetActivePet(), nullptr) << "ended at its end time, before any check";
    EXPECT_TRUE(five->IsPetActive()) << "the flag waits for the check";
    const engine::DateTime later = engine::DateTime::Now();
    pets->ActivatePet(five);
    EXPECT_EQ(five->PetActiveEndTime(), later.AddDays(5));
}

TEST_F(PetManagerTest, TheExpiryCheckClearsOnlyEndedPetsAndTellsOnlyWhenSomethingChanged) {
    DB_PetSettings* seven = Pet("7DayPet");
    pets->ActivatePet(seven);
    // Drops the activation's own notification, so that the counts below come from the expiry check
    // alone.
    changes = 0;
    pets->CheckAndDeactivateIfExpired();
    EXPECT_TRUE(seven->IsPetActive());
    EXPECT_EQ(changes, 0);
    engine::Clock::Advance(engine::TimeSpan::FromDays(7));
    pets->CheckAndDeactivateIfExpired();
    EXPECT_FALSE(seven->IsPetActive());
    EXPECT_EQ(changes, 1);
    // The first check has already cleared the flag, so a repeated one finds nothing to change and
    // the count stays at 1.
    pets->CheckAndDeactivateIfExpired();
    EXPECT_EQ(changes, 1);
}

TEST_F(PetManagerTest, ANullRowOrAnInvalidDurationChangesNothing) {
    DB_PetSettings* five = Pet("5DayPet");
    pets->ActivatePet(nullptr);
    // Zero and a negative duration are tried in turn. The assertions can wait until the end
    // because a single accepted call would leave the counter above 0.
    five->SetCooldownHour(0.f);
    pets->ActivatePet(five);
    five->SetCooldownHour(-1.f);
    pets->ActivatePet(five);
    EXPECT_EQ(PetManager::GetActivePet(), nullptr);
    EXPECT_FALSE(five->IsPetActive());
    EXPECT_EQ(changes, 0);
}

}  // namespace
