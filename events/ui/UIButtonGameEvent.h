// The way into a game event from the main screen: a button bound to one event row showing its
// picture, title, frontier tier and tickets, locked until the event's unlock era; and the
// collection page that holds it.
#pragma once
#include <memory>

#include "platform/engine/Ref.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/widgets/UIPaginationPage.h"

class DB_Era;
class DB_GameEvent;
class DB_GameEvent_RefC;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

class UIButtonGameEvent : public engine::Cloneable<UIButtonGameEvent, Vexa::UI::Core::Components::Button::UIButton> {
public:
    using UIButton = Vexa::UI::Core::Components::Button::UIButton;

    void Setup(DB_GameEvent* gameEvent, int returnPageIndex);
    void RefreshFromDatabase();
    void ApplyUnlockState(bool isEraUnlocked);
    void OnClick() { TryEnterEvent(); }
    void TryEnterEvent();
    DB_GameEvent* Event() const;

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    // The button object itself does nothing; the unlocked content takes the presses.
    void Press() override {}

    // Authored values.
    std::shared_ptr<DB_GameEvent_RefC> eventRef;
    int returnPageIndex = 0;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> eventName;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> difficultyText;
    engine::Ref<engine::Text> ticketChancesLeftText;
    engine::Ref<engine::GameObject> lockedContent;
    engine::Ref<UIButton> unlockedContent;
    engine::Ref<engine::Text> unlockText;

    bool operator==(const UIButtonGameEvent&) const = default;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupHitArea();
    void LogStep(const char* step) const;

    engine::ScopedSubscription _clickId;
};

class UIPageCollection : public Vexa::UI::Core::Components::Pagination::UIPaginationPage {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void RefreshPageUnlockState();
    void OnclickButtonSettings();
    int GetCollectionPageIndex() const;
    bool IsActivePage() const;
    void OnClickBtnGiantHunt();

    // Authored values; no era means always unlocked.
    DB_Era* pageUnlockEra = nullptr;
    engine::Ref<engine::GameObject> lockedContent;
    engine::Ref<engine::GameObject> unlockedContent;
    engine::Ref<engine::Text> unlockedEraText;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
