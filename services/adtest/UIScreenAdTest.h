// The ad test console for testers on listed devices: loads and shows each ad format on demand,
// opens the mediation debugger, toggles auto-bid and a force switch for interstitials, and shows
// a time-stamped log fed by the ad manager's auction and diagnostics lines.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIScreen.h"

namespace engine {
class Text;
class ScrollRect;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}
namespace Vexa::UI::Core::Components {
class UIToggle;
}

namespace Vexa::Game::UI::Screens::AdTest {

class UIScreenAdTest final : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenAdTest> {
public:
    static constexpr std::size_t MAX_LOG_LINES = 200;
    static constexpr std::size_t MAX_LOG_CHARS = 12000;

    // Shown only for a debug user; a snapshot follows.
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    // One time-stamped line; safe from any thread.
    void Append(const std::string& line);

    // Button and toggle handlers.
    void OnLoadInterstitial();
    void OnShowInterstitial();
    void OnLoadRewarded();
    void OnShowRewarded();
    void OnShowBanner();
    void OnHideBanner();
    void OnMediationDebugger();
    void OnDumpSnapshot();
    void OnClearLog();
    void OnCopyLog();
    void OnClose();
    void OnAutoBidToggled(bool value);
    void OnForceAdsToggled(bool value);

    // Editor values; any may be missing.
    using Button = Vexa::UI::Core::Components::Button::UIButton;
    using Toggle = Vexa::UI::Core::Components::UIToggle;
    engine::Ref<Button> btnLoadInterstitial, btnShowInterstitial, btnLoadRewarded, btnShowRewarded, btnShowBanner,
        btnHideBanner, btnMediationDebugger, btnDumpSnapshot, btnClearLog, btnCopyLog, btnClose;
    engine::Ref<Toggle> autoBidToggle, forceAdsToggle;
    bool forceAds = false;
    engine::Ref<engine::Text> logText;
    engine::Ref<engine::ScrollRect> logScroll;

    // The displayed lines, oldest first (drawn once a frame).
    std::vector<std::string> LogLines();

protected:
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void WireButtons();
    void SetAutoBidToggleFromSettings();

    // Shared with the ad manager's log handler, which may outlive the screen or run elsewhere.
    struct LogBuffer {
        std::mutex logLock;
        std::vector<std::string> logLines;
        std::vector<std::string> pendingLines;
        bool logDirty = false;
        void Append(const std::string& line);
    };
    std::shared_ptr<LogBuffer> log = std::make_shared<LogBuffer>();
    bool isWired = false;
    engine::ScopedSubscription debugLogSubscription;
};

}  // namespace Vexa::Game::UI::Screens::AdTest
