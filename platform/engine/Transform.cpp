/*
 * Turns local position, rotation and scale into world values on demand, and keeps the tree of
 * parents and children those values depend on. Reads go through World(), which works out a missing
 * cache from the parent's, while writes go through Place or MarkMoved, which drop the caches below
 * and record the move for the hit test, the change marks and the move watcher. World setters
 * convert their argument into parent space and store just the local value. Changes of parent or
 * order take the transform out with Detach and put it back in a list afterwards, with the watched
 * counts and hierarchy stamps updated on both sides.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TreeChanges.h"

namespace engine {
namespace {

// Euler angles in degrees, applied Z, then X, then Y (so q = qY * qX * qZ).
glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
// Anything from 359.9995 up becomes 0: a rounding error such as -0.00001 would otherwise read as
// about 360, outside the half-open range.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 359.9995f) d = 0.f;
    return d;
}

// Reads the angles back out of the matrix of qY * qX * qZ, whose third column is (sinY cosX,
// -sinX, cosY cosX). X comes from asin and so lies within 90 degrees of level: a rotation made
// from (100, 0, 0) reads back as about (80, 180, 180), the same rotation in other numbers.
glm::vec3 ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
    const float sx = -m[2][1];
    float x, y, z;
    // Past this limit X is within about 0.26 degrees of vertical and cosX is near zero, so both
    // atan2 calls below would work on little but rounding error.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: only the sum of Y and Z is known, put it in Y
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With Z taken as 0 the first column is (cosY, 0, -sinY), which gives Y directly.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

// -0 == 0 holds for floats, so the sign bit has to be tested as well.
bool IsPlusZero(float v) { return v == 0.f && !std::signbit(v); }

glm::mat4 LocalMatrix(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
    // Unrotated and unscaled (most placed objects): the product below is the identity with the
    // position in the last column, each +0 (so a -0 reads +0, as the product's sums give it).
    if (r.w == 1.f && IsPlusZero(r.x) && IsPlusZero(r.y) && IsPlusZero(r.z) && s == glm::vec3(1.f) &&
        std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
        glm::mat4 m(1.f);
        m[3] = glm::vec4(p.x + 0.f, p.y + 0.f, p.z + 0.f, 1.f);
        return m;
    }
    // Read right to left: a point is scaled first, then rotated, then moved.
    return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.f), s);
}

// The identity (each zero +0) with a finite position in the last column.
bool IsTranslationOnly(const glm::mat4& m) {
    // The first three columns are compared as bytes, so an entry of -0 fails the test and the
    // caller takes the full matrix product instead.
    static const glm::mat4 identity(1.f);
    return std::memcmp(&m[0], &identity[0], 3 * sizeof(glm::vec4)) == 0 && m[3][3] == 1.f && std::isfinite(m[3][0]) &&
           std::isfinite(m[3][1]) && std::isfinite(m[3][2]);
}

}  // namespace

// The ancestors without kept values are worked out from the top down, each below the one above
// it (a chain deeper than the ones kept here works out the rest above it first).
const Transform::WorldCache& Transform::WorkOutWorld() const {
    constexpr int kChain = 32;
    const Transform* chain[kChain];
    int n = 0;
    const Transform* t = this;
    // Collects upwards until it meets a transform with kept values. Stopping there is enough,
    // since a valid transform has valid ancestors: they are filled in before it, and dropping one
    // drops those below.
    for (; t != nullptr && !t->_world.valid && n < kChain; t = t->_parent) chain[n++] = t;
    // Reached with an invalid t only when the array is full. For 40 uncached levels the array
    // takes the lowest 32 and this call works out the upper 8, so the loop below starts under a
    // current parent.
    if (t != nullptr && !t->_world.valid) t->WorkOutWorld();
    while (n > 0) chain[--n]->WorkOutOwnWorld();
    return _world;
}

// This transform's world values, its parent's being current.
void Transform::WorkOutOwnWorld() const {
    if (!_world.localValid) {
        _world.local = LocalMatrix(_localPosition, _localRotation, _localScale);
        _world.localTranslationOnly = IsTranslationOnly(_world.local);
        _world.localValid = true;
    }
    const glm::mat4& local = _world.local;
    if (_parent) {
        const WorldCache& parent = _parent->_world;
        // Two translations: their product's sums come to the positions' sum, to the bit.
        if (_world.localTranslationOnly && IsTranslationOnly(parent.localToWorld)) {
            const glm::vec4& a = local[3];
            const glm::vec4& b = parent.localToWorld[3];
            _world.localToWorld = glm::mat4(1.f);
            _world.localToWorld[3] = glm::vec4(a.x + b.x, a.y + b.y, a.z + b.z, 1.f);
        } else {
            _world.localToWorld = parent.localToWorld * local;
        }
        // Rotation and scale are combined separately, not taken from the matrix. Under a parent
        // scaled (2, 1, 1), a child turned 90 degrees about Z still gets scale (2, 1, 1), although
        // its own X axis has length 1 in the matrix.
        _world.rotation = parent.rotation * _localRotation;
        _world.scale = parent.scale * _localScale;
    } else {
        _world.localToWorld = local;
        _world.rotation = _localRotation;
        _world.scale = _localScale;
    }
    _world.valid = true;
    _world.inverseValid = false;
    // Incremented before use, so the first serial is 1 and 0 stays free to mean that no values are
    // kept.
    _world.serial = ++s_worldSerials;
}

// Descendants of a transform without kept values have none either, so the walk stops there.
void Transform::DropWorld() {
    // The local matrix stays valid here, because a move above does not change it; MarkMoved clears
    // that flag itself when the local values change.
    _world.valid = false;
    _world.inverseValid = false;
    for (Transform* child : _children)
        if (child->_world.valid) child->DropWorld();
}

namespace {
void (*s_moveWatcher)(Transform*) = nullptr;
}  // namespace

void Transform::SetMoveWatcher(void (*watcher)(Transform*)) { s_moveWatcher = watcher; }

void Transform::SetMoveWatched(bool watched) {
    // Repeating the same setting must not reach the counting, or this transform would be counted
    // twice in itself and its ancestors.
    if (watched == _moveWatched) return;
    _moveWatched = watched;
    CountWatchedAbove(watched ? 1 : -1);
}

void Transform::CountWatchedAbove(int delta) {
    for (Transform* t = this; t != nullptr; t = t->_parent) t->_watchedBelow += delta;
}

// A transform marked in this epoch had every watched one below it told, so a later move below it
// tells nobody; one placed under a marked parent later is told by the placing (SetParent) or is
// new.
void Transform::MarkMovedBelow(bool placed) {
    // Set before any return, since both the walk up from a descendant and the walk down from an
    // ancestor read this mark to decide whether telling is still needed.
    _moveMark = s_moveEpoch;
    if (_watchedBelow == 0 || !s_moveWatcher) return;
    if (!placed)
        for (const Transform* t = _parent; t != nullptr; t = t->_parent)
            if (t->_moveMark == s_moveEpoch) return;
    TellMovedBelow();
}

// A child marked in this epoch told the watched ones below it already.
void Transform::TellMovedBelow() {
    if (_moveWatched) s_moveWatcher(this);
    for (Transform* child : _children)
        if (child->_watchedBelow > 0 && child->_moveMark != s_moveEpoch) child->TellMovedBelow();
}

glm::vec3 Transform::position() const {
    // Goes through the parent's matrix, so this transform's own world values need not be worked
    // out.
    return _parent ? glm::vec3(_parent->World().localToWorld * glm::vec4(_localPosition, 1.f)) : _localPosition;
}

void Transform::SetPosition(const glm::vec3& position) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, a world position of (14, 0, 0) is
    // stored as local (2, 0, 0).
    Place(_localPosition, _parent ? _parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::rotation() const { return _parent ? _parent->World().rotation * _localRotation : _localRotation; }

void Transform::SetRotation(const glm::quat& rotation) {
    const glm::quat q = glm::normalize(rotation);
    // World rotation is parent * local, so local is inverse(parent) * world. Normalizing again
    // keeps rounding from building up in the stored value.
    Place(_localRotation, _parent ? glm::normalize(glm::inverse(_parent->rotation()) * q) : q);
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { Place(_localRotation, FromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const { return _parent ? _parent->World().scale * _localScale : _localScale; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

// The list that holds this transform, by reference so callers can edit it: the parent's children,
// or the scene's roots when there is no parent.
std::vector<Transform*>& Transform::Siblings() const {
    return _parent ? _parent->_children : gameObject()->scene()._roots;
}

namespace {
void (*s_hierarchyWatcher)(Transform*) = nullptr;
}  // namespace

void Transform::SetHierarchyWatcher(void (*watcher)(Transform*)) { s_hierarchyWatcher = watcher; }

void Transform::NoteHierarchyChange(bool childrenOnly) {
    static std::uint64_t s_stamps = 0;
    // The counter is shared by all transforms, so a stamp given to one is not given to another,
    // and 0 means no change has been noted yet.
    _hierarchyStamp = ++s_stamps;
    NoteTreeChangeAt(this, childrenOnly);
    DropHitTestNote();
    if (_hierarchyWatched && s_hierarchyWatcher) s_hierarchyWatcher(this);
}

// Takes this transform out of its list but leaves _parent as it was. The marks therefore still
// climb through the old ancestors, and the caller must then insert it again, under the same parent
// or a new one.
void Transform::Detach() {
    if (_watchedBelow != 0 && _parent) _parent->CountWatchedAbove(-_watchedBelow);
    auto& siblings = Siblings();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    NoteHierarchyChange();
    if (_parent) _parent->NoteHierarchyChange(true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (!IsLive(this) || parent == _parent) return;
    if (parent && !IsLive(parent)) {
        Debug::LogError("Transform::SetParent: the new parent of '" + name() + "' is destroyed; the parent was kept",
                        this);
        return;
    }
    // IsChildOf is true for the transform itself, so this covers both cases. A loop in the parent
    // links would keep the walks to the root from ending.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("Transform::SetParent: '" + name() +
                            "' cannot become a child of itself or of its descendant '" + parent->name() + "'",
                        this);
        return;
    }
    // Read before Detach and the new parent, because these values depend on the old one.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    GameObject* go = gameObject();
    const bool wasActive = go->activeInHierarchy();
    const bool wasHeld = go->scene()._building;  // hooks wait while a scene builder runs

    Detach();
    _parent = parent;
    NotePlaceChange();
    NoteMovedForHitTest();
    // The local values are unchanged so far, so just the world values go and the local matrix is
    // kept.
    if (_world.valid) DropWorld();
    if (_moveMark != s_moveEpoch) MarkMovedBelow(true);
    NoteHierarchyChange();
    if (parent) {
        parent->_children.push_back(this);
        if (_watchedBelow != 0) parent->CountWatchedAbove(_watchedBelow);
        // Marking from this transform stops at once, as Detach marked it in the same epoch. The
        // new ancestors get their tree marks, and lose their hit test notes, through this call on
        // the parent.
        parent->NoteHierarchyChange(true);
        if (&parent->gameObject()->scene() != &go->scene())
            SceneManager::MoveToScene(go, parent->gameObject()->scene());
    } else {
        go->scene()._roots.push_back(this);
    }
    go->RefreshActiveInHierarchy();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.f);
        // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
        // parent's scale is 0 no local value can restore it, so the old one stays.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0.f) _localScale[i] = worldScale[i] / parentScale[i];
        // The scale was written straight to the field, past Place, so the move has to be marked
        // here.
        MarkMoved();
    }

    const bool nowActive = go->activeInHierarchy();
    // An object that was active already still gets the call when it leaves a scene that is being
    // built for one that is not, since its hooks were waiting.
    if (nowActive && (!wasActive || (wasHeld && !go->scene()._building))) Lifecycle::Activated(go);
    else if (wasActive && !nowActive) Lifecycle::Deactivated(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform::GetChild: index " + std::to_string(index) + " is out of range for '" + name() +
                            "' (" + std::to_string(childCount()) + " children)",
                        this);
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    // The reference stays good across Detach, which does not change _parent.
    auto& siblings = Siblings();
    Detach();
    // The size is taken with this transform already removed. Index 2 for A in [A, B, C] leaves [B,
    // C] and inserts at the end, giving [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    // Puts back the watched count that Detach took off the ancestors.
    if (_watchedBelow != 0 && _parent) _parent->CountWatchedAbove(_watchedBelow);
    if (_parent) _parent->NoteHierarchyChange(true);
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// The size still counts this transform, so the index is one too high and the clamp brings it down
// to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

// Follows the first child that matches each name and does not go back: with two children "a" where
// only the second holds "b", "a/b" finds nothing. An empty path gives null, and a trailing slash
// is ignored, so "a/" finds "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A null argument gives false, since the loop ends before null is compared.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == parent) return true;
    return false;
}

glm::mat4 Transform::localToWorldMatrix() const { return World().localToWorld; }

glm::mat4 Transform::worldToLocalMatrix() const {
    // Must come before the flag test, because working out the world values clears inverseValid.
    const WorldCache& world = World();
    if (!_world.inverseValid) {
        if (!_world.worldToLocal) _world.worldToLocal = std::make_unique<glm::mat4>();
        *_world.worldToLocal = glm::inverse(world.localToWorld);
        _world.inverseValid = true;
    }
    return *_world.worldToLocal;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    // A w of 1 brings in the translation; the vector versions below pass 0 to leave it out.
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}
glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(vector, 0.f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(vector, 0.f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 offset = target - position();
    // Compares a squared length, so targets nearer than one millionth of a unit leave the rotation
    // alone; normalizing a zero offset would give NaN.
    if (glm::dot(offset, offset) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(offset);
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking along the up direction: any right axis at a right angle will do.
        r = glm::cross(std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // f and r are unit length and at right angles, so u needs no normalizing.
    const glm::vec3 u = glm::cross(f, r);
    // The columns are where X, Y and Z end up. Looking along +Z with +Y up gives r = (1, 0, 0) and
    // u = (0, 1, 0), the identity.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::LookAt(const Transform* target, const glm::vec3& worldUp) {
    if (IsLive(target)) LookAt(target->position(), worldUp);
}

void Transform::Translate(const glm::vec3& translation, Space relativeTo) {
    // Self turns the offset but does not scale it: after a 90 degree turn about Y, (0, 0, 1) moves
    // one world unit along +X.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self) SetLocalRotation(_localRotation * FromEuler(eulerDegrees));
    else SetRotation(FromEuler(eulerDegrees) * rotation());
}

void Transform::CopyLocalValuesTo(Transform& other) const {
    // Written directly rather than through Place, so three values cost one MarkMoved, which runs
    // even when they are equal.
    other._localPosition = _localPosition;
    other._localRotation = _localRotation;
    other._localScale = _localScale;
    other.MarkMoved();
}

}  // namespace engine
