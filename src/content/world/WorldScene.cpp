#include "content/world/WorldScene.h"
#include "content/world/TrafficRoutes.h"

// Sections: atmosphere and sun; the mainland terrain, the sea and the seabed; the camera and
// the director; the sub-scene table; Register.

#include <array>
#include <cmath>
#include <string>

#include "content/world/CarDealerStage.h"
#include "content/minigames/Golf.h"
#include "content/world/PropAnimators.h"
#include "content/world/CityDistricts.h"
#include "content/world/Garages.h"
#include "content/world/GunShop.h"
#include "content/vehicles/Airfield.h"
#include "content/vehicles/Helipads.h"
#include "content/vehicles/ParkedCars.h"
#include "content/vehicles/SurfaceTable.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/Props.h"
#include "content/world/StuntPark.h"
#include "content/activities/StuntTable.h"
#include "content/world/HeightField.h"
#include "content/world/WorldAnchors.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldPalette.h"
#include "content/world/WorldSites.h"
#include "content/story/StoryWorld.h"
#include "content/activities/TaxiJob.h"
#include "director/FirstLoad.h"
#include "vehicles/TerrainSurface.h"
#include "content/director/BustedScenes.h"
#include "content/director/WorldDirector.h"
#include "content/director/WorldProps.h"
#include "content/fx/WorldEffects.h"
#include "content/hud/Hud.h"
#include "content/minigames/Basketball.h"
#include "content/minigames/Football.h"
#include "content/population/Pedestrians.h"
#include "content/weapons/WeaponRigs.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "content/common/GradientSky.h"
#include "content/population/PoliceHeli.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"

