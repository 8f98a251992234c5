// Finds the SkillDamageConfig row of a shot skill's key ("BurnShot", ...) and remembers the
// answer, a row or none, per key for as long as the resolver lives. Rows are remembered, not
// their numbers, so a later remote write into a row is seen.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

class DB_SkillDamageConfig;

namespace Vexa::Data {

class SkillDamageConfigResolver {
public:
    DB_SkillDamageConfig* Resolve(std::string_view key);
    // Forgets every remembered key (a new database was loaded).
    void Clear() { _byKey.clear(); }

private:
    std::unordered_map<std::string, DB_SkillDamageConfig*> _byKey;
};

}  // namespace Vexa::Data
