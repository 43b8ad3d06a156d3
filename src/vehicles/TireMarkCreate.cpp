/*
 * Lays a wheel's skid mark as a growing strip mesh and sets the debris and spark rates from the
 * same slip value. Update decides each frame whether the wheel marks. If so, it starts a mark, or
 * ends one whose surface or popped state changed, then turns the contact into two edge points that
 * UpdateMark writes into the strip. Those points are in the mark's local frame, so a mark has to
 * be started before they are computed. EndMark keeps the last edge in world space for the next
 * mark and hands the mesh to its TireMark.
 */
#include "vehicles/TireMarkCreate.h"

// Sections: sizes; creation; each frame; beginning, growing and ending a mark; particles.

#include <algorithm>
#include <cmath>

#include "director/FxManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/GroundSurfaceMaster.h"
#include "vehicles/Suspension.h"
#include "vehicles/TireMark.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {

// The pair index of the last segment a mark of `length` pairs lays (segments go on while the
// current pair is below the length, two vertices at a time from pair 2).
int LastPair(int length) {
    // An odd length rounds up because curEdge moves in steps of two from 2: length 5 lays pairs 4
    // and 6, length 4 stops at pair 4, and a length of 1 counts as 2.
    const int l = std::max(length, 2);
    return std::max(2, l + (l & 1));
}

// StartMark sizes the arrays from this value and Update stops the mark at it, so both must use the
// same lower bound of 2.
int MarkLength() { return std::max(GlobalControl::statics().tireMarkLengthStatic, 2); }

}  // namespace

// --- sizes ----------------------------------------------------------------------------------

int TireMarkCreate::VertexCount(int length) {
    // A segment at pair c points its triangles at c + 2 and c + 3.
    return std::max(2 * std::max(length, 2), LastPair(length) + 4);
}

// For length 4 the last pair is 4 and the last position written is 14, so 15 indices are needed
// where three per pair would give 12.
int TireMarkCreate::IndexCount(int length) {
    // A segment at pair c writes positions 3c - 3 up to 3c + 2.
    return std::max(3 * std::max(length, 2), 3 * LastPair(length) + 3);
}

// --- creation -------------------------------------------------------------------------------

void TireMarkCreate::Start() {
    tr = transform();
    w = gameObject()->GetComponent<Wheel>();
    MakeSkidSmoke();
    // The rates are read after MakeSkidSmoke, which may replace the debris list, and before
    // UpdateParticles starts overwriting them. The sparks' rate goes last so that it can be found
    // with back(), whatever the number of debris systems.
    initialEmissionRates.clear();
    for (const Ref<ParticleSystem>& p : debrisParticles) initialEmissionRates.push_back(p ? p->rateOverTime : 0.f);
    initialEmissionRates.push_back(sparks ? sparks->rateOverTime : 0.f);
    MakeShotTarget();
}

void TireMarkCreate::MakeSkidSmoke() {
    const Transform* suspension = tr->parent();
    if (!suspension || suspension->localPosition().z >= 0.f) return;  // front wheels keep the scene's list
    debrisParticles.clear();
    const FxManager* fx = FxManager::Instance();
    const GameObject* smoke = fx ? fx->skidPs.get() : nullptr;
    if (!smoke) {
        // Without the effects manager's smoke the rear wheel has one empty slot (surface 0).
        debrisParticles.emplace_back();
        // The empty slot still gives the loop in UpdateParticles one pass, and the sparks' rate is
        // set only inside that loop.
        return;
    }
    GameObject* copy = Instantiate(smoke, tr.get());
    copy->SetActive(true);
    copy->transform()->SetLocalPosition({0, -0.5f, 0});
    // The smoke is yawed a quarter turn, one way for a suspension at positive x and the other way
    // for the opposite side.
    copy->transform()->SetLocalRotation(Quaternion::Euler(0, suspension->localPosition().x > 0.f ? 90.f : -90.f, 0));
    debrisParticles.emplace_back(copy->GetComponent<ParticleSystem>());
}

