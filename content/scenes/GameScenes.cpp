#include "content/scenes/GameScenes.h"

#include <string>

#include "content/prefabs/Prefabs.h"
#include "content/scenes/GameContent.h"
#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/GameManager.h"
#include "game/boot/HapticManager.h"
#include "game/boot/MigrationManager.h"
#include "game/boot/NotificationManager.h"
#include "game/boot/ReviewManager.h"
#include "game/boot/SettingsManager.h"
#include "game/boot/ShaderPrewarmer.h"
#include "game/boot/SoundManager.h"
#include "game/boot/UIManager.h"
#include "game/boot/UIScreenSplash.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/camera/VirtualCamera.h"
#include "ui/framework/UISlider.h"

namespace content {
namespace {

using namespace Vexa::Game::Managers;
using engine::GameObject;
using engine::RectTransform;

GameObject* Manager(const std::string& name) { return GameObject::Create(name); }

// A full-screen canvas; built inactive so its components get their values before they wake.
GameObject* CanvasRoot(const std::string& name) {
    GameObject* root = GameObject::Create<RectTransform>(name);
    root->SetActive(false);
    root->AddComponent<engine::Canvas>();
    static_cast<RectTransform*>(root->transform())->SetSizeDelta({1080, 1920});
    return root;
}

RectTransform* Rect(const std::string& name, engine::Transform* parent, float w, float h) {
    auto* rect = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
    rect->SetSizeDelta({w, h});
    return rect;
}

// The start-up chain wakes last, once everything it looks for at once is in place.
void BuildBoot(engine::Scene&) {
    Manager("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
    Manager("LogSystem")->AddComponent<Vexa::Core::Utilities::LogSystem>();
    Manager("SettingsManager")->AddComponent<SettingsManager>();
    Manager("ShaderPrewarmer")->AddComponent<ShaderPrewarmer>();

    GameObject* splashCanvas = CanvasRoot("Canvas Splash");
    RectTransform* bar = Rect("Progress", splashCanvas->transform(), 800, 40);
    auto* slider = bar->gameObject()->AddComponent<Vexa::UI::Core::Components::UISlider>();
    RectTransform* version = Rect("Version", splashCanvas->transform(), 800, 60);
    auto* versionText = version->gameObject()->AddComponent<engine::Text>();
    auto* splash = splashCanvas->AddComponent<Vexa::Game::UI::UIScreenSplash>();
    splash->progressSlider = slider;
    splash->versionText = versionText;
    splashCanvas->SetActive(true);

    Manager("GameManager")->AddComponent<GameManager>();
}

void BuildUI(engine::Scene&) {
    GameObject* canvas = CanvasRoot("Canvas UI");
    RectTransform* topLayer = Rect("TopLayer", canvas->transform(), 1080, 1920);
    RectTransform* blocker = Rect("BlockRaycasts", canvas->transform(), 1080, 1920);
    auto* blockerGroup = blocker->gameObject()->AddComponent<engine::CanvasGroup>();
    blockerGroup->SetBlocksRaycasts(false);
    auto* ui = canvas->AddComponent<UIManager>();
    ui->topLayerCanvas = topLayer;
    ui->blockRaycastsCanvasGroup = blockerGroup;
    canvas->SetActive(true);

    Manager("SoundManager")->AddComponent<SoundManager>();
    Manager("HapticManager")->AddComponent<HapticManager>();
}

void BuildLevel(engine::Scene& scene) {
    Manager("WalletManager")->AddComponent<WalletManager>();
    Manager("MigrationManager")->AddComponent<MigrationManager>();
    Manager("ReviewManager")->AddComponent<ReviewManager>();
    Manager("CloudSaveManager")->AddComponent<CloudSaveManager>();
    Manager("NotificationManager")->AddComponent<NotificationManager>();

    // The level: its life cycle, and the builder with the container of the built level and
    // the run's cameras (built inactive so the builder wakes with its values set).
    Manager("LevelManager")->AddComponent<Vexa::Game::Components::RunnerLevel::LevelManager>();
    GameObject* creatorObject = Manager("LevelCreator");
    creatorObject->SetActive(false);
    auto* creator = creatorObject->AddComponent<Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator>();
    creator->LevelContainer = GameObject::Create("Level Container")->transform();
    const auto camera = [&](const char* name) {
        return GameObject::Create(name, creatorObject->transform())->AddComponent<engine::VirtualCamera>();
    };
    creator->vCamRunner = camera("vCamRunner");
    creator->vCamCleaning = camera("vCamCleaning");
    creator->vCamSliding = camera("vCamSliding");
    creator->vCamLevelStart = camera("vCamLevelStart");
    creator->vCamLevelEnd = camera("vCamLevelEnd");
    creator->vCamLevelEndProgress = camera("vCamLevelEndProgress");
    creatorObject->SetActive(true);

    BuildPlayerAndManagers(scene);
    content::BuildGearManagers();
}

}  // namespace

void RegisterGameScenes() {
    engine::SceneManager::RegisterScene(std::string(SceneBoot), &BuildBoot);
    engine::SceneManager::RegisterScene(std::string(GameManager::SceneUI), &BuildUI);
    engine::SceneManager::RegisterScene(std::string(GameManager::SceneLevel), &BuildLevel);
}

}  // namespace content
