/*
 * Poses one linkage part per frame from where the wheels and connect points are now. Start records
 * the rest scale and distance that stretching is measured against and adds the part to its
 * suspension's movingParts. Update then takes one of three paths: a hub copies the rim, an arm or
 * connector aims at its connect point, and a solid axle aims between two wheels and rolls with
 * their height difference. Hubs and arms share LookThenRoll.
 */
#include "vehicles/SuspensionPart.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "vehicles/PartPose.h"
#include "vehicles/Suspension.h"
#include "vehicles/Wheel.h"

void SuspensionPart::Start() {
    tr = transform();
    initialScale = tr->localScale();
    initialConnectPoint = connectPoint;
    if (Suspension* s = suspension.get()) {
        s->movingParts.push_back(this);
        if (!wheel) wheel = s->wheel;
    }
    if (Transform* c = connectObj.get()) {
        // The floor of 0.01 keeps the stretch ratio from dividing by zero when the part starts on
        // its connect point.
        initialDist = std::max(0.01f, Vector3::Distance(tr->position(), c->TransformPoint(connectPoint)));
    }
}

// Turns the part to `look` (world), then sets its local roll to `roll` keeping the other two
// angles: the turn in between is worked out, not written, so a part held still is not written.
void SuspensionPart::LookThenRoll(Transform& t, Quaternion look, float roll) {
    if (!PartPose::skipSameWrites) {
        t.SetRotation(look);
        const Vector3 e = t.localEulerAngles();
        t.SetLocalEulerAngles({e.x, e.y, roll});
        return;
    }
    // A look that comes out as local (10, 40, 5) with a roll of −8 is stored as (10, 40, −8).
    const Vector3 e = turn_.EulerOf(PartPose::LocalRotationFor(t, look));
    turn_.SetLocalEuler(t, {e.x, e.y, roll});
}

void SuspensionPart::Update() {
    Transform* t = tr.get();
    if (!t) return;
    const Suspension* s = suspension.get();
    if (!solidAxle && (s || solidAxleConnector)) {
        // The same caster roll the suspension gives its hard collider: 5° of caster is −5 on a
        // normal side and +5 on a flipped one.
        const float casterZ = s ? -s->casterAngle * s->flippedSideFactor : 0.f;
        const Wheel* w = wheel.get();
        if (isHub && !solidAxleConnector) {
            const Transform* rim = w ? w->rim.get() : nullptr;
            if (!rim || !s) return;
            PartPose::SetPosition(*t, rim->position());
            LookThenRoll(*t, Quaternion::LookRotation(rim->forward(), s->upDir), casterZ);
            return;
        }
        const Transform* c = connectObj.get();
        if (!c) return;
        localConnectPoint = c->TransformPoint(connectPoint);
        if (rotate) {
            // A connector takes its up from the parent's forward axis, so it must have a parent;
            // an arm uses the suspension's up.
            const Vector3 up = solidAxleConnector || !s ? t->parent()->forward() : s->upDir;
            if (solidAxleConnector) {
                t->LookAt(localConnectPoint, up);
            } else {
                // As LookAt: nothing turns when the point sits on the part.
                const Vector3 dir = localConnectPoint - t->position();
                if (dir.sqrMagnitude() < 1e-12f) {
                    const Vector3 e = turn_.LocalEuler(*t);
                    turn_.SetLocalEuler(*t, {e.x, e.y, casterZ});
                } else {
                    LookThenRoll(*t, Quaternion::LookRotation(dir, up), casterZ);
                }
            }
        }
        if (stretch) {
            Vector3 sc = t->localScale();
            // Scales from the rest scale, not the current one, so nothing builds up over frames: a
            // rest distance of 0.5 and 0.6 now give 1.2 times the length.
            sc.z = initialScale.z * (Vector3::Distance(t->position(), localConnectPoint) / initialDist);
            PartPose::SetLocalScale(*t, sc);
        }
        return;
    }
    if (!solidAxle) return;
    const Wheel* a = wheel1.get();
    const Wheel* b = wheel2.get();
    if (!a || !b || !a->rim || !b->rim || !a->suspensionParent || !b->suspensionParent) return;
    parentUpDir = t->parent() ? t->parent()->up() : Vector3::up;
    wheelConnect1 = a->rim->TransformPoint({0, 0, -a->suspensionParent->pivotOffset});
    wheelConnect2 = b->rim->TransformPoint({0, 0, -b->suspensionParent->pivotOffset});
    t->LookAt((wheelConnect1 + wheelConnect2) * 0.5f, parentUpDir);
    const Vector3 line = wheelConnect1 - wheelConnect2;
    const Vector3 right = t->parent() ? t->parent()->right() : Vector3::right;
    // Rounding can take the dot just past 1, where acos gives NaN, hence the clamp.
    const float angle = std::acos(Mathf::Clamp(Vector3::Dot(line.normalized(), right), -1.f, 1.f)) * Mathf::Rad2Deg;
    // If wheel 1 is 1.5 to the right and 0.1 higher, the roll is about 3.8°. It turns negative
    // when wheel 1 is the lower one or the axle sits at negative local z.
    const float z = angle * Mathf::Sign(Vector3::Dot(line, parentUpDir)) * Mathf::Sign(t->localPosition().z) *
                    (invertRotation ? -1.f : 1.f);
    Vector3 e = t->localEulerAngles();
    // Has to follow LookAt, which sets the whole rotation; only the roll is replaced here.
    t->SetLocalEulerAngles({e.x, e.y, z});
}
