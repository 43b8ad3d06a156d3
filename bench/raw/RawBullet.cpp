/*
 * Builds a fresh Bullet world from plain descriptions of boxes, capsules and rays, and times how
 * long Bullet takes to step it or cast through it. Step, AwakeOverTime and Cast each own one World
 * for the length of the call and fill it through World::Add. The clock starts only when the bodies
 * and joints are in place, so setup stays out of the reported seconds.
 */
#include "RawBullet.h"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace RawBullet {
namespace {

// Bullet keeps raw pointers between these objects, so the member order matters. Destruction runs
// upward from the last member: joints, bodies, motion states, shapes, then the world before the
// solver, broadphase and dispatcher it uses.
struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    World() { world.setGravity(btVector3(0, -9.81f, 0)); }
    // Runs before any member is destroyed, so joints and then bodies leave the world while they
    // still exist.
    ~World() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    // Takes over the shape and centres the body at `at`; the returned pointer is valid as long as
    // this World. With mass 0 the inertia stays zero and Bullet treats the body as static.
    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, const float* at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(at[0], at[1], at[2]));
        motions.push_back(std::make_unique<btDefaultMotionState>(t));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape.get(), inertia);
        // Bullet multiplies the two frictions of a contact; the engine's default materials meet
        // at 0.6 (the average of 0.6 and 0.6), so each side here gets the square root of it.
        info.m_friction = std::sqrt(0.6f);
        info.m_angularDamping = mass > 0 ? 0.05f : 0.f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        shapes.push_back(std::move(shape));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
};

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

Result Step(const std::vector<Box>& boxes, const std::vector<Capsule>& capsules, int steps, float dt) {
    World w;
    for (const Box& b : boxes) {
        // Bullet wants half extents: a box of size 2 passes 1.
        w.Add(std::make_unique<btBoxShape>(btVector3(b.size[0], b.size[1], b.size[2]) * 0.5f), b.position, b.mass);
    }
    std::vector<btRigidBody*> bones;
    for (const Capsule& c : capsules) {
        std::unique_ptr<btCollisionShape> shape;
        if (c.axis == 0) shape = std::make_unique<btCapsuleShapeX>(c.radius, c.height);
        else if (c.axis == 2) shape = std::make_unique<btCapsuleShapeZ>(c.radius, c.height);
        else shape = std::make_unique<btCapsuleShape>(c.radius, c.height);
        btRigidBody* body = w.Add(std::move(shape), c.position, 5.f);
        bones.push_back(body);
        if (c.parent < 0) continue;
        // The parent must come earlier in the list, because bones holds only the capsules built so
        // far.
        btRigidBody* parent = bones[static_cast<std::size_t>(c.parent)];
        btTransform own, other;
        own.setIdentity();
        other.setIdentity();
        // The child's centre in the parent's frame: parent at y 1 and child at y 1.4 give a pivot
        // of (0, 0.4, 0).
        other.setOrigin(parent->getWorldTransform().invXform(body->getWorldTransform().getOrigin()));
        auto joint = std::make_unique<btConeTwistConstraint>(*body, *parent, own, other);
        joint->setLimit(0.8f, 0.8f, 0.5f);
        // True turns off collision between the two jointed bodies, which may overlap at the joint.
        w.world.addConstraint(joint.get(), true);
        w.joints.push_back(std::move(joint));
    }
    const auto start = std::chrono::steady_clock::now();
    // Zero substeps makes Bullet advance by exactly dt in one step, with no leftover time carried
    // over.
    for (int i = 0; i < steps; ++i) w.world.stepSimulation(dt, 0, dt);
    Result r;
    r.seconds = Since(start);
    for (const auto& b : w.bodies) r.count += b->getInvMass() > 0 && b->isActive();
    return r;
}

std::vector<int> AwakeOverTime(const std::vector<Box>& boxes, int steps, float dt, int every, double* seconds) {
    World w;
    for (const Box& b : boxes) {
        w.Add(std::make_unique<btBoxShape>(btVector3(b.size[0], b.size[1], b.size[2]) * 0.5f), b.position, b.mass);
    }
    std::vector<int> counts;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= steps; ++i) {
        w.world.stepSimulation(dt, 0, dt);
        // Steps count from 1, so 10 steps with `every` 4 sample after steps 4 and 8. `every` must
        // not be 0.
        if (i % every != 0) continue;
        int awake = 0;
        for (const auto& b : w.bodies) awake += b->getInvMass() > 0 && b->isActive();
        counts.push_back(awake);
    }
    if (seconds) *seconds = Since(start);
    return counts;
}

Result Cast(const std::vector<Box>& boxes, const std::vector<Ray>& rays) {
    World w;
    for (const Box& b : boxes) {
        // Mass 0 is passed whatever the description says, so no box moves.
        w.Add(std::make_unique<btBoxShape>(btVector3(b.size[0], b.size[1], b.size[2]) * 0.5f), b.position, 0.f);
    }
    w.world.stepSimulation(1.f / 50.f, 0, 1.f / 50.f);  // one step, as the engine's city gets
    const auto start = std::chrono::steady_clock::now();
    Result r;
    for (const Ray& ray : rays) {
        const btVector3 from(ray.from[0], ray.from[1], ray.from[2]), to(ray.to[0], ray.to[1], ray.to[2]);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        w.world.rayTest(from, to, cb);
        r.count += cb.hasHit();
    }
    r.seconds = Since(start);
    return r;
}

}  // namespace RawBullet
