/*
 * Checks the prestige damage label of the equipment bar: how its number is formatted, when it may
 * appear and how a pending appearance is cancelled. The fixture builds the bar on an inactive
 * object, a test adds a prestige row if it needs one, and Wake then starts the bar; after that,
 * stepping the harness clock moves its delays along.
 */
#include <gtest/gtest.h>

#include "data/skills/DB_StatPrestige.h"
#include "game/combat/PlayerEquipmentBarController.h"
#include "game/combat/tests/CombatFixture.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIElement.h"

using Vexa::Game::Components::PlayerEquipmentBarController;
using Vexa::UI::Core::Components::Element::UIElement;

namespace {

class EquipmentBar : public CombatFixture {
protected:
    EquipmentBar() {
        engine::GameObject* holder = engine::GameObject::Create<engine::RectTransform>("EquipmentBar");
        // The holder stays inactive until Wake, so the label and text are assigned before the bar
        // starts and looks for them.
        holder->SetActive(false);
        bar = holder->AddComponent<PlayerEquipmentBarController>();
        engine::GameObject* labelObject =
            engine::GameObject::Create<engine::RectTransform>("Label", holder->transform());
        label = labelObject->AddComponent<UIElement>();
        text = labelObject->AddComponent<engine::Text>();
        // A marker text shows whether the bar has written to the label at all.
        text->SetText("untouched");
        bar->prestigeDamageLabel = label;
        bar->prestigeDamageText = text;
    }
    void PrestigeDamageLevel(int level) {
        DB_StatPrestige::NewEntity([&](DB_StatPrestige* r) {
            r->Setname("Damage");
            r->SetCurrentLevel(level);
        });
    }
    void Wake() { bar->gameObject()->SetActive(true); }

    PlayerEquipmentBarController* bar = nullptr;
    UIElement* label = nullptr;
    engine::Text* text = nullptr;
};

}  // namespace

// The 12.5 case tells the rule apart: half up would give 13, half to even gives 12. For 13.5 both
// give 14.
TEST_F(EquipmentBar, ValuesRoundHalvesToEven) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{12.5f, "+12%"}, {13.5f, "+14%"}, {0.f, "+0%"}, {7.4f, "+7%"}};
    for (const Case& c : cases) EXPECT_EQ(PlayerEquipmentBarController::FormatPrestigeDamage(c.value), c.text);
}

TEST_F(EquipmentBar, WithoutALevelledPrestigeDamageTheLabelStaysHiddenAndUntouched) {
    // Level -1 stands for no prestige row at all; level 0 adds a row that has not been levelled.
    for (int level : {-1, 0}) {
        if (level == 0) PrestigeDamageLevel(0);
        Wake();
        h.StepSeconds(2.5f);
        EXPECT_FALSE(label->IsVisible()) << level;
        EXPECT_EQ(text->text(), "untouched");
    }
}

TEST_F(EquipmentBar, OpensAfterItsDelayAndAHideDuringTheDelayCancelsIt) {
    PrestigeDamageLevel(1);
    Wake();
    // The steps bracket the delay: still hidden at 0.9 s, shown by 1.1 s.
    h.StepSeconds(0.9f);
    EXPECT_FALSE(label->IsVisible());
    EXPECT_FALSE(bar->LabelWasVisible());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_TRUE(bar->LabelWasVisible());
    h.StepSeconds(1.1f);
    EXPECT_EQ(text->text(), "+0%");  // no prestige manager: the bonus is 0

    bar->SetPrestigeDamageLabelVisible(false);
    EXPECT_FALSE(label->IsVisible());
    bar->SetPrestigeDamageLabelVisible(true);
    // Half a second is inside the delay, so the hide meets a pending show; the 2 s that follow
    // would reveal one that survived.
    h.StepSeconds(0.5f);
    bar->SetPrestigeDamageLabelVisible(false);
    h.StepSeconds(2.f);
    EXPECT_FALSE(label->IsVisible());
}
