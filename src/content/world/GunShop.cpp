/*
 * Builds the gun shop and a row of lock-ups for sale from simple boxes, and ties them to the
 * player's weapons through an Inventory. Build() first looks for the Shooter and makes nothing
 * without one. The shop's parts are then placed in local coordinates with the door towards +x,
 * while the weapon list and the label list are filled side by side. The free weapons must go in
 * before the rack, because a weapon's place in both lists has to equal its id. The Inventory is
 * made last, when the lists it copies are complete.
 */
#include "content/world/GunShop.h"

// Sections: the rack table; the shop floor; the lock-ups; Build.

#include <array>
#include <string>

#include "content/population/Pedestrians.h"
#include "content/weapons/WeaponRigs.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldLayout.h"
#include "director/GameManager.h"
#include "director/GunId.h"
#include "director/Inventory.h"
#include "director/PropertyDealer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Text.h"
#include "player/Shooter.h"

namespace GunShop {
namespace {

using namespace VenueKit;
using WorldLayout::kKerb;

// ---- the rack table ---------------------------------------------------------------------------

struct ForSale {
    // Used for the name on the price tag and for the name of the gun object.
    const char* label;
    // Goes both to the printed tag and to the GunId, so the two agree as long as the price is
    // changed here.
    int price;
};

// By weapon id from kFirstForSale.
constexpr std::array<ForSale, 8> kRack = {{
    {"SMG", 800},
    {"SNIPER", 1500},
    {"CARBINE", 1000},
    {"AUTO SHOTGUN", 1200},
    {"BURST PISTOL", 600},
    {"MARKSMAN", 1400},
    {"BATTLE RIFLE", 1600},
    {"HEAVY MG", 2500},
}};

constexpr Color kWall{0.86f, 0.82f, 0.74f, 1.f};
constexpr Color kFloor{0.32f, 0.3f, 0.28f, 1.f};
constexpr Color kWood{0.45f, 0.3f, 0.18f, 1.f};
constexpr Color kBoard{0.78f, 0.64f, 0.46f, 1.f};  // pegboard, light so the dark guns read
constexpr Color kSignRed{0.78f, 0.12f, 0.1f, 1.f};
constexpr Color kGoldText{1.f, 0.83f, 0.3f, 1.f};
constexpr Color kOlive{0.33f, 0.38f, 0.2f, 1.f};
constexpr Color kBrick{0.6f, 0.3f, 0.22f, 1.f};
constexpr Color kMortar{0.72f, 0.66f, 0.58f, 1.f};
constexpr Color kDarkWood{0.25f, 0.16f, 0.1f, 1.f};
constexpr Color kTileLight{0.55f, 0.5f, 0.44f, 1.f};
constexpr Color kCeiling{0.9f, 0.86f, 0.78f, 1.f};
// Not used on anything built here; Build() hands it to the Inventory.
constexpr Color kSoldRed{0.95f, 0.15f, 0.12f, 1.f};

// The shop's floor centre; its front door faces east onto the plaza.
constexpr Vector3 kShopCentre{-148.f, kKerb, -231.f};
// kHalf is half a side, so the shop is 18 m square, and its floor runs from x -157 to -139 and
// from z -240 to -222.
constexpr float kHalf = 9.f, kHeight = 4.2f;

// ---- the shop floor ------------------------------------------------------------------------------

// Brick courses on the inside of a side wall: a brick face with mortar lines, and a dark
// skirting board.
void BrickFace(Transform* shop, float z, float facing) {
    // `facing` is 1 for the wall on the +z side and -1 for the other, so subtracting it moves
    // towards the room. For the north wall z is 8.85 and the wall's inner side is at 8.7. The
    // brick sheet is centred on 8.68 and reaches 8.67, just clear of the wall, so the two surfaces
    // do not flicker through each other.
    const float face = z - facing * 0.17f;
    Trim(shop, "Brick", {0.f, kHeight / 2, face}, {2 * kHalf - 0.6f, kHeight, 0.02f}, Paint(kBrick));
    // Lines lie 0.32 apart from 0.32 up to 3.84, twelve in all; the next would be at 4.16, too
    // close to the ceiling. They stand slightly proud of the bricks so that they show.
    for (float y = 0.32f; y < kHeight - 0.1f; y += 0.32f) {
        Trim(shop, "Mortar", {0.f, y, face - facing * 0.012f}, {2 * kHalf - 0.6f, 0.03f, 0.01f}, Paint(kMortar));
    }
    Trim(shop, "Skirting", {0.f, 0.12f, face - facing * 0.03f}, {2 * kHalf - 0.6f, 0.24f, 0.04f}, Paint(kDarkWood));
}

// Dark and light floor tiles, 1.5 m square.
void Tiles(Transform* shop) {
    constexpr float kTile = 1.5f;
    // 18 / 1.5 gives 12 tiles a side. The division is cut to a whole number, so a tile size that
    // does not fit evenly would leave a bare strip along the +x and +z walls.
    const int n = static_cast<int>(2 * kHalf / kTile);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Only every other square is laid, 72 of the 144; the dark ones are the floor showing
            // through.
            if ((i + j) % 2) continue;
            const float x = -kHalf + kTile * (static_cast<float>(i) + 0.5f);
            const float z = -kHalf + kTile * (static_cast<float>(j) + 0.5f);
            // The floor's top is at 0.1, so a tile 0.01 thick centred on 0.105 rests on it. The 4
            // cm taken off its size leaves a thin dark joint between neighbouring squares.
            Trim(shop, "Tile", {x, 0.105f, z}, {kTile - 0.04f, 0.01f, kTile - 0.04f}, Paint(kTileLight));
        }
    }
}

