/*
 * Builds a column of tap buttons for either HUD class, each stored in one of the HUD's own fields
 * and wired to one of its methods. Build makes the column, then calls ContextButton once per
 * action; that helper assembles the face, key mark and label, connects the tap through OnClick and
 * hands the object back hidden. Code that holds the HUD's fields can then show a button by
 * activating it.
 */
#include "content/hud/HudContextButtons.h"

#include <string>

#include "content/hud/DriveButtonCaption.h"
#include "content/hud/HudKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"

namespace HudContextButtons {
namespace {

using DC = DefaultControls;
using namespace HudKit;

constexpr Color kDeepGlass{0.03f, 0.04f, 0.07f, 0.86f};

// The listener outlives this call, so it holds a Ref and looks the HUD up again at each tap; once
// the Ref yields null, a tap does nothing.
template <class Hud, class F>
void OnClick(Button* b, Hud& ui, F f) {
    b->onClick.AddListener([self = Ref<Hud>(&ui), f] {
        if (Hud* u = self.get()) f(*u);
    });
}

// Callers spell out ContextButton<Hud> because Hud cannot be deduced from a lambda passed as
// `act`; with it fixed, a lambda without captures converts to the function pointer. A null `act`
// leaves the button without a listener.
template <class Hud>
GameObject* ContextButton(GameObject* column, Hud& ui, const std::string& name, const std::string& label,
                          void (*act)(Hud&)) {
    Button* b = DC::CreateButton(column, name, "", kDeepGlass, 26.f);
    DC::Place(b->gameObject(), kRight, kRight, {}, {184.f, 52.f});
    GameObject* go = b->gameObject();
    Image* key = DC::CreatePanel(go, "Key", Color(1.f, 1.f, 1.f, 0.92f), 8.f);
    key->SetRaycastTarget(false);
    DC::Place(key->gameObject(), kLeft, kCentre, {30.f, 0.f}, {30.f, 30.f});
    Label(key->gameObject(), "Letter", "F", 17, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {30.f, 30.f}, true,
          Color(0.08f, 0.1f, 0.14f, 1.f));
    // The key mark spans x 15 to 45, so the text starts 11 units after it. DriveButtonCaption's
    // setup below finds this child by the name "Label".
    Label(go, "Label", label, 19, TextAnchor::MiddleLeft, kLeft, kLeft, {56.f, 0.f}, {120.f, 30.f}, true);
    if (act) OnClick(b, ui, act);
    go->SetActive(false);
    return go;
}

}  // namespace

template <class Hud>
GameObject* Build(GameObject* hud, Hud& ui, Vector2 at) {
    GameObject* column = DC::CreateUIObject("Context Buttons", hud);
    DC::Place(column, kBottomRight, kBottomRight, at, {184.f, 300.f});
    // The layout only positions the buttons; with control and expansion off, each keeps its own
    // 184 × 52. Five shown at once fill the column exactly: 5 × 52 + 4 × 10 = 300.
    column->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.spacing = 10.f;
        g.childAlignment = TextAnchor::LowerRight;
        g.childForceExpandWidth = false;
        g.childForceExpandHeight = false;
        g.childControlWidth = false;
        g.childControlHeight = false;
    });
    // Listed top to bottom; the layout stacks the shown ones from the bottom up.
    ui.interactBtn = ContextButton<Hud>(column, ui, "Interact", "USE", [](Hud& u) { u.Interact(); });
    // Decided at compile time: for a HUD class without this field the block is dropped, so that
    // class needs no BuyProperty either.
    if constexpr (requires { ui.garageBtn; }) {
        ui.garageBtn = ContextButton<Hud>(column, ui, "Garage", "GARAGE", [](Hud& u) { u.BuyProperty(); });
    }
    ui.doorBtn = ContextButton<Hud>(column, ui, "Door", "OPEN", [](Hud& u) { u.OpenDoor(); });
    ui.grabBtn = ContextButton<Hud>(column, ui, "Grab", "GRAB", [](Hud& u) { u.GrabStuff(); });
    ui.ammoButton = ContextButton<Hud>(column, ui, "Ammo", "AMMO", [](Hud& u) { u.BuyAmmo(); });
    ui.weaponBuyButton = ContextButton<Hud>(column, ui, "Weapon", "BUY", [](Hud& u) { u.BuyTryWeapon(true); });
    // The weapon button's first child is its "try" half: a tap on it asks for the trial's
    // video instead of buying.
    GameObject* weapon = ui.weaponBuyButton.get();
    Image* tryTag = DC::CreatePanel(weapon, "Try", kGold, 12.f);
    OnClick(tryTag->gameObject()->AddComponent<Button>(), ui, [](Hud& u) { u.BuyTryWeapon(false); });
    DC::Place(tryTag->gameObject(), kRight, kCentre, {-34.f, 0.f}, {52.f, 24.f});
    // The tag is made after the key mark and label, so it has to be moved ahead of them to become
    // the first child.
    tryTag->transform()->SetAsFirstSibling();
    Label(tryTag->gameObject(), "Label", "TRY", 13, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {52.f, 24.f}, true,
          Color(0.1f, 0.08f, 0.02f, 1.f));
    ui.moneyButton = ContextButton<Hud>(column, ui, "Money Pickup", "PICK UP", [](Hud& u) { u.CollectMoney(); });
    GameObject* drive = ContextButton<Hud>(column, ui, "Drive", "ENTER", [](Hud& u) { u.EnterExitCar(); });
    ui.driveButton = drive;
    drive->AddComponent<DriveButtonCaption>([drive](DriveButtonCaption& c) {
        c.caption = drive->transform()->Find("Label")->GetComponent<Text>();
    });
    return column;
}

// The template's body is visible only here, so each HUD class that uses Build needs its own
// instantiation.
template GameObject* Build(GameObject*, UIManager&, Vector2);
template GameObject* Build(GameObject*, MPUIManager&, Vector2);

}  // namespace HudContextButtons
