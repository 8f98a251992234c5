/*
 * Looks a parameter up by a linear scan in list order and hands the caller its own copy.
 */
#include "game/level/LevelObjectParameters.h"

namespace Vexa::Game::Components {

std::optional<std::string> ObjectParameters::GetParameterValue(std::string_view name) const {
    for (const Parameter& parameter : Params)
        if (parameter.Name == name) return parameter.Value;
    return std::nullopt;
}

}  // namespace Vexa::Game::Components
