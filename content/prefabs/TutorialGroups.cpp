// content/prefabs/TutorialGroups.cpp: the tutorial's groups, one per timeline and era, and the
// level scene's tutorial manager and group loader. A group holds its steps, each tied to a row of
// the Tutorial table, with the camera set-up of a world step and the pointer and hint of a UI step.
#include <memory>
#include <string>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "content/prefabs/Prefabs.h"
#include "content/screens/ScreenKit.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/render/camera/CameraPath.h"
#include "platform/render/camera/VirtualCamera.h"
#include "ui/flow/tutorial/TutorialCondition_UI.h"
#include "ui/flow/tutorial/TutorialCondition_World.h"
#include "ui/flow/tutorial/TutorialGroupLoader.h"
#include "ui/flow/tutorial/TutorialManager.h"
#include "ui/flow/tutorial/TutorialStepGoal.h"

namespace content {
namespace {

using engine::GameObject;
using engine::RectTransform;
using Vexa::Game::UI::Tutorial::TutorialCondition;
using Vexa::Game::UI::Tutorial::TutorialCondition_UI;
using Vexa::Game::UI::Tutorial::TutorialCondition_World;
using Vexa::Game::UI::Tutorial::TutorialGroupLoader;
using Vexa::Game::UI::Tutorial::TutorialManager;
using Vexa::Game::UI::Tutorial::TutorialStepGoal;
using Goal = TutorialStepGoal::eGoal;

constexpr const char* kFirstEra = "Era 1 Stone";

bool& SkipTutorialSlot() {
    static bool skip = false;
    return skip;
}

// The step's row: era and layout by name, as the designer picks them.
void TieToRow(TutorialCondition& step, const char* eraName, const char* layoutName, const char* rowName) {
    DB_Era* era = DB_Era::GetEntity(eraName);
    DB_LevelPrefab* layout = nullptr;
    if (era != nullptr)
        for (DB_LevelPrefab* row : era->LevelPrefab())
            if (row != nullptr && row->name() == layoutName) layout = row;
    if (era == nullptr || layout == nullptr)
        engine::Debug::LogError(std::string("TutorialGroups: no era '") + eraName + "' with layout '" + layoutName +
                                "'; step '" + rowName + "' matches no row.");
    if (era != nullptr) step.era.SetEntityId(era->Id());
    if (layout != nullptr) step.levelPrefab.SetEntityId(layout->Id());
    step.tutorialName = rowName;
    step.saveOnAnimationComplete = true;
}

RectTransform* Rect(const std::string& name, engine::Transform* parent, glm::vec2 position, glm::vec2 size) {
    auto* rect = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// The pointer's pictures: a finger pointing up at a button above it, or down at one below it.
const engine::Sprite* PointerSprite(const std::string& name) { return screens::NamedSprite("Sprites/Tutorial", name); }

// The flythrough: a camera riding a path from the level end back to the start.
void AddFlythrough(engine::Transform* group, const char* eraName, const char* layoutName, const char* rowName) {
    GameObject* stepObject = GameObject::Create(std::string("World_") + rowName, group);
    auto* step = stepObject->AddComponent<TutorialCondition_World>();
    TieToRow(*step, eraName, layoutName, rowName);

    GameObject* cameras = GameObject::Create("Cameras", stepObject->transform());
    cameras->SetActive(false);
    auto* path = GameObject::Create("FlythroughPath", cameras->transform())->AddComponent<engine::CameraPath>();
    path->SetWaypoints({{0.f, 6.f, -8.f}, {0.f, 14.f, 90.f}, {0.f, 18.f, 180.f}});
    auto* camera = GameObject::Create("vCamTutorial", cameras->transform())->AddComponent<engine::VirtualCamera>();
    camera->AddPathBody().SetPath(path);
    step->container = cameras;
    step->virtualCam = camera->transform();
}

// A UI step: a hint in the column of hints, a pointer on the button it names, and a show that
// lasts until the goal. Returns the step, for the actions its show starts.
TutorialCondition_UI* AddUiStep(engine::Transform* canvas, engine::Transform* hints, const char* eraName,
                                const char* layoutName, const char* rowName, Goal goal, const char* targetButton,
                                const char* hint) {
    RectTransform* root = Rect(std::string("UI_") + rowName, canvas, {0.f, 0.f}, {1080.f, 1920.f});
    auto* step = root->gameObject()->AddComponent<TutorialCondition_UI>();
    TieToRow(*step, eraName, layoutName, rowName);

    auto* show = root->gameObject()->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    show->SetPlayerUniqueID(std::string("TutorialShow_") + rowName);
    show->SetPlayLoopType(Qd::Zelvo::Runtime::ZelvoPlayLoopType::Loop);
    show->SetLoopCount(-1);  // held until the goal ends it
    show->SetTimelineDuration(1.f);
    show->SetZelvoPlayerEvents(std::make_shared<Qd::Zelvo::Runtime::ZelvoPlayerEvents>());
    step->fbShow = show;

    RectTransform* hintRect = Rect(std::string("Hint_") + rowName, hints, {0.f, 0.f}, {900.f, 140.f});
    auto* hintText = hintRect->gameObject()->AddComponent<engine::Text>();
    hintText->SetText(hint);
    hintText->SetBestFit(true, 24.f);
    hintText->SetAlignment(engine::TextAlignment::MiddleCenter);
    hintText->SetRaycastTarget(false);
    hintRect->gameObject()->SetActive(false);

    RectTransform* pointer = Rect("Pointer", root, {0.f, 0.f}, {110.f, 110.f});
    auto* hand = pointer->gameObject()->AddComponent<engine::Image>();
    hand->SetSprite(PointerSprite("tutorial_pointer_up"));
    hand->SetRaycastTarget(false);
    pointer->gameObject()->SetActive(false);

    auto* goalOf = root->gameObject()->AddComponent<TutorialStepGoal>();
    goalOf->goal = goal;
    goalOf->step = step;
    goalOf->targetName = targetButton;
    goalOf->pointer = pointer;
    goalOf->hint = hintRect->gameObject();
    goalOf->pointerUp = PointerSprite("tutorial_pointer_up");
    goalOf->pointerDown = PointerSprite("tutorial_pointer_down");
    return step;
}

// The group's canvas over the screens and the layer its hints stand in: one hint is seen at a
// time, placed by its step where it covers no text of the screens.
RectTransform* AddHints(GameObject* group, engine::Transform*& ui) {
    GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas Tutorial", group->transform());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(50);
    static_cast<RectTransform*>(canvasObject->transform())->SetSizeDelta({1080, 1920});
    ui = canvasObject->transform();
    return Rect("Hints", ui, {0.f, 0.f}, {1080.f, 1920.f});
}

// Timeline 1, era 1: steer through the level, open and pass a gate, pick a water jet, reach the
// end, craft at the anvil, merge three weapons, upgrade a stat.
GameObject* BuildGroupT1E1(engine::Transform* parent) {
    GameObject* group = GameObject::Create("T1_E1", parent);
    group->SetActive(false);
    AddFlythrough(group->transform(), kFirstEra, "stone_01", "tutorial_steer");

    engine::Transform* ui = nullptr;
    RectTransform* hints = AddHints(group, ui);
    AddUiStep(ui, hints, kFirstEra, "stone_01", "tutorial_weapon_gate", Goal::GatePassed, "",
              "Shoot a gate to fill it, then run through it");
    AddUiStep(ui, hints, kFirstEra, "stone_02", "tutorial_water_jets", Goal::WaterJetSelected, "",
              "Steer into a water jet to pick it");
    AddUiStep(ui, hints, kFirstEra, "stone_02", "tutorial_level_end", Goal::LevelFinished, "",
              "Reach the end of the level");
    AddUiStep(ui, hints, kFirstEra, "stone_03", "tutorial_anvil_craft", Goal::AnvilCraft, "ButtonAnvil",
              "Tap the anvil to craft a weapon");
    AddUiStep(ui, hints, kFirstEra, "stone_04", "tutorial_merge", Goal::WeaponMerge, "ButtonAnvil",
              "Craft three alike to merge them");
    AddUiStep(ui, hints, kFirstEra, "stone_05", "tutorial_stat_upgrade", Goal::StatUpgrade, "ButtonIncremental_Income",
              "Upgrade your income");
    group->SetActive(true);
    return group;
}

// A later era's one step: a hint at the button of what opens there, done when the level is played.
TutorialCondition_UI* BuildPointerGroup(engine::Transform* parent, const char* name, const char* era,
                                        const char* layout, const char* row, const char* button, const char* text,
                                        GameObject*& group) {
    group = GameObject::Create(name, parent);
    group->SetActive(false);
    engine::Transform* ui = nullptr;
    RectTransform* hints = AddHints(group, ui);
    return AddUiStep(ui, hints, era, layout, row, Goal::LevelFinished, button, text);
}

// Timeline 1, era 2: the funds open with the Bronze era's first level, and the step points at
// their button until the level is played. A player who has cleared the first era is asked for a
// store review as the step shows.
GameObject* BuildGroupT1E2(engine::Transform* parent) {
    GameObject* group = nullptr;
    TutorialCondition_UI* funds =
        BuildPointerGroup(parent, "T1_E2", "Era 2 Bronze", "bronze_01", "tutorial_funds", "ButtonFunds",
                          "The funds are open: a reward for every Giant Hunt win", group);
    if (auto* events = funds->fbShow ? funds->fbShow->GetZelvoPlayerEvents() : nullptr) {
        events->AddOnStartPlaying([funds] { funds->EnableFundsFeature(); });
        events->AddOnStartPlaying([funds] { funds->TriggerReviewUsPopup(); });
    }
    group->SetActive(true);
    return group;
}

// Timeline 1, era 3: the season pass has opened with the Iron era; the step points at it.
GameObject* BuildGroupT1E3(engine::Transform* parent) {
    GameObject* group = nullptr;
    BuildPointerGroup(parent, "T1_E3", "Era 3 Iron", "iron_01", "tutorial_season_pass", "ButtonTarvexPass",
                      "The season pass is open: claim its tiers' rewards", group);
    group->SetActive(true);
    return group;
}

// Timeline 2: each era's first level opens with a flythrough of its new road.
template <int Era>
GameObject* BuildGroupT2(engine::Transform* parent) {
    static constexpr const char* kEras[] = {"Era 1 Steam", "Era 2 Atomic", "Era 3 Orbital"};
    static constexpr const char* kLayouts[] = {"steam_01", "atomic_01", "orbital_01"};
    static constexpr const char* kRows[] = {"tutorial_steam_road", "tutorial_atomic_road", "tutorial_orbital_road"};
    GameObject* group = GameObject::Create(TutorialGroupLoader::GroupName(1, Era), parent);
    group->SetActive(false);
    AddFlythrough(group->transform(), kEras[Era], kLayouts[Era], kRows[Era]);
    group->SetActive(true);
    return group;
}

}  // namespace

void SetSkipTutorial(bool skip) { SkipTutorialSlot() = skip; }

void RegisterTutorialGroups() {
    const std::string prefix = TutorialGroupLoader::ResourcePathPrefix;
    engine::Prefabs::Register(prefix + TutorialGroupLoader::GroupName(0, 0), &BuildGroupT1E1);
    engine::Prefabs::Register(prefix + TutorialGroupLoader::GroupName(0, 1), &BuildGroupT1E2);
    engine::Prefabs::Register(prefix + TutorialGroupLoader::GroupName(0, 2), &BuildGroupT1E3);
    engine::Prefabs::Register(prefix + TutorialGroupLoader::GroupName(1, 0), &BuildGroupT2<0>);
    engine::Prefabs::Register(prefix + TutorialGroupLoader::GroupName(1, 1), &BuildGroupT2<1>);
    engine::Prefabs::Register(prefix + TutorialGroupLoader::GroupName(1, 2), &BuildGroupT2<2>);
}

void BuildTutorialManagers() {
    auto* manager = GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
    manager->skipTutorial = SkipTutorialSlot();
    GameObject::Create("TutorialGroupLoader")->AddComponent<TutorialGroupLoader>();
}

}  // namespace content
