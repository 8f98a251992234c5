#include "core/TimeExtensions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

namespace Vexa::Core::Utilities {
namespace {

int Saturate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

std::string TimeExtensions::GetPrettyTime(const engine::TimeSpan& _timeSpan) {
    const std::int64_t hours = _timeSpan.Ticks() / engine::TimeSpan::TicksPerHour;
    std::string text = fmt::format("{}s", _timeSpan.Seconds());
    if (_timeSpan.Minutes() != 0) text = fmt::format("{}m {}", _timeSpan.Minutes(), text);
    if (hours != 0) text = fmt::format("{}h {}", hours, text);
    return text;
}

int TimeExtensions::ConvertToMilliseconds(double _seconds) { return Saturate(std::round(_seconds * 1000.0)); }

int TimeExtensions::ToMilliSeconds(double _seconds) { return Saturate(std::trunc(_seconds * 1000.0)); }

int TimeExtensions::ToMilliSeconds(float _seconds) {
    const float milliseconds = _seconds * 1000.f;
    return Saturate(std::trunc(static_cast<double>(milliseconds)));
}

int TimeExtensions::ToMilliSeconds(int _seconds) { return Saturate(static_cast<double>(_seconds) * 1000.0); }

}  // namespace Vexa::Core::Utilities
