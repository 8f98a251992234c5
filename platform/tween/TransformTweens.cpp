/*
 * Builds the tweens that move, scale, turn, punch, shake and hop a transform or lead it along a
 * path. Plain changes go through the shared property tween with a getter and setter pair from a
 * small table. The shaped ones derive from a base class that reads the start value at startup,
 * lets the subclass prepare its data, and then asks it for a vector at each eased fraction.
 * Rotations have a class of their own, because they mix Euler angles and quaternions. The public
 * functions at the end only choose the property and pass their arguments on.
 */
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ValueTween.h"

namespace tween {
namespace {

using engine::Transform;

constexpr float kPi = 3.14159265358979f;

// Euler degrees to a rotation in the engine's order (Z, then X, then Y).
glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// The shortest way round for an angle difference: 350 becomes -10 and -350 becomes 10. Exactly 180
// or -180 keeps its sign.
float WrapDelta(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

// Reads and writes one vector property of a transform (position, local position, scale, ...).
struct Vec3Access {
    // Plain function pointers, so the pair is cheap to copy into a tween; the lambdas below can
    // fill them because they capture nothing.
    glm::vec3 (*get)(const Transform&);
    void (*set)(Transform&, const glm::vec3&);
};
const Vec3Access kWorldPosition{[](const Transform& t) { return t.position(); },
                                [](Transform& t, const glm::vec3& v) { t.SetPosition(v); }};
const Vec3Access kLocalPosition{[](const Transform& t) { return t.localPosition(); },
                                [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); }};
const Vec3Access kLocalScale{[](const Transform& t) { return t.localScale(); },
                             [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }};
const Vec3Access kLocalEuler{[](const Transform& t) { return t.localEulerAngles(); },
                             [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); }};

// A tween that computes a vector from the start value and the eased progress.
class Vec3ShapeTween : public detail::FractionTween {
public:
    Vec3ShapeTween(Transform* transform, Vec3Access access) : _transform(transform), _access(access) {
        detail::SetOwner(*this, transform, transform);
    }

protected:
    void Startup() override {
        if (Transform* t = _transform.get()) _start = _access.get(*t);
        // Comes after the start value is read, since the subclasses build their points from it.
        Prepare();
    }
    void Render(float eased, int increments) override {
        Transform* t = _transform.get();
        if (!t) return;
        glm::vec3 value = Shape(eased);
        // An increment adds the full travel of one run. A jump from 0 to 4 with 2 increments is
        // shifted by 8, whereas a shake, which ends where it began, is not shifted at all.
        if (increments > 0) value += (Shape(1.f) - _start) * static_cast<float>(increments);
        _access.set(*t, value);
    }
    virtual void Prepare() {}
    // Has to depend on nothing but the prepared data and the fraction, as Render also calls it
    // with 1 to measure the travel.
    virtual glm::vec3 Shape(float eased) const = 0;