// A warm lamp hanging from the ceiling: a shade, a glowing bulb and its light.
void Lamp(Transform* shop, Vector3 at, float intensity) {
    Trim(shop, "Lamp Cord", at + Vector3(0.f, 0.35f, 0.f), {0.03f, 0.5f, 0.03f}, Paint(Color(0.1f, 0.1f, 0.1f)));
    Trim(shop, "Lamp Shade", at + Vector3(0.f, 0.05f, 0.f), {0.7f, 0.18f, 0.7f}, Paint(Color(0.12f, 0.2f, 0.14f)));
    Trim(shop, "Lamp Bulb", at + Vector3(0.f, -0.06f, 0.f), {0.5f, 0.04f, 0.5f}, WeaponParts::Glow(Color(1.f, 0.8f, 0.45f, 1.f)));
    // The light is an object of its own, hung 0.3 below the lamp's anchor so that it lies under
    // the shade and the bulb, whose underside is at 0.08 below.
    GameObject* lamp = GameObject::Create("Shop Lamp");
    lamp->transform()->SetParent(shop, false);
    lamp->transform()->SetLocalPosition(at + Vector3(0.f, -0.3f, 0.f));
    lamp->AddComponent<Light>([intensity](Light& l) {
        l.type = LightType::Point;
        l.color = Color(1.f, 0.85f, 0.62f);
        l.intensity = intensity;
        l.range = 9.f;
    });
}

