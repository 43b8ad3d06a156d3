/*
 * Stateless steps that work on what the caller passes in, reaching outside only for the bank,
 * random numbers, gravity and object destruction. Functions that take a pointer accept null and
 * then do nothing or return null. The others turn numbers into map positions, HUD text or pay.
 */
#include "interface/HudActions.h"

#include <cstdio>

#include "director/Bank.h"
#include "director/GunId.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "player/Grabber.h"

namespace HudActions {

void Show(GameObject* g, bool show) {
    if (g) g->SetActive(show);
}

void ShowWeaponBuy(GameObject* button, bool show, bool tmpUnlock) {
    if (!button) return;
    button->SetActive(show);
    // The count is checked first because a button may have no child to switch.
    if (button->transform()->childCount() > 0) button->transform()->GetChild(0)->gameObject()->SetActive(!tmpUnlock);
}

void CollectMoney(const Grabber* probe) {
    GameObject* inView = probe ? probe->GetObjectInView() : nullptr;
    if (!inView) return;
    Bank* bank = Bank::Instance();
    if (inView->CompareTag("Money")) {
        // The upper end of an integer Range is left out, so the + 1 lets 35 come up.
        if (bank) bank->CollectMoney(Random::Range(kMoneyPickupMin, kMoneyPickupMax + 1));
        Object::Destroy(inView);
    } else if (inView->CompareTag("Phzx")) {
        if (bank) bank->CollectMoney(kPropPickupWorth);
        inView->SetActive(false);
    }
}

GunId* GunInView(const Grabber* probe) {
    const GameObject* inView = probe ? probe->GetObjectInView() : nullptr;
    return inView ? inView->GetComponent<GunId>() : nullptr;
}

void LiftAndLevel(Transform* car) {
    if (!car) return;
    car->SetPositionAndRotation(car->position() + Vector3::up * kCarResetLift,
                                Quaternion::Euler(0.f, car->eulerAngles().y, 0.f));
}

Vector2 MapPictureAt(Vector3 pos) {
    // The picture moves against the point on both axes: world x 100, z 100 gives (2082.575,
    // -1838.5).
    const float x = pos.x, z = pos.z;
    // The picture's layout puts the world origin at the panel's centre from here at zoom 8.
    return {2425.f - 3.4f * x - 2425.f * x / 100000.f, -1500.f - 3.4f * z + 1500.f * z / 100000.f};
}

void Highlight(Image* btn, bool hl) {
    if (btn) btn->SetColor(hl ? Color(1.f, 0.92f, 0.016f, 1.f) : Color::white);
}

GameObject* FirstWithin(const std::vector<Ref<GameObject>>& places, float reach,
                        const std::function<float(Vector3)>& distance) {
    // List order decides, not nearness: with a reach of 5 and distances 4 and 2, the place at 4 is
    // returned. One at exactly 5 does not count.
    for (const Ref<GameObject>& place : places) {
        GameObject* g = place.get();
        if (g && distance(g->transform()->position()) < reach) return g;
    }
    return nullptr;
}

std::string EarnedText(int moneyEarned) {
    return moneyEarned > 0 ? "+ " + std::to_string(moneyEarned) : std::to_string(moneyEarned);
}

std::string SpeedText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f kmh", static_cast<double>(v));
    return buf;
}

int StuntPay(float currScore) {
    constexpr int kFullStuntPay = 150;     // paid in full up to this
    constexpr int kHigherBonusFrom = 450;  // the higher bonus band from here
    constexpr float kLowGravity = -2.f;    // the low-gravity cheat's pull
    // The cast drops the fraction, so 9.9 points give 0 and 1600 give 160.
    int a = static_cast<int>(currScore / 10.f);
    if (a <= 0) return 0;
    // 160 becomes 150 to 249, and 450 becomes 250 to 349.
    if (a > kFullStuntPay) a = kFullStuntPay + (a < kHigherBonusFrom ? Random::Range(0, 100) : Random::Range(100, 200));
    // Halving comes last, so it takes in the bonus: 249 pays 124.
    if (Physics::gravity().y == kLowGravity) a /= 2;
    return a;
}

}  // namespace HudActions
