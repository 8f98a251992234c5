// The stages page's anvil: each press crafts one copy of the current anvil weapon for the
// anvil's next craft cost, and the weapon flies into the slot bar. Shows the anvil level, the
// crafts done on the current anvil as text and slider, the cost or the max marker, the current
// and next weapon frames and a background by anvil level. The counts live in the anvil rows.
#pragma once
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "ui/framework/UIButton.h"

class DB_Anvil;
class DB_AnvilCraftCosts;
class DB_AnvilWeaponRarity;
class DB_CurrencyBalance;
class DB_Era;

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components {
class UISlider;
}
namespace Vexa::Game::UI::Frames {
class UIFrameWeapon;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

class UIButtonAnvil : public engine::Cloneable<UIButtonAnvil, Vexa::UI::Core::Components::Button::UIButton> {
public:
    enum class eDisableReason { None = 0, MaxLevel = 1, NotEnoughCurrency = 2 };

    // The full refresh: frames, texts, slider, look, background; tells the weapon gates the level.
    void Setup(bool _animateSlider);
    // Click sound and haptic, then the click event; the click animation plays only on a craft.
    void Press() override;
    void Craft();
    // The prestige rebuild's count-down of the slider, crafts, level and cost to the first anvil
    // over the duration; any later slider animation ends it. The rebuild refreshes the button after.
    tasks::Task<> DOPrestigeResetAnimationAsync(float _duration, tasks::CancellationToken _token);

    // Derived values, read fresh on every use.
    static DB_Era* CurrentEra();
    static int CurrentAnvilLevel();
    static DB_Anvil* CurrentAnvil();
    static DB_Anvil* NextAnvil();
    static DB_AnvilCraftCosts* NextCraftCost();
    static bool IsMaxLevel();

    // Scene references.
    engine::Ref<engine::Text> txtLevel, txtCost, txtMax, txtCraftInfo;
    engine::Ref<engine::Image> imgCurrency, imgShine, imgUpgrade, imgAnvilBg, imgNextWeaponArrow;
    engine::Ref<engine::Image> imgEnabledBackground, imgDisabledBackground;
    engine::Ref<engine::GameObject> btnEnabled, btnDisabled;
    engine::Ref<Vexa::UI::Core::Components::UISlider> slider;
    engine::Ref<engine::Image> sliderFillArea;
    engine::Ref<engine::Transform> currentWeaponContainer, currentWeaponContainerBig, nextWeaponContainer;

    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const UIButtonAnvil&) const = default;

private:
    void UpdateElements(bool _animateSlider);
    void UpdateAnvilSlider(bool _animate);
    void UpdateAnvilBgSprite();
    void SpawnWeaponFrames();
    void DisableUpgrade(eDisableReason _reason);
    void EnableUpgrade();
    void StopSliderAnimation();
    engine::Routine DOAsyncIncreaseAnvilSliderValue(float _target);
    engine::Routine AnimateSliderToFullThenSetup(int _previousAmount, int _previousCount,
                                                 DB_AnvilWeaponRarity* _previousRarity);
    void EndFillToFull();
    void TintFill(const DB_AnvilWeaponRarity* _rarity);

    // What the button made and runs: a copy makes and runs its own.
    engine::Transient<engine::Ref<Frames::UIFrameWeapon>> spawnedCurrentWeaponFrame, spawnedCurrentWeaponFrameBig,
        spawnedNextWeaponFrame;
    engine::Transient<bool> isCraftInducedLevelUp{false};
    engine::Transient<bool> fillToFullRunning{false};
    engine::Transient<engine::Coroutine> sliderAnimation;
    // Counts the slider's animations; a reset animation runs while it stays its own.
    engine::Transient<int> sliderAnimationGeneration{0};
    engine::ScopedSubscription _clickSubscription;
    engine::ScopedSubscription _addSubscription, _spendSubscription, _levelUpSubscription;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
