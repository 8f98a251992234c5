// The shipped game booted headless on a fresh data folder, for the shop's stories: taps on the
// shop page's cards and the popups' buttons through the event system.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "game/testing/ShippedGame.h"
#include "platform/engine/testing/LogCapture.h"
#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/skills/DB_BlessingsSettings.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearChestDrop.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "shop/ShopActivations.h"
#include "shop/ShopManager.h"
#include "shop/ui/UIEnergyPackList.h"
#include "shop/ui/UIPopUpGearChestRewards.h"
#include "shop/ui/UIPopUpGearChestRewardsAnim.h"
#include "shop/ui/UIShopContentController.h"
#include "ui/pages/stages/UIPopUpEnergy.h"
#include "ui/flow/screens/UIScreenMain.h"

namespace shoptest {

using Vexa::Game::Components::Shop::ShopManager;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::UI::Screens::Main::UIScreenMain;
using Vexa::Game::UI::Screens::Shop::UIShopContentController;

inline constexpr int kBootFrames = 60 * 60;

using Vexa::Testing::InMainMenu;

class ShopFixture : public ::testing::Test {
protected:
    ShopFixture() = default;
    explicit ShopFixture(std::filesystem::path folder) : h(std::move(folder)) {}
    ~ShopFixture() override { engine::Application::SetIsPlaying(false); }

    void Boot() {
        Vexa::Testing::InstallShippedGame();
        ASSERT_TRUE(Vexa::Testing::BootShippedGame(h, InMainMenu, kBootFrames)) << "never reached the main menu";
    }

    // Drags a scroll view until the object lies inside its viewport, as a player does.
    void DragIntoView(engine::GameObject* object) {
        auto* scroll = object->GetComponentInParent<engine::ScrollRect>();
        if (scroll == nullptr || scroll->viewport() == nullptr) return;
        const auto bounds = [](engine::RectTransform* rect) {
            const auto corners = rect->GetWorldCorners();
            return std::pair{glm::vec2(corners[0]), glm::vec2(corners[2])};
        };
        auto* rect = static_cast<engine::RectTransform*>(object->transform());
        for (int drags = 0; drags < 8; ++drags) {
            const auto [viewLow, viewHigh] = bounds(scroll->viewport());
            const auto [low, high] = bounds(rect);
            if (low.y >= viewLow.y - 0.5f && high.y <= viewHigh.y + 0.5f) return;
            const glm::vec2 centre = (viewLow + viewHigh) * 0.5f;
            const float reach = (viewHigh.y - viewLow.y) * 0.4f;
            const float move = std::clamp(centre.y - (low.y + high.y) * 0.5f, -reach, reach);
            engine::Input::scripted().Drag(centre - glm::vec2(0.f, move * 0.5f), centre + glm::vec2(0.f, move * 0.5f),
                                           10);
            h.Step(12);
        }
    }

