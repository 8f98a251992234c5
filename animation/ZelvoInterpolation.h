// A start and an end value with an ease, resolved once per target at set-up (when a clip is
// entered) and then blended at a normalized time as often as the clip is evaluated.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include "animation/ZelvoValue.h"
#include "core/shared/EaseData.h"
#include "core/shared/Qd_PlayDirection.h"

namespace Qd::Zelvo::Runtime {

// Selects how each target's start and end are made. With a current value of 3, zero 0 and one 5,
// the three types give 0 to 5, 3 to 5, and 3 to 8.
enum class ZelvoInterpolationType : std::int32_t { FromZeroToOne = 0, FromCurrentToOne = 1, FromCurrentByOne = 2 };

// Whether the number is one of the enumerators.
constexpr bool IsZelvoEnumerator(ZelvoInterpolationType value) {
    // A range test is enough because the enumerators are contiguous; adding one at either end
    // means moving the bound here.
    return value >= ZelvoInterpolationType::FromZeroToOne && value <= ZelvoInterpolationType::FromCurrentByOne;
}

// The resolved start and end of one target. For the types that begin at the current value, Zero
// holds that value and not the authored zero.
template <typename T>
struct ZelvoInterpolationData {
    T Zero{};
    T One{};
};

// Holds two kinds of state: the authored settings, and the per-target entries that Setup() derives
// from them. Changing a setting or a value leaves existing entries alone until the next Setup();
// only the ease acts at once, because it is applied on each blend. The enabled flag is merely
// stored: neither Setup() nor Interpolate() consults it.
template <typename T>
class ZelvoInterpolation : public IZelvoMemberAccess {
public:
    ZelvoInterpolation() : ZelvoInterpolation(true) {}
    explicit ZelvoInterpolation(bool isEnabled)
        : enabled(isEnabled), zero(std::make_unique<ZelvoValue<T>>(T{})), one(std::make_unique<ZelvoValue<T>>(T{})) {}
    ZelvoInterpolation(T zeroValue, T oneValue, bool randomize = false)
        : randomizeForEach(randomize),
          zero(std::make_unique<ZelvoValue<T>>(zeroValue)),
          one(std::make_unique<ZelvoValue<T>>(oneValue)) {}
    // Both values receive the same randomValue1 and randomValue2 and differ only in their first
    // argument.
    ZelvoInterpolation(T zeroValue, T oneValue, T randomValue1, T randomValue2, bool randomize)
        : randomizeForEach(randomize),
          zero(std::make_unique<ZelvoValue<T>>(zeroValue, randomValue1, randomValue2, false)),
          one(std::make_unique<ZelvoValue<T>>(oneValue, randomValue1, randomValue2, false)) {}

    // A copy holds copies of the two values and no set-up.
    ZelvoInterpolation(const ZelvoInterpolation& other)
        : enabled(other.enabled),
          interpolationType(other.interpolationType),
          ease(other.ease),
          randomizeForEach(other.randomizeForEach),
          zero(other.zero ? std::make_unique<ZelvoValue<T>>(*other.zero) : nullptr),
          one(other.one ? std::make_unique<ZelvoValue<T>>(*other.one) : nullptr) {}
    ZelvoInterpolation& operator=(const ZelvoInterpolation& other) {
        // The copy is completed before this object changes, so an exception while copying leaves
        // it as it was. The move then also drops this object's own set-up, since the fresh copy
        // has none.
        if (this != &other) *this = ZelvoInterpolation(other);
        return *this;
    }
    // A move takes the set-up along and leaves the source with null zero and one.
    ZelvoInterpolation(ZelvoInterpolation&&) noexcept = default;
    ZelvoInterpolation& operator=(ZelvoInterpolation&&) noexcept = default;
    ~ZelvoInterpolation() override = default;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool isEnabled) { enabled = isEnabled; }
    ZelvoInterpolationType InterpolationType() const { return interpolationType; }
    void SetInterpolationType(ZelvoInterpolationType type) { interpolationType = type; }
    // No ease: the progress is used as it is (and may extrapolate).
    const std::optional<EaseData>& Ease() const { return ease; }
    void SetEase(std::optional<EaseData> e) { ease = std::move(e); }
    bool RandomizeForEach() const { return randomizeForEach; }
    void SetRandomizeForEach(bool value) { randomizeForEach = value; }
    // The interpolation keeps ownership. The pointer may be null, and it dangles once SetZero()
    // replaces the value; the same goes for One() and SetOne().
    ZelvoValue<T>* Zero() const { return zero.get(); }
    ZelvoValue<T>* One() const { return one.get(); }
    void SetZero(std::unique_ptr<ZelvoValue<T>> value) { zero = std::move(value); }
    void SetOne(std::unique_ptr<ZelvoValue<T>> value) { one = std::move(value); }

