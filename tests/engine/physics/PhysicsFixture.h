#pragma once

// A fresh engine per test with physics stepped one fixed step (0.02 s) per frame, helpers that
// build the small scenes the physics tests need, and a behaviour that writes down every
// contact and trigger callback it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

// Writes "Enter:<other object>" and the like, and keeps the last collision it heard.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> lines;
    std::vector<Collision> collisions;  // every Enter and Stay, in order
    std::function<void(ContactLog&, const Collision&)> onCollisionEnter;

    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }

protected:
    void Note(const char* what, const Collider& other) {
        lines.push_back(std::string(what) + ":" + other.gameObject()->name());
    }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", *c.collider.Raw());
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const Collision& c) override {
        Note("CollisionStay", *c.collider.Raw());
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider.Raw()); }
};

class PhysicsFixture : public EngineFixture {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsFixture() { Time::SetFixedDeltaTime(kStep); }

    // n frames of exactly one fixed step each.
    void StepFixed(int n = 1) { Step(n, kStep); }

    // A static 100 x 1 x 100 slab whose top face is at y = top.
    GameObject* Ground(float top = 0.f, const std::string& name = "Ground") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({100, 1, 100}); });
        return go;
    }

    GameObject* Box(const std::string& name, Vector3 pos, Vector3 size = Vector3::one,
                    bool body = true, float mass = 1.f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>([size](BoxCollider& b) { b.SetSize(size); });
        if (body) go->AddComponent<Rigidbody>([mass](Rigidbody& r) { r.SetMass(mass); });
        return go;
    }

    GameObject* Ball(const std::string& name, Vector3 pos, float radius = 0.5f, bool body = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>([radius](SphereCollider& s) { s.SetRadius(radius); });
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }

    static Rigidbody* BodyOf(GameObject* go) { return go->GetComponent<Rigidbody>(); }
};
