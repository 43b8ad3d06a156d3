#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/CrazyTaxi.h"
#include "activities/RiderRandomiser.h"
#include "activities/TaxiFx.h"
#include "content/activities/TaxiCabin.h"
#include "content/activities/TaxiJob.h"
#include "content/activities/TaxiRiders.h"
#include "content/vehicles/Fleet.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "population/AIManager.h"
#include "vehicles/VehicleParent.h"

// The taxi job as the world scene builds it: every part the job, the cab and the rider need
// is there and wired, and every rider spawn point is a place a person can stand and a taxi
// can pull up to.

namespace {

using namespace WorldLayout;

std::filesystem::path DataFolder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvath-taxi-world-" + std::to_string(getpid()));
    return dir;
}

bool HasParameter(const AnimatorController& c, const std::string& name, AnimatorControllerParameterType type) {
    return std::any_of(c.parameters.begin(), c.parameters.end(),
                       [&](const AnimatorControllerParameter& p) { return p.name == name && p.type == type; });
}

bool HasState(const AnimatorController& c, const std::string& name) {
    for (const AnimatorControllerLayer& l : c.layers) {
        for (const AnimatorState& s : l.states) {
            if (s.name == name) return true;
        }
    }
    return false;
}

void ExpectLooks(const RiderRandomiser& r, bool pickup, const std::string& who) {
    EXPECT_EQ(r.Pickup, pickup) << who;
    for (const auto* set : {&r.Headwear, &r.Eyewear, &r.Moustaches, &r.Beards}) {
        ASSERT_GE(set->size(), 2u) << who;
        for (const Ref<GameObject>& g : *set) EXPECT_TRUE(g) << who;
    }
}

// The whole world, loaded once with every sub-scene in (the points' ground is streamed).
class TaxiWorld : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::filesystem::create_directories(DataFolder());
        engine_ = new Engine();
        Engine::Scope scope(*engine_);
        Application::SetPersistentDataPath(DataFolder());
        PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        SceneManager::LoadScene(WorldScene::kName);
        engine_->Step(1.f / 60);
        for (const auto& sub : kSubScenes) {
            if (!SceneManager::GetSceneByName(sub.name).IsValid()) SceneManager::LoadScene(sub.name, LoadSceneMode::Additive);
        }
        for (int i = 0; i < 3; ++i) engine_->Step(1.f / 60);
    }
    static void TearDownTestSuite() {
        {
            Engine::Scope scope(*engine_);
            engine_->DestroyAllObjects();
        }
        delete engine_;
        engine_ = nullptr;
        std::filesystem::remove_all(DataFolder());
    }
    TaxiWorld() : scope_(*engine_) {}

    static TaxiFx* Cab() {
        const GameManager* gm = GameManager::Instance();
        const CrazyTaxi* job = gm ? gm->crazyTaxi.get() : nullptr;
        const Rigidbody* rb = job ? job->taxiRB.get() : nullptr;
        return rb ? rb->GetComponent<TaxiFx>() : nullptr;
    }

    static Engine* engine_;
    Engine::Scope scope_;
};
Engine* TaxiWorld::engine_ = nullptr;

TEST_F(TaxiWorld, theDirectorReachesTheJobWithItsPointsRiderAndCab) {
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    CrazyTaxi* job = gm->crazyTaxi.get();
    ASSERT_NE(job, nullptr);
    EXPECT_FALSE(job->enabled()) << "off until a taxi is entered";
    EXPECT_GE(job->RiderSpawnPoints.size(), 30u);
    for (const Ref<Transform>& p : job->RiderSpawnPoints) EXPECT_TRUE(p);
    EXPECT_TRUE(job->currentRiders.empty());
    EXPECT_TRUE(job->activatedPoints.empty());
    ASSERT_NE(job->rider, nullptr);
    ASSERT_TRUE(job->taxiRB);

    // The cab is garage car 62, a taxi, standing at the crowd's taxi spawn point.
    ASSERT_GT(gm->garageCars.size(), static_cast<std::size_t>(Fleet::kTaxi));
    EXPECT_EQ(gm->garageCars[Fleet::kTaxi], TaxiJob::CabTemplate());
    const VehicleParent* vp = job->taxiRB->GetComponent<VehicleParent>();
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->id, Fleet::kTaxi);
    EXPECT_TRUE(vp->crazyTaxi);
    const AIManager* crowd = AIManager::Instance();
    ASSERT_TRUE(crowd && crowd->taxiSpawnPoint);
    const Vector3 spot = crowd->taxiSpawnPoint->position(), at = job->taxiRB->position();
    EXPECT_LT(Vector2(spot.x - at.x, spot.z - at.z).magnitude(), 1.f);
}

