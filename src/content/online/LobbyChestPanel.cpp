// The prize chest's view, filled in: the row of prizes the chest may hold, the open button
// (the chest's rewarded video) and the prize panel that pops up with the prize's picture and
// name. The customiser shows the panel and plays its sound; "COLLECT" puts it away.

#include <array>
#include <string>

#include "content/online/Costumes.h"
#include "content/online/LobbyParts.h"
#include "content/online/LobbyScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "online/interface/CharacterCustomiser.h"
#include "online/interface/MPMenuUI.h"
#include "shared/MorviItem.h"
#include "shared/VrelTemplate.h"

namespace LobbyScene {
namespace {

using DC = DefaultControls;

constexpr Vector2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1.f}, kBottom{0.5f, 0.f}, kBottomRight{1.f, 0.f};
constexpr int kCentreAlign = static_cast<int>(TextAnchor::MiddleCenter);

// Which catalogue items the prize row shows: list (0 hats, 1 glasses, 2 facial hair), id.
constexpr std::array<std::pair<int, int>, 5> kShowcase = {{{0, 6}, {1, 3}, {2, 2}, {0, 2}, {1, 4}}};

std::shared_ptr<Sprite> PictureOf(const VrelTemplate* catalogue, int list, int id) {
    if (!catalogue) return nullptr;
    const std::vector<Ref<MorviItem>> items =
        list == 0 ? catalogue->GetHats() : list == 1 ? catalogue->GetGlasses() : catalogue->GetMoustaches();
    if (id < 0 || id >= static_cast<int>(items.size()) || !items[static_cast<std::size_t>(id)]) return nullptr;
    return items[static_cast<std::size_t>(id)]->uiSprite;
}

// The showcase: each empty slot of the view's prize row gets a picture of what may come out.
void Showcase(Transform* panel, const VrelTemplate* catalogue) {
    Transform* row = panel->Find("Prizes");
    if (!row) return;
    for (int i = 0; i < row->childCount() && i < static_cast<int>(kShowcase.size()); ++i) {
        Image* picture = DC::CreateImage(row->GetChild(i)->gameObject(), "Prize Picture", Color::white);
        picture->SetSprite(PictureOf(catalogue, kShowcase[static_cast<std::size_t>(i)].first,
                                    kShowcase[static_cast<std::size_t>(i)].second));
        picture->SetPreserveAspect(true);
        DC::Fill(picture->gameObject(), 6.f);
        picture->SetRaycastTarget(false);
    }
}

// The prize panel: a dimmer over the view holding the card; the card's frame holds the
// picture, so the picture's parent's parent is the panel.
void PrizePanel(GameObject* chestPanel, CharacterCustomiser* maker) {
    Image* dimmer = DC::CreateImage(chestPanel, "Prize Panel", Color(0.f, 0.f, 0.03f, 0.72f));
    DC::Fill(dimmer->gameObject());
    GameObject* panel = dimmer->gameObject();
    Image* card = DC::CreatePanel(panel, "Prize Card", Color(0.06f, 0.07f, 0.13f, 0.98f), 22.f);
    DC::Place(card->gameObject(), kCentre, kCentre, {0.f, 10.f}, {460.f, 470.f});
    Shadow* shadow = card->gameObject()->AddComponent<Shadow>();
    shadow->effectColor = Color(0.f, 0.f, 0.f, 0.6f);
    shadow->effectDistance = {0.f, -10.f};
    Label(card->gameObject(), "Prize Heading", "YOU WON!", 40, kCentreAlign, kTop, kTop, {0.f, -22.f}, {420.f, 52.f},
          true, kGold);

    // A glow of gold behind the picture, then the picture.
    Image* glow = DC::CreateImage(panel, "Prize Glow", Color(1.f, 0.76f, 0.18f, 0.35f));
    glow->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(glow->gameObject(), kCentre, kCentre, {0.f, 40.f}, {300.f, 300.f});
    glow->SetRaycastTarget(false);
    Image* frame = DC::CreatePanel(panel, "Prize Frame", Color(0.14f, 0.17f, 0.26f, 1.f), 18.f);
    DC::Place(frame->gameObject(), kCentre, kCentre, {0.f, 40.f}, {220.f, 220.f});
    Image* picture = DC::CreateImage(frame->gameObject(), "Prize Image", Color::white);
    picture->SetPreserveAspect(true);
    DC::Fill(picture->gameObject(), 10.f);
    picture->SetRaycastTarget(false);
    maker->prizeImage = picture;
    maker->prizeName = Label(panel, "Prize Name", "", 30, kCentreAlign, kCentre, kCentre, {0.f, -110.f}, {420.f, 44.f},
                             true, Color::white);

    Button* collect = DC::CreateButton(panel, "Collect Prize", "COLLECT", kGold);
    DC::Place(collect->gameObject(), kCentre, kCentre, {0.f, -180.f}, {260.f, 62.f});
    if (Text* t = collect->gameObject()->GetComponentInChildren<Text>(true)) {
        t->SetFontSize(24);
        t->SetColor(kInk);
    }
    Ref<GameObject> self = panel;
    collect->onClick.AddListener([self] {
        if (GameObject* p = self.get()) p->SetActive(false);
    });
    panel->SetActive(false);
}

// The chest view with a prize just won, as the chest's video would leave it: the menu opens
// the view, then pays the prize itself (a fixed draw, so the picture is the same each time).
class ChestStager final : public Behaviour {
protected:
    void Start() override {
        MPMenuUI* m = Object::FindObjectOfType<MPMenuUI>();
        if (!m) return;
        if (GameObject* w = m->disconnectWIndow.get()) w->SetActive(false);
        if (Text* ping = m->pingTxt.get(); ping && ping->text().empty()) ping->SetText("42 ms");
        m->SetCamtarget(kChestView);
        if (Transform* cam = m->myCamera.get(); cam && m->camTarget) cam->SetPosition(m->camTarget->position());
        if (Animator* a = m->anim.get()) {
            a->SetBool("ShowBasic", false);
            a->SetBool("ShowChest", true);
        }
        Random::InitState(3);
        m->GiveMorviItem();
    }
};

void BuildChestPreview() {
    BuildLobby();
    GameObject::Create("Preview Stager")->AddComponent<ChestStager>();
}

}  // namespace

void RegisterChestPreview() {
    SceneManager::RegisterScene(kChestPreviewIndex, kChestPreviewName, &BuildChestPreview);
}

void BuildChestPanel(GameObject* menu, CharacterCustomiser* maker, MPMenuUI* menuUI) {
    Transform* view = menu->transform()->Find(kChest);
    if (!view || !maker) return;
    Showcase(view, maker->vrelTemplate.get());
    Button* open = DC::CreateButton(view->gameObject(), "Open Chest", "OPEN CHEST", kGold);
    DC::Place(open->gameObject(), kBottomRight, kBottomRight, {-24.f, 24.f}, {300.f, 70.f});
    if (Text* t = open->gameObject()->GetComponentInChildren<Text>(true)) {
        t->SetFontSize(26);
        t->SetColor(kInk);
    }
    open->onClick.AddPersistentListener(menuUI, "OpenChest");
    Label(open->gameObject(), "Open Line", "WATCH A VIDEO", 13, kCentreAlign, kTop, kBottom, {0.f, 4.f}, {300.f, 18.f},
          true, kMuted);
    PrizePanel(view->gameObject(), maker);
}

}  // namespace LobbyScene
