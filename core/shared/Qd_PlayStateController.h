// Whether a timed animation plays, is paused or is stopped, observable through OnPlayStateChanged.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Qd {

enum class Qd_PlayState : std::int32_t { Playing = 0, Paused = 1, Stopped = 2 };

class Qd_PlayStateController {
public:
    using Listener = std::function<void(Qd_PlayState newState, Qd_PlayState previousState)>;
    using ListenerId = std::uint64_t;

    // Joining and leaving swap the listener list atomically, so they are safe from any thread.
    class ChangedEvent {
    public:
        ListenerId Subscribe(Listener listener);
        bool Unsubscribe(ListenerId id);
        bool HasSubscribers() const;
        void Invoke(Qd_PlayState newState, Qd_PlayState previousState) const;

    private:
        struct Entry {
            ListenerId id;
            std::shared_ptr<const Listener> listener;
        };
        using List = std::vector<Entry>;
        std::atomic<std::shared_ptr<const List>> _list{std::make_shared<const List>()};
        std::atomic<ListenerId> _nextId{0};
    };

    Qd_PlayState State() const { return _state; }
    bool IsPlaying() const { return _state == Qd_PlayState::Playing; }
    bool IsPaused() const { return _state == Qd_PlayState::Paused; }

    void Play();
    void Pause();
    void Stop();

    // Raised with (new state, previous state) on every real change, after State() changed.
    ChangedEvent OnPlayStateChanged;

private:
    void ChangeState(Qd_PlayState newState);

    Qd_PlayState _state = Qd_PlayState::Stopped;
};

}  // namespace Qd
