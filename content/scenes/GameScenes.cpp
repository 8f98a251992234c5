/*
 * Builds the objects of the boot, UI and level scenes in code and registers one builder function
 * for each scene name. Adding a component to an active object can wake it at once, so objects
 * whose components need fields are switched off, filled in and switched on again. Order within a
 * builder therefore matters: what a component looks for on waking has to exist already. The small
 * helpers at the top make managers, canvases and rectangles, and two lists supply the sound and
 * haptic managers.
 */
#include "content/scenes/GameScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/Prefabs.h"
#include "content/prefabs/PrestigeManagers.h"
#include "content/scenes/GameContent.h"
#include "content/screens/ShopScreens.h"
#include "content/screens/Screens.h"
#include "content/screens/EventScreens.h"
#include "content/screens/BlessingFundScreens.h"
#include "content/screens/PassScreens.h"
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
#include "ui/framework/UIManager.h"
#include "game/boot/UIScreenSplash.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/camera/VirtualCamera.h"
#include "services/ads/AdManager.h"
#include "services/adtest/UIScreenAdTest.h"
#include "services/analytics/AnalyticManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/attribution/AdjustManager.h"
#include "services/iap/InAppPurchaseManager.h"
#include "ui/framework/UISlider.h"

namespace content {
namespace {

using namespace Vexa::Game::Managers;
using engine::GameObject;
using engine::RectTransform;

// The object starts out active. A component that needs fields set before it wakes calls for
// SetActive(false) first, as the level creator below does.
GameObject* Manager(const std::string& name) { return GameObject::Create(name); }

// A full-screen canvas; built inactive so its components get their values before they wake.
GameObject* CanvasRoot(const std::string& name) {
    // Created with a RectTransform in place of a plain Transform, which is what makes the
    // static_cast below valid. The caller has to switch the canvas on when it is filled.
    GameObject* root = GameObject::Create<RectTransform>(name);
    root->SetActive(false);
    root->AddComponent<engine::Canvas>();
    static_cast<RectTransform*>(root->transform())->SetSizeDelta({1080, 1920});
    return root;
}

RectTransform* Rect(const std::string& name, engine::Transform* parent, float w, float h) {
    // The cast relies on the object being created with a RectTransform in the same expression.
    auto* rect = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
    rect->SetSizeDelta({w, h});
    return rect;
}

// The feedback sounds as named clips ("Audio/sfx_..."), one per sound type.
struct SoundEntry {
    // The type, volume, loop flag and pitch step go into the sound manager's data; the clip name
    // and the length are used to make the clip itself.
    SoundType type;
    const char* clip;
    float length, volume;
    bool loop;
    float pitchStep;
};
constexpr SoundEntry kSounds[] = {
    {SoundType::ClaimCard, "sfx_card_claim", 0.6f, 1.f, false, 0.f},
    {SoundType::OpenCard, "sfx_card_open", 0.5f, 1.f, false, 0.f},
    {SoundType::CollectCoin, "sfx_coin_collect", 0.2f, 0.8f, false, 0.05f},
    {SoundType::SendWater, "sfx_water_send", 0.4f, 0.8f, false, 0.f},
    {SoundType::ClaimGate, "sfx_gate_claim", 0.4f, 1.f, false, 0.f},
    {SoundType::HitCollectible, "sfx_collectible_hit", 0.15f, 0.7f, false, 0.04f},
    {SoundType::HitGate, "sfx_gate_hit", 0.15f, 0.7f, false, 0.04f},
    {SoundType::LevelComplete, "sfx_level_complete", 1.5f, 1.f, false, 0.f},
    {SoundType::PressureWater, "sfx_water_pressure", 2.f, 0.6f, true, 0.f},
    {SoundType::UIButtonClick, "sfx_ui_click", 0.1f, 1.f, false, 0.f},
    {SoundType::WeaponMerge, "sfx_weapon_merge", 0.7f, 1.f, false, 0.f},
    {SoundType::WeaponLevelUP, "sfx_weapon_level_up", 0.8f, 1.f, false, 0.f},
    {SoundType::WeaponGateCraft, "sfx_weapon_gate_craft", 0.6f, 1.f, false, 0.f},
};

// Turns the table into the sound manager's list. The CollectCoin row, for example, becomes the
// clip "Audio/sfx_coin_collect" of length 0.2, played at volume 0.8 without looping and with a
// pitch step of 0.05.
std::vector<SoundManager::SoundData> SoundList() {
    std::vector<SoundManager::SoundData> list;
    for (const SoundEntry& entry : kSounds) {
        const std::string path = std::string("Audio/") + entry.clip;
        // A clip already registered under this path is kept, so building the scene again reuses it
        // and a clip supplied from elsewhere takes precedence over the one made here.
        if (!engine::Resources::Exists(path))
            engine::Resources::Register(path, std::make_shared<engine::AudioClip>(entry.clip, entry.length));
        // Loaded back by path even when it was just registered, so both cases take the same route
        // to the clip.
        list.push_back({entry.type, engine::Ref<engine::AudioClip>(engine::Resources::Load<engine::AudioClip>(path)),
                        entry.volume, entry.loop, entry.pitchStep});
    }
    return list;
}

std::vector<HapticManager::HapticData> HapticList() {
    using Preset = HapticManager::HapticTypes;
    // Covers the same sound types as the sound table, in a slightly different order. The two lists
    // are kept in step by hand: a type added to one does not appear in the other.
    return {
        {SoundType::ClaimCard, Preset::Success},           {SoundType::OpenCard, Preset::MediumImpact},
        {SoundType::CollectCoin, Preset::LightImpact},     {SoundType::ClaimGate, Preset::MediumImpact},
        {SoundType::HitCollectible, Preset::SoftImpact},   {SoundType::HitGate, Preset::LightImpact},
        {SoundType::LevelComplete, Preset::Success},       {SoundType::UIButtonClick, Preset::Selection},
        {SoundType::WeaponMerge, Preset::HeavyImpact},     {SoundType::WeaponLevelUP, Preset::MediumImpact},
        {SoundType::WeaponGateCraft, Preset::RigidImpact}, {SoundType::SendWater, Preset::LightImpact},
        {SoundType::PressureWater, Preset::SoftImpact},
    };
}

// The start-up chain wakes last, once everything it looks for at once is in place.
void BuildBoot(engine::Scene&) {
    // Comes first, so the managers created after it can find it when they wake.
    Manager("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
    Manager("LogSystem")->AddComponent<Vexa::Core::Utilities::LogSystem>();
    Manager("SettingsManager")->AddComponent<SettingsManager>();
    Manager("ShaderPrewarmer")->AddComponent<ShaderPrewarmer>();
    // The outside services: the chain starts them before the other scenes load.
    Manager("AnalyticManager")->AddComponent<AnalyticManager>();
    Manager("FirebaseManager")->AddComponent<FirebaseManager>();
    Manager("AdManager")->AddComponent<Vexa::Core::Managers::AdManager>();
    Manager("AdjustManager")->AddComponent<AdjustManager>();
    Manager("InAppPurchaseManager")->AddComponent<Vexa::Core::Managers::InAppPurchaseManager>();

    // The canvas stays off until the splash screen has its container, slider and version text.
    GameObject* splashCanvas = CanvasRoot("Canvas Splash");
    // The bar and the version line sit in the splash's container: hidden with it once started.
    RectTransform* container = Rect("Container", splashCanvas->transform(), 1080, 1920);
    RectTransform* bar = Rect("Progress", container, 800, 40);
    auto* slider = bar->gameObject()->AddComponent<Vexa::UI::Core::Components::UISlider>();
    RectTransform* version = Rect("Version", container, 800, 60);
    auto* versionText = version->gameObject()->AddComponent<engine::Text>();
    auto* splash = splashCanvas->AddComponent<Vexa::Game::UI::UIScreenSplash>();
    // The container is a child of the canvas and not the canvas itself, so hiding it leaves the
    // object that carries the splash component active.
    splash->Container = container->gameObject();
    splash->progressSlider = slider;
    splash->versionText = versionText;
    // Wakes the splash with its fields set, ahead of the GameManager that starts the chain.
    splashCanvas->SetActive(true);

    Manager("GameManager")->AddComponent<GameManager>();
}

void BuildUI(engine::Scene& scene) {
    GameObject* canvas = CanvasRoot("Canvas UI");
    RectTransform* topLayer = Rect("TopLayer", canvas->transform(), 1080, 1920);
    RectTransform* blocker = Rect("BlockRaycasts", canvas->transform(), 1080, 1920);
    auto* blockerGroup = blocker->gameObject()->AddComponent<engine::CanvasGroup>();
    // The blocker starts out letting touches through; left on, this full-screen rectangle would
    // cover the screens from the start.
    blockerGroup->SetBlocksRaycasts(false);
    auto* ui = canvas->AddComponent<UIManager>();
    ui->topLayerCanvas = topLayer;
    ui->blockRaycastsCanvasGroup = blockerGroup;
    content::BuildPrestigeManagers();
    // The screens are built under the canvas while it is off, so they wake when it is switched on,
    // by which time the UI manager has its layer and blocker.
    BuildScreens(scene, canvas->transform());
    canvas->SetActive(true);

    // These two objects are active from the start, so their lists are passed as constructor
    // arguments; setting them afterwards would be too late for code that runs on waking.
    Manager("SoundManager")->AddComponent<SoundManager>(SoundList());
    Manager("HapticManager")->AddComponent<HapticManager>(HapticList());

    // The ad test console, for debug users; hidden until the debug option opens it.
    GameObject* adTest = CanvasRoot("Canvas AdTest");
    RectTransform* adTestContainer = Rect("Container", adTest->transform(), 1080, 1920);
    // The container is off in its own right, so switching on the canvas below wakes the screen
    // component while its contents stay hidden.
    adTestContainer->gameObject()->SetActive(false);
    RectTransform* logRect = Rect("LogText", adTestContainer, 1000, 1600);
    auto* adTestScreen = adTest->AddComponent<Vexa::Game::UI::Screens::AdTest::UIScreenAdTest>();
    adTestScreen->Container = adTestContainer->gameObject();
    adTestScreen->logText = logRect->gameObject()->AddComponent<engine::Text>();
    adTest->SetActive(true);
}

void BuildLevel(engine::Scene& scene) {
    // The wallet is created before the managers and the level objects that follow, so it is in
    // place when they wake.
    Manager("WalletManager")->AddComponent<WalletManager>();
    Manager("MigrationManager")->AddComponent<MigrationManager>();
    Manager("ReviewManager")->AddComponent<ReviewManager>();
    Manager("CloudSaveManager")->AddComponent<CloudSaveManager>();
    Manager("NotificationManager")->AddComponent<NotificationManager>();
    content::screens::AddShopManagers();

    // The level: its life cycle, and the builder with the container of the built level and
    // the run's cameras (built inactive so the builder wakes with its values set).
    Manager("LevelManager")->AddComponent<Vexa::Game::Components::RunnerLevel::LevelManager>();
    GameObject* creatorObject = Manager("LevelCreator");
    creatorObject->SetActive(false);
    auto* creator = creatorObject->AddComponent<Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator>();
    // Created without a parent, so the built level does not hang under the creator and is not
    // switched on or off with it.
    creator->LevelContainer = GameObject::Create("Level Container")->transform();
    // Each camera is a child of the creator, which is off at this point, so the cameras become
    // active together with it.
    const auto camera = [&](const char* name) {
        return GameObject::Create(name, creatorObject->transform())->AddComponent<engine::VirtualCamera>();
    };
    creator->vCamRunner = camera("vCamRunner");
    creator->vCamCleaning = camera("vCamCleaning");
    creator->vCamSliding = camera("vCamSliding");
    creator->vCamLevelStart = camera("vCamLevelStart");
    creator->vCamLevelEnd = camera("vCamLevelEnd");
    creator->vCamLevelEndProgress = camera("vCamLevelEndProgress");
    // Switched on after the container and the six cameras are assigned; any field set below this
    // line would come after the creator has woken.
    creatorObject->SetActive(true);

    // The player and the remaining managers follow once the level manager and the creator are
    // awake.
    BuildPlayerAndManagers(scene);
    content::BuildGearManagers();
    content::BuildHeroManagers();
    content::BuildLiveOpsManagers();
    content::BuildBlessingFundManagers();
    content::BuildPassManagers();
    content::BuildTutorialManagers();
}

}  // namespace

// Hands over functions and builds nothing itself. The names must match those used to load the
// scenes, so they come from shared constants; the explicit std::string turns each of them into the
// type passed to the scene manager.
void RegisterGameScenes() {
    engine::SceneManager::RegisterScene(std::string(SceneBoot), &BuildBoot);
    engine::SceneManager::RegisterScene(std::string(GameManager::SceneUI), &BuildUI);
    engine::SceneManager::RegisterScene(std::string(GameManager::SceneLevel), &BuildLevel);
}

}  // namespace content
