// The splash screen's version line and its progress bar.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "game/boot/BuildId.h"
#include "game/boot/UIScreenSplash.h"
#include "game/testing/ContentFixture.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "ui/framework/UISlider.h"

namespace Vexa::Game::UI {
namespace {

// Pins the two pure text helpers that build the version line, so neither needs a scene or a splash
// object.
TEST(UIScreenSplash, CleansTheVersionAndShortensTheBuildId) {
    struct Case {
        const char* version;
        const char* clean;
    };
    // The text is cut where a bracketed part follows something, and the spaces before it go too:
    // "3.1  (beta)" gives "3.1". A bracket at the very start, as in "(87) 1.4.2", leaves the text
    // whole.
    for (const Case& c : {Case{"1.4.2 (87)", "1.4.2"}, Case{"(87) 1.4.2", "(87) 1.4.2"}, Case{"2.0", "2.0"},
                          Case{"", ""}, Case{"3.1  (beta)", "3.1"}})
        EXPECT_EQ(UIScreenSplash::CleanVersion(c.version), c.clean) << c.version;
    // An empty id reads as DEV, an id shorter than eight characters stays as it is, and a longer
    // one is cut to its first eight.
    EXPECT_EQ(UIScreenSplash::ShortBuildId(""), "DEV");
    EXPECT_EQ(UIScreenSplash::ShortBuildId("a1b2c3"), "a1b2c3");
    EXPECT_EQ(UIScreenSplash::ShortBuildId("0123456789abcdef"), "01234567");
    // A build from a checkout shows the first 8 characters of its commit.
    if (!BuildCommitId().empty()) {
        EXPECT_EQ(BuildCommitId().size(), 40u);
        EXPECT_EQ(UIScreenSplash::BuildNumber(), std::string(BuildCommitId().substr(0, 8)));
    }
}

// Builds a splash with a real slider and text, on the content that ContentFixture loads, and
// drives it through the event bus as the boot does.
class SplashScreen : public ContentFixture {
protected:
    SplashScreen() {
        engine::Application::SetVersion("1.4.2 (87)");
        root = engine::GameObject::Create<engine::RectTransform>("Splash");
        // The root stays inactive until the slider and the text are assigned, so the splash wakes
        // with both in place.
        root->SetActive(false);
        slider = engine::GameObject::Create<engine::RectTransform>("Bar", root->transform())
                     ->AddComponent<Vexa::UI::Core::Components::UISlider>();
        text = engine::GameObject::Create<engine::RectTransform>("Version", root->transform())
                   ->AddComponent<engine::Text>();
        splash = root->AddComponent<UIScreenSplash>();
        splash->progressSlider = slider;
        splash->versionText = text;
        root->SetActive(true);
    }
    // Takes any value, so that a test can also publish a payload of the wrong type.
    void Publish(std::any value) {
        const Core::EventPayload payload{{"Progress", std::move(value)}};
        Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnInitProgress(), payload);
    }

    engine::GameObject* root = nullptr;
    Vexa::UI::Core::Components::UISlider* slider = nullptr;
    engine::Text* text = nullptr;
    UIScreenSplash* splash = nullptr;
};

TEST_F(SplashScreen, FollowsFloatProgressOnlyAndAddsTheRemoteVersionOnceApplied) {
    const std::string build = UIScreenSplash::BuildNumber();  // the commit's first 8 characters
    EXPECT_EQ(text->text(), "v1.4.2 (" + build + ")");
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    EXPECT_FALSE(slider->interactable());

    Publish(0.4f);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    Publish(1);  // an int is not a progress value
    // A null payload must be survived as well, and leaves the bar at 0.4.
    Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnInitProgress(), nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    // Values above the range are clamped: 1.7 shows as 1.
    Publish(1.7f);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);

    // The version line is rebuilt on a progress event, so the new remote version shows after the
    // next Publish.
    DB_GameSettings::E_Default()->SetRemoteConfigVersion("rc-12");
    Publish(1.f);
    EXPECT_EQ(text->text(), "v1.4.2 (" + build + ")\nRC: rc-12");

    // Disabled, it no longer follows.
    splash->SetEnabled(false);
    Publish(0.2f);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

}  // namespace
}  // namespace Vexa::Game::UI
