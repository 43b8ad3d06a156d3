// The online menu's customisation panel: a card on the left of the stage with a tab per
// list (skin, shirt, trousers, shoes, hats, glasses, facial hair), the swatches and the
// store's item grids, the face swatch, a randomise button and the way back. It carries
// CharacterCustomiser, which dresses the turntable's character live.
//
// The customiser finds its lists by place: its first child is the card, whose child k is
// page k; a page holds "Scroll View" / "Viewport" / "Content", and the content's children
// are the entries. Pages 1, 3 and 6 are spare. The customiser's parent (the menu object)
// carries the audio source the prize sound plays on.
//
// Sections: pictures (the lock, the ring); pages; tabs; the card; the whole panel.

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/art/Painter.h"
#include "content/online/Costumes.h"
#include "content/online/LobbyParts.h"
#include "content/sound/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "online/interface/CharacterCustomiser.h"
#include "online/interface/MPMenuUI.h"
#include "online/player/AvatarIk.h"
#include "shared/VrelTemplate.h"

namespace LobbyScene {
namespace {

using DC = DefaultControls;

constexpr Vector2 kCentre{0.5f, 0.5f}, kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kBottom{0.5f, 0.f};
constexpr Vector2 kLeft{0.f, 0.5f}, kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f};
constexpr int kLeftAlign = static_cast<int>(TextAnchor::MiddleLeft);
constexpr int kCentreAlign = static_cast<int>(TextAnchor::MiddleCenter);

constexpr Vector2 kCardSize{548.f, 680.f};
constexpr float kCell = 112.f, kGap = 12.f;
constexpr int kColumns = 4;
constexpr int kPages = 10;

// ---- pictures ---------------------------------------------------------------------------------

// A gold padlock on a dark disc.
std::shared_ptr<Sprite> PadlockSprite() {
    static const std::shared_ptr<Sprite> sprite = [] {
        Painter p(64, 64);
        p.FillCircle({32.f, 32.f}, 30.f, Color(0.04f, 0.05f, 0.09f, 0.92f), 1.5f);
        const Color gold(1.f, 0.78f, 0.22f), dark(0.35f, 0.22f, 0.05f);
        // The shackle: an arch of two capsules and a cap.
        p.FillCapsule({22.f, 32.f}, {22.f, 42.f}, 4.f, gold);
        p.FillCapsule({42.f, 32.f}, {42.f, 42.f}, 4.f, gold);
        p.FillShape(16, 38, 48, 56, [](float x, float y) {
            const float d = std::sqrt((x - 32.f) * (x - 32.f) + (y - 42.f) * (y - 42.f));
            return (d < 14.f && d > 6.f && y >= 42.f) ? 1.f : 0.f;
        }, gold);
        p.FillRect(15.f, 12.f, 49.f, 34.f, gold);
        p.FillRect(15.f, 30.f, 49.f, 34.f, Color(1.f, 0.9f, 0.5f));
        p.FillCircle({32.f, 25.f}, 4.f, dark);
        p.FillRect(30.5f, 16.f, 33.5f, 24.f, dark);
        auto t = p.ToTexture();
        t->name = "Lock Mark";
        return Sprite::FromTexture(t);
    }();
    return sprite;
}

// The lock a locked store button carries: the picture dimmed, a padlock in its corner.
GameObject* LockTemplate(GameObject* parent) {
    Image* dim = DC::CreatePanel(parent, "Lock", Color(0.02f, 0.02f, 0.05f, 0.55f), 12.f);
    DC::Fill(dim->gameObject());
    dim->SetRaycastTarget(false);
    Image* pad = DC::CreateImage(dim->gameObject(), "Padlock", Color::white);
    pad->SetSprite(PadlockSprite());
    DC::Place(pad->gameObject(), kTopRight, kTopRight, {-4.f, -4.f}, {40.f, 40.f});
    pad->SetRaycastTarget(false);
    dim->gameObject()->SetActive(false);
    return dim->gameObject();
}

RectTransform* Ring(GameObject* parent) {
    Image* ring = DC::CreateImage(parent, "Selected Ring", kGold);
    ring->SetSprite(SpriteFactory::Get().RoundedRect(18, 5));
    ring->SetType(Image::Type::Sliced);
    ring->SetRaycastTarget(false);
    return DC::Place(ring->gameObject(), kCentre, kCentre, {}, {kCell + 12.f, kCell + 12.f});
}

// ---- pages ------------------------------------------------------------------------------------

struct Page {
    GameObject* page = nullptr;
    GameObject* content = nullptr;  // the entries' parent
};

Page MakePage(GameObject* card, const std::string& name) {
    Page p;
    p.page = DC::CreateUIObject(name, card);
    DC::Place(p.page, kTopLeft, kTopLeft, {24.f, -150.f}, {kCardSize.x - 48.f, 400.f});
    GameObject* scroll = DC::CreateUIObject("Scroll View", p.page);
    DC::Fill(scroll);
    GameObject* viewport = DC::CreateUIObject("Viewport", scroll);
    DC::Fill(viewport);
    p.content = DC::CreateUIObject("Content", viewport);
    DC::Fill(p.content, 6.f);
    p.content->AddComponent<GridLayoutGroup>([](GridLayoutGroup& g) {
        g.cellSize = {kCell, kCell};
        g.spacing = {kGap, kGap};
        g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        g.constraintCount = kColumns;
    });
    p.page->SetActive(false);
    return p;
}

// A swatch showing `texture`, calling `method` of the customiser with its index.
Image* Swatch(GameObject* content, const std::string& name, const std::shared_ptr<Texture2D>& texture,
              CharacterCustomiser* maker, const char* method, int index) {
    Image* swatch = DC::CreateImage(content, name, Color::white);
    swatch->SetSprite(Sprite::FromTexture(texture));
    Button* b = swatch->gameObject()->AddComponent<Button>();
    b->onClick.AddPersistentListener(maker, method, index);
    return swatch;
}

// ---- tabs -------------------------------------------------------------------------------------

struct Tab {
    const char* label;
    int page;
    int view;  // the camera's viewpoint while the tab is open
};
constexpr std::array<Tab, 7> kTabs = {{
    {"SKIN", 0, kFaceView},
    {"TOP", 2, kCustomiseView},
    {"PANTS", CharacterCustomiser::kTrousersList, kCustomiseView},
    {"SHOES", CharacterCustomiser::kShoesList, kCustomiseView},
    {"HATS", CharacterCustomiser::kHatsList, kFaceView},
    {"SHADES", CharacterCustomiser::kGlassesList, kFaceView},
    {"STACHE", CharacterCustomiser::kFacialHairList, kFaceView},
}};
constexpr int kFirstTab = 1;  // the panel opens on the shirts

void Tabs(GameObject* card, const std::vector<GameObject*>& pages, MPMenuUI* menu) {
    GameObject* bar = DC::CreateUIObject("Tabs", card);
    DC::Place(bar, kTopLeft, kTopLeft, {24.f, -84.f}, {kCardSize.x - 48.f, 52.f});
    constexpr float kW = (kCardSize.x - 48.f - 6.f * 6.f) / 7.f;
    std::vector<Ref<GameObject>> pageRefs(pages.begin(), pages.end());
    auto buttons = std::make_shared<std::vector<Ref<Image>>>();
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const Tab& tab = kTabs[i];
        Button* b = DC::CreateButton(bar, std::string(tab.label) + " Tab", tab.label, kCardLight, 12.f);
        DC::Place(b->gameObject(), kTopLeft, kTopLeft, {static_cast<float>(i) * (kW + 6.f), 0.f}, {kW, 48.f});
        if (Text* t = b->gameObject()->GetComponentInChildren<Text>(true)) t->SetFontSize(13);
        buttons->emplace_back(b->GetComponent<Image>());
        b->onClick.AddPersistentListener(menu, "SetCamtarget", tab.view);
        const int page = tab.page;
        const std::size_t me = i;
        b->onClick.AddListener([pageRefs, buttons, page, me] {
            for (int k = 0; k < static_cast<int>(pageRefs.size()); ++k) {
                if (GameObject* p = pageRefs[static_cast<std::size_t>(k)].get()) p->SetActive(k == page);
            }
            for (std::size_t j = 0; j < buttons->size(); ++j) {
                if (Image* img = (*buttons)[j].get()) img->SetColor(j == me ? kGold : kCardLight);
                if (Text* t = (*buttons)[j] ? (*buttons)[j]->gameObject()->GetComponentInChildren<Text>(true) : nullptr) {
                    t->SetColor(j == me ? kInk : Color::white);
                }
            }
        });
    }
    // The first view: shirts open, their tab lit.
    pages[static_cast<std::size_t>(kTabs[kFirstTab].page)]->SetActive(true);
    if (Image* img = (*buttons)[kFirstTab].get()) {
        img->SetColor(kGold);
        if (Text* t = img->gameObject()->GetComponentInChildren<Text>(true)) t->SetColor(kInk);
    }
}

