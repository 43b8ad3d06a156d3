/*
 * Models a raycast vehicle wheel that drives, grips and can burst or come off, working between the
 * suspension above it, the drive force that feeds it and the car's body. Each physics step finds
 * the ground, derives a free-rolling speed from it, blends that with engine and brakes into the
 * wheel's own speed, and turns the difference into slip and then into forces on the body. The
 * order matters, because each stage reads fields that the one before has just written. A tyre
 * passes from sound to leaking to burst through `airLeakTime` and `popped`, which choose between
 * tyre and rim values for radius, grip and collision. The per-frame update only feeds the
 * materials with what the physics step left behind.
 */
#include "vehicles/Wheel.h"

// Sections: start, the physics step, ground contact, wheel speed (raw rpm and drive), slip
// and friction, placing and turning the rim.

#include <cmath>
#include <optional>

#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "director/FxManager.h"
#include "director/ProgressManager.h"
#include "engine/math/Vector4.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "shared/HitRoutes.h"
#include "vehicles/DriveForce.h"
#include "vehicles/GroundSurfaceMaster.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/F.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/GroundSurfaceInstance.h"
#include "vehicles/Suspension.h"
#include "vehicles/TerrainSurface.h"
#include "vehicles/VehicleParent.h"

namespace {
// The integer sign: 0 for 0.
float IntSign(float v) { return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f); }
constexpr float kSmall = 1e-6f;
bool NearZero(float v) { return std::fabs(v) < kSmall; }
}  // namespace

// Shared by every wheel. When true, the ground ray skips the car's own tree in a single query;
// when false, all hits are collected and the car's own are filtered out.
bool Wheel::castPastOwnBody = true;

// --- start ------------------------------------------------------------------------------

void Wheel::Start() {
    tr = transform();
    // The physics step does nothing unless the body, the vehicle and the parent's suspension were
    // all found here.
    rb = F::GetTopmostParentComponent<Rigidbody>(tr.get());
    vp = F::GetTopmostParentComponent<VehicleParent>(tr.get());
    if (Transform* p = tr->parent()) suspensionParent = p->gameObject()->GetComponent<Suspension>();
    if (Suspension* s = suspensionParent.get()) travelDist = s->targetCompression;
    // An infinite `detachForce` marks a wheel that cannot come off, so no loose copy is built for
    // it.
    canDetach = std::isfinite(detachForce);
    initialTirePressure = tirePressure;
    if (tr->childCount() > 0) {
        // The hierarchy is fixed by position: the first child is the rim, and the rim's first
        // child is the tyre. Materials are set up before the loose wheel is made, because the
        // loose wheel shares the material copies created there.
        rim = tr->GetChild(0);
        if (rim->childCount() > 0) tire = rim->GetChild(0);
        SetupMaterials();
        if (canDetach) MakeDetachedWheel();
    }
    RegisterHitRoute();
    if (generateHardCollider) {
        GameObject* go = GameObject::Create("Rim Collider");
        go->SetLayer(GlobalControl::statics().ignoreWheelCastLayer);
        go->transform()->SetParent(tr.get(), false);
        // Half the rim's width or half its radius, whichever is smaller: width 0.2 and radius 0.3
        // give 0.1. UpdateHardColliderSize repeats this formula, so the two must change together.
        const float radius = std::min(rimWidth * 0.5f, rimRadius * 0.5f);
        sphereCol = go->AddComponent<SphereCollider>([&](SphereCollider& c) {
            c.SetRadius(std::max(radius, 0.001f));
            c.SetMaterial(GlobalControl::statics().frictionlessMatStatic);
        });
        sphereColTr = go->transform();
    }
    targetDrive = gameObject()->GetComponent<DriveForce>();
    currentRPM = 0.f;
}

// Gives this wheel its own copies of the materials it will alter, since writing glow or squash
// into a shared material would show on every object using it. A copy is made only when the effect
// is on (`rimGlow` or `deformAmount` above 0), so `rimMat` and `tireMat` may stay null and later
// code tests them.
void Wheel::SetupMaterials() {
    Renderer* rimRenderer = rimGlow > 0.f ? rim->gameObject()->GetComponent<Renderer>() : nullptr;
    if (Renderer* r = rimRenderer && rimRenderer->sharedMaterial() ? rimRenderer : nullptr) {
        rimMat = std::make_shared<Material>(*r->sharedMaterial());
        rimMat->EnableKeyword("_EMISSION");
        r->SetSharedMaterial(rimMat);
    }
    Renderer* tireRenderer = tire ? tire->gameObject()->GetComponent<Renderer>() : nullptr;
    if (tireRenderer && deformAmount > 0.f && tireRenderer->sharedMaterial()) {
        tireMat = std::make_shared<Material>(*tireRenderer->sharedMaterial());
        tireRenderer->SetSharedMaterial(tireMat);
    }
    const ProgressManager* progress = ProgressManager::Instance();
    if (tireMat && progress && progress->qualityLevel == 1) {
        // The low quality level draws tyres flat black: no squash, no tread.
        tireMat->SetShader(Shader::Find("Mobile/Diffuse"));
        if (const FxManager* fx = FxManager::Instance()) tireMat->SetMainTexture(fx->black2x2);
    }
}

