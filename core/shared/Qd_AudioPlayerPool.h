// The sound manager's pool of players: a stack of idle players with create, get, release and
// destroy callbacks; past the idle limit a released player is destroyed instead of kept.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Ref.h"

namespace Qd {

class Qd_AudioPlayer;

class Qd_AudioPlayerPool {
public:
    using Create = std::function<Qd_AudioPlayer*()>;
    using Action = std::function<void(Qd_AudioPlayer*)>;

    Qd_AudioPlayerPool(Create createFunc, Action actionOnGet, Action actionOnRelease, Action actionOnDestroy,
                       bool collectionCheck, int defaultCapacity, int maxSize);

    // The last idle player still live, or a new one; null when none could be created.
    Qd_AudioPlayer* Get();
    // A player already idle is refused with a logged error when the check is on.
    void Release(Qd_AudioPlayer* player);

    int CountInactive() const { return static_cast<int>(_idle.size()); }
    int CountAll() const { return _countAll; }
    int MaxSize() const { return _maxSize; }

private:
    Create _createFunc;
    Action _actionOnGet;
    Action _actionOnRelease;
    Action _actionOnDestroy;
    bool _collectionCheck;
    int _maxSize;
    int _countAll = 0;
    std::vector<engine::Ref<Qd_AudioPlayer>> _idle;  // read absent once destroyed elsewhere
};

}  // namespace Qd
