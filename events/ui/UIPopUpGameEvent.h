// The game event popup: one tier at a time with its difficulty, rewards and recommended DPS, the
// tickets and the next regenerated one, and the actions Challenge, Quick Win, Sweep and a
// rewarded-ad ticket. Also the small popup listing what a quick win or sweep paid.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TimeSpan.h"
#include "ui/framework/CountdownText.h"
#include "ui/framework/UIPopup.h"

// Both are global types, so these declarations must stay outside the namespaces below; pointers
// are all this header needs of them.
class DB_EventReward;
class DB_GameEvent;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Vexa::Game::UI {
class UIRewardedAdChecker;
}

namespace Vexa::Game::UI::Popups::GameEvent {

class UIEventRewardList;

// The selection is kept as an event pointer plus a tier index, and everything drawn from it is
// gathered in one PopupViewState. After a change to either, the view has to be refreshed, since
// the stored state does not follow them by itself.
class UIPopUpGameEvent : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpGameEvent> {
public:
    using UIButton = Vexa::UI::Core::Components::Button::UIButton;
    static constexpr const char* SweepPreviousRewardsText = "Sweep Previous Rewards";
    static constexpr const char* SweepText = "Sweep";

    // What the popup shows for one selection; rebuilt on every refresh.
    struct PopupViewState {
        int SelectedIndex = 0;
        // Every flag here starts false, so a default-constructed state offers no action and no
        // navigation.
        bool CanQuickWin = false, CanSweepPrevious = false, IsOnLatestSelectableTier = false, CanChallenge = false;
        bool CanNavigatePrevious = false, CanNavigateNext = false;
        int DisplayDifficulty = 0;
        bool HasTicket = false, MeetsMinDamage = false, MeetsRecommendedDps = false;
        std::string RecommendedDpsText;
        // Raw pointers: copying the state copies the list but not the rewards, and destroying it
        // frees none of them.
        std::vector<DB_EventReward*> Rewards;
    };

    void Open(DB_GameEvent* gameEvent, int returnPageIndex);
    void RefreshAfterTierChange(DB_GameEvent* gameEvent);
    void ResetSelectedIndexToLatestTier();
    void RefreshView(bool animateRewards);
    // Static, with the event and index passed in, so the result cannot depend on the popup's own
    // fields unless a caller hands them over.
    static PopupViewState BuildViewState(const DB_GameEvent* gameEvent, int selectedIndex);
    static std::string FormatRemainingTime(engine::TimeSpan duration);

    void OnPreviousDifficultyClicked();
    void OnNextDifficultyClicked();
    void OnQuickWinClicked();
    void OnSweepPreviousClicked();
    void OnChallengeClicked();
    void OnRewardedTicketClicked();

    // Refreshes without assigning an event, so RefreshView can be reached while _activeEvent still
    // has its initial null.
    void Initialize() override { RefreshView(false); }
    DB_GameEvent* ActiveEvent() const { return _activeEvent; }
    int SelectedIndex() const { return _selectedIndex; }
    int ReturnPageIndex() const { return _returnPageIndex; }

    // Authored values.
    engine::Ref<engine::Image> eventIcon;
    engine::Ref<engine::Text> eventTitleText;
    engine::Ref<engine::Text> difficultyText;
    engine::Ref<UIButton> previousDifficultyButton;
    engine::Ref<UIButton> nextDifficultyButton;
    engine::Ref<UIEventRewardList> rewardList;
    engine::Ref<engine::Text> ticketCountText;
    engine::Ref<engine::GameObject> ticketAreaRoot;
    engine::Ref<engine::GameObject> remainingTimeArea;
    engine::Ref<engine::Text> remainingTimeText;
    engine::Ref<engine::Text> recommendedDPSText;
    // Components are red, green, blue and alpha: opaque white by default here, and opaque red for
    // the insufficient case below.
    glm::vec4 recommendedDpsSufficientColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 recommendedDpsInsufficientColor{1.f, 0.f, 0.f, 1.f};
    engine::Ref<UIButton> quickWinButton;
    engine::Ref<UIButton> sweepPreviousButton;
    engine::Ref<UIButton> challengeButton;
    engine::Ref<engine::Text> sweepPreviousButtonText;
    engine::Ref<UIButton> rewardedTicketButton;
    engine::Ref<Vexa::Game::UI::UIRewardedAdChecker> rewardedAdChecker;
    engine::Ref<engine::Text> txtRewardedDailyLimit;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void OnShowStart() override;

private:
    void ApplyTicketLayout();
    void UpdateRemainingTime();
    void ShowEarnedRewards(int tierIndex);
    void Subscribe();
    void Unsubscribe();
    void Bind();
    void Unbind();

    // Raw pointer that this class does not free; code that reads it must allow for null.
    DB_GameEvent* _activeEvent = nullptr;
    int _returnPageIndex = 0;
    int _selectedIndex = 0;
    // A default _viewState has the same values as one with nothing to offer, so its contents alone
    // cannot tell whether it was ever built.
    bool _hasViewState = false;
    PopupViewState _viewState;
    bool _shouldUpdateRemainingTime = false;
    Vexa::UI::Core::Components::CountdownText remainingCountdown;

    // The handles are members so that they outlive the method that connects them; a handle kept in
    // a local variable would be gone at the end of that method.
    std::vector<engine::ScopedSubscription> _clicks;
    engine::ScopedSubscription _addSub, _spendSub, _setSub;
    engine::ScopedSubscription _loadoutSub;
    // Two flags, so the loadout subscription can be in place while the other three are not, or the
    // reverse. Each flag has to change together with the handles it stands for.
    bool _subscribed = false, _loadoutSubscribed = false;
};

// What a quick win or sweep paid.
class UIPopUpGameEventRewards : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpGameEventRewards> {
public:
    void ShowRewards(const std::vector<DB_EventReward*>& rewards, bool animate);
    void Initialize() override;

    engine::Ref<UIEventRewardList> rewardList;
};

}  // namespace Vexa::Game::UI::Popups::GameEvent
