/*
 * Checks how objects, components, tags, layers and messages are found through the hierarchy. The
 * fixture builds one small tree, an active Car with an active Wheel and an inactive Spare below
 * it, both carrying a Wheel component. Most expected counts follow from that one difference: a
 * search leaves Spare out unless it is told to include inactive objects.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

struct Wheel : Behaviour {};

class GameObjects : public EngineFixture {
protected:
    GameObject* car = nullptr;
    GameObject* wheel = nullptr;
    GameObject* spare = nullptr;
    void SetUp() override {
        car = GameObject::Create("Car");
        car->SetTag("Vehicle");
        wheel = GameObject::Create("Wheel");
        wheel->transform()->SetParent(car->transform());
        wheel->AddComponent<Wheel>();
        // Created inactive, so this one stays out of the default searches and of broadcasts.
        spare = GameObject::Create("Spare", false);
        spare->transform()->SetParent(car->transform());
        spare->AddComponent<Wheel>();
    }
};

TEST_F(GameObjects, componentLookupInSelfChildrenAndParents) {
    EXPECT_EQ(car->GetComponent<Wheel>(), nullptr);
    EXPECT_EQ(car->GetComponentInChildren<Wheel>(), wheel->GetComponent<Wheel>());
    EXPECT_EQ(car->GetComponentsInChildren<Wheel>().size(), 1u);
    EXPECT_EQ(car->GetComponentsInChildren<Wheel>(true).size(), 2u);
    // The search upwards starts at the object itself, so the wheel's own transform comes before
    // the car's.
    EXPECT_EQ(wheel->GetComponentInParent<Transform>(), wheel->transform());
    car->AddComponent<Probe>();
    EXPECT_NE(wheel->GetComponentInParent<Probe>(), nullptr);
    EXPECT_NE(wheel->transform()->root()->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(spare->GetComponent<Wheel>(), spare->GetComponents<Wheel>().front());
}

TEST_F(GameObjects, findersSeeOnlyActiveObjects) {
    EXPECT_EQ(GameObject::Find("Wheel"), wheel);
    EXPECT_EQ(GameObject::Find("Spare"), nullptr);
    EXPECT_EQ(GameObject::Find("Car/Wheel"), wheel);
    EXPECT_EQ(GameObject::FindWithTag("Vehicle"), car);
    // Only Wheel is counted: Car has a tag of its own and Spare is inactive.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 1u);
    EXPECT_EQ(Object::FindObjectsOfType<Wheel>().size(), 1u);
    EXPECT_EQ(Object::FindObjectsOfType<Wheel>(true).size(), 2u);
    EXPECT_EQ(Object::FindObjectOfType<Wheel>(), wheel->GetComponent<Wheel>());
}

TEST_F(GameObjects, layersHaveNamesAndMasks) {
    LayerMask::SetLayerName(8, "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    // Each layer is one bit, so layers 0 and 8 give 1 + 256 = 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Player"}), (1 << 0) | (1 << 8));
    car->SetLayer(8);
    EXPECT_EQ(car->layer(), 8);
    // Out of range for a layer, so the call changes nothing and the object stays on 8.
    car->SetLayer(40);
    EXPECT_EQ(car->layer(), 8);
    EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Player"})).Contains(8));
}

TEST_F(GameObjects, broadcastReachesActiveChildrenOnly) {
    Probe* a = wheel->AddComponent<Probe>();
    Probe* b = spare->AddComponent<Probe>();
    car->BroadcastMessage("Ping");
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 0);
    // Upwards also begins with the sender's own object, which is why the wheel's probe gets a
    // second call.
    wheel->SendMessageUpwards("Ping");
    EXPECT_EQ(a->calls, 2);
}

}  // namespace
