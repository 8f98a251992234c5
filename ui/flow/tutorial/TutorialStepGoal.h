// What a UI step asks of the player, beside the step in its group: a hint and a pointer at the
// button the step points at (found on the main screen by name), seen only while that button is
// in front (or, for a step of the run, while the run's screen is), and the end of the step's show
// once the game does the thing (a craft, a merge, a gate passed, a stat upgrade, a water jet chosen, the
// level finished).
#pragma once
#include <string>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
struct Sprite;
}  // namespace engine

namespace Vexa::Game::UI::Tutorial {

class TutorialCondition_UI;

class TutorialStepGoal final : public engine::Behaviour {
public:
    enum class eGoal { AnvilCraft, WeaponMerge, GatePassed, StatUpgrade, WaterJetSelected, LevelFinished };

    // The goal is met: the step's show ends, which completes it.
    void Reach();
    // The button under the pointer while the step shows; null for a goal in the world.
    engine::RectTransform* Target();
    bool IsShowing() const;

    // Scene values.
    eGoal goal = eGoal::AnvilCraft;
    engine::Ref<TutorialCondition_UI> step;
    std::string targetName;  // a button of the main screen
    engine::Ref<engine::RectTransform> pointer;
    engine::Ref<engine::GameObject> hint;       // shown while the step shows
    const engine::Sprite* pointerUp = nullptr;  // the pointer's pictures, below or above the button
    const engine::Sprite* pointerDown = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Whether the step's button can be seen and pressed now (a run step: the run's screen is up).
    bool InFront();
    void PointAt(engine::RectTransform* button);

    engine::Ref<engine::RectTransform> target;
    engine::ScopedSubscription subscription;
};

}  // namespace Vexa::Game::UI::Tutorial
