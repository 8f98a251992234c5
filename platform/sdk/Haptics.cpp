/*
 * Decides for each haptic request whether it would play, using two switches and a cooldown clock,
 * and records the answer. Both Generate overloads lead to Request, which checks its arguments,
 * settles one outcome, keeps it in memory and has AppendLine log it. Requests share a single
 * cooldown clock, lastGated, whatever their preset. The state returns to its defaults through a
 * reset hook that S() adds on first use.
 */
#include "platform/sdk/Haptics.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/sdk/SdkLog.h"

namespace sdk {
namespace {

struct State {
    bool enabled = true;
    bool supported = true;
    // Minus infinity lets the first gated request through: the elapsed time is then infinite,
    // which is not below any finite cooldown.
    float lastGated = -std::numeric_limits<float>::infinity();
    std::vector<HapticRecord> records;
    SdkLog log{"haptics.jsonl"};
};

State& S() {
    static State& state = engine::ProcessState::Make<State>();
    // The static initializer runs once, so repeated calls to S() do not add the hook again.
    static const bool hooked = [] {
        engine::App::AddResetHook([] {
            State& s = S();
            // Closed first, because the next assignment replaces the log along with the other
            // fields.
            s.log.Close();
            s = State{};
        });
        return true;
    }();
    (void)hooked;
    return state;
}

void AppendLine(const HapticRecord& record) {
    nlohmann::json line = {
        {"utc", engine::DateTime::UtcNow().ToIsoString()},
        {"time", record.time},
        {"preset", Haptics::PresetName(record.preset)},
        {"outcome", Haptics::OutcomeName(record.outcome)},
    };
    // Written as null when there is no cooldown, so every line has the same keys.
    line["cooldown"] = record.cooldown ? nlohmann::json(*record.cooldown) : nlohmann::json(nullptr);
    S().log.WriteLine(line.dump());
}

bool Request(HapticPreset preset, std::optional<float> cooldown) {
    const int value = static_cast<int>(preset);
    // The presets run from 0 to 8 without gaps, so a range test is enough; 9 is refused and not
    // recorded. A preset added after SoftImpact needs this bound moved.
    if (value < 0 || value > static_cast<int>(HapticPreset::SoftImpact)) {
        engine::Debug::LogError("Haptics: unknown preset " + std::to_string(value) + "; nothing played");
        return false;
    }
    // NaN, infinite and negative cooldowns are dropped, and the request goes on as an ungated one.
    if (cooldown && !(std::isfinite(*cooldown) && *cooldown >= 0.f)) {
        engine::Debug::LogWarning("Haptics: cooldown must be zero or more seconds; played without one");
        cooldown.reset();
    }
    State& s = S();
    HapticRecord record{engine::Time::unscaledTime(), preset, cooldown, HapticOutcome::Played};
    // The order sets which reason is reported: unsupported, then disabled, then cooldown. None of
    // these moves lastGated, so a refused request does not lengthen the wait.
    if (!s.supported) {
        record.outcome = HapticOutcome::Unsupported;
    } else if (!s.enabled) {
        record.outcome = HapticOutcome::Disabled;
    } else if (cooldown && record.time - s.lastGated < *cooldown) {
        // The comparison is strict: after a gated play at 10.0 with a cooldown of 0.5, a request
        // at 10.25 is held back and one at 10.5 plays.
        record.outcome = HapticOutcome::Cooldown;
    } else if (cooldown) {
        s.lastGated = record.time;
    }
    // Stored only once the outcome is final, since both the list and the log line take it from
    // this record.
    KeepRecent(s.records, record);
    AppendLine(record);
    return record.outcome == HapticOutcome::Played;
}

}  // namespace

void Haptics::SetEnabled(bool enabled) { S().enabled = enabled; }
bool Haptics::IsEnabled() { return S().enabled; }
bool Haptics::IsSupported() { return S().supported; }
void Haptics::SetSupported(bool supported) { S().supported = supported; }

bool Haptics::Generate(HapticPreset preset) { return Request(preset, std::nullopt); }
bool Haptics::Generate(HapticPreset preset, float cooldownSeconds) { return Request(preset, cooldownSeconds); }

const std::vector<HapticRecord>& Haptics::records() { return S().records; }
// Clears the memory list only; the log and the cooldown clock stay as they are.
void Haptics::ClearRecords() { S().records.clear(); }

std::string_view Haptics::PresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

std::string_view Haptics::OutcomeName(HapticOutcome outcome) {
    switch (outcome) {
        case HapticOutcome::Played: return "played";
        case HapticOutcome::Cooldown: return "cooldown";
        case HapticOutcome::Disabled: return "disabled";
        case HapticOutcome::Unsupported: return "unsupported";
    }
    return "unknown";
}

}  // namespace sdk