// The loose wheel collides as one convex mesh in the rim's space: the loose rim mesh (or the
// rim's own) once the tyre is burst or losing air, else the loose tyre mesh (or the tyre's
// own, placed as the tyre sits on the rim).
void Wheel::SetLooseCollisionMesh() {
    // Chosen at the moment of detaching rather than at start, because the tyre may have begun to
    // leak or burst in between.
    MeshCollider* c = detachedCol.get();
    if (!c) return;
    const bool rimOnly = popped || airLeakTime >= 0.f;
    const Transform* part = rimOnly ? rim.get() : tire.get();
    const MeshFilter* f = part ? part->gameObject()->GetComponent<MeshFilter>() : nullptr;
    std::shared_ptr<Mesh> mesh = rimOnly ? rimMeshLoose : tireMeshLoose;
    if (!mesh && f) mesh = f->sharedMesh();
    if (!mesh || mesh->vertexCount() == 0) return;
    // The collider sits on the loose wheel's root, which takes the rim's pose, so tyre vertices
    // must be carried through the tyre's local placement first. Rim vertices are already in that
    // space.
    const Matrix4x4 m = rimOnly || !part ? Matrix4x4::identity
                                         : Matrix4x4::TRS(part->localPosition(), part->localRotation(), part->localScale());
    std::vector<Vector3> points;
    points.reserve(mesh->vertices().size());
    for (Vector3 v : mesh->vertices()) points.push_back(m.MultiplyPoint3x4(v));
    if (auto shape = CollisionMesh::FromTriangles(std::move(points), mesh->triangles())) c->SetSharedMesh(std::move(shape));
}

// Builds the loose wheel once, as a separate inactive object that Detach shows and Reattach hides
// again. It copies the rim and tyre meshes with their placement, and leaves the collision shape
// empty until Detach picks one.
void Wheel::MakeDetachedWheel() {
    const VehicleParent* root = vp.get();
    GameObject* go = GameObject::Create((root ? root->gameObject()->name() : std::string("Vehicle")) + "'s Detached Wheel");
    go->SetLayer(VehicleLayers::kDetachablePart);
    // Switched off before the collider and body are added, so that the spare wheel does not take
    // part in physics while the real one is still on the car.
    go->SetActive(false);
    detachedWheel = go;
    if (const MeshFilter* f = rim->gameObject()->GetComponent<MeshFilter>()) {
        detachFilter = go->AddComponent<MeshFilter>();
        detachFilter->SetSharedMesh(f->sharedMesh());
        if (const Renderer* r = rim->gameObject()->GetComponent<Renderer>()) {
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(rimMat ? rimMat : r->sharedMaterial());
        }
    }
    if (Transform* t = tire.get()) {
        GameObject* copy = GameObject::Create("Detached Tire");
        copy->transform()->SetParent(go->transform(), false);
        copy->transform()->SetLocalPosition(t->localPosition());
        copy->transform()->SetLocalRotation(t->localRotation());
        copy->transform()->SetLocalScale(t->localScale());
        if (const MeshFilter* f = t->gameObject()->GetComponent<MeshFilter>()) {
            detachTireFilter = copy->AddComponent<MeshFilter>();
            detachTireFilter->SetSharedMesh(f->sharedMesh());
            const Renderer* r = t->gameObject()->GetComponent<Renderer>();
            copy->AddComponent<MeshRenderer>()->SetSharedMaterial(tireMat ? tireMat : (r ? r->sharedMaterial() : nullptr));
        }
        detachedTire = copy;
    }
    detachedCol = go->AddComponent<MeshCollider>([](MeshCollider& c) { c.SetConvex(true); });
    detachedBody = go->AddComponent<Rigidbody>([&](Rigidbody& b) { b.SetMass(mass); });
}

// Swaps the mounted wheel for the loose one. Setting `connected` to false also makes the physics
// step hold the speed at 0 and skip slip, friction and leaking, and makes the ground cast find
// nothing.
void Wheel::Detach() {
    if (!connected || !canDetach) return;
    connected = false;
    GameObject* go = detachedWheel.get();
    if (!go) return;
    go->transform()->SetPositionAndRotation(rim->position(), rim->rotation());
    if (MeshCollider* c = detachedCol.get()) c->SetMaterial(popped ? detachedRimMaterial : detachedTireMaterial);
    SetLooseCollisionMesh();
    if (GameObject* t = detachedTire.get()) t->SetActive(!popped);
    go->SetActive(true);
    // The wheel's mass moves from the car to the loose body: a 1000 kg car losing a 20 kg wheel
    // goes on with 980 kg. The loose body starts with the car's velocity at the rim, including the
    // part due to rotation, so it flies off with the car's motion instead of dropping dead.
    if (Rigidbody* body = rb.get()) {
        body->SetMass(body->mass() - mass);
        if (Rigidbody* d = detachedBody.get()) {
            d->SetVelocity(body->GetPointVelocity(rim->position()));
            d->SetAngularVelocity(body->angularVelocity());
        }
    }
    rim->gameObject()->SetActive(false);
    if (Transform* c = sphereColTr.get()) c->gameObject()->SetActive(false);
}

