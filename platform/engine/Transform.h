// Position, rotation and scale of a game object, relative to its parent, and the hierarchy of
// children. Axes: +Y up, +Z forward, +X right; forward is rotation * (0, 0, 1).
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Cloneable.h"
#include "platform/engine/Component.h"
#include "platform/engine/TreeChanges.h"

namespace engine {

class RectTransform;
class UIBehaviour;

class Transform : public Cloneable<Transform, Component> {
public:
    static constexpr bool kIsTransform = true;

    // World space.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const;  // degrees, each in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    // Parent space.
    // A write of the value held, to the bit, moves nothing and marks nothing.
    glm::vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position) { Place(_localPosition, position); }
    glm::quat localRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation) { Place(_localRotation, glm::normalize(rotation)); }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale) { Place(_localScale, scale); }

    // Directions in world space.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Hierarchy. A parent that is this transform or one of its descendants is refused.
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(_children.size()); }
    // Changes whenever this transform's parent, or its list of children, changes (order included),
    // so a watcher can tell at a glance that nothing moved since it last looked.
    std::uint64_t hierarchyStamp() const { return _hierarchyStamp; }
    // A watcher told of each new stamp of the transforms marked watched (the canvas uses it).
    static void SetHierarchyWatcher(void (*watcher)(Transform*));
    void SetHierarchyWatched(bool watched) { _hierarchyWatched = watched; }
    // The move mark: the first change of a transform's place since the last NextMoveEpoch marks
    // it, and each transform marked watched at or below it is told to the move watcher then (the
    // physics world uses it to sync only what moved). Those below read the mark above them: a
    // move under a transform already marked in the epoch tells nobody again, and the walk that
    // tells goes only down the branches that hold a watched transform.
    static void SetMoveWatcher(void (*watcher)(Transform*));
    void SetMoveWatched(bool watched);
    static void NextMoveEpoch() { ++s_moveEpoch; }
    Transform* GetChild(int index) const;  // nullptr (and an error logged) when out of range
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // A direct child by name, or a path of names "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* parent) const;  // true for itself too

    // Conversions between local and world space.
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;  // rotation and scale
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    // Changes each time the world values are worked out again (0 while none are kept): while it
    // reads the same, localToWorldMatrix returns the matrix it returned before.
    std::uint64_t worldSerial() const { return _world.valid ? _world.serial : 0; }

    // Movement.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform* target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    enum class Space { Self, World };
    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);

    // What the canvas hit test keeps of the subtree below this transform: the graphics on its
    // active objects and whether any of them is a raycast target. It holds until something below
    // changes (an object shown or hidden, a component added or destroyed, a child added or taken
    // away, a graphic's raycast-target flag): each of these drops the note of its transform and
    // of every one above. A copy starts without it.
    struct HitTestNote {
        static constexpr int kKeptParts = 4;
        bool valid = false;
        int graphics = 0;
        bool targets = false;
        // The object's own rect (null for a plain transform) and its graphics, canvases, groups
        // and masks in component order; more than kKeptParts: parts is -1 and none are kept.
        RectTransform* rect = nullptr;
        int parts = 0;
        UIBehaviour* part[kKeptParts] = {};
        // The hit-test epoch of the last move here or below (see NoteMovedForHitTest).
        std::uint64_t movedAt = 0;
        HitTestNote() = default;
        HitTestNote(const HitTestNote&) {}
        HitTestNote& operator=(const HitTestNote&) {
            valid = false;
            return *this;
        }
        bool operator==(const HitTestNote&) const { return true; }
    };
    HitTestNote& hitTestNote() const { return _hitTestNote; }
    // A note is worked out only over notes of the subtree, so once one is dropped all above it are.
    void DropHitTestNote() {
        for (Transform* t = this; t != nullptr && t->_hitTestNote.valid; t = t->_parent) t->_hitTestNote.valid = false;
    }
    // A move here (a place, a rect): this transform and those above take the hit test's current
    // epoch, so an answer the hit test kept for a subtree at an earlier epoch is stale once the
    // subtree's top has a later one. A transform with the current epoch has it above too.
    void NoteMovedForHitTest() {
        for (Transform* t = this; t != nullptr && t->_hitTestNote.movedAt != s_hitTestEpoch; t = t->_parent)
            t->_hitTestNote.movedAt = s_hitTestEpoch;
    }
    // The epoch answers are kept at; the hit test starts a new one once it kept some.
    static std::uint64_t HitTestEpoch() { return s_hitTestEpoch; }
    static void NextHitTestEpoch() { ++s_hitTestEpoch; }

    // A tree change (see TreeChanges.h) at this transform's object or its place in the hierarchy;
    // a UI one too when the transform or one above it is UI. Null: a change outside any hierarchy.
    // A change to the list of t's children alone (one added, removed or reordered) leaves its
    // own mark (treeChangedHereAt) as it was: the child that came, went or moved has its own.
    static void NoteTreeChangeAt(const Transform* t, bool childrenOnly = false) {
        NoteTreeChange();
        if (t != nullptr) t->MarkTreeChange(childrenOnly);
        for (; t != nullptr; t = t->_parent)
            if (t->_ui) {
                ++detail::uiTreeChanges;
                return;
            }
    }
    // The change marks, for a view of a subtree kept between frames. A change marks the transform
    // it happens at and every transform above it with the current change epoch: a tree change
    // (above) marks changedAt and treeChangedAt; a move (its place, its rect) or a change of how a
    // part on it looks (a text, a colour, a canvas group: those parts call NoteChange) marks
    // changedAt, and changedHereAt of that transform alone. A view takes ReadChangeEpoch() as it
    // reads; while the top of its subtree has marks no later than that, nothing in the subtree
    // changed. A move above the subtree marks only above it.
    std::uint64_t changedAt() const { return _changedAt; }
    std::uint64_t treeChangedAt() const { return _treeChangedAt; }
    std::uint64_t changedHereAt() const { return _changedHereAt; }
    // The last tree change at this transform's own object or its place, not below it nor in the
    // list of its children.
    std::uint64_t treeChangedHereAt() const { return _treeChangedHereAt; }
    void NoteChange() const {
        // Marked here in this epoch: marked above too.
        if (_changedHereAt == s_changeEpoch) return;
        s_changeEpochUsed = true;
        _changedHereAt = s_changeEpoch;
        for (const Transform* t = this; t != nullptr && t->_changedAt != s_changeEpoch; t = t->_parent)
            t->_changedAt = s_changeEpoch;
    }
    // The epoch a view reads at: every mark made before is at or below it, every later one above.
    static std::uint64_t ReadChangeEpoch() {
        if (s_changeEpochUsed) {
            ++s_changeEpoch;
            s_changeEpochUsed = false;
        }
        return s_changeEpoch - 1;
    }
    // Marks the transform UI: a rect's, or one holding a canvas.
    void MarkUi() { _ui = true; }

    // Copies local position, rotation and scale; subclasses copy their own values too.
    bool operator==(const Transform&) const = default;

