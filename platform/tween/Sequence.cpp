/*
 * Plays tweens and callbacks on one timeline. The builder methods first ask Open whether the
 * sequence still takes additions, then have Adopt take the tween over, and place it in a list
 * sorted by start time while the total length grows. During play, RenderLoop turns loop time into
 * content time and MoveContent brings the items to it, firing the callbacks that were passed. The
 * length, the last start and the content time are shared by these steps, so building has to be
 * finished before play starts.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/tween/TweenCore.h"

namespace tween {
namespace detail {

// Plays its items by moving a content time over them: forward in order of start time, backward
// in reverse order, so that of two items on the same property the later one wins.
class SequenceCore : public TweenCore {
public:
    struct Item {
        float start = 0.f;
        std::shared_ptr<TweenCore> tween;  // a tween, or else
        std::function<void()> callback;    // a callback
        float Length() const { return tween ? tween->FullDuration() : 0.f; }
    };

    std::vector<Item> items;  // sorted by start, stable
    // Where Join puts its tween; Add overwrites it, and some builder methods set it again
    // afterwards.
    float lastStart = 0.f;
    float content = 0.f;
    // Lets a callback at time 0 fire on the first move, as no earlier time exists for it to be
    // passed from.
    bool atLoopStart = true;

    void Add(Item item) {
        // Items with equal starts keep the order in which they were added, because the new one
        // goes after them.
        const auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                         [](float s, const Item& i) { return s < i.start; });
        lastStart = item.start;
        // Has to come before the insert below, which moves the item away.
        duration = std::max(duration, item.start + item.Length());
        items.insert(at, std::move(item));
    }

    void Shift(float seconds) {
        for (auto& item : items) item.start += seconds;
        duration += seconds;
    }

protected:
    void RenderLoop(int loop, float seconds) override {
        // Odd yoyo loops run backwards: with a length of 3, one second into loop 1 is content time
        // 2.
        float contentTime = (loopType == LoopType::Yoyo && loop % 2 == 1) ? duration - seconds : seconds;
        // An eased sequence moves its content time through the ease (kept within the sequence).
        if (duration > 0.f && (customEase || ease != Ease::Linear)) {
            contentTime = duration * std::clamp(EasedFraction(contentTime / duration), 0.f, 1.f);
        }
        MoveContent(contentTime);
    }

    void BeginLoop(int) override {
        if (loopType != LoopType::Yoyo) RenderStart();  // a yoyo plays back from where it ended
    }

    void RenderStart() override {
        // Goes from last to first, so that of two items on one property the earliest restores its
        // start value last.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->tween) it->tween->RewindSilently();
        }
        content = 0.f;
        atLoopStart = true;
    }

    void OnKilled() override {
        for (auto& item : items) {
            if (item.tween) item.tween->Kill(false);
        }
    }

private:
    void MoveContent(float to) {
        const float from = content;
        const bool fromStart = atLoopStart;
        atLoopStart = false;
        content = to;
        if (to >= from) {
            // A callback may kill the sequence, so the flag is checked before each item.
            for (size_t i = 0; i < items.size() && !killed; ++i) {
                Item& item = items[i];
                if (!item.tween) {
                    // Covers times after from up to and including to: a callback at 0.5 fires on
                    // the move from 0.4 to 0.5 and not again on the next one.
                    if ((item.start > from || (fromStart && item.start == from)) && item.start <= to) {
                        Invoke("sequence", item.callback);
                    }
                    continue;
                }
                TweenCore& child = *item.tween;
                // A child that has started is still updated here, with its local time held at 0.
                if (to < item.start && !child.started) continue;
                const float local = std::clamp(to - item.start, 0.f, item.Length());
                // The last test drives a child again that is already at its end position but not
                // yet complete.
                if (!child.started || local != child.position || (local >= item.Length() && !child.complete)) {
                    child.GotoElapsed(local);
                }
            }
        } else {
            for (size_t i = items.size(); i-- > 0 && !killed;) {
                Item& item = items[i];
                if (!item.tween) {
                    // Leaves out from itself, so a callback at the turning point, fired on the way
                    // forward, does not repeat on the way back.
                    if (item.start >= to && item.start < from) Invoke("sequence", item.callback);
                    continue;
                }
                TweenCore& child = *item.tween;
                if (!child.started) continue;
                const float local = std::clamp(to - item.start, 0.f, item.Length());
                if (local != child.position) {
                    // Going back is a rewind followed by a run up to the earlier local time.
                    child.RewindSilently();
                    child.GotoElapsed(local);
                }
            }
        }
    }
};

}  // namespace detail

namespace {

// Null for an empty or ended sequence, silently, and for a started one, with an error. The cast
// relies on a Sequence handle getting its core from Create.
detail::SequenceCore* Open(const std::shared_ptr<detail::TweenCore>& core) {
    if (!core || core->killed) return nullptr;
    if (core->started) {
        engine::Debug::LogError(
            "Sequence: cannot add to a sequence that has started; build it in the frame it is created");
        return nullptr;
    }
    return static_cast<detail::SequenceCore*>(core.get());
}

// The child's core, taken over from the registry; null (and logged) when it cannot be added.
std::shared_ptr<detail::TweenCore> Adopt(const std::shared_ptr<detail::TweenCore>& child,
                                         const detail::TweenCore* sequence) {
    if (!child || child->killed) {
        engine::Debug::LogError("Sequence: the tween to add has ended or is empty; nothing added");
        return nullptr;
    }
    if (child->nested || child->started || child.get() == sequence) {
        engine::Debug::LogError("Sequence: a tween can join one sequence, before it starts; nothing added");
        return nullptr;
    }
    if (child->Endless()) {
        engine::Debug::LogError("Sequence: endless loops inside a sequence play once");
        // Done before the callers ask for the full duration, which places what comes after.
        child->loops = 1;
    }
    child->nested = true;
    // A tween paused before it was added would otherwise stay paused inside the sequence.
    child->playing = true;
    return child;
}

}  // namespace

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    core->ease = Ease::Linear;  // a sequence plays its items' own eases unless given one
    return Sequence(detail::Register(std::move(core)));
}

Sequence& Sequence::Append(Tween tween) {
    auto self = Lock();
    if (auto* seq = Open(self)) {
        // The delay becomes a gap: at length 2, a tween with delay 0.5 and duration 1 starts at
        // 2.5 and makes the length 3.5.
        if (auto child = Adopt(tween.Lock(), seq)) seq->Add({seq->duration + child->delay, child, nullptr});
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    auto self = Lock();
    if (auto* seq = Open(self)) {
        if (auto child = Adopt(tween.Lock(), seq)) {
            // Add records the start with this child's delay in it; putting the old value back lets
            // further joins line up with the same item.
            const float start = seq->lastStart;
            seq->Add({start + child->delay, child, nullptr});
            seq->lastStart = start;
        }
    }
    return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween tween) {
    auto self = Lock();
    if (auto* seq = Open(self)) {
        if (auto child = Adopt(tween.Lock(), seq)) seq->Add({std::max(0.f, atPosition) + child->delay, child, nullptr});
    }
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    auto self = Lock();
    if (auto* seq = Open(self)) {
        if (auto child = Adopt(tween.Lock(), seq)) {
            // Shifts before adding, or the new tween would be moved along with the others.
            seq->Shift(child->delay + child->FullDuration());
            seq->Add({child->delay, child, nullptr});
            seq->lastStart = 0.f;
        }
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto self = Lock();
    if (auto* seq = Open(self)) {
        // A Join after an interval therefore starts together with the interval, not after it.
        seq->lastStart = seq->duration;
        seq->duration += std::max(0.f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto self = Lock();
    if (auto* seq = Open(self)) {
        seq->Shift(std::max(0.f, seconds));
        seq->lastStart = 0.f;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // On an empty handle the position is 0 and InsertCallback then adds nothing.
    return InsertCallback(Lock() ? Lock()->duration : 0.f, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    auto self = Lock();
    if (auto* seq = Open(self)) seq->Add({std::max(0.f, atPosition), nullptr, std::move(callback)});
    return *this;
}

// A callback takes no time, so nothing is shifted.
Sequence& Sequence::PrependCallback(std::function<void()> callback) { return InsertCallback(0.f, std::move(callback)); }

}  // namespace tween
