// The skill card templates the skill rarity rows name ("Prefabs/SkillCards/skill_card_<rarity>"):
// a card the size of a strip slot, flown from the rarity bar into the strip, and the card of the
// skills popup's grid. Its parts are anchored to its edges, so it fills whatever cell holds it:
// the rarity's frame, the skill's icon, its value in the top right corner and its name along the
// bottom; a locked skill is dimmed under its unlock text.
#include <cctype>
#include <memory>
#include <string>

#include "content/screens/ScreenKit.h"
#include "content/screens/Screens.h"
#include "data/skills/DB_SkillRarity.h"
#include "game/finish/SkillCard.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

namespace content::screens {

namespace {

// The side of a strip slot.
constexpr float kCardSide = 180.f;

engine::Transform* CardHolder() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("Skill Card Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

// A rect between two anchor points of its parent (fractions), inset by the offsets in pixels.
engine::RectTransform* Anchored(const std::string& name, engine::Transform* parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    auto* rect = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>(name, parent)->transform());
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
    return rect;
}

engine::Text* CardText(engine::RectTransform* rect, float fontSize, engine::TextAlignment alignment) {
    auto* text = rect->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetRaycastTarget(false);
    return text;
}

// The colour of the rarity row ("base" names the row "Base"); grey without the row.
glm::vec4 RarityColour(std::string rarity) {
    rarity[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rarity[0])));
    const DB_SkillRarity* row = DB_SkillRarity::GetEntity(std::string_view(rarity));
    return row != nullptr ? row->Color() : glm::vec4(0.75f, 0.75f, 0.75f, 1.f);
}

engine::GameObject* BuildSkillCard(const std::string& rarity) {
    engine::RectTransform* rect = Rect("skill_card_" + rarity, CardHolder(), {0, 0}, {kCardSide, kCardSide});
    auto* card = rect->gameObject()->AddComponent<SkillCard>();
    card->scaleCenter = 1.2f;
    card->scaleFinal = 1.f;

    // The rarity's colour round a dark face.
    auto* frame = rect->gameObject()->AddComponent<engine::Image>();
    frame->SetColor(RarityColour(rarity));
    frame->SetRaycastTarget(false);
    auto* face = Anchored("Face", rect, {0, 0}, {1, 1}, {6, 6}, {-6, -6})->gameObject()->AddComponent<engine::Image>();
    face->SetColor({0.12f, 0.14f, 0.22f, 1.f});
    face->SetRaycastTarget(false);

    // The icon in the upper part, above the name.
    auto* icon = Anchored("Icon", rect, {0.25f, 0.36f}, {0.75f, 0.76f}, {0, 0}, {0, 0})
                     ->gameObject()
                     ->AddComponent<engine::Image>();
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    card->imgIcon = icon;
    // The name in up to two lines under the icon.
    card->txtName =
        CardText(Anchored("Name", rect, {0, 0}, {1, 0}, {4, 6}, {-4, 64}), 24.f, engine::TextAlignment::MiddleCenter);
    card->txtName->SetWrap(true);

    // The value, only on a skill the player can earn.
    engine::RectTransform* unlocked = Anchored("UnlockedContent", rect, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    card->unlockedContent = unlocked->gameObject();
    card->txtValue = CardText(Anchored("Value", unlocked, {0.5f, 1}, {1, 1}, {0, -40}, {-8, -8}), 24.f,
                              engine::TextAlignment::MiddleRight);

    // A locked skill: dimmed, with where it unlocks.
    engine::RectTransform* locked = Anchored("LockedContent", rect, {0, 0}, {1, 1}, {6, 6}, {-6, -6});
    auto* shade = locked->gameObject()->AddComponent<engine::Image>();
    shade->SetColor({0.02f, 0.03f, 0.06f, 0.72f});
    shade->SetRaycastTarget(false);
    card->lockedContent = locked->gameObject();
    card->txt_LockedContent = CardText(Anchored("LockedText", locked, {0, 0}, {1, 1}, {4, 40}, {-4, -8}), 20.f,
                                       engine::TextAlignment::MiddleCenter);
    locked->gameObject()->SetActive(false);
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
