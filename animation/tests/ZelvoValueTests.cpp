/*
 * Checks how a value is produced, whether fixed, random or read from a transform, and how an
 * interpolation turns two such values into a start and an end. Setup takes the number of targets,
 * a getter for each target's current value and an add function; only then can Interpolate blend by
 * progress and target index. The last test drives the same path through member names given as
 * text.
 */
#include "animation/ZelvoValue.h"

#include <gtest/gtest.h>

#include "animation/ZelvoInterpolation.h"
#include "animation/ZelvoLerpCache.h"
#include "animation/tests/ZelvoTestSupport.h"
#include "platform/canvas/RectTransform.h"

namespace Qd::Zelvo::Testing {
namespace {

// Handed to Setup for the relative kind, where the end is the current value plus the given one.
float Add(float a, float b) { return a + b; }

TEST(ZelvoValue, RandomDrawsStayWithinBoundsInEitherOrder) {
    ZelvoScene scene;
    // The bounds are given high to low on purpose; draws must still fall between 1 and 2.
    ZelvoValue<float> reversed(2.f, 1.f);
    ZelvoValue<glm::vec4> colour(glm::vec4(0), glm::vec4(1));
    // Gathered over all the draws, since a single colour with equal channels would prove nothing.
    bool channelsDiffer = false;
    for (int i = 0; i < 100; ++i) {
        const float v = reversed.GetValue(true);
        EXPECT_GE(v, 1.f);
        EXPECT_LE(v, 2.f);
        const glm::vec4 c = colour.GetValue(true);
        channelsDiffer |= c.x != c.y || c.y != c.z || c.z != c.w;
    }
    EXPECT_TRUE(channelsDiffer) << "each channel is drawn on its own";
}

TEST(ZelvoValue, CacheHoldsUntilForcedOrSet) {
    ZelvoValue<float> value(3.f);
    EXPECT_FLOAT_EQ(value.GetValue(false), 3.f);
    value.SetValueField(7.f);
    EXPECT_FLOAT_EQ(value.GetValue(false), 3.f) << "writing the field leaves the cache";
    EXPECT_FLOAT_EQ(value.GetValue(true), 7.f);
    // Unlike SetValueField, this shows in the next read even when that read isn't forced.
    value.SetValue(9.f, false);
    EXPECT_FLOAT_EQ(value.GetValue(false), 9.f);
}

TEST(ZelvoValue, TargetReadsTheNamedTransformProperty) {
    ZelvoScene scene;
    auto* parent = engine::GameObject::Create<engine::RectTransform>("parent");
    auto* go = engine::GameObject::Create<engine::RectTransform>("rect", parent->transform());
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    rect->SetAnchoredPosition3D({4, 5, 6});
    // Moving the parent sets the world position apart from the anchored one; otherwise the two
    // kinds of read could agree by accident.
    parent->transform()->SetPosition({100, 0, 0});

    // No transform in this test holds -1 in every axis, so getting it back proves the fixed value
    // was used.
    ZelvoValue<glm::vec3> value(glm::vec3(-1));
    value.SetValueType(ZelvoValueType::Target);
    EXPECT_EQ(value.GetValue(true), glm::vec3(-1)) << "no transform: the fixed value, with a warning";
    value.SetTargetTransform(rect);
    EXPECT_EQ(value.GetValue(true), glm::vec3(4, 5, 6)) << "the initial kind reads the anchored position";
    value.SetVector3Type(ZelvoValueVector3Type::Position);
    EXPECT_EQ(value.GetValue(true), rect->position());
}

TEST(ZelvoInterpolation, SetupResolvesStartAndEndPerKind) {
    struct Case {
        ZelvoInterpolationType type;
        float zero, one, current, expectedAtHalf;
    };
    // The current value matters only to the last two kinds. From zero to one ignores 3 and gives 5
    // halfway between 0 and 10; from current to one runs from 4 to 10 and gives 7.
    const Case cases[] = {
        {ZelvoInterpolationType::FromZeroToOne, 0.f, 10.f, 3.f, 5.f},
        {ZelvoInterpolationType::FromCurrentToOne, 0.f, 10.f, 4.f, 7.f},
        {ZelvoInterpolationType::FromCurrentByOne, 0.f, 2.f, 3.f, 4.f},  // (3, 5)
    };
    for (const Case& c : cases) {
        ZelvoInterpolation<float> interpolation(c.zero, c.one);
        interpolation.SetEase(Linear());
        interpolation.SetInterpolationType(c.type);
        // The getter ignores its index because there is just one target.
        interpolation.Setup(
            1, [&](std::size_t) { return c.current; }, &Add);
        EXPECT_FLOAT_EQ(interpolation.Interpolate(0.5f, 0, &ZelvoLerpCache::FloatLerp), c.expectedAtHalf)
            << static_cast<int>(c.type);
    }
}

TEST(ZelvoInterpolation, EaseLimitsProgressAndNoEaseExtrapolates) {
    ZelvoInterpolation<float> interpolation(0.f, 10.f);
    interpolation.Setup(
        1, [](std::size_t) { return 0.f; }, &Add);
    // Without an ease, progress 1.5 goes on past the end: 0 + 10 * 1.5 = 15. The linear ease below
    // holds it at 1, which gives 10.
    interpolation.SetEase(std::nullopt);
    EXPECT_FLOAT_EQ(interpolation.Interpolate(1.5f, &ZelvoLerpCache::FloatLerp), 15.f);
    interpolation.SetEase(Linear());
    EXPECT_FLOAT_EQ(interpolation.Interpolate(1.5f, &ZelvoLerpCache::FloatLerp), 10.f);
}

TEST(ZelvoInterpolation, RandomEndsAreSharedOrDrawnPerTarget) {
    ZelvoScene scene;
    for (bool perTarget : {false, true}) {
        ZelvoInterpolation<float> interpolation(0.f, 0.f, 0.f, 1000.f, perTarget);
        // Only the end is random. At progress 1 the result is the end itself, so comparing results
        // compares the draws.
        interpolation.One()->SetValueType(ZelvoValueType::Random);
        interpolation.SetEase(Linear());
        interpolation.Setup(
            3, [](std::size_t) { return 0.f; }, &Add);
        const float first = interpolation.Interpolate(1.f, 0, &ZelvoLerpCache::FloatLerp);
        const float second = interpolation.Interpolate(1.f, 1, &ZelvoLerpCache::FloatLerp);
        const float third = interpolation.Interpolate(1.f, 2, &ZelvoLerpCache::FloatLerp);
        // Fails only when all three agree; two equal draws are tolerated, and the wide range makes
        // three very unlikely.
        if (perTarget) EXPECT_FALSE(first == second && second == third);
        else EXPECT_TRUE(first == second && second == third);
    }
}

TEST(ZelvoInterpolation, InterpolateBeforeSetupOrPastTheTargetsFails) {
    ZelvoInterpolation<float> interpolation;
    EXPECT_THROW(interpolation.Interpolate(0.5f, 0, &ZelvoLerpCache::FloatLerp), std::logic_error);
    // A setup for zero targets succeeds but leaves no valid index, so index 0 fails just as it
    // does before any setup.
    interpolation.Setup(
        0, [](std::size_t) { return 0.f; }, &Add);
    try {
        interpolation.Interpolate(0.5f, 0, &ZelvoLerpCache::FloatLerp);
        // Reached only when nothing was thrown, since the call above must not return.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(
            e.what(),
            "ZelvoInterpolation.Setup() must be called before Interpolate() for index 0, or index is out of range.");
    }
    // The overload without an index fails in the same way when there are no targets.
    EXPECT_THROW(interpolation.Interpolate(0.5f, &ZelvoLerpCache::FloatLerp), std::logic_error);
}

TEST(ZelvoMemberAccess, GameCodeRetargetsByMemberName) {
    ZelvoScene scene;
    auto* targetObject = engine::GameObject::Create("target");
    targetObject->transform()->SetPosition({7, 8, 9});
    ZelvoInterpolation<glm::vec3> interpolation(glm::vec3(0), glm::vec3(1));

    const auto names = interpolation.GetMemberNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "one"), names.end());
    // The cast throws unless the member holds exactly this pointer type.
    auto* one = std::any_cast<ZelvoValue<glm::vec3>*>(interpolation.GetMember("one"));
    ASSERT_EQ(one, interpolation.One()) << "the value object itself, not a copy";
    const auto valueNames = one->GetMemberNames();
    for (const char* name : {"targetTransform", "valueType", "vector3Type"})
        EXPECT_NE(std::find(valueNames.begin(), valueNames.end(), name), valueNames.end()) << name;

    EXPECT_TRUE(one->SetMember("targetTransform", targetObject->transform()));
    // Enum members accept the enumerator's name as text, but read back as the enum itself.
    EXPECT_TRUE(one->SetMember("valueType", std::string("Target")));
    EXPECT_TRUE(one->SetMember("vector3Type", std::string("Position")));
    EXPECT_EQ(std::any_cast<ZelvoValueType>(one->GetMember("valueType")), ZelvoValueType::Target);
    // An unknown name and a value of the wrong type are refused by returning false. The final
    // check still reads the target's position, so the refused writes changed nothing.
    EXPECT_FALSE(one->SetMember("vector3Type", std::string("Sideways")));
    EXPECT_FALSE(one->SetMember("valueType", 1.5f));

    interpolation.SetEase(Linear());
    interpolation.Setup(
        1, [](std::size_t) { return glm::vec3(0); }, [](glm::vec3 a, glm::vec3 b) { return a + b; });
    // Progress 1 yields the end value: the target's position, where the fixed value would have
    // given (1, 1, 1).
    EXPECT_EQ(interpolation.Interpolate(1.f, &ZelvoLerpCache::Vector3Lerp), glm::vec3(7, 8, 9));
}

}  // namespace
}  // namespace Qd::Zelvo::Testing
