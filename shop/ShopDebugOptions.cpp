/*
 * Builds four options under one debug category: a text value that lists what the shop page shows,
 * and buttons that log that list, open the out-of-energy screen and clear purchases. Each lambda
 * looks up its screen hook or the ShopManager when it runs, so the options can be built before
 * either exists.
 */
#include "shop/ShopDebugOptions.h"

#include "core/LogSystem.h"
#include "shop/ShopManager.h"
#include "shop/ShopScreenHooks.h"

namespace Vexa::Game::Components::Shop {

namespace {

using Core::Utilities::LogSystem;

constexpr const char* kCategory = "Shop";
constexpr const char* kTag = "ShopDebug";

std::vector<std::string> DescribePage() {
    // The hook may be unset, for instance with no shop page; the result is then an empty list, so
    // both callers simply loop over nothing.
    const auto& describe = Screens::DescribeShopPage();
    return describe ? describe() : std::vector<std::string>{};
}

sdk::DebugOption Button(std::string name, std::function<void()> invoke) {
    return {kCategory, std::move(name), sdk::DebugOptionKind::Button, 0, {}, {}, std::move(invoke)};
}

}  // namespace

std::vector<sdk::DebugOption> BuildShopDebugOptions() {
    std::vector<sdk::DebugOption> options;
    options.push_back({kCategory,
                       "Shop Items",
                       sdk::DebugOptionKind::Value,
                       0,
                       [] {
                           std::string all;
                           // Joins the lines with "; " between them and none in front: "A" and "B"
                           // give "A; B".
                           for (const std::string& line : DescribePage()) all += (all.empty() ? "" : "; ") + line;
                           return all;
                       },
                       {},
                       {}});
    options.push_back(Button("Print Shop Items", [] {
        for (const std::string& line : DescribePage()) LogSystem::Log(kTag, line);
    }));
    // The out-of-energy screen has no opener in the game; this shows it.
    options.push_back(Button("Show Out Of Energy", [] {
        const auto& show = Screens::ShowOutOfEnergy();
        // One warning covers both cases: no hook is set, or the hook ran and reported that it
        // could not show the screen.
        if (!show || !show()) LogSystem::LogWarning(kTag, "UIScreenOutOfEnergy not found.");
    }));
    options.push_back(Button("Reset Item Purchases", [] {
        if (ShopManager* shop = ShopManager::Instance()) shop->ResetItemPurchases(nullptr);
        else LogSystem::LogWarning(kTag, "ShopManager instance not found!");
    }));
    return options;
}

}  // namespace Vexa::Game::Components::Shop
