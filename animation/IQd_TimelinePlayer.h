// What a clips manager needs from the player that owns it.
#pragma once
#include <string_view>

namespace Qd::Clipweave::Runtime {

template <typename T>
class IQd_TimelinePlayer {
public:
    virtual ~IQd_TimelinePlayer() = default;
    // Undo steps belong to an editor; at play time this does nothing.
    virtual void RecordUndo(std::string_view undoName) = 0;
    virtual float GetTimelineDuration() const = 0;
};

}  // namespace Qd::Clipweave::Runtime
