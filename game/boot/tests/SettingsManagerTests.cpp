/*
 * Checks how the stored sound, haptic and cloud switches reach the mixer, the haptics layer and
 * the save file. The fixture adds the component to an engine that already has its rows, hands it a
 * mixer and counts completed saves. Tests then either run the start-up coroutine or call a toggle,
 * and compare the row, the outside effect and the save count. Start-up must apply without saving,
 * while a toggle must do both.
 */
#include "game/boot/SettingsManager.h"
#include "game/boot/tests/SaveFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioMixer.h"
#include "platform/sdk/Haptics.h"

namespace {

using Vexa::Core::Data::PlayerDataSo;
using Vexa::Game::Managers::SettingsManager;

class SettingsManagerTest : public SaveFixture {
protected:
    SettingsManagerTest() {
        // The parameter has to be exposed before the tests can set or read it by name. It starts
        // at 0, the value also expected while sound is on.
        mixer.ExposeParameter("Volume", 0.f);
        settings = engine::GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
        settings->AudioMixerMaster = mixer.masterGroup();
        PlayerDataSo::SaveCompleted().Subscribe([this] { ++saves; });
    }
    // The start value of 1 is neither of the levels the tests expect, 0 and -80, so a read that
    // leaves it untouched cannot pass for a real one.
    float Volume() const {
        float value = 1.f;
        mixer.GetFloat("Volume", value);
        return value;
    }
    engine::AudioMixer mixer{"Main"};
    SettingsManager* settings = nullptr;
    int saves = 0;
};

TEST_F(SettingsManagerTest, StartUpSetsPoliciesAndAppliesWithoutSaving) {
    // Both switches are turned off before the coroutine runs, so the muted volume and disabled
    // haptics can only come from reading the rows.
    DB_PlayerSettings::E_Default()->SetIsSoundOn(false);
    DB_PlayerSettings::E_Default()->SetIsHapticOn(false);
    settings->StartCoroutine(settings->DOInitialization());
    h.Step(3);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Application::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(Volume(), -80.f);
    EXPECT_FALSE(sdk::Haptics::IsEnabled());
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(log.HasLine("[SettingsManager] Initialized"));
    // Keeping the screen awake is undone on quitting, which hands the sleep policy back to the
    // system.
    engine::Application::NotifyQuitting();
    EXPECT_EQ(engine::Application::sleepTimeout(), engine::SleepTimeout::SystemSetting);
}

TEST_F(SettingsManagerTest, TogglesStoreApplyAndSave) {
    struct Case {
        const char* what;
        std::function<void()> toggle;
        std::function<bool()> stored;
        std::function<bool()> applied;
    };
    // Sound and haptics start on in the fixture, so going off first and on second makes each
    // toggle a real change. The cloud switch has no outside effect to look at here, so its applied
    // check simply returns true.
    const std::vector<Case> cases{
        {"sound off", [&] { settings->ToggleSound(false); },
         [] { return !DB_PlayerSettings::E_Default()->IsSoundOn(); }, [&] { return Volume() == -80.f; }},
        {"sound on", [&] { settings->ToggleSound(true); }, [] { return DB_PlayerSettings::E_Default()->IsSoundOn(); },
         [&] { return Volume() == 0.f; }},
        {"haptic off", [&] { settings->ToggleHaptic(false); },
         [] { return !DB_PlayerSettings::E_Default()->IsHapticOn(); }, [] { return !sdk::Haptics::IsEnabled(); }},
        {"haptic on", [&] { settings->ToggleHaptic(true); },
         [] { return DB_PlayerSettings::E_Default()->IsHapticOn(); }, [] { return sdk::Haptics::IsEnabled(); }},
        {"cloud on", [&] { settings->ToggleCloudSave(true); },
         [] { return DB_CloudSaveSettings::E_Default()->IsCloudSaveOn(); }, [] { return true; }},
    };
    for (const Case& c : cases) {
        // The counter is reset on each pass, so exactly one save is demanded of each toggle rather
        // than five in total.
        saves = 0;
        c.toggle();
        EXPECT_TRUE(c.stored()) << c.what;
        EXPECT_TRUE(c.applied()) << c.what;
        EXPECT_EQ(saves, 1) << c.what;
    }
    // The stored switch reached the file.
    DB_CloudSaveSettings::E_Default()->SetIsCloudSaveOn(false);
    // The row was just set to false in memory without a save, so reading true after the load
    // proves that the value came from the file.
    PlayerDataSo::LoadFile();
    EXPECT_TRUE(DB_CloudSaveSettings::E_Default()->IsCloudSaveOn());
}

TEST_F(SettingsManagerTest, WithoutMixerTheSwitchIsStillStored) {
    // With no mixer group assigned, the volume stays at its initial 0, yet the row must still
    // change and nothing may be logged as a problem.
    settings->AudioMixerMaster = nullptr;
    settings->ToggleSound(false);
    EXPECT_FALSE(DB_PlayerSettings::E_Default()->IsSoundOn());
    EXPECT_EQ(Volume(), 0.f);
    EXPECT_TRUE(log.Problems().empty());
}

}  // namespace