void Shell(Transform* shop) {
    Solid(shop, "Floor", {0.f, 0.05f, 0.f}, {2 * kHalf, 0.1f, 2 * kHalf}, Paint(kFloor));
    Tiles(shop);
    Solid(shop, "Back Wall", {-kHalf + 0.15f, kHeight / 2, 0.f}, {0.3f, kHeight, 2 * kHalf}, Paint(kWall));
    Solid(shop, "North Wall", {0.f, kHeight / 2, kHalf - 0.15f}, {2 * kHalf, kHeight, 0.3f}, Paint(kBrick));
    Solid(shop, "South Wall", {0.f, kHeight / 2, -kHalf + 0.15f}, {2 * kHalf, kHeight, 0.3f}, Paint(kBrick));
    BrickFace(shop, kHalf - 0.15f, 1.f);
    BrickFace(shop, -kHalf + 0.15f, -1.f);
    // Two pieces 6.5 long centred on 5.75 either side cover z from 2.5 to 9, which leaves a
    // doorway 5 wide in the middle.
    for (float z : {-5.75f, 5.75f}) {
        Solid(shop, "Front Wall", {kHalf - 0.15f, kHeight / 2, z}, {0.3f, kHeight, 6.5f}, Paint(kWall));
    }
    // The ceiling: light panels between dark beams, so the room is not a black lid.
    Trim(shop, "Ceiling", {0.f, kHeight - 0.02f, 0.f}, {2 * kHalf - 0.4f, 0.04f, 2 * kHalf - 0.4f}, Paint(kCeiling));
    // Five beams, at x -6, -3, 0, 3 and 6.
    for (float x = -kHalf + 3.f; x < kHalf; x += 3.f) {
        Trim(shop, "Beam", {x, kHeight - 0.12f, 0.f}, {0.25f, 0.2f, 2 * kHalf - 0.4f}, Paint(kDarkWood));
    }
    // Fills the 5 m doorway from height 3 to the top of the wall, so the way through is 3 m high.
    // Its length has to follow the gap between the front walls.
    Solid(shop, "Lintel", {kHalf - 0.15f, kHeight - 0.6f, 0.f}, {0.3f, 1.2f, 5.f}, Paint(kWall));
    Solid(shop, "Roof", {0.f, kHeight + 0.1f, 0.f}, {2 * kHalf + 0.6f, 0.2f, 2 * kHalf + 0.6f}, Paint(Color(0.4f, 0.4f, 0.42f)));
    // The fascia over the door and an awning.
    Transform* front = Group(shop, "Front", {kHalf + 0.02f, 0.f, 0.f}, 90.f);
    // The group is turned by 90 degrees, so x in it runs along the shop front and +z points out to
    // the plaza. The panel's face is at 0.05 and the letters sit at 0.07, just in front of it.
    Trim(front, "Fascia", {0.f, kHeight - 0.55f, 0.02f}, {7.f, 1.f, 0.06f}, Paint(kSignRed));
    Sign(front, "Shop Name", "GUN SHOP", {0.f, kHeight - 0.55f, 0.07f}, 7.f, 1.f, 78, Color::white);
    Trim(front, "Awning", {0.f, kHeight - 1.25f, 0.7f}, {6.f, 0.08f, 1.4f}, Paint(Color(0.15f, 0.15f, 0.17f)));
    // Inside: warm hanging lamps over the counter and the floor, a strip over the rack and
    // the shop's sign above it.
    for (float z : {-4.5f, 0.f, 4.5f}) Lamp(shop, {-4.5f, kHeight - 0.9f, z}, 1.4f);
    for (float z : {-4.5f, 4.5f}) Lamp(shop, {3.f, kHeight - 0.9f, z}, 1.1f);
    // The board of the rack ends at 3.5, this strip covers 3.51 to 3.59 and the sign plate starts
    // at 3.67, so the three stack up the wall without overlapping.
    Trim(shop, "Rack Strip", {-kHalf + 0.45f, 3.55f, 0.f}, {0.12f, 0.08f, 13.f}, WeaponParts::Glow(Color(1.f, 0.95f, 0.8f, 0.9f)));
    Trim(shop, "Inside Sign Plate", {-kHalf + 0.34f, 3.92f, 0.f}, {0.06f, 0.5f, 5.6f}, Paint(kSignRed));
    Transform* inside = Group(shop, "Inside Sign", {-kHalf + 0.4f, 3.92f, 0.f}, 90.f);
    Sign(inside, "Letters", "GUNS & AMMO", {}, 5.4f, 0.5f, 40, Color::white);
}

