#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/tests/HookRecorder.h"

namespace engine::test {
namespace {

class Health : public Behaviour {
public:
    int hp = 10;
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Health>();
        copy->hp = hp;
        return copy;
    }
};

class NotCloneable : public Behaviour {};

TEST(Instantiate, CopiesTheHierarchyAndWakesItOnceComplete) {
    testing::Harness h;
    Journal j;
    GameObject* original = GameObject::Create("Enemy");
    original->SetTag("Enemy");
    original->SetLayer(3);
    original->transform()->SetPosition({1, 2, 3});
    original->AddComponent<Health>()->hp = 42;
    original->AddComponent<NotCloneable>();
    GameObject* gun = GameObject::Create("Gun", original->transform());
    gun->AddComponent<HookRecorder>(&j, "gun");
    GameObject::Create("Off", original->transform())->SetActive(false);
    j.clear();

    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(copy->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy->GetComponent<Health>()->hp, 42);
    EXPECT_EQ(copy->GetComponent<NotCloneable>(), nullptr);
    Transform* copiedGun = copy->transform()->Find("Gun");
    ASSERT_NE(copiedGun, nullptr);
    EXPECT_NE(copiedGun, gun->transform());
    EXPECT_FALSE(copy->transform()->Find("Off")->gameObject()->activeSelf());
    EXPECT_EQ(j, (Journal{"gun':Awake", "gun':OnEnable"}));
}

TEST(Instantiate, PrefabsByName) {
    testing::Harness h;
    Prefabs::Register("Coin", [](Transform* parent) {
        GameObject* coin = GameObject::Create("Coin", parent);
        coin->AddComponent<Health>()->hp = 1;
        return coin;
    });
    GameObject* holder = GameObject::Create("holder");
    GameObject* coin = Instantiate("Coin", holder->transform());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform()->parent(), holder->transform());
    EXPECT_EQ(Instantiate("Missing"), nullptr);
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine::test