namespace WorldScene {
namespace {

using namespace WorldLayout;

ContextLocal<std::optional<CameraPose>> gPose;

constexpr Color kSkyTop{0.26f, 0.50f, 0.85f, 1.f};
constexpr Color kHorizon{0.74f, 0.83f, 0.92f, 1.f};

// ---- atmosphere and sun ------------------------------------------------------------------------

void Atmosphere() {
    RenderSettings& rs = RenderSettings::current();
    ApplyGradientSky({.ambientSky = Color(0.50f, 0.58f, 0.70f),
                      .ambientEquator = Color(0.46f, 0.47f, 0.48f),
                      .ambientGround = Color(0.30f, 0.28f, 0.25f),
                      .top = kSkyTop,
                      .horizon = kHorizon,
                      .below = kHorizon,  // below the horizon only fogged sea shows
                      .exponent = 0.5f,
                      .name = "World Sky"});
    rs.fog = true;
    rs.fogColor = kHorizon;
    rs.fogMode = FogMode::ExponentialSquared;
    rs.fogDensity = 0.0014f;
}

void Sun() {
    // Afternoon sun from the south-west, high enough that streets are not all in shadow.
    AddSun({.direction = Vector3(0.45f, -0.78f, 0.42f), .color = Color(1.f, 0.95f, 0.86f), .intensity = 1.f,
            .shadowStrength = 0.7f});
}

// ---- terrain, sea and seabed ---------------------------------------------------------------------

struct Box2 {
    float x0, z0, x1, z1;
    float Distance(float x, float z) const {
        const float dx = std::max({x0 - x, 0.f, x - x1}), dz = std::max({z0 - z, 0.f, z - z1});
        return std::sqrt(dx * dx + dz * dz);
    }
};

// The flat ground the city, the town and the highway stand on; a little under their streets.
const Box2 kUrban[] = {
    {kCityX0 - 30, kCoastZ, kCityX0 + kCityPitch * (kCityStreets - 1) + 30, kCityZ0 + kCityPitch * (kCityStreets - 1) + 40},
    {kTownX0 - 30, kTownZ0 - 30, kTownX0 + kTownPitch * (kTownStreets - 1) + 70, 90},
    {kHighwayX0 - 20, kHighwayZ - 40, kHighwayX1 + 20, kHighwayZ + 40},
    {StuntPark::kX0 - 10, StuntPark::kZ0 - 10, StuntPark::kX1 + 5, StuntPark::kZ1 + 15},
};
constexpr float kUnderStreets = -0.4f;

}  // namespace

float LandHeight(float x, float z) {
    float d = 1e9f;
    for (const Box2& b : kUrban) d = std::min(d, b.Distance(x, z));
    const float hills = 6.f + 55.f * Mathf::PerlinNoise(x * 0.0025f + 11.f, z * 0.0025f + 4.f) +
                        8.f * Mathf::PerlinNoise(x * 0.012f, z * 0.012f);
    float h = Mathf::Lerp(kUnderStreets, hills, Mathf::SmoothStep(0.f, 1.f, d / 260.f));
    // The south shore: a quay wall along the harbour, beaches falling into the sea elsewhere.
    const bool quay = x > kCityX0 - 30 && x < kCityX0 + kCityPitch * (kCityStreets - 1) + 30;
    const float shore = kCoastZ + (quay ? 0.f : 25.f * (Mathf::PerlinNoise(x * 0.01f, 3.f) - 0.5f));
    if (z < shore) h = std::min(h, quay ? -9.f : Mathf::Lerp(kUnderStreets, -9.f, (shore - z) / 60.f));
    return h;
}

namespace {

// The mainland's ground layers, in the order of the terrain's splat map; surfaces (tyre
// grip, footsteps) name them.
enum LandLayer { kMeadow, kLushMeadow, kField, kRock, kBeach, kStreets, kLandLayers };

const TerrainLayer kLandLayerLooks[kLandLayers] = {
    {"Meadow", Color(0.62f, 0.72f, 0.50f)},  {"Lush Meadow", Color(0.48f, 0.60f, 0.42f)},
    {"Field", Color(0.80f, 0.78f, 0.52f)},   {"Rock", Color(0.66f, 0.64f, 0.60f)},
    {"Beach", Color(0.86f, 0.80f, 0.62f)},   {"Streets", Color(0.60f, 0.59f, 0.56f)},
};

// The mainland's rectangle, its height samples and its splat texels (metres).
constexpr float kLandX0 = -1600, kLandZ0 = -820, kLandX1 = 2200, kLandZ1 = 1600;
constexpr float kLandCell = 25.f, kLandTexel = 12.5f;

// Meadows and fields in loose patches, sand by the sea, bare rock on the hill tops, and the
// flat ground the towns stand on.
std::array<float, kLandLayers> LandWeights(float x, float z) {
    std::array<float, kLandLayers> w{};
    float d = 1e9f;
    for (const Box2& b : kUrban) d = std::min(d, b.Distance(x, z));
    const float h = LandHeight(x, z);
    const float streets = 1.f - HeightField::Ramp(0.f, 15.f, d);
    const float beach = (h < 0.2f && h > -3.f) ? 1.f : 0.f;
    const float rock = HeightField::Ramp(38.f, 55.f, h);
    const float patch = Mathf::PerlinNoise(x * 0.006f + 40.f, z * 0.006f - 7.f);
    const float field = HeightField::Ramp(0.45f, 0.75f, patch);
    const float lush = HeightField::Ramp(0.3f, 0.1f, patch) * (1.f - field);
    const float green = (1.f - streets) * (1.f - beach) * (1.f - rock);
    w[kStreets] = streets;
    w[kBeach] = (1.f - streets) * beach;
    w[kRock] = (1.f - streets) * (1.f - beach) * rock;
    w[kField] = green * field;
    w[kLushMeadow] = green * lush;
    w[kMeadow] = green * (1.f - field - lush);
    return w;
}

std::shared_ptr<TerrainData> LandData() {
    auto data = std::make_shared<TerrainData>();
    const Vector2 size(kLandX1 - kLandX0, kLandZ1 - kLandZ0);
    data->SetSize(size);
    const int nx = static_cast<int>(size.x / kLandCell) + 1, nz = static_cast<int>(size.y / kLandCell) + 1;
    std::vector<float> heights;
    heights.reserve(static_cast<std::size_t>(nx) * nz);
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            heights.push_back(LandHeight(kLandX0 + size.x * i / (nx - 1), kLandZ0 + size.y * j / (nz - 1)));
        }
    }
    data->SetHeights(nx, nz, std::move(heights));
    data->SetLayers(std::vector<TerrainLayer>(std::begin(kLandLayerLooks), std::end(kLandLayerLooks)));
    const int tw = static_cast<int>(std::ceil(size.x / kLandTexel)), th = static_cast<int>(std::ceil(size.y / kLandTexel));
    std::vector<float> weights;
    weights.reserve(static_cast<std::size_t>(tw) * th * kLandLayers);
    for (int j = 0; j < th; ++j) {
        for (int i = 0; i < tw; ++i) {
            const auto w = LandWeights(kLandX0 + size.x * (i + 0.5f) / tw, kLandZ0 + size.y * (j + 0.5f) / th);
            weights.insert(weights.end(), w.begin(), w.end());
        }
    }
    data->SetAlphamaps(tw, th, std::move(weights));
    return data;
}

