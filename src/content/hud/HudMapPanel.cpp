/*
 * Builds the full-screen map and the button that opens it, and hands the parts that change later
 * (the panel, the picture, the pin, the arrow and the zoom slider) to the HUD's fields. The
 * picture is one scaled object: the drawing and the world-origin holder are its children, so
 * panning and zooming move everything on it together. Buttons call back into the HUD through a
 * Ref, and the panel starts hidden. The builders are templates, so one body serves both HUD
 * classes.
 */
#include "content/hud/HudMapPanel.h"

// Sections: the pan; the picture and its icons; the controls; the HUD's map button.

#include <string>

#include "content/hud/HudKit.h"
#include "content/hud/MapPicture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/PlaceMarker.h"
#include "interface/Blinker.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"

// Drags the map picture under the finger (the waypoint tap ignores drags).
class MapPan final : public Behaviour, public IDragHandler {
public:
    // The anchored position is in the parent's units, so the delta is divided by the parent's
    // scale and not by the picture's own zoom: with a parent scale of 2, a delta of 30 moves the
    // picture 15 units at any zoom. A zero scale would divide by zero, so such a drag is dropped.
    void OnDrag(PointerEventData& e) override {
        auto* rt = gameObject()->GetComponent<RectTransform>();
        const Transform* parent = transform()->parent();
        if (!rt || !parent) return;
        const Vector3 s = parent->lossyScale();
        if (s.x == 0.f || s.y == 0.f) return;
        rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2(e.delta.x / s.x, e.delta.y / s.y));
    }
};

namespace HudMapPanel {
namespace {

using namespace HudKit;
using DC = DefaultControls;

constexpr Color kPanelGlass{0.03f, 0.05f, 0.09f, 0.82f};
constexpr Color kWaypoint{1.f, 0.82f, 0.2f, 1.f};

template <class Hud, class F>
void OnClick(Button* b, Hud* ui, F f) {
    // The listener keeps a Ref and looks it up at the click, so a HUD that is gone by then gets no
    // call. The generic lambdas passed as f compile for either HUD class.
    b->onClick.AddListener([self = Ref<Hud>(ui), f] {
        if (auto* u = self.get()) f(*u);
    });
}

Button* RoundButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, float size) {
    Button* b = DC::CreateButton(parent, name, "", kPanelGlass, 0.f);
    // The circle replaces the sprite the button was created with; the rim is a Picture, so it
    // takes no touches away from the button.
    b->GetComponent<Image>()->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(b->gameObject(), anchor, kCentre, pos, {size, size});
    Picture(b->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, 0.6f), kCentre, kCentre, {},
            {size, size});
    return b;
}

Image* Bar(GameObject* parent, const char* name, Vector2 size, float angle, Color c = Color::white) {
    // Hides HudKit's Bar for unqualified calls here: this one is a plain stroke, centred in its
    // parent and turned about its own middle.
    Image* bar = DC::CreatePanel(parent, name, c, 2.f);
    bar->SetRaycastTarget(false);
    DC::Place(bar->gameObject(), kCentre, kCentre, {}, size);
    bar->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, angle));
    return bar;
}

// The waypoint pin: a gold head over a point, its tip at the pivot (the tapped spot).
RectTransform* Pin(GameObject* holder) {
    GameObject* pin = DC::CreateUIObject("Waypoint", holder);
    RectTransform* rt = DC::Place(pin, kCentre, {0.5f, 0.f}, {}, {4.f, 6.f});
    // Turned by 180 degrees the triangle points down. Its centre is 1.8 up and it is 3.6 high, so
    // it runs from 0 to 3.6 and its tip touches the pivot. The head, centred at 4.1 with a radius
    // of 1.75, starts at 2.35 and overlaps it. Later pieces are drawn over earlier ones, so the
    // order matters.
    Image* tip = Picture(pin, "Point", SpriteFactory::Get().Triangle(64), kWaypoint, kBottom, kCentre,
                         {0.f, 1.8f}, {2.6f, 3.6f});
    tip->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 180.f));
    Picture(pin, "Head Rim", SpriteFactory::Get().Circle(64), Color(0.1f, 0.08f, 0.02f, 1.f), kBottom, kCentre,
            {0.f, 4.1f}, {4.2f, 4.2f});
    Image* head = Picture(pin, "Head", SpriteFactory::Get().Circle(64), kWaypoint, kBottom, kCentre, {0.f, 4.1f}, {3.5f, 3.5f});
    // The pin flashes red and blue (in game time: it holds still while the map pauses the world).
    for (Image* part : {tip, head}) part->gameObject()->AddComponent<Blinker>();
    Picture(pin, "Eye", SpriteFactory::Get().Circle(64), Color(0.1f, 0.08f, 0.02f, 1.f), kBottom, kCentre,
            {0.f, 4.1f}, {1.3f, 1.3f});
    pin->SetActive(false);
    return rt;
}