// Shelves of ammunition boxes on both side walls, between the rack and the counter.
void AmmoShelves(Transform* shop) {
    const Color boxes[] = {kOlive, Color(0.7f, 0.15f, 0.1f), Color(0.85f, 0.65f, 0.15f), Color(0.2f, 0.3f, 0.45f),
                           Color(0.35f, 0.25f, 0.15f)};
    // 1 is the wall on the +z side and -1 the one opposite. `wall` is the inner side of that wall,
    // and subtracting along `facing` moves into the room, so one set of numbers serves both.
    for (float facing : {1.f, -1.f}) {
        const float wall = facing * (kHalf - 0.3f);
        for (int level = 0; level < 4; ++level) {
            const float y = 0.5f + 0.55f * static_cast<float>(level);
            Trim(shop, "Shelf", {-6.5f, y, wall - facing * 0.25f}, {3.2f, 0.05f, 0.5f}, Paint(kDarkWood));
            for (int b = 0; b < 6; ++b) {
                // The colour moves on by one per box, by two per shelf and by one between the
                // walls, so shelves do not look alike. Box 1 on shelf 2 of the north wall takes (1
                // + 4 + 1) % 5 = 1, the red one.
                const Color c = boxes[(b + level * 2 + (facing > 0 ? 1 : 0)) % 5];
                // Heights are 0.2, 0.26 or 0.32, which fits under the next shelf 0.55 higher. The
                // 0.025 added below is half a shelf's thickness, so a box stands on the board and
                // not in it.
                const float h = 0.2f + 0.06f * static_cast<float>((b + level) % 3);
                Trim(shop, "Ammo Box", {-7.8f + 0.5f * static_cast<float>(b), y + 0.025f + h / 2, wall - facing * 0.25f},
                     {0.38f, h, 0.34f}, Paint(c));
            }
        }
        for (float x : {-8.1f, -4.9f}) {
            Trim(shop, "Shelf Post", {x, 1.2f, wall - facing * 0.25f}, {0.05f, 2.4f, 0.5f}, Paint(kDarkWood));
        }
    }
}


// The counter between the customer and the rack, with the two refill crates on it.
void Counter(Transform* shop) {
    Solid(shop, "Counter", {-3.f, 0.55f, 0.f}, {0.9f, 1.1f, 11.f}, Paint(kWood));
    Trim(shop, "Counter Top", {-3.f, 1.12f, 0.f}, {1.f, 0.05f, 11.2f}, Paint(Color(0.2f, 0.2f, 0.2f)));
    // `tag` goes on the crate object that has the collision, while the name is also used for its
    // sign. The amounts are part of the label text alone; no price for the crates is handed to
    // other code here.
    struct Crate {
        const char* name, *tag, *label;
        float z;
        Color colour;
    };
    const Crate crates[] = {{"Ammo Crate", "Ammo", "AMMO 100 $", -3.2f, kOlive},
                            {"Grenade Crate", "Nade", "GRENADES 50 $", 3.2f, Color(0.25f, 0.3f, 0.18f)}};
    for (const Crate& c : crates) {
        GameObject* crate = Solid(shop, c.name, {-3.f, 1.35f, c.z}, {0.7f, 0.4f, 1.1f}, Paint(c.colour));
        crate->SetTag(c.tag);
        // The crate's customer side is at x -2.65, so this thin plate lies flat on it.
        Trim(shop, "Stencil", {-2.64f, 1.35f, c.z}, {0.02f, 0.22f, 0.8f}, Paint(Color(0.85f, 0.8f, 0.55f)));
        Transform* face = Group(shop, std::string(c.name) + " Sign", {-2.5f, 1.85f, c.z}, 90.f);
        Sign(face, "Price", c.label, {}, 1.2f, 0.24f, 14, kGoldText);
    }
}