void TireMarkCreate::MakeShotTarget() {
    GameObject* go = gameObject();
    go->SetTag(kWheelTag);
    const int layer = LayerMask::NameToLayer(kWheelLayerName);
    // A negative result means the layer name is not defined, so the built-in wheel layer number is
    // used instead.
    go->SetLayer(layer >= 0 ? layer : VehicleLayers::kWheel);
    go->AddComponent<SphereCollider>([](SphereCollider& c) {
        c.SetCenter({0, -0.2f, 0});
        c.SetRadius(0.4f);
        c.SetIsTrigger(true);
    });
}

// --- each frame -----------------------------------------------------------------------------

float TireMarkCreate::Strength() const {
    const Wheel* wheel = w.get();
    if (!wheel) return 0.f;
    // The strongest of the three values counts, and only its part above the threshold: slips of
    // 0.8 and 0.3 with a threshold of 0.5 give 0.3. The result reaches 1 at one whole unit above
    // the threshold. It scales both the mark's opacity and the particle rates.
    const float m = std::max({std::fabs(wheel->sidewaysSlip), std::fabs(wheel->forwardSlip), std::fabs(alwaysScrape)});
    return Mathf::Clamp01(m - slipThreshold);
}

void TireMarkCreate::Update() {
    Wheel* wheel = w.get();
    if (!wheel) return;
    const WheelContact& contact = wheel->contactPoint;
    const GroundSurface* surface = wheel->grounded ? GroundSurfaceMaster::Find(contact.surfaceType) : nullptr;
    // Adding the threshold here makes Strength return just the speed part: 300 rpm gives 0.3, and
    // from 500 rpm on it stays at 0.5. This has to be set before Strength is used further down in
    // the frame.
    alwaysScrape = surface && surface->alwaysScrape ? slipThreshold + std::min(0.5f, std::fabs(wheel->rawRPM * 0.001f)) : 0.f;

    const bool skidding = std::max(std::fabs(wheel->sidewaysSlip), std::fabs(wheel->forwardSlip)) > slipThreshold;
    if (wheel->grounded && wheel->connected && (skidding || alwaysScrape > 0.f)) {
        prevSurface = curSurface;
        curSurface = contact.surfaceType;
        poppedPrev = popped;
        popped = wheel->popped;
        if (!creatingMark) {
            // A new mark has no earlier surface to differ from, so a surface change since the last
            // mark must not end it at once.
            prevSurface = curSurface;
            StartMark();
        } else if (curSurface != prevSurface || popped != poppedPrev) {
            EndMark();  // the next frame begins a new one
        }
        if (Transform* markTr = curMarkTr.get()) {
            const Suspension* sus = wheel->suspensionParent.get();
            const float flip = sus ? sus->flippedSideFactor : 1.f;
            const Vector3 d = Quaternion::AngleAxis(90.f, contact.normal) * wheel->transform()->right() *
                              (wheel->popped ? wheel->rimWidth : wheel->tireWidth);
            // Rolling backwards swaps the two sides. Travel and sides then reverse together, which
            // keeps the strip's triangles facing the same way up.
            const Vector3 side = d * (flip * Mathf::Sign(wheel->rawRPM));
            const Vector3 lift = contact.normal * GlobalControl::statics().tireMarkHeightStatic;
            leftPoint = markTr->InverseTransformPoint(contact.point + side + lift);
            rightPoint = markTr->InverseTransformPoint(contact.point - side + lift);
        }
    } else {
        // Only leaving the ground forgets the surface; a grounded wheel that merely stops skidding
        // keeps it.
        if (!wheel->grounded) curSurface = prevSurface = -1;
        if (creatingMark) EndMark();
    }

    if (creatingMark) {
        // With length 6 the edge goes 2, 4, 6, and the frame that finds it at 6 ends the mark. A
        // wheel still skidding starts the next mark one frame later, joined to this one's last
        // edge.
        if (curEdge < MarkLength()) UpdateMark();
        else EndMark();
    }
    UpdateParticles();
}

void TireMarkCreate::OnDestroy() {
    // Without this the TireMark would keep its negative fadeTime and the unfinished mark would
    // stay on the ground for good.
    if (creatingMark) EndMark();
}

// --- beginning, growing and ending a mark ---------------------------------------------------