// The player's arrow: white, nose up (it turns with the body), on a dark outline.
RectTransform* PlayerArrow(GameObject* holder) {
    // The dark outline is the parent and is what gets returned: turning it turns the arrow and
    // halo too. The white arrow is 1.2 narrower, which leaves a rim of 0.6 on each side.
    Image* back = Picture(holder, "Player", SpriteFactory::Get().Triangle(64), Color(0.02f, 0.04f, 0.08f, 1.f), kCentre,
                          kCentre, {}, {4.6f, 5.6f});
    Picture(back->gameObject(), "Arrow", SpriteFactory::Get().Triangle(64), Color::white, kCentre, kCentre,
            {0.f, -0.1f}, {3.4f, 4.2f});
    Picture(back->gameObject(), "Halo", SpriteFactory::Get().Ring(64, 6), Color(0.3f, 0.75f, 1.f, 0.8f), kCentre,
            kCentre, {}, {9.f, 9.f});
    return back->rectTransform();
}

}  // namespace

Drawing City(std::shared_ptr<Texture2D> ground) {
    const MapPicture::Extent e = MapPicture::kMainlandExtent;
    const float u = MapPicture::kFullMapScale;
    // The size is the extent in metres times the scale: 1000 m gives 428 units. The lambda
    // captures by value because it runs later, when Build lays the drawing. The ground goes first
    // so that the areas lie over it; without a ground only the areas are drawn.
    return {"CITY MAP", {(e.x1 - e.x0) * u, (e.z1 - e.z0) * u}, MapPicture::kSea, [ground, e, u](GameObject* drawing) {
                if (ground) MapPicture::LayGround(drawing, ground, e, u, MapPicture::kFullMapOrigin);
                MapPicture::Lay(drawing, MapPicture::Mainland(), u, MapPicture::kFullMapOrigin);
            }};
}

