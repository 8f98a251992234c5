// The blessings hub button: visible once the feature is unlocked, shows up to three blessing
// icons with their state and remaining levels, and opens the blessings popup.
#pragma once
#include <vector>

#include "core/EventListener.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIButton.h"

class DB_Blessings;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Popups::Blessings {

class BlessingsButton : public engine::Cloneable<BlessingsButton, Vexa::UI::Core::Components::Button::UIButton> {
public:
    struct BlessingIconSlot {
        engine::Ref<engine::GameObject> root, activeRoot, deactiveRoot;
        engine::Ref<engine::Text> remainingText;
        engine::Ref<engine::Image> icon;
        void Apply(const DB_Blessings* blessing) const;
        bool operator==(const BlessingIconSlot&) const = default;
    };

    BlessingsButton() : iconSlots(3) {}

    void Refresh();
    void RefreshVisibility();
    void RefreshIcons();
    void HandleOnClicked();

    std::vector<BlessingIconSlot> iconSlots;

    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const BlessingsButton&) const = default;

protected:
    void Init() override;

private:
    void AttachManager();
    void DetachManager();

    engine::ScopedSubscription _levelLoadListening, _clickSub, _changedSub;
};

}  // namespace Vexa::Game::UI::Popups::Blessings
