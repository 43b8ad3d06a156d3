#include "content/fx/BloodPreview.h"

#include "content/population/Pedestrians.h"
#include "content/world/WorldScene.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "interface/UIManager.h"
#include "population/ManAI.h"

namespace BloodPreview {
namespace {

// Runs the little scene on the world's clock: places the victim, then fires the two shots as
// the player's gun would (the hit on the person, then blood where it struck).
class Director final : public Behaviour {
public:
    static constexpr float kPlaceAt = 3.f, kWoundAt = 5.f, kKillAt = 5.6f;  // seconds
    static constexpr float kAhead = 4.5f, kAside = -0.7f;                       // metres from the camera

protected:
    void Update() override {
        const float before = clock_;
        clock_ += Time::deltaTime();
        auto passes = [&](float at) { return before < at && clock_ >= at; };
        if (passes(0.5f)) Ready();
        if (passes(kPlaceAt)) Place();
        if (passes(kWoundAt)) Shoot(40, 1.35f, 8.f);
        if (passes(kKillAt)) Shoot(100, 1.2f, 90.f);
    }

private:
    void Ready() {
        if (FxManager* fx = FxManager::Instance()) fx->showblood = true;
        if (UIManager* ui = UIManager::Instance()) ui->ShowTutorial(false);
    }

    void Place() {
        const Camera* cam = Camera::main();
        if (!cam) return;
        const Transform* view = cam->transform();
        Vector3 ahead = view->forward();
        ahead.y = 0.f;
        ahead = ahead.normalized();
        const Vector3 side = Vector3::Cross(Vector3::up, ahead);
        Vector3 at = view->position() + ahead * kAhead + side * kAside;
        if (auto ground = Physics::Raycast(at + Vector3(0.f, 5.f, 0.f), Vector3::down, 20.f)) at = ground->point;
        shotFrom_ = view->position();
        // Side on to the camera, so the fall reads across the picture.
        const float yaw = Quaternion::LookRotation(side).eulerAngles().y;
        GameObject* go = Pedestrians::Place({at, yaw, Pedestrians::Pose::Phone});
        victim_ = go->GetComponent<ManAI>();
        // Tough enough that the wound neither kills nor sends it running.
        if (ManAI* m = victim_.get()) m->health = 140;
    }

    void Shoot(int damage, float height, float push) {
        ManAI* m = victim_.get();
        if (!m || !m->IsAlive) return;
        const Vector3 wound = m->transform()->position() + Vector3(0.f, height, 0.f);
        const Vector3 dir = (wound - shotFrom_).normalized();
        m->TakeDamage(damage, dir * push + Vector3(0.f, push * 0.15f, 0.f), false);
        if (FxManager* fx = FxManager::Instance()) fx->PlayBloodPs(wound);
        // The shot frightens the people round about, as the player's gunfire does.
        if (GameManager* gm = GameManager::Instance()) gm->ScarePeople(shotFrom_, false);
    }

    float clock_ = 0.f;
    Vector3 shotFrom_;
    Ref<ManAI> victim_;
};

}  // namespace

void Build() {
    WorldScene::BuildBase();
    GameObject::Create("Blood Preview")->AddComponent<Director>();
}

void Register() { SceneManager::RegisterScene(kBuildIndex, kName, &Build); }

}  // namespace BloodPreview
