// The flow's small widgets on their own: the level label's texts, the prestige toast's message,
// the complete screen's doubled slot texts and the frames' pictures.
#include <string>

#include <gtest/gtest.h>

#include "platform/canvas/Image.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/Text.h"
#include "ui/flow/screens/UILabelLevel.h"
#include "ui/flow/screens/UIScreenComplete.h"
#include "ui/flow/upgrades/UIFrameStickman.h"
#include "ui/flow/upgrades/UIFrameWeapon.h"
#include "game/testing/UIFixture.h"
#include "ui/pages/stages/AlertManagers.h"

namespace ui_test {
namespace {

using Vexa::Game::Managers::Alert::PrestigeUpgradeAlertManager;
using Vexa::Game::UI::Frames::UIFrameStickman;
using Vexa::Game::UI::Frames::UIFrameWeapon;
using Vexa::Game::UI::Labels::UILabelLevel;
using Vexa::Game::UI::Screens::Complete::UIScreenComplete;

class FlowWidgets : public UIFixture {
protected:
    engine::Text* NewText(const std::string& name) {
        return engine::GameObject::Create<engine::RectTransform>(name)->AddComponent<engine::Text>();
    }
};

TEST_F(FlowWidgets, LevelLabelWritesLevelDifficultyAndTier) {
    UILabelLevel* label = Wake(Make<UILabelLevel>("Label"));
    label->levelText = NewText("Text");
    // Each case pairs a deferred call with the text it must leave. All of them write to the same
    // label, so each also shows that the previous text was fully replaced.
    struct Case {
        std::function<void()> write;
        const char* text;
    };
    // The part after the slash appears only with a usable limit: 5 gives "3/5", while 0 and -1
    // leave just the first number.
    const Case cases[] = {
        {[&] { label->SetLevel(12); }, "Level 12"},
        {[&] { label->SetEventDifficulty(3, 0); }, "Difficulty 3"},
        {[&] { label->SetEventDifficulty(3, 5); }, "Difficulty 3/5"},
        {[&] { label->SetEventTier(2, -1); }, "Tier 2"},
        {[&] { label->SetEventTier(2, 4); }, "Tier 2/4"},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(label->levelText->text(), c.text);
    }
    // Without a text the event forms do nothing.
    label->levelText.reset();
    label->SetEventTier(1, 1);
    // With no text left to read, the check is that the call logged no problem.
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(FlowWidgets, PrestigeToastMessageKeepsItsWordingForEveryCount) {
    // A count of 1 still reads "1 more levels", and the dotless letter in the last word belongs to
    // the expected text.
    for (int levels : {1, 14})
        EXPECT_EQ(PrestigeUpgradeAlertManager::Message(levels),
                  "You need to play " + std::to_string(levels) + " more levels to make a prestıge!");
}

TEST_F(FlowWidgets, DoubledPrestigeSlotDoublesWhatItShowsOnlyWhenItIsANumber) {
    UIScreenComplete* screen = Wake(Make<UIScreenComplete>("Complete"));
    engine::Text* slot = NewText("Slot");
    // "7x" and the empty text are not whole numbers and stay as they are. 4611686018427387904 is
    // 2^62, whose double is one above the largest signed 64-bit value, so the result stops at
    // 9223372036854775807; the lowest value likewise stays where it is.
    for (const auto& [shown, doubled] : {std::pair{"21", "42"}, std::pair{"-3", "-6"}, std::pair{"7x", "7x"},
                                         std::pair{"", ""}, std::pair{"4611686018427387904", "9223372036854775807"},
                                         std::pair{"-9223372036854775808", "-9223372036854775808"}}) {
        slot->SetText(shown);
        screen->SetPrestigeCurrencySlotTextDoubled(slot);
        // The starting text is added to the failure message to tell which pair failed.
        EXPECT_EQ(slot->text(), doubled) << shown;
    }
    screen->SetPrestigeCurrencySlotTextDoubled(nullptr);  // no text given: nothing
}

TEST_F(FlowWidgets, FramesKeepTheirPictureWithoutANewOne) {
    // The sprites hold nothing of interest; the checks compare only their addresses.
    engine::Sprite old{}, fallback{};
    UIFrameWeapon* weapon = Wake(Make<UIFrameWeapon>("Weapon"));
    weapon->imgIcon = engine::GameObject::Create<engine::RectTransform>("Icon")->AddComponent<engine::Image>();
    weapon->imgIcon->SetSprite(&old);
    weapon->Setup(nullptr);
    EXPECT_EQ(weapon->Entity(), nullptr);
    EXPECT_EQ(weapon->imgIcon->sprite(), &old);

    UIFrameStickman* troop = Wake(Make<UIFrameStickman>("Troop"));
    troop->imgIcon = engine::GameObject::Create<engine::RectTransform>("Icon")->AddComponent<engine::Image>();
    troop->imgIcon->SetSprite(&old);
    troop->Setup(nullptr);
    EXPECT_EQ(troop->imgIcon->sprite(), &old) << "no sprite and no default";
    // The same null setup now has a default to fall back on, so this time the old picture is
    // replaced.
    troop->defaultStickmanSprite = &fallback;
    troop->Setup(nullptr);
    EXPECT_EQ(troop->imgIcon->sprite(), &fallback);
}

}  // namespace
}  // namespace ui_test
