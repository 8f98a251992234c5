/*
 * Awake sets up the slider and writes the first version line; from OnEnable to OnDisable each
 * progress event then moves the bar and rebuilds that line. The rebuild lets a
 * remote-configuration version that arrives during start-up appear without an event of its own.
 */
#include "game/boot/UIScreenSplash.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/NetFormat.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "game/boot/BuildId.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "ui/framework/UISlider.h"
#include "platform/engine/Strings.h"

namespace Vexa::Game::UI {

using Core::Managers::EventManager;

// "1.4.2 (310)" becomes "1.4.2", while "(310)" is returned whole, because cutting it would leave
// nothing.
std::string UIScreenSplash::CleanVersion(std::string_view version) {
    const auto open = version.find('(');
    if (open != std::string_view::npos && open > 0) return std::string(engine::Trim(version.substr(0, open)));
    return std::string(version);
}

std::string UIScreenSplash::ShortBuildId(std::string_view buildId) {
    if (buildId.empty()) return "DEV";
    return std::string(buildId.substr(0, std::min<std::size_t>(buildId.size(), 8)));
}

std::string UIScreenSplash::BuildNumber() { return ShortBuildId(BuildCommitId()); }

std::string UIScreenSplash::BuildVersionLine() const {
    std::string line =
        Vexa::Core::NetFormat::Format(versionFormat, {CleanVersion(engine::Application::version()), BuildNumber()});
    if (const DB_GameSettings* settings = DB_GameSettings::E_Default();
        settings != nullptr && !settings->RemoteConfigVersion().empty())
        line += "\nRC: " + settings->RemoteConfigVersion();
    return line;
}

void UIScreenSplash::RefreshVersionText() {
    if (engine::Text* text = versionText.get()) text->SetText(BuildVersionLine());
}

void UIScreenSplash::Awake() {
    UIScreen::Awake();
    RefreshVersionText();
    if (auto* slider = progressSlider.get()) {
        slider->SetMinValue(0.f);
        slider->SetMaxValue(1.f);
        slider->SetValueWithoutNotify(0.f);
        // The bar only displays progress, so the player must not be able to drag it.
        slider->SetInteractable(false);
    }
}

void UIScreenSplash::OnEnable() {
    UIScreen::OnEnable();
    DB_EventBus* key = DB_EventBus::E_OnInitProgress();
    // Without the event row or an event manager the bar simply stays at 0.
    if (key == nullptr || !EventManager::HasInstance()) return;
    _progressListening =
        EventManager::Listen(key, [this](const Vexa::Core::EventPayload* p) { HandleInitProgress(p); });
}

void UIScreenSplash::OnDisable() {
    // The handler captures this, so it must not outlive the enabled state.
    _progressListening.Reset();
    UIScreen::OnDisable();
}

void UIScreenSplash::HandleInitProgress(const Vexa::Core::EventPayload* payload) {
    if (payload == nullptr) return;
    const auto found = payload->find("Progress");
    if (found == payload->end()) return;
    // The pointer form of any_cast gives null on a type mismatch where the other form throws. Only
    // an exact float matches, so a double or int is ignored.
    const float* progress = std::any_cast<float>(&found->second);
    if (progress == nullptr) return;
    // Values outside the range are pinned to it, so 1.2 shows as a full bar.
    if (auto* slider = progressSlider.get()) slider->SetValueWithoutNotify(std::clamp(*progress, 0.f, 1.f));
    RefreshVersionText();
}

}  // namespace Vexa::Game::UI
