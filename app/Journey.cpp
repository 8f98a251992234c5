/*
 * Plays the game frame by frame through its autoplayer and turns what happens into printed lines
 * and a closing summary. Update waits for start-up, attaches to the current merge and wallet
 * managers, then lets the hands, the steering and the tally act. Wallet events feed two ledgers:
 * one for Diamonds, and one for the gains of a press whose line is held back. The lines of the
 * hands and the tally pass through Print, which decides whether a line goes out at once, waits for
 * its pay, or is preceded by Diamonds not yet named.
 */
#include "app/Journey.h"

#include <algorithm>
#include <cstdio>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/weapons/DB_Anvil.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/MergeManager.h"

namespace vexa::app {
namespace {

using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::MergeManager;
using Vexa::Game::Managers::WalletManager;

// The anvil's counts move on a press; a few looks a second see every one.
constexpr int kFramesBetweenCraftCounts = 15;

DB_CurrencyBalance* DiamondBalance() {
    DB_Currency* diamond = DB_Currency::E_Diamond();
    // Without the currency row there is nothing to search for; callers treat null as no Diamond
    // balance.
    if (diamond == nullptr) return nullptr;
    return tabledb::FirstRowPointingAt<DB_CurrencyBalance>(
        *tabledb::Require(DB_CurrencyBalance::_Currency(), "Field CurrencyBalance.Currency"), diamond,
        [&](DB_CurrencyBalance* b) { return b->Currency() == diamond; });
}

// The amounts carry no names: Moves pairs them with rows by position, so the table's order must
// stay the same between the two.
std::vector<std::int64_t> Amounts() {
    std::vector<std::int64_t> amounts;
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) { amounts.push_back(balance->Amount()); });
    return amounts;
}

// " Cash +22 Diamond -5" for each balance that moved from before to now, in table order.
std::string Moves(const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& minus = {}) {
    std::string moves;
    std::size_t i = 0;
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) {
        // With 100 before, 130 now and 22 to leave out, the move is +8. A row past the end of
        // before counts from 0.
        std::int64_t moved = balance->Amount() - (i < before.size() ? before[i] : 0);
        if (i < minus.size()) moved -= minus[i];
        // Advanced before the early return, or a balance that did not move would shift every later
        // row onto the wrong entry.
        ++i;
        if (moved == 0) return;
        const DB_Currency* currency = balance->Currency();
        // Only the plus is added by hand; a negative number brings its own sign.
        moves += " " + (currency != nullptr ? currency->name() : balance->name()) + " " + (moved > 0 ? "+" : "") +
                 std::to_string(moved);
    });
    return moves;
}

// The lines of presses whose pay comes after the line is said.
bool Pays(const std::string& line) { return line == "reward doubled for an ad" || line == "free offer claimed"; }

// The lines said once the pay of their press has come: they name the Diamonds that came since
// the line before.
bool PaidBefore(const std::string& line) { return line == "reward claimed" || line == "giant hunt won"; }

long CraftedOnRungs() {
    long crafted = 0;
    DB_Anvil::ForEachEntity([&](DB_Anvil* rung) { crafted += rung->CraftedAmount(); });
    return crafted;
}

}  // namespace

Journey::Journey(std::function<void(const std::string&)> print)
    : _print(std::move(print)), _tally([this](const std::string& line) { Print(line); }) {
    // The hands' lines take the same way as the tally's, so a held line comes out before the next
    // line of either.
    _hands.SetPrint([this](const std::string& line) { Print(line); });
    // What came before a run gets its line as the run starts; what comes in it is on the run's.
    _tally.SetRunHooks([this] { SayUnsaidDiamonds(); }, [this] { _unsaidDiamonds = 0; });
}

// Defined here, where the manager types held by the Refs are complete; the header only declares
// them.
Journey::~Journey() = default;

void Journey::Print(const std::string& line) {
    // A held line goes first, which keeps the lines in the order of their presses.
    SayPending();
    // With 5 Diamonds unsaid, "reward claimed" becomes "reward claimed: Diamond +5" and the count
    // returns to 0, so that no later line names them again. With none unsaid the line goes on as
    // an ordinary one.
    if (PaidBefore(line) && _unsaidDiamonds > 0) {
        const std::string named = line + ": Diamond +" + std::to_string(_unsaidDiamonds);
        _unsaidDiamonds = 0;
        if (_print) _print(named);
        return;
    }
    // A run's own gains wait for its line.
    if (!_tally.running()) SayUnsaidDiamonds();
    if (!Pays(line)) {
        if (_print) _print(line);
        return;
    }
    // The line is held, and every balance is noted as it stands at the press, so that Looked can
    // measure what later adds bring.
    _pending = line;
    _gains.clear();
    _seen.clear();
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) { _seen[balance] = balance->Amount(); });
}

