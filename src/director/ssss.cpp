#include "director/ssss.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace {
constexpr float kMinParticleReach = 0.05f;  // metres: a particle touches what lies this close at least
}

void ssss::Declare(Declarations<ssss>&) {}

void ssss::FixedUpdate() {
    // The particles do not collide by themselves: each live one looks for what it touches.
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particleCount() == 0) return;
    const bool local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
    metThisStep_.clear();
    spheres_.clear();
    for (const ParticleSystem::Particle& p : ps->particles()) {
        const Vector3 at = local ? transform()->TransformPoint(p.position) : p.position;
        spheres_.push_back({at, std::max(p.size * 0.5f, kMinParticleReach)});
    }
    // One query for the whole stream; each particle's list is what its own query would give.
    // A bodiless object whose tag is already in the log (the ground, the walls the stream
    // plays on every step) has nothing left to get from a touch: the query leaves it out.
    const auto spent = [this](const Collider& c) {
        const GameObject* go = c.gameObject();
        return go == gameObject() || (!go->GetComponent<Rigidbody>() && logged_.contains(go->GetInstanceID()));
    };
    for (const std::vector<Ref<Collider>>& touched :
         Physics::OverlapSpheres(spheres_, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, spent)) {
        for (const Ref<Collider>& ref : touched) {
            Collider* c = ref.get();
            if (!c) continue;
            GameObject* go = c->gameObject();
            if (go == gameObject() || std::ranges::find(metThisStep_, go) != metThisStep_.end()) continue;
            metThisStep_.push_back(go);
        }
    }
    // Objects met are pushed after the scan: a push never changes what this step's particles touch.
    const std::vector<GameObject*> met = metThisStep_;
    for (GameObject* go : met) OnParticleCollision(*go);
}

void ssss::OnParticleCollision(GameObject& other) {
    if (Rigidbody* body = other.GetComponent<Rigidbody>()) {
        const Vector3 away = (other.transform()->position() - transform()->position()).normalized();
        body->AddForce(away * kPush, ForceMode::Force);
    }
    if (logged_.insert(other.GetInstanceID()).second) Debug::Log(other.tag());
}