    // Taps the object at the centre of its rect, and steps until the tap is handled.
    void Tap(engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->activeInHierarchy()) << object->name() << " is not on screen";
        DragIntoView(object);
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(object->transform()));
        h.Step(3);
    }
    void TapPath(engine::Component* root, const std::string& path) {
        engine::Transform* found = root->transform()->Find(path);
        ASSERT_NE(found, nullptr) << path;
        Tap(found->gameObject());
    }

    // The page bar's stages button (its old name too), and the page's time to come in.
    void OpenStagesPage() {
        engine::Transform* screen = UIScreenMain::Instance()->transform();
        engine::Transform* stages = screen->Find("Container/ButtonPageStages");
        if (stages == nullptr) stages = screen->Find("Container/TabStages");
        ASSERT_NE(stages, nullptr);
        Tap(stages->gameObject());
        h.Step(30);
    }
    // The page bar's shop button (its old name too), then the page's content is up.
    void OpenShopPage() {
        engine::Transform* screen = UIScreenMain::Instance()->transform();
        engine::Transform* button = screen->Find("Container/ButtonPageShop");
        if (button == nullptr) button = screen->Find("Container/TabShop");
        ASSERT_NE(button, nullptr);
        Tap(button->gameObject());
        h.Step(30);
        ASSERT_NE(UIShopContentController::Find(), nullptr);
        ASSERT_TRUE(UIShopContentController::Find()->gameObject()->activeInHierarchy());
    }
    // Play pressed on the stages page with no energy: the energy popup is up; its pack list.
    void PlayWithoutEnergy(Vexa::Game::UI::Screens::Shop::UIEnergyPackList*& list) {
        list = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenStagesPage());
        SetBalance(DB_Currency::E_Energy(), 0);
        TapPath(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
        h.Step(30);
        auto* energy = Vexa::Game::UI::Popups::Energy::UIPopUpEnergy::Instance();
        ASSERT_TRUE(energy != nullptr && energy->IsVisible());
        list = energy->gameObject()->GetComponent<Vexa::Game::UI::Screens::Shop::UIEnergyPackList>();
        ASSERT_NE(list, nullptr);
    }
    // The player reaches the level the blessings unlock at, and it loads: the shop sells their card.
    void ReachTheBlessings() {
        const DB_BlessingsSettings* blessings = DB_BlessingsSettings::GetEntity(0);
        ASSERT_NE(blessings, nullptr);
        DB_PlayerProgress::E_Default()->SetActualLevelIndex(blessings->UnlockActualLevel());
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
        h.Step(2);
    }
    void TapCard(const std::string& item) {
        engine::GameObject* card = UIShopContentController::Find()->GetShopItemGameObject(item);
        ASSERT_NE(card, nullptr) << item;
        Tap(card);
    }

    static std::int64_t Balance(DB_Currency* currency) {
        return WalletManager::Instance()->GetBalance(currency)->Amount();
    }
    static void SetBalance(DB_Currency* currency, std::int64_t amount) {
        WalletManager::Instance()->SetBalance(currency, amount);
    }
    static DB_ShopItem* Item(const char* name) { return DB_ShopItem::GetEntity(std::string_view(name)); }

    // The currencies a shop item puts in the wallet: its own currency, a chest's gear stones, the
    // VIP offer's Gold, and the same for each line of its bundle.
    static std::vector<DB_Currency*> WalletCurrenciesOf(DB_ShopItem* item) {
        std::vector<DB_Currency*> found;
        const auto add = [&](DB_ViewReward* reward) {
            DB_Currency* currency = dynamic_cast<DB_Currency*>(reward);
            if (const auto* chest = dynamic_cast<const DB_GearChest*>(reward)) {
                const auto drops = chest->GearChestDrop();
                if (std::any_of(drops.begin(), drops.end(), [](const DB_GearChestDrop* d) {
                        return d->DropType() == eGearChestDropType::GearStone;
                    }))
                    currency = DB_Currency::E_GearStone();
            }
            if (currency != nullptr && std::find(found.begin(), found.end(), currency) == found.end())
                found.push_back(currency);
        };
        add(item->Item());
        const auto* vip = Vexa::Game::Managers::VIPOfferManager::TryGetInstance();
        if (Vexa::Game::Components::Shop::ShopActivations::IsVIPOfferShopItem(item) && vip != nullptr &&
            vip->PurchasePaysGold())
            add(DB_Currency::E_Gold());
        if (const auto* bundle = dynamic_cast<const DB_ShopBundle*>(item->Item()))
            for (const DB_ShopBundleItem* line : bundle->ShopBundleItem())
                add(Vexa::Game::Components::Shop::ShopActivations::BundleLineReward(line));
        return found;
    }
    // Hides a chest's reveal and its summary when they are up.
    static void HideChestRewards() {
        for (Vexa::UI::Core::Components::Element::UIElement* popup :
             std::initializer_list<Vexa::UI::Core::Components::Element::UIElement*>{
                 Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewardsAnim::Instance(),
                 Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewards::Instance()})
            if (popup != nullptr && popup->IsVisible()) popup->Hide(false);
    }
    // Every wallet row's amount by its currency's name.
    static std::map<std::string, std::int64_t> Balances() {
        std::map<std::string, std::int64_t> amounts;
        DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* row) {
            if (row->Currency() != nullptr) amounts[row->Currency()->name()] = row->Amount();
        });
        return amounts;
    }

    // Runs `body` in a forked copy of the test, quiet, its failures not thrown and its data
    // folder kept for the parent; the child's exit status once it ends (`body` ends it with
    // std::_Exit), -1 when it did not exit.
    template <typename Body>
    int ExitOfAChild(Body&& body) {
        const pid_t child = ::fork();
        EXPECT_GE(child, 0);
        if (child < 0) return -1;
        if (child == 0) {
            engine::Debug::SetEchoToStderr(false);
            h.KeepDataFolder();
            ::testing::GTEST_FLAG(throw_on_failure) = false;
            body();
            std::_Exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
};

}  // namespace shoptest
