#include "content/activities/TaxiJob.h"

// Sections: the looks of a rider; the cab; the job.

#include <string>

#include "activities/CrazyTaxi.h"
#include "activities/RiderRandomiser.h"
#include "content/activities/TaxiCabin.h"
#include "content/activities/TaxiRiders.h"
#include "content/characters/Humanoid.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/FleetLooks.h"
#include "content/vehicles/ParkedCarSleep.h"
#include "content/world/WorldAnchors.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "population/AIManager.h"

namespace TaxiJob {
namespace {

// ---- the looks of a rider ----------------------------------------------------------------------

// The waiting rider's looks: its accessories, and its clothes (never its skin) for the suits.
void FitRider(GameObject* person, const TaxiRiders::Accessories& looks, bool pickup) {
    std::vector<std::shared_ptr<Material>> clothes;
    if (SkinnedMeshRenderer* skin = person->GetComponentInChildren<SkinnedMeshRenderer>(true)) {
        skin->materials();  // this body's own copies
        const auto& own = skin->sharedMaterials();
        for (std::size_t k = Humanoid::kShirt; k < own.size(); ++k) clothes.push_back(own[k]);
    }
    person->AddComponent<RiderRandomiser>([&](RiderRandomiser& r) {
        for (GameObject* g : looks.headwear) r.Headwear.emplace_back(g);
        for (GameObject* g : looks.eyewear) r.Eyewear.emplace_back(g);
        for (GameObject* g : looks.moustaches) r.Moustaches.emplace_back(g);
        for (GameObject* g : looks.beards) r.Beards.emplace_back(g);
        r.mats = clothes;
        r.Pickup = pickup;
    });
}

// ---- the cab -----------------------------------------------------------------------------------

GameObject* BuildCab() {
    GameObject* car = Fleet::Build(Fleet::kTaxi, {}, 0.f);
    if (!car) return nullptr;
    TaxiCabin::Fit(car);
    return car;
}

GameObject* ParkCab(const Prefab& cab, const Transform* spot) {
    const Vector3 at = spot ? spot->position() : Vector3(4.5f, 0.f, -140.f);
    const float yaw = spot ? spot->eulerAngles().y : 0.f;
    // On its springs on the road: the spot marks the lane, the car's root rides above it.
    const float rest = Fleet::RestHeight(FleetLooks::Get(FleetLooks::Kind::Saloon));
    GameObject* car = Object::Instantiate(cab, Vector3(at.x, rest + 0.05f, at.z), Quaternion::Euler(0, yaw, 0));
    if (!car) return nullptr;
    ParkedCarSleep::Park(car);
    return car;
}

}  // namespace

const Prefab* CabTemplate() {
    static const Prefab* tpl = Prefab::Register(std::string("Garage/") + kCabName, &BuildCab);
    return tpl;
}

// ---- the job -----------------------------------------------------------------------------------

CrazyTaxi* BuildJob() {
    GameObject* go = GameObject::Create(kJobName);
    CrazyTaxi* job = go->AddComponent<CrazyTaxi>([](CrazyTaxi& c) { c.rider = TaxiRiders::Template(&FitRider); });
    // Off until the player gets into a taxi.
    job->SetEnabled(false);
    return job;
}

CrazyTaxi* Build(UIManager* hud, const AIManager* crowd) {
    // Mid-build: the singletons publish themselves at their Awake, after the scene is built.
    GameManager* gm = Object::FindObjectOfType<GameManager>();
    if (!gm) {
        Debug::LogError("TaxiJob: no director in the scene; the taxi job is not built");
        return nullptr;
    }
    // Every taxi the game makes from here on (the story's replacement, the dealer's, the
    // phone's garage) is the fitted cab.
    const Prefab* cab = CabTemplate();
    if (gm->garageCars.size() > static_cast<std::size_t>(Fleet::kTaxi)) gm->garageCars[Fleet::kTaxi] = cab;

    Transform* points = TaxiRiders::BuildPoints();
    CrazyTaxi* job = BuildJob();
    for (int i = 0; i < points->childCount(); ++i) job->RiderSpawnPoints.emplace_back(points->GetChild(i));
    GameObject* go = job->gameObject();
    gm->crazyTaxi = job;

    const Transform* spot = crowd ? crowd->taxiSpawnPoint.get() : WorldAnchors::Find("Taxi Spawn Point");
    if (GameObject* car = ParkCab(*cab, spot)) job->taxiRB = car->GetComponent<Rigidbody>();

    // The countdown's chip shows while the ride writes its seconds.
    Text* seconds = hud ? hud->riderTimerTxt.get() : nullptr;
    if (seconds) {
        seconds->SetText("");
        go->AddComponent<TaxiTimerChip>([&](TaxiTimerChip& t) {
            t.seconds = seconds;
            t.chip = seconds->transform()->parent()->gameObject();
        });
    }
    return job;
}

}  // namespace TaxiJob

void TaxiTimerChip::Declare(Declarations<TaxiTimerChip>&) {}

void TaxiTimerChip::LateUpdate() {
    const Text* t = seconds.get();
    GameObject* c = chip.get();
    if (!t || !c) return;
    const bool show = !t->text().empty();
    if (c->activeSelf() != show) c->SetActive(show);
}