    engine::Ref<Transform> _transform;
    Vec3Access _access;
    glm::vec3 _start{0.f};
};

// Shared last step of the shaped tweens and rotations: a negative duration becomes 0 before the
// tween is registered.
Tween Start(std::shared_ptr<detail::TweenCore> core, float duration) {
    core->duration = std::max(0.f, duration);
    return detail::Register(std::move(core));
}

Tween MoveTween(Transform* transform, const Vec3Access& access, glm::vec3 end, float duration) {
    return detail::MakePropertyTween<glm::vec3>(transform, access.get, access.set, end, duration);
}

// One axis of a vector property; the other two keep what they have at each update.
Tween AxisTween(Transform* transform, const Vec3Access& access, int axis, float end, float duration) {
    return detail::MakePropertyTween<float>(
        transform, [get = access.get, axis](const Transform& t) { return get(t)[axis]; },
        [access, axis](Transform& t, float v) {
            // The vector is read again at each write, so tweens on the X and Y axes of one
            // transform can run together without undoing each other.
            glm::vec3 value = access.get(t);
            value[axis] = v;
            access.set(t, value);
        },
        end, duration);
}

// Turns a transform in one of two ways. The fast modes interpolate Euler angles from the start
// angles, and the add modes apply a growing turn on top of the start rotation. Both compute from
// the values kept at startup, so no error builds up from frame to frame.
class RotateTween : public detail::FractionTween {
public:
    RotateTween(Transform* transform, bool local, glm::vec3 end, RotateMode mode)
        : _transform(transform), _local(local), _end(end), _mode(mode) {
        detail::SetOwner(*this, transform, transform);
    }

protected:
    void Startup() override {
        Transform* t = _transform.get();
        if (!t) return;
        _startRotation = _local ? t->localRotation() : t->rotation();
        const glm::vec3 startEuler = _local ? t->localEulerAngles() : t->eulerAngles();
        _startEuler = startEuler;
        if (_mode == RotateMode::Fast || _mode == RotateMode::FastBeyond360) {
            // In the fast modes a relative end is added to the start angles, so the change comes
            // out as the given angles before any wrapping.
            glm::vec3 end = relative ? startEuler + _end : _end;
            _change = end - startEuler;
            if (_mode == RotateMode::Fast) {
                // From 350 to 10 the difference is -340, which wraps to 20, so the turn passes
                // through 360. FastBeyond360 skips this and keeps whole turns.
                for (int i = 0; i < 3; ++i) _change[i] = WrapDelta(_change[i]);
            }
        } else {
            // The add modes take the given angles as the change itself, whether the tween is
            // relative or not.
            _change = _end;
        }
    }
    void Render(float eased, int increments) override {
        Transform* t = _transform.get();
        if (!t) return;
        // Eased 0.5 with 2 increments gives 2.5 times the change.
        const float amount = eased + static_cast<float>(increments);
        glm::quat rotation;
        switch (_mode) {
            // Multiplying on the left turns about the fixed outer axes, and on the right about the
            // transform's own axes at the start, so the order of the factors is the whole
            // difference between the two add modes.
            case RotateMode::WorldAxisAdd: rotation = FromEuler(_change * amount) * _startRotation; break;
            case RotateMode::LocalAxisAdd: rotation = _startRotation * FromEuler(_change * amount); break;
            // Interpolating angles rather than quaternions is what lets a change of 720 degrees
            // show as two full turns.
            default: rotation = FromEuler(_startEuler + _change * amount); break;
        }
        if (_local) t->SetLocalRotation(rotation);
        else t->SetRotation(rotation);
    }

private:
    engine::Ref<Transform> _transform;
    bool _local;
    glm::vec3 _end;
    RotateMode _mode;
    glm::quat _startRotation{1, 0, 0, 0};
    glm::vec3 _startEuler{0.f};
    glm::vec3 _change{0.f};
};

Tween Rotate(Transform* transform, bool local, glm::vec3 end, float duration, RotateMode mode) {
    if (!transform) {
        detail::LogMissingTarget();
        return {};
    }
    return Start(std::make_shared<RotateTween>(transform, local, end, mode), duration);
}

// Swings out from the start value and back in half sine waves that grow smaller. Each wave is zero
// at both ends, so the swings join at the start value without a jump.
class PunchTween : public Vec3ShapeTween {
public:
    PunchTween(Transform* transform, Vec3Access access, glm::vec3 punch, int vibrato, float elasticity)
        : Vec3ShapeTween(transform, access),
          _punch(punch),
          _swings(std::max(1, vibrato)),
          _elasticity(std::clamp(elasticity, 0.f, 1.f)) {}

protected:
    // Swing k of n goes out by (1 - k / n) of the punch, every other one to the far side.
    glm::vec3 Shape(float eased) const override {
        // With 4 swings, eased 0.375 gives s = 1.5, so k = 1 and u = 0.5. The reach is then 0.75
        // and, at elasticity 1, the value lies 0.75 of the punch on the far side.
        const float s = std::clamp(eased, 0.f, 1.f) * static_cast<float>(_swings);
        // At eased 1 the index would be one too high; the limit keeps the last swing, with u = 1.
        const int k = std::min(static_cast<int>(s), _swings - 1);
        const float u = s - static_cast<float>(k);
        const float reach = 1.f - static_cast<float>(k) / static_cast<float>(_swings);
        // With elasticity 0 the odd swings stay at the start value, so the punch never crosses to
        // the far side.
        const float side = k % 2 == 0 ? 1.f : -_elasticity;
        return _start + _punch * (reach * side * std::sin(kPi * u));
    }

private:
    glm::vec3 _punch;
    int _swings;
    float _elasticity;
};

Tween Punch(Transform* transform, const Vec3Access& access, glm::vec3 punch, float duration, int vibrato,
            float elasticity) {
    if (!transform) {
        detail::LogMissingTarget();
        return {};
    }
    return Start(std::make_shared<PunchTween>(transform, access, punch, vibrato, elasticity), duration);
}

// Picks random points around the start value once, in Prepare, and then moves in straight lines
// from one to the next, so the same fraction gives the same value until Prepare runs again.
class ShakeTween : public Vec3ShapeTween {
public:
    ShakeTween(Transform* transform, Vec3Access access, float shakeDuration, glm::vec3 strength, int vibrato,
               float randomness, bool fadeOut)
        : Vec3ShapeTween(transform, access),
          _strength(strength),
          _randomness(std::clamp(randomness, 0.f, 180.f)),
          _fadeOut(fadeOut) {
        // Vibrato counts shakes per second: 10 over 0.5 seconds makes 5. At least one is kept,
        // because the fade divides by the count.
        _shakes = std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(0, vibrato)) * shakeDuration)));
    }

