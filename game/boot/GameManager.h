// Brings the game from an empty process to the main menu: one frame-stepped start-up chain that
// loads the data assets, shows the splash, starts the services, loads the two scenes, loads the
// save and starts the managers, then owns the game-wide GameState.
#pragma once
#include <memory>
#include <string_view>

#include "core/SingletonManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Vexa::Game::Managers {

class GameManager final : public Core::Managers::SingletonManager<GameManager> {
public:
    enum class eGameState { None = 0, Initializing = 1, MainMenu = 2, Game = 3, Finish = 4 };
    // Numbered as stored; the chain reaches them in another order (see GameManager.cpp).
    enum class eInitState {
        None = 0,
        LoadLocal = 1,
        LoadRemote = 2,
        AnalyticManager = 3,
        AdManager = 4,
        AdjustManager = 5,
        WalletManager = 6,
        SettingsManager = 7,
        InAppPurchaseManager = 8,
        ShopManager = 9,
        NotificationManager = 10,
        LevelManager = 11,
        Initialized = 12,
    };
    static std::string_view InitStateName(eInitState state);

    static constexpr float WEIGHT_PREWARM = 0.15f;
    static constexpr float WEIGHT_REMOTE = 0.25f;
    static constexpr float WEIGHT_SCENES = 0.35f;
    static constexpr float WEIGHT_LOCAL = 0.25f;
    static constexpr float WEIGHT_LEVELS = 0.1f;

    static constexpr std::string_view DatabaseFolder = "Database";
    static constexpr std::string_view ShaderCollectionPath = "Shaders/NewShaderVariants2";
    static constexpr std::string_view SceneUI = "SceneUI";
    static constexpr std::string_view SceneLevel = "SceneLevel";

    // Budgets, in seconds of real time, for the waits that have no limit of their own. After a
    // budget the chain logs an error and goes on without what it waited for.
    static constexpr float DataAssetWaitSeconds = 10.f;
    static constexpr float SplashWaitSeconds = 10.f;
    static constexpr float SceneLoadWaitSeconds = 30.f;

    // Every computed-field calculator of the table domains; the chain calls it before loading
    // the data assets, and calling it again changes nothing.
    static void RegisterCalculators();

    // The start-up chain; started once, when the object is created.
    engine::Routine DOInitialization() override;

    // Raises OnInitProgress {"Progress": value clamped to 0..1}.
    void ReportProgress(float _progress);
    // Stamps the session start and shows the main screen; when it has shown, GameState becomes
    // MainMenu and OnLevelLoad is raised with the current level index.
    void ShowMainMenu();

    eGameState GameState = eGameState::None;
    eInitState InitState = eInitState::None;

    // Raised on every change of InitState of any GameManager, with the new value; static so
    // that a listener can be in place before the manager's scene loads.
    static engine::Event<eInitState>& InitStateChanged();
    // The line "[StartupTiming] ..." of the last completed start-up, empty before.
    const std::string& StartupTimingLine() const { return _timingLine; }

protected:
    void Awake() override;
    void OnDestroy() override;
    // The save is written on going to the background and on quitting. Local notifications
    // are scheduled once whether the application is paused and then killed or quits
    // directly, and cancelled when it comes back.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SetInitState(eInitState state);

    engine::Routine DOPrewarmShaders();
    engine::Routine DOLoadRemote();
    engine::Routine DOLoadRemoteConfig();
    engine::Routine DOLoadScenes();
    engine::Routine DOLoadSceneAsync(std::string_view _sceneName, float _delay, float _baseProgress, float _stepWeight);
    engine::Routine DOLoadLocal();
    engine::Routine DOLoadLevels();
    void SetupFirstLaunch();
    engine::Routine DOCloudSync();
    // A cloud copy applied while running: remote values again, the expiry checks, the level
    // and the main menu, only while the main menu is up.
    void OnCloudDataApplied();

    void SavePlayerData();

    bool _notificationsScheduledOnPause = false;
    bool _saveLoaded = false;
    std::string _timingLine;
    float _lastSceneLoadSeconds = 0.f;
    engine::ScopedSubscription _cloudAppliedSub;  // last: the handler uses the members above
};

}  // namespace Vexa::Game::Managers
