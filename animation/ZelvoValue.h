// One animated value: fixed, drawn from a range, or read from a transform. The result is cached
// until a forced computation, SetValue or the next Randomize.
#pragma once
#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include "animation/ZelvoMemberAccess.h"
#include "animation/ZelvoRandom.h"
#include "platform/engine/Transform.h"

namespace Qd::Zelvo::Runtime {

// The 3D vector a Target value reads; false (with the warning logged) when there is nothing to read.
bool ZelvoReadTargetVector(const engine::Transform* transform, ZelvoValueVector3Type type, glm::vec3& out);
// Logged when a Target value has no transform; the computation goes on with the fixed value.
void ZelvoWarnTargetMissing();
// Supplies the type name for the exception that GetRandomValue throws.
std::string ZelvoTypeName(const std::type_info& type);

// The authored fields say how to compute, _currentValue holds the last result and _calculated says
// whether it may be reused. GetValue is the usual way in and Randomize is the one place that
// computes. T needs copying and == for SameSettings; only float and the glm vectors of two to four
// components can be drawn at random.
template <typename T>
class ZelvoValue : public IZelvoMemberAccess {
public:
    ZelvoValue() = default;
    // Both bounds start at v as well, so a later switch to Random draws from v to v until the
    // bounds are set.
    explicit ZelvoValue(T v) : value(v), randomValue1(v), randomValue2(v) {}
    // Draws between the two; value takes value1, which is what a later switch to Fixed would give.
    ZelvoValue(T value1, T value2)
        : valueType(ZelvoValueType::Random), value(value1), randomValue1(value1), randomValue2(value2) {}
    // Keeps the fixed value and the bounds side by side; randomize only picks which of them is in
    // use.
    ZelvoValue(T v, T value1, T value2, bool randomize)
        : valueType(randomize ? ZelvoValueType::Random : ZelvoValueType::Fixed),
          value(v),
          randomValue1(value1),
          randomValue2(value2) {}

    T Value() const { return value; }
    // Unlike SetValue this leaves the cache alone: if GetValue(false) has returned 1, then after
    // SetValueField(5) it still returns 1 until something recomputes.
    void SetValueField(T v) { value = v; }
    T RandomValue1() const { return randomValue1; }
    void SetRandomValue1(T v) { randomValue1 = v; }
    T RandomValue2() const { return randomValue2; }
    void SetRandomValue2(T v) { randomValue2 = v; }
    ZelvoValueType ValueType() const { return valueType; }
    void SetValueType(ZelvoValueType type) { valueType = type; }
    ZelvoValueVector3Type Vector3Type() const { return vector3Type; }
    void SetVector3Type(ZelvoValueVector3Type type) { vector3Type = type; }
    engine::Transform* TargetTransform() const { return targetTransform.get(); }
    void SetTargetTransform(engine::Transform* transform) {
        targetTransform = engine::Ref<engine::Transform>(transform);
    }

    // Forcing recomputes for each value type, not just Random: a Target value reads its transform
    // again. Without it the first call computes and later calls repeat that result, so a random
    // draw stays the same for as long as the caller needs it.
    T GetValue(bool forceRandomize) {
        if (forceRandomize || !_calculated) Randomize();
        return _currentValue;
    }
    // Stores value and empties the cache; computes at once when forced.
    void SetValue(T v, bool forceRandomize) {
        // For a Random value v is only stored: the next computation still draws from the bounds.
        value = v;
        _calculated = false;
        if (forceRandomize) Randomize();
    }
    void Randomize() {
        // A type that matches no case would leave the earlier result in place and still mark it as
        // calculated.
        switch (valueType) {
            case ZelvoValueType::Fixed: _currentValue = value; break;
            case ZelvoValueType::Random: _currentValue = GetRandomValue(randomValue1, randomValue2); break;
            case ZelvoValueType::Target: _currentValue = ReadTarget(); break;
        }
        // Set last, so a computation that throws leaves the cache empty and the next GetValue
        // tries again.
        _calculated = true;
    }

