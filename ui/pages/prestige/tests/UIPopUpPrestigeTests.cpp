// The prestige popup on the shipped tier and configuration rows: the tier labels, stars, the fill
// read back from the "count/required" text and the segmented boxes (also at the top tier and for a
// tier that requires nothing), and the level row against the prestige interval.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/skills/DB_PrestigeConfig.h"
#include "data/skills/DB_PrestigeTier.h"
#include "game/testing/ShippedDatabase.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/IncrementalCalculators.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "ui/framework/UISlider.h"
#include "ui/pages/prestige/UIPopUpPrestige.h"

namespace {

using Vexa::Game::Managers::PrestigeManager;
using Vexa::Game::UI::Popups::Prestige::UIPopUpPrestige;

// Sets up the managers and a popup holding just the parts these tests read. References left unset,
// such as txtMainCurrency and btnPrestige, depend on the popup's null checks.
class PrestigePopupTiers : public ::testing::Test {
protected:
    PrestigePopupTiers() {
        engine::Application::SetIsPlaying(true);
        Vexa::Game::Components::Player::Progress::RegisterProgressCalculators();
        Vexa::Game::RegisterInventoryCalculators();
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
        engine::GameObject::Create("PrestigeManager")->AddComponent<PrestigeManager>();
        engine::GameObject* root = engine::GameObject::Create("UIPopUpPrestige");
        // The root stays inactive while the references are filled in, so OnEnable, which
        // subscribes to the managers created above, waits for the activation at the end of the
        // constructor.
        root->SetActive(false);
        popup = root->AddComponent<UIPopUpPrestige>();
        const auto text = [&](const char* name) {
            return engine::GameObject::Create(name, root->transform())->AddComponent<engine::Text>();
        };
        popup->txtCurrentTierLabel = text("CurrentTier");
        popup->txtNextTierLabel = text("NextTier");
        popup->txtTierProgress = text("TierProgressText");
        popup->txtTierDescription = text("TierDescription");
        popup->tierProgress = text("TierProgress");
        popup->imgTierProgressFill =
            engine::GameObject::Create("Fill", root->transform())->AddComponent<engine::Image>();
        popup->txtLevelsProgress = text("LevelsProgress");
        popup->txtPrestigeInfo = text("PrestigeInfo");
        popup->sliderLevelsProgress = engine::GameObject::Create("LevelsSlider", root->transform())
                                          ->AddComponent<Vexa::UI::Core::Components::UISlider>();
        for (int i = 0; i < 4; ++i) {
            popup->imgCurrentTierStars.emplace_back(
                engine::GameObject::Create("C" + std::to_string(i), root->transform()));
            popup->imgNextTierStars.emplace_back(
                engine::GameObject::Create("N" + std::to_string(i), root->transform()));
            engine::GameObject* box = engine::GameObject::Create("Box" + std::to_string(i), root->transform());
            box->AddComponent<engine::Image>();
            // The boxes start hidden so that the later count of four active boxes proves the popup
            // switched them on.
            box->SetActive(false);
            popup->imgTierProgressBoxes.emplace_back(box);
        }
        root->SetActive(true);
    }
    // The playing flag is static, so it is reset here to keep it from leaking into other tests.
    ~PrestigePopupTiers() override { engine::Application::SetIsPlaying(false); }

