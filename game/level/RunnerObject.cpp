/*
 * Runs the object's level setup, with the parameter set left unread here.
 */
#include "game/level/RunnerObject.h"

namespace Vexa::Game::Components {

void RunnerObject::DeserializeParameters(const ObjectParameters* _parameters) {
    (void)_parameters;
    InitLevelSettings();
}

}  // namespace Vexa::Game::Components
