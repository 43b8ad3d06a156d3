/*
 * Builds the world the weapon tests share: BuildGuns sets up the director's world, adds a bank, a
 * fire button and the gun handler on the player's camera, and turns each RigRow into a child rig
 * through MakeRig. Tests then step the world, press the button through `fire`, and reach rigs by
 * slot with Gun. Wall adds targets in the line of fire. The member pointers are null until
 * BuildGuns has run.
 */
#pragma once

// The director's small world with a gun handler on the player's camera, the fire button, a
// bank and a handful of rigs built from rows of data.

#include <string>
#include <vector>

#include "director/Bank.h"
#include "director/DirectorFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "interface/TouchControls.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "shared/WeaponType.h"

// Filled by position in the tests, so the order of the fields matters: a field added in the middle
// shifts the values behind it, often without a compile error. New fields belong at the end.
struct RigRow {
    const char* name;
    WeaponType type;
    bool locked = false;
    float timeGap = 0.1f;
    float extraLoadTime = 0.f;
    int magSize = 6;
    int ammo = 100;
    int shopAmmo = 30;
    float explosionDelay = 2.f;
    int throwPow = 10;
    bool rotator = false;
};

class WeaponsFixture : public DirectorFixture {
protected:
    // The world, then the shooter with one rig per row; rig `equipped` starts in hand.
    void BuildGuns(const std::vector<RigRow>& rows, int equipped = 0) {
        // Comes first, since it provides playerCam, points and gm used below. The rows must not be
        // empty and `equipped` must be a valid index, because the slot is read without a check.
        BuildWorld();
        points[0]->SetEulerAngles(Vector3::zero);  // the camera looks along +z
        bank = GameObject::Create("Bank")->AddComponent<Bank>();
        fire = GameObject::Create("Fire Button")->AddComponent<TouchControls>();
        GameObject* camObj = playerCam->gameObject();
        shooter = camObj->AddComponent<Shooter>([&](Shooter& s) {
            s.Firetouch = fire;
            for (std::size_t i = 0; i < rows.size(); ++i) s.Guns.push_back(MakeRig(rows[i], static_cast<int>(i) == equipped));
            s.currGunId = equipped;
            s.CurrentGun = s.Guns[static_cast<std::size_t>(equipped)];
        });
        gm->shooter = shooter;
    }

    Weapon* MakeRig(const RigRow& r, bool active) {
        // Created inactive and switched on after its parts and fields are set, so an active rig
        // never runs half built.
        GameObject* go = GameObject::Create(r.name, false);
        go->transform()->SetParent(playerCam, false);
        GameObject* hand = GameObject::Create("Hand");
        hand->transform()->SetParent(go->transform(), false);
        GameObject* item = GameObject::Create("Item");
        item->transform()->SetParent(hand->transform(), false);
        item->transform()->SetLocalPosition({0.2f, -0.2f, 0.5f});
        Weapon* w = go->AddComponent<Weapon>([&](Weapon& x) {
            x.type = r.type;
            x.IsLocked = r.locked;
            x.timeGap = r.timeGap;
            x.extraLoadTime = r.extraLoadTime;
            x.magSize = r.magSize;
            x.ammo = r.ammo;
            x.shopAmmo = r.shopAmmo;
            x.explosionDelay = r.explosionDelay;
            x.throwPow = r.throwPow;
            x.fakeGrenade = item->transform();
            if (r.rotator) {
                GameObject* barrel = GameObject::Create("Barrel");
                barrel->transform()->SetParent(go->transform(), false);
                x.rotator = barrel->transform();
            }
        });
        go->SetActive(active);
        return w;
    }

    // A static wall `z` metres ahead of the camera.
    GameObject* Wall(float z, const std::string& tag = "Untagged", const std::string& name = "Wall") {
        // Placed along world +z by its centre, so it is ahead only while the camera keeps the
        // level view BuildGuns gives it. The near face is at z - 0.25.
        GameObject* wall = GameObject::Create(name);
        wall->SetTag(tag);
        wall->transform()->SetPosition(playerCam->position() + Vector3(0.f, 0.f, z));
        wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({10.f, 10.f, 0.5f}); });
        return wall;
    }

    // Slots follow the order of the rows passed to BuildGuns.
    Weapon* Gun(int id) const { return shooter->Guns[static_cast<std::size_t>(id)].get(); }

    Bank* bank = nullptr;
    TouchControls* fire = nullptr;
    Shooter* shooter = nullptr;
};
