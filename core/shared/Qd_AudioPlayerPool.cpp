/*
 * Lends out players from a stack and counts those it has created. Get prefers the newest idle
 * player and falls back to the create callback; Release either stacks the player again or destroys
 * it.
 */
#include "core/shared/Qd_AudioPlayerPool.h"

#include <algorithm>
#include <utility>

#include "core/shared/Qd_AudioPlayer.h"
#include "platform/engine/Debug.h"

namespace Qd {

Qd_AudioPlayerPool::Qd_AudioPlayerPool(Create createFunc, Action actionOnGet, Action actionOnRelease,
                                       Action actionOnDestroy, bool collectionCheck, int defaultCapacity, int maxSize)
    : _createFunc(std::move(createFunc)),
      _actionOnGet(std::move(actionOnGet)),
      _actionOnRelease(std::move(actionOnRelease)),
      _actionOnDestroy(std::move(actionOnDestroy)),
      _collectionCheck(collectionCheck),
      _maxSize(maxSize) {
    // A negative capacity would turn into a huge unsigned size, so it counts as 0.
    _idle.reserve(static_cast<std::size_t>(std::max(defaultCapacity, 0)));
}

Qd_AudioPlayer* Qd_AudioPlayerPool::Get() {
    Qd_AudioPlayer* player = nullptr;
    while (!player && !_idle.empty()) {
        player = _idle.back().get();
        _idle.pop_back();
        // The popped reference was to a player destroyed elsewhere, so it leaves the total and the
        // search goes on.
        if (!player) --_countAll;
    }
    if (!player && _createFunc) {
        player = _createFunc();
        if (player) ++_countAll;
    }
    // Also runs with null when nothing could be created, so the callback has to accept null.
    if (_actionOnGet) _actionOnGet(player);
    return player;
}

void Qd_AudioPlayerPool::Release(Qd_AudioPlayer* player) {
    if (!player) return;
    if (_collectionCheck && std::find(_idle.begin(), _idle.end(), player) != _idle.end()) {
        engine::Debug::LogError("Qd_AudioPlayerPool: a player was released twice; the second release is ignored.");
        return;
    }
    // Runs before the limit is checked, so a player about to be destroyed is released first.
    if (_actionOnRelease) _actionOnRelease(player);
    if (CountInactive() < _maxSize) {
        _idle.emplace_back(player);
        return;
    }
    --_countAll;
    if (_actionOnDestroy) _actionOnDestroy(player);
}

}  // namespace Qd
