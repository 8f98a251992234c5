// A fresh engine, playing, with every table holding the shipped rows, the event bus and the
// log lines of the test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/EventManager.h"
#include "core/shared/tests/LogCapture.h"
#include "data/Tables.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"

class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() {
        engine::Application::SetIsPlaying(true);
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        tabledb::ContentLoader::LoadDirectory(db, std::string(VEXA_CONTENT_DIR) + "/database");
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        log.lines.clear();
        log.types.clear();
    }
    ~ContentFixture() override {
        engine::Application::SetIsPlaying(false);
        tabledb::Database::SetCurrent(nullptr);
    }

    // Whether some line of the test contains the text.
    bool Logged(const std::string& text) const {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    void ClearLog() {
        log.lines.clear();
        log.types.clear();
    }

    engine::testing::Harness h;
    Qd::testing::LogCapture log;
    tabledb::Database db;
};
