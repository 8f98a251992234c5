// The stages page's economy controls pressed on a saved game through the event system: the
// anvil craft, the incremental stat buttons, and each of them with too little money.
#include <algorithm>
#include <functional>
#include <vector>

#include "data/core/DB_Currency.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilCraftCosts.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_IncrementalCostValue.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_Era.h"
#include "game/inventory/IncrementalManager.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/inventory/WeaponSlotUI.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "game/testing/BonusesFixture.h"
#include "ui/flow/upgrades/UIFrameWeapon.h"
#include "ui/flow/bonuses/UIButtonIncrementalProperty.h"
#include "ui/pages/stages/UIButtonAnvil.h"

namespace bonuses_testing {
namespace {

using Vexa::Game::Components::StatsIncremental::IncrementalManager;
using Vexa::Game::Managers::WeaponOperationManager;
using Vexa::Game::UI::Frames::UIFrameWeapon;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIButtonAnvil;

int InventoryCount(const DB_Weapons* weapon) {
    int count = 0;
    DB_PlayerWeaponInventory::ForEachEntity([&](DB_PlayerWeaponInventory* row) {
        if (row->Weapon() != nullptr && row->Weapon()->Equals(weapon)) ++count;
    });
    return count;
}

bool QueueIdle() {
    const WeaponOperationManager* queue = WeaponOperationManager::Instance();
    return queue != nullptr && !queue->HasPendingOperations() && queue->ActiveFlyingCount() == 0;
}

std::string TextOf(engine::Transform* t) { return t ? t->GetComponent<engine::Text>()->text() : std::string("<none>"); }

class StagesEconomy : public BonusesFixture {};

// The frame the rarity's template gave the container, or null.
const UIFrameWeapon* FrameIn(engine::Transform* container) {
    if (container == nullptr || container->childCount() == 0) return nullptr;
    return container->GetChild(container->childCount() - 1)->GetComponent<UIFrameWeapon>();
}

TEST_F(StagesEconomy, AnvilButtonShowsTheCurrentAndNextWeaponsInTheirRarityFrames) {
    DB_Anvil* anvil = UIButtonAnvil::CurrentAnvil();
    ASSERT_NE(anvil, nullptr);
    const UIFrameWeapon* current = FrameIn(Stages("ButtonAnvil/Container/CurrentWeapon"));
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(anvil->Equals(current->Entity()));
    ASSERT_TRUE(current->imgIcon);
    ASSERT_NE(anvil->Weapon()->DefaultIcon(), nullptr);
    EXPECT_EQ(current->imgIcon->sprite(), anvil->Weapon()->DefaultIcon());
    const UIFrameWeapon* big = FrameIn(Stages("ButtonAnvil/Container/CurrentWeaponBig"));
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(anvil->Equals(big->Entity()));
}

TEST_F(StagesEconomy, AnvilCraftPutsTheWeaponInTheSlotBarAndTheSave) {
    DB_Anvil* anvil = UIButtonAnvil::CurrentAnvil();
    ASSERT_NE(anvil, nullptr);
    DB_Weapons* weapon = anvil->Weapon();
    DB_AnvilCraftCosts* cost = UIButtonAnvil::NextCraftCost();
    ASSERT_NE(cost, nullptr);
    SetBalance(cost->Currency(), cost->Cost() + 7);
    ASSERT_TRUE(StepUntil(QueueIdle));
    const int crafted = anvil->CraftedAmount();
    const int before = InventoryCount(weapon);
    const int slotsBefore = WeaponOperationManager::GetCurrentFilledSlotCount();

    TapStages("ButtonAnvil");
    ASSERT_TRUE(StepUntil(QueueIdle));

    EXPECT_EQ(Balance(cost->Currency()), 7);
    EXPECT_EQ(anvil->CraftedAmount(), crafted + 1);
    EXPECT_EQ(TextOf(Stages("ButtonAnvil/Container/CraftInfo")),
              std::to_string(crafted + 1) + "/" + std::to_string(anvil->CraftCosts().size()));
    // The new copy is in the bar unless it made a third and merged into the next weapon.
    const int after = InventoryCount(weapon);
    EXPECT_TRUE(after == before + 1 || after == before - 2) << before << " -> " << after;
    if (after == before + 1) {
        EXPECT_EQ(WeaponOperationManager::GetCurrentFilledSlotCount(), slotsBefore + 1);
    }

    // Rows are made anew by the restart: they are looked up again by name.
    const std::string weaponName = weapon->name(), anvilName = anvil->name(), currencyName = cost->Currency()->name();
    RestartGame();
    EXPECT_EQ(InventoryCount(DB_Weapons::GetEntity(std::string_view(weaponName))), after);
    EXPECT_EQ(DB_Anvil::GetEntity(std::string_view(anvilName))->CraftedAmount(), crafted + 1);
    EXPECT_EQ(Balance(DB_Currency::GetEntity(std::string_view(currencyName))), 7);
}

TEST_F(StagesEconomy, AnvilWithOneLessThanTheCostShowsTheToastAndSpendsNothing) {
    DB_Anvil* anvil = UIButtonAnvil::CurrentAnvil();
    DB_AnvilCraftCosts* cost = UIButtonAnvil::NextCraftCost();
    ASSERT_NE(cost, nullptr);
    SetBalance(cost->Currency(), cost->Cost() - 1);
    ASSERT_TRUE(StepUntil(QueueIdle));
    const int crafted = anvil->CraftedAmount();
    const int slots = WeaponOperationManager::GetCurrentFilledSlotCount();

    TapStages("ButtonAnvil");
    h.Step(10);

    EXPECT_TRUE(MoneyToastShown());
    EXPECT_EQ(Balance(cost->Currency()), cost->Cost() - 1);
    EXPECT_EQ(anvil->CraftedAmount(), crafted);
    EXPECT_FALSE(WeaponOperationManager::Instance()->HasPendingOperations());
    EXPECT_EQ(WeaponOperationManager::GetCurrentFilledSlotCount(), slots);
}

// Without a craft queue the weapon could not reach the bar: the craft is refused before the
// money is taken or the craft counted.
// Quick crafts onto two copies of the anvil's weapon: the third icon is aimed while four rows are
// filled and one icon is on its way, at slot 5, past the bar's five slots; the other two then
// merge before it leaves the centre. It flies into a slot the merge emptied, no warning is
// logged, and every weapon of the bar ends in the slot that shows it.
TEST_F(StagesEconomy, ACraftAimedPastTheBarBeforeAMergeLandsInTheSlotTheMergeEmptied) {
    using Vexa::Game::Managers::WeaponSlotManager;
    DB_Anvil* anvil = UIButtonAnvil::CurrentAnvil();
    ASSERT_NE(anvil, nullptr);
    ASSERT_GE(static_cast<int>(anvil->CraftCosts().size()) - anvil->CraftedAmount(), 3);
    DB_Weapons* weapon = anvil->Weapon();
    const DB_Weapons* other = nullptr;
    for (DB_Anvil* rung : UIButtonAnvil::CurrentEra()->Anvil())
        if (rung->Weapon() != nullptr && !rung->Weapon()->Equals(weapon)) other = rung->Weapon();
    ASSERT_NE(other, nullptr);
    SetBalance(UIButtonAnvil::NextCraftCost()->Currency(), 1'000'000'000);
    ASSERT_TRUE(StepUntil(QueueIdle));
    while (DB_PlayerWeaponInventory::CountEntities() < 6) DB_PlayerWeaponInventory::NewEntity();
    for (int i = 0; i < DB_PlayerWeaponInventory::CountEntities(); ++i)
        DB_PlayerWeaponInventory::GetEntity(i)->SetWeapon(i == 0   ? const_cast<DB_Weapons*>(other)
                                                          : i <= 2 ? weapon
                                                                   : nullptr);
    WeaponSlotManager* bar = WeaponSlotManager::Instance();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->SlotCount(), 5);
    bar->RefreshAllSlots();
    WeaponOperationManager* queue = WeaponOperationManager::Instance();
    std::vector<int> landedIn;
    queue->ActionWeaponLanded.Subscribe([&](DB_Weapons*, int slot) { landedIn.push_back(slot); });
    log.lines.clear();

    TapStages("ButtonAnvil");  // aimed at slot 3
    h.StepSeconds(0.5f);
    TapStages("ButtonAnvil");  // at slot 4
    ASSERT_TRUE(StepUntil([] { return DB_PlayerWeaponInventory::GetEntity(3)->Weapon() != nullptr; }));
    TapStages("ButtonAnvil");  // four filled and one in the air: slot 5
    ASSERT_EQ(queue->FlyingIcons().size(), 3u);
    EXPECT_EQ(queue->FlyingIcons().back()->CurrentTargetSlot(), 5);
    ASSERT_TRUE(StepUntil(QueueIdle));
    ASSERT_TRUE(StepUntil([] { return !WeaponOperationManager::Instance()->IsMergeChainInProgress(); }));
    h.Step(5);

    ASSERT_EQ(landedIn.size(), 3u);
    EXPECT_LT(landedIn[2], bar->SlotCount()) << "the third icon found no slot in the bar";
    for (const std::string& line : log.lines) EXPECT_TRUE(line.find("UI not found") == std::string::npos) << line;
    // Two copies and the first new one merged: slot 0, the merged weapon and the other two.
    EXPECT_EQ(WeaponOperationManager::GetCurrentFilledSlotCount(), 4);
    for (int i = 0; i < bar->SlotCount(); ++i) {
        SCOPED_TRACE(i);
        const DB_Weapons* held = DB_PlayerWeaponInventory::GetEntity(i)->Weapon();
        const auto* widget = bar->GetSlotByIndex(i);
        EXPECT_EQ(widget->DisplayedWeapon(), held);
        EXPECT_EQ(widget->ImgParent()->childCount(), held != nullptr ? 1 : 0);
    }
}

TEST_F(StagesEconomy, ACraftThatCannotBeQueuedSpendsNothing) {
    DB_Anvil* anvil = UIButtonAnvil::CurrentAnvil();
    DB_AnvilCraftCosts* cost = UIButtonAnvil::NextCraftCost();
    ASSERT_NE(cost, nullptr);
    SetBalance(cost->Currency(), cost->Cost() * 3);
    ASSERT_TRUE(StepUntil(QueueIdle));
    const int crafted = anvil->CraftedAmount();
    engine::DestroyImmediate(WeaponOperationManager::Instance()->gameObject());
    h.Step(2);

    TapStages("ButtonAnvil");
    h.Step(10);

    EXPECT_EQ(Balance(cost->Currency()), cost->Cost() * 3);
    EXPECT_EQ(anvil->CraftedAmount(), crafted);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.find("Cannot queue craft operation.") != std::string::npos;
    }));
}

