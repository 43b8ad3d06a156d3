/*
 * Registers two scenes that each build one map with its sky, light, camera and a hidden picture
 * canvas. Build works out the camera poses from the map's centre, size and spawn places, then
 * hands them to a Tour on the camera. From then on Tour picks the pose from the clock alone, and
 * once the poses run out it leaves the camera where it is and shows the picture.
 */
#include "content/online/maps/MapsPreview.h"

#include <vector>

#include "content/common/GradientSky.h"
#include "content/online/MatchWorld.h"
#include "content/online/maps/JackStreet.h"
#include "content/online/maps/MapPictures.h"
#include "content/online/maps/NoobTown.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"

namespace MapsPreview {
namespace {

struct Pose {
    Vector3 pos;
    float pitch, yaw;
};

// Steps the camera through its poses, half a second each; the last shows the picture.
class Tour final : public Behaviour {
public:
    std::vector<Pose> poses;
    Ref<GameObject> picture;
    Ref<GameObject> interior;  // shown only for the cabin's pose, as the round removes it
    int cabinPose = -1;

protected:
    void LateUpdate() override {
        // Whole half seconds on the clock: at 1.2 s this is 2, the third pose. With Noob Town's
        // five poses the picture comes up at 2.5 s, with the other map's four at 2 s.
        const int i = static_cast<int>(Time::time() / 0.5f);
        const bool showPicture = i >= static_cast<int>(poses.size());
        if (GameObject* p = picture.get()) p->SetActive(showPicture);
        if (GameObject* in = interior.get()) in->SetActive(i == cabinPose);
        if (showPicture || poses.empty()) return;
        const Pose& p = poses[static_cast<std::size_t>(i)];
        transform()->SetPositionAndRotation(p.pos, Quaternion::Euler(p.pitch, p.yaw, 0.f));
    }
};

// The id picks the prefab, the picture and the constants alike, and anything but 0 takes Jack's
// Street's constants.
void Build(int mapId) {
    ApplyGradientSky({.ambientSky = Color(0.5f, 0.57f, 0.68f),
                      .ambientEquator = Color(0.42f, 0.43f, 0.44f),
                      .ambientGround = Color(0.26f, 0.24f, 0.2f),
                      .top = Color(0.3f, 0.5f, 0.82f),
                      .horizon = Color(0.8f, 0.84f, 0.9f),
                      .below = Color(0.55f, 0.58f, 0.6f)});
    ApplyPreviewDaylight(Vector3(0.45f, -0.7f, 0.55f), 0.6f);
    const MatchWorld::Built w = MatchWorld::Build();
    // Placed at the origin because the map's layout already sits at its own centre; the poses add
    // that centre as c.
    Object::Instantiate(*w.mapPrefabs[static_cast<std::size_t>(mapId)], Vector3::zero, Quaternion::identity);
    const Vector3 c = mapId == 0 ? NoobTown::kCentre : JackStreet::kCentre;
    const MapKit::SpawnSpots spots = mapId == 0 ? NoobTown::Spawns() : JackStreet::Spawns();
    // The director moves the waiting area over map 0.
    if (mapId == 0 && !w.waitSpawnPoints.empty()) {
        Transform* area = w.waitSpawnPoints.front()->root();
        area->SetPosition(area->position() + Vector3(1000.f, 0.f, 0.f));
    }
    // Spawn places are map-local. The poses need at least one team one place and two random ones.
    const MapKit::Spot& s = spots.teamOne.front();
    const float halfX = mapId == 0 ? NoobTown::kHalfX : JackStreet::kHalfX;
    const float halfZ = mapId == 0 ? NoobTown::kHalfZ : JackStreet::kHalfZ;
    std::vector<Pose> poses = {
        {c + s.pos + Vector3(0.f, 1.7f, 0.f), 4.f, s.yaw},
        {c + Vector3(0.f, 80.f, -30.f), 70.f, 0.f},
        {c + Vector3(-halfX + 4.f, 22.f, -halfZ + 4.f), 22.f, 50.f},
        {c + spots.random[1].pos + Vector3(0.f, 1.7f, 0.f), 2.f, spots.random[1].yaw},
    };
    if (mapId == 0) {
        // The 1000 m repeats the shift given to the waiting area above, so the two must change
        // together; 1.7 m is eye height.
        const Vector3 cabin = MatchWorld::kWaitingArea + Vector3(1000.f, 1.7f, 0.f);
        poses.push_back({cabin + Vector3(-6.f, 0.f, 0.f), 8.f, 90.f});
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>([](Camera& k) {
        k.clearFlags = CameraClearFlags::Skybox;
        k.farClipPlane = 1200.f;
        k.fieldOfView = 60.f;
    });
    cam->AddComponent<Tour>([&](Tour& t) {
        t.poses = poses;
        t.interior = w.airShipInterior;
        // The cabin's pose was pushed last, so its index is 4 of 0 to 4. The -1 matches no pose,
        // which keeps the interior hidden for the whole tour.
        t.cabinPose = mapId == 0 ? static_cast<int>(poses.size()) - 1 : -1;
    });

    GameObject* canvas = DefaultControls::CreateCanvas("Picture Canvas", {1280.f, 720.f});
    Image* img = DefaultControls::CreateImage(canvas, "Picture", Color::white);
    img->SetSprite(MapPictures::For(mapId));
    DefaultControls::Place(img->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {700.f, 700.f});
    img->gameObject()->SetActive(false);
    // The canvas is made after the camera, so Tour gets its picture only here.
    cam->GetComponent<Tour>()->picture = img->gameObject();
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kNoobTownIndex, kNoobTownName, [] { Build(0); });
    SceneManager::RegisterScene(kJackStreetIndex, kJackStreetName, [] { Build(1); });
}

}  // namespace MapsPreview