    // Counts each object's own active flag, whatever the state of its parent.
    static int ActiveCount(const std::vector<engine::Ref<engine::GameObject>>& objects) {
        int n = 0;
        for (const auto& o : objects) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    // Reads the Image placed directly on each box by the constructor, in box order.
    std::vector<float> Boxes() const {
        std::vector<float> fills;
        for (const auto& box : popup->imgTierProgressBoxes)
            fills.push_back(box->GetComponent<engine::Image>()->fillAmount());
        return fills;
    }

    // Members are built in this order before the constructor body runs, so the harness and the
    // database exist before any game object is created, and they are destroyed after the
    // destructor body. The popup pointer does not own the component.
    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    engine::testing::LogCapture log;
    UIPopUpPrestige* popup = nullptr;
};

// Compares one refresh per case with every part of the tier display. Two of five upgrades on four
// boxes make 1.6 boxes, hence the fills 1, 0.6, 0 and 0, and a fill image of 0.4. At the top tier
// the fill image still follows "7/20" to 0.35, while the boxes and the next tier stars are all
// full.
TEST_F(PrestigePopupTiers, TheTierDisplayFollowsTheCurrentTiersRequirement) {
    struct Case {
        const char* name;
        // The tier is a zero-based index, so tier 0 is expected to read "Tier 1".
        int tier, count, currentRequires;
        std::string current, next, progress, tierText;
        float fill;
        std::vector<float> boxes;
        int currentStars, nextStars;
    };
    // The shipped tiers require 5, 10, 15 and 20 upgrades; -1 keeps the shipped requirement.
    const std::vector<Case> cases{
        {"first tier, two of five", 0, 2, -1, "Tier 1", "Tier 2", "2/5", "3 to go", 0.4f, {1.f, 0.6f, 0.f, 0.f}, 1, 2},
        {"second tier, seven of ten",
         1,
         7,
         -1,
         "Tier 2",
         "Tier 3",
         "7/10",
         "3 to go",
         0.7f,
         {1.f, 1.f, 0.8f, 0.f},
         2,
         3},
        {"third tier, all fifteen", 2, 15, -1, "Tier 3", "Tier 4", "15/15", "0 to go", 1.f, {1.f, 1.f, 1.f, 1.f}, 3, 4},
        {"top tier", 3, 7, -1, "Tier 4", "MAX", "7/20", "MAX", 0.35f, {1.f, 1.f, 1.f, 1.f}, 4, 4},
        // No requirement: the text reads the count over 0, the fill is full and the boxes are empty.
        {"a tier that requires nothing",
         1,
         3,
         0,
         "Tier 2",
         "Tier 3",
         "3/0",
         "0 to go",
         1.f,
         {0.f, 0.f, 0.f, 0.f},
         2,
         3},
    };
    // The expectations treat index 3 as the top tier, so the test stops here if the number of
    // shipped rows differs.
    ASSERT_EQ(DB_PrestigeTier::FindEntities().size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The override edits the tier row itself and is not undone within the loop, so a later
        // case on the same tier would see the changed requirement. The case that uses it therefore
        // stands last.
        if (c.currentRequires >= 0)
            DB_PrestigeTier::FindEntity([&](DB_PrestigeTier* r) {
                return r->TierIndex() == c.tier;
            })->SetRequiredUpgradeCount(c.currentRequires);
        // The values are written straight to the progress row, and the refresh is then called
        // explicitly. RefreshAll snaps the fill, so it can be checked without stepping time.
        DB_PlayerProgress::E_Default()->SetCurrentTier(c.tier);
        DB_PlayerProgress::E_Default()->SetTotalPrestigeUpgradeCount(c.count);
        popup->RefreshAll();
        EXPECT_EQ(popup->txtCurrentTierLabel->text(), c.current);
        EXPECT_EQ(popup->txtNextTierLabel->text(), c.next);
        EXPECT_EQ(popup->tierProgress->text(), c.progress);
        EXPECT_EQ(popup->txtTierProgress->text(), c.tierText);
        EXPECT_NEAR(popup->imgTierProgressFill->fillAmount(), c.fill, 1e-5f);
        const std::vector<float> boxes = Boxes();
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_NEAR(boxes[i], c.boxes[i], 1e-5f) << "box " << i;
        // All four boxes must be active in each case, even those with a fill of 0.
        EXPECT_EQ(ActiveCount(popup->imgTierProgressBoxes), 4);
        EXPECT_EQ(ActiveCount(popup->imgCurrentTierStars), c.currentStars);
        EXPECT_EQ(ActiveCount(popup->imgNextTierStars), c.nextStars);
    }
}

// The level row counts the levels played against the shipped interval of 6; the slider shows the
// share still to play, and nothing is left to play once the interval is reached or passed.
TEST_F(PrestigePopupTiers, TheLevelRowFollowsThePrestigeInterval) {
    ASSERT_NE(DB_PrestigeConfig::E_Default(), nullptr);
    // The texts and ratios below are worked out for an interval of 6, so a changed configuration
    // fails here first.
    ASSERT_EQ(DB_PrestigeConfig::E_Default()->LevelIntervalForPrestige(), 6);
    struct Case {
        int levels;
        std::string text;
        float slider;
    };
    // Three levels give 1 - 3/6 = 0.5. Twelve levels give a ratio of 2, which is clamped to 1 and
    // leaves 0, while the text still shows the unclamped "12/6".
    for (const Case& c : std::vector<Case>{{0, "0/6", 1.f}, {3, "3/6", 0.5f}, {6, "6/6", 0.f}, {12, "12/6", 0.f}}) {
        SCOPED_TRACE(c.text);
        DB_PlayerProgress::E_Default()->SetPrestigeLevelProgress(c.levels);
        popup->RefreshAll();
        EXPECT_EQ(popup->txtLevelsProgress->text(), c.text);
        EXPECT_NEAR(popup->sliderLevelsProgress->value(), c.slider, 1e-5f);
        EXPECT_EQ(popup->txtPrestigeInfo->text(), "Prestige is\navailable every\n6 levels.");
    }
}

// A purchase moves the fill from its last value to the new one over 0.3 s.
TEST_F(PrestigePopupTiers, APurchaseMovesTheFillSmoothly) {
    // One upgrade of the five required puts the fill at 0.2 before the purchase.
    DB_PlayerProgress::E_Default()->SetCurrentTier(0);
    DB_PlayerProgress::E_Default()->SetTotalPrestigeUpgradeCount(1);
    popup->RefreshAll();
    EXPECT_NEAR(popup->imgTierProgressFill->fillAmount(), 0.2f, 1e-5f);
    // The count is raised before the event because the handler reads it while the event runs.
    // Invoking the event directly imitates a purchase without a cost, and the null stat takes the
    // handler's "Unknown" branch.
    DB_PlayerProgress::E_Default()->SetTotalPrestigeUpgradeCount(2);
    PrestigeManager::Instance()->ActionStatUpgraded.Invoke(nullptr, 1);
    // No time has been stepped yet, so the fill must still stand at its old value instead of
    // jumping to 0.4.
    EXPECT_NEAR(popup->imgTierProgressFill->fillAmount(), 0.2f, 1e-5f);
    // Halfway through the 0.3 s only the open range between 0.2 and 0.4 is checked, so the test
    // does not depend on the exact frame steps.
    h.StepSeconds(0.15f);
    EXPECT_GT(popup->imgTierProgressFill->fillAmount(), 0.2f);
    EXPECT_LT(popup->imgTierProgressFill->fillAmount(), 0.4f);
    // Brings the total to 0.45 s, past the end of the animation, so the fill must have settled on
    // 2/5 = 0.4.
    h.StepSeconds(0.3f);
    EXPECT_NEAR(popup->imgTierProgressFill->fillAmount(), 0.4f, 1e-5f);
    // The popup has been neither shown nor hidden since the event, so the recorded name is still
    // in the list.
    EXPECT_EQ(popup->UpgradedPropertyNames(), std::vector<std::string>{"Unknown"});
}

}  // namespace
