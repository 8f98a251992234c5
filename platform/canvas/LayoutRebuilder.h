// The layout rebuild queue. Marking a rect queues the top of its chain of parent layout groups;
// the queue runs once a frame from the frame loop's LateUpdate hook (after every behaviour's
// LateUpdate, before the end of frame), first telling canvas behaviours whose children changed.
// A rect marked while the queue runs is laid out in the next frame's pass.
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays the rect and its subtree out now (the four steps of Layout.h).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Runs the queue now; the frame loop calls it.
    static void RebuildQueued();
    static int queuedCount();
};

class CanvasUpdateRegistry {
public:
    static bool IsRebuildingLayout();
};

}  // namespace engine
