// A tween of one value from a getter to an end value through a setter; the building block of
// To and of most shortcuts.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/TweenCore.h"

namespace tween::detail {

template <typename T>
T LerpValue(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline glm::quat LerpValue(const glm::quat& a, const glm::quat& b, float t) {
    // Shortest way, and past the ends for eases that overshoot.
    glm::quat to = glm::dot(a, b) < 0.f ? -b : b;
    const float cosine = glm::clamp(glm::dot(a, to), -1.f, 1.f);
    if (cosine > 0.9995f) return glm::normalize(a + (to - a) * t);
    const float angle = std::acos(cosine);
    return glm::normalize((a * std::sin((1.f - t) * angle) + to * std::sin(t * angle)) / std::sin(angle));
}

template <typename T>
class ValueTween : public FractionTween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

protected:
    void Startup() override {
        _start = _getter ? _getter() : T{};
        if (relative) _end = Add(_start, _end);
    }
    void Render(float eased, int increments) override {
        if (!_setter) return;
        T value = LerpValue(_start, _end, eased);
        if constexpr (std::is_same_v<T, glm::quat>) {
            for (int i = 0; i < increments; ++i) value = Add(value, Change());
        } else if (increments > 0) {
            value = value + Change() * static_cast<float>(increments);
        }
        _setter(value);
    }

private:
    static T Add(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, glm::quat>) return b * a;
        else return a + b;
    }
    T Change() const {
        if constexpr (std::is_same_v<T, glm::quat>) return _end * glm::inverse(_start);
        else return _end - _start;
    }

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
};

template <typename T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                     const void* target = nullptr) {
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end);
    core->duration = std::max(0.f, duration);
    core->target = target;
    return Register(std::move(core));
}

// A value tween on a property of a scene object: it reads and writes through a reference, so a
// destroyed object is never touched, and its tween is killed at the next update.
template <typename T, typename Obj, typename Get, typename Set>
Tween MakePropertyTween(Obj* object, Get get, Set set, T end, float duration) {
    if (!object) {
        LogMissingTarget();
        return {};
    }
    engine::Ref<Obj> ref(object);
    auto core = std::make_shared<ValueTween<T>>(
        [ref, get]() -> T {
            Obj* o = ref.get();
            return o ? static_cast<T>(get(*o)) : T{};
        },
        [ref, set](T value) {
            if (Obj* o = ref.get()) set(*o, value);
        },
        end);
    core->duration = std::max(0.f, duration);
    SetOwner(*core, object, object);
    return Register(std::move(core));
}

}  // namespace tween::detail