void Ground() {
    GameObject* land = GameObject::Create("Terrain");
    // Fields and hills an aeroplane may set down on (or crash into).
    land->SetTag("Ground");
    land->transform()->SetPosition({kLandX0, 0, kLandZ0});
    land->AddComponent<Terrain>([](Terrain& t) {
        t.material = WorldPalette::Get(Surface::Grass);
        t.castShadows = SurfaceCastsShadows(Surface::Grass);
        t.uvMetres = 8.f;
        t.dropBelow = kSeaLevel - 4.f;
        t.SetTerrainData(LandData());
    });
    // What tyres feel on each layer.
    land->AddComponent<TerrainSurface>([](TerrainSurface& s) {
        s.surfaceTypes.resize(kLandLayers);
        s.surfaceTypes[kMeadow] = SurfaceTable::kGrass;
        s.surfaceTypes[kLushMeadow] = SurfaceTable::kGrass;
        s.surfaceTypes[kField] = SurfaceTable::kDirt;
        s.surfaceTypes[kRock] = SurfaceTable::kDirt;
        s.surfaceTypes[kBeach] = SurfaceTable::kSand;
        s.surfaceTypes[kStreets] = SurfaceTable::kPavement;
    });
    // Surf along the coast where the land meets the sea.
    GeometryBatch foam;
    HeightField::ShoreFoam(foam, kLandX0, kLandZ0, kLandX1, kLandZ1, 6.f, LandHeight, kSeaLevel);
    foam.Emit("Shore Foam");

    // The sea: one wide sheet with a gentle shine; no collider (the seabed catches falls).
    GameObject* sea = GameObject::Create("Sea");
    auto mesh = std::make_shared<Mesh>("Sea");
    constexpr float kReach = 5000.f;
    const float y = kSeaLevel;
    mesh->SetVertices({{-kReach, y, -kReach}, {-kReach, y, kReach}, {kReach, y, kReach}, {kReach, y, -kReach}});
    mesh->SetNormals({Vector3::up, Vector3::up, Vector3::up, Vector3::up});
    const float uv = kReach / 30.f;
    mesh->SetUVs({{-uv, -uv}, {-uv, uv}, {uv, uv}, {uv, -uv}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    sea->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(mesh); });
    sea->AddComponent<MeshRenderer>([](MeshRenderer& r) {
        r.SetSharedMaterial(WorldPalette::Water());
        r.shadowCastingMode = ShadowCastingMode::Off;
    });
    GameObject* seabed = GameObject::Create("Seabed");
    seabed->transform()->SetPosition({0, kSeabed - 1.f, 0});
    seabed->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({2 * kReach, 2.f, 2 * kReach}); });
}

// ---- the director --------------------------------------------------------------------------------

// The director and its services, with the heroes at their standing points. A camera pose
// leaves them there: the posed camera brings in the sub-scenes it looks at itself.
void Director() {
    WorldDirector::Setup setup;
    setup.heroPoints[0] = WorldAnchors::FirstStandingPoint();
    setup.heroYaw[0] = 20.f;
    setup.heroPoints[1] = WorldAnchors::SecondStandingPoint();
    setup.heroYaw[1] = 270.f;
    for (const SubScene& sub : kSubScenes) setup.subScenes.push_back({sub.name, sub.centre, sub.radius});
    GameManager* director = WorldDirector::Build(setup);
    if (director) BustedScenes::Build(*director);
    if (director) TrafficRoutes::Give(*director);
    if (director) WorldProps::Build(*director);
    PlayerController* player = director ? director->player.get() : nullptr;
    // The body starts where the director will spawn it, so the streamer's first check (which
    // may run before the director's start) already brings in the right sub-scenes.
    if (player) player->transform()->SetPositionAndRotation(setup.heroPoints[0], Quaternion::Euler(0, setup.heroYaw[0], 0));
    // The world's view: far enough for the island from the bridge, props culled early.
    if (Camera* cam = player ? player->gameObject()->GetComponentInChildren<Camera>(true) : nullptr) {
        cam->farClipPlane = 2000.f;
        cam->clearFlags = CameraClearFlags::Skybox;
        cam->layerCullDistances[Props::kPropsLayer] = Props::kPropsCullDistance;
        cam->layerCullSpherical = true;
    }
}