    // A draw between two bounds in either order, both included, component by component.
    static T GetRandomValue(T zero, T one) {
        if constexpr (std::is_same_v<T, float>) {
            return Draw(zero, one);
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
            // Each component takes its own number from the shared stream, in this order;
            // reordering the draws changes what a given stream state yields.
            const float x = Draw(zero.x, one.x);
            const float y = Draw(zero.y, one.y);
            return {x, y};
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
            const float x = Draw(zero.x, one.x);
            const float y = Draw(zero.y, one.y);
            const float z = Draw(zero.z, one.z);
            return {x, y, z};
        } else if constexpr (std::is_same_v<T, glm::vec4>) {
            const float r = Draw(zero.x, one.x);
            const float g = Draw(zero.y, one.y);
            const float b = Draw(zero.z, one.z);
            const float a = Draw(zero.w, one.w);
            return {r, g, b, a};
        } else {
            // Thrown when a draw is made, not refused at compile time, so a value of another type
            // still compiles and works as Fixed.
            throw std::invalid_argument("Type " + ZelvoTypeName(typeid(T)) + " is not supported by GetRandomValue.");
        }
    }

    std::type_index GetValueType() const { return typeid(T); }

    // The authored settings (not the cached result) are the same; a target reads as the same
    // when it is the same object or, while a copy is compared, its copy.
    bool SameSettings(const ZelvoValue& other) const {
        // Settings that are not in use count too: two Fixed values with equal value but different
        // random bounds are not the same. Numbers are compared exactly, without a tolerance.
        return valueType == other.valueType && vector3Type == other.vector3Type && value == other.value &&
               randomValue1 == other.randomValue1 && randomValue2 == other.randomValue2 &&
               targetTransform == other.targetTransform;
    }

    // Members by name. A write does not touch the cache; the next computation uses it.
    std::vector<std::string> GetMemberNames() const override {
        // GetMember and SetMember test for these same names, so a new member has to be added in
        // all three. The cache fields are left out.
        return {"valueType", "vector3Type", "value", "randomValue1", "randomValue2", "targetTransform"};
    }
    // Enumerations come back as their own type and the target as a Ref, both of which SetMember
    // accepts, so a member read here can be written to another value of the same T. An unknown
    // name gives an empty any.
    std::any GetMember(std::string_view name) const override {
        if (name == "valueType") return valueType;
        if (name == "vector3Type") return vector3Type;
        if (name == "value") return value;
        if (name == "randomValue1") return randomValue1;
        if (name == "randomValue2") return randomValue2;
        if (name == "targetTransform") return targetTransform;
        return {};
    }
    bool SetMember(std::string_view name, const std::any& v) override {
        if (name == "valueType") return SetEnum(v, valueType, TryParseZelvoValueType, name);
        if (name == "vector3Type") return SetEnum(v, vector3Type, TryParseZelvoValueVector3Type, name);
        if (name == "value") return SetPlain(v, value, name);
        if (name == "randomValue1") return SetPlain(v, randomValue1, name);
        if (name == "randomValue2") return SetPlain(v, randomValue2, name);
        if (name == "targetTransform") {
            // any_cast matches the exact stored type, so a pointer to a derived class has to be
            // converted to Transform* before it goes into the any. A null pointer or an empty any
            // clears the target.
            if (const auto* ref = std::any_cast<engine::Ref<engine::Transform>>(&v)) targetTransform = *ref;
            else if (const auto* raw = std::any_cast<engine::Transform*>(&v)) SetTargetTransform(*raw);
            else if (v.type() == typeid(std::nullptr_t) || !v.has_value()) targetTransform.reset();
            else return ZelvoRefuseMember("ZelvoValue", name, "expected a transform");
            return true;
        }
        return ZelvoRefuseMember("ZelvoValue", name, "no such member");
    }

private:
    // Range gets the smaller bound first: bounds 5 and 2 draw from 2 to 5.
    static float Draw(float a, float b) {
        engine::RandomStream& random = ZelvoRandom::Stream();
        return a <= b ? random.Range(a, b) : random.Range(b, a);
    }

