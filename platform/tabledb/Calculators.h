// The registry of computed-field calculators, filled by name at start-up by the library that
// owns each calculator class.
#pragma once
#include <any>
#include <functional>
#include <string_view>

namespace tabledb {

class ComputedField;
class Row;

struct CalcContext {
    const Row* row;
    const ComputedField* field;
};

using Calculator = std::function<std::any(const CalcContext& context)>;

class Calculators {
public:
    // Replaces a calculator registered under the same name.
    static void Register(std::string_view name, Calculator calculator);
    static bool Unregister(std::string_view name);
    // None when nothing is registered under that name.
    static const Calculator* Find(std::string_view name);
    // Changes whenever a name is registered or unregistered: a Find kept from the same stamp
    // still holds.
    static unsigned long Stamp();
};

}  // namespace tabledb
