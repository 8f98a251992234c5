#include "data/weapons/WeaponStatLookup.h"

#include <gtest/gtest.h>

namespace Vexa::Data {
namespace {

// Equality goes by id, so two separate objects can be the same kind.
struct FakeKind {
    int id;
    bool Equals(const FakeKind* other) const { return other != nullptr && other->id == id; }
};

struct FakeStat {
    FakeKind* kind;
    float value;
    FakeKind* Stat() const { return kind; }
    float Value() const { return value; }
};

TEST(WeaponStatLookup, FirstMatchingKindWinsAndMissingReadsZero) {
    FakeKind damage{1}, fireRate{2}, damageCopy{1}, range{3};
    // The row without a kind comes first with 99, so matching it by mistake would show. Of the two
    // damage rows, 12 must win over 40.
    FakeStat noKind{nullptr, 99.0f}, d1{&damage, 12.0f}, fr{&fireRate, 1.5f}, d2{&damage, 40.0f};
    const std::vector<FakeStat*> rows = {&noKind, &d1, &fr, &d2};
    EXPECT_FLOAT_EQ(FirstStatValue(rows, &damage), 12.0f);
    EXPECT_FLOAT_EQ(FirstStatValue(rows, &damageCopy), 12.0f);  // row equality, not the object
    EXPECT_FLOAT_EQ(FirstStatValue(rows, &fireRate), 1.5f);
    // No row has this kind, so all four are walked before 0 is returned.
    EXPECT_FLOAT_EQ(FirstStatValue(rows, &range), 0.0f);
    EXPECT_FLOAT_EQ(FirstStatValue(rows, static_cast<FakeKind*>(nullptr)), 0.0f);
}

}  // namespace
}  // namespace Vexa::Data
