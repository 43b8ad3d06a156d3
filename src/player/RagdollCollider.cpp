/*
 * Turns collisions of a ragdoll part into dust, sound and, where a canvas is set, money. The
 * calculateHit flag is the gate: OnEnable and PayReward shut it, and a delayed EnableHit opens it
 * again. Hiding the part clears the canvas of its labels.
 */
#include "player/RagdollCollider.h"

#include <algorithm>
#include <string>

#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/ProgressManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kFirstHitDelay = 0.5f;  // seconds after the part is shown
constexpr float kNextHitDelay = 0.2f;
constexpr int kHardImpact = 2;          // whole N·s at or below this make nothing
constexpr int kBigImpact = 10;
constexpr int kImpulsePerBuck = 7;
constexpr int kMaxReward = 100;
constexpr float kSlowMoScale = 0.25f, kSlowMoTime = 0.25f;
}  // namespace

void RagdollCollider::Declare(Declarations<RagdollCollider>& d) { d.Method("EnableHit", &RagdollCollider::EnableHit); }

int RagdollCollider::Reward(int w) {
    // Whole-number division: 11 gives 1, 69 gives 9, and from 700 up the cap of 100 holds.
    const int reward = w > kBigImpact ? w / kImpulsePerBuck : Random::Range(1, 4);
    return std::min(reward, kMaxReward);
}

void RagdollCollider::OnEnable() {
    // A part shown again may still have the gate open from last time, so it is shut before the
    // delay starts.
    calculateHit = false;
    Invoke(&RagdollCollider::EnableHit, kFirstHitDelay);
}

void RagdollCollider::OnCollisionEnter(const Collision& c) {
    // The fraction is cut off before the test: 2.9 counts as 2 and is dropped, 3.0 is the least
    // that passes.
    const int w = static_cast<int>(c.impulse.magnitude());
    if (w <= kHardImpact || !calculateHit) return;
    const Vector3 point = c.contactCount() > 0 ? c.GetContact(0).point : transform()->position();
    // Only a paid hit shuts the gate, so a part without a canvas makes dust and a thud at each
    // hard impact, while a paying one rests for 0.2 s.
    if (ragdollCanvas) PayReward(w, point);
    if (FxManager* fx = FxManager::Instance()) fx->PlayGloabalPs(fx->dustPs.get(), point);
    const AudioManager* bank = AudioManager::Instance();
    if (AudioSource* s = aud.get(); s && bank) {
        if (auto thud = bank->GetRandomThud()) s->PlayOneShot(thud);
    }
    Invoke(&RagdollCollider::EnableHit, kNextHitDelay);
}

void RagdollCollider::PayReward(int w, Vector3 point) {
    const int reward = Reward(w);
    calculateHit = false;
    if (ragdollText) {
        GameObject* label = Instantiate(*ragdollText, ragdollCanvas.get());
        if (RectTransform* rt = label->GetComponent<RectTransform>()) {
            // Without a main camera the label stays where the prefab puts it, but it still gets
            // its amount, and the money is paid either way.
            if (const Camera* cam = Camera::main()) {
                const Vector3 screen = cam->WorldToScreenPoint(point);
                rt->SetAnchoredPosition({screen.x, screen.y});
            }
        }
        const Transform* t = label->transform();
        if (t->childCount() > 0 && t->GetChild(0)->childCount() > 0) {
            if (Text* text = t->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Text>())
                text->SetText(std::to_string(reward));
        }
    }
    if (Bank* bank = Bank::Instance()) bank->CollectMoney(reward);
    const ProgressManager* pm = ProgressManager::Instance();
    if (pm && pm->SMKs) {
        if (FxManager* fx = FxManager::Instance()) fx->SloMoShort(kSlowMoScale, kSlowMoTime);
    }
}

void RagdollCollider::OnDisable() {
    // The labels go with the part: each is a direct child of the canvas.
    Transform* canvas = ragdollCanvas.get();
    if (!canvas) return;
    // The text sits below the label's root, so the loop climbs to the canvas's direct child.
    // Labels of other parts on the same canvas go too.
    for (Text* text : canvas->gameObject()->GetComponentsInChildren<Text>(true)) {
        Transform* label = text->transform();
        while (label->parent() && label->parent() != canvas) label = label->parent();
        if (label != canvas) Destroy(label->gameObject());
    }
}
