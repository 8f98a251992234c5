// The root of a UI tree. A root canvas in a screen-space mode covers the screen: its rect is
// the screen size divided by the scale factor (from a CanvasScaler on the same object when
// there is one) and world units below it are screen pixels. Screen-space camera canvases are
// laid out like overlay ones. Draw order: sorting order, then hierarchy order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/TreeChanges.h"

namespace engine {

class Camera;

class Canvas : public Cloneable<Canvas, UIBehaviour> {
public:
    bool operator==(const Canvas&) const = default;
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        if (_sortingOrder == order) return;
        _sortingOrder = order;
        NoteCanvasSettingChange();
    }
    // A nested canvas sorts by its own order only when this is set.
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) {
        if (_overrideSorting == value) return;
        _overrideSorting = value;
        NoteCanvasSettingChange();
    }
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);  // non-positive values are refused
    Camera* worldCamera() const { return _worldCamera; }
    void SetWorldCamera(Camera* camera) {
        if (_worldCamera == camera) return;
        _worldCamera = camera;
        NoteCanvasSettingChange();
    }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The sorting order this canvas draws at (its own, or the one of the canvas it sorts with).
    int renderOrder() const;
    // The camera its graphics are seen through: none for overlay canvases.
    Camera* eventCamera() const;

    // Root canvases of active objects, in creation order.
    static std::vector<Canvas*> allRootCanvases();
    // Every canvas made and not yet destroyed, nested and inactive ones too, in no order.
    static const std::vector<Canvas*>& registered();
    // The canvases that may be shown: every one but those found on an inactive object, which
    // come back as their object becomes active. A superset of the shown ones, in no order.
    static const std::vector<Canvas*>& maybeShown();
    // Changes whenever a canvas is made or its memory goes.
    static std::uint64_t registryChanges();
    // Brings every root screen-space canvas to the screen size and scale.
    static void RefreshAll();

    void Awake() override;
    void OnEnable() override;
    void Refresh();

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.f;
    Camera* _worldCamera = nullptr;
    Transient<std::size_t> _registryIndex{0};
    Transient<std::size_t> _maybeShownIndex{0};  // place in maybeShown(), or kNotThere
    static constexpr std::size_t kNotThere = ~std::size_t{0};
    // isRootCanvas as last worked out, the tree change count (plus one) it holds at, and the
    // change epoch it was read at (see Transform::treeChangedHereAt).
    mutable Transient<std::uint64_t> _rootKnownAt{0};
    mutable Transient<std::uint64_t> _rootReadAt{0};
    // rootCanvas as last found, and the epoch isRootCanvas was read at then.
    mutable Transient<Canvas*> _root{nullptr};
    mutable Transient<std::uint64_t> _rootFoundAt{~std::uint64_t{0}};
    mutable Transient<bool> _isRoot{false};
    void JoinMaybeShown();
    void LeaveMaybeShown();
    static void ActivityChanged(GameObject* go);
};

}  // namespace engine
