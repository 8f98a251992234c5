/*
 * Keeps a running tally of each level played and turns it into one line of text when the level
 * ends. Game events feed it: scoped subscriptions report gates, giants, obstacles and bullets,
 * while Listen hooks the bus events for level start, win and loss. Start takes a snapshot of
 * balances, shots and things already done, Update adds new bullets frame by frame, and End
 * subtracts the snapshot, adds to the totals and prints. Counting happens only while _running is
 * set, so the order is Listen, Start, Update each frame, then End.
 */
#include "app/LevelTally.h"

#include <algorithm>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/combat/BulletController.h"
#include "game/level/LevelManager.h"
#include "game/meta/companion/CompanionShooting.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "game/track/GateController.h"
#include "game/track/GiantController.h"
#include "game/track/ObstacleController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Time.h"

namespace vexa::app {
namespace {

using Vexa::Core::Managers::EventManager;

// The amounts stand in the order ForEachEntity visits them, with no names; End pairs them with the
// balances again by position alone.
std::vector<std::int64_t> Amounts() {
    std::vector<std::int64_t> amounts;
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) { amounts.push_back(balance->Amount()); });
    return amounts;
}

std::string CurrencyName(DB_CurrencyBalance* balance) {
    const DB_Currency* currency = balance->Currency();
    return currency != nullptr ? currency->name() : balance->name();
}

}  // namespace

LevelTally::LevelTally(std::function<void(const std::string&)> print) : _print(std::move(print)) {
    using namespace Vexa::Game::Components;
    // The handlers capture this, so the tally must stay at one address while it is subscribed.
    _gatePassed = Gates::GateController::OnAnyGatePassed.SubscribeScoped(
        [this](Gates::GateController* gate) { Counted(gate, _gates); });
    _giantDefeated = Giant::GiantController::OnAnyGiantDefeated.SubscribeScoped(
        [this](Giant::GiantController* giant) { Counted(giant, _giants); });
    _obstacleDestroyed =
        Obstacles::ObstacleController::OnAnyObstacleDestroyed.SubscribeScoped([this](Obstacles::ObstacleController* o) {
            // An obstacle without health of its own is left out, here and in DoneBefore alike.
            if (engine::IsLive(o) && o->MaxHealth() > 0) Counted(o, _obstacles);
        });
    _bulletShown = Bullets::BulletController::OnAnyBulletShown.SubscribeScoped(
        [this](Bullets::BulletController* bullet, bool shown) { BulletShown(bullet, shown); });
}

// The sets hold instance ids, so a second event from the same thing adds nothing, and a thing
// already done when the level started is not credited to it.
void LevelTally::Counted(const engine::Object* thing, std::set<int>& into) {
    if (!_running || !engine::IsLive(thing)) return;
    if (const int id = thing->GetInstanceID(); !_doneBefore.count(id)) into.insert(id);
}

// Keeps _shownBullets sorted and free of duplicates, which the merge in Update relies on. It does
// not look at _running: bullets shown between levels must be known too, so that Start can tell
// them from new ones.
void LevelTally::BulletShown(const Vexa::Game::Components::Bullets::BulletController* bullet, bool shown) {
    const int id = bullet->GetInstanceID();
    const auto at = std::lower_bound(_shownBullets.begin(), _shownBullets.end(), id);
    const bool in = at != _shownBullets.end() && *at == id;
    if (shown && !in) _shownBullets.insert(at, id);
    else if (!shown && in) _shownBullets.erase(at);
}

LevelTally::~LevelTally() = default;

// Drops a level still running without a line or totals; StopInFlight has to come first if it is to
// be reported.
void LevelTally::Listen() {
    // A restart replaced the bus: listen to the new one. The bullets out of their pools, anew:
    // those of the world before went without hiding.
    _shownBullets.clear();
    Vexa::Game::Components::Bullets::BulletController::ForEach(
        [this](Vexa::Game::Components::Bullets::BulletController* bullet) {
            if (engine::IsLive(bullet) && bullet->isActiveAndEnabled()) BulletShown(bullet, true);
        });
    _listenings.clear();
    _listening = false;
    _running = false;
    if (!EventManager::HasInstance()) return;
    DB_EventBus* start = DB_EventBus::E_OnLevelStart();
    DB_EventBus* complete = DB_EventBus::E_OnLevelComplete();
    DB_EventBus* fail = DB_EventBus::E_OnLevelFail();
    // All three events or none: with one missing, nothing is hooked and _listening stays false, so
    // no level can start that could not end.
    if (start == nullptr || complete == nullptr || fail == nullptr) return;
    _listenings.push_back(EventManager::Listen(start, [this](const Vexa::Core::EventPayload*) { Start(); }));
    _listenings.push_back(EventManager::Listen(complete, [this](const Vexa::Core::EventPayload*) { End("Win"); }));
    _listenings.push_back(EventManager::Listen(fail, [this](const Vexa::Core::EventPayload*) { End("Lose"); }));
    _listening = true;
}

