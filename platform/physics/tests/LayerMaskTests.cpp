// Layer names, masks and their reset.
#include "platform/physics/LayerMask.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

TEST(LayerMask, ProjectLayersResolveByNameAndBackAndResetAfterChanges) {
    testing::Harness h;
    for (const char* name : {"Default", "Ground", "Collectible", "Character"}) {
        SCOPED_TRACE(name);
        const int layer = LayerMask::NameToLayer(name);
        // Stops here on an unknown name, since -1 would make the next lookup meaningless.
        ASSERT_GE(layer, 0);
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    // Layers run from 0 to 31, so 32 is the first index past the end.
    EXPECT_EQ(LayerMask::LayerToName(32), "");

    const int ground = LayerMask::NameToLayer("Ground");
    const int character = LayerMask::NameToLayer("Character");
    // The unknown name adds no bit and does not spoil the others.
    EXPECT_EQ(LayerMask::GetMask("Ground", "Character", "Nowhere"), (1 << ground) | (1 << character));
    LayerMask mask = LayerMask::GetMask("Ground");
    EXPECT_TRUE(mask.Contains(ground));
    EXPECT_FALSE(mask.Contains(character));
    EXPECT_FALSE(mask.Contains(40));

    Debug::SetEchoToStderr(false);
    int errors = 0;
    auto sub = Debug::logMessageReceived().Subscribe([&](const std::string&, const std::string&, LogType type) {
        if (type == LogType::Error) ++errors;
    });
    LayerMask::SetLayerName(33, "Far");
    LayerMask::SetLayerName(ground, "");
    LayerMask::SetLayerName(12, "Water");
    Debug::logMessageReceived().Unsubscribe(sub);
    Debug::SetEchoToStderr(true);
    // Only index 33 is refused. Clearing the name of a layer and naming layer 12 are both allowed.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1) << "a project without the layer";
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 12);

    // Layer names are shared state that a new harness puts back, even while the first one is
    // alive. The index saved in ground is needed here, as the name no longer resolved after it was
    // cleared.
    testing::Harness next;
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), ground);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
}

}  // namespace
}  // namespace engine