// Undoes Detach by hiding the loose wheel and giving its mass back to the car. The `connected`
// test keeps a second call from adding the mass twice. Tyre state is left as it was; FixTire
// restores that.
void Wheel::Reattach() {
    if (connected) return;
    connected = true;
    if (GameObject* go = detachedWheel.get()) go->SetActive(false);
    if (Rigidbody* body = rb.get()) body->SetMass(body->mass() + mass);
    rim->gameObject()->SetActive(true);
    if (Transform* c = sphereColTr.get()) c->gameObject()->SetActive(true);
}

// The loose wheel has no parent, so destroying the car would not take it along.
void Wheel::OnDestroy() {
    if (GameObject* go = detachedWheel.get()) Object::Destroy(go);
}

namespace {
struct Extent {
    float radius = 0.f, width = 0.f;
};

// Largest distance from the axle (the rim's z) and largest |z| of a mesh on `obj`, in the
// rim's space and scale.
std::optional<Extent> Measure(const Transform* obj, const Transform* rimTr) {
    const MeshFilter* f = obj ? obj->gameObject()->GetComponent<MeshFilter>() : nullptr;
    if (!f || !f->sharedMesh()) return std::nullopt;
    const Matrix4x4 m = obj == rimTr ? Matrix4x4::identity
                                     : Matrix4x4::TRS(obj->localPosition(), obj->localRotation(), obj->localScale());
    // The rim's own scale is applied last, because both meshes are at this point in the rim's
    // unscaled space.
    const Vector3 scale = rimTr->localScale();
    Extent e;
    for (Vector3 v : f->sharedMesh()->vertices()) {
        Vector3 p = m.MultiplyPoint3x4(v);
        p = Vector3(p.x * scale.x, p.y * scale.y, p.z * scale.z);
        // A vertex at (0.3, 0.4, 0.1) gives radius 0.5 and width 0.1. Width is measured from the
        // rim's middle plane, so a tyre reaching from -0.1 to 0.1 counts as 0.1.
        e.radius = std::max(e.radius, std::sqrt(p.x * p.x + p.y * p.y));
        e.width = std::max(e.width, std::fabs(p.z));
    }
    return e;
}
}  // namespace

// Sets the tyre and rim sizes from their meshes plus the margins. It falls back to the child order
// when `rim` and `tire` are unset, so it can be used before Start. On failure it returns false and
// leaves all four sizes unchanged.
bool Wheel::GetWheelDimensions(float radiusMargin, float widthMargin) {
    Transform* rimTr = rim ? rim.get() : (transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr);
    Transform* tireTr = tire ? tire.get() : (rimTr && rimTr->childCount() > 0 ? rimTr->GetChild(0) : nullptr);
    const std::optional<Extent> tyreMesh = rimTr ? Measure(tireTr, rimTr) : std::nullopt;
    const std::optional<Extent> rimMesh = rimTr ? Measure(rimTr, rimTr) : std::nullopt;
    const std::optional<Extent> outer = tyreMesh ? tyreMesh : rimMesh;
    if (!outer) {
        Debug::LogError("No rim or tire meshes found for getting wheel dimensions.");
        return false;
    }
    tireRadius = outer->radius + radiusMargin;
    tireWidth = outer->width + widthMargin;
    if (tyreMesh && rimMesh) {
        rimRadius = rimMesh->radius + radiusMargin;
        rimWidth = rimMesh->width + widthMargin;
    } else {
        // With only one mesh to measure, that mesh stands for the tyre and the rim is taken as
        // half of it: a measured radius of 0.4 with margin 0.01 gives a tyre of 0.41 and a rim of
        // 0.21.
        rimRadius = outer->radius * 0.5f + radiusMargin;
        rimWidth = outer->width * 0.5f + widthMargin;
    }
    return true;
}

// The handler captures nothing and looks the wheel up from the object that was hit, so it does not
// depend on which wheel registered it. It returns false when no wheel is found above the receiver.
void Wheel::RegisterHitRoute() {
    // The shot meets the wheel's trigger sphere, tagged "Wheel", on the wheel or under it.
    HitRoutes::Get().Receive(HitSource::Gun, HitKey::Tag("Wheel"), "Wheel", [](const Hit& h) {
        Wheel* w = h.receiver ? h.receiver->gameObject()->GetComponentInParent<Wheel>() : nullptr;
        if (!w) return false;
        w->Deflate();
        return true;
    });
}

void Wheel::Deflate() {
    // Zero or more means leaking and -1 means not leaking. Setting 0 is all it takes: the physics
    // step then calls LeakAir every step until the tyre bursts or is fixed.
    airLeakTime = 0.f;
    AudioSource* snd = impactSnd.get();
    if (snd && tireAirClip) {
        snd->PlayOneShot(tireAirClip);
        snd->pitch = 1.f;
    }
}