protected:
    void Prepare() override {
        // Emptied first, so that another startup does not append to the earlier points.
        _points.clear();
        _points.push_back(_start);
        glm::vec3 direction = engine::Random::onUnitSphere();
        for (int k = 0; k < _shakes; ++k) {
            if (k > 0) {
                // Each shake heads for the opposite side, turned by a random angle of up to the
                // randomness; at 0 the shake goes back and forth on one line.
                const glm::vec3 back = -direction;
                // A cross product is at right angles to the way back, so a turn about it changes
                // the direction by exactly the chosen angle.
                glm::vec3 axis = glm::cross(back, engine::Random::onUnitSphere());
                // The product is near zero when the random vector is almost parallel to the way
                // back, and normalizing it would give no usable axis. The Y axis is tried next,
                // and X serves when the way back is itself vertical.
                if (glm::length(axis) < 1e-4f) axis = glm::cross(back, glm::vec3(0, 1, 0));
                if (glm::length(axis) < 1e-4f) axis = glm::vec3(1, 0, 0);
                const float angle = glm::radians(engine::Random::Range(-_randomness, _randomness));
                direction = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
            }
            // With 4 shakes the fade is 1, 0.75, 0.5, 0.25.
            const float fade = _fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(_shakes) : 1.f;
            // Strength is applied per axis, so a 0 on one axis leaves that axis still.
            _points.push_back(_start + direction * _strength * fade);
        }
        // The closing point brings the value back to the start exactly. With the opening one, n
        // shakes make n + 2 points and n + 1 segments.
        _points.push_back(_start);
    }
    glm::vec3 Shape(float eased) const override {
        const int segments = static_cast<int>(_points.size()) - 1;
        const float s = std::clamp(eased, 0.f, 1.f) * static_cast<float>(segments);
        // Three shakes make 4 segments, so eased 0.375 gives s = 1.5, halfway from point 1 to
        // point 2. The limit keeps i + 1 within the list at eased 1.
        const int i = std::min(static_cast<int>(s), segments - 1);
        return glm::mix(_points[i], _points[i + 1], s - static_cast<float>(i));
    }

private:
    glm::vec3 _strength;
    float _randomness;
    bool _fadeOut;
    int _shakes = 1;
    std::vector<glm::vec3> _points;
};

Tween Shake(Transform* transform, const Vec3Access& access, float duration, glm::vec3 strength, int vibrato,
            float randomness, bool fadeOut) {
    if (!transform) {
        detail::LogMissingTarget();
        return {};
    }
    return Start(std::make_shared<ShakeTween>(transform, access, duration, strength, vibrato, randomness, fadeOut),
                 duration);
}

class JumpTween : public Vec3ShapeTween {
public:
    JumpTween(Transform* transform, Vec3Access access, glm::vec3 end, float power, int jumps)
        : Vec3ShapeTween(transform, access), _endValue(end), _power(power), _jumps(std::max(1, jumps)) {}

protected:
    // Waits for startup, since a relative end needs the start value.
    void Prepare() override { _end = relative ? _start + _endValue : _endValue; }
    glm::vec3 Shape(float eased) const override { return detail::JumpPoint(_start, _end, _power, _jumps, eased); }

private:
    glm::vec3 _endValue;
    glm::vec3 _end{0.f};
    float _power;
    int _jumps;
};

