// Cooperative cancellation: a source owns the request, tokens read it, and every wait of this
// library that takes a token ends with OperationCanceled once the request is made.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tasks/PlayerLoop.h"

namespace tasks {

// Thrown by a cancelled wait; a task that ends with it reads as cancelled, not faulted.
class OperationCanceled : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

namespace detail {
struct CancellationState;
}

// Undoes a Register. Not undone by going out of scope: call Dispose (safe to call twice, or
// after the source was cancelled or disposed).
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    void Dispose();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    std::weak_ptr<detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

// A read-only view of a source. The default token (None) is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return _state != nullptr; }
    // Throws OperationCanceled when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // callback runs when the source is cancelled, at once if it already is; never after the
    // source was disposed without being cancelled.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

// Copies share one source, as references to it would. Disposing a source that was not
// cancelled leaves its tokens reading "not cancelled" for good (Cancel then does nothing);
// cancelling and then disposing leaves them cancelled.
class CancellationTokenSource {
public:
    CancellationTokenSource();

    // A source that is cancelled when it is, or when any of the given tokens is.
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a, const CancellationToken& b);
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const;

    // Runs the registered callbacks once, in the order they were registered; a callback that
    // throws is logged and the rest still run. Nothing after the first call or after Dispose.
    void Cancel();
    // The timeout helper: cancels after milliseconds of the given clock, counted on the frame
    // loop's update pass. A later call replaces the pending one.
    void CancelAfter(int milliseconds, DelayType delayType = DelayType::Realtime);
    // Releases callbacks and links to parent tokens.
    void Dispose();

private:
    std::shared_ptr<detail::CancellationState> _state;
};

}  // namespace tasks