TEST_F(TaxiWorld, theCabCarriesEveryPartOfTheRide) {
    TaxiFx* fx = Cab();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(fx->passenger && fx->cam && fx->driver && fx->doorAnim && fx->riderTimer);

    // The passenger: hidden between rides, seated, "Exit" and "Dance"; its first child wears
    // the looks and starts bare.
    const Animator* passenger = fx->passenger.get();
    EXPECT_FALSE(passenger->gameObject()->activeSelf());
    ASSERT_TRUE(passenger->runtimeAnimatorController());
    EXPECT_TRUE(HasParameter(*passenger->runtimeAnimatorController(), "Exit", AnimatorControllerParameterType::Trigger));
    EXPECT_TRUE(HasParameter(*passenger->runtimeAnimatorController(), "Dance", AnimatorControllerParameterType::Bool));
    ASSERT_GT(passenger->transform()->childCount(), 0);
    const RiderRandomiser* looks = passenger->transform()->GetChild(0)->GetComponent<RiderRandomiser>();
    ASSERT_NE(looks, nullptr);
    ExpectLooks(*looks, false, "passenger");
    EXPECT_TRUE(passenger->transform()->IsChildOf(fx->transform()));

    // The driver is the car's seated driver with the wave and the goodbye.
    ASSERT_TRUE(fx->driver->runtimeAnimatorController());
    EXPECT_TRUE(HasParameter(*fx->driver->runtimeAnimatorController(), "wave", AnimatorControllerParameterType::Trigger));
    EXPECT_TRUE(HasParameter(*fx->driver->runtimeAnimatorController(), "bye", AnimatorControllerParameterType::Trigger));
    EXPECT_TRUE(HasParameter(*fx->driver->runtimeAnimatorController(), "steer", AnimatorControllerParameterType::Float))
        << "still drives";

    // The door's clip, the camera's two shots (switched off until a ride needs it).
    EXPECT_NE(fx->doorAnim->GetClip(TaxiCabin::kDoorClip), nullptr);
    EXPECT_FALSE(fx->doorAnim->playAutomatically);
    EXPECT_FALSE(fx->cam->gameObject()->activeSelf());
    EXPECT_NE(fx->cam->GetComponentInChildren<Camera>(true), nullptr);
    ASSERT_TRUE(fx->cam->runtimeAnimatorController());
    EXPECT_TRUE(HasParameter(*fx->cam->runtimeAnimatorController(), "Exit", AnimatorControllerParameterType::Trigger));
    EXPECT_TRUE(HasState(*fx->cam->runtimeAnimatorController(), "Board"));

    // The countdown writes into the HUD's rider text, whose chip shows only while it says something.
    const UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(ui && ui->riderTimerTxt);
    EXPECT_EQ(fx->riderTimer.get(), ui->riderTimerTxt->gameObject());
    EXPECT_FALSE(ui->riderTimerTxt->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(TaxiWorld, aRiderTurnsItsModelAndWearsItsLooksAtOnce) {
    const CrazyTaxi* job = GameManager::Instance()->crazyTaxi.get();
    GameObject* rider = Object::Instantiate(*job->rider, {0, 0, 0}, Quaternion::identity);
    ASSERT_NE(rider, nullptr);
    ASSERT_GT(rider->transform()->childCount(), 0);
    Transform* model = rider->transform()->GetChild(0);
    ASSERT_GT(model->childCount(), 0);
    const RiderRandomiser* looks = model->GetChild(0)->GetComponent<RiderRandomiser>();
    ASSERT_NE(looks, nullptr);
    ExpectLooks(*looks, true, "rider");
    // Shown at once: each chosen accessory is on, and the suit is on the clothes, not the skin.
    EXPECT_EQ(looks->visualIds[0], looks->headId);
    EXPECT_TRUE(looks->Headwear[static_cast<std::size_t>(looks->headId)]->activeSelf());
    EXPECT_TRUE(looks->Beards[static_cast<std::size_t>(looks->beardId)]->activeSelf());
    EXPECT_EQ(looks->mats.size(), 3u) << "shirt, trousers, shoes";
    EXPECT_TRUE(looks->cloths) << "a suit of the effects manager";
    Object::DestroyImmediate(rider);
}

TEST_F(TaxiWorld, theSoundBankHasTheTaxiMusicAndVoices) {
    const AudioManager* bank = AudioManager::Instance();
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(bank->crazyTaxiMusic);
    EXPECT_GE(bank->taxiGreetings.size(), 2u);
    EXPECT_GE(bank->taxiByes.size(), 2u);
    EXPECT_GE(bank->happyCheers.size(), 2u);
}

// A rider's point: sidewalk under the feet (not the road, not a roof or a bench), nothing solid
// where the body stands, on the walkable mesh, and a lane of the street within reach for a
// stopping taxi; points far enough apart to be separate places, in the city and the town.
TEST_F(TaxiWorld, everyRiderSpawnPointIsASidewalkSpotATaxiCanPullUpTo) {
    const CrazyTaxi* job = GameManager::Instance()->crazyTaxi.get();
    int town = 0;
    std::vector<Vector3> seen;
    for (const Ref<Transform>& ref : job->RiderSpawnPoints) {
        const Vector3 p = ref->position();
        const std::string name = ref->name();
        const auto hit = Physics::Raycast(p + Vector3(0, 2.5f, 0), Vector3::down, 4.f);
        ASSERT_TRUE(hit.has_value()) << name;
        EXPECT_NEAR(hit->point.y, kKerb, 0.05f) << name << ": the sidewalk, not the road or a roof";
        EXPECT_FALSE(hit->collider->attachedRigidbody()) << name;
        for (const Ref<Collider>& c : Physics::OverlapSphere(p + Vector3(0, 1.f, 0), 0.45f)) {
            if (!c || c->isTrigger() || c->transform()->root()->gameObject()->CompareTag("PPL")) continue;
            ADD_FAILURE() << name << " stands inside " << c->gameObject()->name();
        }
        const auto nav = NavMesh::SamplePosition(p, 0.8f);
        EXPECT_TRUE(nav.has_value()) << name << ": off the walkable mesh";
        // Beside a street: within 9 m of a centre line of the city's or the town's grid.
        const bool inTown = p.x > kTownX0 - 20;
        town += inTown ? 1 : 0;
        const float x0 = inTown ? kTownX0 : kCityX0, z0 = inTown ? kTownZ0 : kCityZ0, pitch = inTown ? kTownPitch : kCityPitch;
        const float dx = std::fabs(std::remainder(p.x - x0, pitch)), dz = std::fabs(std::remainder(p.z - z0, pitch));
        EXPECT_LT(std::min(dx, dz), 9.f) << name;
        EXPECT_GT(std::min(dx, dz), kRoadWidth * 0.5f) << name << ": off the carriageway";
        for (Vector3 q : seen) EXPECT_GT(Vector3::Distance(p, q), 30.f) << name;
        seen.push_back(p);
    }
    EXPECT_GE(town, 4);
    EXPECT_GE(static_cast<int>(seen.size()) - town, 26);
}

// Last, as it steps the world for seconds (the director may let the small town go meanwhile).
// The passenger who got out sits again when shown for the next ride, and the ride camera
// starts on its boarding shot each time it comes on; the door swings open and shuts again.
TEST_F(TaxiWorld, theNextRideStartsSeatedOnTheBoardingShotWithTheDoorShut) {
    TaxiFx* fx = Cab();
    ASSERT_NE(fx, nullptr);
    Animator* passenger = fx->passenger.get();
    Animator* cam = fx->cam.get();
    Transform* hinge = fx->doorAnim->transform()->Find("Hinge");
    ASSERT_NE(hinge, nullptr);
    passenger->gameObject()->SetActive(true);
    cam->gameObject()->SetActive(true);
    passenger->SetTrigger("Exit");
    cam->SetTrigger("Exit");
    fx->doorAnim->Play();
    for (int i = 0; i < 60; ++i) engine_->Step(1.f / 60);
    EXPECT_TRUE(passenger->GetCurrentAnimatorStateInfo(0).IsName("GetOut"));
    EXPECT_TRUE(cam->GetCurrentAnimatorStateInfo(0).IsName("Exit"));
    EXPECT_LT(Mathf::DeltaAngle(0.f, hinge->localEulerAngles().y), -45.f) << "open";
    const Vector3 seated = passenger->transform()->GetChild(0)->localPosition();
    for (int i = 0; i < 180; ++i) engine_->Step(1.f / 60);
    EXPECT_GT(passenger->transform()->GetChild(0)->localPosition().x, 1.f) << "out through the kerb-side door";
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, hinge->localEulerAngles().y), 0.f, 1.f) << "shut again";
    passenger->gameObject()->SetActive(false);
    cam->gameObject()->SetActive(false);
    engine_->Step(1.f / 60);
    passenger->gameObject()->SetActive(true);
    cam->gameObject()->SetActive(true);
    engine_->Step(1.f / 60);
    EXPECT_TRUE(passenger->GetCurrentAnimatorStateInfo(0).IsName("Sit"));
    EXPECT_TRUE(cam->GetCurrentAnimatorStateInfo(0).IsName("Board"));
    EXPECT_LT(Vector3::Distance(passenger->transform()->GetChild(0)->localPosition(), seated), 0.05f) << "back on the seat";
    passenger->gameObject()->SetActive(false);
    cam->gameObject()->SetActive(false);
}

}  // namespace