template <class Hud>
void Build(GameObject* hud, Hud& ui, const Drawing& look) {
    GameObject* map = DC::CreateUIObject("Map", hud);
    DC::Fill(map);
    ui.Map = map;
    Image* sea = DC::CreateImage(map, "Sea", MapPicture::kSea);  // also keeps touches off the HUD below
    DC::Fill(sea->gameObject());

    // The mask clips the enlarged picture to the panel. Title, buttons and zoom card are children
    // of the map instead, made after the window, so they stay unclipped and on top.
    GameObject* window = DC::CreateUIObject("Window", map);
    DC::Fill(window);
    window->AddComponent<RectMask2D>();

    // The picture: anchored from the panel's centre; its world origin sits kFullMapOrigin from
    // its centre, so at zoom 8 the anchored position (2425, -1500) brings the origin to the
    // panel's centre.
    const float u = MapPicture::kFullMapScale;
    Image* picture = DC::CreateImage(window, "Map Picture", look.backing);
    RectTransform* prt = DC::Place(picture->gameObject(), kCentre, kCentre, {2425.f, -1500.f}, look.size);
    // This scale, the start position above and the slider's start value belong together: changing
    // the 8 in one place means changing it in all three.
    picture->transform()->SetLocalScale(Vector3::one * 8.f);
    picture->gameObject()->AddComponent<MapFrame>([&](MapFrame& f) {
        f.unitsPerMetre = u;
        f.origin = MapPicture::kFullMapOrigin;
    });
    picture->gameObject()->AddComponent<PlaceMarker>();
    picture->gameObject()->AddComponent<MapPan>();
    ui.mapImage = prt;
    // Child 0: the drawing. Child 1 (until the island's overlay is put there): the icons.
    GameObject* drawing = DC::CreateUIObject("Drawing", picture->gameObject());
    DC::Place(drawing, kCentre, kCentre, {}, {0.f, 0.f});
    // An empty function would throw when called, so a Drawing without one leaves the picture with
    // its backing only.
    if (look.lay) look.lay(drawing);
    GameObject* holder = DC::CreateUIObject("World", picture->gameObject());
    // The holder has no size and sits at the world origin, so a child's anchored position is its
    // world position times the scale: x = 100 m lands at 42.8.
    DC::Place(holder, kCentre, kCentre, MapPicture::kFullMapOrigin, {0.f, 0.f});
    ui.marker = Pin(holder);
    ui.mapPlayerPos = PlayerArrow(holder);

    // Title and hint, top left.
    Image* title = DC::CreatePanel(map, "Title", kPanelGlass, 18.f);
    title->SetRaycastTarget(false);
    DC::Place(title->gameObject(), kTopLeft, kTopLeft, {20.f, -20.f}, {300.f, 62.f});
    Text* name = Label(title->gameObject(), "Name", look.title, 26, TextAnchor::MiddleLeft, kTopLeft, kTopLeft,
                       {18.f, -6.f}, {260.f, 30.f}, true, kGold);
    Shade(name);
    Label(title->gameObject(), "Hint", "Tap to set a waypoint", 15, TextAnchor::MiddleLeft, kTopLeft, kTopLeft,
          {18.f, -36.f}, {260.f, 20.f}, false, kSoftWhite);

    // Close and recentre, top right.
    Button* close = RoundButton(map, "Close", kTopRight, {-52.f, -52.f}, 64.f);
    // Two strokes at 45 and -45 degrees cross into an X.
    Bar(close->gameObject(), "Bar", {30.f, 6.f}, 45.f);
    Bar(close->gameObject(), "Bar", {30.f, 6.f}, -45.f);
    OnClick(close, &ui, [](auto& m) { m.OpenMap(false); });
    Button* centre = RoundButton(map, "Recentre", kTopRight, {-52.f, -130.f}, 64.f);
    Picture(centre->gameObject(), "Ring", SpriteFactory::Get().Ring(64, 10), Color::white, kCentre, kCentre, {},
            {28.f, 28.f});
    Picture(centre->gameObject(), "Dot", SpriteFactory::Get().Circle(64), Color(0.3f, 0.75f, 1.f, 1.f), kCentre,
            kCentre, {}, {10.f, 10.f});
    for (float a : {0.f, 90.f, 180.f, 270.f}) {
        Image* tick = Bar(centre->gameObject(), "Tick", {4.f, 9.f}, a);
        // Each tick is pushed 18 units along its own turned up axis: 0 degrees gives (0, 18), 90
        // gives (-18, 0). Being 9 long, it runs from 13.5 to 22.5 from the centre and so crosses
        // the ring's outer edge at 14.
        tick->transform()->SetLocalPosition(Quaternion::Euler(0.f, 0.f, a) * Vector3(0.f, 18.f, 0.f));
    }
    OnClick(centre, &ui, [](auto& m) { m.LocatePlayerOnMap(); });

    // Zoom, along the bottom: out on the left, in on the right.
    Image* zoomCard = DC::CreatePanel(map, "Zoom", kPanelGlass, 24.f);
    DC::Place(zoomCard->gameObject(), kBottom, kBottom, {0.f, 20.f}, {460.f, 52.f});
    Slider* zoom = DC::CreateSlider(zoomCard->gameObject(), "Zoom Slider", kGold);
    DC::Place(zoom->gameObject(), kCentre, kCentre, {}, {340.f, 20.f});
    zoom->minValue = 1.f;
    zoom->maxValue = 16.f;
    // Set without notifying, so nothing rescales the picture here; its own scale already starts at
    // 8.
    zoom->SetValueWithoutNotify(8.f);
    ui.mapZSlider = zoom;
    Label(zoomCard->gameObject(), "Out", "-", 30, TextAnchor::MiddleCenter, kLeft, kCentre, {30.f, 2.f}, {30.f, 40.f},
          true);
    Label(zoomCard->gameObject(), "In", "+", 30, TextAnchor::MiddleCenter, kRight, kCentre, {-30.f, 2.f},
          {30.f, 40.f}, true);

    map->SetActive(false);
}

// The template bodies are in this source file, so each HUD class needs its own instantiation here
// or the callers won't link.
template void Build(GameObject*, UIManager&, const Drawing&);
template void Build(GameObject*, MPUIManager&, const Drawing&);

template <class Hud>
void MapButton(GameObject* hud, Hud& ui) {
    Button* b = RoundButton(hud, "Map Button", kTopRight, {-252.f, -112.f}, 52.f);
    // A folded map: three panels, the middle one darker.
    for (int i = 0; i < 3; ++i) {
        Image* fold = DC::CreatePanel(b->gameObject(), "Fold", i == 1 ? Color(0.75f, 0.85f, 0.95f, 1.f) : Color::white,
                                      1.5f);
        fold->SetRaycastTarget(false);
        // The panels sit at x -8, 0 and 8 and are 7 wide, which leaves a gap of 1; the middle one
        // hangs 2 units lower for the folded look.
        DC::Place(fold->gameObject(), kCentre, kCentre, {(i - 1) * 8.f, i == 1 ? -1.f : 1.f}, {7.f, 20.f});
    }
    OnClick(b, &ui, [](auto& m) { m.OpenMap(true); });
}

template void MapButton(GameObject*, UIManager&);

}  // namespace HudMapPanel
