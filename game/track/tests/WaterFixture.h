// The track fixture with a squad (player root, movement, camera, formation, water counter and
// water-jet cleaners) and an era of three water jets costing 0, 40 and 100 whose cleaner and
// water-unit templates are loaded by path.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "data/world/DB_RunnerSettings.h"
#include "data/world/DB_WaterJets.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponInteraction.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/track/PlayerWaterCounter.h"
#include "game/track/WeaponCleaning.h"
#include "game/track/tests/TrackFixture.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tabledb/Fields.h"

// Builds in dependency order: settings, templates and their loader, the jets that refer to the
// templates by path, and then the squad. It ends with one step, so a test starts with a running
// squad at the origin.
class WaterFixture : public TrackFixture {
protected:
    WaterFixture() {
        // The four speeds all differ, so a measured speed tells which setting is in force.
        DB_RunnerSettings::NewEntity([](DB_RunnerSettings* r) {
            r->Setname("Default");
            r->SetMoveSpeed(10.f);
            r->SetSlideSpeed(3.f);
            r->SetMoveSpeedOnCleaning(4.f);
            r->SetSlideSpeedOnCleaning(1.f);
        });
        engine::GameObject* holder = engine::GameObject::Create("Templates");
        // An inactive parent keeps the templates out of play; the cleaner's trigger must not touch
        // anything itself.
        holder->SetActive(false);
        drop = engine::GameObject::Create("Drop", holder->transform());
        cleaner = engine::GameObject::Create("Cleaner", holder->transform());
        cleaner->AddComponent<Vexa::Game::Components::Weapons::WeaponCleanerController>()->cleaningAreaLength = 3.f;
        cleaner->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        cleaner->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        cleaner->AddComponent<Vexa::Game::Components::Weapons::WeaponCleanerInteraction>();
        // The loader searches the templates member at the time of each call, so the list can be
        // filled after the loader is set. A path that is not in the list gives null, which tests
        // use to stand for a missing template.
        tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, [this](std::string_view path) -> void* {
            for (auto& [name, object] : templates)
                if (path == name) return object;
            return nullptr;
        });
        templates = {{"Test/Drop", drop}, {"Test/Cleaner", cleaner}};
        DB_Currency::_Particle2D()->SetPath(DB_Currency::E_Water()->RowIndex(), "Test/Drop");
        // Created from cheapest to dearest, so jets[0] is free, jets[1] costs 40 and jets[2] costs
        // 100. Tests rely on this order.
        for (auto [name, cost] :
             std::vector<std::pair<const char*, std::int64_t>>{{"Hose", 0}, {"Pressure", 40}, {"Turbo", 100}}) {
            DB_WaterJets* jet = DB_WaterJets::NewEntity(era, [&](DB_WaterJets* r) {
                r->Setname(name);
                r->SetWaterCost(cost);
            });
            // The three jets share a single cleaner template, so they differ only in name and
            // cost.
            DB_WaterJets::_Prefab()->SetPath(jet->RowIndex(), "Test/Cleaner");
            jets.push_back(jet);
        }

        engine::GameObject* root = engine::GameObject::Create("Player");
        // The player stays inactive until its components refer to each other and the counter and
        // cleaner selector hang below it, so they wake as one.
        root->SetActive(false);
        movement = root->AddComponent<Vexa::Game::Components::Player::PlayerMovement>();
        auto* camera = root->AddComponent<Vexa::Game::Components::Player::PlayerCameraController>();
        squad = root->AddComponent<Vexa::Game::Components::Player::PlayerWeaponSpawner>();
        player = root->AddComponent<Vexa::Game::Components::Player::PlayerController>();
        player->container = engine::GameObject::Create("Container", root->transform())->transform();
        player->playerMovement = movement;
        player->cameraController = camera;
        player->playerWeaponSpawner = squad;
        counter = engine::GameObject::Create("WaterCounter", root->transform())
                      ->AddComponent<Vexa::Game::Components::Player::PlayerWaterCounter>();
        selector = engine::GameObject::Create("Cleaners", root->transform())
                       ->AddComponent<Vexa::Game::Components::Weapons::WeaponCleanerSelector>();
        root->SetActive(true);
        // The formation is generated once the squad is active.
        squad->GeneratePoints();
        // The troop whose trigger touches the level objects.
        engine::GameObject* troopObject = engine::GameObject::Create("Troop", root->transform());
        troopObject->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        troopObject->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        troop = troopObject->AddComponent<Vexa::Game::Components::Weapons::WeaponInteraction>();
        h.Step();
    }
    // The loader is global and captures this fixture, so it must not outlive it.
    ~WaterFixture() override { tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, nullptr); }

    // Replaces the balance; it does not add to it.
    void SetWater(std::int64_t amount) { DB_CurrencyBalance::GetEntity("Water")->SetAmount(amount); }
    // Moves the squad onto a point of the road; the contacts follow in the next physics step.
    void MoveSquadTo(float z) { player->transform()->SetPosition({0.f, 0.f, z}); }

    engine::GameObject* drop = nullptr;
    engine::GameObject* cleaner = nullptr;
    // Pairs of asset path and template, read by the prefab loader.
    std::vector<std::pair<std::string, engine::GameObject*>> templates;
    std::vector<DB_WaterJets*> jets;
    Vexa::Game::Components::Player::PlayerMovement* movement = nullptr;
    Vexa::Game::Components::Player::PlayerWeaponSpawner* squad = nullptr;
    Vexa::Game::Components::Player::PlayerController* player = nullptr;
    Vexa::Game::Components::Player::PlayerWaterCounter* counter = nullptr;
    Vexa::Game::Components::Weapons::WeaponCleanerSelector* selector = nullptr;
    Vexa::Game::Components::Weapons::WeaponInteraction* troop = nullptr;
};
