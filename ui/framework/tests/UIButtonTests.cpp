#include "ui/framework/UIButton.h"

#include <functional>

#include "game/testing/UIFixture.h"

namespace ui_test {
namespace {

using Vexa::UI::Core::Components::Button::UIButton;

class UIButtonTest : public UIFixture {
protected:
    UIButton* ShownButton() {
        UIButton* b = Make<UIButton>("Button");
        b->VisibilityState = UIButton::eVisibility::Shown;
        b->FbClick = Player(b->transform(), 0.2f, "FbClick");
        return Wake(b);
    }
    static void Click(UIButton* b, engine::PointerEventData::InputButton which) {
        engine::PointerEventData e;
        e.button = which;
        b->OnPointerClick(e);
    }
};

TEST_F(UIButtonTest, PressPlaysSoundAndHapticAndStartsTheAnimationBeforeTheListenersRun) {
    UIButton* b = ShownButton();
    struct Seen {
        std::size_t sounds, haptics;
        bool animationRequested;
    };
    std::vector<Seen> seen;
    b->OnClickedEvent.Subscribe([&] {
        seen.push_back({ClickSounds(), HapticCount(), b->FbClick->IsPlayingRequested()});
        b->Hide(false);  // hiding in a listener does not undo this press's feedback
    });
    b->OnClickedEvent.Subscribe([&] { seen.push_back({0, 0, false}); });
    Click(b, engine::PointerEventData::InputButton::Left);

    ASSERT_EQ(seen.size(), 2u) << "both listeners ran, in order";
    EXPECT_EQ(seen[0].sounds, 1u);
    EXPECT_EQ(seen[0].haptics, 1u);
    EXPECT_TRUE(seen[0].animationRequested);
    EXPECT_EQ(sdk::Haptics::records().back().preset, sdk::HapticPreset::MediumImpact);
    EXPECT_EQ(Qd::Qd_SoundManager::Instance()->SharedAudioSource()->playingOneShots()[0].clip.get(), &click);
}

TEST_F(UIButtonTest, RefusedPressGivesNoFeedbackAndNoEvent) {
    struct Case {
        const char* name;
        std::function<void(UIButton*)> spoil;
    };
    const Case cases[] = {
        {"hidden", [](UIButton* b) { b->Hide(false); }},
        {"not interactable", [](UIButton* b) { b->SetInteractable(false); }},
        {"inactive object", [](UIButton* b) { b->gameObject()->SetActive(false); }},
        {"disabled component", [](UIButton* b) { b->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        UIButton* b = ShownButton();
        int clicks = 0;
        b->OnClickedEvent.Subscribe([&] { ++clicks; });
        c.spoil(b);
        const std::size_t soundsBefore = ClickSounds(), hapticsBefore = HapticCount();
        b->Press();
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_EQ(ClickSounds(), soundsBefore) << c.name;
        EXPECT_EQ(HapticCount(), hapticsBefore) << c.name;
        EXPECT_FALSE(b->FbClick->IsPlayingRequested()) << c.name;
    }
}

TEST_F(UIButtonTest, OnlyThePrimaryPointerButtonPresses) {
    UIButton* b = ShownButton();
    int clicks = 0;
    b->OnClickedEvent.Subscribe([&] { ++clicks; });
    Click(b, engine::PointerEventData::InputButton::Right);
    Click(b, engine::PointerEventData::InputButton::Middle);
    EXPECT_EQ(clicks, 0);
    Click(b, engine::PointerEventData::InputButton::Left);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIButtonTest, WithSoundAndHapticsOffThePressStillRaisesItsEvent) {
    settings->SetIsSoundOn(false);
    settings->SetIsHapticOn(false);
    UIButton* b = ShownButton();
    int clicks = 0;
    b->OnClickedEvent.Subscribe([&] { ++clicks; });
    b->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ClickSounds(), 0u);
    EXPECT_EQ(HapticCount(), 0u);
    EXPECT_TRUE(log.Problems().empty());
}

}  // namespace
}  // namespace ui_test