void Journey::SayPending() {
    if (_pending.empty()) return;
    std::string gains;
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) {
        const auto it = _gains.find(balance);
        if (it == _gains.end() || it->second == 0) return;
        const DB_Currency* currency = balance->Currency();
        gains += " " + (currency != nullptr ? currency->name() : balance->name()) + " +" + std::to_string(it->second);
    });
    const std::string line = _pending + (gains.empty() ? std::string() : ":" + gains);
    // Cleared before the callback, so a line printed from inside it finds nothing pending and
    // cannot say this one twice.
    _pending.clear();
    _gains.clear();
    if (_print) _print(line);
}

void Journey::SayUnsaidDiamonds() {
    if (_unsaidDiamonds <= 0) return;
    const std::string line = std::to_string(_unsaidDiamonds) + " diamond gained";
    _unsaidDiamonds = 0;
    if (_print) _print(line);
}

// Every event moves the balance's baseline, but only adds count as gains. From 100, an add to 122
// gains 22, a spend to 112 gains nothing, and an add to 122 gains 10 more: 32 in all. Without the
// new baseline at the spend, the last add would seem to bring nothing.
void Journey::Looked(DB_CurrencyBalance* balance, bool added) {
    if (balance == nullptr) return;
    const auto seen = _seen.find(balance);
    if (added && !_pending.empty() && seen != _seen.end() && balance->Amount() > seen->second)
        _gains[balance] += balance->Amount() - seen->second;
    _seen[balance] = balance->Amount();
}

void Journey::WatchMerges() {
    MergeManager* live = MergeManager::TryGetInstance();
    // The same manager as last time keeps its subscriptions; subscribing again each frame is what
    // this check prevents.
    if (live == nullptr || live == _mergeManager.get()) return;
    // A restart brought a new manager: the old one went with its subscriptions.
    _mergeManager = engine::Ref<MergeManager>(live);
    // Each announced merge counts as one, however many inventory rows it lists; permanent and
    // temporary merges share the counter.
    _mergedPermanent = live->ActionWeaponsMergedPermanent.SubscribeScoped(
        [this](DB_Weapons*, DB_Weapons*, int, const std::vector<DB_PlayerWeaponInventory*>&) { ++_merges; });
    _mergedTemporary = live->ActionWeaponsMergedTemporary.SubscribeScoped(
        [this](DB_Weapons*, DB_Weapons*, int, const std::vector<DB_PlayerWeaponInventoryTemporary*>&) { ++_merges; });
}

void Journey::WatchWallet() {
    // What the balance moved by since the last look, when it is the Diamond balance. Changes
    // without a wallet event (a load, a reset) are taken in at the next frame's look unseen.
    const auto moved = [this](DB_CurrencyBalance* balance) -> long long {
        if (balance == nullptr || balance != DiamondBalance()) return 0;
        // A negative _diamondsSeen means not looked at yet: the first look sets the baseline and
        // reports no move. After that, 40 seen and 45 now gives 5.
        const long long before = _diamondsSeen < 0 ? balance->Amount() : _diamondsSeen;
        _diamondsSeen = balance->Amount();
        return _diamondsSeen - before;
    };
    WalletManager* live = WalletManager::TryGetInstance();
    if (live != nullptr && live != _wallet.get()) {
        _wallet = engine::Ref<WalletManager>(live);
        _added = live->ActionBalanceAdd.SubscribeScoped(
            [this, moved](DB_CurrencyBalance* b, engine::GameObject*, int, bool) {
                // Calling moved also shifts its baseline, so it is called once per event and the
                // result kept; a second call would give 0. A net fall counts as no gain.
                const long long gained = std::max(0LL, moved(b));
                _diamondsGained += gained;
                // A paying press's gains go on its line.
                if (_pending.empty()) _unsaidDiamonds += gained;
                Looked(b, true);
            });
        _set = live->ActionBalanceSet.SubscribeScoped([this](DB_CurrencyBalance* b) { Looked(b, false); });
        _spent = live->ActionBalanceSpend.SubscribeScoped([this, moved](DB_CurrencyBalance* b) {
            // A spend lowers the balance, hence the minus sign. Balances other than the Diamonds'
            // give 0 and never reach the hands.
            const long long spent = std::max(0LL, -moved(b));
            _diamondsSpent += spent;
            Looked(b, false);
            if (spent > 0) _hands.SayDiamondsSpent(spent);
        });
    }
    // Runs every frame, also when the wallet is the same, so the next event is measured from here
    // and a loaded or reset balance is not taken for a gain.
    if (const DB_CurrencyBalance* diamonds = DiamondBalance()) _diamondsSeen = diamonds->Amount();
    // A change no wallet event told of is no gain of the press's.
    if (!_pending.empty())
        DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) { _seen[balance] = balance->Amount(); });
}

void Journey::CountCrafts() {
    // Starts at 0, so the first call counts at once; after that every 15th call does, four times a
    // simulated second.
    if (--_framesToCount > 0) return;
    _framesToCount = kFramesBetweenCraftCounts;
    const long crafted = CraftedOnRungs();
    // A prestige or a restart may set the rungs back: only what grew counts.
    if (_craftedSeen >= 0 && crafted > _craftedSeen) _crafts += int(crafted - _craftedSeen);
    _craftedSeen = crafted;
}

