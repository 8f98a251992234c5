/*
 * Fills the pools of floating texts from the scene's entries, links damage hits to them and maps
 * world points onto the canvas. A hit arrives through a hook set during static initialisation; its
 * criticality picks the pool, and the text taken from there gets the hit through Setup. Awake must
 * have run before a text can be handed out, since it creates the pools. The enable, disable and
 * destroy steps share one cancellation source, which the delayed returns wait on.
 */
#include "ui/flow/hud/FloatingTextManager.h"

#include <optional>
#include <string>

#include "game/combat/DamageDetector.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/engine/Camera.h"
#include "platform/engine/HookSlot.h"
#include "ui/flow/hud/FloatingText.h"
#include "ui/flow/hud/UIFloatingText.h"

namespace Vexa::Game::UI::Components::FloatingText {

namespace {

using ::Vexa::Game::Components::Detectors::DamageDetector;
using ::Vexa::Game::Data::Local::DamageData;

// Damage detectors put their hits' numbers up through the manager.
void ShowDamageNumber(const DamageData& hit) {
    FloatingTextManager* texts = FloatingTextManager::Instance();
    if (!texts) return;
    const std::string id = DamageDetector::FloatingTextId(hit.IsCritical);
    const std::optional<glm::vec4> color =
        hit.IsCritical ? std::nullopt : DamageDetector::GetEquippedWeaponRarityColor();
    // The id goes along to Setup as the pool to return to, so the number can go back where it came
    // from. An unknown id yields null, and the hit then shows no number.
    if (auto* number = texts->GetWorldSpace<FloatingText>(id, hit.HitPoint, glm::quat(1.f, 0.f, 0.f, 0.f)))
        number->Setup(hit.Damage, hit.IsCritical, hit.HitPoint, color, id);
}

// Initialising this constant is what installs the hook: the comma expression stores the function
// pointer, then yields true. No manager need exist yet, as the instance is looked up at each hit.
VEXA_LINKED_HOOK const bool kDamageNumbers = (DamageDetector::ShowDamageNumber() = &ShowDamageNumber, true);

}  // namespace

void FloatingTextManager::Awake() {
    SingletonManager::Awake();
    canvas = GetComponentInParent<engine::Canvas>();
    mainCamera = engine::Camera::main();
    for (const PoolEntry& entry : poolEntries) {
        engine::Component* templ = entry.Template.get();
        // The template's dynamic type decides the pool's T, and later lookups must ask for that
        // same T. A null template fails both casts and ends in the error.
        if (auto* world = dynamic_cast<FloatingText*>(templ))
            CreatePool<FloatingText>(entry.Id, world, entry.PreloadCount);
        else if (auto* ui = dynamic_cast<UIFloatingText*>(templ))
            CreatePool<UIFloatingText>(entry.Id, ui, entry.PreloadCount);
        else
            engine::Debug::LogError("FloatingTextManager: pool entry \"" + entry.Id +
                                    "\" has no FloatingText or UIFloatingText template.");
    }
}

void FloatingTextManager::OnEnable() {
    if (returnCts) {
        returnCts->Cancel();
        returnCts->Dispose();
    }
    // A cancelled source stays cancelled, so each enabling needs a new one; with the old one,
    // later delayed returns would be cancelled too.
    returnCts = std::make_unique<tasks::CancellationTokenSource>();
}

void FloatingTextManager::OnDisable() {
    if (returnCts) returnCts->Cancel();
}

void FloatingTextManager::OnDestroy() {
    if (!returnCts) return;
    returnCts->Cancel();
    returnCts->Dispose();
    returnCts.reset();
}

tasks::CancellationToken FloatingTextManager::ReturnToken() const {
    return returnCts ? returnCts->Token() : tasks::CancellationToken{};
}

glm::vec2 FloatingTextManager::GetRectPosition(const glm::vec3& _pos) const {
    // Without a canvas or camera the result is (0, 0), which Get then uses as the local position.
    if (!canvas || !mainCamera) {
        engine::Debug::LogWarning("Canvas or Camera is null. Cannot convert world position to UI position.");
        return glm::vec2(0.f);
    }
    const glm::vec3 screen = mainCamera->WorldToScreenPoint(_pos);
    glm::vec2 local(0.f);
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        static_cast<const engine::RectTransform*>(canvas->transform()), glm::vec2(screen), canvas->worldCamera(),
        local);
    return local;
}

}  // namespace Vexa::Game::UI::Components::FloatingText
