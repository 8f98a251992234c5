// One blessing in the blessings popup: icon, title, value, status, level and experience, the
// next level, and the free and paid activation buttons.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_Blessings;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Vexa::UI::Core::Components {
class UISlider;
}
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Popups::Blessings {

class UIBlessingCard : public engine::Cloneable<UIBlessingCard> {
public:
    void Setup(DB_Blessings* blessing);
    void Refresh();
    static std::string FormatValue(const DB_Blessings* blessing, float value);
    void RefreshActions(bool active);
    void HandleActivateFree();
    void HandleActivatePaid();

    DB_Blessings* Blessing() const { return blessing; }
    bool Busy() const { return busy; }

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> txtTitle, txtValue, txtStatus, txtLevel;
    engine::Ref<Vexa::UI::Core::Components::UISlider> xpSlider;
    engine::Ref<engine::Text> txtXp, txtNextLevel;
    engine::Ref<engine::GameObject> activeHighlight, paidContainer;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnActivatePaid;
    engine::Ref<engine::Text> txtPaidPrice;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnActivateFree;
    engine::Ref<engine::GameObject> remainingInfo;
    engine::Ref<engine::Text> txtRemainingLevels;

    bool operator==(const UIBlessingCard&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Transient<DB_Blessings*> blessing{nullptr};
    engine::Transient<bool> busy{false};
    // The paid price last written to txtPaidPrice; -1 while none is shown.
    engine::Transient<std::int32_t> shownPaidPrice{-1};
    engine::ScopedSubscription _freeSub, _paidSub;
};

}  // namespace Vexa::Game::UI::Popups::Blessings