// Restores the pressure held at start. The hidden tyre comes back at the next connected physics
// step, when UpdateBurstDisplay sees `popped` change.
void Wheel::FixTire() {
    popped = false;
    airLeakTime = -1.f;
    tirePressure = initialTirePressure;
}

// --- the physics step -------------------------------------------------------------------

void Wheel::FixedUpdate() {
    Suspension* s = suspensionParent.get();
    Rigidbody* body = rb.get();
    VehicleParent* root = vp.get();
    if (!s || !body || !root) return;
    const float dt = Time::fixedDeltaTime();
    upDir = tr->up();
    // Pressure blends the rolling radius from rim to tyre: rim 0.25, tyre 0.35 and pressure 0.5
    // give 0.30. A burst tyre rolls on the rim alone.
    actualRadius = popped ? rimRadius : Mathf::Lerp(rimRadius, tireRadius, tirePressure);
    circumference = 2.f * Mathf::PI * actualRadius;
    // Despite its name this is a world-space velocity; GetWheelContact turns it into the wheel's
    // axes. It is sampled at the force point left by the previous step, as this step's point is
    // only set after the ground cast.
    localVel = body->GetPointVelocity(forceApplicationPoint);

    DriveForce* drive = targetDrive.get();
    actualEbrake = s->ebrakeEnabled ? s->ebrakeForce : 0.f;
    actualTargetRPM = drive ? (s->driveInverted ? -drive->rpm : drive->rpm) : 0.f;
    // During a burnout the throttle gradually takes the place of the drive's torque: at `burnout`
    // 1 the torque is just the absolute throttle input.
    actualTorque = drive && s->driveEnabled ? Mathf::Lerp(drive->torque, std::fabs(root->accelInput), root->burnout)
                                            : 0.f;

    if (getContact) {
        GetWheelContact();
    } else if (grounded) {
        // With contact finding switched off, the old contact point is carried along at the car's
        // velocity so that it does not stay behind.
        contactPoint.point = contactPoint.point + localVel * dt;
    }
    // Updated after the ground cast, because the landing sound in there still needs the length of
    // the fall that has just ended.
    airTime = grounded ? 0.f : airTime + dt;
    forceApplicationPoint = applyForceAtGroundContact ? contactPoint.point : tr->position();

    if (connected) {
        GetRawRPM();
        GetDrive();
    } else {
        currentRPM = 0.f;
        rawRPM = 0.f;
        if (drive) drive->feedbackRPM = 0.f;
    }

    // The wheel drops at extendSpeed when lifted but follows compression at once.
    if (s->compression < travelDist || grounded) {
        travelDist = s->compression;
    } else {
        // Covers a share of the remaining gap each step: an `extendSpeed` of 20 with a 0.02 s step
        // closes 40 percent of it.
        travelDist = Mathf::Lerp(travelDist, s->compression, s->extendSpeed * dt);
    }
    PositionWheel();

    if (connected) {
        if (generateHardCollider) UpdateHardColliderSize();
        // Slip compares the raw and driven speeds of this same step, and ApplyFriction then reads
        // the result, so these calls must stay after GetDrive and in this order.
        GetSlip();
        ApplyFriction();
        ApplyBurnoutSpin();
        UpdateBurstDisplay();
        if (airLeakTime >= 0.f) LeakAir(dt);
    }
    RotateWheel();
}

// Notices size or pressure changes by comparing with the previous step, and raises `updatedSize`
// for that step only. The sphere depends on the rim, so tyre changes raise the flag without
// touching the collider.
void Wheel::UpdateHardColliderSize() {
    setTireWidth = tireWidth;
    setTireRadius = tireRadius;
    setRimWidth = rimWidth;
    setRimRadius = rimRadius;
    setTirePressure = tirePressure;
    if (setRimWidth != rimWidthPrev || setRimRadius != rimRadiusPrev) {
        if (SphereCollider* c = sphereCol.get()) c->SetRadius(std::max(0.001f, std::min(rimWidth * 0.5f, rimRadius * 0.5f)));
        updatedSize = true;
    } else {
        updatedSize = setTireWidth != tireWidthPrev || setTireRadius != tireRadiusPrev ||
                      setTirePressure != tirePressurePrev;
    }
    tireWidthPrev = setTireWidth;
    tireRadiusPrev = setTireRadius;
    rimWidthPrev = setRimWidth;
    rimRadiusPrev = setRimRadius;
    tirePressurePrev = setTirePressure;
}

// Switches the tyre object only when `popped` has changed, which covers both bursting and repair.
// `updatedPopped` is true just for the step that saw the change.
void Wheel::UpdateBurstDisplay() {
    setPopped = popped;
    if (setPopped != poppedPrev) {
        if (Transform* t = tire.get()) t->gameObject()->SetActive(!popped);
        updatedPopped = true;
    } else {
        updatedPopped = false;
    }
    poppedPrev = setPopped;
}

