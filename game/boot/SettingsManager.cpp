/*
 * Each toggle writes its switch to a settings row, saves, and passes the value on to whatever acts
 * on it: the mixer's "Volume" parameter, the haptics SDK or the cloud-save manager. Start-up uses
 * the same ApplySettings path without saving, because nothing has changed by then. A missing row,
 * mixer or manager skips only the step that needs it.
 */
#include "game/boot/SettingsManager.h"

#include "core/LogSystem.h"
#include "data/core/DB_CloudSaveSettings.h"
#include "data/core/DB_PlayerSettings.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioMixer.h"
#include "platform/sdk/DebugPanel.h"
#include "platform/sdk/Haptics.h"
#include "services/ads/AdManager.h"
#include "game/meta/prestige/PrestigeManager.h"

namespace Vexa::Game::Managers {

using Core::Data::PlayerDataSo;
using Core::Utilities::LogSystem;

namespace {
constexpr std::string_view Tag = "SettingsManager";
}  // namespace

engine::Routine SettingsManager::DOInitialization() {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    // Control goes back to the caller once here, so the switches are applied when the routine is
    // resumed, not in the same step as the frame rate.
    co_yield nullptr;
    LogSystem::Log(Tag, "Initialized");
    ApplySettings(false);
}

void SettingsManager::ApplySettings(bool _save) {
    DB_PlayerSettings* settings = DB_PlayerSettings::E_Default();
    if (settings == nullptr) {
        LogSystem::LogWarning(Tag, "PlayerSettings row 'Default' is missing; sound and haptic switches not applied.");
    } else {
        if (engine::AudioMixerGroup* master = AudioMixerMaster.get();
            master != nullptr && master->audioMixer() != nullptr) {
            // The parameter is in decibels: 0 leaves the level unchanged, and -80 scales the
            // amplitude by 10^(-80/20) = 0.0001, which is practically silent.
            master->audioMixer()->SetFloat("Volume", settings->IsSoundOn() ? SoundOnVolume : SoundOffVolume);
        }
        sdk::Haptics::SetEnabled(settings->IsHapticOn());
    }
    if (_save) PlayerDataSo::SaveToFile();
}

// Without the row there is nothing to change, but ApplySettings still runs, logs the warning and
// saves.
void SettingsManager::ToggleSound(bool _isOn) {
    if (DB_PlayerSettings* settings = DB_PlayerSettings::E_Default()) settings->SetIsSoundOn(_isOn);
    ApplySettings(true);
}

void SettingsManager::ToggleHaptic(bool _isOn) {
    if (DB_PlayerSettings* settings = DB_PlayerSettings::E_Default()) settings->SetIsHapticOn(_isOn);
    ApplySettings(true);
}

// Bypasses ApplySettings, since neither the mixer nor the haptics depend on this switch. The file
// is written before the manager is told, so the new value is already stored when the manager
// reacts.
void SettingsManager::ToggleCloudSave(bool _isOn) {
    if (DB_CloudSaveSettings* cloud = DB_CloudSaveSettings::E_Default()) cloud->SetIsCloudSaveOn(_isOn);
    PlayerDataSo::SaveToFile();
    if (CloudSaveManager* manager = CloudSaveManager::Instance()) manager->SetCloudSaveEnabled(_isOn);
}

// The panel is for debug users only, whom the ad manager identifies; without an ad manager
// nobody is one, so the panel and its options stay unregistered.
void SettingsManager::SetupDebugger() {
    Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance();
    if (ads == nullptr || !ads->IsDebugUser()) return;
    sdk::DebugPanel::Initialize();
    RegisterPrestigeDebugOptions();
    RegisterAdDebugOptions();
}

void SettingsManager::RegisterPrestigeDebugOptions() { PrestigeManager::RegisterDebugOptions(); }

void SettingsManager::RegisterAdDebugOptions() {
    sdk::DebugOption debugger;
    debugger.category = "Ad Settings";
    debugger.name = "Mediation Debugger";
    debugger.kind = sdk::DebugOptionKind::Button;
    debugger.sort = 0;
    // The ad manager is looked up at the press and not captured, so the button does nothing if
    // there is none by then.
    debugger.invoke = [] {
        if (Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance()) ads->ShowMediationDebugger();
    };
    sdk::DebugPanel::AddOptions(Tag, {std::move(debugger)});
}

void SettingsManager::Awake() {
    SingletonManager::Awake();
    // Gives the screen's sleep policy back to the system on quitting, undoing the NeverSleep set
    // in DOInitialization.
    _quitting = engine::Application::quitting().SubscribeScoped(
        [] { engine::Application::SetSleepTimeout(engine::SleepTimeout::SystemSetting); });
}

void SettingsManager::OnDestroy() { _quitting.Reset(); }

}  // namespace Vexa::Game::Managers
