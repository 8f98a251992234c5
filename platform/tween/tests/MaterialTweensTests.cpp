/*
 * Runs a looping tween on a named colour and a fade on the main colour of one material, checking
 * that they advance side by side.
 */
#include <gtest/gtest.h>

#include "platform/engine/testing/Harness.h"
#include "platform/render/Material.h"
#include "platform/tween/MaterialTweens.h"

namespace tween {
namespace {

TEST(MaterialTweens, ColourByPropertyAndYoyoFlash) {
    engine::testing::Harness h;
    engine::Material material;
    material.SetColor("_EmissionColor", {0, 0, 0, 1});
    material.SetColor({1, 1, 1, 1});
    DOColor(&material, {1, 1, 1, 1}, "_EmissionColor", 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    DOFade(&material, 0.f, 1.f).SetEase(Ease::Linear);
    // After 0.25 seconds the emission is half way up its first loop, while the one-second fade has
    // lost a quarter.
    h.Step(2, 0.125f);
    EXPECT_NEAR(material.GetColor("_EmissionColor").r, 0.5f, 1e-4f);
    EXPECT_NEAR(material.color().a, 0.75f, 1e-4f);
    // At one second the yoyo's second loop has brought the emission back to 0.
    h.Step(6, 0.125f);
    EXPECT_NEAR(material.GetColor("_EmissionColor").r, 0.f, 1e-4f);
    EXPECT_NEAR(material.color().a, 0.f, 1e-4f);
}

}  // namespace
}  // namespace tween
