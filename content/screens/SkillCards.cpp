// The skill card templates the skill rarity rows name ("Prefabs/SkillCards/skill_card_<rarity>"):
// a card the size of a strip slot, flown from the rarity bar into the strip.
#include <memory>
#include <string>

#include "content/screens/ScreenKit.h"
#include "content/screens/Screens.h"
#include "game/finish/SkillCard.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

namespace content::screens {

namespace {

engine::Transform* CardHolder() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("Skill Card Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

engine::GameObject* BuildSkillCard(const std::string& rarity) {
    engine::RectTransform* rect = Rect("skill_card_" + rarity, CardHolder(), {0, 0}, {180, 180});
    auto* card = rect->gameObject()->AddComponent<SkillCard>();
    card->scaleCenter = 1.2f;
    card->scaleFinal = 1.f;
    return rect->gameObject();
}

}  // namespace

void RegisterSkillCards() {
    for (const char* rarity : {"base", "common", "rare", "epic", "legendary"}) {
        const std::string name(rarity);
        engine::Resources::RegisterFactory<engine::GameObject>(
            "Prefabs/SkillCards/skill_card_" + name, [name]() -> std::shared_ptr<engine::GameObject> {
                // The holder owns the template; the registry only points at it.
                return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, BuildSkillCard(name));
            });
    }
}

}  // namespace content::screens
