// The shipped database with every gear set unlocked, no owned gear, the event bus and a wallet
// with gear stones; records the manager's set-bonus action and the bus event in one list.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearSet.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "game/testing/ShippedDatabase.h"
#include "data/world/DB_Era.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/IncrementalCalculators.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"

class GearFixture : public ::testing::Test {
protected:
    using GearManager = Vexa::Game::Managers::GearManager;

    GearFixture() {
        // Content installed by an earlier test of the same binary registers itself again on the
        // first frame and makes its own database current: let it, then keep this database.
        engine::App::RunPendingStartupHooks();
        tabledb::Database::SetCurrent(shipped.db.get());
        shipped.db->RunCodeGenInitializer();
        engine::Debug::SetEchoToStderr(false);
        engine::Application::SetIsPlaying(true);
        Vexa::Game::Components::Player::Progress::RegisterProgressCalculators();
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        Vexa::Game::RegisterInventoryCalculators();
        Vexa::Game::Components::Gear::GearSetBonusEvents::ResetStatics();
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
        DB_GearSet::ForEachEntity([](DB_GearSet* row) {
            row->SetUnlockEra(nullptr);
            row->SetIsActive(false);
        });
        while (DB_PlayerGearInventory::CountEntities() > 0)
            DB_PlayerGearInventory::MetaDefault()->DeleteRow(DB_PlayerGearInventory::GetEntity(0));
        listener = [this](const Vexa::Core::EventPayload* p) {
            eGearSet set;
            bool active;
            if (Vexa::Game::Components::Gear::GearSetBonusEvents::TryParse(p, set, active))
                busEvents.emplace_back(set, active);
        };
        Vexa::Core::Managers::EventManager::StartListening(DB_EventBus::GetEntity("OnGearSetBonusChanged"), listener);
    }
    ~GearFixture() override { engine::Application::SetIsPlaying(false); }

    GearManager* Manager() {
        GearManager* gear = GearManager::GetOrCreate();
        if (!subscribed) {
            subscribed = true;
            gear->ActionSetBonusChanged.Subscribe([this](eGearSet s, bool a) { actionEvents.emplace_back(s, a); });
        }
        return gear;
    }
    static DB_Gear* Gear(const std::string& name) { return DB_Gear::GetEntity(std::string_view(name)); }
    static void Require(eGearSet set, int count) {
        Vexa::Game::Components::Gear::GearSetConfig::GetSetRow(set)->SetRequiredEquippedCount(count);
    }
    // Puts the gear of a set into the given slots' pieces ("Blade", "Helm", ...).
    void EquipPieces(const std::string& set, const std::vector<std::string>& pieces) {
        for (const std::string& piece : pieces)
            Manager()->Equip(Manager()->GrantGear(Gear(set + " " + piece), eGearRarity::Common, 1));
    }
    // Locks a set behind an era of a timeline the player has not reached.
    static void Lock(eGearSet set) {
        DB_Timeline* later = DB_Timeline::NewEntity();
        DB_Era* era = DB_Era::NewEntity();
        era->SetTimeline(later);
        Vexa::Game::Components::Gear::GearSetConfig::GetSetRow(set)->SetUnlockEra(era);
    }
    static std::int64_t Stones() {
        return Vexa::Game::Managers::WalletManager::Instance()->GetBalance(DB_Currency::E_GearStone())->Amount();
    }

    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    Vexa::Core::EventListener listener;
    std::vector<std::pair<eGearSet, bool>> busEvents;
    std::vector<std::pair<eGearSet, bool>> actionEvents;
    bool subscribed = false;
};