    // A missing value reads as T{}, so Setup() works with either value absent.
    T GetZeroValue(bool forceRandomize) { return zero ? zero->GetValue(forceRandomize) : T{}; }
    T GetOneValue(bool forceRandomize) { return one ? one->GetValue(forceRandomize) : T{}; }
    // Returns the argument even when there is no one value to store it in.
    T SetOneValue(T value) {
        if (one) one->SetValue(value, false);
        return value;
    }
    float Evaluate(float progress) const { return ease ? ease->Evaluate(progress) : progress; }

    // getValue(i): the current value of target i; addFunc(a, b): a + b for the value kind.
    template <typename GetValue, typename AddFunc>
    void Setup(std::size_t targetCount, GetValue&& getValue, AddFunc&& addFunc,
               Qd_PlayDirection = Qd_PlayDirection::Forward) {
        // Earlier entries are discarded first, so a set-up never mixes with the previous one. With
        // zero targets an empty list remains, and Interpolate() still throws.
        _interpolationData = std::vector<ZelvoInterpolationData<T>>();
        // Without randomizeForEach both values are randomized once here, ahead of the loop, for
        // all targets together. With it, this step is skipped and each read in the loop asks for a
        // new random value instead.
        if (!randomizeForEach) {
            if (zero) zero->Randomize();
            if (one) one->Randomize();
        }
        _interpolationData->reserve(targetCount);
        for (std::size_t i = 0; i < targetCount; ++i) {
            // The end is read before the start, which fixes the order in which random values are
            // drawn for a target: one, then zero.
            T end = GetOneValue(randomizeForEach);
            T start{};
            // A type outside the enumerators matches no case and leaves the start at T{}.
            switch (interpolationType) {
                case ZelvoInterpolationType::FromZeroToOne: start = GetZeroValue(randomizeForEach); break;
                case ZelvoInterpolationType::FromCurrentToOne: start = getValue(i); break;
                case ZelvoInterpolationType::FromCurrentByOne:
                    start = getValue(i);
                    // The one value is an offset here: a current value of 3 and a one of 5 end at
                    // 8. The sum goes through addFunc, so T needs no operator+ of its own.
                    end = addFunc(start, end);
                    break;
            }
            _interpolationData->push_back({start, end});
        }
    }
    // The single-target form.
    template <typename GetValue, typename AddFunc>
    void SetupSingle(GetValue&& getValue, AddFunc&& addFunc) {
        // Wraps getValue so that the index is dropped; the result is entry 0, which the
        // Interpolate() overload without an index reads.
        Setup(
            1, [&](std::size_t) { return getValue(); }, addFunc);
    }

    template <typename Func>
    T Interpolate(float t, std::size_t index, Func&& func) const {
        // Covers both a missing set-up and an index beyond the targets it was made for.
        if (!_interpolationData || index >= _interpolationData->size())
            throw std::logic_error("ZelvoInterpolation.Setup() must be called before Interpolate() for index " +
                                   std::to_string(index) + ", or index is out of range.");
        const auto& entry = (*_interpolationData)[index];
        // func receives the eased progress, not t. With no ease, a linear func, a start of 0 and
        // an end of 8, t = 0.25 gives 2.
        return func(entry.Zero, entry.One, Evaluate(t));
    }
    template <typename Func>
    T Interpolate(float t, Func&& func) const {
        if (!_interpolationData || _interpolationData->empty())
            throw std::logic_error("ZelvoInterpolation.Setup() must be called before Interpolate().");
        const auto& entry = _interpolationData->front();
        return func(entry.Zero, entry.One, Evaluate(t));
    }
    template <typename Func>
    T Interpolate(float t, T start, T end, Func&& func) const {
        // Needs no Setup(): the caller brings both ends and only the ease is taken from this
        // object.
        return func(start, end, Evaluate(t));
    }

