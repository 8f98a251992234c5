// Turns one reward row of the shop into its effect: currencies to the wallet, chests opened with
// their reveal, the no-ads row removes the banner. Pets, cards and passes never reach it.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/SingletonManager.h"

class DB_ViewReward;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Managers {

class RewardManager final : public Core::Managers::SingletonManager<RewardManager> {
public:
    static constexpr const char* LOG_KEY = "Reward Manager";

    void GrantReward(DB_ViewReward* _reward, std::int64_t _amount, std::string_view _source,
                     std::string_view _gaItemType, engine::GameObject* _sender);
};

}  // namespace Vexa::Game::Managers
