// Plays one shipped layout's level on a fresh folder, reached through the debug options a tester
// uses, and tells when the game ends it (complete, next era or fail). Shared by the steering
// tests.
#pragma once
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/level/LevelCreator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "ui/flow/popups/UIPopUpNextEra.h"

namespace vexa::app::testing {

struct Layout {
    std::string name;  // the file's stem, the layout row's name
};

inline void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

inline std::vector<Layout> ShippedLayouts() {
    std::vector<Layout> layouts;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VEXA_CONTENT_DIR) / "layouts")) {
        if (entry.path().extension() != ".json") continue;
        layouts.push_back({entry.path().stem().string()});
    }
    std::sort(layouts.begin(), layouts.end(), [](const Layout& a, const Layout& b) { return a.name < b.name; });
    return layouts;
}

// The era's place in the game's order (every era of the first timeline, then the next's) and the
// layout's place among the era's layouts; false when the content does not list it.
inline bool Place(const std::string& layout, int& eraOrder, int& levelIndex) {
    int order = 0;
    for (int t = 0; t < DB_Timeline::CountEntities(); ++t)
        for (DB_Era* era : Vexa::Core::Data::ErasOfTimeline(Vexa::Core::Data::TimelineAt(t))) {
            const std::vector<DB_LevelPrefab*> rows = era->LevelPrefab();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i] != nullptr && rows[i]->name() == layout) {
                    eraOrder = order;
                    levelIndex = int(i);
                    return true;
                }
            ++order;
        }
    return false;
}

inline std::vector<ScriptRunner::Command> Commands(const std::string& text) {
    std::vector<ScriptRunner::Command> commands;
    const auto problem = ScriptRunner::Parse(text, commands);
    EXPECT_FALSE(problem) << *problem;
    return commands;
}

// A booted game on the harness's folder, at the start of the layout's level with the squad
// running; ended() turns true when the game ends the level. With eraSave, the folder starts as a
// copy of it (a save already in the layout's era, from SaveEra), so the eras before are not
// played through again.
class LayoutLevel {
public:
    LayoutLevel(engine::testing::Harness& h, const std::string& layout, const std::filesystem::path& eraSave = {}) {
        if (!eraSave.empty() && std::filesystem::exists(eraSave))
            std::filesystem::copy(eraSave, h.dataFolder() / "game", std::filesystem::copy_options::recursive);
        GameSession::Options options;
        options.dataDir = (h.dataFolder() / "game").string();
        options.debugUser = true;
        _play = std::make_unique<PlaySession>(options);
        std::string error;
        if (!_play->Start(&error)) {
            ADD_FAILURE() << error;
            return;
        }
        const auto step = [this](long frames) { _play->Step(frames); };
        ScriptRunner runner({step, [this](std::string* why) { return _play->Restart(why); },
                             [step] { return GameSession::SaveOnceAllowed(step, GameSession::kMostFramesToSave); }});
        if (runner.Run(Commands("wait-for ButtonPageGear 20\n"), stdout, stderr) != 0) {
            ADD_FAILURE() << "the main menu did not show";
            return;
        }
        int eraOrder = -1, levelIndex = -1;
        if (!Place(layout, eraOrder, levelIndex)) {
            ADD_FAILURE() << "no era lists the layout " << layout;
            return;
        }
        std::string script;
        if (eraSave.empty() || !std::filesystem::exists(eraSave))
            for (int e = 0; e < eraOrder; ++e)
                script +=
                    "debug NextEra\nwait-for ButtonContinue 20\nwait 2\npress ButtonContinue\n"
                    "wait-for ButtonPlay 20\nwait 3\n";
        script += "set Level " + std::to_string(levelIndex + 1) + "\ndebug GoToLevel\nwait-for ButtonPlay 20\nwait 2\n";
        script += "press ButtonPlay\nwait 1\n";
        if (runner.Run(Commands(script), stdout, stderr) != 0) {
            ADD_FAILURE() << "the layout's level did not start";
            return;
        }
        using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
        const LevelCreator* creator = LevelCreator::Instance();
        if (creator == nullptr || creator->CurrentLevelRoot() == nullptr ||
            creator->CurrentLevelRoot()->name().find(layout) == std::string::npos) {
            ADD_FAILURE() << "another level is played";
            return;
        }
        if (_play->session().GameStateName() != "Game") {
            ADD_FAILURE() << "the run did not start";
            return;
        }
        // The level ends when the game says so: the complete (or next era) or the fail event.
        using Vexa::Core::Managers::EventManager;
        const auto end = [this](const Vexa::Core::EventPayload*) { _ended = true; };
        _completed = EventManager::Listen(DB_EventBus::E_OnLevelComplete(), end);
        _failed = EventManager::Listen(DB_EventBus::E_OnLevelFail(), end);
        _ready = true;
    }
    ~LayoutLevel() {
        _completed.Reset();
        _failed.Reset();
        if (_play && _play->started()) _play->Close();
    }
    LayoutLevel(const LayoutLevel&) = delete;
    LayoutLevel& operator=(const LayoutLevel&) = delete;