    // Each path that cannot read a transform returns value, so for a Target value that field
    // serves as the fallback.
    T ReadTarget() const {
        if (!targetTransform) {
            ZelvoWarnTargetMissing();
            return value;
        }
        if constexpr (std::is_same_v<T, glm::vec3>) {
            // Left without a value on purpose: it is used only when the call reports that it
            // filled it.
            glm::vec3 read;
            return ZelvoReadTargetVector(targetTransform.get(), vector3Type, read) ? read : value;
        } else {
            return value;  // only 3D vectors read a transform
        }
    }

    // A number outside the enumerators is refused: the value would compute nothing.
    template <typename E, typename Parse>
    static bool SetEnum(const std::any& v, E& field, Parse parse, std::string_view name) {
        // An enumerator or an int passes through number and is checked below. A name goes to
        // parse, which gets the field to fill and reports whether it knew the name. Other integer
        // types are refused, since any_cast does not convert.
        std::int64_t number = 0;
        if (const auto* e = std::any_cast<E>(&v)) number = static_cast<std::int64_t>(*e);
        else if (const auto* i = std::any_cast<int>(&v)) number = *i;
        else if (const auto* s = std::any_cast<std::string>(&v)) {
            if (!parse(*s, field)) return ZelvoRefuseMember("ZelvoValue", name, "unknown enumerator '" + *s + "'");
            return true;
        } else if (const auto* c = std::any_cast<const char*>(&v)) {
            if (!parse(*c, field))
                return ZelvoRefuseMember("ZelvoValue", name, std::string("unknown enumerator '") + *c + "'");
            return true;
        } else return ZelvoRefuseMember("ZelvoValue", name, "wrong value type");
        // Tested before the assignment, so a refused number leaves the field as it was.
        if (!IsZelvoEnumerator(static_cast<E>(number)))
            return ZelvoRefuseMember("ZelvoValue", name, std::to_string(number) + " is not an enumerator");
        field = static_cast<E>(number);
        return true;
    }
    // No conversion takes place: for a float value, an any holding an int or a double is refused
    // and the field keeps its old value.
    static bool SetPlain(const std::any& v, T& field, std::string_view name) {
        if (const auto* t = std::any_cast<T>(&v)) {
            field = *t;
            return true;
        }
        return ZelvoRefuseMember("ZelvoValue", name, "wrong value type");
    }

    ZelvoValueType valueType = ZelvoValueType::Fixed;
    ZelvoValueVector3Type vector3Type = ZelvoValueVector3Type::AnchorPosition;
    T value{};
    T randomValue1{};
    T randomValue2{};
    engine::Ref<engine::Transform> targetTransform;
    // False until the first computation and again after SetValue; the plain setters and SetMember
    // do not reset it.
    bool _calculated = false;
    // Holds a usable result only while _calculated is true.
    T _currentValue{};
};

// A value with an on/off switch.
template <typename T>
class ZelvoValueGroup {
public:
    // Off unless asked for, so a group built from a value alone has to be enabled before code that
    // checks the switch will use it.
    explicit ZelvoValueGroup(ZelvoValue<T> v, bool isEnabled = false) : value(std::move(v)), enabled(isEnabled) {}
    ZelvoValue<T>& Value() { return value; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool isEnabled) { enabled = isEnabled; }
    // Does not look at the switch: the caller tests Enabled first.
    T GetValue(bool forceRandomize) { return value.GetValue(forceRandomize); }

private:
    ZelvoValue<T> value;
    bool enabled = false;
};

}  // namespace Qd::Zelvo::Runtime
