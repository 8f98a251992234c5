/*
 * Copies objects into the clipboard, pastes them back, and compares the results with the
 * originals. The fixture registers the JSON types and listens to the Shape clipboard, so a test
 * can check both what came back and which events were raised. A copy fills the slot of the static
 * type named in the call, and a paste builds new objects from it and leaves it consumed. The
 * registered type name decides which class a paste creates, so a type has to be registered before
 * it is copied. The last test covers the record manager, which writes recorded start values back
 * through a setter.
 */
#include "core/shared/Qd_CopyPasteManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shared/Qd_RecordManager.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/testing/Harness.h"

namespace Qd {
namespace {

struct Shape : Qd_JsonObject {
    std::string label;
    std::vector<int> points;
    nlohmann::json ToJson() const override { return {{"label", label}, {"points", points}}; }
    void FromJson(const nlohmann::json& j) override {
        label = j.at("label").get<std::string>();
        points = j.at("points").get<std::vector<int>>();
    }
};

struct Circle : Shape {
    // Read with at(), so JSON without this key throws instead of falling back to 0. The unreadable
    // text test depends on that.
    float radius = 0.f;
    nlohmann::json ToJson() const override {
        auto j = Shape::ToJson();
        j["radius"] = radius;
        return j;
    }
    void FromJson(const nlohmann::json& j) override {
        Shape::FromJson(j);
        radius = j.at("radius").get<float>();
    }
};

class ClipboardFixture : public ::testing::Test {
protected:
    ClipboardFixture() {
        Qd_JsonTypes::Register<Shape>("Shape");
        Qd_JsonTypes::Register<Circle>("Circle");
        // Only the Shape slot is observed. Events of a Circle slot would not show up in heard.
        Qd_CopyPasteManager::GetCopyPasteInstance<Shape>().OnCopyPasteCallback.Subscribe(
            [this](bool copied, Qd_CopyType kind) { heard.emplace_back(copied, kind); });
    }
    static std::shared_ptr<Shape> Make(std::string label) {
        auto s = std::make_shared<Shape>();
        s->label = std::move(label);
        s->points = {1, 2};
        return s;
    }

    engine::testing::Harness h;  // the reset empties every slot
    std::vector<std::pair<bool, Qd_CopyType>> heard;
};

TEST_F(ClipboardFixture, PasteReturnsNewEqualObjectsAndConsumesTheSlot) {
    auto a = Make("A");
    Qd_CopyPasteManager::Copy<Shape>(a.get());
    EXPECT_TRUE(Qd_CopyPasteManager::CanPaste<Shape>());
    auto pasted = Qd_CopyPasteManager::Paste<Shape>();
    ASSERT_TRUE(pasted.has_value());
    ASSERT_EQ(pasted->size(), 1u);
    EXPECT_NE(pasted->front().get(), a.get());
    EXPECT_EQ(pasted->front()->label, "A");
    EXPECT_EQ(pasted->front()->points, a->points);

    // A consumed slot gives no value at all, unlike a slot that was never filled, which gives an
    // empty list.
    EXPECT_FALSE(Qd_CopyPasteManager::Paste<Shape>().has_value());
    EXPECT_FALSE(Qd_CopyPasteManager::CanPaste<Shape>());
    // Three calls, two events: the copy reports true, the first paste reports false, and the paste
    // from the consumed slot reports nothing.
    EXPECT_EQ(heard,
              (std::vector<std::pair<bool, Qd_CopyType>>{{true, Qd_CopyType::Single}, {false, Qd_CopyType::Single}}));
}

TEST_F(ClipboardFixture, FreshSlotPastesAnEmptyListAndMissingInputKeepsTheCopy) {
    // Callers have to tell two cases apart: has_value() is true here although there is nothing to
    // paste, so the list must be checked for emptiness before front() is used.
    auto fresh = Qd_CopyPasteManager::Paste<Shape>();
    ASSERT_TRUE(fresh.has_value());
    EXPECT_TRUE(fresh->empty());

    auto a = Make("A");
    Qd_CopyPasteManager::Copy<Shape>(a.get());
    // A null object, an empty list and a null list are all ignored. None of them clears or
    // replaces the earlier copy, so the count stays at 1.
    Qd_CopyPasteManager::Copy<Shape>(nullptr);
    std::vector<std::shared_ptr<Shape>> none;
    Qd_CopyPasteManager::CopyList<Shape>(&none);
    Qd_CopyPasteManager::CopyList<Shape>(nullptr);
    EXPECT_EQ(Qd_CopyPasteManager::GetCopyPasteInstance<Shape>().GetCopyCount(), 1);
}

TEST_F(ClipboardFixture, ListCopiesReportMultipleToListenersAndCountOtherwise) {
    std::vector<std::shared_ptr<Shape>> one = {Make("A")};
    Qd_CopyPasteManager::CopyList<Shape>(&one);
    // The event reports which call was made, while GetCopyType goes by the number of objects held.
    // A list of one is therefore Multiple to listeners and Single when queried.
    EXPECT_EQ(heard.back(), std::make_pair(true, Qd_CopyType::Multiple));
    EXPECT_EQ(Qd_CopyPasteManager::GetCopyType<Shape>(), Qd_CopyType::Single);

    std::vector<std::shared_ptr<Shape>> two = {Make("A"), Make("B")};
    // This copy replaces the unpasted one from above: the paste gives 2 objects, not 3, in the
    // order of the list.
    Qd_CopyPasteManager::CopyList<Shape>(&two);
    EXPECT_EQ(Qd_CopyPasteManager::GetCopyType<Shape>(), Qd_CopyType::Multiple);
    auto pasted = Qd_CopyPasteManager::Paste<Shape>();
    ASSERT_EQ(pasted->size(), 2u);
    EXPECT_EQ((*pasted)[1]->label, "B");
    EXPECT_EQ(heard.back(), std::make_pair(false, Qd_CopyType::Multiple));
}

TEST_F(ClipboardFixture, RunTimeTypeSurvivesButSlotsArePerStaticType) {
    Circle c;
    c.label = "round";
    c.radius = 2.5f;
    // The template argument picks the slot and the object's run-time type picks what is written.
    // The Circle slot stays empty, yet the radius survives the trip through the Shape slot.
    Qd_CopyPasteManager::Copy<Shape>(&c);
    EXPECT_FALSE(Qd_CopyPasteManager::CanPaste<Circle>());
    auto pasted = Qd_CopyPasteManager::Paste<Shape>();
    auto circle = std::dynamic_pointer_cast<Circle>(pasted->front());
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->radius, 2.5f);