void Journey::Update() {
    // True on the first frame and whenever the tally has stopped listening. The craft baseline is
    // dropped with it, since the rungs may hold other amounts by then.
    if (!_tally.listening()) {
        _tally.Listen();
        _craftedSeen = -1;
    }
    const GameManager* manager = GameManager::TryGetInstance();
    if (manager == nullptr || manager->InitState != GameManager::eInitState::Initialized) {
        // Counts frames without a finished start-up in a row; nothing below runs until it
        // finishes, as the watchers and hands work on an initialized game.
        ++_framesStarting;
        if (manager == nullptr) _startedTo = "with no game manager";
        else if (manager->InitState == GameManager::eInitState::None) _startedTo = "before its first step";
        else _startedTo = "at " + std::string(GameManager::InitStateName(manager->InitState));
        return;
    }
    _framesStarting = 0;
    // Taken once and kept across restarts, so the summary covers the whole play.
    if (_atStart.empty()) _atStart = Amounts();
    // The watchers come before the hands, so that the subscriptions exist when a press causes a
    // merge or a payment.
    WatchMerges();
    WatchWallet();
    CountCrafts();
    // The tally updates last, so the hands get the run state as it stood after the previous
    // frame's update or a later event.
    _hands.SetLevelRunning(_tally.running());
    _hands.Update();
    _steer.Update();
    _tally.Update();
    if (_tally.running()) SayPending();  // the run's own gains go on its line
    // Back to 0 whenever no level runs, so the limit in Stuck applies to one level, not to the sum
    // of several.
    _framesInLevel = _tally.running() ? _framesInLevel + 1 : 0;
}

std::string Journey::Stuck() const {
    // Start-up is judged first, then the level, then the menus, and the first limit reached gives
    // the answer. 3600 frames at 60 a second make 60 seconds.
    if (_framesStarting >= kMostStartFrames)
        return "the start-up has not finished in " + std::to_string(kMostStartFrames / 60) +
               " simulated seconds: it stopped " + _startedTo;
    // A minute is 3600 frames, so the limit of 36000 reads as 10 minutes.
    const long minutes = kMostStuckFrames / 3600;
    if (_framesInLevel >= kMostStuckFrames)
        return "a level has not ended in " + std::to_string(minutes) + " simulated minutes: " + _hands.Blocked();
    if (_hands.framesWithoutPress() >= kMostStuckFrames)
        return "a menu visit has pressed nothing in " + std::to_string(minutes) +
               " simulated minutes: " + _hands.Blocked();
    return {};
}

std::string Journey::Summary() {
    // Both may print, so they come before the summary is built, and no gain is left without a
    // line.
    SayPending();
    SayUnsaidDiamonds();
    const LevelTally::Totals& t = _tally.totals();
    char head[320];
    std::snprintf(
        head, sizeof head,
        "summary: levels %d wins %d losses %d simulated %.1f s bullets %ld gates %ld giants %ld obstacles %ld "
        "columns %ld crafts %d merges %d",
        _tally.levelsEnded(), t.wins, t.losses, t.seconds, t.bullets, t.gates, t.giants, t.obstacles, t.columns,
        _crafts, _merges);
    std::string line = head;
    // Each word is both the label printed and the key the hands count under, so renaming one here
    // changes what is looked up.
    for (const char* what :
         {"eras", "chests", "gear", "gearMerges", "heroes", "heroEquips", "heroLevels", "prestiges", "prestigeStats",
          "hunts", "huntWins", "huntLosses", "claims", "blessings", "offers", "doubles"})
        line += std::string(" ") + what + " " + std::to_string(_hands.Count(what));
    line += " diamonds gained " + std::to_string(_diamondsGained) + " spent " + std::to_string(_diamondsSpent);
    std::string earned;
    for (const auto& [name, amount] : t.earned)
        if (amount != 0) earned += " " + name + " " + (amount > 0 ? "+" : "") + std::to_string(amount);
    line += " earned" + (earned.empty() ? std::string(" none") : earned);
    // Only the amounts are passed on, so the tally's entries must stand in the same order as the
    // balance rows. From 100 at the start to 150 now with 30 earned in levels, +20 is left as
    // outside.
    std::vector<std::int64_t> inLevels;
    for (const auto& entry : t.earned) inLevels.push_back(entry.second);
    const std::string outside = Moves(_atStart, inLevels);
    line += " outside levels" + (outside.empty() ? std::string(" none") : outside);
    line += " balances";
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) {
        if (balance->Amount() == 0) return;
        const DB_Currency* currency = balance->Currency();
        line +=
            " " + (currency != nullptr ? currency->name() : balance->name()) + " " + std::to_string(balance->Amount());
    });
    return line;
}

}  // namespace vexa::app