Tween Jump(Transform* transform, const Vec3Access& access, glm::vec3 end, float power, int jumps, float duration) {
    if (!transform) {
        detail::LogMissingTarget();
        return {};
    }
    return Start(std::make_shared<JumpTween>(transform, access, end, power, jumps), duration);
}

// A cubic that passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend it. Neighbouring
// pieces therefore meet at the waypoints.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

// Turns the waypoints into a list of samples with the distance travelled up to each, and looks
// positions up by distance. Equal steps of eased progress thus cover equal lengths, however far
// apart the waypoints are.
class PathTween : public Vec3ShapeTween {
public:
    PathTween(Transform* transform, Vec3Access access, std::vector<glm::vec3> waypoints, PathType type, int resolution)
        : Vec3ShapeTween(transform, access),
          _waypoints(std::move(waypoints)),
          _type(type),
          _resolution(std::max(1, resolution)) {}

protected:
    void Prepare() override {
        std::vector<glm::vec3> points{_start};
        // Relative waypoints are offsets from the start value, not from the waypoint before.
        for (const auto& w : _waypoints) points.push_back(relative ? _start + w : w);
        _samples.clear();
        // A start and a single waypoint make a straight line in either path type.
        if (_type == PathType::Linear || points.size() < 3) {
            _samples = points;
        } else {
            const int n = static_cast<int>(points.size());
            // The curve needs a neighbour beyond each end, so one is made by mirroring: with first
            // points 0 and 10, index -1 gives -10.
            auto at = [&](int i) {
                if (i < 0) return 2.f * points[0] - points[1];
                if (i >= n) return 2.f * points[n - 1] - points[n - 2];
                return points[i];
            };
            _samples.push_back(points[0]);
            for (int i = 0; i + 1 < n; ++i) {
                // Starts at 1 because t = 0 would repeat the last sample of the piece before.
                // Three points at resolution 10 make 21 samples.
                for (int k = 1; k <= _resolution; ++k) {
                    const float t = static_cast<float>(k) / static_cast<float>(_resolution);
                    _samples.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t));
                }
            }
        }
        // Entry i is the distance from the start to sample i, so this list never decreases, as the
        // search in Shape requires.
        _lengths.assign(1, 0.f);
        for (size_t i = 1; i < _samples.size(); ++i) {
            _lengths.push_back(_lengths.back() + glm::length(_samples[i] - _samples[i - 1]));
        }
    }
    glm::vec3 Shape(float eased) const override {
        // Without waypoints, or with all of them on the start, there is no length to divide up and
        // the last sample is the answer.
        if (_samples.size() < 2 || _lengths.back() <= 0.f) return _samples.empty() ? _start : _samples.back();
        const float distance = std::clamp(eased, 0.f, 1.f) * _lengths.back();
        // Finds the first sample beyond the distance. The first entry is 0 and the distance is
        // never negative, so the index is at least 1 and i - 1 is valid. With lengths 0, 3, 10 and
        // eased 0.5, the distance is 5, i is 2 and u is 2 / 7.
        const auto it = std::upper_bound(_lengths.begin(), _lengths.end(), distance);
        const size_t i = std::min(static_cast<size_t>(it - _lengths.begin()), _lengths.size() - 1);
        const float segment = _lengths[i] - _lengths[i - 1];
        // At the very end the last segment may have no length, when the final waypoint is
        // repeated; u = 1 avoids dividing by zero.
        const float u = segment > 0.f ? (distance - _lengths[i - 1]) / segment : 1.f;
        return glm::mix(_samples[i - 1], _samples[i], u);
    }

private:
    std::vector<glm::vec3> _waypoints;
    PathType _type;
    int _resolution;
    std::vector<glm::vec3> _samples;
    std::vector<float> _lengths;
};

