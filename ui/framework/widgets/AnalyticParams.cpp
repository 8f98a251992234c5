/*
 * Fills the value maps of one event; the string, int and double setters share a helper that
 * refuses a value once its map is full.
 */
#include "ui/framework/widgets/AnalyticParams.h"

#include "core/LogSystem.h"

namespace Vexa::Game::Data::Local::Analytic {

namespace {

constexpr std::string_view kTag = "Analytic Params";

template <typename Map, typename Value>
void SetLimited(Map& map, std::string_view key, Value value, std::string_view kind) {
    if (map.size() >= AnalyticParams::MaxValuesPerKind) {
        // The refused value is dropped and the setter still returns its object, so the rest of a
        // chain runs on.
        Vexa::Core::Utilities::LogSystem::LogError(
            kTag, "You cannot set more than 4 " + std::string(kind) + " values for event parameters.");
        return;
    }
    // Below the limit a repeated key replaces its earlier value and takes no further slot.
    map[std::string(key)] = std::move(value);
}

}  // namespace

AnalyticParams& AnalyticParams::Set(std::string_view key, std::string value) {
    SetLimited(StringVals, key, std::move(value), "string");
    return *this;
}

AnalyticParams& AnalyticParams::Set(std::string_view key, int value) {
    SetLimited(IntVals, key, value, "int");
    return *this;
}

AnalyticParams& AnalyticParams::Set(std::string_view key, double value) {
    SetLimited(DoubleVals, key, value, "double");
    return *this;
}

AnalyticParams& AnalyticParams::Set(std::string_view key, bool value) {
    IntVals[std::string(key)] = value ? 1 : 0;
    return *this;
}

// A later call replaces the earlier text, and an empty string still counts as set.
AnalyticParams& AnalyticParams::CustomString(std::string data) {
    CustomData = std::move(data);
    return *this;
}

}  // namespace Vexa::Game::Data::Local::Analytic
