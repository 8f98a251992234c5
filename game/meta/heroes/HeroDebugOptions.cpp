/*
 * Builds the list of hero, pet and VIP options for the debug panel. Each option carries small
 * functions that look up their manager when the panel reads, edits or presses it, so the list
 * holds no manager pointers. Day counts typed into an edit option reach the matching button
 * through a shared integer. Problems such as an absent manager or balance row go to the log under
 * one tag.
 */
#include "game/meta/heroes/HeroDebugOptions.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_PetSettings.h"
#include "data/world/DB_Era.h"
#include "game/boot/WalletManager.h"
#include "game/meta/heroes/HeroManager.h"
#include "game/meta/pets/PetManager.h"
#include "game/meta/vip/VIPOfferManager.h"

namespace Vexa::Game::Components::Hero {

namespace {

using Core::Utilities::LogSystem;
using Managers::HeroManager;
using Managers::PetManager;
using Managers::VIPOfferManager;
using Managers::WalletManager;

constexpr const char* kTag = "HeroDebug";
constexpr std::int64_t kGoldPerGrant = 100000;
// These two amounts belong to the combined grant button; the single currency buttons add their own
// 5000.
constexpr std::int64_t kHeroCurrencyPerGrant = 200;

// The braces fill DebugOption by position: after the number come the getter, the setter and the
// press action. A button has only the last, a value only the first, and an edit the first two.
sdk::DebugOption Button(const char* category, std::string name, std::function<void()> invoke) {
    return {category, std::move(name), sdk::DebugOptionKind::Button, 0, {}, {}, std::move(invoke)};
}
sdk::DebugOption Value(const char* category, std::string name, std::function<std::string()> get) {
    return {category, std::move(name), sdk::DebugOptionKind::Value, 0, std::move(get), {}, {}};
}
// The integer is shared with the button that uses it. Each lambda holds its own shared_ptr, which
// keeps the number alive after the builder has returned.
sdk::DebugOption DaysEdit(const char* category, std::string name, std::shared_ptr<int> days) {
    return {category,
            std::move(name),
            sdk::DebugOptionKind::Edit,
            0,
            [days] { return std::to_string(*days); },
            [days](std::string_view text) {
                int value = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                // The whole text must be one positive int. "7" is taken; "7d" leaves a rest, " 7"
                // does not parse, "0" and "-3" are not positive, and a number too large for int
                // reports an error. A refused text leaves the old value in place.
                if (error != std::errc() || end != text.data() + text.size() || value <= 0) return false;
                *days = value;
                return true;
            },
            {}};
}

std::string Bool(bool value) { return value ? "true" : "false"; }

void AddHeroCurrency(DB_Currency* currency) {
    WalletManager* wallet = WalletManager::Instance();
    // The balance row is checked as well as the wallet and the currency, so a press that cannot
    // add anything leaves an error in the log.
    if (wallet == nullptr || currency == nullptr || wallet->GetBalance(currency) == nullptr) {
        LogSystem::LogError(kTag, "Hero currency cannot be added: wallet, currency or its balance row missing.");
        return;
    }
    wallet->AddBalance(currency, 5000, "DebugPanel", "DebugPanel", nullptr, 5, false);
}

// The pet row a purchase of that many days activates: the row whose hours make those days.
DB_PetSettings* PetForDays(int days) {
    // Compares in hours with half an hour of slack, because the row stores a float: 5 days look
    // for 120 hours, so 120.3 matches and 121 does not. Without a match the result is null.
    return DB_PetSettings::FindEntity(
        [&](DB_PetSettings* row) { return std::abs(row->CooldownHour() - days * 24.f) < 0.5f; });
}

// Lists the pet rows as "name = N days" for the error message, so whoever typed a wrong number
// sees which ones work. Hours are rounded to whole days: 120 / 24 gives 5.
std::string PetRowDays() {
    std::string text;
    DB_PetSettings::ForEachEntity([&](DB_PetSettings* row) {
        if (!text.empty()) text += ", ";
        text +=
            row->name() + " = " + std::to_string(static_cast<int>(std::lround(row->CooldownHour() / 24.f))) + " days";
    });
    return text;
}

void GrantPetForDays(int days) {
    PetManager* pets = PetManager::Instance();
    DB_PetSettings* row = PetForDays(days);
    if (!pets || !row) {
        // One condition covers both failures: if the manager exists, the row must be the part that
        // was not found.
        LogSystem::LogError(
            kTag, pets ? "No pet row lasts " + std::to_string(days) + " days; the rows are: " + PetRowDays() + "."
                       : std::string("PetManager not found in the scene."));
        return;
    }
    pets->ActivatePet(row);
}

}  // namespace

// Options appear in the result in the order they are pushed. The pet rows must be loaded before
// this runs, since the buttons per row are made here; the other values are read later, when the
// panel asks.
std::vector<sdk::DebugOption> BuildHeroPetVipDebugOptions() {
    std::vector<sdk::DebugOption> options;

    // Hero: the roster's state, its currencies, unlocking and equipping.
    const char* hero = "Hero";
    options.push_back(
        Value(hero, "System Unlocked", [] { return Bool(HeroManager::GetOrCreate()->IsHeroSystemUnlocked()); }));
    options.push_back(Value(hero, "Equipped", [] {
        std::vector<DB_Hero*> equipped;
        // The second slot's hero is left out of this list while the premium slot is locked.
        HeroManager::GetOrCreate()->GetEquippedHeroes(equipped);
        std::string text;
        for (DB_Hero* h : equipped)
            if (h != nullptr) text += (text.empty() ? "" : ", ") + h->name();
        return text.empty() ? std::string("(none)") : text;
    }));
    options.push_back(Value(hero, "Owned Count", [] {
        HeroManager* heroes = HeroManager::GetOrCreate();
        int owned = 0;
        // IsUnlocked goes through GetProgress, so merely showing this count creates progress rows
        // for heroes that have none.
        for (DB_Hero* h : heroes->GetRoster()) owned += heroes->IsUnlocked(h) ? 1 : 0;
        return std::to_string(owned);
    }));
    options.push_back({hero,
                       "Premium Slot",
                       sdk::DebugOptionKind::Edit,
                       0,
                       [] { return Bool(HeroManager::GetOrCreate()->IsPremiumSlotUnlocked()); },
                       [](std::string_view text) {
                           // Only the exact words "true" and "false" are accepted. Setting false
                           // also takes the hero out of the second slot.
                           if (text != "true" && text != "false") return false;
                           HeroManager::GetOrCreate()->SetIsPremiumSlotUnlocked(text == "true");
                           return true;
                       },
                       {}});
    options.push_back(Button(hero, "Add 5000 Unlock Currency", [] { AddHeroCurrency(DB_Currency::E_HeroUnlock()); }));
    options.push_back(Button(hero, "Add 5000 Upgrade Currency", [] { AddHeroCurrency(DB_Currency::E_HeroUpgrade()); }));
    options.push_back(Button(hero, "Unlock Next Hero", [] {
        HeroManager* heroes = HeroManager::GetOrCreate();
        for (DB_Hero* h : heroes->GetRoster())
            if (!heroes->IsUnlocked(h)) {
                // GrantHero skips the price, the era and the previous hero check, so this works at
                // any point of progress. Roster order decides which hero is next, and with all of
                // them unlocked the press does nothing.
                heroes->GrantHero(h);
                LogSystem::Log(kTag, "Unlocked " + h->name() + ".");
                return;
            }
    }));
    options.push_back(Button(hero, "Equip First Owned", [] {
        HeroManager* heroes = HeroManager::GetOrCreate();
        for (DB_Hero* h : heroes->GetRoster())
            if (heroes->IsUnlocked(h)) {
                // Only the first unlocked hero is tried, and for slot 0. If that hero is already
                // there, TryEquip succeeds without a change and the log still says "Equipped".
                LogSystem::Log(kTag, (heroes->TryEquip(h, 0) ? "Equipped " : "Could not equip ") + h->name() + ".");
                return;
            }
        LogSystem::LogWarning(kTag, "No unlocked hero to equip.");
    }));
    // A few days of play's Gold and hero currencies at once.
    options.push_back(Button(hero, "Grant Hero Currencies", [] {
        WalletManager* wallet = WalletManager::Instance();
        // All three balances are checked before the first is changed, so the grant happens
        // completely or not at all.
        for (DB_Currency* currency : {DB_Currency::E_Gold(), DB_Currency::E_HeroUnlock(), DB_Currency::E_HeroUpgrade()})
            if (!wallet || !currency || !wallet->GetBalance(currency)) {
                LogSystem::LogError(kTag, "Hero currencies cannot be granted: wallet or balance row missing.");
                return;
            }
        wallet->AddBalance(DB_Currency::E_Gold(), kGoldPerGrant, "Debugger", "Debugger");
        wallet->AddBalance(DB_Currency::E_HeroUnlock(), kHeroCurrencyPerGrant, "Debugger", "Debugger");
        wallet->AddBalance(DB_Currency::E_HeroUpgrade(), kHeroCurrencyPerGrant, "Debugger", "Debugger");
        LogSystem::Log(kTag, "Granted " + std::to_string(kGoldPerGrant) + " Gold and " +
                                 std::to_string(kHeroCurrencyPerGrant) + " HeroUnlock and HeroUpgrade.");
    }));

    // Pets: a grant goes through the shop's own activation.
    auto petDays = std::make_shared<int>(5);
    options.push_back(DaysEdit("Pets", "Pet Days", petDays));
    // Reads the number at the time of the press, so an edit made after the list was built counts.
    options.push_back(Button("Pets", "Grant Pet", [petDays] { GrantPetForDays(*petDays); }));
    // One button per pet row, so a script can buy them one after the other.
    DB_PetSettings::ForEachEntity([&](DB_PetSettings* row) {
        // The button keeps the day count, not the row, and finds the row again through PetForDays
        // when pressed.
        const int days = static_cast<int>(std::lround(row->CooldownHour() / 24.f));
        options.push_back(
            Button("Pets", "Grant Pet " + std::to_string(days) + " Days", [days] { GrantPetForDays(days); }));
    });
    options.push_back(Value("Pets", "Active Pet", [] {
        const DB_PetSettings* pet = PetManager::GetActivePet();
        return pet ? pet->name() + " until " + pet->PetActiveEndTime().ToString() : std::string("none");
    }));

    // VIP offer.
    auto vipDays = std::make_shared<int>(3);
    options.push_back(DaysEdit("VIP Offer", "VIP Days", vipDays));
    options.push_back(Button("VIP Offer", "Activate VIP Offer", [vipDays] {
        if (VIPOfferManager* vip = VIPOfferManager::Instance()) vip->ActivateOffer(*vipDays);
        else LogSystem::LogError(kTag, "VIPOfferManager not found in the scene.");
    }));
    options.push_back(Value("VIP Offer", "VIP Remaining", [] {
        const VIPOfferManager* vip = VIPOfferManager::Instance();
        // "inactive" stands both for an offer that is not running and for a scene without the
        // manager.
        return vip && vip->IsOfferActive() ? vip->RemainingTime().ToString() : std::string("inactive");
    }));
    return options;
}

}  // namespace Vexa::Game::Components::Hero