void TireMarkCreate::StartMark() {
    const Wheel* wheel = w.get();
    Collider* ground = wheel ? wheel->contactPoint.col.get() : nullptr;
    if (!ground) return;  // the ground went away this frame: try again next frame
    creatingMark = true;
    const int length = MarkLength();
    GameObject* go = GameObject::Create(kMarkName);
    // The mark takes an identity pose under the ground object, so it shares that object's frame
    // and moves along with it.
    go->transform()->SetParent(ground->transform(), false);
    curMark = go;
    curMarkTr = go->transform();
    mesh = std::make_shared<Mesh>(kMarkName);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    const auto& materials = popped ? rimMarkMaterials : tireMarkMaterials;
    go->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.shadowCastingMode = ShadowCastingMode::Off;
        r.receiveShadows = false;
        if (!materials.empty()) {
            // A surface number past the end of the list uses the last material, and a negative one
            // uses the first.
            const int i = std::clamp(curSurface, 0, static_cast<int>(materials.size()) - 1);
            r.SetSharedMaterial(materials[static_cast<size_t>(i)]);
        }
    });
    go->AddComponent<TireMark>();

    const int vertexCount = VertexCount(length);
    verts.assign(static_cast<size_t>(vertexCount), Vector3::zero);
    tris.assign(static_cast<size_t>(IndexCount(length)), 0);
    uvs.assign(static_cast<size_t>(vertexCount), Vector2::zero);
    // Everything starts transparent; UpdateMark raises the alpha only for the pairs in the middle
    // of the mark.
    colors.assign(static_cast<size_t>(vertexCount), Color(1.f, 1.f, 1.f, 0.f));
    // A continued mark already has its first pair from the previous edge, so UpdateMark must not
    // overwrite it.
    pairZeroSet_ = continueMark;
    if (continueMark) {
        verts[0] = curMarkTr->InverseTransformPoint(leftPointPrev);
        verts[1] = curMarkTr->InverseTransformPoint(rightPointPrev);
        // These two triangles join pair 0 to pair 2. In a fresh mark the six indices stay 0, which
        // makes triangles without area that draw nothing.
        const int first[6] = {0, 3, 1, 0, 2, 3};
        std::copy(std::begin(first), std::end(first), tris.begin());
    }
    uvs[0] = {0, 0};
    uvs[1] = {1, 0};
    uvs[2] = {0, 1};
    uvs[3] = {1, 1};
    colors[0].a = colors[1].a = 0.f;
    // The mark lies flat on the ground it starts on.
    const Vector3 up = curMarkTr->InverseTransformDirection(wheel->contactPoint.normal).normalized();
    mesh->SetVertices(verts);
    mesh->SetNormals(std::vector<Vector3>(static_cast<size_t>(vertexCount), up));
    curEdge = 2;
    gapDelay = GlobalControl::statics().tireMarkGapStatic;
}