// ---- sub-scenes -----------------------------------------------------------------------------------

void (*const kBuilders[kSubScenes.size()])() = {
    [] { CityDistricts::Build(CityDistricts::District::Centre); },
    [] { CityDistricts::Build(CityDistricts::District::West); },
    &WorldSites::SmallTown,
    [] { CityDistricts::Build(CityDistricts::District::East); },
    [] { CityDistricts::Build(CityDistricts::District::Harbour); },
    &WorldSites::MilitaryIsland,
    [] { WorldSites::Highway(); StuntPark::Build(); },
    &WorldSites::IslandBridge,
};

}  // namespace

NavMeshBuildSettings NavSettings() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    s.agentClimb = 0.4f;
    s.voxelSize = kNavVoxel;
    s.voxelHeight = 0.1f;
    s.tileSize = kNavTileCells;
    return s;
}

void SetCameraPose(std::optional<CameraPose> pose) { gPose = pose; }
std::optional<CameraPose> AskedCameraPose() { return gPose.get(); }

void BuildBase() {
    LayerMask::SetLayerName(Props::kPropsLayer, Props::kPropsLayerName);
    // The vehicle set's globals and surface table (the director brings the TimeMaster).
    VehicleGlobals::Build(false);
    Atmosphere();
    Sun();
    Ground();
    WorldAnchors::Build();
    const std::optional<CameraPose>& pose = gPose.get();
    Director();
    // The city districts' parked cars, built as each district first streams in.
    GameObject::Create("Parked Cars")->AddComponent<ParkedCarSpawner>([](ParkedCarSpawner& p) {
        p.districtScenes = {kSubScenes[0].name, kSubScenes[1].name, kSubScenes[3].name, kSubScenes[4].name};
    });
    // The helicopters on their pads, each built as its pad first streams in.
    GameObject::Create("Helipads")->AddComponent<HelipadSpawner>();
    UIManager* hud = Hud::Build();
    // The airfield's parked plane, after the plane camera (in the director) exists.
    Airfield::Build();
    StuntTable::Build();
    WeaponRigs::Build();
    // The shop and save keeper after the bank, the weapons, the garages and the lock-ups.
    GunShop::Build(Garages::Build());
    CarDealerStage::Build(hud);
    Football::BuildInWorld(hud);
    Golf::Build(hud);
    PropAnimators::Build();
    if (FxManager* fx = WorldEffects::Build().fx) Pedestrians::Dress(*fx);
    WorldProps::BuildNightFigure();
    if (hud) WorldProps::BuildConsoleText(*hud);
    Basketball::BuildStreetGames(hud);
    AIManager* crowd = Pedestrians::Build(WorldAnchors::ManTargetPositions());
    if (crowd && hud) crowd->policeDirUi = hud->transform()->Find(Hud::kPoliceDirection);
    // The police helicopter, and one patrolling far out over the city from the start.
    if (crowd) PoliceHeli::Give(*crowd);
    PoliceHeli::PlaceIdle({0.f, 60.f, 700.f});
    StoryWorld::Build();
    TaxiJob::Build(hud, crowd);
    if (pose) {
        GameObject::Create("Posed Camera")->AddComponent<PosedCamera>([&](PosedCamera& c) { c.pose = *pose; });
    }
}

void BuildSubScene(int index) {
    if (index < 0 || index >= static_cast<int>(kSubScenes.size())) return;
    kBuilders[index]();
    TrafficRoutes::Build(index);
    // Its walkable ground joins the running navigation mesh while it is loaded.
    GameObject::Create("Navigation")->AddComponent<NavMeshSurface>([](NavMeshSurface& n) { n.settings = NavSettings(); });
    // The first sub-scene to start ends the loading screen.
    GameObject::Create("First Load")->AddComponent<FirstLoad>();
}

void Register() {
    SceneManager::RegisterScene(kBuildIndex, kName, &BuildBase);
    for (int i = 0; i < static_cast<int>(kSubScenes.size()); ++i) {
        SceneManager::RegisterScene(kSubScenes[i].buildIndex, kSubScenes[i].name, [i] { BuildSubScene(i); });
    }
}

}  // namespace WorldScene
