// Keeps a copy of the player state in the cloud key-value save: mirrors the save bytes into
// "SaveBlob", "SaveVersion" and "SaveMeta", decides at launch and whenever new cloud values
// arrive whether to upload, apply the cloud copy or do nothing, and uploads a few seconds after
// the last local save and when the game goes to the background or quits.
#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "game/boot/CloudSaveCodec.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/tasks/CancellationToken.h"

class DB_ShopItem;

namespace Vexa::Game::Managers {

class CloudSaveManager final
    : public engine::Cloneable<CloudSaveManager, Core::Managers::SingletonManager<CloudSaveManager>> {
public:
    static constexpr std::string_view LOG_KEY = "CloudSaveManager";
    static constexpr std::string_view KEY_BLOB = "SaveBlob";
    static constexpr std::string_view KEY_VERSION = "SaveVersion";
    static constexpr std::string_view KEY_META = "SaveMeta";
    static constexpr std::string_view PREF_LAST_SYNCED = "cloudsave.lastSyncedCloudVersion";
    static constexpr std::string_view PREF_LOCAL_DIRTY = "cloudsave.localDirty";
    static constexpr std::string_view PREF_LOCAL_VERSION = "cloudsave.localVersion";
    static constexpr std::string_view PREF_USER_DISABLED = "cloudsave.userDisabled";

    enum class ESyncDecision { FirstInstall = 0, UploadLocal = 1, AutoApplyCloud = 2, Conflict = 3, NoOp = 4 };
    static std::string_view DecisionName(ESyncDecision decision);

    // Progress compared by prestige, then timeline, era and level.
    struct ProgressKey {
        int Prestige = 0;
        int Timeline = 0;
        int Era = 0;
        int Level = 0;
        int CompareTo(const ProgressKey& other) const;
    };

    // Scene values.
    float uploadDebounceSeconds = 3.f;
    float cloudReadyTimeoutSeconds = 5.f;

    // Raised after a cloud copy was applied while the game runs.
    static engine::Event<>& CloudDataApplied();

    // Start-up: the prompt triggers, then the cloud subsystem unless the player turned it off.
    engine::Routine DOInitialization() override;
    // Launch decision: waits a bounded time for the cloud values, then decides and applies.
    engine::Routine DOResolveCloudSync();

    void SetCloudSaveEnabled(bool on);
    // Writes the settings row's cloud switch and saves, only when the row exists and it changes.
    void PersistCloudSaveOn(bool on);
    bool IsSignedIn() const;
    bool IsCloudUsable() const { return IsSignedIn(); }

    ESyncDecision Evaluate() const;
    void ApplyDecision(ESyncDecision decision, bool runtime);
    void UploadNow();
    // False, logged and with nothing changed, when the cloud copy is empty or not valid save data.
    bool ApplyCloudBlob(bool runtime);

    // Debug options.
    ESyncDecision RunSyncCheck();
    void ForceDownload() { ApplyCloudBlob(true); }
    void ClearLocalSyncState();
    void WipeCloudSaveForTesting(bool alsoDeleteLocalFile);

    // State, for the debug panel and tests.
    bool IsInitialized() const { return initialized; }
    bool CloudEnabled() const { return cloudEnabled; }
    bool CloudValuesLoaded() const { return cloudValuesLoaded; }
    bool LaunchResolved() const { return launchResolved; }
    bool UploadPending() const { return debounceCts != nullptr; }

    // The current player state as the cloud meta describes it.
    static CloudMeta BuildMeta();
    static ProgressKey LocalProgressKey();
    // The cloud's version (0 when unset, below 0 or unreadable; held at the largest int).
    static int CloudVersion();
    // The version of the next cloud copy: one past the cloud's and the last synced one, whichever is
    // larger; at the largest int it stays there, so the copy is never taken for none.
    static int NextCloudVersion();

    bool operator==(const CloudSaveManager&) const = default;

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void InitializeCloudSubsystem();
    void TryAutoEnableByLogin();
    void MarkCloudValuesLoaded();
    // A copy applied here raises CloudDataApplied only while running, as any other apply.
    void ResolveConflict(bool runtime);
    void OnLocalSaveStarting();
    void OnLocalSave();
    void MarkClean();
    static std::optional<CloudMeta> ReadCloudMeta();
    // From "SaveMeta" when it parses and has progress, else none.
    static std::optional<ProgressKey> CloudProgressKey();
    void ScheduleUpload();
    void CancelDebounce();
    void FlushDirty();
    // The local save started fresh (none could be read) and the cloud holds no copy of it yet.
    bool LocalStartedFresh() const;
    void HandleOnLevelLoad(const Core::EventPayload* payload);
    bool TryShowPrompt();
    void SubscribePromptTriggers();
    void OnShopItemPurchasedPrompt(DB_ShopItem* _item);
    void UnsubscribeAll();

    engine::Transient<bool> initialized{false};
    engine::Transient<bool> cloudEnabled{false};
    engine::Transient<bool> cloudValuesLoaded{false};
    engine::Transient<bool> launchResolved{false};
    engine::Transient<int> pendingUploadVersion{-1};
    engine::Transient<int> pendingUploadLocalVersion{0};  // the local save count that upload carries
    engine::Transient<bool> applyingCloud{false};
    // The dirty mark set now was also written to disk (see OnLocalSaveStarting).
    engine::Transient<bool> dirtyMarkSaved{false};
    // The app is quitting: uploads are committed before the call returns.
    engine::Transient<bool> quitting{false};
    // An upload of this process was committed: the cloud copy is this state, fresh or not.
    engine::Transient<bool> uploadCommitted{false};
    // The settings file that holds the sync state was missing or unreadable beside a loaded save.
    engine::Transient<bool> syncStateLost{false};
    // The cloud copy holds rows this game's content does not have: never uploaded over.
    engine::Transient<bool> cloudCopyHeld{false};
    engine::Transient<std::unique_ptr<tasks::CancellationTokenSource>> debounceCts;

    // Last: the handlers use the members above.
    engine::ScopedSubscription _levelLoadListening, _purchaseSub, _saveSub, _saveStartingSub, _signedInSub,
        _signInFailedSub, _newValuesSub, _saveCompleteSub, _initCompleteSub, _loadCompleteSub;
};

}  // namespace Vexa::Game::Managers