protected:
    // The local place onto another transform.
    void CopyLocalValuesTo(Transform& other) const;

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class SceneManager;
    std::vector<Transform*>& Siblings() const;
    void Detach();

    // World values, worked out on first use and kept until this transform or an ancestor moves.
    // A copy starts without them; they take no part in comparing transforms.
    // The local matrix is kept apart, until the local values change: a move above works out the
    // world values below again from the same local matrices.
    struct WorldCache {
        glm::mat4 localToWorld{1.f};
        // Made on the first ask: few transforms are asked for it (a world place set below them).
        std::unique_ptr<glm::mat4> worldToLocal;
        glm::mat4 local{1.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
        bool valid = false;
        bool inverseValid = false;
        bool localValid = false;
        bool localTranslationOnly = false;
        std::uint64_t serial = 0;
        WorldCache() = default;
        WorldCache(const WorldCache&) {}
        WorldCache& operator=(const WorldCache&) {
            valid = inverseValid = localValid = false;
            return *this;
        }
        bool operator==(const WorldCache&) const { return true; }
    };
    const WorldCache& World() const { return _world.valid ? _world : WorkOutWorld(); }
    const WorldCache& WorkOutWorld() const;
    void WorkOutOwnWorld() const;
    // Takes the value and marks the move, unless it is the one held bit for bit (signed zeros
    // and NaN payloads count as different values).
    template <typename V>
    void Place(V& held, const V& value) {
        if (std::memcmp(&held, &value, sizeof(V)) == 0) return;
        held = value;
        MarkMoved();
    }
    // Drops the kept world values of this transform and its descendants.
    void MarkMoved() {
        _world.localValid = false;
        NotePlaceChange();
        NoteMovedForHitTest();
        NoteChange();
        if (_world.valid) DropWorld();
        if (_moveMark != s_moveEpoch) MarkMovedBelow(false);
    }
    void DropWorld();
    // Marks this transform; tells the watched ones below unless one above was marked in the
    // epoch already (placed: it has just come under its parent, so the parent's telling missed it).
    void MarkMovedBelow(bool placed);
    void TellMovedBelow();
    // The watched transforms at and below this one, counted on the way up.
    void CountWatchedAbove(int delta);
    static inline std::uint64_t s_moveEpoch = 1;
    static inline std::uint64_t s_hitTestEpoch = 1;
    static inline std::uint64_t s_changeEpoch = 1;
    static inline std::uint64_t s_worldSerials = 0;
    static inline bool s_changeEpochUsed = false;

    glm::vec3 _localPosition{0.f};
    glm::quat _localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 _localScale{1.f};
    // The hierarchy is the copy's own: Instantiate places the copy.
    Transient<Transform*> _parent{nullptr};
    Transient<std::vector<Transform*>> _children;
    Transient<std::uint64_t> _hierarchyStamp{0};
    Transient<bool> _hierarchyWatched{false};
    Transient<bool> _moveWatched{false};
    // The move epoch this transform was last marked in.
    Transient<std::uint64_t> _moveMark{0};
    // How many transforms at or below this one are watched.
    Transient<int> _watchedBelow{0};
    Transient<bool> _ui{false};
    mutable Transient<std::uint64_t> _changedAt{0};
    mutable Transient<std::uint64_t> _treeChangedAt{0};
    mutable Transient<std::uint64_t> _changedHereAt{0};
    mutable Transient<std::uint64_t> _treeChangedHereAt{0};
    void NoteHierarchyChange(bool childrenOnly = false);  // a new stamp for this transform
    void MarkTreeChange(bool childrenOnly = false) const {
        s_changeEpochUsed = true;
        if (!childrenOnly) _treeChangedHereAt = s_changeEpoch;
        for (const Transform* t = this; t != nullptr && t->_treeChangedAt != s_changeEpoch; t = t->_parent)
            t->_treeChangedAt = s_changeEpoch;
        for (const Transform* t = this; t != nullptr && t->_changedAt != s_changeEpoch; t = t->_parent)
            t->_changedAt = s_changeEpoch;
    }
    mutable WorldCache _world;
    mutable HitTestNote _hitTestNote;
};

}  // namespace engine
