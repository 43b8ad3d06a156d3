// The online menu's loadout panel: the three slot buttons along the top (each the parent of
// its picture), one tile per weapon id with its picture and name, the rings on the equipped
// and the viewed tile, the details table with its button, and the countdown label template
// the rentals copy onto their tiles.
//
// The grid shows the weapons of the slot being edited, so each tile is bound to the pick of
// its own slot: a tap on a pistol tile while the secondary slot is open views it for that slot.

#include <cctype>
#include <string>
#include <vector>

#include "content/online/LobbyParts.h"
#include "content/online/guns/MatchGunRigs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "online/player/MPWeapon.h"
#include "shared/LoadoutClass.h"

namespace LobbyScene {

using DC = DefaultControls;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f}, kTopLeft{0.f, 1.f}, kBottom{0.5f, 0.f}, kTop{0.5f, 1.f}, kLeft{0.f, 0.5f};
constexpr int kLeftAlign = static_cast<int>(TextAnchor::MiddleLeft);
constexpr int kCentreAlign = static_cast<int>(TextAnchor::MiddleCenter);
constexpr int kRightAlign = static_cast<int>(TextAnchor::MiddleRight);

// The grid: four columns of tiles under the slot row.
constexpr int kColumns = 4;
constexpr Vector2 kTileSize{146.f, 112.f};
constexpr Vector2 kTileStep{154.f, 120.f};
constexpr Vector2 kGridOrigin{24.f, -226.f};  // the first tile's top-left corner in the panel

constexpr const char* kSlotNames[3] = {"Primary Slot", "Secondary Slot", "Grenade Slot"};
constexpr const char* kSlotTitles[3] = {"PRIMARY", "SECONDARY", "THROWABLE"};
constexpr int kSlotDefaults[3] = {1, 6, 2};

// The slot a weapon's class fills: primary 0, secondary 1, grenade 2; the slap none.
int SlotOf(LoadoutClass c) {
    switch (c) {
        case LoadoutClass::primary: return 0;
        case LoadoutClass::secondary: return 1;
        case LoadoutClass::grenade: return 2;
        default: return -1;
    }
}

std::string Shown(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

Image* Picture(GameObject* parent, const std::shared_ptr<Sprite>& icon, Vector2 at, Vector2 size) {
    Image* img = DC::CreateImage(parent, "Picture", Color::white);
    img->SetSprite(icon);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    DC::Place(img->gameObject(), kCentre, kCentre, at, size);
    return img;
}

Image* Frame(GameObject* parent, const char* name, Color c, int thickness, Vector2 size) {
    Image* ring = DC::CreateImage(parent, name, c);
    ring->SetSprite(SpriteFactory::Get().RoundedRect(16, thickness));
    ring->SetType(Image::Type::Sliced);
    ring->SetRaycastTarget(false);
    DC::Place(ring->gameObject(), kCentre, kCentre, {}, size);
    return ring;
}

void Slots(GameObject* panel, Loadout& l, const std::vector<std::shared_ptr<Sprite>>& icons) {
    for (int s = 0; s < 3; ++s) {
        Button* b = DC::CreateButton(panel, kSlotNames[s], "", kCardLight, 14.f);
        // Centre-pivoted so the menu's 1.2 scale of the active slot grows it in place.
        DC::Place(b->gameObject(), kTopLeft, kCentre, {24.f + 90.f + 204.f * static_cast<float>(s), -150.f}, {172.f, 84.f});
        const int id = kSlotDefaults[s];
        l.slotPictures[s] = Picture(b->gameObject(), id < static_cast<int>(icons.size()) ? icons[id] : nullptr,
                                    {0.f, 8.f}, {140.f, 54.f});
        Label(b->gameObject(), "Slot Title", kSlotTitles[s], 14, kCentreAlign, kBottom, kBottom, {0.f, 4.f}, {168.f, 20.f},
              true, kGold);
        l.slots[s] = b;
    }
}

void Tiles(GameObject* panel, Loadout& l, const std::vector<MPWeapon*>& guns,
           const std::vector<std::shared_ptr<Sprite>>& icons) {
    GameObject* grid = DC::CreateUIObject("Weapons", panel);
    DC::Fill(grid);
    for (int id = 0; id < MatchGunRigs::kGunCount; ++id) {
        const MPWeapon* gun = id < static_cast<int>(guns.size()) ? guns[static_cast<std::size_t>(id)] : nullptr;
        Button* tile = DC::CreateButton(grid, "Weapon " + std::to_string(id), "", kCard, 12.f);
        DC::Place(tile->gameObject(), kTopLeft, kCentre, {}, kTileSize);
        // Child 0: the picture the slots copy.
        Picture(tile->gameObject(), id < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(id)] : nullptr,
                {0.f, 2.f}, {124.f, 54.f});
        Label(tile->gameObject(), "Gun Name", gun ? Shown(gun->gameObject()->name()) : "", 13, kLeftAlign, kTopLeft,
              kTopLeft, {10.f, -6.f}, {kTileSize.x - 16.f, 18.f}, true, kMuted);
        l.tiles.push_back(tile->transform());
        l.tileButtons.push_back(tile);
        l.tileClass.push_back(gun ? SlotOf(gun->loadoutClass) : -1);
    }
}

