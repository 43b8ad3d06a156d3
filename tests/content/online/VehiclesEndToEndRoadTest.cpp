// Vehicles in a match, end to end on the bed with two players on Noob Town. Ann walks into a
// saloon's door zone and the drive button shows; its press puts her in the car (the car
// controls, the chase camera on the car, her body off); she drives 50 m up to Main Street
// while Bob sees her body go along with the car through her stream; she jumps out: her
// ragdoll takes the car's momentum, she stands up once it lies still, and Bob's copy of her
// stands where she does. Then she flies the helicopter off its pad, lands, leaves it and
// takes the plane. Bob, slap in hand, looks at a loose barrel: his probe offers the grab (on
// his HUD alone), and the grab wooshes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "content/online/MatchVehicles.h"
#include "content/online/MatchWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkView.h"
#include "player/Grabber.h"
#include "player/Look.h"
#include "shared/MapName.h"
#include "shared/VehicleType.h"
#include "vehicles/CameraControl.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/HeliController.h"
#include "vehicles/VehicleParent.h"

using namespace match_bed;

namespace {

constexpr int kNoobTown = static_cast<int>(MapName::NoobTown);
constexpr int kSaloon = 0;  // the plain saloon in the petrol station's bay, facing up to Main Street
constexpr int kSlap = 0;

MPGameManager& Director() { return *MPGameManager::Instance(); }
MPUIManager& Hud() { return *MPUIManager::Instance(); }
// The local player, found through the director: his object is switched off in a seat.
MPPlayerController* Me() { return Director().playerAvatar.get(); }
bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
// The copy of the player with actor number `actor` on this client.
MPPlayerController* CopyOf(std::int32_t actor) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>(true)) {
        const NetworkView* v = c->gameObject()->GetComponent<NetworkView>();
        if (v && v->Owner() && v->Owner()->ActorNumber() == actor) return c;
    }
    return nullptr;
}
Vector3 CopyAt(std::int32_t actor) {
    const MPPlayerController* c = CopyOf(actor);
    return c ? c->transform()->position() : Vector3(1e6f, 1e6f, 1e6f);
}
MobileInputGet* Car(int garageId) { return MatchVehicles::ParkedCar(garageId); }
HeliController* Heli() { return MatchVehicles::TheHelicopter(); }
EasyAirplaneControls* Plane() { return MatchVehicles::ThePlane(); }
MobileInput* Pedals() { return Hud().gameObject()->GetComponent<MobileInput>(); }
// The ground under a point (what stands there is left out by starting below its roof).
Vector3 GroundUnder(Vector3 p) {
    if (auto hit = Physics::Raycast(p + Vector3(0.f, 1.5f, 0.f), Vector3::down, 10.f)) return hit->point;
    return p;
}
// Puts this client's own player at `spot`, turned to `yaw`, looking down by `pitch`.
void Stand(Vector3 spot, float yaw, float pitch = 0.f) {
    MPPlayerController* me = Me();
    me->transform()->SetPositionAndRotation(spot + Vector3(0.f, 0.05f, 0.f), Quaternion::Euler(0.f, yaw, 0.f));
    me->look->SetPitchYaw(pitch, yaw);
}
void Press(const Ref<GameObject>& widget) {
    if (Button* b = widget ? widget->GetComponent<Button>() : nullptr) b->Press();
}
float Yaw(Vector3 v) { return std::atan2(v.x, v.z) * 57.29578f; }

class VehiclesEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.started());
        const std::vector<GameThread*> room = bed.Room({"Ann", "Bob"}, kNoobTown, LumoManager::kFreeForAll);
        ASSERT_EQ(room.size(), 2u);
        ann = room[0];
        bob = room[1];
        for (GameThread* g : room) ASSERT_TRUE(g->WaitFor([] { return Copies<MPPlayerController>() == 2; }, 600));
        annActor = MatchBed::ActorOf(*ann);
        ann->Run([] {
            Own<LumoPlayerManager>()->StartMatchEverywhere();
            return 0;
        });
        for (GameThread* g : room) ASSERT_TRUE(g->WaitFor([] { return Director().gameStarted; }, 900));
        ASSERT_TRUE(bed.Seconds(1.0));
    }
    // Frames from now until `pred` holds on `g` (-1: not within `limit` seconds); `each`
    // runs on `g` before every frame.
    int FramesUntil(GameThread& g, const std::function<bool()>& pred, float limit,
                    const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(std::lround(limit / bed.frameSeconds()));
        for (int i = 0; i <= frames; ++i) {
            if (g.Run(pred)) return i;
            if (each) g.Run([&each] {
                each();
                return 0;
            });
            EXPECT_TRUE(bed.Frame());
        }
        return -1;
    }
    // Walks this client's player forward until `pred` holds (at most `limit` seconds).
    bool WalkUntil(GameThread& g, const std::function<bool()>& pred, float limit) {
        MatchBed::Play(g, InputScript().Axis(1, "Vertical", 1.f));
        const bool got = FramesUntil(g, pred, limit) >= 0;
        MatchBed::Play(g, InputScript().Axis(1, "Vertical", 0.f));
        return got;
    }

    MatchBed bed;
    GameThread* ann = nullptr;
    GameThread* bob = nullptr;
    std::int32_t annActor = 0;
};

