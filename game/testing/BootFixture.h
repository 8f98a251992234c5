// A fresh engine and database with the player's settings row, the shared sound manager's player
// template, and the log lines of the test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/shared/Qd_AudioPlayer.h"
#include "core/shared/Qd_SoundManager.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/DB_PlayerSettings.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/Haptics.h"
#include "platform/tabledb/Database.h"

class BootFixture : public ::testing::Test {
protected:
    BootFixture() {
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        settings = DB_PlayerSettings::NewEntity([](DB_PlayerSettings* row) {
            row->Setname("Default");
            row->SetIsSoundOn(true);
            row->SetIsHapticOn(true);
        });
        engine::Prefabs::Register(Qd::Qd_SoundManager::AudioPlayerPrefabInResources, [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Qd_AudioPlayer", parent);
            go->AddComponent<engine::AudioSource>();
            go->AddComponent<Qd::Qd_AudioPlayer>();
            return go;
        });
        sdk::Haptics::SetSupported(true);
        sdk::Haptics::ClearRecords();
        Qd::Qd_SoundManager::Instance();  // made bare, with its warning, before the test looks
        ClearLog();
    }
    ~BootFixture() override { tabledb::Database::SetCurrent(nullptr); }

    void ClearLog() { log.Clear(); }
    // The warnings and errors of the test, in order.
    std::vector<std::string> Problems() const { return log.Problems(); }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    DB_PlayerSettings* settings = nullptr;
};
