// What a UI step asks of the player, beside the step in its group: a hint and a pointer at the
// button the step points at (found on the main screen by name), seen only while that button is
// in front (or, for a step of the run, while the run's screen is), and the end of the step's show
// once the game does the thing (a craft, a merge, a gate passed, a stat upgrade, a water jet chosen, the
// level finished). One step's hint is seen at a time (see Rank); it stands where it covers no text
// of the screens, the pointer beside its button.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tabledb/RowId.h"

class DB_LevelPrefab;

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
struct Sprite;
class Text;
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
    // Whether this step's hint is the one seen now.
    bool HintSeen() const;
    // Of the steps wanted at once, the lowest rank's hint is seen: a step of the level being
    // played first, then the first built.
    std::pair<int, int> Rank() const;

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
    // Rank with the level played read by the caller.
    std::pair<int, int> RankIn(const DB_LevelPrefab* level) const;
    // Showing and in front, asked once a frame.
    bool Wanted();
    void PointAt(engine::RectTransform* button);
    // Puts the hint where it covers no text of the screens: beside the pointer, else the first
    // free place down the screen. Pointed now: the pointer was placed just before.
    void PlaceHint(engine::RectTransform* button, bool pointedNow);

    int wantedFrame = -1;
    bool wanted = false;
    // Whether the step is of the level played, asked again once the level, the step, its layout
    // id or the database's rows change.
    mutable bool rankKnown = false;
    mutable std::uint64_t rankRows = 0;
    mutable tabledb::RowId rankStepLayout;
    mutable const DB_LevelPrefab* rankLayout = nullptr;
    mutable const TutorialCondition_UI* rankStep = nullptr;
    mutable bool ofThisLevel = false;
    // What the last placing read when it left the hint where it stood: read the same again, the
    // hint stays again.
    std::vector<float> stayedFor;
    std::uint64_t stayedLetters = 0;  // the screens' letters read then, by when they were gathered
    bool stayed = false;
    // The button's alpha through its canvas groups, as read at an epoch.
    const engine::Transform* alphaOf = nullptr;
    std::uint64_t alphaReadAt = 0;
    float alpha = 1.f;
    float ButtonAlpha(const engine::RectTransform* button);
    // A rect's world corners, as read at an epoch: read again once it or a transform above it
    // changed (see Transform::changedAt).
    struct KeptCorners {
        const engine::RectTransform* of = nullptr;
        std::uint64_t readAt = 0;
        std::array<glm::vec3, 4> corners{};
    };
    KeptCorners buttonCorners, pointerCorners, hintCorners;
    static const std::array<glm::vec3, 4>& Corners(KeptCorners& kept, const engine::RectTransform* rect);
    // Whether the button lies on a screen's canvas (not one in the world), as read at an epoch.
    const engine::RectTransform* sideOf = nullptr;
    std::uint64_t sideReadAt = 0, sideSettings = 0;
    bool onScreen = false;
    bool OnScreenCanvas(const engine::RectTransform* button);
    // What the pointer and the hint were last placed from: the same again, they stay.
    struct Placing {
        bool done = false;
        const engine::RectTransform* placed = nullptr;  // the pointer or the hint
        const engine::RectTransform* button = nullptr;
        std::uint64_t readAt = 0;
        std::uint64_t letters = 0, buttons = 0;  // the screens' letters and buttons, by when they were read
        float screenHeight = 0.f;
        const engine::Canvas* own = nullptr;  // the root canvas the pointer or hint stands on
    };
    Placing pointing, placing;
    // The hint's rect and text, looked up again once the text is gone or the hint is another.
    const engine::GameObject* hintOf = nullptr;
    engine::RectTransform* hintRect = nullptr;
    engine::Ref<engine::Text> hintText;
    int order = 0;

    engine::Ref<engine::RectTransform> target;
    engine::ScopedSubscription subscription;
};

}  // namespace Vexa::Game::UI::Tutorial