void Details(GameObject* panel, Loadout& l) {
    Image* card = DC::CreatePanel(panel, "Gun Details", kCard, 18.f);
    DC::Place(card->gameObject(), kTopLeft, kTopLeft, {660.f, -104.f}, {300.f, 592.f});
    GameObject* d = card->gameObject();
    l.details = d;
    Image* edge = DC::CreatePanel(d, "Edge", kGold, 3.f);
    DC::Place(edge->gameObject(), kTop, kTop, {0.f, -10.f}, {272.f, 5.f});
    l.texts.push_back(Label(d, "Gun Title", "", 26, kLeftAlign, kTopLeft, kTopLeft, {20.f, -24.f}, {264.f, 40.f}, true,
                            Color::white));
    const char* rows[] = {"TYPE", "DAMAGE", "FIRE INTERVAL", "MAGAZINE", "RELOAD"};
    float y = -92.f;
    for (const char* row : rows) {
        Image* line = DC::CreatePanel(d, "Row", Color(1.f, 1.f, 1.f, 0.05f), 8.f);
        DC::Place(line->gameObject(), kTopLeft, kTopLeft, {16.f, y}, {268.f, 52.f});
        Label(line->gameObject(), "Row Name", row, 14, kLeftAlign, kLeft, kLeft, {12.f, 0.f}, {140.f, 30.f}, true, kMuted);
        l.texts.push_back(Label(line->gameObject(), "Row Value", "", 20, kRightAlign, {1.f, 0.5f}, {1.f, 0.5f},
                                {-12.f, 0.f}, {150.f, 30.f}, true, Color::white));
        y -= 60.f;
    }
    l.selectButton = MakeButton(d, "Gun Select", "Select", kBottom, {0.f, 74.f}, {268.f, 64.f}, kGold, 24, kInk);
    l.selectButton->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    l.select = l.selectButton->gameObject()->GetComponentInChildren<Text>(true);
    Label(d, "Rent Hint", "Locked guns unlock for a while\nafter a short video", 14, kCentreAlign, kBottom, kBottom,
          {0.f, 18.f}, {268.f, 44.f}, false, kMuted);
}

// The countdown label template: a dark pill at the foot of its tile, its text first.
GameObject* CountdownTemplate(GameObject* panel) {
    GameObject* holder = DC::CreateUIObject("Templates", panel);
    holder->SetActive(false);
    Image* pill = DC::CreatePanel(holder, "Laalpatti", Color(0.55f, 0.08f, 0.3f, 0.95f), 10.f);
    DC::Place(pill->gameObject(), kBottom, kBottom, {0.f, 6.f}, {112.f, 22.f});
    pill->SetRaycastTarget(false);
    Label(pill->gameObject(), "Countdown", "00:00:00", 14, kCentreAlign, kCentre, kCentre, {}, {108.f, 20.f}, true,
          Color::white);
    // The shaded label's text must be the first child's own Text.
    return pill->gameObject();
}

}  // namespace

void ShowSlotTiles(const std::vector<Ref<Transform>>& tiles, const std::vector<int>& tileClass, int slot) {
    int shown = 0;
    for (std::size_t i = 0; i < tiles.size() && i < tileClass.size(); ++i) {
        Transform* t = tiles[i].get();
        if (!t) continue;
        const bool on = tileClass[i] == slot;
        t->gameObject()->SetActive(on);
        if (!on) continue;
        const float x = kGridOrigin.x + kTileSize.x * 0.5f + kTileStep.x * static_cast<float>(shown % kColumns);
        const float y = kGridOrigin.y - kTileSize.y * 0.5f - kTileStep.y * static_cast<float>(shown / kColumns);
        if (RectTransform* r = t->gameObject()->GetComponent<RectTransform>()) r->SetAnchoredPosition({x, y});
        ++shown;
    }
}

Loadout BuildLoadout(GameObject* menu, const std::vector<MPWeapon*>& guns) {
    Loadout l;
    l.canvas = OverlayCanvas(menu, kLoadoutCanvas, 1);
    GameObject* panel = DC::CreateUIObject("Loadout Panel", l.canvas);
    DC::Fill(panel);
    panel->AddComponent<CanvasGroup>();
    Shade(panel, 1040.f, 0.72f);
    l.back = MakeButton(panel, "Loadout Back", "<", kTopLeft, {24.f, -22.f}, {64.f, 56.f}, DC::kControlColor, 30);
    l.back->GetComponent<RectTransform>()->SetPivot({0.f, 1.f});
    Label(panel, "Loadout Title", "LOADOUT", 46, kLeftAlign, kTopLeft, kTopLeft, {104.f, -14.f}, {400.f, 60.f}, true,
          kGold);
    Label(panel, "Loadout Line", "Tap a slot, then pick a gun for it", 16, kLeftAlign, kTopLeft, kTopLeft, {106.f, -64.f},
          {420.f, 24.f}, false, kMuted);
    const std::vector<std::shared_ptr<Sprite>> icons = MatchGunRigs::Icons();
    Slots(panel, l, icons);
    Tiles(panel, l, guns, icons);
    std::vector<Ref<Transform>> tiles(l.tiles.begin(), l.tiles.end());
    ShowSlotTiles(tiles, l.tileClass, 0);
    // The rings start on the default primary; the menu moves them from its first frame on.
    Transform* first = l.tiles.size() > 1 ? l.tiles[1] : nullptr;
    GameObject* ringParent = first ? first->gameObject() : panel;
    l.gunRing = Frame(ringParent, "Gun Ring", kGold, 5, {kTileSize.x + 8.f, kTileSize.y + 8.f})->transform();
    l.viewRing = Frame(ringParent, "View Ring", kCyan, 3, {kTileSize.x - 6.f, kTileSize.y - 6.f})->transform();
    Details(panel, l);
    l.label = CountdownTemplate(panel);
    return l;
}

}  // namespace LobbyScene
