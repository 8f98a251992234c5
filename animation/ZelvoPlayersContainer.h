// An authored list of players with lookups by their unique id (exact, case-sensitive).
#pragma once
#include <string_view>
#include <vector>
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace Qd::Zelvo::Runtime {

class ZelvoPlayer;

class ZelvoPlayersContainer : public engine::Behaviour {
public:
    void SetPlayers(std::vector<engine::Ref<ZelvoPlayer>> list) { players = std::move(list); }
    const std::vector<engine::Ref<ZelvoPlayer>>& Players() const { return players; }

    ZelvoPlayer* GetZelvoPlayerByName(std::string_view playerName) const;
    std::vector<ZelvoPlayer*> GetZelvoPlayersByName(std::string_view playerName) const;
    ZelvoPlayer* PlayFirstPlayerByName(std::string_view playerName) const;
    // Players whose id is shared by another player of the list, in list order.
    std::vector<ZelvoPlayer*> GetSameIDPlayers() const;

private:
    std::vector<engine::Ref<ZelvoPlayer>> players;
};

}  // namespace Qd::Zelvo::Runtime