void TireMarkCreate::UpdateMark() {
    Mesh* m = mesh.get();
    if (!m || !curMarkTr) {
        EndMark();
        return;
    }
    const int vertexCount = static_cast<int>(verts.size());
    const int last = static_cast<int>(tris.size()) - 1;
    if (!pairZeroSet_) {
        // A fresh mark's first pair sits where it began (transparent), not at the origin.
        verts[0] = leftPoint;
        verts[1] = rightPoint;
        pairZeroSet_ = true;
    }
    // Between segments only the live pair follows the wheel. When the delay runs out that pair
    // stays where it was and curEdge moves on to the next one.
    const bool segment = gapDelay <= 0.f;
    if (!segment) {
        gapDelay -= Time::deltaTime();
        verts[static_cast<size_t>(curEdge)] = leftPoint;
        verts[static_cast<size_t>(curEdge + 1)] = rightPoint;
    } else {
        const int length = MarkLength();
        // The first and last segments stay transparent so a mark fades in and out.
        const float fade = curEdge > 5 && curEdge < length - 2 ? 1.f : 0.f;
        const float s = Strength();
        const float a = fade * Random::Range(0.9f * s, s);
        curEdge += 2;
        gapDelay = GlobalControl::statics().tireMarkGapStatic;
        const int c = curEdge;
        const auto at = [](int i) { return static_cast<size_t>(i); };
        verts[at(c)] = leftPoint;
        verts[at(c + 1)] = rightPoint;
        // Each pair moves v on by 1, so pair 4 gets 2 and pair 6 gets 3, continuing from the 1
        // given to pair 2.
        uvs[at(c)] = {0.f, c * 0.5f};
        uvs[at(c + 1)] = {1.f, c * 0.5f};
        colors[at(c)] = colors[at(c + 1)] = Color(1.f, 1.f, 1.f, a);
        const auto put = [&](int pos, int vertex) {
            tris[at(std::clamp(pos, 0, last))] = std::min(vertex, vertexCount - 1);
        };
        // For c = 4 this fills positions 9 to 14 with the triangles 4, 7, 5 and 4, 6, 7, joining
        // pair 4 to pair 6 with the same winding as the first quad. The quad has no area until
        // pair 6 moves away from pair 4.
        put(3 * c - 3, c);
        put(3 * c - 2, c + 3);
        put(3 * c - 1, c + 1);
        put(3 * c, c);
        put(3 * c + 1, c + 2);
        put(3 * c + 2, c + 3);
    }
    // All vertices beyond the live pair are gathered on the current edge, so the newest triangles,
    // which already point at the next pair, do not stretch to the origin.
    for (int i = curEdge + 2; i < vertexCount; ++i) {
        verts[static_cast<size_t>(i)] = (i % 2 == 0) ? leftPoint : rightPoint;
        colors[static_cast<size_t>(i)].a = 0.f;
    }
    m->SetVertices(verts);
    if (segment) {
        m->SetUVs(uvs);
        m->SetColors(colors);
        m->SetTriangles(tris);
    }
    // The strip has grown, and bounds left at their old size could get it culled while still in
    // view.
    m->RecalculateBounds();
}

void TireMarkCreate::EndMark() {
    creatingMark = false;
    Transform* markTr = curMarkTr.get();
    if (markTr && curEdge + 1 < static_cast<int>(verts.size())) {
        // The last laid pair (for an even length the pair at half the vertex count).
        leftPointPrev = markTr->TransformPoint(verts[static_cast<size_t>(curEdge)]);
        rightPointPrev = markTr->TransformPoint(verts[static_cast<size_t>(curEdge + 1)]);
    }
    const Wheel* wheel = w.get();
    // An airborne wheel or a vanished mark breaks the chain, and the next mark then begins at its
    // own first contact.
    continueMark = wheel && wheel->grounded && markTr;
    if (GameObject* go = curMark.get()) {
        if (TireMark* mark = go->GetComponent<TireMark>()) {
            mark->fadeTime = GlobalControl::statics().tireFadeTimeStatic;
            mark->mesh = mesh;
            // The TireMark gets its own copy of the colours, because this array is refilled for
            // the next mark.
            mark->colors = colors;
        }
    }
    curMark = nullptr;
    curMarkTr = nullptr;
    mesh = nullptr;
}

// --- particles ------------------------------------------------------------------------------

void TireMarkCreate::UpdateParticles() {
    const Wheel* wheel = w.get();
    if (!wheel) return;
    const GroundSurface* surface = GroundSurfaceMaster::Find(wheel->contactPoint.surfaceType);
    const float e = Strength();
    const float sparkRate = initialEmissionRates.empty() ? 0.f : initialEmissionRates.back();
    ParticleSystem* spark = sparks.get();
    // Only the debris system whose index equals the surface type may emit. There, a popped wheel
    // on sparking ground swaps debris for sparks: a stored spark rate of 40 at strength 0.3 gives
    // 12.
    for (size_t i = 0; i < debrisParticles.size(); ++i) {
        ParticleSystem* debris = debrisParticles[i].get();
        const float rate = i < initialEmissionRates.size() ? initialEmissionRates[i] : 0.f;
        if (!wheel->connected) {
            if (debris) debris->rateOverTime = zeroEmission;
            if (spark) spark->rateOverTime = zeroEmission;
        } else if (static_cast<int>(i) != wheel->contactPoint.surfaceType) {
            if (debris) debris->rateOverTime = zeroEmission;
        } else if (surface && surface->leaveSparks && wheel->popped) {
            if (debris) debris->rateOverTime = zeroEmission;
            if (spark) spark->rateOverTime = sparkRate * e;
        } else {
            if (debris) debris->rateOverTime = rate * e;
            if (spark) spark->rateOverTime = zeroEmission;
        }
    }
}