    // The authored settings and both values are the same (the set-up is not compared).
    bool SameSettings(const ZelvoInterpolation& other) const {
        const auto sameValue = [](const ZelvoValue<T>* a, const ZelvoValue<T>* b) {
            // Two missing values are equal; a missing one never equals a present one.
            return (a == nullptr && b == nullptr) || (a != nullptr && b != nullptr && a->SameSettings(*b));
        };
        return enabled == other.enabled && interpolationType == other.interpolationType &&
               randomizeForEach == other.randomizeForEach && SameEase(ease, other.ease) &&
               sameValue(zero.get(), other.zero.get()) && sameValue(one.get(), other.one.get());
    }

    // How many targets the last set-up covered.
    std::size_t PreparedCount() const { return _interpolationData ? _interpolationData->size() : 0; }

    // Members by name: "one" and "zero" give the value objects themselves (ZelvoValue<T>*).
    std::vector<std::string> GetMemberNames() const override {
        return {"enabled", "interpolationType", "ease", "randomizeForEach", "zero", "one"};
    }
    std::any GetMember(std::string_view name) const override {
        if (name == "enabled") return enabled;
        if (name == "interpolationType") return interpolationType;
        if (name == "ease") return ease;
        if (name == "randomizeForEach") return randomizeForEach;
        // The any holds a raw, non-owning ZelvoValue<T>*, so a reader has to cast to exactly that
        // pointer type.
        if (name == "zero") return zero.get();
        if (name == "one") return one.get();
        return {};
    }
    bool SetMember(std::string_view name, const std::any& v) override {
        if (name == "enabled") return SetPlain(v, enabled, name);
        if (name == "interpolationType") {
            // A number outside the enumerators would set nothing up from the current value.
            const auto* type = std::any_cast<ZelvoInterpolationType>(&v);
            // A value of another type leaves the pointer null and falls through to SetPlain(),
            // which reports the wrong type.
            if (type && !IsZelvoEnumerator(*type))
                return ZelvoRefuseMember("ZelvoInterpolation", name,
                                         std::to_string(static_cast<std::int32_t>(*type)) + " is not an enumerator");
            return SetPlain(v, interpolationType, name);
        }
        if (name == "randomizeForEach") return SetPlain(v, randomizeForEach, name);
        // The any must hold a std::optional<EaseData>; a bare EaseData is refused, because
        // any_cast does not convert.
        if (name == "ease") return SetPlain(v, ease, name);
        // The names "zero" and "one" also end up here: they can be read but not replaced by name,
        // and are changed through the objects GetMember() hands out.
        return ZelvoRefuseMember("ZelvoInterpolation", name, "no writable member of that name");
    }

private:
    // Two eases match when both are absent, or when their types agree and the curves give exactly
    // equal results at five sample points.
    static bool SameEase(const std::optional<EaseData>& a, const std::optional<EaseData>& b) {
        if (a.has_value() != b.has_value()) return false;
        if (!a) return true;
        if (a->easeDataType != b->easeDataType || a->easeType != b->easeType) return false;
        for (float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f})
            if (a->Evaluate(t) != b->Evaluate(t)) return false;
        return true;
    }

    template <typename F>
    static bool SetPlain(const std::any& v, F& field, std::string_view name) {
        // The pointer form of any_cast yields null on a type mismatch instead of throwing, so the
        // field keeps its value and the refusal is logged.
        if (const auto* f = std::any_cast<F>(&v)) {
            field = *f;
            return true;
        }
        return ZelvoRefuseMember("ZelvoInterpolation", name, "wrong value type");
    }

    bool enabled = true;
    ZelvoInterpolationType interpolationType = ZelvoInterpolationType::FromZeroToOne;
    // A new interpolation is eased by default; an unaltered progress needs the ease set to an
    // empty optional.
    std::optional<EaseData> ease = EaseData::GetDefault();
    bool randomizeForEach = false;
    // Either pointer can be null after a move or a setter call, so code that reads through them
    // tests first.
    std::unique_ptr<ZelvoValue<T>> zero;
    std::unique_ptr<ZelvoValue<T>> one;
    // Empty until the first Setup(), and empty again in a copy; an engaged but empty vector means
    // a set-up for no targets.
    std::optional<std::vector<ZelvoInterpolationData<T>>> _interpolationData;
};

}  // namespace Qd::Zelvo::Runtime