void Wheel::LeakAir(float dt) {
    // Flat in 2 s; it bursts only once it has rolled on long enough flat.
    tirePressure = Mathf::Clamp01(tirePressure - dt * 0.5f);
    if (grounded) {
        // From here `airLeakTime` counts wear rather than seconds. The larger of spin and travel
        // speed counts, so a locked sliding wheel and one spinning on the spot both wear. At 20
        // m/s it grows by 2 per step before the time factors, so the limit of 1000 takes about 500
        // steps.
        airLeakTime += std::max(std::fabs(currentRPM) * 0.001f, localVel.magnitude() * 0.1f) * Time::timeScale() *
                       TimeMaster::inverseFixedTimeFactor();
    }
    // The exact comparison with 0 works because the clamp above pins the pressure there.
    if (airLeakTime > 1000.f && tirePressure == 0.f) {
        airLeakTime = -1.f;
        popped = true;
        AudioSource* snd = impactSnd.get();
        if (snd && tirePopClip) {
            snd->PlayOneShot(tirePopClip);
            snd->pitch = 1.f;
        }
    }
}

// --- looks, every frame ------------------------------------------------------------------

void Wheel::Update() {
    const Suspension* s = suspensionParent.get();
    if (deformAmount > 0.f && tireMat && connected && s && tireMat->HasProperty("_DeformNormal")) {
        Vector3 n = Vector3::zero;
        if (grounded) {
            // The squash follows the larger of suspension load and lost pressure, so a flat tyre
            // sags even when lightly loaded. At pressure 0.25 and `deformAmount` 0.2, with little
            // load, the vector is 0.15 long. In the air it stays zero and the tyre is round.
            n = contactPoint.normal *
                std::max(s->penetration * (1.f - s->compression) * -10.f, 1.f - tirePressure) * deformAmount;
        }
        tireMat->SetVector("_DeformNormal", Vector4(n.x, n.y, n.z, 0.f));
    }
    if (rimMat && rimMat->HasProperty("_EmissionColor")) {
        float target = 0.f;
        const std::vector<GroundSurface>& surfaces = GroundSurfaceMaster::surfaceTypesStatic();
        if (connected && contactPoint.surfaceType >= 0 &&
            contactPoint.surfaceType < static_cast<int>(surfaces.size()) &&
            surfaces[static_cast<size_t>(contactPoint.surfaceType)].leaveSparks) {
            target = std::fabs(std::fabs(forwardSlip) >= std::fabs(sidewaysSlip) ? forwardSlip : sidewaysSlip);
        }
        if (popped) {
            // A bare rim heats ten times faster than it cools: in a 0.02 s frame it covers 4
            // percent of the gap on the way up and 0.4 percent on the way down.
            glowAmount = Mathf::Lerp(glowAmount, target, Time::deltaTime() * (target > glowAmount ? 2.f : 0.2f));
        } else {
            glowAmount = 0.f;
        }
        glowColor = Color(glowAmount, glowAmount * 0.5f, 0.f);
        // The glow amount enters twice, through the colour and through the blend, so faint heat
        // hardly shows: amount 0.5 with `rimGlow` 1 gives red 0.25, not 0.5.
        rimMat->SetColor("_EmissionColor",
                         popped ? Color::Lerp(Color::black, glowColor, glowAmount * rimGlow) : Color::black);
    }
}

// --- ground contact ---------------------------------------------------------------------