// The icon a stages-page upgrade button shows its price's currency with.
const engine::Image* CurrencyIconOf(engine::Transform* button) {
    using Vexa::Game::UI::Components::Upgrade::UIButtonIncrementalProperty;
    if (button == nullptr) return nullptr;
    if (const auto* anvil = button->GetComponent<UIButtonAnvil>()) return anvil->imgCurrency.get();
    if (const auto* stat = button->GetComponent<UIButtonIncrementalProperty>()) return stat->imgCurrency.get();
    return nullptr;
}

// The last purchase of each stages-page upgrade button leaves it at its top: the max marker in
// the price's place, and neither the price nor the price's currency icon beside it.
TEST_F(StagesEconomy, TheLastPurchaseOfEachUpgradeButtonLeavesNoPriceOrCurrencyIcon) {
    struct Case {
        const char* button;
        const char* marker;  // the max marker's child
        std::function<DB_Currency*()> toLastPurchase;
    };
    const auto incremental = [](const char* name) {
        return [name]() -> DB_Currency* {
            DB_IncrementalProperty* property = DB_IncrementalProperty::GetEntity(std::string_view(name));
            DB_Incremental* track = property ? IncrementalManager::Instance()->GetIncrementalTable(property) : nullptr;
            if (track == nullptr || track->TableCostValue().size() < 2) return nullptr;
            const int last = static_cast<int>(track->TableCostValue().size()) - 2;
            track->SetCurrentLevel(last);
            return track->TableCostValue().at(static_cast<size_t>(last + 1))->Currency();
        };
    };
    const std::vector<Case> cases{
        {"ButtonAnvil", "Max",
         []() -> DB_Currency* {
             const std::vector<DB_Anvil*> anvils = UIButtonAnvil::CurrentEra()->Anvil();
             for (DB_Anvil* anvil : anvils) anvil->SetCraftedAmount(static_cast<int>(anvil->CraftCosts().size()));
             anvils.back()->SetCraftedAmount(static_cast<int>(anvils.back()->CraftCosts().size()) - 1);
             DB_AnvilCraftCosts* cost = UIButtonAnvil::NextCraftCost();
             return cost ? cost->Currency() : nullptr;
         }},
        {"ButtonIncremental_Income", "ComingSoon", incremental("Income")},
        {"ButtonIncremental_WaterJetXP", "ComingSoon", incremental("WaterJetXP")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        DB_Currency* currency = c.toLastPurchase();
        ASSERT_NE(currency, nullptr);
        SetBalance(currency, 1'000'000'000'000);
        ASSERT_TRUE(StepUntil(QueueIdle));
        TapStages(c.button);
        ASSERT_TRUE(StepUntil(QueueIdle));
        h.StepSeconds(0.5f);
        const auto shown = [&](const char* part) {
            engine::Transform* t = Stages(std::string(c.button) + "/Container/" + part);
            return t != nullptr && t->gameObject()->activeInHierarchy();
        };
        EXPECT_TRUE(shown(c.marker));
        EXPECT_FALSE(shown("Cost"));
        const engine::Image* icon = CurrencyIconOf(Stages(c.button));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->gameObject()->activeInHierarchy()) << "a currency icon with no price beside it";
    }
}

