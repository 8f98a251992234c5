// The autoplayer's journey over levels: its hands on the screens, its steering in the runs, the
// line a level ended, and what it made between the runs (crafts at the anvil, weapons merged), then
// a summary line. Driven once a frame by whoever steps the game; nothing in the game knows of it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/AutoSteer.h"
#include "app/LevelTally.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_CurrencyBalance;

namespace Vexa::Game::Managers {
class MergeManager;
class WalletManager;
}  // namespace Vexa::Game::Managers

namespace vexa::app {

class Journey {
public:
    // Level lines go to print. The line of a press that pays when pressed ("reward doubled for an
    // ad", "free offer claimed") waits for the next line and then says what the wallet's adds
    // brought since the press: "reward doubled for an ad: Cash +22".
    explicit Journey(std::function<void(const std::string&)> print);
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    // Once a frame, after start-up (and again after a restart: it listens anew by itself).
    void Update();

    int levelsEnded() const { return _tally.levelsEnded(); }
    // Crafts counted by the anvil's rungs, and merges the merge manager announced.
    int crafts() const { return _crafts; }
    int merges() const { return _merges; }
    const AutoPlayer& hands() const { return _hands; }
    const AutoSteer& steer() const { return _steer; }
    const LevelTally& tally() const { return _tally; }

    // "summary: levels N wins W losses L simulated S s bullets B gates G giants X obstacles O
    // columns C crafts K merges M chests H gear Q heroes U heroLevels V prestiges P hunts T
    // huntWins W huntLosses L claims R ... diamonds gained G spent S earned <Currency> <+amount>...
    // outside levels <Currency> <+amount>... balances <Currency> <amount>...": the Diamonds gained
    // and spent are every add and spend of the wallet's over the play, in the runs and on the
    // menus; earned is what the runs brought, outside levels the rest of the wallet's moves since
    // the start-up (rewards claimed and doubled, offers, purchases), so that the balances are the
    // start-up's plus both. A paying line still waiting is said first.
    std::string Summary();
    long long diamondsGained() const { return _diamondsGained; }
    long long diamondsSpent() const { return _diamondsSpent; }

    // A level run or a menu visit that has gone this long without ending or a press is stuck.
    static constexpr long kMostStuckFrames = 60L * 60 * 10;
    // A start-up that has not finished in this long has stopped (bad content, say): it takes a
    // few seconds, the cloud's wait the longest of them.
    static constexpr long kMostStartFrames = 60L * 60;
    // Empty while the play moves; else what holds it: "level 7 has not ended in 10 simulated
    // minutes: on UIScreenMain/UIPageStages it wants ButtonPlay: 'ButtonPlay' is covered by ...".
    std::string Stuck() const;

private:
    void Print(const std::string& line);
    void SayPending();
    // The Diamonds no line has named yet, on a line of their own.
    void SayUnsaidDiamonds();
    // A wallet event on the balance: what an add brought counts for the press waiting.
    void Looked(DB_CurrencyBalance* balance, bool added);
    void WatchMerges();
    void WatchWallet();
    void CountCrafts();

    std::function<void(const std::string&)> _print;
    std::string _pending;                                      // a paying press's line, until the next line
    std::map<const DB_CurrencyBalance*, std::int64_t> _seen;   // each balance at its last look
    std::map<const DB_CurrencyBalance*, std::int64_t> _gains;  // what adds brought since the press
    std::vector<std::int64_t> _atStart;                        // the balances when the start-up finished
    AutoPlayer _hands;
    AutoSteer _steer;
    LevelTally _tally;
    int _crafts = 0;
    int _merges = 0;
    long _craftedSeen = -1;  // the rungs' crafted amounts added up, when last looked
    int _framesToCount = 0;
    long _framesInLevel = 0;   // since the level running now started
    long _framesStarting = 0;  // since the start-up began, while it has not finished
    std::string _startedTo;    // where the start-up stands: "at LoadLocal", "before its first step"
    engine::Ref<Vexa::Game::Managers::MergeManager> _mergeManager;
    engine::Ref<Vexa::Game::Managers::WalletManager> _wallet;
    long long _diamondsSeen = -1;  // the Diamond balance when last looked
    // Diamonds that came in outside a run and outside a paying press's wait, not yet on a line.
    long long _unsaidDiamonds = 0;
    long long _diamondsGained = 0, _diamondsSpent = 0;
    // Last: the handlers count into the members above.
    engine::ScopedSubscription _mergedPermanent, _mergedTemporary, _added, _spent, _set;
};

}  // namespace vexa::app