// The rack on the back wall: two rows of four guns for sale, each with its price label.
void Rack(Transform* shop, std::vector<Ref<GunId>>& guns, std::vector<Ref<Text>>& labels) {
    Trim(shop, "Rack Board", {-kHalf + 0.36f, 2.25f, 0.f}, {0.08f, 2.5f, 14.5f}, Paint(kBoard));
    for (int k = 0; k < static_cast<int>(kRack.size()); ++k) {
        // The place in kRack decides the weapon's id, so reordering the table gives the names and
        // prices to other weapons.
        const int id = kFirstForSale + k;
        // k % 4 picks the column, at z -5.4, -1.8, 1.8 or 5.4, and the first four guns take the
        // upper row. MARKSMAN has k 5, so it hangs in the lower row at -1.8. A ninth gun would
        // land at z -5.4 in the lower row, right on top of the fifth, so a longer table needs a
        // new layout.
        const float z = -5.4f + 3.6f * static_cast<float>(k % 4);
        const float y = k < 4 ? 2.85f : 1.75f;
        GameObject* gun = GameObject::Create(std::string(kRack[static_cast<std::size_t>(k)].label) + " (Shop)");
        gun->SetTag("WPN");
        gun->transform()->SetParent(shop, false);
        gun->transform()->SetLocalPosition({-kHalf + 0.6f, y, z});
        gun->transform()->SetLocalEulerAngles({0.f, 0.f, 0.f});
        // Without a model the gun still gets its collider, GunId and tag; it just cannot be seen.
        if (Transform* model = WeaponRigs::DisplayModel(id, gun->transform())) {
            // The scale is set on the model and not on the gun object, so the collider below keeps
            // the size written there.
            model->SetLocalScale(Vector3::one * 2.2f);
            model->SetLocalPosition({0.f, 0.f, -0.35f});
        }
        gun->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.35f, 0.45f, 1.5f}); });
        // Added in id order, straight after the free weapons, so that the index in the list stays
        // equal to the id.
        guns.push_back(gun->AddComponent<GunId>([&](GunId& g) {
            g.id = id;
            g.price = kRack[static_cast<std::size_t>(k)].price;
            g.bought = false;
        }));
        Transform* tag = Group(shop, "Price Tag", {-kHalf + 0.48f, y - 0.48f, z}, 90.f);
        Trim(tag, "Tag Plate", {0.f, 0.f, -0.02f}, {1.7f, 0.34f, 0.03f}, Paint(Color(0.08f, 0.08f, 0.1f)));
        Sign(tag, "Name", kRack[static_cast<std::size_t>(k)].label, {0.f, 0.08f, 0.01f}, 1.7f, 0.16f, 13, Color::white);
        // The list keeps the price text, not the name, as the label that belongs to this gun.
        labels.push_back(Sign(tag, "Price", std::to_string(kRack[static_cast<std::size_t>(k)].price) + " $",
                              {0.f, -0.07f, 0.01f}, 1.7f, 0.2f, 17, kGoldText));
    }
}

// A glowing square on the floor by the door: walking onto it saves the game.
void SaveSpot(Transform* shop) {
    GameObject* spot = GameObject::Create("Save Spot");
    spot->SetTag("Save");
    spot->transform()->SetParent(shop, false);
    spot->transform()->SetLocalPosition({6.2f, 1.f, -6.2f});
    spot->AddComponent<BoxCollider>([](BoxCollider& b) {
        // The box reaches from the floor to 2 m and is slightly wider than the glowing pad. As a
        // trigger it notices the player without blocking the way.
        b.SetSize({2.2f, 2.f, 2.2f});
        b.SetIsTrigger(true);
    });
    Trim(shop, "Save Pad", {6.2f, 0.11f, -6.2f}, {2.f, 0.02f, 2.f}, WeaponParts::Glow(Color(0.2f, 0.75f, 1.f, 0.8f)));
    Transform* face = Group(shop, "Save Sign", {6.2f, 2.6f, -kHalf + 0.32f}, 0.f);
    Sign(face, "Label", "SAVE", {}, 2.f, 0.5f, 40, Color(0.45f, 0.85f, 1.f));
}

// The weapons that come with the game stay in the shop's list as bought, off the rack, so
// their rounds are kept with the save too.
void FreeWeapons(Transform* shop, std::vector<Ref<GunId>>& guns, std::vector<Ref<Text>>& labels) {
    Transform* group = Group(shop, "Free Weapons", {});
    // Ids below kFirstForSale fill the start of both lists. These entries have no model or
    // collider and are marked as bought; their price is left unset.
    for (int id = 0; id < kFirstForSale; ++id) {
        GameObject* go = GameObject::Create(std::string(WeaponRigs::RigName(id)) + " (Owned)");
        go->transform()->SetParent(group, false);
        guns.push_back(go->AddComponent<GunId>([&](GunId& g) {
            g.id = id;
            g.bought = true;
        }));
        // There is no tag to show for these, but the empty entry keeps the labels in step with the
        // guns. Code that reads the list has to expect null here.
        labels.push_back(nullptr);
    }
    // Switching off the group switches off all the entries under it, while the references in the
    // list stay valid.
    group->gameObject()->SetActive(false);
}

