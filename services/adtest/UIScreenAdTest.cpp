/*
 * Runs a debug screen for loading and showing ads by hand and for reading what the ad manager
 * reports. Button handlers write a line to the log and then call the AdManager singleton, whose
 * own debug lines enter the same buffer while the screen is enabled. Lines wait in a pending list
 * under a mutex until Update moves them to the kept list and redraws the text. Opening the screen
 * is limited to debug users.
 */
#include "services/adtest/UIScreenAdTest.h"

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "core/StringExtensions.h"
#include "data/shop/DB_AdSettings.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"
#include "platform/engine/DateTime.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Clipboard.h"
#include "services/ads/AdManager.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIToggle.h"

namespace Vexa::Game::UI::Screens::AdTest {

using Core::Managers::AdManager;
using Vexa::Core::Utilities::LogSystem;

namespace {

constexpr const char* Tag = "AdTestScreen";
constexpr const char* Placement = "ad_test_screen";

// Puts a line break between entries and none at the end, so an empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

// fmt prints a bool in lower case; this gives the capitalised form for the log.
const char* PascalBool(bool value) { return value ? "True" : "False"; }

}  // namespace

// Init and OnEnable both ask for the wiring, and isWired lets whichever comes first do it.
void UIScreenAdTest::Init() {
    UIScreen::Init();
    WireButtons();
}

void UIScreenAdTest::OnEnable() {
    UIScreen::OnEnable();
    WireButtons();
    // The handler may run on another thread; Append only touches the locked lists.
    debugLogSubscription =
        AdManager::OnAdDebugLog().SubscribeScoped([buffer = log](const std::string& line) { buffer->Append(line); });
    // The setting may have changed while the screen was off, so the toggle is read again at each
    // enable.
    SetAutoBidToggleFromSettings();
}

void UIScreenAdTest::OnDisable() {
    UIScreen::OnDisable();
    // Ends the subscription made in OnEnable, so ad manager lines sent while the screen is
    // disabled are not recorded.
    debugLogSubscription.Reset();
}

// Sets the toggle without notifying, because a notification would run OnAutoBidToggled and rebuild
// the slots just for displaying the current value.
void UIScreenAdTest::SetAutoBidToggleFromSettings() {
    if (Toggle* toggle = autoBidToggle.get())
        if (const DB_AdSettings* s = DB_AdSettings::E_Default()) toggle->SetIsOnWithoutNotify(s->AutoBidSystem());
}

void UIScreenAdTest::WireButtons() {
    // A second subscription would run each handler twice for one click.
    if (isWired) return;
    isWired = true;
    auto wire = [this](const engine::Ref<Button>& button, void (UIScreenAdTest::*handler)()) {
        // A button that is not assigned is passed over, and the others still work.
        if (Button* b = button.get()) b->OnClickedEvent.Subscribe([this, handler] { (this->*handler)(); });
    };
    wire(btnLoadInterstitial, &UIScreenAdTest::OnLoadInterstitial);
    wire(btnShowInterstitial, &UIScreenAdTest::OnShowInterstitial);
    wire(btnLoadRewarded, &UIScreenAdTest::OnLoadRewarded);
    wire(btnShowRewarded, &UIScreenAdTest::OnShowRewarded);
    wire(btnShowBanner, &UIScreenAdTest::OnShowBanner);
    wire(btnHideBanner, &UIScreenAdTest::OnHideBanner);
    wire(btnMediationDebugger, &UIScreenAdTest::OnMediationDebugger);
    wire(btnDumpSnapshot, &UIScreenAdTest::OnDumpSnapshot);
    wire(btnClearLog, &UIScreenAdTest::OnClearLog);
    wire(btnCopyLog, &UIScreenAdTest::OnCopyLog);
    wire(btnClose, &UIScreenAdTest::OnClose);
    if (Toggle* t = autoBidToggle.get()) {
        SetAutoBidToggleFromSettings();
        t->onValueChanged.Subscribe([this](bool value) { OnAutoBidToggled(value); });
    }
    if (Toggle* t = forceAdsToggle.get()) {
        t->SetIsOnWithoutNotify(forceAds);
        t->onValueChanged.Subscribe([this](bool value) { OnForceAdsToggled(value); });
    }
}

void UIScreenAdTest::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    AdManager* ads = AdManager::Instance();
    // On refusal neither the base Show nor the two callbacks run, so a caller gets no completion.
    if (ads == nullptr || !ads->IsDebugUser()) {
        LogSystem::Log(Tag, "Access denied: not a debug user.");
        return;
    }
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    OnDumpSnapshot();
}

// The log.

void UIScreenAdTest::Append(const std::string& line) { log->Append(line); }

// May be called from any thread, so it touches only the lists and no widget. At 9:05:07 and 42 ms
// the line "> Show Banner" is stored as "[09:05:07.042] > Show Banner".
void UIScreenAdTest::LogBuffer::Append(const std::string& line) {
    const engine::DateTime now = engine::DateTime::Now();
    const std::string stamped =
        fmt::format("[{:02}:{:02}:{:02}.{:03}] {}", now.Hour(), now.Minute(), now.Second(), now.Millisecond(), line);
    std::lock_guard<std::mutex> lock(logLock);
    pendingLines.push_back(stamped);
    logDirty = true;
}