void Wheel::GetWheelContact() {
    Suspension* s = suspensionParent.get();
    const float dt = Time::fixedDeltaTime();
    // The ray reaches to the target extension plus the wheel's radius: 0.4 * 0.5 + 0.35 gives 0.55
    // m. The lower bounds keep it from having zero length.
    const float length = std::max(0.001f, s->suspensionDistance * std::max(0.001f, s->targetCompression) + actualRadius);
    const Transform* rootTr = vp->transform();
    const RaycastHit* best = nullptr;
    // `best` points into `nearest` or `hits`, so both must live outside the branch that fills
    // them.
    std::optional<RaycastHit> nearest;
    std::vector<RaycastHit> hits;
    if (connected) {
        // The ground is the nearest hit not on the car. The car's own body is under its root,
        // so the ray skips it outright and asks for the nearest hit outside the car alone.
        const Rigidbody* own = rb.get();
        const int mask = GlobalControl::statics().wheelCastMaskStatic;
        if (castPastOwnBody && own && own->transform()->IsChildOf(rootTr)) {
            nearest = Physics::RaycastPastTree(*own, *rootTr, s->maxCompressPoint, s->springDirection, length, mask);
            if (nearest) best = &*nearest;
        } else {
            hits = Physics::RaycastAll(s->maxCompressPoint, s->springDirection, length, mask);
            for (const RaycastHit& h : hits) {
                const Transform* ht = h.transform.get();
                if (!ht || ht->IsChildOf(rootTr)) continue;
                if (!best || h.distance < best->distance) best = &h;
            }
        }
    }
    if (!best) {
        // A detached wheel also ends here, as it casts no ray. The contact is cleared so that no
        // stale surface, collider or velocity is used afterwards.
        grounded = false;
        contactPoint.distance = s->suspensionDistance;
        contactPoint.point = Vector3::zero;
        contactPoint.grounded = false;
        contactPoint.normal = upDir;
        contactPoint.relativeVelocity = Vector3::zero;
        contactPoint.col = nullptr;
        contactVelocity = Vector3::zero;
        contactPoint.surfaceFriction = 0.f;
        contactPoint.surfaceType = 0;
        return;
    }
    // Must run before `grounded` is set, since the old value is what tells a landing from
    // continued contact.
    if (!grounded) PlayLanding();
    grounded = true;
    contactPoint.distance = best->distance - actualRadius;
    contactPoint.point = best->point + localVel * dt;
    contactPoint.grounded = true;
    contactPoint.normal = best->normal;
    // In the wheel's axes, x is the rolling direction and z the sideways one; the speed and slip
    // code relies on this.
    contactPoint.relativeVelocity = tr->InverseTransformDirection(localVel);
    contactPoint.col = best->collider;
    Collider* col = best->collider.get();
    Rigidbody* ground = col ? col->attachedRigidbody() : nullptr;
    if (ground) {
        contactVelocity = ground->GetPointVelocity(best->point);
        // Only motion relative to the ground counts, so a wheel standing on a moving body shows no
        // slip.
        contactPoint.relativeVelocity = contactPoint.relativeVelocity - tr->InverseTransformDirection(contactVelocity);
    } else {
        contactVelocity = Vector3::zero;
    }

    GameObject* groundObj = col ? col->gameObject() : nullptr;
    // An explicit surface on the object wins over terrain, and terrain over the plain physics
    // material. In the last case friction is twice the dynamic value, so 0.6 becomes 1.2, and the
    // surface type is 0.
    if (const GroundSurfaceInstance* gs = groundObj ? groundObj->GetComponent<GroundSurfaceInstance>() : nullptr) {
        contactPoint.surfaceFriction = gs->friction;
        contactPoint.surfaceType = gs->surfaceType;
    } else if (const TerrainSurface* ts = groundObj ? groundObj->GetComponent<TerrainSurface>() : nullptr) {
        contactPoint.surfaceType = ts->GetDominantSurfaceTypeAtPoint(contactPoint.point);
        contactPoint.surfaceFriction = ts->GetFriction(contactPoint.surfaceType);
    } else {
        contactPoint.surfaceFriction = col ? col->material().dynamicFriction * 2.f : 0.f;
        contactPoint.surfaceType = 0;
    }
    // Testing for exactly -1 lets the leak start once; otherwise each step on the object would set
    // the count back to 0 and the tyre would not burst there.
    if (groundObj && groundObj->CompareTag("Pop Tire") && canPop && airLeakTime == -1.f && !popped) Deflate();
}

void Wheel::PlayLanding() {
    AudioSource* snd = impactSnd.get();
    if (!snd) return;
    std::shared_ptr<AudioClip> clip;
    if (!popped && !tireHitClips.empty()) {
        // Every clip of the list takes part in the draw.
        clip = tireHitClips[Random::Range(0, static_cast<int>(tireHitClips.size()))];
    } else if (popped && rimHitClip) {
        clip = rimHitClip;
    }
    if (!clip) return;
    // Louder and higher the longer the fall: full after a second in the air.
    snd->pitch = Mathf::Clamp(0.8f + 0.2f * airTime, 0.8f, 1.f);
    // Volume grows with the square of the air time: half a second gives volume 0.25 and pitch 0.9,
    // so small hops stay almost silent.
    snd->PlayOneShot(clip, Mathf::Clamp01(airTime * airTime));
}

// --- wheel speed ------------------------------------------------------------------------

void Wheel::GetRawRPM() {
    const Suspension* s = suspensionParent.get();
    if (grounded) {
        // The scale is not literal revolutions per minute: 10 m/s on a 2 m circumference gives
        // about 1571 in size, where true rpm would be 300. RotateWheel later uses the figure as
        // degrees per second.
        rawRPM = contactPoint.relativeVelocity.x / circumference * (Mathf::PI * -100.f) * s->flippedSideFactor;
    } else {
        const VehicleParent* root = vp.get();
        rawRPM = Mathf::Lerp(rawRPM, actualTargetRPM,
                             (actualTorque + s->brakeForce * root->brakeInput + actualEbrake * root->ebrakeInput) *
                                 Time::timeScale());
    }
}

// Shapes a blend rate by speed. At standstill the curve's value is used, and at
// `rpmBiasCurveLimit` the rate `t` itself: with a limit of 1000 and a raw speed of 250, the result
// is a quarter of the way to `t`. Rolling against the target clamps to 0 and leaves the curve
// alone.
float Wheel::EvaluateTorque(float t) const {
    // A target of 0 counts as forwards: dividing by its sign would give infinities.
    return Mathf::Lerp(rpmBiasCurve.Evaluate(t), t,
                       Mathf::Clamp01(rawRPM / (rpmBiasCurveLimit * Mathf::Sign(actualTargetRPM))));
}

