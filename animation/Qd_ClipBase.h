// A span on a timeline (start time and duration in seconds) with a rank in play order; the base
// of every clip a timeline player plays.
#pragma once
#include <memory>
#include <string>
#include <glm/vec4.hpp>

namespace Qd::Clipweave::Runtime {

class Qd_ClipBase {
public:
    Qd_ClipBase() = default;
    Qd_ClipBase(const Qd_ClipBase&) = default;
    Qd_ClipBase& operator=(const Qd_ClipBase&) = default;
    virtual ~Qd_ClipBase() = default;

    const std::string& ClipName() const { return clipName; }
    void SetClipName(std::string name) { clipName = std::move(name); }
    const std::string& ClipDescription() const { return clipDescription; }
    void SetClipDescription(std::string text) { clipDescription = std::move(text); }
    glm::vec4 HighlightColor() const { return highlightColor; }
    void SetHighlightColor(const glm::vec4& color) { highlightColor = color; }
    bool IsActive() const { return isActive; }
    void SetIsActive(bool active) { isActive = active; }
    float StartTime() const { return startTime; }
    float Duration() const { return duration; }
    int OrderIndex() const { return orderIndex; }
    void SetOrderIndex(int index) { orderIndex = index; }

    // The clip name, or the type's name when it has none.
    virtual std::string ToString() const;
    virtual float GetStartTime() const { return startTime; }
    virtual float GetDuration() const { return duration; }
    // Both store 0 for a negative value.
    virtual void SetDuration(float newDuration);
    virtual void SetStartTime(float newStartTime);
    float GetEndTime() const { return GetStartTime() + GetDuration(); }
    // Active and without error.
    virtual bool CanBePlayed() const;
    // The base reports no error and clears the message.
    virtual bool HasError(std::string& error) const;
    virtual void Reset() {}
    // A deep copy of the same concrete type, for duplicating a clip; null where a type has none.
    virtual std::shared_ptr<Qd_ClipBase> Clone() const { return nullptr; }

private:
    std::string clipName = "New Clip";
    std::string clipDescription;
    glm::vec4 highlightColor{1, 1, 1, 1};
    bool isActive = true;
    float startTime = 0;
    float duration = 1;
    int orderIndex = 0;
};

}  // namespace Qd::Clipweave::Runtime