    // Duplicate also goes by the run-time type: called with Shape, it still returns a Circle.
    auto copy = Qd_CopyPasteManager::Duplicate<Shape>(c);
    EXPECT_NE(copy.get(), &c);
    ASSERT_NE(std::dynamic_pointer_cast<Circle>(copy), nullptr);
}

TEST_F(ClipboardFixture, UnreadableTextIsLoggedRethrownAndKeepsTheSlot) {
    engine::testing::LogCapture log;
    auto a = Make("A");
    Qd_CopyPasteManager::Copy<Shape>(a.get());
    Qd_JsonTypes::Register<Circle>("Shape");  // the text now reads as a Circle, which needs a radius
    // The stored text has a label and points but no radius, so Circle::FromJson fails on its last
    // read. The slot is kept and listeners hear only the earlier copy, so a failed paste can be
    // tried again.
    EXPECT_THROW(Qd_CopyPasteManager::Paste<Shape>(), nlohmann::json::exception);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(Qd_CopyPasteManager::CanPaste<Shape>());
    EXPECT_EQ(heard.size(), 1u);
}

// Copying an object of a type never registered is refused by its readable type name.
struct Square : Shape {};

TEST_F(ClipboardFixture, AnUnregisteredTypeIsRefusedByItsReadableName) {
    // Square inherits a working ToJson, so the refusal comes from looking up the run-time type.
    // Looking up the static type Shape would have found a registered entry.
    Square square;
    try {
        Qd_CopyPasteManager::Copy<Shape>(&square);
        ADD_FAILURE() << "an unregistered type was copied";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Qd_JsonTypes: the type Qd::(anonymous namespace)::Square is not registered; call "
                     "Qd_JsonTypes::Register<T>(name) first.");
    }
    EXPECT_FALSE(Qd_CopyPasteManager::CanPaste<Shape>());
}

TEST(Qd_RecordManager, WritesStartValuesBackOldestFirstAndKeepsThem) {
    engine::testing::Harness h;
    int target = 0;
    int value = 10;
    std::vector<int> writes;
    auto setter = [&](int v) {
        value = v;
        writes.push_back(v);
    };
    // Recording only stores the value with its setter. The setter first runs on undo, which is why
    // writes holds nothing from these calls, and nothing from the null target with its 3.
    Qd_RecordManager::RecordOrUndoObject<int>(true, &target, 1, setter);
    Qd_RecordManager::RecordOrUndoObject<int>(true, &target, 2, setter);
    Qd_RecordManager::RecordOrUndoObject<int>(true, nullptr, 3, setter);
    Qd_RecordManager::RecordOrUndoObject<int>(false, &target, 0, setter);
    // Undo writes 1 and then 2, so the newest recorded value is the one left standing, not the 10
    // from before.
    EXPECT_EQ(value, 2);
    // Undo does not use up the records, so the same 1, 2 is written again, until Clear drops them.
    Qd_RecordManager::RecordOrUndoObject<int>(false, &target, 0, setter);
    EXPECT_EQ(writes, (std::vector<int>{1, 2, 1, 2}));
    Qd_RecordManager::Clear();
    Qd_RecordManager::RecordOrUndoObject<int>(false, &target, 0, setter);
    EXPECT_EQ(writes.size(), 4u);
}

}  // namespace
}  // namespace Qd