// Works out the wheel's own speed from the rolling speed, the drive and the brakes, and reports it
// back to the drive. Whatever separates it from `rawRPM` becomes forward slip.
void Wheel::GetDrive() {
    const Suspension* s = suspensionParent.get();
    const VehicleParent* root = vp.get();
    DriveForce* drive = targetDrive.get();
    const float tested = s->skidSteerBrake ? root->localAngularVel.y : root->localVelocity.z;
    float b;
    if (root->brakeIsReverse) {
        // Rolling backwards, the throttle is the brake.
        b = tested > 0.f ? s->brakeForce * root->brakeInput : s->brakeForce * Mathf::Clamp01(root->accelInput);
    } else {
        b = s->brakeForce * root->brakeInput;
    }
    // Without drive torque a little axle friction acts as a brake, so a coasting wheel slows down.
    if (NearZero(actualTorque)) b += axleFriction * 0.1f;
    if (drive && drive->rpm != 0.f) b *= 1.f - root->burnout;

    if (s->jammed || !connected) {
        currentRPM = 0.f;
        if (drive) drive->feedbackRPM = 0.f;
        return;
    }
    const float e = actualEbrake * root->ebrakeInput;
    // The curve is used only when there is a target speed to drive at or some braking. Otherwise
    // the rates pass through unshaped.
    const bool valid = (!(NearZero(actualTorque) && std::fabs(actualTargetRPM) < 0.01f) && !NearZero(actualTargetRPM)) ||
                       b + e > 0.f;
    auto T = [&](float x) { return valid ? EvaluateTorque(x) : x; };
    // Torques and brake forces act as per-step blend rates.
    currentRPM = Mathf::Lerp(rawRPM,
                             Mathf::Lerp(Mathf::Lerp(rawRPM, actualTargetRPM, T(actualTorque)), 0.f, std::max(b, e)),
                             T(actualTorque + b + e));
    if (drive) drive->feedbackRPM = Mathf::Lerp(currentRPM, rawRPM, feedbackRpmBias);
}

// --- slip and friction ------------------------------------------------------------------

std::pair<float, float> Wheel::SlipFactors(SlipDependenceMode mode, float forward, float sideways) {
    // Decides which slip is reduced by the other before the friction curves are read. For forward
    // 0.6 and sideways 0.2, `dependent` gives 0.4 and -0.4, `forward` gives 0.4 and 0.2, and
    // `sideways` gives 0.6 and -0.4. The caller uses the absolute values and takes the direction
    // from the original slips.
    switch (mode) {
        case SlipDependenceMode::dependent: return {forward - sideways, sideways - forward};
        case SlipDependenceMode::forward: return {forward - sideways, sideways};
        case SlipDependenceMode::sideways: return {forward, sideways - forward};
        case SlipDependenceMode::independent: break;
    }
    return {forward, sideways};
}

void Wheel::GetSlip() {
    if (grounded) {
        // A raw speed of 500 against a wheel speed of 300 gives 2 at stretch 1. A larger stretch
        // means more speed difference is needed to reach the same point on the curve.
        forwardSlip = (rawRPM - currentRPM) * 0.01f / forwardCurveStretch;
        sidewaysSlip = contactPoint.relativeVelocity.z * 0.1f / sidewaysCurveStretch;
    } else {
        forwardSlip = 0.f;
        sidewaysSlip = 0.f;
    }
}

void Wheel::ApplyFriction() {
    if (!grounded) return;
    const Suspension* s = suspensionParent.get();
    const VehicleParent* root = vp.get();
    const DriveForce* drive = targetDrive.get();
    const auto [forwardFactor, sidewaysFactor] = SlipFactors(slipDependence, forwardSlip, sidewaysSlip);
    // Slip in one direction uses up grip in the other: a dependence of 1.2 with a sideways slip of
    // 0.5 leaves 0.7. As the slip is clamped to 1, a dependence of 2 or more costs nothing.
    const float fd = Mathf::Clamp01(forwardSlipDependence - Mathf::Clamp01(std::fabs(sidewaysSlip)));
    const float sd = Mathf::Clamp01(sidewaysSlipDependence - Mathf::Clamp01(std::fabs(forwardSlip)));
    const bool burning = root->burnout > 0.f && drive && drive->rpm != 0.f &&
                         actualEbrake * root->ebrakeInput == 0.f && grounded;
    // A burnout takes away sideways grip so the tail can swing: burnout 0.5 at throttle 0.8 leaves
    // 0.5 * 0.2 = 0.1.
    const float k = burning ? (1.f - root->burnout) * (1.f - std::fabs(root->accelInput)) : 1.f;

    const float x = -(forwardFrictionCurve.Evaluate(std::fabs(forwardFactor)) * -IntSign(forwardSlip) *
                      (popped ? forwardRimFriction : forwardFriction) * fd * s->flippedSideFactor);
    const float z = sidewaysFrictionCurve.Evaluate(std::fabs(sidewaysFactor)) * -IntSign(sidewaysSlip) *
                    (popped ? sidewaysRimFriction : sidewaysFriction) * sd *
                    normalFrictionCurve.Evaluate(Mathf::Clamp01(Vector3::Dot(contactPoint.normal, GlobalControl::worldUpDir()))) *
                    k;
    const float sideSpeed = std::fabs(s->transform()->InverseTransformDirection(localVel).z);
    // Half the force is always there; the other half comes with suspension compression and
    // sideways speed, reaching its full share at 0.1 m/s.
    const Vector3 force = tr->TransformDirection(Vector3(x, 0.f, z)) *
                          (0.5f + (1.f - s->compression) * 0.5f * Mathf::Clamp01(sideSpeed * 10.f)) *
                          contactPoint.surfaceFriction;
    // Smoothing carries over part of the last force: at 0.5 each step covers half the gap, and at
    // 0 the new force applies at once.
    frictionForce = Vector3::Lerp(frictionForce, force, 1.f - frictionSmoothness);
    rb->AddForceAtPosition(frictionForce, forceApplicationPoint, ForceMode::Acceleration);
    // A wheel on another moving body pushes it back.
    Collider* col = contactPoint.col.get();
    if (Rigidbody* ground = col ? col->attachedRigidbody() : nullptr) {
        ground->AddForceAtPosition(-frictionForce, contactPoint.point, ForceMode::Acceleration);
    }
}