void LevelTally::Start() {
    _running = true;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    _levelIndex = progress != nullptr ? progress->CurrentLevelIndex() : -1;
    _eraIndex = progress != nullptr ? progress->CurrentEraIndex() : -1;
    _startSeconds = engine::Time::unscaledTime();
    _startBalances = Amounts();
    _gates.clear();
    _giants.clear();
    _obstacles.clear();
    _bullets = 0;
    // ShotsFired keeps counting across levels, so its value now is the baseline End subtracts.
    _companionShotsBefore = Vexa::Game::Components::Companion::ShotsFired();
    _setBonus.clear();
    if (const auto* gear = Vexa::Game::Managers::GearManager::TryGetInstance())
        if (const auto set = gear->GetSelectedSetBonus()) _setBonus = Vexa::Game::Components::Gear::GearSetName(*set);
    _doneBefore.clear();
    DoneBefore();
    // Bullets already in flight belong to the time before the level; taking them as seen keeps the
    // first Update from counting them.
    _liveBullets = _shownBullets;
    if (_started) _started();
}

void LevelTally::DoneBefore() {
    using namespace Vexa::Game::Components;
    // The game's own lists of the three kinds: no walk over the scene.
    const auto live = [](const auto* t) { return engine::IsLive(t) && engine::IsLive(t->gameObject()); };
    Gates::GateController::ForEach([&](Gates::GateController* gate) {
        if (live(gate) && gate->IsPlayerPassed()) _doneBefore.insert(gate->GetInstanceID());
    });
    Giant::GiantController::ForEach([&](Giant::GiantController* giant) {
        if (live(giant) && giant->IsDefeated()) _doneBefore.insert(giant->GetInstanceID());
    });
    Obstacles::ObstacleController::ForEach([&](Obstacles::ObstacleController* obstacle) {
        // Without the MaxHealth test, an obstacle that has no health at all would pass for a
        // destroyed one.
        if (live(obstacle) && obstacle->MaxHealth() > 0 && obstacle->Health() <= 0)
            _doneBefore.insert(obstacle->GetInstanceID());
    });
}

void LevelTally::Update() {
    if (!_running) return;
    // A bullet counts once when it comes out of its pool (it was not in flight a frame ago).
    // Both sorted: the ids in flight now that were not a frame ago.
    auto before = _liveBullets.begin();
    // One pass over both lists. With 3, 7 a frame ago and 3, 5, 9 now, 3 is matched, 5 and 9 are
    // not, and _bullets grows by 2.
    for (int id : _shownBullets) {
        while (before != _liveBullets.end() && *before < id) ++before;
        if (before == _liveBullets.end() || *before != id) ++_bullets;
    }
    _liveBullets = _shownBullets;
}

void LevelTally::StopInFlight() { End("Stopped"); }

// Does nothing when no level runs, so a second end event for the same level prints and adds
// nothing. A "Stopped" level gets its line but stays out of _ended and _totals.
void LevelTally::End(const char* result) {
    if (!_running) return;
    // Called while _running is still set, so whatever it sets off is still counted in this level.
    if (_ending) _ending();
    // Picks up bullets shown since the last frame; it must come before _running is cleared, or
    // Update would return at once.
    Update();
    _running = false;
    const bool stopped = std::string(result) == "Stopped";
    if (!stopped) ++_ended;
    int columns = 0;
    // Columns count for a win only: 12 at the start and 3 left give 9. Any other result reports 0.
    if (const auto* level = Vexa::Game::Components::RunnerLevel::LevelManager::TryGetInstance();
        level != nullptr && std::string(result) == "Win")
        columns = std::max(0, level->GetInitialRemainingColumns() - level->GetCurrentRemainingColumns());
    char head[240];
    std::snprintf(head, sizeof head,
                  "level %d era %d %s %.1f s bullets %d gates %zu giants %zu obstacles %zu columns %d", _levelIndex,
                  _eraIndex, result, engine::Time::unscaledTime() - _startSeconds, _bullets, _gates.size(),
                  _giants.size(), _obstacles.size(), columns);
    if (!stopped) {
        (std::string(result) == "Win" ? _totals.wins : _totals.losses) += 1;
        _totals.seconds += engine::Time::unscaledTime() - _startSeconds;
        _totals.bullets += _bullets;
        _totals.gates += long(_gates.size());
        _totals.giants += long(_giants.size());
        _totals.obstacles += long(_obstacles.size());
        _totals.columns += columns;
    }
    std::string earned = " earned";
    std::string balances = " balances";
    std::size_t i = 0;
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) {
        // A balance that was not there at the start counts from 0.
        const std::int64_t before = i < _startBalances.size() ? _startBalances[i] : 0;
        const std::string name = CurrencyName(balance);
        // i rises by one per balance, so the list is at most one short and the new entry lands
        // exactly at i.
        if (_totals.earned.size() <= i) _totals.earned.emplace_back(name, 0);
        if (!stopped) _totals.earned[i].second += balance->Amount() - before;
        ++i;
        // Only a gain needs its sign written: 100 to 130 gives "+30", while 100 to 80 gives "-20"
        // from to_string itself.
        if (balance->Amount() != before)
            earned +=
                " " + name + " " + (balance->Amount() > before ? "+" : "") + std::to_string(balance->Amount() - before);
        if (balance->Amount() != 0) balances += " " + name + " " + std::to_string(balance->Amount());
    });
    // Still the bare prefix means that no balance changed.
    if (earned == " earned") earned += " none";
    // The squad's helpers, when it had any: the companions' shots and the set bonus it ran with.
    std::string helpers;
    if (const long long shots = Vexa::Game::Components::Companion::ShotsFired() - _companionShotsBefore; shots > 0)
        helpers += " companion shots " + std::to_string(shots);
    if (!_setBonus.empty()) helpers += " set bonus " + _setBonus;
    const std::string line = head + earned + balances + helpers;
    _lines.push_back(line);
    if (_print) _print(line);
}

}  // namespace vexa::app
