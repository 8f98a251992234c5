#include "platform/tasks/FrameAwaitables.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/tasks/CompletionSource.h"

namespace tasks {
namespace {

// Float frame times summed up fall a hair short of round values (5 x 0.02f < 0.1).
constexpr double kTimeTolerance = 1e-5;

// Every frame wait is one item the loop polls, kept in one pooled block with the state of the
// task it hands out; no coroutine runs for it. Subclasses say when the wait is over.
class FrameWait : public detail::LoopItem {
public:
    FrameWait(ePlayerLoopTiming timing, CancellationToken token) : _timing(timing), _token(std::move(token)) {}
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;

    // Ends at once when the token is cancelled or ReadyNow holds (or throws); else waits in the
    // passes of its timing, the loop keeping the block until the wait ends or is dropped.
    template <typename W, typename... Args>
    static Task<> Start(Args&&... args) {
        std::shared_ptr<FrameWait> wait =
            std::allocate_shared<W>(detail::BlockAllocator<W>(), std::forward<Args>(args)...);
        Task<> task = detail::TaskMaker::From(std::shared_ptr<detail::TaskState<void>>(wait, &wait->_state));
        FrameWait* item = wait.get();
        if (item->Over([item] { return item->ReadyNow(); })) {
            item->End();
            return task;
        }
        item->_startFrame = engine::Time::frameCount();
        item->OnSuspend();
        item->_self = std::move(wait);
        detail::Schedule(item->_timing, item);
        return task;
    }

    bool Tick() final {
        return Over([this] { return Poll(); });
    }
    void Complete() final { End(); }
    // Let go without an end: the task is abandoned and its awaiter freed.
    void Drop() final {
        const std::shared_ptr<FrameWait> self = std::move(_self);  // may be the block's last owner
        Release();
        _state.Abandon();
    }

protected:
    virtual bool ReadyNow() { return false; }
    virtual void OnSuspend() {}
    virtual bool Poll() = 0;
    // What the wait holds goes once it is over, before its awaiter resumes.
    virtual void Release() { _token = {}; }
    bool LaterFrame() const { return engine::Time::frameCount() != _startFrame; }
    ePlayerLoopTiming timing() const { return _timing; }

private:
    template <typename F>
    bool Over(F&& check) {
        if (_token.IsCancellationRequested()) {
            _canceled = true;
            return true;
        }
        try {
            return check();
        } catch (...) {
            _error = std::current_exception();
            return true;
        }
    }
    // Off the loop first, then the task ends: an awaiter resumed in there may wait again at once.
    void End() {
        const std::shared_ptr<FrameWait> self = std::move(_self);
        Release();
        const TaskStatus status = _canceled ? TaskStatus::Canceled
                                  : _error  ? detail::Classify(_error)
                                            : TaskStatus::Succeeded;
        std::exception_ptr error = std::exchange(_error, nullptr);
        if (auto next = _state.Finish(status, status == TaskStatus::Faulted ? std::move(error) : nullptr))
            next.resume();
    }

    detail::TaskState<void> _state;
    std::shared_ptr<FrameWait> _self;  // while the loop holds the wait
    ePlayerLoopTiming _timing;
    CancellationToken _token;
    int _startFrame = 0;
    bool _canceled = false;
    std::exception_ptr _error;
};

// A task that failed before it could wait, as the wait's own body would have failed it.
Task<> Failed(std::exception_ptr error) {
    CompletionSource<> source;
    source.TrySetException(std::move(error));
    return source.Task();
}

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
    // laterFrame: not checked now, nor in a pass of the frame it was asked in.
    PredicateWait(std::function<bool()> predicate, bool expected, ePlayerLoopTiming timing, CancellationToken token,
                  bool laterFrame = false)
        : FrameWait(timing, std::move(token)),
          _predicate(std::move(predicate)),
          _expected(expected),
          _laterFrame(laterFrame) {
        movesBack = laterFrame;  // in the pass where a loop of NextFrame would wait again
    }

protected:
    bool ReadyNow() override { return !_laterFrame && Holds(); }
    bool Poll() override { return (!_laterFrame || LaterFrame()) && Holds(); }

    void Release() override {
        FrameWait::Release();
        _predicate = nullptr;
    }

private:
    bool Holds() const { return _predicate() == _expected; }
    std::function<bool()> _predicate;
    bool _expected;
    bool _laterFrame;
};

int CheckCount(int value, const char* what) {
    if (value >= 0) return value;
    engine::Debug::LogError(std::string(what) + ": negative value " + std::to_string(value) + ", using 0");
    return 0;
}

}  // namespace

Task<> NextFrame(CancellationToken token, ePlayerLoopTiming timing) {
    return FrameWait::Start<YieldWait>(timing, std::move(token), true);
}

Task<> Yield(ePlayerLoopTiming timing, CancellationToken token) {
    return FrameWait::Start<YieldWait>(timing, std::move(token), false);
}

Task<> Delay(int milliseconds, DelayType delayType, ePlayerLoopTiming timing, CancellationToken token) {
    const int ms = CheckCount(milliseconds, "Delay");
    return FrameWait::Start<DelayWait>(ms / 1000.0, delayType, timing, std::move(token));
}

Task<> DelayFrame(int frames, ePlayerLoopTiming timing, CancellationToken token) {
    const int count = CheckCount(frames, "DelayFrame");
    return FrameWait::Start<FrameCountWait>(count, timing, std::move(token));
}

Task<> WaitUntil(std::function<bool()> predicate, ePlayerLoopTiming timing, CancellationToken token) {
    if (!predicate) return Failed(std::make_exception_ptr(std::invalid_argument("WaitUntil needs a predicate")));
    return FrameWait::Start<PredicateWait>(std::move(predicate), true, timing, std::move(token));
}

Task<> WaitWhile(std::function<bool()> predicate, ePlayerLoopTiming timing, CancellationToken token) {
    if (!predicate) return Failed(std::make_exception_ptr(std::invalid_argument("WaitWhile needs a predicate")));
    return FrameWait::Start<PredicateWait>(std::move(predicate), false, timing, std::move(token));
}

Task<> NextFrameUntil(std::function<bool()> predicate, CancellationToken token, ePlayerLoopTiming timing) {
    if (!predicate) return Failed(std::make_exception_ptr(std::invalid_argument("NextFrameUntil needs a predicate")));
    return FrameWait::Start<PredicateWait>(std::move(predicate), true, timing, std::move(token), true);
}

}  // namespace tasks
