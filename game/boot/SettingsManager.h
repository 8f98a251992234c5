// Applies the player's sound and haptic switches, changes them (and the cloud-save switch) on
// request, and sets the frame rate and never-sleep policy. Switches live in the PlayerSettings
// and CloudSaveSettings rows "Default"; every change saves the file.
#pragma once
#include <memory>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class AudioMixerGroup;
}

namespace Vexa::Game::Managers {

class SettingsManager final
    : public engine::Cloneable<SettingsManager, Core::Managers::SingletonManager<SettingsManager>> {
public:
    static constexpr float SoundOnVolume = 0.0f;     // dB
    static constexpr float SoundOffVolume = -80.0f;  // dB

    // Start-up: 60 frames per second, screen never sleeps, then the switches (without saving).
    engine::Routine DOInitialization() override;

    void ApplySettings(bool _save);
    void ToggleSound(bool _isOn);
    void ToggleHaptic(bool _isOn);
    void ToggleCloudSave(bool _isOn);

    // Brings up the debug options panel for debug users only, with the prestige and ad groups.
    void SetupDebugger();
    void RegisterPrestigeDebugOptions();
    void RegisterAdDebugOptions();

    // Scene value; may be empty, then the sound switch only gates the game's own sounds.
    engine::Ref<engine::AudioMixerGroup> AudioMixerMaster;

    bool operator==(const SettingsManager&) const = default;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ScopedSubscription _quitting;
};

}  // namespace Vexa::Game::Managers
