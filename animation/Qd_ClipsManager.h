// The clip list of one timeline player and the edits that keep the order indexes a gap-free
// numbering 0 .. n - 1. The list is storage only: play order follows the order indexes.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <fmt/format.h>
#include "animation/IQd_TimelinePlayer.h"
#include "platform/engine/Debug.h"

namespace Qd::Clipweave::Runtime {

template <typename T>
class Qd_ClipsManager {
public:
    using ClipPtr = std::shared_ptr<T>;
    using ClipList = std::vector<ClipPtr>;

    virtual ~Qd_ClipsManager() = default;

    bool IsInitialized() const { return _isInitialized; }

    // Drops empty entries; renumbers by list position only when one was dropped.
    virtual void InitForEditor() {
        if (RemoveEmptyEntries())
            for (std::size_t i = 0; i < clips.size(); ++i) clips[i]->SetOrderIndex(static_cast<int>(i));
    }

    // Once per manager: drops empty entries, keeps the order indexes as they are.
    virtual void Init() {
        if (_isInitialized) return;
        _isInitialized = true;
        RemoveEmptyEntries();
    }

    virtual void AddClip(ClipPtr clip, IQd_TimelinePlayer<T>* target) {
        if (!clip) {
            engine::Debug::LogError("Attempted to add a null clip.");
            return;
        }
        if (target) target->RecordUndo("Add Clip");
        clips.push_back(clip);
        clip->SetOrderIndex(static_cast<int>(clips.size()) - 1);
    }

    virtual void RemoveClip(const ClipPtr& clipToRemove, IQd_TimelinePlayer<T>* target) {
        if (!clipToRemove) return;
        if (target) target->RecordUndo("Remove Clip");
        const int removedIndex = clipToRemove->OrderIndex();
        auto it = std::find(clips.begin(), clips.end(), clipToRemove);
        if (it == clips.end()) {
            engine::Debug::LogWarning("Attempted to remove a clip that was not found in the manager.");
            return;
        }
        clips.erase(it);
        for (auto& clip : clips)
            if (clip && clip->OrderIndex() > removedIndex) clip->SetOrderIndex(clip->OrderIndex() - 1);
    }

    // The index places the clip in play order; the clip itself is appended to the list.
    virtual bool InsertClip(ClipPtr clipToInsert, IQd_TimelinePlayer<T>* target, int index) {
        if (!clipToInsert) {
            engine::Debug::LogError("Trying to insert a null clip to the clips list");
            return false;
        }
        const int count = static_cast<int>(clips.size());
        if (index < 0 || index > count) {
            engine::Debug::LogError(fmt::format(
                "Trying to insert a clip at an invalid index ({0}). Valid range is [0..{1}].", index, count));
            return false;
        }
        if (target) target->RecordUndo("Insert Clip");
        for (auto& clip : clips)
            if (clip && clip->OrderIndex() >= index) clip->SetOrderIndex(clip->OrderIndex() + 1);
        clipToInsert->SetOrderIndex(index);
        clips.push_back(std::move(clipToInsert));
        return true;
    }

    // A deep copy inserted right after the original in play order.
    virtual void DuplicateClip(const ClipPtr& clipToDuplicate, IQd_TimelinePlayer<T>* target) {
        if (!clipToDuplicate) {
            engine::Debug::LogError("Attempted to duplicate a null clip or manager has no clip list.");
            return;
        }
        auto copy = std::dynamic_pointer_cast<T>(clipToDuplicate->Clone());
        if (!copy) {
            engine::Debug::LogError(fmt::format("Duplicating the clip '{}' failed: the copy could not be made.",
                                                clipToDuplicate->ToString()));
            return;
        }
        InsertClip(std::move(copy), target, clipToDuplicate->OrderIndex() + 1);
    }

    ClipList& GetClips() { return clips; }
    const ClipList& GetClips() const { return clips; }

    // Non-empty clips that can be played now, in list order.
    ClipList GetCanBePlayedClips() const {
        ClipList result;
        for (const auto& clip : clips)
            if (clip && clip->CanBePlayed()) result.push_back(clip);
        return result;
    }

    // Non-empty clips by order index; equal indexes keep their list order.
    ClipList GetClipsBasedOnOrderIndex() const {
        ClipList result;
        for (const auto& clip : clips)
            if (clip) result.push_back(clip);
        std::stable_sort(result.begin(), result.end(),
                         [](const ClipPtr& a, const ClipPtr& b) { return a->OrderIndex() < b->OrderIndex(); });
        return result;
    }

    void PopulateWithClips(ClipList newClips) {
        clips = std::move(newClips);
        _isInitialized = false;
    }

protected:
    // True when at least one entry went.
    bool RemoveEmptyEntries() {
        bool removed = false;
        for (std::size_t i = clips.size(); i-- > 0;) {
            if (!clips[i]) {
                clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
        return removed;
    }

    ClipList clips;

private:
    bool _isInitialized = false;
};

}  // namespace Qd::Clipweave::Runtime
