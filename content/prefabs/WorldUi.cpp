// The screen-side templates the tables name: currency flight particles and weapon frames by
// rarity. Their visuals come with the screens that show them; the templates give each name its
// object so the tables resolve. The skill cards are the screens' own (content/screens), and the
// water flight unit the track's (Track.cpp).
#include <string>

#include "content/prefabs/WorldFamilies.h"
#include "content/prefabs/WorldTemplate.h"
#include "platform/engine/GameObject.h"

namespace content {
namespace {

constexpr const char* kCurrencies[] = {"cash",  "diamond",      "energy",   "gearstone",
                                       "gold",  "heroupgrade",  "prestige"};
constexpr const char* kRarities[] = {"base", "common", "rare", "epic", "legendary"};

void Empty(engine::GameObject*) {}

}  // namespace

void RegisterWorldUiPrefabs() {
    for (const char* currency : kCurrencies) RegisterTemplate(std::string("Prefabs/Currency/particle2d_") + currency, Empty);
    for (const char* rarity : kRarities) {
        RegisterTemplate(std::string("Prefabs/UI/frame_weapon_") + rarity, Empty, true);
    }
    RegisterTemplate("Prefabs/UI/frame_weapon_anvil_complete", Empty, true);
}

}  // namespace content