Tween Path(Transform* transform, const Vec3Access& access, std::vector<glm::vec3> waypoints, float duration,
           PathType type, int resolution) {
    if (!transform) {
        detail::LogMissingTarget();
        return {};
    }
    return Start(std::make_shared<PathTween>(transform, access, std::move(waypoints), type, resolution), duration);
}

}  // namespace

Tween DOMove(Transform* t, glm::vec3 end, float d) { return MoveTween(t, kWorldPosition, end, d); }
Tween DOMoveX(Transform* t, float end, float d) { return AxisTween(t, kWorldPosition, 0, end, d); }
Tween DOMoveY(Transform* t, float end, float d) { return AxisTween(t, kWorldPosition, 1, end, d); }
Tween DOMoveZ(Transform* t, float end, float d) { return AxisTween(t, kWorldPosition, 2, end, d); }
Tween DOLocalMove(Transform* t, glm::vec3 end, float d) { return MoveTween(t, kLocalPosition, end, d); }
Tween DOLocalMoveX(Transform* t, float end, float d) { return AxisTween(t, kLocalPosition, 0, end, d); }
Tween DOLocalMoveY(Transform* t, float end, float d) { return AxisTween(t, kLocalPosition, 1, end, d); }
Tween DOLocalMoveZ(Transform* t, float end, float d) { return AxisTween(t, kLocalPosition, 2, end, d); }

Tween DOScale(Transform* t, glm::vec3 end, float d) { return MoveTween(t, kLocalScale, end, d); }
Tween DOScale(Transform* t, float end, float d) { return MoveTween(t, kLocalScale, glm::vec3(end), d); }

Tween DORotate(Transform* t, glm::vec3 end, float d, RotateMode mode) { return Rotate(t, false, end, d, mode); }
Tween DOLocalRotate(Transform* t, glm::vec3 end, float d, RotateMode mode) { return Rotate(t, true, end, d, mode); }

// Goes through the quaternion property tween, so neither Euler angles nor the rotate modes play a
// part.
Tween DORotateQuaternion(Transform* t, glm::quat end, float d) {
    return detail::MakePropertyTween<glm::quat>(
        t, [](const Transform& x) { return x.rotation(); }, [](Transform& x, glm::quat q) { x.SetRotation(q); }, end,
        d);
}
Tween DOLocalRotateQuaternion(Transform* t, glm::quat end, float d) {
    return detail::MakePropertyTween<glm::quat>(
        t, [](const Transform& x) { return x.localRotation(); },
        [](Transform& x, glm::quat q) { x.SetLocalRotation(q); }, end, d);
}

Tween DOPunchScale(Transform* t, glm::vec3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, kLocalScale, punch, d, vibrato, elasticity);
}
Tween DOPunchPosition(Transform* t, glm::vec3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, kLocalPosition, punch, d, vibrato, elasticity);
}
// The punch is in Euler degrees, added to the local angles read at startup.
Tween DOPunchRotation(Transform* t, glm::vec3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, kLocalEuler, punch, d, vibrato, elasticity);
}

Tween DOShakePosition(Transform* t, float d, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, kLocalPosition, d, strength, vibrato, randomness, fadeOut);
}
// One number gives the same strength on all three axes.
Tween DOShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, kLocalPosition, d, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float d, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, kLocalScale, d, strength, vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float d, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, kLocalEuler, d, strength, vibrato, randomness, fadeOut);
}

Tween DOJump(Transform* t, glm::vec3 end, float power, int jumps, float d) {
    return Jump(t, kWorldPosition, end, power, jumps, d);
}
Tween DOLocalJump(Transform* t, glm::vec3 end, float power, int jumps, float d) {
    return Jump(t, kLocalPosition, end, power, jumps, d);
}

Tween DOPath(Transform* t, std::vector<glm::vec3> waypoints, float d, PathType type, int resolution) {
    return Path(t, kWorldPosition, std::move(waypoints), d, type, resolution);
}
Tween DOLocalPath(Transform* t, std::vector<glm::vec3> waypoints, float d, PathType type, int resolution) {
    return Path(t, kLocalPosition, std::move(waypoints), d, type, resolution);
}

// Passes the same address that the tween classes above hand to SetOwner.
int DOKill(Transform* t, bool complete) { return Kill(static_cast<const void*>(t), complete); }

}  // namespace tween
