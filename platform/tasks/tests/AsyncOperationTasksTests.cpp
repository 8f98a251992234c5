/*
 * Steps the engine through an asynchronous scene load to check that a coroutine awaiting it
 * resumes after the scene's builder has run, and that an empty operation counts as finished.
 */
#include "platform/tasks/AsyncOperationTasks.h"

#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"

namespace tasks {
namespace {

TEST(AsyncOperationTask, EndsOnceTheSceneHasLoaded) {
    engine::testing::Harness h;
    bool built = false;
    engine::SceneManager::RegisterScene("TaskTestScene", [&](engine::Scene&) { built = true; });
    bool resumedAfterBuild = false;
    auto load = [&]() -> Task<> {
        co_await ToTask(engine::SceneManager::LoadSceneAsync("TaskTestScene", true));
        // Copied at the moment of resuming, so a resume ahead of the builder leaves this false
        // even if the builder runs later.
        resumedAfterBuild = built;
    };
    Task<> task = load();
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(h.StepUntil([&] { return task.IsCompleted(); }, 10));
    EXPECT_TRUE(resumedAfterBuild);
    // An empty operation reads as done.
    EXPECT_TRUE(ToTask(engine::AsyncOperation()).IsCompleted());
}

}  // namespace
}  // namespace tasks
