#pragma once

// Base of every collider: a shape on an object, solid or a trigger, with a surface material.
// A solid collider belongs to the nearest Rigidbody on its object or a parent and moves with
// it as part of that body's compound shape; without a body it is static and follows its
// transform when something moves it. A trigger never pushes; it reports OnTriggerEnter, Stay
// and Exit once per pair of colliders, when at least one side has a body or is a
// CharacterController.
//
// Who hears what: collision events go to every component of the attached body's object (the
// collider's own object when it is static); trigger events go to the collider's own object
// and, when it rides on a body on another object, to that object as well. Disabled components
// hear them, inactive objects never do. A collider leaving the world (disabled, its object
// switched off or destroyed) ends its pairs without an Exit.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/ResetOnCopy.h"

class btCollisionShape;
class btCollisionObject;
class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Centre of the shape in the collider's local space (scaled with the transform).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& m);

    // The nearest Rigidbody on this object or a parent whose object is active; null if none.
    Rigidbody* attachedRigidbody() const;
    // World box around the shape; an empty box at the transform while out of the world.
    Bounds bounds() const;

protected:
    // A new Bullet shape for this collider at world scale `scale` (its transform's lossy
    // scale), to stand alone or to be part of a body's compound; the caller owns it.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale, bool partOfBody) const = 0;
    // A size or the mesh changed: the shape is rebuilt before the next step or query.
    void ShapeChanged();
    virtual PhysicsProxy::Kind StandaloneKind() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;

    // Bullet-side state, owned by the world; a copy made by Instantiate starts empty.
    struct Runtime {
        btCollisionShape* shape = nullptr;
        btCollisionObject* object = nullptr;  // standalone objects only
        Rigidbody* body = nullptr;            // the body whose compound holds the shape
        PhysicsProxy proxy;
        std::uint64_t syncedVersion = 0;
        Vector3 builtScale;
        int layer = -1;
        int childIndex = -1;
        bool registered = false;
        bool needsAttach = false;
        bool shapeDirty = true;
        bool builtForBody = false;
        bool refilter = false;  // take out and put back so Bullet filters its pairs again
        bool placeAgain = false;  // placed at the next sync as if its transform was written
    };

    bool isTrigger_ = false;
    Vector3 center_;
    PhysicMaterial material_;
    ResetOnCopy<Runtime> rt_;
};
