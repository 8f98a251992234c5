/*
 * Covers colour lookup from a single item up to the manager that holds several palettes. The
 * manager comes from a registered asset or is made on demand, and in both cases ends up with a
 * built-in default palette that answers when the named one is unknown. A palette answers by key
 * through an index of its items, which is rebuilt when the number of items changes or on request.
 * Failed lookups return a fallback colour, so the tests compare colours and, for duplicates, count
 * logged errors.
 */
#include "core/shared/Qd_ColorManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/testing/Harness.h"

namespace Qd {
namespace {

// kMarker differs from the other two in every channel, so a result equal to it can only have come
// from the test's own items.
const glm::vec4 kWhite(1.f), kRed(1.f, 0.29f, 0.45f, 1.f), kMarker(0.1f, 0.2f, 0.3f, 0.4f);

class PaletteFixture : public ::testing::Test {
protected:
    int errors() const { return log.Count(engine::LogType::Error); }
    engine::testing::Harness h;
    engine::testing::LogCapture log;
};

TEST_F(PaletteFixture, WithoutAnAssetTheManagerHoldsOnlyTheDefaultPalette) {
    Qd_ColorManager* manager = Qd_ColorManager::Instance();
    EXPECT_EQ(manager->name(), "ColorManager.asset");
    ASSERT_EQ(manager->palettes.size(), 1u);
    EXPECT_EQ(manager->palettes[0]->Colors().size(), 13u);
    EXPECT_EQ(manager->GetColor("red"), kRed);
    // An unknown palette name falls back to the default palette, while an unknown colour name
    // gives white.
    EXPECT_EQ(manager->GetColor("red", "no such palette"), kRed);
    EXPECT_EQ(manager->GetColor(""), kWhite);
    EXPECT_EQ(manager->GetColor("ultraviolet"), kWhite);
    EXPECT_EQ(manager->GetColor("clear"), glm::vec4(0.f));
    EXPECT_EQ(Qd_ColorManager::Instance(), manager);
}

TEST_F(PaletteFixture, AnAuthoredAssetGetsTheDefaultPaletteAdded) {
    auto asset = std::make_shared<Qd_ColorManager>();
    auto theme = std::make_shared<Qd_ColorPalette>();
    theme->OnCreate("theme", {{"red", kMarker}});
    // The null entry stays in the list and has to be skipped by lookups. The expected size of 3 is
    // this null, the theme and the added default palette.
    asset->palettes = {nullptr, theme};
    engine::Resources::Register<Qd_ColorManager>("ColorManager", asset);

    Qd_ColorManager* manager = Qd_ColorManager::Instance();
    EXPECT_EQ(manager, asset.get());
    EXPECT_EQ(manager->palettes.size(), 3u);
    EXPECT_EQ(manager->GetColor("red", "theme"), kMarker);
    EXPECT_EQ(manager->GetColor("red"), kRed);
    // The theme holds a single colour, which makes the random pick predictable.
    EXPECT_EQ(manager->GetRandomColor("theme"), kMarker);
}

TEST_F(PaletteFixture, IndexFollowsTheItemCountOnly) {
    Qd_ColorPalette palette;
    palette.OnCreate("p", {{"a", kMarker}});
    EXPECT_EQ(palette.GetColor("a", kWhite), kMarker);

    palette.Colors().push_back({"b", kRed});  // count changed: seen at once
    EXPECT_EQ(palette.GetColor("b", kWhite), kRed);

    // Replacing an item in place goes unnoticed, so code that edits items this way has to call
    // Refresh() before the next lookup by key.
    palette.Colors()[1] = {"c", kMarker};  // same count: the index still knows b
    EXPECT_EQ(palette.GetColor("c", kWhite), kWhite);
    EXPECT_EQ(palette.GetColor("b", kWhite), kRed);
    palette.Refresh();
    EXPECT_EQ(palette.GetColor("c", kWhite), kMarker);
    EXPECT_EQ(palette.GetColor("b", kWhite), kWhite);

    // Valid positions are 0 and 1 here. -1 and 2 lie just outside on either side and return the
    // fallback.
    EXPECT_EQ(palette.GetColor(-1, kRed), kRed);
    EXPECT_EQ(palette.GetColor(2, kRed), kRed);
    EXPECT_EQ(palette.GetColor(1, kRed), kMarker);
    EXPECT_EQ(palette.GetColorItem("zzz"), Qd_ColorItem());
    EXPECT_EQ(palette.GetColorItem("a"), Qd_ColorItem("a", kMarker));
}

TEST_F(PaletteFixture, DuplicateKeysKeepTheFirstAndAreLoggedOnEveryLookup) {
    Qd_ColorPalette palette;
    palette.OnCreate("dup", {{"x", kMarker}, {"x", kRed}});
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(palette.GetColor("x", kWhite), kMarker);
    EXPECT_EQ(palette.GetColor("x", kWhite), kMarker);
    // One error came from OnCreate and one from each of the two lookups.
    EXPECT_EQ(errors(), 3);
}

TEST(Qd_ColorItem, HexConstructorTable) {
    struct Case {
        const char* text;
        glm::vec4 expected;
    };
    // Short forms double each digit, so 8 becomes 88, which is 136 of 255, and a missing alpha
    // means opaque. Text without the leading #, with a digit outside hex or with five digits gives
    // white.
    const Case cases[] = {
        {"#FF0000", {1, 0, 0, 1}}, {"#00ff0080", {0, 1, 0, 128.f / 255}},
        {"#F00", {1, 0, 0, 1}},    {"#0F08", {0, 1, 0, 136.f / 255}},
        {"red", {1, 1, 1, 1}},     {"#GG0000", {1, 1, 1, 1}},
        {"", {1, 1, 1, 1}},        {"#12345", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(Qd_ColorItem("k", c.text).GetColor(), c.expected) << c.text;
}

TEST(Qd_ColorPalette, RandomColorOfAnEmptyPaletteIsWhite) {
    engine::testing::Harness h;
    Qd_ColorPalette palette;
    // With no items there is no position to pick, so white is returned instead of reading the
    // list.
    EXPECT_EQ(palette.GetRandomColor(), kWhite);
}

}  // namespace
}  // namespace Qd