// ---- the lock-ups -------------------------------------------------------------------------------

constexpr float kLockUpWidth = 5.f, kLockUpDepth = 6.f, kLockUpHeight = 3.2f;

std::vector<Ref<PropertyDealer>> LockUps(Transform* root) {
    std::vector<Ref<PropertyDealer>> dealers;
    const Color shutterGrey(0.62f, 0.64f, 0.66f, 1.f);
    for (int k = 0; k < kLockUps; ++k) {
        // A row along the plaza's north side, doors facing south.
        const Vector3 door(-190.f + (kLockUpWidth + 0.3f) * static_cast<float>(k), kKerb, -196.f);
        // Units stand 5.3 apart, so the second door is at x -184.7. Turned by 180 degrees, a unit
        // has its street at local +z and its inside at negative z, which is why the walls below
        // are placed at minus the depth.
        Transform* unit = Group(root, "Lock-up " + std::to_string(k + 1), door, 180.f);
        const float hw = kLockUpWidth / 2;
        Solid(unit, "Floor", {0.f, 0.05f, -kLockUpDepth / 2}, {kLockUpWidth, 0.1f, kLockUpDepth}, Paint(kFloor));
        for (float x : {-hw, hw}) {
            Solid(unit, "Side", {x, kLockUpHeight / 2, -kLockUpDepth / 2}, {0.2f, kLockUpHeight, kLockUpDepth},
                  Paint(Color(0.7f, 0.55f, 0.45f)));
        }
        Solid(unit, "Back", {0.f, kLockUpHeight / 2, -kLockUpDepth}, {kLockUpWidth, kLockUpHeight, 0.2f},
              Paint(Color(0.7f, 0.55f, 0.45f)));
        // At 5.3 wide the roof matches the distance between units, so neighbouring roofs meet
        // although the walls leave a gap of 0.1.
        Solid(unit, "Roof", {0.f, kLockUpHeight + 0.1f, -kLockUpDepth / 2}, {kLockUpWidth + 0.3f, 0.2f, kLockUpDepth + 0.3f},
              Paint(Color(0.35f, 0.35f, 0.37f)));
        // What a buyer finds inside: a workbench and a lamp.
        Solid(unit, "Workbench", {0.f, 0.5f, -kLockUpDepth + 0.6f}, {3.f, 1.f, 0.8f}, Paint(kWood));
        // Only a glowing plate: unlike the shop's lamps it comes with no Light.
        Trim(unit, "Lamp", {0.f, kLockUpHeight - 0.1f, -kLockUpDepth / 2}, {0.8f, 0.05f, 0.2f},
             WeaponParts::Glow(Color(1.f, 0.9f, 0.7f, 0.9f)));
        Transform* numberFace = Group(unit, "Number", {0.f, kLockUpHeight - 0.25f, 0.05f}, 0.f);
        Sign(numberFace, "Label", std::to_string(k + 1), {}, 0.8f, 0.4f, 30, Color::white);

        // The barrier: a roller shutter across the door with a red band.
        GameObject* shutter = Solid(unit, "Shutter", {0.f, (kLockUpHeight - 0.4f) / 2, 0.f},
                                    {kLockUpWidth - 0.2f, kLockUpHeight - 0.4f, 0.08f}, Paint(shutterGrey));
        // A child of the shutter and not of the unit, so it moves or disappears together with the
        // shutter.
        Trim(shutter->transform(), "Band", {0.f, 0.1f, 0.6f}, {1.f, 0.12f, 1.f}, Paint(kSignRed));

        // The board in front that the player looks at to buy.
        const int price = 2000 + 500 * (k % 5);
        // Tag, collider and dealer all sit on this one object, so whatever is found by looking at
        // the board is also what sells the property.
        GameObject* board = GameObject::Create("For Sale " + std::to_string(k + 1));
        board->SetTag("Propt");
        board->transform()->SetParent(unit, false);
        board->transform()->SetLocalPosition({hw - 0.9f, 0.f, 1.1f});
        Trim(board->transform(), "Post", {0.f, 0.6f, 0.f}, {0.08f, 1.2f, 0.08f}, Paint(Color(0.3f, 0.3f, 0.3f)));
        Trim(board->transform(), "Board", {0.f, 1.45f, 0.f}, {1.3f, 0.7f, 0.06f}, Paint(Color(0.95f, 0.95f, 0.92f)));
        Sign(board->transform(), "Title", "FOR SALE", {0.f, 1.6f, 0.04f}, 1.2f, 0.25f, 20, kSignRed);
        Sign(board->transform(), "Price", std::to_string(price) + " $", {0.f, 1.33f, 0.04f}, 1.2f, 0.25f, 20,
             Color(0.1f, 0.1f, 0.1f));
        // Reaches from 0.5 to 1.9 above the ground, covering the board and the upper part of the
        // post.
        board->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetCenter({0.f, 1.2f, 0.f});
            b.SetSize({1.3f, 1.4f, 0.2f});
        });
        // An empty object that marks a point half a metre in front of the door. It hangs on the
        // unit, so it stays in place whatever happens to the shutter.
        GameObject* sparks = GameObject::Create("Particle Point");
        sparks->transform()->SetParent(unit, false);
        sparks->transform()->SetLocalPosition({0.f, 1.f, 0.5f});
        dealers.push_back(board->AddComponent<PropertyDealer>([&](PropertyDealer& p) {
            // Ids count from 0 while the number over the door counts from 1, so property 0 is the
            // lock-up marked 1.
            p.propertyId = k;
            // The same value as painted on the board. Prices go from 2000 to 4000 in steps of 500,
            // and k 5 would start at 2000 again.
            p.price = price;
            p.lockObject = shutter;
            p.particlePos = sparks->transform();
        }));
    }
    return dealers;
}

}  // namespace

