/*
 * Undoes what the damage step did, working from the initial values stored in Awake and on the
 * parts themselves, and cleans up parts that no longer hang under the vehicle. Repair goes through
 * the same lists as the damage step, then resets the wheels through the vehicle root, so Awake
 * must have run first. OnDestroy only looks for detached parts that would otherwise outlive the
 * vehicle.
 */
#include "vehicles/VehicleDamage.h"

// Putting a vehicle back as it was built, and taking its loose parts with it when it goes.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "vehicles/DetachablePart.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/Motor.h"
#include "vehicles/ShatterPart.h"
#include "vehicles/Suspension.h"
#include "vehicles/SuspensionPart.h"
#include "vehicles/Transmission.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

void VehicleDamage::Repair() {
    for (const Ref<Transform>& ref : damageParts) {
        Transform* part = ref.get();
        if (!part) continue;
        if (Motor* motor = part->gameObject()->GetComponent<Motor>()) motor->health = 1.f;
        if (Transmission* gearbox = part->gameObject()->GetComponent<Transmission>()) gearbox->health = 1.f;
    }

    for (std::size_t i = 0; i < deformMeshes.size() && i < meshVertices.size(); ++i) {
        MeshFilter* mf = deformMeshes[i].get();
        meshVertices[i].verts = meshVertices[i].initialVerts;
        // Clearing the mark stops a later FinalizeDamage from uploading this mesh again without a
        // new dent.
        damagedMeshes[i] = false;
        if (Mesh* mesh = i < tempMeshes.size() ? tempMeshes[i].get() : nullptr) {
            mesh->SetVertices(meshVertices[i].verts);
            // Normals are rebuilt here even when calculateNormals is off.
            mesh->RecalculateNormals();
            mesh->RecalculateBounds();
        }
        if (ShatterPart* sp = mf ? mf->gameObject()->GetComponent<ShatterPart>() : nullptr) sp->Restore();
    }

    for (std::size_t i = 0; i < deformColliders.size() && i < colVertices.size(); ++i) {
        colVertices[i].verts = colVertices[i].initialVerts;
        damagedCols[i] = false;
        MeshCollider* col = deformColliders[i].get();
        PhysicsMesh* mesh = i < tempCols.size() ? tempCols[i].get() : nullptr;
        if (!col || !mesh) continue;
        mesh->vertices = colVertices[i].verts;
        col->SetSharedMesh(tempCols[i]);
    }

    for (std::size_t i = 0; i < displaceParts.size(); ++i) {
        Transform* part = displaceParts[i].get();
        if (!part) continue;
        GameObject* go = part->gameObject();
        if (DetachablePart* dp = go->GetComponent<DetachablePart>()) {
            dp->Reattach();
        } else if (Transform* parent = part->parent()) {
            if (DetachablePart* pp = parent->gameObject()->GetComponent<DetachablePart>()) pp->Reattach();
        }
        // Set after Reattach, because a local position is relative to whatever parent the part has
        // at that moment.
        if (i < initialPartPositions.size()) part->SetLocalPosition(initialPartPositions[i]);
        if (Suspension* sus = go->GetComponent<Suspension>()) {
            // Only suspensions get their rotation back, as DisplacePart turns no other parts.
            part->SetLocalRotation(sus->initialRotation);
            sus->jammed = false;
            for (const Ref<SuspensionPart>& ref : sus->movingParts) {
                SuspensionPart* sp = ref.get();
                Transform* target = sp ? sp->connectObj.get() : nullptr;
                // The same filter as in DisplacePart, so exactly the connect points it can move
                // are restored.
                if (!target || sp->isHub || sp->solidAxle || target->gameObject()->GetComponent<SuspensionPart>()) continue;
                sp->connectPoint = sp->initialConnectPoint;
            }
        }
    }

    if (VehicleParent* v = vp.get()) {
        // Wheels are taken from the vehicle root, so those whose suspension is not in
        // displaceParts are reset too.
        for (const Ref<Wheel>& ref : v->wheels) {
            Wheel* w = ref.get();
            if (!w) continue;
            w->Reattach();
            w->popped = false;
            w->airLeakTime = -1.f;
            w->tirePressure = w->initialTirePressure;
            w->damage = 0.f;
        }
        for (const Ref<HoverWheel>& ref : v->hoverWheels) {
            if (HoverWheel* h = ref.get()) h->Reattach();
        }
    }
}

// Loose parts vanish with the vehicle.
void VehicleDamage::OnDestroy() {
    for (const Ref<Transform>& ref : displaceParts) {
        Transform* part = ref.get();
        if (!part) continue;
        DetachablePart* dp = part->gameObject()->GetComponent<DetachablePart>();
        // A detached part without a parent is not destroyed along with the vehicle's hierarchy, so
        // it has to be removed by itself.
        if (dp && dp->detached && !part->parent()) {
            Object::Destroy(part->gameObject());
        } else if (Transform* parent = part->parent()) {
            DetachablePart* pp = parent->gameObject()->GetComponent<DetachablePart>();
            // Here the listed part sits under a detachable parent; the parent having no parent of
            // its own shows that it has come off, and destroying it takes the listed part along.
            if (pp && !parent->parent()) Object::Destroy(parent->gameObject());
        }
    }
}