    // Plays on from a fresh folder to the main menu of the layout's era and leaves the save there;
    // false when it did not get there. Nothing is left for a layout of the first era, which a fresh
    // folder starts in.
    static bool SaveEra(const std::string& layout, const std::filesystem::path& to) {
        int eraOrder = -1, levelIndex = -1;
        {
            engine::testing::Harness probe;
            GameSession::Options options;
            options.dataDir = (probe.dataFolder() / "game").string();
            PlaySession play(options);
            std::string error;
            if (!play.Start(&error) || !Place(layout, eraOrder, levelIndex)) return false;
            play.Close();
        }
        if (eraOrder == 0) return true;
        engine::testing::Harness h;
        GameSession::Options options;
        options.dataDir = (h.dataFolder() / "game").string();
        options.debugUser = true;
        PlaySession play(options);
        std::string error;
        if (!play.Start(&error)) return false;
        const auto step = [&play](long frames) { play.Step(frames); };
        ScriptRunner runner({step, [&play](std::string* why) { return play.Restart(why); },
                             [step] { return GameSession::SaveOnceAllowed(step, GameSession::kMostFramesToSave); }});
        bool there = runner.Run(Commands("wait-for ButtonPageGear 20\n"), stdout, stderr) == 0 &&
                     Place(layout, eraOrder, levelIndex);
        std::string script;
        for (int e = 0; there && e < eraOrder; ++e)
            script +=
                "debug NextEra\nwait-for ButtonContinue 20\nwait 2\npress ButtonContinue\n"
                "wait-for ButtonPlay 20\nwait 3\n";
        there = there && runner.Run(Commands(script), stdout, stderr) == 0;
        play.Close();
        if (!there) return false;
        std::filesystem::copy(h.dataFolder() / "game", to, std::filesystem::copy_options::recursive);
        return true;
    }

    bool ready() const { return _ready; }
    // The next era's preview popup, shown at the level's end before the win, ends it too: the
    // win waits for the player to close it.
    bool ended() const {
        using Vexa::Game::UI::Popups::NextEra::UIPopUpNextEra;
        const UIPopUpNextEra* nextEra = UIPopUpNextEra::Instance();
        return _ended || (nextEra != nullptr && nextEra->IsVisible());
    }
    void Step(long frames = 1) { _play->Step(frames); }
    engine::GameObject* Root() const {
        using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
        const LevelCreator* creator = LevelCreator::Instance();
        return creator != nullptr ? creator->CurrentLevelRoot() : nullptr;
    }

private:
    std::unique_ptr<PlaySession> _play;
    bool _ready = false;
    bool _ended = false;
    engine::ScopedSubscription _completed, _failed;
};

}  // namespace vexa::app::testing