// ---- Build ---------------------------------------------------------------------------------------

Inventory* Build(const std::vector<Ref<Garage>>& garages) {
    // The searches are fallbacks: the manager is looked up in the scene if Instance() has none,
    // and the Shooter is looked up directly if there is no manager or it holds no Shooter.
    GameManager* gm = GameManager::Instance();
    if (!gm) gm = Object::FindObjectOfType<GameManager>(true);
    Shooter* shooter = gm ? gm->shooter.get() : nullptr;
    if (!shooter) shooter = Object::FindObjectOfType<Shooter>(true);
    // Leaves before anything is created, so a scene without a player gets no half-built shop.
    // Callers have to deal with the null.
    if (!shooter) return nullptr;

    Transform* root = Group(nullptr, "Gun Shop Plaza", {});
    Transform* shop = Group(root, "Gun Shop", kShopCentre);
    Shell(shop);
    Counter(shop);
    AmmoShelves(shop);
    SaveSpot(shop);
    std::vector<Ref<GunId>> guns;
    std::vector<Ref<Text>> labels;
    // This order matters: the rack's entries must follow the free weapons for index and id to
    // agree.
    FreeWeapons(shop, guns, labels);
    Rack(shop, guns, labels);
    std::vector<Ref<PropertyDealer>> dealers = LockUps(root);

    return GameObject::Create("Inventory")->AddComponent<Inventory>([&](Inventory& inv) {
        inv.garages = garages;
        inv.guns = guns;
        inv.gunText = labels;
        inv.soldColor = kSoldRed;
        for (std::size_t id = 0; id < guns.size(); ++id) {
            // Pairs each shop entry with the weapon the player carries under the same id. If the
            // Shooter has fewer weapons, the rest are filled with empty references, so this list
            // is extended by exactly one entry per gun.
            inv.RealGuns.push_back(id < shooter->Guns.size() ? shooter->Guns[id] : Ref<Weapon>());
        }
        inv.Dealers = dealers;
    });
}

}  // namespace GunShop
