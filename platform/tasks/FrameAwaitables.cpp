#include "platform/tasks/FrameAwaitables.h"

#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace tasks {
namespace {

// Float frame times summed up fall a hair short of round values (5 x 0.02f < 0.1).
constexpr double kTimeTolerance = 1e-5;

// The awaiter side of every frame wait: lives in the waiting coroutine's frame and is the item
// the loop polls. Subclasses say when the wait is over.
class FrameWait : public detail::LoopItem {
public:
    FrameWait(ePlayerLoopTiming timing, CancellationToken token) : _timing(timing), _token(std::move(token)) {}
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;

    bool await_ready() {
        if (_token.IsCancellationRequested()) {
            _canceled = true;
            return true;
        }
        try {
            return ReadyNow();
        } catch (...) {
            _error = std::current_exception();
            return true;
        }
    }
    void await_suspend(std::coroutine_handle<> handle) {
        _handle = handle;
        _startFrame = engine::Time::frameCount();
        OnSuspend();
        detail::Schedule(_timing, this);
    }
    void await_resume() const {
        if (_canceled) throw OperationCanceled();
        if (_error) std::rethrow_exception(_error);
    }

    bool Tick() final {
        if (_token.IsCancellationRequested()) {
            _canceled = true;
            return true;
        }
        try {
            return Poll();
        } catch (...) {
            _error = std::current_exception();
            return true;
        }
    }
    void Complete() final { _handle.resume(); }
    void Drop() final { _handle.destroy(); }

protected:
    virtual bool ReadyNow() { return false; }
    virtual void OnSuspend() {}
    virtual bool Poll() = 0;
    bool LaterFrame() const { return engine::Time::frameCount() != _startFrame; }
    ePlayerLoopTiming timing() const { return _timing; }

private:
    ePlayerLoopTiming _timing;
    CancellationToken _token;
    std::coroutine_handle<> _handle;
    int _startFrame = 0;
    bool _canceled = false;
    std::exception_ptr _error;
};

class YieldWait final : public FrameWait {
public:
    YieldWait(ePlayerLoopTiming timing, CancellationToken token, bool laterFrame)
        : FrameWait(timing, std::move(token)), _laterFrame(laterFrame) {}

protected:
    bool Poll() override { return !_laterFrame || LaterFrame(); }

private:
    bool _laterFrame;
};

class DelayWait final : public FrameWait {
public:
    DelayWait(double seconds, DelayType type, ePlayerLoopTiming timing, CancellationToken token)
        : FrameWait(timing, std::move(token)), _seconds(seconds), _type(type) {}

protected:
    void OnSuspend() override { _startRealtime = engine::Time::realtimeSinceStartup(); }
    bool Poll() override {
        const bool fixed = timing() == ePlayerLoopTiming::FixedUpdate;
        // Fixed steps come several to a frame, so each one counts; other passes count from the
        // next frame on.
        if (!fixed && !LaterFrame()) return false;
        switch (_type) {
            case DelayType::DeltaTime:
                _elapsed += fixed ? engine::Time::fixedDeltaTime() : engine::Time::deltaTime();
                break;
            case DelayType::UnscaledDeltaTime:
                _elapsed += fixed ? engine::Time::fixedUnscaledDeltaTime() : engine::Time::unscaledDeltaTime();
                break;
            case DelayType::Realtime: _elapsed = engine::Time::realtimeSinceStartup() - _startRealtime; break;
        }
        return _elapsed + kTimeTolerance >= _seconds;
    }

private:
    double _seconds;
    DelayType _type;
    double _elapsed = 0;
    double _startRealtime = 0;
};

class FrameCountWait final : public FrameWait {
public:
    FrameCountWait(int frames, ePlayerLoopTiming timing, CancellationToken token)
        : FrameWait(timing, std::move(token)), _frames(frames) {}

protected:
    bool ReadyNow() override { return _frames <= 0; }
    bool Poll() override {
        if (timing() != ePlayerLoopTiming::FixedUpdate && !LaterFrame()) return false;
        return ++_passes >= _frames;
    }

private:
    int _frames;
    int _passes = 0;
};

class PredicateWait final : public FrameWait {
public:
    PredicateWait(std::function<bool()> predicate, bool expected, ePlayerLoopTiming timing, CancellationToken token)
        : FrameWait(timing, std::move(token)), _predicate(std::move(predicate)), _expected(expected) {}

protected:
    bool ReadyNow() override { return Holds(); }
    bool Poll() override { return Holds(); }

private:
    bool Holds() const { return _predicate() == _expected; }
    std::function<bool()> _predicate;
    bool _expected;
};

int CheckCount(int value, const char* what) {
    if (value >= 0) return value;
    engine::Debug::LogError(std::string(what) + ": negative value " + std::to_string(value) + ", using 0");
    return 0;
}

}  // namespace

Task<> NextFrame(CancellationToken token, ePlayerLoopTiming timing) {
    co_await YieldWait(timing, std::move(token), true);
}

Task<> Yield(ePlayerLoopTiming timing, CancellationToken token) { co_await YieldWait(timing, std::move(token), false); }

Task<> Delay(int milliseconds, DelayType delayType, ePlayerLoopTiming timing, CancellationToken token) {
    const int ms = CheckCount(milliseconds, "Delay");
    co_await DelayWait(ms / 1000.0, delayType, timing, std::move(token));
}

Task<> DelayFrame(int frames, ePlayerLoopTiming timing, CancellationToken token) {
    const int count = CheckCount(frames, "DelayFrame");
    co_await FrameCountWait(count, timing, std::move(token));
}

Task<> WaitUntil(std::function<bool()> predicate, ePlayerLoopTiming timing, CancellationToken token) {
    if (!predicate) throw std::invalid_argument("WaitUntil needs a predicate");
    co_await PredicateWait(std::move(predicate), true, timing, std::move(token));
}

Task<> WaitWhile(std::function<bool()> predicate, ePlayerLoopTiming timing, CancellationToken token) {
    if (!predicate) throw std::invalid_argument("WaitWhile needs a predicate");
    co_await PredicateWait(std::move(predicate), false, timing, std::move(token));
}

}  // namespace tasks
