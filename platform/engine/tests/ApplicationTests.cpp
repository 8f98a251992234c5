/*
 * Tests the application-wide state: where the data folder lies, whether it can be used, and how
 * pause, focus and quit reach behaviours and event subscribers. The fixture's Harness resets the
 * engine and sets a temporary data folder before each test body. Tests that need another folder
 * replace that path themselves. Quitting takes two calls in order, App::SendApplicationQuit for
 * the behaviours and then Application::NotifyQuitting for the event.
 */
#include "platform/engine/Application.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before the change, since setenv may invalidate the pointer
        // getenv returned. An unset variable leaves _old empty, and the destructor then unsets it
        // again instead of setting it to an empty text.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

// Records the application callbacks it receives, and what the quitting event saw before it.
class Listener : public Behaviour {
public:
    void OnApplicationPause(bool paused) override { calls += paused ? "pause;" : "resume;"; }
    void OnApplicationFocus(bool focused) override { calls += focused ? "focus;" : "blur;"; }
    void OnApplicationQuit() override {
        calls += "quit;";
        // Writes a setting during the callback, so that a test can check that values set this late
        // are still kept.
        PlayerPrefs::SetInt("SavedWhileQuitting", 1);
    }
    std::string calls;
};

// GoogleTest builds a new fixture object for each test, so no test sees the engine state of
// another.
class ApplicationTest : public ::testing::Test {
protected:
    testing::Harness harness;
};

TEST_F(ApplicationTest, DefaultDataFolderFollowsXdgThenHome) {
    Application::SetPersistentDataPath("");
    {
        // The variables change between calls with no new SetPersistentDataPath, so the default
        // must be worked out from the environment at each call.
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Application::persistentDataPath(), "/xdg/data/vexa");
    }
    ScopedEnv home("HOME", "/home/player");
    // The cast gives all the list's elements one type; a bare nullptr would keep the loop's list
    // from being deduced. A relative XDG path must be passed over in favour of HOME.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(Application::persistentDataPath(), "/home/player/.local/share/vexa");
    }
    Application::SetPersistentDataPath("/tmp/elsewhere/");
    // The trailing slash is dropped.
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/elsewhere");
}

TEST_F(ApplicationTest, EnsureDataFolderCreatesAndProbes) {
    const fs::path nested = harness.dataFolder() / "a" / "b";
    Application::SetPersistentDataPath(nested.string());
    // Filled beforehand to show that success clears the text and does not merely leave it alone.
    std::string error = "stale";
    ASSERT_TRUE(Application::EnsureDataFolder(&error));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(fs::is_empty(nested));  // the probe file is gone
}

TEST_F(ApplicationTest, EnsureDataFolderReportsFoldersThatCannotBeUsed) {
    const fs::path file = harness.dataFolder() / "plain-file";
    std::ofstream(file) << "x";
    const fs::path locked = harness.dataFolder() / "locked";
    fs::create_directories(locked);
    // Mode 0500 lets the owner list and enter the folder but not create anything in it.
    chmod(locked.c_str(), 0500);
    struct Case {
        fs::path folder;
        bool needsNonRoot;
    };
    // Two ways to fail: a plain file where the folder or its parent should be, and a folder
    // without write permission.
    for (const Case& c :
         {Case{file, false}, Case{file / "below", false}, Case{locked, true}, Case{locked / "child", true}}) {
        // Root is not held back by permission bits, so the locked folders would be usable and the
        // case would fail.
        if (c.needsNonRoot && geteuid() == 0) continue;
        SCOPED_TRACE(c.folder.string());
        Application::SetPersistentDataPath(c.folder.string());
        std::string error;
        // EXPECT rather than ASSERT, so that a failure does not skip the remaining cases or the
        // chmod that restores the folder.
        EXPECT_FALSE(Application::EnsureDataFolder(&error));
        EXPECT_NE(error.find(c.folder.string()), std::string::npos) << error;
        EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    }
    chmod(locked.c_str(), 0700);
}

TEST_F(ApplicationTest, ChangesReachBehavioursThenEvents) {
    Listener* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    std::string order;
    // Copies what the listener has heard at the moment the event fires; "pause;" already in it
    // proves that behaviours are told before subscribers.
    Application::pauseChanged().Subscribe([&](bool) { order = listener->calls; });
    Application::SetPaused(true);
    EXPECT_EQ(order, "pause;");
    // Already paused, so neither the behaviours nor the event hear of it; the log below holds a
    // single "pause;".
    Application::SetPaused(true);
    Application::SetFocused(false);
    Application::SetPaused(false);
    EXPECT_EQ(listener->calls, "pause;blur;resume;");

    // The program's quit: OnApplicationQuit, then quitting, then the settings are saved.
    Application::quitting().Subscribe([&] { order = listener->calls; });
    App::SendApplicationQuit();
    Application::NotifyQuitting();
    EXPECT_EQ(order, "pause;blur;resume;quit;");
    // The reset destroys the listener, so its pointer must not be used from here on. Reading the
    // setting afterwards, on the same folder, checks that the value written in OnApplicationQuit
    // outlived the reset.
    App::ResetAll();
    Application::SetPersistentDataPath(harness.dataFolder().string());
    EXPECT_EQ(PlayerPrefs::GetInt("SavedWhileQuitting"), 1);
}

TEST_F(ApplicationTest, EventsFireOnChangesAndResetRestoresDefaults) {
    int pauses = 0, focusLosses = 0, quits = 0;
    // Counts only changes to paused, and the next one only losses of focus, so the opposite
    // changes would not add to either.
    Application::pauseChanged().Subscribe([&](bool paused) { pauses += paused ? 1 : 0; });
    Application::focusChanged().Subscribe([&](bool focused) { focusLosses += focused ? 0 : 1; });
    Application::quitting().Subscribe([&] { ++quits; });
    Application::SetPaused(true);
    Application::SetPaused(true);  // no change, no event
    Application::SetFocused(false);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(focusLosses, 1);

    // Quit only records a request that QuitRequested reports; the event waits for NotifyQuitting.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(quits, 0);  // asking to quit is not quitting
    Application::NotifyQuitting();
    EXPECT_EQ(quits, 1);

    // Both are moved off their defaults first, so the checks after the reset prove that it
    // restored them.
    Application::SetTargetFrameRate(30);
    Application::SetSleepTimeout(SleepTimeout::NeverSleep);
    const std::string folder = Application::persistentDataPath();
    App::ResetAll();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_FALSE(Application::isPaused());
    EXPECT_TRUE(Application::isFocused());
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::sleepTimeout(), SleepTimeout::SystemSetting);
    // The reset also drops subscribers, so handlers that hold references to a test's locals do not
    // reach the next test.
    EXPECT_TRUE(Application::pauseChanged().Empty());
    EXPECT_EQ(Application::persistentDataPath(), folder);  // the data folder outlives a reset
}

}  // namespace
}  // namespace engine