// ---- the card ---------------------------------------------------------------------------------

// The face swatch: a round face in the chosen skin's colour, eyes and a smile on it.
Image* FaceSwatch(GameObject* card) {
    Image* face = DC::CreateImage(card, "Face", Color::white);
    face->SetSprite(SpriteFactory::Get().Circle(128));
    DC::Place(face->gameObject(), kTopRight, kTopRight, {-26.f, -8.f}, {58.f, 58.f});
    face->SetRaycastTarget(false);
    const Color ink(0.12f, 0.08f, 0.06f);
    for (float x : {-11.f, 11.f}) {
        Image* eye = DC::CreateImage(face->gameObject(), "Eye", ink);
        eye->SetSprite(SpriteFactory::Get().Circle(32));
        DC::Place(eye->gameObject(), kCentre, kCentre, {x, 7.f}, {9.f, 11.f});
        eye->SetRaycastTarget(false);
    }
    Image* mouth = DC::CreatePanel(face->gameObject(), "Smile", ink, 3.f);
    DC::Place(mouth->gameObject(), kCentre, kCentre, {0.f, -12.f}, {20.f, 5.f});
    mouth->SetRaycastTarget(false);
    Label(card, "Face Label", "SKIN TONE", 12, kCentreAlign, kTopRight, kTopRight, {-14.f, -67.f}, {82.f, 15.f}, true,
          kMuted);
    return face;
}

}  // namespace

