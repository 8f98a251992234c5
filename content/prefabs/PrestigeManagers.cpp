/*
 * Puts each of the two prestige managers on its own new object and keeps no pointer to either.
 */
#include "content/prefabs/PrestigeManagers.h"

#include "game/meta/prestige/PrestigeManager.h"
#include "game/meta/prestige/PrestigeRebuildManager.h"
#include "platform/engine/GameObject.h"

namespace content {

// No check for existing managers is made here, so each call creates another pair.
void BuildPrestigeManagers() {
    engine::GameObject::Create("PrestigeManager")->AddComponent<Vexa::Game::Managers::PrestigeManager>();
    engine::GameObject::Create("PrestigeRebuildManager")->AddComponent<Vexa::Game::Managers::PrestigeRebuildManager>();
}

}  // namespace content