// Merges and joins under the lock, then sets the text after releasing it, so a thread that is
// appending does not wait for the widget.
void UIScreenAdTest::Update() {
    std::string joined;
    {
        std::lock_guard<std::mutex> lock(log->logLock);
        if (!log->logDirty) return;
        auto& lines = log->logLines;
        lines.insert(lines.end(), log->pendingLines.begin(), log->pendingLines.end());
        log->pendingLines.clear();
        log->logDirty = false;
        // Keeps the newest lines: with five lines and a limit of three, the first two are erased.
        if (lines.size() > MAX_LOG_LINES) lines.erase(lines.begin(), lines.end() - MAX_LOG_LINES);
        joined = Join(lines);
    }
    if (engine::Text* text = logText.get()) {
        // A second limit, on characters, because a single entry such as a snapshot can span many
        // rows.
        text->SetText(::Vexa::Core::Utilities::StringExtensions::LastCharacters(joined, MAX_LOG_CHARS));
    }
    if (engine::ScrollRect* scroll = logScroll.get()) scroll->SetVerticalNormalizedPosition(0.f);
}

// Returns a copy, so the caller needs no lock. Lines that Update has not merged yet are not in it.
std::vector<std::string> UIScreenAdTest::LogLines() {
    std::lock_guard<std::mutex> lock(log->logLock);
    return log->logLines;
}

// Handlers.

void UIScreenAdTest::OnLoadInterstitial() {
    Append("> Load Interstitial");
    if (AdManager* ads = AdManager::Instance()) ads->TestLoadAll(eAdUnitType::Interstitial);
}

void UIScreenAdTest::OnShowInterstitial() {
    // The marker in the log tells a forced attempt from a normal one, as the same flag is passed
    // on to the gates.
    Append(forceAds ? "> Show Interstitial (force)" : "> Show Interstitial");
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd(Placement, forceAds);
}

void UIScreenAdTest::OnLoadRewarded() {
    Append("> Load Rewarded");
    if (AdManager* ads = AdManager::Instance()) ads->TestLoadAll(eAdUnitType::Rewarded);
}

void UIScreenAdTest::OnShowRewarded() {
    Append("> Show Rewarded");
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) return;
    // The ad can outlast the screen, so the callbacks hold a Ref and write only if it still
    // resolves.
    engine::Ref<UIScreenAdTest> self(this);
    // Builds a callback that logs one fixed line. It keeps just the pointer, so it must be given
    // string literals.
    auto say = [self](const char* line) {
        return [self, line] {
            if (UIScreenAdTest* screen = self.get()) screen->Append(line);
        };
    };
    // A close without a reward logs the hidden line first; the granted or skipped line follows
    // within the grace time.
    ads->ShowRewardedAd(Placement, say("  reward granted"), say("  rewarded hidden"), say("  rewarded skipped"),
                        say("  rewarded failed"));
}

void UIScreenAdTest::OnShowBanner() {
    Append("> Show Banner");
    if (AdManager* ads = AdManager::Instance()) {
        ads->TestLoadAll(eAdUnitType::Banner);
        ads->ShowBanner();
    }
}

void UIScreenAdTest::OnHideBanner() {
    Append("> Hide Banner");
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void UIScreenAdTest::OnMediationDebugger() {
    AdManager* ads = AdManager::Instance();
    // This needs the test user check in addition to the debug user check that opened the screen.
    if (ads == nullptr || !ads->AmITestUser()) return Append("> Mediation Debugger denied (not test user)");
    Append("> Mediation Debugger");
    sdk::AdMediation::ShowMediationDebugger();
}

void UIScreenAdTest::OnDumpSnapshot() {
    // The whole snapshot is one entry with one time stamp, and it counts as one line against the
    // line limit.
    if (AdManager* ads = AdManager::Instance()) Append("--- Snapshot ---\n" + ads->GetAuctionSnapshot());
}

void UIScreenAdTest::OnClearLog() {
    {
        std::lock_guard<std::mutex> lock(log->logLock);
        log->logLines.clear();
        // Pending lines have to go too, or the next Update would bring them back.
        log->pendingLines.clear();
        log->logDirty = false;
    }
    // With logDirty cleared, Update does not redraw, so the text is emptied here.
    if (engine::Text* text = logText.get()) text->SetText("");
}

void UIScreenAdTest::OnCopyLog() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(log->logLock);
        lines = log->logLines;
        // Adds the lines not yet drawn to the copy alone; Update still merges them later. With 12
        // kept and 1 pending, 13 are copied.
        lines.insert(lines.end(), log->pendingLines.begin(), log->pendingLines.end());
    }
    sdk::Clipboard::SetText(Join(lines));
    // Append takes the same mutex, which is not recursive, so it must stay outside the locked
    // block above. This line is added after the copy and is not part of the count.
    Append(fmt::format("> Log panoya kopyalandı ({} satır)", lines.size()));
}

void UIScreenAdTest::OnClose() { Hide(false); }

void UIScreenAdTest::OnAutoBidToggled(bool value) {
    Append(fmt::format("AutoBidSystem = {} -> slotlar yeniden kuruluyor", PascalBool(value)));
    // The new value is stored before the slots are rebuilt. Only interstitial and rewarded slots
    // are rebuilt, not the banner's.
    if (DB_AdSettings* s = DB_AdSettings::E_Default()) s->SetAutoBidSystem(value);
    if (AdManager* ads = AdManager::Instance()) {
        ads->TestRebuildSlots(eAdUnitType::Interstitial);
        ads->TestRebuildSlots(eAdUnitType::Rewarded);
    }
}

void UIScreenAdTest::OnForceAdsToggled(bool value) {
    Append(fmt::format("ForceAds = {} (AdFree day / No-Ads bypass)", PascalBool(value)));
    // Just remembered here; it takes effect at the next Show Interstitial, and rewarded shows do
    // not use it.
    forceAds = value;
}

}  // namespace Vexa::Game::UI::Screens::AdTest
