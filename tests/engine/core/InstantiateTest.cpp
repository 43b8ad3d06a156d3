/*
 * Checks what a copy made by Object::Instantiate contains and when it wakes. Gun carries each kind
 * of field that matters: a plain value, references inside and outside the copied tree, and a raw
 * pointer that its OnClone has to fix. The tests build a template from a prefab or a live object,
 * copy it, and compare names, poses, references and the value Awake saw.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/CloneScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

namespace {

class Gun : public Behaviour {
public:
    int ammo = 0;
    // Stays at -1 until Awake has run, so it shows both whether the object woke and what it saw
    // then.
    int ammoSeenInAwake = -1;
    Ref<Transform> muzzle;           // inside the copied tree: follows the copy
    Ref<GameObject> owner;           // outside: stays
    Transform* rawMuzzle = nullptr;  // fixed by OnClone
    int clones = 0;

protected:
    void Awake() override { ammoSeenInAwake = ammo; }
    void OnClone(const CloneMap& map) override {
        // A raw pointer is copied as it is and would still lead into the original's tree. The map
        // turns it into the matching transform of the copy, while the Ref fields need no help
        // here.
        rawMuzzle = map.Map(rawMuzzle);
        ++clones;
    }
};

class Instantiate : public EngineFixture {};

TEST_F(Instantiate, aPrefabIsBuiltWholeBeforeAwakeAndNamedClone) {
    // The builder only assembles the object. Awake waits until the function has returned, so the
    // order of steps inside does not show in what Awake sees.
    const Prefab* p = Prefab::Register("TestGun", [] {
        GameObject* go = GameObject::Create("TestGun");
        Gun* g = go->AddComponent<Gun>();
        g->ammo = 30;  // set after AddComponent: Awake must still see it
        GameObject::Create("Muzzle")->transform()->SetParent(go->transform());
        return go;
    });
    GameObject* a = Object::Instantiate(*p, Vector3(1, 2, 3), Quaternion::identity);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "TestGun(Clone)");
    EXPECT_EQ(a->GetComponent<Gun>()->ammoSeenInAwake, 30);
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NE(a->transform()->Find("Muzzle"), nullptr);
    EXPECT_EQ(Prefab::Find("NoSuchPrefab"), nullptr);
}

TEST_F(Instantiate, aLiveObjectIsDeepCopiedWithReferencesIntoTheTreeRemapped) {
    GameObject* owner = GameObject::Create("Owner");
    GameObject* gunGo = GameObject::Create("Gun");
    GameObject* muzzle = GameObject::Create("Muzzle");
    muzzle->transform()->SetParent(gunGo->transform());
    muzzle->transform()->SetLocalPosition({0, 0, 1});
    Gun* gun = gunGo->AddComponent<Gun>();
    gun->ammo = 7;
    gun->muzzle = muzzle->transform();
    // Owner is not below the gun, so the copy has to go on pointing at this same object.
    gun->owner = owner;
    gun->rawMuzzle = muzzle->transform();

    GameObject* copy = Object::Instantiate(gunGo, Vector3(10, 0, 0), Quaternion::identity);
    Gun* copyGun = copy->GetComponent<Gun>();
    ASSERT_NE(copyGun, nullptr);
    EXPECT_EQ(copy->name(), "Gun(Clone)");
    EXPECT_EQ(copyGun->ammo, 7);
    Transform* copyMuzzle = copy->transform()->Find("Muzzle");
    ASSERT_NE(copyMuzzle, nullptr);
    EXPECT_EQ(copyGun->muzzle.get(), copyMuzzle);
    EXPECT_EQ(copyGun->rawMuzzle, copyMuzzle);
    EXPECT_EQ(copyGun->owner.get(), owner);
    // The hook runs once for the copied component, not once for each reference or child.
    EXPECT_EQ(copyGun->clones, 1);
    // The muzzle keeps its local offset of (0, 0, 1) below a copy placed at (10, 0, 0).
    EXPECT_EQ(copyMuzzle->position(), Vector3(10, 0, 1));
    EXPECT_EQ(gun->muzzle.get(), muzzle->transform());  // the original is untouched
}

TEST_F(Instantiate, aComponentTemplateGivesTheCopysMatchingComponent) {
    GameObject* go = GameObject::Create("Two");
    go->AddComponent<Gun>()->ammo = 1;
    Gun* second = go->AddComponent<Gun>();
    second->ammo = 2;
    // The whole object is copied, but the result is the component that matches the template. An
    // ammo of 2 tells the second gun from the first.
    Gun* copy = Object::Instantiate(second, Vector3::zero, Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ammo, 2);
    EXPECT_NE(copy->gameObject(), go);
}

TEST_F(Instantiate, anInactiveOriginalGivesAnInactiveCopyThatWakesWhenActivated) {
    GameObject* go = GameObject::Create("Sleeping", false);
    go->AddComponent<Gun>()->ammo = 5;
    GameObject* copy = Object::Instantiate(go);
    EXPECT_FALSE(copy->activeSelf());
    // Copying must not wake an inactive object. Awake comes with the activation below and then
    // finds the copied 5.
    EXPECT_EQ(copy->GetComponent<Gun>()->ammoSeenInAwake, -1);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Gun>()->ammoSeenInAwake, 5);
}

TEST_F(Instantiate, underAParentKeepsTheTemplatesLocalPose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({5, 0, 0});
    GameObject* t = GameObject::Create("T");
    t->transform()->SetPosition({1, 0, 0});
    // The template has no parent, so its local position is (1, 0, 0). Below a parent at x = 5 that
    // gives a world x of 6.
    GameObject* copy = Object::Instantiate(t, parent->transform());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->position(), Vector3(6, 0, 0));
}

}  // namespace