void Wheel::ApplyBurnoutSpin() {
    const Suspension* s = suspensionParent.get();
    const VehicleParent* root = vp.get();
    const DriveForce* drive = targetDrive.get();
    // The same condition as `burning` in ApplyFriction, which frees the sideways grip this push
    // relies on; keep the two alike.
    if (!(root->burnout > 0.f && drive && drive->rpm != 0.f && actualEbrake * root->ebrakeInput == 0.f && grounded)) {
        return;
    }
    const Vector3 push = s->forwardDir * -s->flippedSideFactor * root->steerInput * root->burnoutSpin * currentRPM *
                         std::min(0.1f, drive->torque) * 0.001f * root->burnout * (popped ? 0.5f : 1.f) *
                         contactPoint.surfaceFriction;
    rb->AddForceAtPosition(push, s->transform()->position(), ForceMode::Acceleration);
}

// --- placing and turning the rim ----------------------------------------------------------

void Wheel::PositionWheel() {
    const Suspension* s = suspensionParent.get();
    // RotateWheel runs at the end of the step, so this is the steering angle set in the previous
    // step.
    const float yaw = wheelTurn_.LocalEuler(*tr).y * Mathf::Deg2Rad;
    const float tilt = std::max(std::fabs(std::sin(s->sideAngle * Mathf::Deg2Rad)),
                                std::fabs(std::sin(s->casterAngle * Mathf::Deg2Rad)));
    // Starts at the fully compressed point and moves along the spring: a distance of 0.4 at travel
    // 0.5 is 0.2 m. The remaining terms raise a tilted wheel and swing it around a pivot set off
    // from its centre.
    const Vector3 pos = s->maxCompressPoint + s->springDirection * s->suspensionDistance * travelDist +
                        s->upDir * tilt * tilt * actualRadius +
                        s->transform()->TransformDirection(Vector3(std::sin(yaw), 0.f, std::cos(yaw))) * s->pivotOffset -
                        s->forwardDir * s->pivotOffset;
    // A NaN written to the transform would feed back into later steps, so the wheel keeps its last
    // position instead.
    if (std::isnan(pos.x) || std::isnan(pos.y) || std::isnan(pos.z)) return;
    PartPose::SetPosition(*tr, pos);
}

void Wheel::RotateWheel() {
    const Suspension* s = suspensionParent.get();
    if (!s) return;
    const float f = s->flippedSideFactor;
    // One side steers more sharply than the other: with a factor of 0.1 and 20 degrees of steer,
    // the side matching the steering sign turns 22 degrees and the other 18.
    const float a = Mathf::Sign(s->steerAngle) == f ? 1.f + s->ackermannFactor : 1.f - s->ackermannFactor;
    wheelTurn_.SetLocalEuler(*tr, {s->camberAngle + s->casterAngle * s->steerAngle * f,
                                   -s->toeAngle * f + s->steerDegrees * a, 0.f});
    Transform* r = rim.get();
    if (!r) return;
    const float z = rimTurn_.LocalEuler(*r).z + currentRPM * f * Time::fixedDeltaTime();
    if (damage > 0.f) {
        const float w = std::min(damage, 10.f);
        // A damaged rim wobbles: its tilt circles with the spin angle, by as many degrees as the
        // damage, up to 10.
        rimTurn_.SetLocalEuler(*r, {std::sin(-z * Mathf::Deg2Rad) * w, std::cos(-z * Mathf::Deg2Rad) * w, z});
    } else {
        rimTurn_.SetLocalEuler(*r, {0.f, 0.f, z});
    }
}