// A price whose currency has no wallet row cannot be paid, even at 0: every purchase button of
// the stages page shows the money toast, moves nothing and leaves the wallet alone.
TEST_F(StagesEconomy, APriceOfZeroWithoutItsWalletRowIsRefusedByEveryUpgradeButton) {
    DB_Currency* rowless = DB_Currency::E_AdWatch();
    ASSERT_NE(rowless, nullptr);
    ASSERT_EQ(Vexa::Game::Managers::WalletManager::Instance()->GetBalance(rowless), nullptr);
    struct Case {
        std::string button;
        std::function<int()> level;         // what a purchase moves
        std::function<void()> priceAtZero;  // the next price set to 0 in the row-less currency
    };
    const auto track = [](const char* name) {
        return IncrementalManager::Instance()->GetIncrementalTable(
            DB_IncrementalProperty::GetEntity(std::string_view(name)));
    };
    const auto incremental = [&](const char* name) {
        return Case{std::string("ButtonIncremental_") + name, [=] { return track(name)->CurrentLevel(); },
                    [=] {
                        DB_Incremental* t = track(name);
                        DB_IncrementalCostValue* next =
                            t->TableCostValue().at(static_cast<size_t>(t->CurrentLevel() + 1));
                        next->SetCost(0);
                        next->SetCurrency(rowless);
                    }};
    };
    const std::vector<Case> cases{
        {"ButtonAnvil", [] { return UIButtonAnvil::CurrentAnvil()->CraftedAmount(); },
         [=] {
             DB_AnvilCraftCosts* cost = UIButtonAnvil::NextCraftCost();
             cost->SetCost(0);
             cost->SetCurrency(rowless);
         }},
        incremental("Income"),
        incremental("WaterJetXP"),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(StepUntil(QueueIdle));
        h.StepSeconds(5.f);
        ASSERT_FALSE(MoneyToastShown());
        c.priceAtZero();
        const int before = c.level();

        TapStages(c.button);
        h.Step(10);

        EXPECT_TRUE(MoneyToastShown());
        EXPECT_EQ(c.level(), before);
        EXPECT_FALSE(WeaponOperationManager::Instance()->HasPendingOperations());
    }
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.find("The next craft's currency AdWatch has no wallet row.") != std::string::npos;
    }));
}