CharacterCustomiser* BuildCustomisePanel(GameObject* menu, const Stage& stage, MPMenuUI* menuUI) {
    // The plain shell the panels file builds stays empty: this panel is drawn over it.
    if (Transform* shell = menu->transform()->Find(kCustomise)) {
        for (int i = 0; i < shell->childCount(); ++i) shell->GetChild(i)->gameObject()->SetActive(false);
    }

    GameObject* canvas = OverlayCanvas(menu, kCustomiser, 1);
    canvas->AddComponent<CanvasGroup>();
    CharacterCustomiser* maker = canvas->AddComponent<CharacterCustomiser>();

    Image* cardImage = DC::CreatePanel(canvas, "Customise Card", kCard, 18.f);
    DC::Place(cardImage->gameObject(), kLeft, kLeft, {24.f, 0.f}, kCardSize);
    GameObject* card = cardImage->gameObject();

    // Pages first: page k is the card's child k.
    const char* const names[kPages] = {"Skin Page",  "Spare Page", "Shirt Page",   "Spare Page",   "Trousers Page",
                                       "Shoes Page", "Spare Page", "Glasses Page", "Hats Page", "Facial Hair Page"};
    std::vector<Page> pages;
    for (int k = 0; k < kPages; ++k) pages.push_back(MakePage(card, names[k]));

    const auto& skins = Costumes::SkinTextures();
    const auto& clothes = Costumes::ClothTextures();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        maker->Skins.emplace_back(Swatch(pages[0].content, Costumes::kSkinNames[i], skins[i], maker, "ChangeSkin",
                                         static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < clothes.size(); ++i) {
        const int id = static_cast<int>(i);
        const std::string name = Costumes::kClothNames[i];
        maker->Tops.emplace_back(Swatch(pages[2].content, name, clothes[i], maker, "WearShirt", id));
        Swatch(pages[CharacterCustomiser::kTrousersList].content, name, clothes[i], maker, "WearPant", id);
        Swatch(pages[CharacterCustomiser::kShoesList].content, name, clothes[i], maker, "WearShoes", id);
    }
    maker->GlassesPanel = pages[CharacterCustomiser::kGlassesList].content->transform();
    maker->HatsPanel = pages[CharacterCustomiser::kHatsList].content->transform();
    maker->FacialHairPanel = pages[CharacterCustomiser::kFacialHairList].content->transform();

    Label(card, "Customise Title", "CUSTOMISE", 38, kLeftAlign, kTopLeft, kTopLeft, {24.f, -18.f}, {380.f, 50.f}, true,
          kGold);
    std::vector<GameObject*> pageObjects;
    for (const Page& p : pages) pageObjects.push_back(p.page);
    Tabs(card, pageObjects, menuUI);
    maker->face = FaceSwatch(card);

    Label(card, "Store Line", "Win hats, shades and staches from the prize chest!", 15, kCentreAlign, kBottom, kBottom,
          {0.f, 104.f}, {kCardSize.x - 48.f, 22.f}, false, kMuted);
    Button* random = DC::CreateButton(card, "Randomise", "RANDOM", kCardLight);
    DC::Place(random->gameObject(), kBottomLeft, kBottomLeft, {24.f, 24.f}, {190.f, 64.f});
    random->onClick.AddPersistentListener(maker, "RandomiseMe");
    Button* done = DC::CreateButton(card, "Done Customising", "DONE", kGold);
    DC::Place(done->gameObject(), kBottomRight, kBottomRight, {-24.f, 24.f}, {300.f, 64.f});
    if (Text* t = done->gameObject()->GetComponentInChildren<Text>(true)) {
        t->SetFontSize(26);
        t->SetColor(kInk);
    }
    done->onClick.AddPersistentListener(menuUI, "OpenMorvi", false);

    maker->SelectedRing = Ring(card);
    maker->lockSprite = LockTemplate(canvas);
    maker->omg = SoundLibrary::Get("omg");

    // The catalogue, and the turntable's character dressed live: its head's attachment points
    // and its body mesh (skin, shirt, trousers, shoes).
    maker->vrelTemplate = Costumes::SceneCatalogue();
    if (AvatarIk* rig = stage.rig ? stage.rig->GetComponentInChildren<AvatarIk>(true) : nullptr) {
        maker->vrelHead = rig->headwear;
        maker->vrelGlasses = rig->eyewear;
        maker->vrelMoustaches = rig->moustaches;
        Transform* body = rig->transform();
        if (body->childCount() > 0) maker->playerMesh = body->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>();
    }
    return maker;
}

}  // namespace LobbyScene
