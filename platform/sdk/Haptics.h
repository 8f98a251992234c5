// The haptics service stand-in: no motor, but every request is answered as a device would
// (enabled switch, support, cooldown) and recorded, in memory for tests and as one JSON line per
// request in "<data folder>/sdk/haptics.jsonl".
#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace sdk {

enum class HapticPreset {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

enum class HapticOutcome { Played, Cooldown, Disabled, Unsupported };

struct HapticRecord {
    float time = 0.f;  // unscaled game time of the request
    HapticPreset preset = HapticPreset::LightImpact;
    std::optional<float> cooldown;
    HapticOutcome outcome = HapticOutcome::Played;
};

class Haptics {
public:
    // The global switch (the player's setting); on by default.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Whether the device has haptics; the stand-in does unless a test says otherwise.
    static bool IsSupported();
    static void SetSupported(bool supported);

    // Plays a preset; returns whether it played. With a cooldown, it plays only when at least
    // that many seconds of unscaled time have passed since the last cooldown-gated haptic that
    // played; requests without a cooldown are never held back and do not start one.
    static bool Generate(HapticPreset preset);
    static bool Generate(HapticPreset preset, float cooldownSeconds);

    // The latest requests (see KeepRecent); haptics.jsonl has them all.
    static const std::vector<HapticRecord>& records();
    static void ClearRecords();

    static std::string_view PresetName(HapticPreset preset);
    static std::string_view OutcomeName(HapticOutcome outcome);
};

}  // namespace sdk