struct IncrementalCase {
    const char* property;
};

class IncrementalButtons : public StagesEconomy, public ::testing::WithParamInterface<IncrementalCase> {};

// Each press moves the level one step along the era's track and the price to the next row.
TEST_P(IncrementalButtons, APressBuysTheNextLevelAtTheTracksPrice) {
    DB_IncrementalProperty* property = DB_IncrementalProperty::GetEntity(std::string_view(GetParam().property));
    ASSERT_NE(property, nullptr);
    DB_Incremental* track = IncrementalManager::Instance()->GetIncrementalTable(property);
    ASSERT_NE(track, nullptr);
    const std::vector<DB_IncrementalCostValue*> costs = track->TableCostValue();
    const std::string button = std::string("ButtonIncremental_") + GetParam().property;
    DB_Currency* currency = costs.at(1)->Currency();
    const int level = track->CurrentLevel();
    const std::int64_t price1 = costs.at(level + 1)->Cost();
    const std::int64_t price2 = costs.at(level + 2)->Cost();
    SetBalance(currency, price1 + price2 + 5);
    h.Step(2);
    EXPECT_EQ(TextOf(Stages(button + "/Container/Level")), "Lv." + std::to_string(level + 1));

    TapStages(button);
    EXPECT_EQ(track->CurrentLevel(), level + 1);
    EXPECT_EQ(Balance(currency), price2 + 5);
    EXPECT_EQ(TextOf(Stages(button + "/Container/Level")), "Lv." + std::to_string(level + 2));

    TapStages(button);
    EXPECT_EQ(track->CurrentLevel(), level + 2);
    EXPECT_EQ(Balance(currency), 5);

    // Too little for the third: the toast, and nothing moves.
    TapStages(button);
    h.Step(10);
    EXPECT_TRUE(MoneyToastShown());
    EXPECT_EQ(track->CurrentLevel(), level + 2);
    EXPECT_EQ(Balance(currency), 5);

    const std::string trackName = track->name();
    RestartGame();
    EXPECT_EQ(DB_Incremental::GetEntity(std::string_view(trackName))->CurrentLevel(), level + 2);
}

INSTANTIATE_TEST_SUITE_P(StagesPage, IncrementalButtons,
                         ::testing::Values(IncrementalCase{"Income"}, IncrementalCase{"WaterJetXP"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.property); });

}  // namespace
}  // namespace bonuses_testing
