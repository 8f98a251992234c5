/*
 * Checks how a sound type is turned into a haptic preset and when playback stays silent, by
 * reading the calls that the haptics layer records. Most tests build a manager from a list of
 * sound and preset pairs, play sounds and compare the records with the logged problems. The last
 * one needs no manager: it covers the gate for hit feedback, whose memory lasts for one frame step
 * of the fixture's harness.
 */
#include "game/boot/HapticManager.h"

#include <optional>
#include <vector>

#include "game/boot/HitFeedbackFrameGate.h"
#include "game/testing/BootFixture.h"

namespace Vexa::Game::Managers {
namespace {

using sdk::HapticPreset;

class HapticManagerTest : public BootFixture {
protected:
    HapticManager* Make(std::vector<HapticManager::HapticData> list) {
        return engine::GameObject::Create("HapticManager")->AddComponent<HapticManager>(std::move(list));
    }
};

TEST_F(HapticManagerTest, PlaysTheMappedPresetWithOrWithoutCooldown) {
    HapticManager* haptics = Make(
        {{SoundType::UIButtonClick, HapticPreset::LightImpact}, {SoundType::WeaponMerge, HapticPreset::HeavyImpact}});
    // The second entry of the list is played first, so a lookup by position would give the wrong
    // preset.
    haptics->PlayHaptic(SoundType::WeaponMerge);
    haptics->PlayHaptic(SoundType::UIButtonClick, 0.1f);
    haptics->PlayHaptic(SoundType::UIButtonClick, 0.1f);  // inside the cooldown
    const auto& records = sdk::Haptics::records();
    // A call stopped by the cooldown is recorded too, so three calls give three records and only
    // the outcome tells them apart.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].preset, HapticPreset::HeavyImpact);
    EXPECT_FALSE(records[0].cooldown.has_value());
    EXPECT_EQ(records[1].preset, HapticPreset::LightImpact);
    EXPECT_EQ(records[1].cooldown, std::optional<float>(0.1f));
    EXPECT_EQ(records[1].outcome, sdk::HapticOutcome::Played);
    EXPECT_EQ(records[2].outcome, sdk::HapticOutcome::Cooldown);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(HapticManagerTest, SwitchedOffUnsupportedOrUnmapped) {
    struct Case {
        const char* what;
        bool hapticOn;
        bool supported;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases{
        {"setting off", false, true, {}},
        {"device without haptics", true, false, {}},
        {"no mapping", true, true, {"HapticManager: Haptic mapping not found for sound type 'ClaimGate'."}},
    };
    HapticManager* haptics = Make({{SoundType::UIButtonClick, HapticPreset::Selection}});
    for (const Case& c : cases) {
        ClearLog();
        sdk::Haptics::ClearRecords();
        settings->SetIsHapticOn(c.hapticOn);
        sdk::Haptics::SetSupported(c.supported);
        // This sound has no mapping in any case, yet only the last case warns: the setting and
        // device support are checked before the mapping.
        haptics->PlayHaptic(SoundType::ClaimGate);
        // With haptics on and supported, this mapped sound would leave a record and break the
        // check below.
        if (!c.hapticOn || !c.supported) haptics->PlayHaptic(SoundType::UIButtonClick);
        EXPECT_TRUE(sdk::Haptics::records().empty()) << c.what;
        EXPECT_EQ(Problems(), c.warnings) << c.what;
    }
}

TEST_F(HapticManagerTest, DuplicateEntriesKeepTheFirst) {
    HapticManager* haptics =
        Make({{SoundType::OpenCard, HapticPreset::Success}, {SoundType::OpenCard, HapticPreset::Failure}});
    // The duplicate is reported while the manager is created, before anything is played.
    EXPECT_EQ(Problems(),
              std::vector<std::string>{"HapticManager: Duplicate sound type 'OpenCard' found. Keeping first entry."});
    haptics->PlayHaptic(SoundType::OpenCard);
    ASSERT_EQ(sdk::Haptics::records().size(), 1u);
    EXPECT_EQ(sdk::Haptics::records()[0].preset, HapticPreset::Success);
}

TEST_F(HapticManagerTest, HitFeedbackPassesOncePerTypePerFrame) {
    h.Step();
    EXPECT_TRUE(HitFeedbackFrameGate::TryPass(SoundType::HitGate));
    EXPECT_FALSE(HitFeedbackFrameGate::TryPass(SoundType::HitGate));
    EXPECT_TRUE(HitFeedbackFrameGate::TryPass(SoundType::HitCollectible));
    h.Step();
    EXPECT_TRUE(HitFeedbackFrameGate::TryPass(SoundType::HitGate));
    EXPECT_FALSE(HitFeedbackFrameGate::TryPass(SoundType::HitGate));
    // The reset takes effect within the same frame: the type refused just above passes again
    // without a step.
    HitFeedbackFrameGate::ResetForDomainReload();
    EXPECT_TRUE(HitFeedbackFrameGate::TryPass(SoundType::HitGate));
}

}  // namespace
}  // namespace Vexa::Game::Managers
