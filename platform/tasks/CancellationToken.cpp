/*
 * Carries a cancel request from a source to the callbacks registered on its tokens. Sources and
 * tokens share one state by owning pointer, while registrations, timers and the hooks a linked
 * source leaves on its parents hold it weakly and do nothing once it is gone. A state starts open
 * and may become cancelled, disposed or both, and neither flag is ever cleared. Timed and linked
 * cancellation end in the same function as a direct Cancel. Nothing here locks, so calls touching
 * one state must not overlap across threads.
 */
#include "platform/tasks/CancellationToken.h"

#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace tasks {
namespace detail {

struct CancellationState {
    bool cancelled = false;
    bool disposed = false;
    std::uint64_t nextId = 0;
    // A timer whose number differs from this one is out of date and ends without cancelling.
    std::uint64_t timerGeneration = 0;  // the newest CancelAfter wins
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    std::vector<CancellationTokenRegistration> links;  // on parent tokens, for linked sources

    // Runs when the last source or token lets go; without it the parents would keep dead callbacks
    // for as long as they live.
    ~CancellationState() {
        for (CancellationTokenRegistration& link : links) link.Dispose();
    }
};

namespace {

constexpr double kTimeTolerance = 1e-5;  // float frame times summed fall a hair short

void CancelState(const std::shared_ptr<CancellationState>& state) {
    if (!state || state->cancelled || state->disposed) return;
    // Set before any callback runs, so a nested Cancel returns at once and a nested Register calls
    // its callback on the spot.
    state->cancelled = true;
    // Callbacks may register or dispose while this loop runs, so it walks a list of its own.
    // Disposing a registration from inside a callback therefore no longer stops one still waiting
    // its turn.
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    for (auto& [id, callback] : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        } catch (...) {
            engine::Debug::LogError("CancellationTokenSource: a cancellation callback threw a non-standard exception");
        }
    }
}

// Fires CancelAfter: polled on the update pass, deletes itself when done or dropped.
class CancelTimer final : public LoopItem {
public:
    CancelTimer(std::weak_ptr<CancellationState> state, std::uint64_t generation, int milliseconds, DelayType type)
        : _state(std::move(state)),
          _generation(generation),
          _seconds(milliseconds / 1000.0),
          _type(type),
          _startFrame(engine::Time::frameCount()),
          _startRealtime(engine::Time::realtimeSinceStartup()) {}

    bool Tick() override {
        auto state = _state.lock();
        if (!state || state->cancelled || state->disposed || state->timerGeneration != _generation) {
            // Returning true leads to Complete, which would cancel a live source; the emptied
            // pointer turns that into a plain delete.
            _state.reset();
            return true;
        }
        switch (_type) {
            case DelayType::Realtime:
                return engine::Time::realtimeSinceStartup() - _startRealtime + kTimeTolerance >= _seconds;
            case DelayType::DeltaTime:
                // The frame that asked adds nothing. For 100 ms at steady 0.02 s frames, the sum
                // reaches 0.1 on the fifth later frame.
                if (engine::Time::frameCount() != _startFrame) _elapsed += engine::Time::deltaTime();
                break;
            case DelayType::UnscaledDeltaTime:
                if (engine::Time::frameCount() != _startFrame) _elapsed += engine::Time::unscaledDeltaTime();
                break;
        }
        return _elapsed + kTimeTolerance >= _seconds;
    }
    void Complete() override {
        CancelState(_state.lock());
        delete this;
    }
    void Drop() override { delete this; }

private:
    std::weak_ptr<CancellationState> _state;
    std::uint64_t _generation;
    double _seconds;
    DelayType _type;
    int _startFrame;
    double _startRealtime;
    double _elapsed = 0;
};

}  // namespace
}  // namespace detail

// Emptying the pointer makes a second call a no-op. An id that is no longer listed, as after a
// cancel, is simply not found.
void CancellationTokenRegistration::Dispose() {
    auto state = _state.lock();
    _state.reset();
    if (!state) return;
    auto& callbacks = state->callbacks;
    for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
        if (it->first == _id) {
            callbacks.erase(it);
            break;
        }
    }
}

bool CancellationToken::IsCancellationRequested() const { return _state && _state->cancelled; }

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state || !callback) return {};
    if (_state->cancelled) {
        // Runs inside Register, so an exception reaches the caller here instead of being logged.
        callback();
        return {};
    }
    if (_state->disposed) return {};
    // Ids start at 1, so the 0 of an empty registration matches no callback.
    const std::uint64_t id = ++_state->nextId;
    _state->callbacks.emplace_back(id, std::move(callback));
    return CancellationTokenRegistration(_state, id);
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& a,
                                                                         const CancellationToken& b) {
    return CreateLinkedTokenSource(std::vector<CancellationToken>{a, b});
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource linked;
    std::weak_ptr<detail::CancellationState> weak = linked._state;
    for (const CancellationToken& token : tokens) {
        // A parent that is already cancelled cancels the new source during Register, so hooking
        // onto the remaining parents is pointless.
        if (linked._state->cancelled) break;
        // The parent only holds a weak link, so a dropped linked source frees itself.
        linked._state->links.push_back(token.Register([weak] { detail::CancelState(weak.lock()); }));
    }
    return linked;
}

bool CancellationTokenSource::IsCancellationRequested() const { return _state->cancelled; }

void CancellationTokenSource::Cancel() { detail::CancelState(_state); }

void CancellationTokenSource::CancelAfter(int milliseconds, DelayType delayType) {
    if (_state->cancelled || _state->disposed) return;
    if (milliseconds < 0) {
        engine::Debug::LogError("CancellationTokenSource.CancelAfter: negative delay of " +
                                std::to_string(milliseconds) + " ms; cancelling on the next update instead");
        milliseconds = 0;
    }
    // CancelAfter(5000) then CancelAfter(100) gives timers 1 and 2; timer 1 sees the newer number
    // at its next Tick and retires, even if the new delay is longer.
    const std::uint64_t generation = ++_state->timerGeneration;
    detail::Schedule(ePlayerLoopTiming::Update, new detail::CancelTimer(_state, generation, milliseconds, delayType));
}

void CancellationTokenSource::Dispose() {
    if (_state->disposed) return;
    // Leaves the cancelled flag as it was, and a pending timer retires on seeing this one.
    _state->disposed = true;
    _state->callbacks.clear();
    auto links = std::move(_state->links);
    _state->links.clear();
    for (CancellationTokenRegistration& link : links) link.Dispose();
}

}  // namespace tasks