TEST_F(VehiclesEndToEnd, annDrivesJumpsOutFliesTheHelicopterAndTakesThePlaneWhileBobGrabsABarrel) {
    // ---- Ann walks into the saloon's door zone: the drive button shows ----
    const Vector3 carStart = ann->Run([] { return Car(kSaloon)->transform()->position(); });
    ASSERT_TRUE(ann->Run([] {
        const Transform* car = Car(kSaloon)->transform();
        Stand(GroundUnder(car->position() - car->forward() * 6.f), car->eulerAngles().y);
        return !Shown(Hud().driveButton);
    }));
    ASSERT_TRUE(WalkUntil(*ann, [] { return Shown(Hud().driveButton); }, 4.f)) << "the door zone offers the car";
    EXPECT_TRUE(ann->Run([] {
        return Hud().vType == VehicleType::Car && Director().carToDrive.get() == Car(kSaloon);
    }));

    // ---- in: the car's controls, the chase camera on the car, the body off ----
    ann->Run([] {
        Press(Hud().driveButton);
        return 0;
    });
    ASSERT_TRUE(ann->Run([] { return Director().InTheCar; }));
    EXPECT_TRUE(ann->Run([] {
        const CameraControl* cam = Director().carCam.get();
        return Shown(Hud().CarControls) && !Shown(Hud().FPSControls) && cam && cam->gameObject()->activeInHierarchy() &&
               cam->target.get() == Car(kSaloon)->transform() && !Me()->gameObject()->activeSelf();
    }));

    // ---- 50 m up to Main Street; Bob sees her body go with the car ----
    const Vector3 bobSawAtStart = bob->Run([this] { return CopyAt(annActor); });
    const int drove = FramesUntil(
        *ann, [carStart] { return Vector3::Distance(Car(kSaloon)->transform()->position(), carStart) >= 50.f; }, 15.f,
        [] { Pedals()->SetAccel(1.f); });
    ASSERT_GE(drove, 0) << "the saloon never covered 50 m";
    ann->Run([] {
        Pedals()->SetAccel(0.f);
        Pedals()->SetBrake(1.f);
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(1.5));
    const Vector3 carAt = ann->Run([] { return Car(kSaloon)->transform()->position(); });
    EXPECT_LT(Vector3::Distance(ann->Run([] { return Me()->transform()->position(); }), carAt), 0.1f)
        << "her body sits where the car is";
    const Vector3 bobSees = bob->Run([this] { return CopyAt(annActor); });
    EXPECT_GT(Vector3::Distance(bobSees, bobSawAtStart), 45.f) << "Bob's copy of Ann went along";
    EXPECT_LT(Vector3::Distance(bobSees, carAt), 1.5f) << "and is where the car stopped";

    // ---- she jumps out: the ragdoll takes the car's momentum, then she stands up ----
    struct Jump {
        Vector3 forward, velocity, launched;
        bool ragdoll = false, bodyOff = false, onFoot = false;
    };
    ann->Run([] {
        Pedals()->SetBrake(0.f);
        return 0;
    });
    const Jump jump = ann->Run([] {
        Jump j;
        const MobileInputGet* car = Car(kSaloon);
        j.forward = car->transform()->forward();
        j.velocity = car->GetComponent<Rigidbody>()->velocity();
        Press(Hud().jumpOutCarBtn);
        const MPPlayerController* me = Me();
        j.ragdoll = me->PlayerRagdoll && me->PlayerRagdoll->gameObject()->activeInHierarchy();
        j.bodyOff = !me->gameObject()->activeSelf();
        j.onFoot = !Director().InTheCar && !Shown(Hud().CarControls);
        j.launched = me->PlayerRoot ? me->PlayerRoot->velocity() : Vector3::zero;
        return j;
    });
    EXPECT_TRUE(jump.ragdoll);
    EXPECT_TRUE(jump.bodyOff);
    EXPECT_TRUE(jump.onFoot);
    const Vector3 expected = (jump.forward * 9.f + jump.velocity) * 5.f;
    EXPECT_LT(Vector3::Distance(jump.launched, expected), 0.01f) << "launched with (forward x 9 + velocity) x 5";
    // The stand-up waits for the ragdoll to rest: never within its first two seconds.
    const int stood = FramesUntil(*ann, [] { return Me()->gameObject()->activeSelf(); }, 30.f);
    ASSERT_GE(stood, 0) << "Ann never stood up";
    EXPECT_GE(static_cast<float>(stood) * bed.frameSeconds(), 2.f - bed.frameSeconds());
    const Vector3 stoodAt = ann->Run([] { return Me()->transform()->position(); });
    EXPECT_FALSE(ann->Run([] { return Me()->PlayerRagdoll->gameObject()->activeInHierarchy(); }));
    // Up from the ragdoll's place she drops onto the ground under it: Bob sees her there.
    ASSERT_TRUE(bed.Seconds(1.0));
    const Vector3 annNow = ann->Run([] { return Me()->transform()->position(); });
    EXPECT_LT(Vector3::Distance(Vector3(annNow.x, 0.f, annNow.z), Vector3(stoodAt.x, 0.f, stoodAt.z)), 0.3f);
    EXPECT_LT(Vector3::Distance(bob->Run([this] { return CopyAt(annActor); }), annNow), 0.3f)
        << "Bob's copy of Ann stands where she stood up";

    // ---- the helicopter: in from its pad, up, down again, out ----
    ASSERT_TRUE(ann->Run([] {
        const Transform* heli = Heli()->transform();
        const Vector3 side = heli->position() - heli->right() * 6.f;
        Stand(GroundUnder(Vector3(side.x, heli->position().y, side.z)), Yaw(heli->right()));
        return !Director().InTheCar;
    }));
    ASSERT_TRUE(WalkUntil(*ann, [] { return Shown(Hud().driveButton) && Hud().vType == VehicleType::Helicopter; }, 4.f))
        << "the helicopter's door zone offers it";
    const float padHeight = ann->Run([] {
        Press(Hud().driveButton);
        return Heli()->transform()->position().y;
    });
    EXPECT_TRUE(ann->Run([] {
        const CameraSmoothFollow* cam = Director().heliCam.get();
        return Director().InTheCar && Director().heliToDrive.get() == Heli() && Shown(Hud().HeliControls) &&
               !Shown(Hud().FPSControls) && cam && cam->gameObject()->activeInHierarchy() && Heli()->EnableControls;
    }));
    const int rose = FramesUntil(*ann, [padHeight] { return Heli()->transform()->position().y > padHeight + 4.f; }, 10.f,
                                 [] { VirtualInput::SetAxis("Vertical2", 1.f); });
    EXPECT_GE(rose, 0) << "the helicopter never lifted off";
    ASSERT_TRUE(bed.Seconds(0.5));
    EXPECT_GT(bob->Run([this] { return CopyAt(annActor).y; }), padHeight + 3.f) << "Bob sees Ann up there with it";
    FramesUntil(*ann, [padHeight] { return Heli()->transform()->position().y < padHeight + 0.5f; }, 15.f,
                [] { VirtualInput::SetAxis("Vertical2", -1.f); });
    // The same drive button that got her in stays offered in flight and gets her out.
    EXPECT_TRUE(ann->Run([] {
        VirtualInput::SetAxis("Vertical2", 0.f);
        const bool offered = Shown(Hud().driveButton);
        Press(Hud().driveButton);
        return offered;
    })) << "the drive button is gone in flight: no way out of the helicopter";
    EXPECT_TRUE(ann->Run([] {
        return !Director().InTheCar && !Director().heliToDrive && !Shown(Hud().HeliControls) &&
               Shown(Hud().FPSControls) && Me()->gameObject()->activeSelf() && !Heli()->EnableControls;
    }));

    // ---- the plane: in through its "PDoor" ----
    ASSERT_TRUE(ann->Run([] {
        const Transform* plane = Plane()->transform();
        const Vector3 side = plane->position() - plane->right() * 7.f;
        Stand(GroundUnder(Vector3(side.x, plane->position().y, side.z)), Yaw(plane->right()));
        return true;
    }));
    ASSERT_TRUE(WalkUntil(*ann, [] { return Shown(Hud().driveButton) && Hud().vType == VehicleType::Plane; }, 5.f))
        << "the plane's door zone offers it";
    ann->Run([] {
        Press(Hud().driveButton);
        return 0;
    });
    EXPECT_TRUE(ann->Run([] {
        const CameraControllerPlanes* cam = Director().planeCam.get();
        return Director().InTheCar && Director().planeToDrive.get() == Plane()->transform() &&
               Shown(Hud().planeControls) && !Shown(Hud().FPSControls) && cam && cam->gameObject()->activeInHierarchy() &&
               !Me()->gameObject()->activeSelf();
    }));

    // ---- Bob, slap in hand, looks at a barrel by the kiosk: grab shows; the grab wooshes ----
    ASSERT_TRUE(bob->Run([] {
        MPShooter* s = Me()->GetShooter();
        if (!s || !s->GunAt(kSlap)) return false;
        s->SwitchWeaponDirectly(kSlap);
        return true;
    }));
    ASSERT_TRUE(bed.Seconds(1.0));
    ASSERT_TRUE(bob->Run([] {
        // The loose barrel nearest the kiosk's back corner; three metres east of it, looking
        // at its middle.
        const Vector3 corner = MatchWorld::MapCentre(kNoobTown) + Vector3(-46.f, 0.f, -55.f);
        const Collider* barrel = nullptr;
        for (Collider* c : Object::FindObjectsOfType<Collider>()) {
            if (!c->CompareTag("Phzx") || c->isTrigger()) continue;
            if (!barrel || Vector3::Distance(c->bounds().center, corner) < Vector3::Distance(barrel->bounds().center, corner)) {
                barrel = c;
            }
        }
        if (!barrel || Vector3::Distance(barrel->bounds().center, corner) > 3.f) return false;
        const Vector3 middle = barrel->bounds().center;
        Stand(GroundUnder(middle + Vector3(3.f, 0.f, 0.f)), 270.f);
        const Vector3 eye = Me()->gb->transform()->position();
        const Vector3 to = middle - eye;
        Me()->look->SetPitchYaw(-std::asin(to.y / to.magnitude()) * 57.29578f, Yaw(to));
        return true;
    })) << "a loose barrel stands by the kiosk";
    ASSERT_GE(FramesUntil(*bob, [] { return Shown(Hud().grabBtn); }, 2.f), 0) << "the probe offers the grab";
    // Only a player's own probe offers him anything: not Ann's copy of Bob's, nor her own
    // while she sits in the plane.
    EXPECT_FALSE(ann->Run([] { return Shown(Hud().grabBtn); }));
    const auto sounding = [] { return static_cast<int>(MPAudioManager::Instance()->aud->voices().oneShots.size()); };
    const int before = bob->Run(sounding);
    const bool held = bob->Run([] {
        Press(Hud().grabBtn);
        return Me()->gb && Me()->gb->IsGrabbing;
    });
    EXPECT_TRUE(held);
    EXPECT_EQ(bob->Run(sounding), before + 1) << "the woosh";
    EXPECT_TRUE(bob->Run([] { return MPAudioManager::Instance()->woosh != nullptr; }));
}

}  // namespace
