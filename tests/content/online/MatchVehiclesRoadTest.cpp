// A driver across two clients of one room: Ann gets into a car on her own client (nothing is
// sent for it) and drives off; her body object is switched off in the seat, yet her player's
// stream keeps sending its place, so Bob's copy of her follows the car. Leaving it, she
// stands beside it on both clients.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/online/MatchScene.h"
#include "content/online/PlainMatch.h"
#include "content/vehicles/Fleet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "content/online/FloorMatchScene.h"
#include "online/player/MPPlayerController.h"

using namespace match_bed;
using floor_match::CopyOf;
using floor_match::RegisterMatchWithFloor;

namespace {

constexpr int kParkour = 2;

// Ann's own player through the director: a search of the scene skips it while it sits in
// the car, switched off.
MPPlayerController* Mine() {
    const MPGameManager* gm = MPGameManager::Instance();
    return gm ? gm->playerAvatar.get() : nullptr;
}


// Ann's car, held on rails (kinematic) so the drive is exact: the test moves it.
Ref<Transform> annsCar;

class VehiclesRoad : public testing::Test {
protected:
    void SetUp() override {
        RegisterMatchWithFloor(400.f);
        ASSERT_TRUE(floor_match::AnnAndBob(bed, a, b, kParkour));
    }

    Vector3 AnnOnBob() {
        return b->Run([] { return CopyOf("Ann")->transform()->position(); });
    }

    MatchBed bed;
    GameThread* a = nullptr;
    GameThread* b = nullptr;
};

TEST_F(VehiclesRoad, bobSeesAnnsHiddenBodyFollowHerCarAndStandBesideItWhenSheGetsOut) {
    const bool inside = a->Run([] {
        MPGameManager* gm = MPGameManager::Instance();
        const Vector3 at = Mine()->transform()->position() + Vector3(0.f, 1.f, 4.f);
        GameObject* car = Fleet::Build(0, at, 0.f);
        if (!gm || !car || !Mine()) return false;
        for (Rigidbody* body : car->GetComponentsInChildren<Rigidbody>()) body->SetIsKinematic(true);
        annsCar = car->transform();
        gm->carToDrive = car->GetComponent<MobileInputGet>();
        gm->EnterOrExitCar();
        return gm->InTheCar && !Mine()->gameObject()->activeSelf();
    });
    ASSERT_TRUE(inside);

    // 50 m along the road over five seconds.
    Vector3 end;
    for (int i = 1; i <= 50; ++i) {
        end = a->Run([] {
            Transform* car = annsCar.get();
            car->SetPosition(car->position() + Vector3(0.f, 0.f, 1.f));
            return car->position();
        });
        ASSERT_TRUE(bed.Seconds(0.1));
    }
    ASSERT_TRUE(bed.Seconds(1.0));
    EXPECT_FALSE(a->Run([] { return Mine()->gameObject()->activeSelf(); })) << "still seated";
    EXPECT_LT(Vector3::Distance(AnnOnBob(), end), 0.5f) << "Bob's copy of Ann rode along";

    const Vector3 out = a->Run([] {
        MPGameManager::Instance()->EnterOrExitCar();
        return Mine()->transform()->position();
    });
    ASSERT_TRUE(bed.Seconds(1.0));
    const Vector3 seen = AnnOnBob();
    EXPECT_LT(Vector3::Distance({seen.x, 0.f, seen.z}, {out.x, 0.f, out.z}), 0.5f) << "beside the car on Bob's side too";
    annsCar = {};
}

}  // namespace
