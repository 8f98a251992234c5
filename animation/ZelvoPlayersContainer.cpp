/*
 * Looks players up by scanning the list in order on each call, so a changed id counts at once;
 * absent entries are skipped.
 */
#include "animation/ZelvoPlayersContainer.h"

#include "animation/ZelvoPlayer.h"

namespace Qd::Zelvo::Runtime {

ZelvoPlayer* ZelvoPlayersContainer::GetZelvoPlayerByName(std::string_view playerName) const {
    for (const auto& ref : players)
        if (ZelvoPlayer* p = ref.get(); p && p->PlayerUniqueID() == playerName) return p;
    return nullptr;
}

std::vector<ZelvoPlayer*> ZelvoPlayersContainer::GetZelvoPlayersByName(std::string_view playerName) const {
    std::vector<ZelvoPlayer*> found;
    for (const auto& ref : players)
        if (ZelvoPlayer* p = ref.get(); p && p->PlayerUniqueID() == playerName) found.push_back(p);
    return found;
}

ZelvoPlayer* ZelvoPlayersContainer::PlayFirstPlayerByName(std::string_view playerName) const {
    ZelvoPlayer* player = GetZelvoPlayerByName(playerName);
    // The run itself starts only at the player's next update; without a match nothing is played
    // and null is returned.
    if (player) player->PlayAnimation();
    return player;
}

std::vector<ZelvoPlayer*> ZelvoPlayersContainer::GetSameIDPlayers() const {
    std::vector<ZelvoPlayer*> found;
    for (std::size_t i = 0; i < players.size(); ++i) {
        ZelvoPlayer* p = players[i].get();
        if (!p) continue;
        // Compares positions, not players, so a player listed twice matches itself. Ids A, B, A
        // give the first and third entries, and the break adds each entry once.
        for (std::size_t j = 0; j < players.size(); ++j) {
            ZelvoPlayer* q = players[j].get();
            if (i != j && q && q->PlayerUniqueID() == p->PlayerUniqueID()) {
                found.push_back(p);
                break;
            }
        }
    }
    return found;
}

}  // namespace Qd::Zelvo::Runtime
