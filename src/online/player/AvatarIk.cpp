#include "online/player/AvatarIk.h"

// Sections: creation and start; the frame and the IK pass; the costume; shots and the
// spawn-protection outline; declarations.

#include <algorithm>
#include <string>

#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "online/match/LumoManager.h"
#include "online/player/BodyStance.h"
#include "online/player/MPPlayerController.h"
#include "shared/VrelTemplate.h"

namespace {

const Color kOutlineCyan{0.f, 1.f, 1.f, 1.f};

// The April-fools outfit: hat, skin, shirt, trousers and shoes every body wears that day;
// glasses and facial hair stay the player's own.
constexpr std::int32_t kFoolsHat = 2, kFoolsSkin = 0, kFoolsShirt = 2, kFoolsPant = 5, kFoolsShoes = 6;

std::shared_ptr<Texture2D> At(const std::vector<std::shared_ptr<Texture2D>>& list, std::int32_t id) {
    if (id < 0 || id >= static_cast<std::int32_t>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(id)];
}

}  // namespace

// ---- creation and start ------------------------------------------------------------------------

void AvatarIk::Awake() { FindBodyMesh(); }

// The owner's copy keeps its body switched off, so its rig may be dressed before it ever
// woke: the mesh is looked up then too.
void AvatarIk::FindBodyMesh() {
    Transform* rig = transform();
    if (!smr && rig->childCount() > 0) smr = rig->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>();
}

void AvatarIk::OnEnable() { SetBodyCapsule(); }

// The capsule follows the stance the player is in when his body comes back on: the owner's
// flags, or on a remote copy the stance the relays last gave the body's animator.
void AvatarIk::SetBodyCapsule() {
    CapsuleCollider* capsule = GetComponent<CapsuleCollider>();
    if (!capsule) return;
    bool crouching = false, prone = false;
    if (const MPPlayerController* player = transform()->root()->gameObject()->GetComponent<MPPlayerController>()) {
        crouching = player->IsCrouching;
        prone = player->IsProne;
    }
    if (const Animator* body = GetComponent<Animator>(); body && body->runtimeAnimatorController()) {
        crouching = crouching || body->GetBool("Crouch");
        prone = prone || body->GetBool("Prone");
    }
    const BodyCapsule& row = CapsuleFor(StanceOf(crouching, prone));
    capsule->SetDirection(row.axis);
    capsule->SetCenter(row.centre);
    capsule->SetHeight(row.height);
}

void AvatarIk::Start() {
    anim = GetComponent<Animator>();
    const Transform* up1 = transform()->parent();
    const Transform* up2 = up1 ? up1->parent() : nullptr;
    const std::string owner = up2 ? up2->gameObject()->name() : gameObject()->name();
    GameObject* target = GameObject::Create(owner + kLookTargetSuffix);
    target->transform()->SetPosition(lookAtPos);
    LookTarget = target->transform();
    if (AudioSource* voice = Voice()) {
        if (const LumoManager* lumo = LumoManager::Instance()) voice->maxDistance *= lumo->GetGunDistanceX();
        // The buffered voice line reaches a new copy before its rig starts: its pitch waits here.
        voice->pitch = quotePitch;
    }
    Invoke(&AvatarIk::EnableIK, kIKDelay);
}

void AvatarIk::OnDestroy() {
    // The look target stands loose in the scene; it goes with the rig it serves.
    if (Transform* t = LookTarget.get()) Object::Destroy(t->gameObject());
}

void AvatarIk::EnableIK() { applyIK = true; }

// ---- the frame and the IK pass -----------------------------------------------------------------

void AvatarIk::Update() {
    const float dt = Time::deltaTime();
    if (Transform* target = LookTarget.get()) {
        target->SetPosition(Vector3::Lerp(target->position(), lookAtPos, kLookFollow * dt));
    }
    Transform* gun = myGun.get();
    if (!applyIK || !gun) return;
    if (IsAiming) {
        if (const Transform* target = LookTarget.get()) gun->LookAt(target);
    } else {
        gun->SetLocalRotation(Quaternion::Lerp(gun->localRotation(), gunDefaultRot, kGunReturn * dt));
    }
}

void AvatarIk::OnAnimatorIK(int /*layer*/) {
    Animator* body = anim.get();
    if (!applyIK || !body) return;
    if (const Transform* target = LookTarget.get()) body->SetLookAtPosition(target->position());
    body->SetLookAtWeight(1.f, 0.25f, 1.f, 0.f, 0.f);
    const Transform* hold = leftHandPos.get();
    if (!hold) return;
    const float dt = Time::deltaTime();
    if (IsAiming || IsShooting) {
        ikWeight = Mathf::Lerp(ikWeight, 1.f, kHandOn * dt);
        body->SetIKPositionWeight(AvatarIKGoal::LeftHand, ikWeight);
        body->SetIKRotationWeight(AvatarIKGoal::LeftHand, ikWeight);
        body->SetIKPosition(AvatarIKGoal::LeftHand, hold->position());
        body->SetIKRotation(AvatarIKGoal::LeftHand, hold->rotation());
    } else {
        ikWeight = Mathf::Lerp(ikWeight, 0.f, kHandOff * dt);
        body->SetIKPositionWeight(AvatarIKGoal::LeftHand, ikWeight);
        body->SetIKRotationWeight(AvatarIKGoal::LeftHand, ikWeight);
    }
}

// ---- the costume -------------------------------------------------------------------------------

