// One tutorial step: ties the step to its Tutorial row, decides whether it is due at the player's
// position, shows it after an optional delay and marks the row completed when the step's own show
// ends. The hooks below stage the main screen around a step; the groups' animations and buttons
// call them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

class DB_Tutorial;

namespace tabledb {
class Table;
}

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Vexa::Game::UI::Tutorial {

class TutorialCondition : public engine::Behaviour {
public:
    static constexpr const char* LOG_KEY = "TutorialCondition";
    // Any step shown (false) or completed (true), with its id, as the step's log line says.
    inline static engine::Event<const std::string&, bool> StepChanged;

    // Row lookup and state.
    DB_Tutorial* GetTutorialEntityByTutorialId() const;
    DB_Tutorial* GetTutorialEntity() const;
    bool IsCompleted() const;
    bool IsPermanent() const;
    bool IsCompletedIndexBased() const;
    bool IsPermanentIndexBased() const;
    void MarkCompletedIndexBased();
    // Logs the step shown and tells StepChanged.
    void ReportShown() const;
    bool DontHideAtComplete() const { return dontHideAtComplete; }
    std::string GetTutorialId() const;
    // Sets the row's isCompleted and sends "tutorial_complete"; does not save.
    void MarkTutorialAsCompleted();
    void ForceComplete() { MarkTutorialAsCompleted(); }
    void SaveDatabase();

    // Show rules.
    bool WouldShowForCurrentState(const DB_Era* currentEra, const DB_LevelPrefab* currentLevelPrefab) const;
    bool WouldShowIndexBased(const DB_Era* currentEra) const;
    bool CheckAndShow(const DB_Era* currentEra, const DB_LevelPrefab* currentLevelPrefab);
    void ShowTutorialInternal();
    // A delayed show is waiting.
    bool IsShowScheduled() const { return static_cast<bool>(showRoutine); }

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Idle() = 0;

    // Fakes of the main screen's buttons, faded in and out.
    enum class eFakeElement {
        PlayerEquipmentBar,
        EraUpgradesButton,
        SkillsButton,
        FundsButton,
        EventButton,
        GearButton,
        ShopButton,
        PrestigeButton,
        Count
    };
    void SetFakeAlpha(eFakeElement _element, bool _visible, bool _withFeedback);
#define VEXA_TUTORIAL_FAKE(E)                                                              \
    void SetFake##E##Alpha(bool _visible, bool _withFeedback) {                            \
        SetFakeAlpha(eFakeElement::E, _visible, _withFeedback);                            \
    }                                                                                      \
    void SetFake##E##AlphaVisible() { SetFakeAlpha(eFakeElement::E, true, true); }         \
    void SetFake##E##AlphaHidden() { SetFakeAlpha(eFakeElement::E, false, true); }         \
    void SetFake##E##AlphaVisibleInstant() { SetFakeAlpha(eFakeElement::E, true, false); } \
    void SetFake##E##AlphaHiddenInstant() { SetFakeAlpha(eFakeElement::E, false, false); }
    VEXA_TUTORIAL_FAKE(PlayerEquipmentBar)
    VEXA_TUTORIAL_FAKE(EraUpgradesButton)
    VEXA_TUTORIAL_FAKE(SkillsButton)
    VEXA_TUTORIAL_FAKE(FundsButton)
    VEXA_TUTORIAL_FAKE(EventButton)
    VEXA_TUTORIAL_FAKE(GearButton)
    VEXA_TUTORIAL_FAKE(ShopButton)
    VEXA_TUTORIAL_FAKE(PrestigeButton)
#undef VEXA_TUTORIAL_FAKE

    // The real buttons, attention animations and main-screen parts.
    void SetRealEraUpgradesButtonActive(bool _active);
    void SetRealPrestigeButtonActive(bool _active);
    void SetRealFundsButtonActive(bool _active);
    void SetRealShopButtonActive(bool _active);
    void PlayFbSqueezeEraUpgradeBtn();
    void PlayFbSqueezePrestigeBtn();
    void PlayFbSqueezeSkillsBtn();
    void PlayFbSqueezeFundsBtn();
    void PlayFbSqueezeShopBtn();
    void SetMainPlayButtonActive(bool _active);
    void SetMainCenterActive(bool _active);
    void SetMainHeaderActive(bool _active);
    void SetMainFooterActive(bool _active);
    void SetMainPaginationButtonsActive(bool _active);
    static void SetTutorialTargetActive(engine::GameObject* _target, bool _active);
    void ShowEraOfferPopupElement(bool _withFeedbacks);
    void ShowEraOfferButtonElement(bool _withFeedbacks);
    static void ShowTutorialTargetElement(engine::GameObject* _target, bool _withFeedbacks);
    void ShowBackground();
    void HideBackground();
    void EnableFundsFeature();
    void TriggerReviewUsPopup();

    // Frame-stepped fade of a canvas group; runs _onComplete at the end (at once without a group).
    static engine::Routine LerpCanvasGroupAlpha(engine::CanvasGroup* _canvasGroup, float _targetAlpha, float _duration,
                                                std::function<void()> _onComplete);

    // Scene values.
    DB_Era_RefC era;
    DB_LevelPrefab_RefC levelPrefab;
    std::string tutorialName;
    float showDelay = 0.f;
    bool saveOnAnimationComplete = false;
    bool dontHideAtComplete = false;
    bool useIndexBasedCheck = false;
    int eraIndex = -1;
    int levelIndex = -1;
    std::string tutorialId;

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void OnTutorialShowScheduled() {}
    // Runs between the delay and the show; here it ends at once.
    virtual engine::Routine AfterShowDelayBeforeShow();
    // The base teardown: unregisters and stops the show and fade routines.
    void TeardownCondition();
    void RegisterToManager();
    void UnregisterFromManager();

private:
    engine::Routine ShowAfterDelay();
    DB_Tutorial* StepRow() const;
    // By name alone without an era.
    DB_Tutorial* FindRow(const std::string& name, const DB_Era* stepEra, const DB_LevelPrefab* stepLevel) const;
    // The row last found, at its place in the table then, and what it was found for.
    struct FoundRow {
        const tabledb::Table* table = nullptr;
        int count = 0, index = 0;
        DB_Tutorial* row = nullptr;
        const DB_Era* era = nullptr;
        const DB_LevelPrefab* level = nullptr;
        std::uint64_t indexAt = 0;  // the database's index changes as it was last confirmed
    };
    mutable FoundRow foundRow;
    // The step's era and level rows, as looked up at a count of the database's index changes:
    // the same ids at the same count find the same rows.
    struct StepRows {
        bool valid = false;
        std::uint64_t at = 0;
        tabledb::RowId era, level;
        DB_Era* eraRow = nullptr;
        DB_LevelPrefab* levelRow = nullptr;
    };
    mutable StepRows stepRows;

    engine::Coroutine showRoutine{};
    engine::Coroutine fadeRoutines[static_cast<int>(eFakeElement::Count)]{};
    bool registered = false;
};

}  // namespace Vexa::Game::UI::Tutorial
