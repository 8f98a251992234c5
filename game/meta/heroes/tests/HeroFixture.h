// The shipped database with no hero owned, the event bus and a wallet; the player's progress
// is set by timeline and era, balances by currency.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_HeroPermaSkill.h"
#include "data/skills/DB_HeroUpgradeNode.h"
#include "data/skills/DB_PlayerHero.h"
#include "game/testing/ShippedDatabase.h"
#include "game/boot/WalletManager.h"
#include "game/meta/heroes/HeroManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

class HeroFixture : public ::testing::Test {
protected:
    using HeroManager = Vexa::Game::Managers::HeroManager;

    // Deleting the row at index 0 until the count reaches zero empties the table without an index
    // that shifts. Tests therefore start with no hero owned, whatever rows the database brought
    // along.
    HeroFixture() {
        engine::Debug::SetEchoToStderr(false);
        engine::Application::SetIsPlaying(true);
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
        while (DB_PlayerHero::CountEntities() > 0) DB_PlayerHero::MetaDefault()->DeleteRow(DB_PlayerHero::GetEntity(0));
    }
    ~HeroFixture() override { engine::Application::SetIsPlaying(false); }

    // The first call creates the manager, not the fixture's constructor, so a test can set the era
    // or balances beforehand.
    static HeroManager* Heroes() { return HeroManager::GetOrCreate(); }
    static DB_Hero* Hero(const char* name) { return DB_Hero::GetEntity(std::string_view(name)); }
    static DB_HeroPermaSkill* Perma(const char* name) { return DB_HeroPermaSkill::GetEntity(std::string_view(name)); }
    // Both indices count from zero: At(0, 1) is the second era of the first timeline.
    static void At(int timeline, int era) {
        DB_PlayerProgress::E_Default()->SetCurrentTimelineIndex(timeline);
        DB_PlayerProgress::E_Default()->SetCurrentEraIndex(era);
    }
    static void Set(DB_Currency* currency, std::int64_t amount) {
        Vexa::Game::Managers::WalletManager::Instance()->SetBalance(currency, amount);
    }
    static std::int64_t Balance(DB_Currency* currency) {
        return Vexa::Game::Managers::WalletManager::Instance()->GetBalance(currency)->Amount();
    }
    // The hero system open, the free first hero owned and in slot 0.
    static DB_Hero* EquippedBlaze() {
        At(0, 1);
        DB_Hero* blaze = Hero("Blaze");
        // Blaze is free, so no balance has to be set first. EXPECT is used because GoogleTest's
        // fatal ASSERT macros need a function returning void, and this one returns the hero.
        EXPECT_TRUE(Heroes()->TryUnlockHero(blaze));
        EXPECT_TRUE(Heroes()->TryEquip(blaze, 0));
        return blaze;
    }

    // Members are built in this order before the constructor body runs, so the harness and the
    // database exist when the managers are added. Both are destroyed only after the destructor
    // body.
    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
};
