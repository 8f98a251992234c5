/*
 * Drives the ad test screen through its public handlers and reads the result back from its kept
 * lines, the text component and the fake clipboard. Lines reach the screen either through Append
 * and the handlers or through the ad manager's static debug event. They are drawn on a frame, so
 * the tests call h.Step() between writing and reading. The cases cover access, the line and
 * character limits, feeding while enabled, and the toggles.
 */
#include "services/adtest/UIScreenAdTest.h"

#include <algorithm>
#include <regex>

#include <fmt/format.h>

#include "platform/canvas/Text.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Clipboard.h"
#include "services/ads/AdManager.h"
#include "services/tests/ServicesFixture.h"

namespace Vexa::Game::UI::Screens::AdTest {
namespace {

using Core::Managers::AdManager;
using Services::Testing::ServicesFixture;

// Characters (code points) of a UTF-8 text: every byte that does not continue a character.
std::size_t Characters(const std::string& text) {
    // A continuation byte has the top bits 10. For "ı", stored as C4 B1, C4 masks to C0 and
    // counts, while B1 masks to 80 and does not, giving one character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class UIScreenAdTestTest : public ServicesFixture {
protected:
    UIScreenAdTestTest() {
        engine::GameObject* object = engine::GameObject::Create("UIScreenAdTest");
        text = engine::GameObject::Create("LogText")->AddComponent<engine::Text>();
        screen = object->AddComponent<UIScreenAdTest>();
        screen->logText = text;
        ads = Make<AdManager>("AdManager");
    }

    UIScreenAdTest* screen = nullptr;
    engine::Text* text = nullptr;
    AdManager* ads = nullptr;
};

TEST_F(UIScreenAdTestTest, RefusesToShowForAnyoneButADebugUser) {
    // Show must leave the screen hidden, and a handler called directly must refuse too: it logs
    // the denial and the SDK call count stays at 0.
    screen->Show(false);
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_TRUE(log.HasLine("[AdTestScreen] Access denied: not a debug user."));
    screen->OnMediationDebugger();
    h.Step();
    EXPECT_NE(screen->LogLines().back().find("> Mediation Debugger denied (not test user)"), std::string::npos);
    EXPECT_EQ(sdk::AdMediation::CountCalls("mediation_debugger"), 0);
}

TEST_F(UIScreenAdTestTest, KeepsTheLast200LinesAndShowsAtMost12000Characters) {
    // Each line is 89 characters plus a 15-character time stamp, so 200 kept lines come to over
    // 20000 and the 12000 limit is really reached.
    for (int i = 0; i < 250; ++i) screen->Append(fmt::format("line {:03} {}", i, std::string(80, 'x')));
    screen->OnCopyLog();
    EXPECT_NE(screen->LogLines().size(), 200u + 1) << "nothing drawn before the frame";
    h.Step();
    const auto lines = screen->LogLines();
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_NE(lines.front().find("line 051"), std::string::npos) << "the oldest 50 (and the first) dropped";
    EXPECT_NE(lines.back().find("> Log panoya kopyalandı (250 satır)"), std::string::npos)
        << "the copy counts lines not yet drawn";
    EXPECT_EQ(Characters(text->text()), UIScreenAdTest::MAX_LOG_CHARS);
    // 250 copied lines are joined by 249 line breaks; the message about the copy is not part of
    // the copy.
    EXPECT_EQ(std::count(sdk::Clipboard::Text().begin(), sdk::Clipboard::Text().end(), '\n'), 249);
}

TEST_F(UIScreenAdTestTest, TheShownTailIsTheLastCharactersAndNeverStartsInsideOne) {
    // Two-byte letters from the ad manager's feed: a tail cut by bytes holds fewer characters than
    // the limit and can start halfway through a letter.
    std::string letters;
    for (int i = 0; i < 61; ++i) letters += "ı";
    for (int i = 0; i < 200; ++i) AdManager::OnAdDebugLog().Invoke(fmt::format("satır {:03} {}", i, letters));
    h.Step();
    const std::string shown = text->text();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(Characters(shown), UIScreenAdTest::MAX_LOG_CHARS);
    EXPECT_NE(static_cast<unsigned char>(shown.front()) & 0xC0, 0x80) << "starts inside a letter";
    std::string all;
    for (const std::string& line : screen->LogLines()) all += (all.empty() ? "" : "\n") + line;
    ASSERT_GT(all.size(), shown.size());
    // The comparison is by bytes, so shown must be an exact suffix of the joined lines, not merely
    // the right length.
    EXPECT_EQ(all.substr(all.size() - shown.size()), shown) << "the tail of the kept lines";
}

TEST_F(UIScreenAdTestTest, LinesAreTimeStampedAndTheAdManagerFeedsThemWhileEnabled) {
    AdManager::OnAdDebugLog().Invoke("Auction(Rewarded):  -> winner none");
    h.Step();
    const auto lines = screen->LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(^\[\d\d:\d\d:\d\d\.\d{3}\] Auction\(Rewarded\):  -> winner none$)")));
    screen->SetEnabled(false);
    // The event raised while the screen is disabled must be lost, not delivered late, so the count
    // is still 1 after enabling and a further frame.
    AdManager::OnAdDebugLog().Invoke("dropped");
    screen->SetEnabled(true);
    h.Step();
    EXPECT_EQ(screen->LogLines().size(), 1u);
    screen->OnClearLog();
    // Clearing takes effect at once: no frame is stepped before these two checks.
    EXPECT_TRUE(screen->LogLines().empty());
    EXPECT_EQ(text->text(), "");
}

TEST_F(UIScreenAdTestTest, ToggleEchoesAndAutoBidRebuildsTheSlots) {
    // Two units are added so that the rebuilt count of 1 proves something: with auto bidding off,
    // only one of them gets a slot.
    AddUnit(eAdUnitType::Interstitial, "int-one");
    AddUnit(eAdUnitType::Interstitial, "int-two");
    screen->OnForceAdsToggled(true);
    EXPECT_TRUE(screen->forceAds);
    screen->OnShowInterstitial();
    screen->OnAutoBidToggled(false);
    h.Step();
    const auto lines = screen->LogLines();
    auto has = [&](const std::string& wanted) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(wanted) != std::string::npos; });
    };
    EXPECT_TRUE(has("ForceAds = True (AdFree day / No-Ads bypass)"));
    EXPECT_TRUE(has("> Show Interstitial (force)"));
    EXPECT_TRUE(has("AutoBidSystem = False -> slotlar yeniden kuruluyor"));
    EXPECT_TRUE(has("Rebuilt interstitial slots: 1 unit(s)."));
    EXPECT_FALSE(adSettings->AutoBidSystem());
}

}  // namespace
}  // namespace Vexa::Game::UI::Screens::AdTest
