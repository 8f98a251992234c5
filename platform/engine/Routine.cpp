/*
 * Drives coroutines frame by frame: Start wraps a Routine in a Running record, keeps it in one
 * shared Scheduler and steps it at once, and two App hooks step it later, one per frame phase. A
 * pass ends routines whose host is gone or inactive, asks Ready whether the wait is over, and lets
 * Advance resume the innermost routine until it waits again. End marks a record and releases its
 * frames; Compact removes the record once no pass or step is under way.
 */
#include "platform/engine/Routine.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {

std::suspend_always Routine::promise_type::Set(RoutineInstruction::eKind kind, float seconds) {
    // Starts from a fresh instruction, so a predicate or nested routine from an earlier yield
    // cannot linger. The overloads that carry one must therefore call Set first and fill it in
    // after.
    current = RoutineInstruction{};
    current.kind = kind;
    current.seconds = seconds;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(WaitUntil w) {
    Set(RoutineInstruction::eKind::Until);
    current.predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::yield_value(WaitWhile w) {
    Set(RoutineInstruction::eKind::Until);
    // An empty predicate stays empty instead of being wrapped, since calling it would throw;
    // Advance takes an empty one as already met.
    if (w.predicate) current.predicate = [p = std::move(w.predicate)] { return !p(); };
    return {};
}

std::suspend_always Routine::promise_type::yield_value(Routine&& nested) {
    Set(RoutineInstruction::eKind::Nested);
    current.nested = std::make_unique<Routine>(std::move(nested));
    return {};
}

// The source is left empty, so exactly one Routine destroys the frame.
Routine::Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool Routine::MoveNext() {
    if (done()) return false;
    _handle.resume();
    // Taking the error out makes it throw once. The body is then at its final suspend point, so a
    // further call returns false.
    if (auto error = std::exchange(_handle.promise().error, nullptr)) std::rethrow_exception(error);
    return !_handle.done();
}

const RoutineInstruction& Routine::Current() const {
    static const RoutineInstruction none;
    return _handle ? _handle.promise().current : none;
}

// Mutable so that Advance can move the predicate or nested routine out of the promise.
RoutineInstruction& Routine::Current() {
    static RoutineInstruction none;
    return _handle ? _handle.promise().current : none;
}

namespace {

constexpr double kTimeTolerance = 1e-5;  // float frame times summed fall a hair short

struct Running {
    std::uint64_t id = 0;
    Behaviour* host = nullptr;
    // Tells whether host may still be dereferenced; the raw pointer alone cannot.
    std::shared_ptr<const bool> hostLive;
    std::vector<Routine> stack;  // the started routine, then the nested ones it waits on
    RoutineInstruction::eKind wait = RoutineInstruction::eKind::NextFrame;
    int resumeFrame = 0;  // not resumed before this frame
    float seconds = 0;
    double elapsed = 0;
    double realtimeEnd = 0;
    std::function<bool()> predicate;
    bool stepping = false;  // its frame is on the stack: free it after the step
    bool ended = false;
};

struct Scheduler {
    std::vector<std::unique_ptr<Running>> routines;  // in start order
    // Count of routines not yet ended per host, which lets StopAll return early for a host with
    // none. The key is only compared, so a dead host does no harm here.
    std::unordered_map<const Behaviour*, int> perHost;
    std::uint64_t nextId = 0;
    int busy = 0;  // passes and steps in progress: no compaction while > 0
    bool inEndOfFrame = false;
};

// Never destroyed: routine frames may outlive static destruction order.
Scheduler& S() {
    static auto* scheduler = new Scheduler();
    return *scheduler;
}

void End(Running& r) {
    if (r.ended) return;
    r.ended = true;
    // Guarded by the ended check above, so a routine is taken off its host's count once however
    // often it is stopped.
    auto it = S().perHost.find(r.host);
    if (it != S().perHost.end() && --it->second <= 0) S().perHost.erase(it);
    if (!r.stepping) {
        // Frame destructors may start or stop routines: keep the list as it is meanwhile.
        ++S().busy;
        auto frames = std::move(r.stack);
        r.stack.clear();
        r.predicate = nullptr;
        frames.clear();
        --S().busy;
    }
}

void Compact() {
    Scheduler& s = S();
    // Erasing would shift the indices and free the records that loops and steps further up the
    // call stack still use.
    if (s.busy > 0) return;
    std::erase_if(s.routines, [](const std::unique_ptr<Running>& r) { return r->ended && !r->stepping; });
}

// The host for a log line, once it is known to be still there.
const Object* Context(const Running& r) { return r.hostLive && *r.hostLive ? r.host : nullptr; }

bool HostActive(const Running& r) {
    // The live token must be tested first: host may dangle once it reads false.
    return r.hostLive && *r.hostLive && r.host->gameObject() && r.host->gameObject()->activeInHierarchy();
}

// Steps the innermost routine until one of them waits, or all have ended.
void Advance(Running& r) {
    Scheduler& s = S();
    ++s.busy;
    r.stepping = true;
    bool failed = false;
    try {
        while (!r.stack.empty() && !r.ended) {
            if (!r.stack.back().MoveNext()) {
                r.stack.pop_back();
                continue;  // the parent goes on in this frame
            }
            RoutineInstruction& in = r.stack.back().Current();
            const int frame = Time::frameCount();
            if (in.kind == RoutineInstruction::eKind::Nested) {
                // Moved out before the push, leaving the parent's instruction empty. An empty
                // nested routine is skipped and the parent goes on at once.
                Routine nested = in.nested ? std::move(*in.nested) : Routine();
                in.nested.reset();
                if (nested.valid()) r.stack.push_back(std::move(nested));
                continue;
            }
            if (in.kind == RoutineInstruction::eKind::Until) {
                if (!in.predicate || in.predicate()) continue;
                // Kept in the record so that Ready can poll it without resuming the coroutine.
                r.predicate = std::move(in.predicate);
            }
            r.wait = in.kind;
            r.seconds = in.seconds;
            r.elapsed = 0;
            r.realtimeEnd = static_cast<double>(Time::realtimeSinceStartup()) + in.seconds;
            // Yielded in frame 10 before the end-of-frame pass, EndOfFrame may resume in frame 10;
            // yielded during that pass, in 11. Other waits resume in frame 11 at the earliest,
            // even for zero seconds.
            r.resumeFrame = (in.kind == RoutineInstruction::eKind::EndOfFrame && !s.inEndOfFrame) ? frame : frame + 1;
            break;
        }
    } catch (const std::exception& e) {
        // An exception from a nested routine is not passed to its parent: the whole stack ends.
        Debug::LogException(e, Context(r));
        failed = true;
    } catch (...) {
        Debug::LogError("A routine threw an exception that is not a std::exception", Context(r));
        failed = true;
    }
    r.stepping = false;
    if (r.ended) {
        // Stopped during its own step: End() left the frames for now.
        r.stack.clear();
        r.predicate = nullptr;
    } else if (failed || r.stack.empty()) {
        End(r);
    }
    --s.busy;
}

bool Ready(Running& r) {
    if (Time::frameCount() < r.resumeFrame) return false;
    switch (r.wait) {
        case RoutineInstruction::eKind::Seconds:
            // The yielding frame's delta is not counted. With 0.5 seconds yielded in frame 10 and
            // deltas of 0.25, elapsed is 0.25 in frame 11 and 0.5 in frame 12, where the routine
            // resumes.
            r.elapsed += Time::deltaTime();
            return r.elapsed + kTimeTolerance >= r.seconds;
        case RoutineInstruction::eKind::SecondsRealtime:
            return Time::realtimeSinceStartup() + kTimeTolerance >= r.realtimeEnd;
        case RoutineInstruction::eKind::Until: return r.predicate();
        default: return true;
    }
}

void RunPass(bool endOfFrame) {
    Scheduler& s = S();
    ++s.busy;
    s.inEndOfFrame = endOfFrame;
    // Routines started during the pass have had their first step and wait for a later one.
    const std::size_t count = s.routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = *s.routines[i];
        if (r.ended) continue;
        // Checked in both passes, whatever the routine waits for; an inactive host ends it rather
        // than pausing it.
        if (!HostActive(r)) {
            End(r);
            continue;
        }
        // Each wait belongs to one pass; without this, a Seconds wait would add the frame's delta
        // twice.
        if ((r.wait == RoutineInstruction::eKind::EndOfFrame) != endOfFrame) continue;
        bool ready = false;
        try {
            ready = Ready(r);
        } catch (const std::exception& e) {
            Debug::LogException(e, r.host);
            End(r);
            continue;
        } catch (...) {
            Debug::LogError("A routine's wait condition threw an exception that is not a std::exception", r.host);
            End(r);
            continue;
        }
        if (ready) {
            r.predicate = nullptr;
            Advance(r);
        }
    }
    s.inEndOfFrame = false;
    --s.busy;
    Compact();
}

void EnsureHooks() {
    // The static initialiser runs once, so later starts do not add the hooks again.
    static const bool registered = [] {
        App::AddHook(ePhase::Routines, [] { RunPass(false); });
        App::AddHook(ePhase::EndOfFrame, [] { RunPass(true); });
        App::AddResetHook([] { RoutineScheduler::Reset(); });
        return true;
    }();
    (void)registered;
}

}  // namespace

Coroutine RoutineScheduler::Start(Behaviour* host, Routine&& routine) {
    if (!host || !IsLive(host)) {
        Debug::LogError("StartCoroutine: the behaviour is missing or destroyed; the routine was not started");
        return {};
    }
    if (!host->gameObject() || !host->gameObject()->activeInHierarchy()) {
        Debug::LogError(
            "StartCoroutine: the game object '" + host->name() + "' is inactive; activate it before starting a routine",
            host);
        return {};
    }
    if (!routine.valid() || routine.done()) {
        Debug::LogError("StartCoroutine: the routine is empty or has already ended", host);
        return {};
    }
    EnsureHooks();
    Scheduler& s = S();
    auto running = std::make_unique<Running>();
    running->id = ++s.nextId;
    running->host = host;
    running->hostLive = host->liveToken();
    running->stack.push_back(std::move(routine));
    Running& r = *running;
    s.routines.push_back(std::move(running));
    ++s.perHost[host];
    // Copied before the step, because Compact may free the record if the routine ends at once. The
    // caller then still gets a nonzero id, for which IsRunning is false.
    const Coroutine started{r.id};
    Advance(r);
    Compact();
    return started;
}

void RoutineScheduler::Stop(Behaviour* host, Coroutine coroutine) {
    if (!coroutine) return;
    Scheduler& s = S();
    for (std::size_t i = 0; i < s.routines.size(); ++i) {
        Running& r = *s.routines[i];
        if (r.id == coroutine.id) {
            // A coroutine of another host is left running.
            if (r.host == host) End(r);
            break;
        }
    }
    Compact();
}

void RoutineScheduler::StopAll(Behaviour* host) {
    Scheduler& s = S();
    if (!s.perHost.contains(host)) return;
    ++s.busy;
    // The size is read anew each time, so routines that frame destructors start on this host are
    // stopped too.
    for (std::size_t i = 0; i < s.routines.size(); ++i) {
        Running& r = *s.routines[i];
        if (r.host == host && !r.ended) End(r);
    }
    --s.busy;
    Compact();
}

bool RoutineScheduler::IsRunning(Coroutine coroutine) {
    if (!coroutine) return false;
    for (const auto& r : S().routines)
        if (r->id == coroutine.id) return !r->ended;
    return false;
}

std::size_t RoutineScheduler::RunningCount() {
    std::size_t count = 0;
    for (const auto& r : S().routines)
        if (!r->ended) ++count;
    return count;
}

void RoutineScheduler::Reset() {
    Scheduler& s = S();
    // Frames are freed outside the list: their destructors may call back into the scheduler.
    auto routines = std::move(s.routines);
    s.routines.clear();
    s.perHost.clear();
    // Marked first, so a late End on one of them returns without touching the cleared host counts.
    // Ids are not restarted, so an old Coroutine never matches a new routine.
    for (auto& r : routines) r->ended = true;
    routines.clear();
}

}  // namespace engine
