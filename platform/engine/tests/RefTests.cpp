/*
 * Checks when a Ref stops reading its object as live, for each way an object can be destroyed. A
 * Family builds a small parent and child hierarchy and takes refs to its objects, components and a
 * transform; a table of cases then destroys one part and states which refs must read absent, and
 * when. The remaining tests cover the OnDestroy hook, delays in scaled time, comparison and engine
 * reset. Destroy takes effect at the end of the frame and DestroyImmediate at once, so the points
 * at which the harness steps matter.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

namespace engine::test {
namespace {

class Probe : public Behaviour {
public:
    // Whether each reference still read live while this behaviour's OnDestroy ran.
    std::function<void()> onDestroy;
    void OnDestroy() override {
        // Calling an empty std::function throws, and probes without a hook are destroyed here as
        // well.
        if (onDestroy) onDestroy();
    }
};

// A parent with a behaviour, and a child with another; every Ref the cases look at.
struct Family {
    // Members are initialised in the order they are declared: the parent comes before the child
    // that hangs on its transform, and the objects come before the refs that take them.
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    Probe* parentProbe = parent->AddComponent<Probe>();
    Probe* childProbe = child->AddComponent<Probe>();
    Ref<GameObject> parentRef{parent};
    Ref<GameObject> childRef{child};
    Ref<Probe> parentProbeRef{parentProbe};
    Ref<Probe> childProbeRef{childProbe};
    Ref<Transform> childTransformRef{child->transform()};
    // Refers to the same component as childProbeRef through its base type, so the two must turn
    // absent together.
    Ref<Component> asBase{childProbe};
};

struct DestroyCase {
    const char* name;
    std::function<void(Family&)> destroy;
    // False where the change waits for the end of the frame. True means the expected state already
    // holds after the call, which also fits the case where nothing gets destroyed.
    bool absentAtOnce;  // before the frame ends
    // The state expected once the frame has ended. The child's transform has no flag of its own
    // because it shares the child's fate.
    bool parentGone, childGone, parentProbeGone, childProbeGone;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of a dump of its
// bytes.
void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

class DestroyedReadsAbsent : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyedReadsAbsent, ThroughEveryRef) {
    const DestroyCase& c = GetParam();
    testing::Harness h;
    Family f;
    // One full frame passes first, so the objects have already been through a step when they are
    // destroyed.
    h.Step();
    c.destroy(f);
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(!f.parentRef, c.parentGone);
        EXPECT_EQ(!f.childRef, c.childGone);
        EXPECT_EQ(!f.childTransformRef, c.childGone);
        EXPECT_EQ(!f.parentProbeRef, c.parentProbeGone);
        EXPECT_EQ(!f.childProbeRef, c.childProbeGone);
        EXPECT_EQ(!f.asBase, c.childProbeGone);
        EXPECT_EQ(f.childProbeRef.get() == nullptr, c.childProbeGone);
    };
    if (!c.absentAtOnce) {
        // A deferred Destroy must leave the refs live for the rest of the frame, so code running
        // later in it can still use the objects.
        EXPECT_TRUE(f.parentRef && f.childRef && f.parentProbeRef && f.childProbeRef)
            << "absent before the frame ended";
    } else {
        check("at once");
    }
    h.Step();
    check("after the frame");
    h.Step(3);
    check("later frames");  // the memory is gone by now; the refs must not touch it
}

// Destroying the parent takes the child and both behaviours with it, while destroying a component
// leaves its object alone. DestroyTwice expects the same as one call, and destroying a transform
// has no effect. The last argument names the tests, and GoogleTest accepts no spaces or
// punctuation there.
INSTANTIATE_TEST_SUITE_P(
    Object, DestroyedReadsAbsent,
    ::testing::Values(DestroyCase{"DestroyParent", [](Family& f) { Destroy(f.parent); }, false, true, true, true, true},
                      DestroyCase{"DestroyChild", [](Family& f) { Destroy(f.child); }, false, false, true, false, true},
                      DestroyCase{"DestroyComponent", [](Family& f) { Destroy(f.childProbe); }, false, false, false,
                                  false, true},
                      DestroyCase{"DestroyTwice",
                                  [](Family& f) {
                                      Destroy(f.parent);
                                      Destroy(f.parent);
                                  },
                                  false, true, true, true, true},
                      DestroyCase{"DestroyImmediateParent", [](Family& f) { DestroyImmediate(f.parent); }, true, true,
                                  true, true, true},
                      DestroyCase{"DestroyImmediateComponent", [](Family& f) { DestroyImmediate(f.parentProbe); }, true,
                                  false, false, true, false},
                      DestroyCase{"TransformCannotBeDestroyed", [](Family& f) { Destroy(f.child->transform()); }, true,
                                  false, false, false, false}),
    [](const ::testing::TestParamInfo<DestroyCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Object, StaysLiveDuringItsOwnOnDestroyAndIsAbsentRightAfter) {
    testing::Harness h;
    Family f;
    bool liveInHook = false;
    // The hook runs in the middle of destroying the parent, when the child, its behaviour and the
    // parent must still all read live.
    f.childProbe->onDestroy = [&] { liveInHook = IsLive(f.child) && IsLive(f.childProbe) && IsLive(f.parent); };
    DestroyImmediate(f.parent);
    EXPECT_TRUE(liveInHook);
    EXPECT_FALSE(f.childRef);
    EXPECT_EQ(f.parent->name(), "parent");  // memory is kept until the frame ends
}

TEST(Object, DelayedDestroyCountsScaledTime) {
    testing::Harness h;
    Ref<GameObject> go(GameObject::Create("timed"));
    // The delay is 0.5 seconds of scaled time. The 2 seconds at scale 0 add nothing, 0.45 falls
    // short, and another 0.1 brings the total to 0.55, past the delay.
    Destroy(go.get(), 0.5f);
    Time::SetTimeScale(0.f);
    h.StepSeconds(2.f);
    EXPECT_TRUE(go) << "no scaled time went by";
    Time::SetTimeScale(1.f);
    h.StepSeconds(0.45f);
    EXPECT_TRUE(go);
    h.StepSeconds(0.1f);
    EXPECT_FALSE(go);
}

TEST(Object, RefComparesByTheObjectItReads) {
    testing::Harness h;
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> first(a), second(a), empty;
    Ref<Object> asObject(first);
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(asObject == first);
    EXPECT_FALSE(first == empty);
    DestroyImmediate(a);
    // The ref still held an object a moment ago; it now equals an empty one because comparison
    // goes by what a ref reads, not by the pointer it was given.
    EXPECT_TRUE(first == empty);
    EXPECT_TRUE(first == nullptr);
    EXPECT_FALSE(IsLive(nullptr));
}

TEST(Object, ResetLeavesEveryRefAbsent) {
    // Declared outside the harness's scope so that it outlives the engine's objects and is read
    // after they are gone.
    Ref<GameObject> kept;
    {
        testing::Harness h;
        kept = GameObject::Create("survivor");
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace engine::test
