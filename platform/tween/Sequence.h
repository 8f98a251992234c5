// A timeline of tweens, intervals and callbacks played as one tween. Build it in the frame it is
// created: once it has started, additions are refused. A tween added to a sequence is played by
// it alone (its own delay shifts it inside the sequence; endless loops count as one). Callbacks
// fire when the sequence's time passes them, backwards too in Yoyo loops; Incremental loops play a
// sequence as Restart does. A sequence is linear by default; an ease set on it reshapes the
// time of its whole timeline.
//
//   auto seq = tween::Sequence::Create();
//   seq.Append(tween::DOScale(t, 1.2f, 0.1f)).AppendInterval(0.5f).AppendCallback([] { ... });
#pragma once
#include <functional>

#include "platform/tween/Tween.h"

namespace tween {

class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything so far.
    Sequence& Append(Tween tween);
    // At the start time of the item added last.
    Sequence& Join(Tween tween);
    // At a time in seconds from the sequence's start; the length grows if needed.
    Sequence& Insert(float atPosition, Tween tween);
    // Before everything: what is there moves later by the tween's length.
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);

private:
    explicit Sequence(Tween handle) : Tween(std::move(handle)) {}
};

}  // namespace tween
