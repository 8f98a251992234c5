// A fresh engine and database for the service managers' tests: player progress with a recorded
// first login, the ad settings row and helpers to run a start-up routine to its end.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_AdUnits.h"
#include "game/boot/GameManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"

namespace Vexa::Services::Testing {

// Constructor order matters: the tables are registered and db is made current before the first
// NewEntity call, so the rows have a database to go into. Derived fixtures then find one progress
// row and one ad settings row with every switch set here on.
class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() {
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Game::Managers::GameManager::RegisterCalculators();
        progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) {
            row->Setname("Default");
            row->SetFirstLoginTime(engine::DateTime::Now());
        });
        adSettings = DB_AdSettings::NewEntity([](DB_AdSettings* row) {
            row->Setname("Default");
            row->SetEnabled(true);
            row->SetInterstitialEnabled(true);
            row->SetBannerEnabled(true);
            row->SetAutoBidSystem(true);
        });
    }
    // Clears the current-database pointer while db still exists, because members are destroyed
    // only after this body has run.
    ~ServicesFixture() override { tabledb::Database::SetCurrent(nullptr); }

    template <typename T>
    T* Make(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    // The id doubles as row name and DRDId, so a test can look a unit up by either. The row is
    // created under adSettings.
    DB_AdUnits* AddUnit(eAdUnitType type, const std::string& id, bool active = true) {
        return DB_AdUnits::NewEntity(adSettings, [&](DB_AdUnits* row) {
            row->Setname(id);
            row->SetUnitType(type);
            row->SetDRDId(id);
            row->SetIsActive(active);
        });
    }

    // Runs a routine on host to its end; false when maxFrames passed first.
    bool RunToEnd(engine::Behaviour* host, engine::Routine routine, int maxFrames = 100000, float dt = 1.f / 60) {
        bool finished = false;
        // Wraps the routine so that its end can be seen: the flag is set only once the yielded
        // inner routine has finished. Run takes parameters rather than captures because parameters
        // live on in the coroutine frame.
        struct Runner {
            static engine::Routine Run(engine::Routine inner, bool* finished) {
                co_yield std::move(inner);
                *finished = true;
            }
        };
        host->StartCoroutine(Runner::Run(std::move(routine), &finished));
        // With the defaults the limit is 100000 frames of 1/60 s, roughly 28 simulated minutes.
        return h.StepUntil([&] { return finished; }, maxFrames, dt);
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    DB_PlayerProgress* progress = nullptr;
    DB_AdSettings* adSettings = nullptr;
};

}  // namespace Vexa::Services::Testing
