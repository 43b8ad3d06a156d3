// The voice-line panel of the lobby and its door on the basic panel (a speaker pill beside
// the nickname field). The panel is a card on the left with the three slot buttons, the
// pitch slider and the play button; a slot opens the word list on the right, a scrolling
// grid of one button per word, over the turntable while a word is being picked.
//
//   "Voice Panel" (QuoteMaker, AudioSource; off until its door is pressed)
//     0 "Word List Layer" → 0 "Word List" (scroll view: 0 track, 1 "Words" holder, 2 header)
//     1 "Voice Card": title, "Slot 1".."Slot 3" (each label the child of its button), the
//       pitch row, "Play Line", "Voice Done"
//     2 "Word Button" (the template, kept off)
//
// Sections: art; the word list; the card; the door and the wiring.

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/art/Painter.h"
#include "content/online/LobbyParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/interface/QuoteMaker.h"

namespace LobbyScene {

using DC = DefaultControls;

namespace {

constexpr Vector2 kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kLeft{0.f, 0.5f}, kRight{1.f, 0.5f};
constexpr Vector2 kBottom{0.5f, 0.f}, kCentre{0.5f, 0.5f}, kBottomLeft{0.f, 0.f};
constexpr int kLeftAlign = static_cast<int>(TextAnchor::MiddleLeft);
constexpr int kCentreAlign = static_cast<int>(TextAnchor::MiddleCenter);
constexpr int kRightAlign = static_cast<int>(TextAnchor::MiddleRight);

constexpr Vector2 kCardSize{470.f, 640.f};
constexpr Vector2 kListSize{430.f, 556.f};
constexpr float kListHeader = 78.f;   // the header hides the rows scrolled up under it
constexpr Vector2 kWordCell{122.f, 58.f};
constexpr float kWordGap = 10.f;
constexpr int kWordColumns = 3;
constexpr Vector2 kSlotSize{422.f, 74.f};

// ---- art ------------------------------------------------------------------------------------------

// A speaker with two sound waves, white on clear.
std::shared_ptr<Sprite> SpeakerIcon() {
    static const std::shared_ptr<Sprite> icon = [] {
        constexpr int kS = 64;
        Painter p(kS, kS);
        p.FillPolygon({{8.f, 24.f}, {20.f, 24.f}, {34.f, 10.f}, {34.f, 54.f}, {20.f, 40.f}, {8.f, 40.f}}, Color::white);
        for (const float r : {14.f, 24.f}) {
            p.FillShape(36, 4, 63, 60,
                        [r](float x, float y) {
                            const float dx = x - 34.f, dy = y - 32.f;
                            const float d = std::sqrt(dx * dx + dy * dy);
                            const bool inArc = dx > 0.f && std::abs(dy) < dx * 1.3f;
                            return inArc ? Mathf::Clamp01(1.f - std::abs(d - r) / 2.6f) : 0.f;
                        },
                        Color::white);
        }
        return Sprite::FromTexture(p.ToTexture());
    }();
    return icon;
}

// A play triangle, white on clear.
std::shared_ptr<Sprite> PlayIcon() {
    static const std::shared_ptr<Sprite> icon = [] {
        constexpr int kS = 64;
        Painter p(kS, kS);
        p.FillPolygon({{16.f, 8.f}, {56.f, 32.f}, {16.f, 56.f}}, Color::white);
        return Sprite::FromTexture(p.ToTexture());
    }();
    return icon;
}

Image* Icon(GameObject* parent, const char* name, std::shared_ptr<Sprite> sprite, Color colour, Vector2 anchor,
            Vector2 pos, float size) {
    Image* img = DC::CreateImage(parent, name, colour);
    img->SetSprite(std::move(sprite));
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    DC::Place(img->gameObject(), anchor, kCentre, pos, {size, size});
    return img;
}

// ---- the word list --------------------------------------------------------------------------------

struct WordList {
    GameObject* panel = nullptr;
    Button* close = nullptr;
};

// A scroll view of its own shape: the rows (child 1) scroll under an opaque header (child 2)
// drawn after them, and the content's top padding keeps the first row clear of it.
WordList BuildWordList(GameObject* layer) {
    WordList w;
    Image* card = DC::CreatePanel(layer, "Word List", Color(0.05f, 0.06f, 0.11f, 0.97f), 18.f);
    DC::Place(card->gameObject(), kRight, kRight, {-24.f, -38.f}, kListSize);  // clear of the ping
    w.panel = card->gameObject();
    Shadow* shadow = w.panel->AddComponent<Shadow>();
    shadow->effectColor = Color(0.f, 0.f, 0.f, 0.55f);
    shadow->effectDistance = {0.f, -8.f};
    w.panel->AddComponent<RectMask2D>();

    // 0: the scroll track, with a thumb that follows the rows.
    Image* track = DC::CreatePanel(w.panel, "Scroll Track", Color(1.f, 1.f, 1.f, 0.08f), 3.f);
    DC::Place(track->gameObject(), kTopRight, kTopRight, {-8.f, -(kListHeader + 6.f)}, {6.f, kListSize.y - kListHeader - 20.f});
    track->SetRaycastTarget(false);
    Image* thumb = DC::CreatePanel(track->gameObject(), "Scroll Thumb", Color(kCyan.r, kCyan.g, kCyan.b, 0.8f), 3.f);
    DC::Place(thumb->gameObject(), {0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {6.f, 120.f});
    thumb->SetRaycastTarget(false);

    // 1: the words, three to a row.
    GameObject* words = DC::CreateUIObject("Words", w.panel);
    RectTransform* wordsRt = words->GetComponent<RectTransform>();
    wordsRt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    wordsRt->SetPivot({0.5f, 1.f});
    wordsRt->SetSizeDelta({0.f, 0.f});
    wordsRt->SetAnchoredPosition({0.f, 0.f});
    words->AddComponent<GridLayoutGroup>([](GridLayoutGroup& g) {
        g.cellSize = kWordCell;
        g.spacing = {kWordGap, kWordGap};
        g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        g.constraintCount = kWordColumns;
        g.padding = {22.f, 30.f, kListHeader + 4.f, 18.f};
    });
    words->AddComponent<ContentSizeFitter>(
        [](ContentSizeFitter& f) { f.verticalFit = ContentSizeFitter::FitMode::PreferredSize; });
    ScrollRect* scroll = w.panel->AddComponent<ScrollRect>([&](ScrollRect& s) {
        s.content = wordsRt;
        s.horizontal = false;
        s.movementType = ScrollRect::MovementType::Elastic;
    });
    Ref<RectTransform> thumbRt = thumb->rectTransform();
    const float travel = kListSize.y - kListHeader - 20.f - 120.f;
    scroll->onValueChanged.AddListener([thumbRt, travel](Vector2 pos) {
        if (RectTransform* t = thumbRt.get()) t->SetAnchoredPosition({0.f, -travel * (1.f - Mathf::Clamp01(pos.y))});
    });

    // 2: the header over the rows.
    Image* header = DC::CreatePanel(w.panel, "Word List Header", Color(0.05f, 0.06f, 0.11f, 1.f), 18.f);
    DC::Place(header->gameObject(), kTopLeft, kTopLeft, {0.f, 0.f}, {kListSize.x, kListHeader});
    GameObject* h = header->gameObject();
    Image* edge = DC::CreatePanel(h, "Edge", kCyan, 3.f);
    DC::Place(edge->gameObject(), kTopLeft, kTopLeft, {16.f, -10.f}, {kListSize.x - 32.f, 5.f});
    Label(h, "Word List Title", "PICK A WORD", 26, kLeftAlign, kTopLeft, kTopLeft, {22.f, -20.f}, {300.f, 34.f}, true,
          Color::white);
    Label(h, "Word List Line", "Tap a word to hear it", 15, kLeftAlign, kTopLeft, kTopLeft, {22.f, -52.f}, {300.f, 22.f},
          false, kMuted);
    w.close = MakeButton(h, "Word List Close", "X", kTopRight, {-16.f, -18.f}, {48.f, 48.f}, kCardLight, 22);
    w.close->GetComponent<RectTransform>()->SetPivot({1.f, 1.f});
    w.panel->SetActive(false);
    return w;
}

// One word of the list: a pill whose first child is its text.
GameObject* WordButtonTemplate(GameObject* root) {
    Button* b = DC::CreateButton(root, "Word Button", "WORD", kCardLight, 12.f);
    if (Text* t = b->gameObject()->GetComponentInChildren<Text>(true)) {
        t->SetFontSize(17);
        t->SetColor(Color::white);
    }
    Image* edge = DC::CreatePanel(b->gameObject(), "Word Edge", Color(kCyan.r, kCyan.g, kCyan.b, 0.55f), 2.f);
    DC::Place(edge->gameObject(), kBottom, kBottom, {0.f, 5.f}, {kWordCell.x - 40.f, 3.f});
    edge->SetRaycastTarget(false);
    b->gameObject()->SetActive(false);
    return b->gameObject();
}

// ---- the card -------------------------------------------------------------------------------------

struct Card {
    std::array<Button*, 3> slots{};
    std::array<Text*, 3> labels{};
    Slider* pitch = nullptr;
    Text* pitchValue = nullptr;
    Button* play = nullptr;
    Button* done = nullptr;
};

std::string PitchText(float pitch) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2fx", static_cast<double>(pitch));
    return buf;
}

void Slots(GameObject* c, Card& card) {
    constexpr float kTop = -124.f;
    for (int i = 0; i < 3; ++i) {
        const float y = kTop - static_cast<float>(i) * (kSlotSize.y + 12.f);
        Button* b = DC::CreateButton(c, "Slot " + std::to_string(i + 1), "", QuoteMaker::kSlotColour, 16.f);
        DC::Place(b->gameObject(), kTopLeft, kTopLeft, {24.f, y}, kSlotSize);
        GameObject* s = b->gameObject();
        // The word comes first among the children: it is the slot's label.
        card.labels[static_cast<std::size_t>(i)] =
            Label(s, "Slot Word", "", 30, kLeftAlign, kLeft, kLeft, {86.f, 0.f}, {260.f, 50.f}, true, Color::white);
        Image* badge = DC::CreatePanel(s, "Slot Badge", kGold, 22.f);
        DC::Place(badge->gameObject(), kLeft, kLeft, {16.f, 0.f}, {50.f, 50.f});
        badge->SetRaycastTarget(false);
        Label(badge->gameObject(), "Slot Number", std::to_string(i + 1), 26, kCentreAlign, kCentre, kCentre, {},
              {50.f, 50.f}, true, kInk);
        Label(s, "Slot Hint", "CHANGE  >", 15, kRightAlign, kRight, kRight, {-18.f, 0.f}, {120.f, 30.f}, true, kMuted);
        card.slots[static_cast<std::size_t>(i)] = b;
    }
}

void PitchRow(GameObject* c, Card& card) {
    constexpr float kY = -388.f;
    Label(c, "Pitch Heading", "VOICE PITCH", 17, kLeftAlign, kTopLeft, kTopLeft, {26.f, kY}, {220.f, 26.f}, true, kMuted);
    card.pitchValue =
        Label(c, "Pitch Value", PitchText(1.f), 20, kRightAlign, kTopRight, kTopRight, {-26.f, kY}, {140.f, 26.f}, true, kGold);
    Label(c, "Pitch Low", "DEEP", 14, kLeftAlign, kTopLeft, kTopLeft, {26.f, kY - 68.f}, {80.f, 22.f}, false, kMuted);
    Label(c, "Pitch High", "SQUEAKY", 14, kRightAlign, kTopRight, kTopRight, {-26.f, kY - 68.f}, {120.f, 22.f}, false,
          kMuted);
    card.pitch = DC::CreateSlider(c, "Pitch Slider", kGold);
    DC::Place(card.pitch->gameObject(), kTopLeft, kTopLeft, {24.f, kY - 28.f}, {kSlotSize.x, 40.f});
    card.pitch->minValue = 0.5f;
    card.pitch->maxValue = 2.f;
    card.pitch->SetValueWithoutNotify(1.f);
}

Card BuildCard(GameObject* root) {
    Card card;
    Image* side = DC::CreatePanel(root, "Voice Card", kCard, 18.f);
    DC::Place(side->gameObject(), kLeft, kLeft, {24.f, 0.f}, kCardSize);
    GameObject* c = side->gameObject();
    Image* edge = DC::CreatePanel(c, "Edge", kCyan, 3.f);
    DC::Place(edge->gameObject(), kTopLeft, kTopLeft, {14.f, -10.f}, {kCardSize.x - 28.f, 5.f});
    Icon(c, "Voice Icon", SpeakerIcon(), kGold, kTopLeft, {50.f, -50.f}, 46.f);
    Label(c, "Voice Title", "VOICE LINE", 38, kLeftAlign, kTopLeft, kTopLeft, {82.f, -22.f}, {360.f, 50.f}, true, kGold);
    Label(c, "Voice Line", "Three words your Vrel shouts in the match", 16, kLeftAlign, kTopLeft, kTopLeft,
          {26.f, -82.f}, {420.f, 26.f}, false, kMuted);
    Slots(c, card);
    PitchRow(c, card);
    card.play = MakeButton(c, "Play Line", "", kBottomLeft, {24.f, 94.f}, {kSlotSize.x, 62.f}, kCyan, 24, kInk);
    card.play->GetComponent<RectTransform>()->SetPivot({0.f, 0.f});
    Icon(card.play->gameObject(), "Play Icon", PlayIcon(), kInk, kLeft, {130.f, 0.f}, 30.f);
    Label(card.play->gameObject(), "Play Label", "PLAY LINE", 24, kCentreAlign, kCentre, kCentre, {16.f, 0.f},
          {220.f, 40.f}, true, kInk)
        ->GetComponent<Shadow>()
        ->SetEnabled(false);
    card.done = MakeButton(c, "Voice Done", "DONE", kBottomLeft, {24.f, 22.f}, {kSlotSize.x, 62.f}, kGold, 26, kInk);
    card.done->GetComponent<RectTransform>()->SetPivot({0.f, 0.f});
    return card;
}

// ---- the door and the wiring ----------------------------------------------------------------------

// The menu's sound of a panel opening or closing.
void Swoosh(MPMenuUI* m) {
    if (AudioSource* a = m ? m->aud.get() : nullptr; a && m->swoosh) a->PlayOneShot(m->swoosh);
}

// The door sits beside the nickname field on the basic panel.
Button* BuildDoor(GameObject* basic) {
    Button* door = MakeButton(basic, "Voice Line", "", kTopLeft, {366.f, -126.f}, {170.f, 52.f}, kCardLight, 18);
    door->GetComponent<RectTransform>()->SetPivot({0.f, 1.f});
    Icon(door->gameObject(), "Door Icon", SpeakerIcon(), kCyan, kLeft, {28.f, 0.f}, 30.f);
    Label(door->gameObject(), "Door Label", "VOICE LINE", 17, kLeftAlign, kLeft, kLeft, {52.f, 0.f}, {112.f, 40.f}, true,
          Color::white);
    return door;
}

}  // namespace

VoicePanel BuildVoicePanel(const Panels& p, MPMenuUI* menu) {
    VoicePanel v;
    // Built while off: the maker finds its word list and its source when it first wakes.
    GameObject* root = DC::CreateUIObject("Voice Panel", p.canvas);
    DC::Fill(root);
    root->SetActive(false);
    GameObject* layer = DC::CreateUIObject("Word List Layer", root);
    DC::Fill(layer);
    const WordList list = BuildWordList(layer);
    const Card card = BuildCard(root);
    GameObject* templ = WordButtonTemplate(root);
    root->AddComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.spatialBlend = 0.f;
    });
    QuoteMaker* maker = root->AddComponent<QuoteMaker>([&](QuoteMaker& m) {
        m.wordButton = templ;
        for (std::size_t i = 0; i < 3; ++i) m.wordButtons[i] = card.labels[i];
        m.pitchSlider = card.pitch;
    });

    // A slot marks itself and opens the list; the list's close button and DONE put it away.
    Ref<GameObject> listRef = list.panel;
    for (int i = 0; i < 3; ++i) {
        Button* slot = card.slots[static_cast<std::size_t>(i)];
        slot->onClick.AddPersistentListener(maker, "OpenWordList", i);
        slot->onClick.AddListener([listRef] {
            if (GameObject* l = listRef.get()) l->SetActive(true);
        });
    }
    list.close->onClick.AddListener([listRef] {
        if (GameObject* l = listRef.get()) l->SetActive(false);
    });
    card.pitch->onValueChanged.AddPersistentListener(maker, "SetPitch");
    Ref<Text> value = card.pitchValue;
    card.pitch->onValueChanged.AddListener([value](float pitch) {
        if (Text* t = value.get()) t->SetText(PitchText(pitch));
    });
    card.play->onClick.AddPersistentListener(maker, "PlayMyQuote");

    // The door swaps the basic panel for this one; DONE swaps them back.
    GameObject* basic = p.canvas->transform()->Find("Basic") ? p.canvas->transform()->Find("Basic")->gameObject() : p.canvas;
    v.door = BuildDoor(basic);
    Ref<GameObject> rootRef = root;
    Ref<MPMenuUI> menuRef = menu;
    Ref<Slider> pitchRef = card.pitch;
    v.door->onClick.AddPersistentListener(menu, "ShowBasicMenu", false);
    v.door->onClick.AddListener([rootRef, menuRef, value, pitchRef] {
        if (GameObject* r = rootRef.get()) r->SetActive(true);
        if (Text* t = value.get(); t && pitchRef) t->SetText(PitchText(pitchRef->value()));
        Swoosh(menuRef.get());
    });
    card.done->onClick.AddPersistentListener(menu, "ShowBasicMenu", true);
    card.done->onClick.AddListener([rootRef, listRef, menuRef] {
        if (GameObject* l = listRef.get()) l->SetActive(false);
        if (GameObject* r = rootRef.get()) r->SetActive(false);
        Swoosh(menuRef.get());
    });

    v.panel = root;
    v.maker = maker;
    v.wordList = list.panel;
    v.slots = card.slots;
    v.pitch = card.pitch;
    v.play = card.play;
    v.done = card.done;
    return v;
}

}  // namespace LobbyScene