void AvatarIk::SetMyCostume(std::int32_t head, std::int32_t eye, std::int32_t moustache, std::int32_t beard,
                            std::int32_t skin, std::int32_t shirt, std::int32_t pant, std::int32_t shoes) {
    if (const ProgressManager* pm = ProgressManager::Instance(); pm && pm->event_april_fools) {
        head = kFoolsHat;
        skin = kFoolsSkin;
        shirt = kFoolsShirt;
        pant = kFoolsPant;
        shoes = kFoolsShoes;
    }
    // On the owner's copy this is the cross-scene record: the event's outfit is kept there
    // too. A remote copy's record is its own.
    if (!myCostume) myCostume = std::make_shared<Costume>();
    *myCostume = Costume{head, eye, moustache, beard, skin, shirt, pant, shoes};
    ++costumesShown;

    const VrelTemplate* catalogue = vrelTemplate.get();
    if (!catalogue) {
        Debug::LogErrorF("costume of ", transform()->root()->gameObject()->name(), ": no catalogue to dress from");
        return;
    }
    WearItem(catalogue->HeadWears.get(), head, headwear.get(), rHead.get(), "hat");
    WearItem(catalogue->Glasses.get(), eye, eyewear.get(), rEyeWear.get(), "eyewear");
    WearItem(catalogue->Moustaches.get(), moustache, moustaches.get(), rMoustache.get(), "facial hair");
    // The beard is only kept in the record: no beard model is worn.

    std::shared_ptr<Texture2D> skinTexture = At(catalogue->skins, skin);
    if (!skinTexture) Debug::Log("skin " + std::to_string(skin) + transform()->root()->gameObject()->name());
    const auto& clothes = catalogue->clothes;
    auto cloth = [&](std::int32_t id, const char* what) -> std::shared_ptr<Texture2D> {
        if (clothes.empty()) return nullptr;
        const auto last = static_cast<std::int32_t>(clothes.size()) - 1;
        const std::int32_t kept = std::clamp(id, 0, last);
        if (kept != id && !clampLogged_) {
            clampLogged_ = true;
            Debug::LogWarningF("costume of ", transform()->root()->gameObject()->name(), ": ", what, " ", id,
                               " is not in the catalogue, wearing ", kept);
        }
        return clothes[static_cast<std::size_t>(kept)];
    };
    FindBodyMesh();
    const std::array<std::shared_ptr<Texture2D>, 4> textures = {skinTexture, cloth(shirt, "shirt"),
                                                                 cloth(pant, "trousers"), cloth(shoes, "shoes")};
    Paint(smr.get(), textures);
    Paint(ragdollRend.get(), textures);
}

// A copy of item `id` of `parent` on the body and on the ragdoll, posed as the catalogue
// holds it. An id from a peer beyond the catalogue is clamped into it (logged once).
void AvatarIk::WearItem(Transform* parent, std::int32_t id, Transform* onBody, Transform* onRagdoll,
                        const char* what) {
    if (!parent || parent->childCount() == 0) return;
    const std::int32_t kept = std::clamp(id, 0, parent->childCount() - 1);
    if (kept != id && !clampLogged_) {
        clampLogged_ = true;
        Debug::LogWarningF("costume of ", transform()->root()->gameObject()->name(), ": ", what, " ", id,
                           " is not in the catalogue, wearing ", kept);
    }
    const Transform* item = parent->GetChild(kept);
    for (Transform* point : {onBody, onRagdoll}) {
        if (!point) continue;
        GameObject* copy = Object::Instantiate(item->gameObject(), point);
        copy->transform()->SetLocalPosition(item->localPosition());
        copy->transform()->SetLocalEulerAngles(item->localEulerAngles());
        copy->SetActive(true);
    }
}

void AvatarIk::Paint(SkinnedMeshRenderer* mesh, const std::array<std::shared_ptr<Texture2D>, 4>& textures) {
    if (!mesh) return;
    const std::vector<Material*> slots = mesh->materials();
    for (std::size_t i = 0; i < slots.size() && i < textures.size(); ++i) slots[i]->SetMainTexture(textures[i]);
}

std::shared_ptr<Texture2D> AvatarIk::GetSkinTexture() const {
    const VrelTemplate* catalogue = vrelTemplate.get();
    if (!catalogue || !myCostume) return nullptr;
    return At(catalogue->skins, myCostume->skinId);
}

void AvatarIk::SetMyQuote(std::int32_t w1, std::int32_t w2, std::int32_t w3, float p) {
    myQuote = {w1, w2, w3};
    quotePitch = p;
    if (AudioSource* v = Voice()) v->pitch = p;  // found now: the call may come before the first frame
}

// ---- shots and the spawn-protection outline ----------------------------------------------------

void AvatarIk::SetShootingTrue() {
    IsShooting = true;
    CancelInvoke("UnShoot");
    Invoke(&AvatarIk::UnShoot, kShotHold);
}

void AvatarIk::UnShoot() { IsShooting = false; }

void AvatarIk::SetShader(const char* shaderName, bool outlined) {
    FindBodyMesh();
    SkinnedMeshRenderer* mesh = smr.get();
    if (!mesh) return;
    const Shader* shader = Shader::Find(shaderName);
    if (!shader) return;  // Find has logged it
    for (Material* m : mesh->materials()) {
        m->SetShader(shader);
        if (outlined) m->SetColor("_OutlineColor", kOutlineCyan);
    }
}

void AvatarIk::EnableSpawnProtection() { SetShader("Custom/MyOutline", true); }

void AvatarIk::DisableSpawnProtection() { SetShader("Mobile/Diffuse", false); }

// ---- declarations ------------------------------------------------------------------------------

void AvatarIk::Declare(Declarations<AvatarIk>& d) {
    d.Method("OnAnimatorIK", &AvatarIk::OnAnimatorIK);
    d.Method("EnableIK", &AvatarIk::EnableIK);
    d.Method("UnShoot", &AvatarIk::UnShoot);
    DeclareVoice(d);
}
