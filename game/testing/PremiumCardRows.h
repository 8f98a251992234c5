// The Raid and Prestige Cards as the shop sells them, on a test's own database, with the premium
// card manager that answers the game's questions about them: the Raid Card's income bonus on Cash
// and Diamond, the Prestige Card's on Cash and its bonus on the prestige payout.
#pragma once
#include <string>
#include <utility>

#include "data/core/DB_Currency.h"
#include "data/events/DB_PremiumCard.h"
#include "data/events/DB_PremiumCardPrestigeConfig.h"
#include "data/events/DB_PremiumCardRaidConfig.h"
#include "data/events/DB_PremiumCardRaidIncomeBonus.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TimeSpan.h"

namespace Vexa::Testing {

struct PremiumCardRows {
    // Percents as the shipped cards have them (for a database without them).
    float raidCashPercent = 10.f, raidDiamondPercent = 10.f, prestigeCashPercent = 25.f, walletPercent = 20.f;

    DB_PremiumCard* raid = nullptr;
    DB_PremiumCard* prestige = nullptr;

    // The rows (the shipped ones when the database has them) and the manager; both cards start off.
    void Make() {
        raid = DB_PremiumCard::GetEntity(std::string("Raid Card"));
        prestige = DB_PremiumCard::GetEntity(std::string("Prestige Card"));
        if (!raid) MakeRaid();
        if (!prestige) MakePrestige();
        RunCards(false, false);
        engine::GameObject::Create("PremiumCardManager")
            ->AddComponent<Game::Managers::PremiumCard::PremiumCardManager>();
    }

    // A card runs for a day from now, or has ended.
    static void Run(DB_PremiumCard* card, bool on) {
        card->SetEndTime(on ? engine::DateTime::Now() + engine::TimeSpan::FromDays(1) : engine::DateTime::MinValue);
    }
    void RunCards(bool raidOn, bool prestigeOn) const {
        Run(raid, raidOn);
        Run(prestige, prestigeOn);
    }

private:
    void MakeRaid() {
        DB_Currency* cash = DB_Currency::GetEntity(std::string("Cash"));
        DB_Currency* diamond = DB_Currency::GetEntity(std::string("Diamond"));
        raid = Card("Raid Card", ePremiumCardType::Raid);
        DB_PremiumCardRaidConfig* config = DB_PremiumCardRaidConfig::NewEntity(
            raid, [](DB_PremiumCardRaidConfig* r) { r->Setname("Raid Card Config"); });
        for (auto [currency, percent] : {std::pair{cash, raidCashPercent}, std::pair{diamond, raidDiamondPercent}})
            DB_PremiumCardRaidIncomeBonus::NewEntity(config, [&](DB_PremiumCardRaidIncomeBonus* r) {
                r->Setname("Raid Bonus " + (currency ? currency->name() : std::string("none")));
                r->SetCurrency(currency);
                r->SetBonusPercent(percent);
            });
    }
    void MakePrestige() {
        DB_Currency* cash = DB_Currency::GetEntity(std::string("Cash"));
        prestige = Card("Prestige Card", ePremiumCardType::Prestige);
        DB_PremiumCardPrestigeConfig::NewEntity(prestige, [&](DB_PremiumCardPrestigeConfig* r) {
            r->Setname("Prestige Card Config");
            r->SetIncomeBonusCurrency(cash);
            r->SetIncomeBonusPercent(prestigeCashPercent);
            r->SetPrestigeWalletBonusPercent(walletPercent);
        });
    }
    static DB_PremiumCard* Card(const char* name, ePremiumCardType type) {
        return DB_PremiumCard::NewEntity([&](DB_PremiumCard* r) {
            r->Setname(name);
            r->SetCardType(type);
            r->SetEnabled(true);
            r->SetDurationDays(30);
        });
    }
};

}  // namespace Vexa::Testing
