// The parameters of one analytics event: at most 4 string, 4 int and 4 double values (bools go
// to the ints and do not count), plus a free custom text. Setters chain.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Vexa::Game::Data::Local::Analytic {

class AnalyticParams {
public:
    static constexpr std::size_t MaxValuesPerKind = 4;

    static AnalyticParams New() { return {}; }

    // A value past the limit is refused with an error (also when its key is already there).
    AnalyticParams& Set(std::string_view key, std::string value);
    AnalyticParams& Set(std::string_view key, const char* value) { return Set(key, std::string(value)); }
    AnalyticParams& Set(std::string_view key, int value);
    AnalyticParams& Set(std::string_view key, double value);
    // 1 or 0 in the ints, without the limit.
    AnalyticParams& Set(std::string_view key, bool value);
    AnalyticParams& CustomString(std::string data);

    std::map<std::string, std::string> StringVals;
    std::map<std::string, int> IntVals;
    std::map<std::string, double> DoubleVals;
    std::optional<std::string> CustomData;
};

}  // namespace Vexa::Game::Data::Local::Analytic
