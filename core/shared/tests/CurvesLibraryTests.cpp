/*
 * Checks how the curve library singleton is resolved and searched. With no asset registered the
 * accessor gives null and logs one problem; once an asset is registered, it hands back that same
 * object. Lookups then run against lists filled through the object itself or through AddCurve, and
 * the log capture in the fixture shows which of them failed.
 */
#include "core/shared/CurvesLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/testing/Harness.h"

namespace Qd {
namespace {

class CurvesFixture : public ::testing::Test {
protected:
    engine::testing::Harness h;
    engine::testing::LogCapture log;
};

TEST_F(CurvesFixture, MissingAssetIsReportedWithTheFix) {
    EXPECT_EQ(CurvesLibrary::Instance(), nullptr);
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_NE(log.Problems()[0].find("\"CurvesLibrary\""), std::string::npos);
    EXPECT_NE(log.Problems()[0].find("Qd/CurvesLibrary"), std::string::npos);
}

TEST_F(CurvesFixture, LookupSearchesTheListsInOrderAndAddedNamesAreNumbered) {
    auto asset = std::make_shared<CurvesLibrary>();
    asset->lerpCurves.push_back({"Pop", engine::AnimationCurve::Constant(0.f, 1.f, 2.f)});
    asset->customCurves.push_back({"Pop", engine::AnimationCurve::Constant(0.f, 1.f, 3.f)});
    engine::Resources::Register<CurvesLibrary>("CurvesLibrary", asset);
    CurvesLibrary* library = CurvesLibrary::Instance();
    ASSERT_EQ(library, asset.get());
    EXPECT_FLOAT_EQ(library->GetCurveByName("Pop").Evaluate(0.5f), 2.f);  // lerp curves first

    // The stored name gets a number although no other curve is called Spin, so the bare name stays
    // unknown. The failing lookup further down depends on that.
    library->AddCurve("Spin", engine::AnimationCurve::Constant(0.f, 1.f, 4.f));
    EXPECT_EQ(library->CustomCurves().back().Name, "Spin (1)");
    EXPECT_FLOAT_EQ(library->GetCurveByName("Spin (1)").Evaluate(0.5f), 4.f);

    // A miss costs one log line and still yields a usable curve, so callers get no null to test
    // for.
    const engine::AnimationCurve fallback = library->GetCurveByName("Spin");
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_EQ(log.Problems()[0],
              "Curve with name 'Spin' not found in CurvesLibrary. Returning default EaseInOut curve.");
    EXPECT_NEAR(fallback.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(fallback.Evaluate(1.f), 1.f, 1e-5f);
}

}  // namespace
}  // namespace Qd
