/*
 * Builds the lobby's object tree from the pieces declared in LobbyParts.h and connects them in two
 * ways: component fields are filled inside the AddComponent initialisers, and most buttons are
 * bound to component methods by name. BuildLobby runs the sequence of stage, panels, loadout,
 * windows, components and wiring, and activates the menu object last. The part structs are bundles
 * of raw pointers local to that call, so listeners that run later capture Ref handles or copies
 * instead. Register hands the scene's builder to SceneManager along with the preview scenes.
 */
#include "content/online/LobbyScene.h"

// Puts scene 10 together: the stage, the menu object with its panels, and the wiring of
// every field and button to MPMenuUI, TreeOptimizer and RegionManager.

#include <string>
#include <vector>

#include "content/online/LobbyParts.h"
#include "content/sound/SoundLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "online/interface/CharacterCustomiser.h"
#include "online/interface/MPMenuUI.h"
#include "online/interface/TreeOptimizer.h"
#include "online/match/RegionManager.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"

namespace LobbyScene {
namespace {

constexpr float kCamDist = 0.06f;   // metres of hand-held sway
constexpr float kCamSpeed = 0.7f;
constexpr float kTurnSpeed = 12.f;

// The lobby's rigs are read for their data only; the details panel shows a rig's object
// name, so each takes its gun's name ("SMG_Rig" reads "SMG").
std::vector<MPWeapon*> GunsOf(GameObject* rig) {
    // Stays index-aligned with s->Guns, because the loadout's tiles are addressed by weapon id: a
    // null entry is pushed as null before the check skips it. Without a rig, or without an
    // MPShooter under it, the list is empty.
    std::vector<MPWeapon*> guns;
    if (const MPShooter* s = rig ? rig->GetComponentInChildren<MPShooter>(true) : nullptr) {
        for (const Ref<MPWeapon>& w : s->Guns) {
            MPWeapon* gun = w.get();
            guns.push_back(gun);
            if (!gun) continue;
            std::string name = gun->gameObject()->name();
            // Cuts the suffix only at the very end: in "SMG_Rig" rfind gives 3, and 3 + 4 equals
            // the length 7, so "SMG" is left. A name with "_Rig" in the middle keeps it.
            if (const auto cut = name.rfind("_Rig"); cut != std::string::npos && cut + 4 == name.size()) name.resize(cut);
            gun->gameObject()->SetName(name);
        }
    }
    return guns;
}

// The method is named by a string, so the compiler won't catch a misspelling or a rename in
// MPMenuUI. The argument travels as std::any, which remembers its exact type; callers therefore
// cast size_t indices and Viewpoint values to int first. A null button is skipped.
void Bind(Button* b, MPMenuUI* menu, const char* method, std::any arg = {}) {
    if (b) b->onClick.AddPersistentListener(menu, method, std::move(arg));
}

// Bind tolerates null buttons, but privateSwitch, chest, errorOk, name and the region button are
// dereferenced directly, so the builders must have supplied them.
void WirePanels(MPMenuUI* menu, RegionManager* regions, const Panels& p, const Windows& w) {
    // The position in p.maps is the map id that SelectMap receives, so the vector's order matters.
    for (std::size_t i = 0; i < p.maps.size(); ++i) Bind(p.maps[i], menu, "SelectMap", static_cast<int>(i));
    Bind(p.ffa, menu, "SelectGameMode", 1);
    Bind(p.tdm, menu, "SelectGameMode", 2);
    Bind(p.play, menu, "JoinRoomRandom");
    Bind(p.randomMap, menu, "JoinRandomMap");
    Bind(p.privateMatch, menu, "ShowPrivateMatchOptions");
    p.privateSwitch->onValueChanged.AddPersistentListener(menu, "SetPrivateRoomFlag");
    Bind(p.createPrivate, menu, "CreatePrivateRoom");
    Bind(p.join, menu, "JoinPrivateRoom");
    Bind(p.back, menu, "GoToMainMenu");
    Bind(p.customise, menu, "OpenMorvi", true);
    Bind(p.customiseDone, menu, "OpenMorvi", false);
    for (const auto& [button, view] : p.viewButtons) Bind(button, menu, "SetCamtarget", view);
    // The chest door does what a tap on the chest does.
    Bind(p.chest, menu, "SetCamtarget", static_cast<int>(kChestView));
    Bind(p.chest, menu, "ShowBasicMenu", false);
    Ref<MPMenuUI> ref = menu;
    // The menu is looked up through the Ref at click time, since the listener may be called long
    // after this function has returned.
    p.chest->onClick.AddListener([ref] {
        if (MPMenuUI* m = ref.get(); m && m->anim) m->anim->SetBool("ShowChest", true);
    });
    Bind(p.chestBack, menu, "CloseMorviChest");
    Bind(w.reconnect, menu, "TryReconnecting");
    w.region->onClick.AddPersistentListener(regions, "ToggleRegions");
    Ref<GameObject> error = w.error;
    w.errorOk->onClick.AddListener([error] {
        if (GameObject* e = error.get()) e->SetActive(false);
    });
    // The edited string is ignored: SetLumoName takes no argument, and the menu holds this same
    // input field as namefield.
    p.name->onEndEdit.AddListener([ref](const std::string&) {
        if (MPMenuUI* m = ref.get()) m->SetLumoName();
    });
}

void WireLoadout(MPMenuUI* menu, const Loadout& l) {
    Ref<MPMenuUI> ref = menu;
    // Tiles and classes are copied here and captured by value, because l refers to a local of
    // BuildLobby that is gone when a slot is pressed.
    std::vector<Ref<Transform>> tiles(l.tiles.begin(), l.tiles.end());
    const std::vector<int> classes = l.tileClass;
    Bind(l.back, menu, "OpenLoadout", false);
    Bind(l.back, menu, "SetCamtarget", static_cast<int>(kMainView));
    for (int s = 0; s < 3; ++s) {
        Bind(l.slots[s], menu, "UpdateRIng", s);
        l.slots[s]->onClick.AddListener([tiles, classes, s] { ShowSlotTiles(tiles, classes, s); });
    }
    constexpr const char* kPick[3] = {"SelectPrimaryWeapon", "SelectSecondaryWeapon", "SelectGrenadeWeapon"};
    for (std::size_t id = 0; id < l.tileButtons.size(); ++id) {
        // The tile's class doubles as the index into kPick: a tile of class 1 calls
        // SelectSecondaryWeapon with its weapon id, while -1 gets no binding. tileClass must be at
        // least as long as tileButtons.
        const int slot = l.tileClass[id];
        if (slot >= 0) Bind(l.tileButtons[id], menu, kPick[slot], static_cast<int>(id));
    }
    // An available gun is equipped; a locked one is rented through the video first.
    Bind(l.selectButton, menu, "OnGunSelectButton");
}

// The door into the loadout opens it on the primary slot, the camera stepping aside.
void WireLoadoutDoor(MPMenuUI* menu, Button* door, const Loadout& l) {
    Bind(door, menu, "OpenLoadout", true);
    Bind(door, menu, "UpdateRIng", 0);
    Bind(door, menu, "SetCamtarget", static_cast<int>(kLoadoutView));
    std::vector<Ref<Transform>> tiles(l.tiles.begin(), l.tiles.end());
    const std::vector<int> classes = l.tileClass;
    // Together with UpdateRIng(0) this repeats what pressing slot 0 does, so the ring and the tile
    // grid start on the same slot.
    door->onClick.AddListener([tiles, classes] { ShowSlotTiles(tiles, classes, 0); });
}

}  // namespace

Built BuildLobby() {
    LayerMask::SetLayerName(kVrelLayer, kVrelLayerName);
    const Stage stage = BuildStage();

    // The menu object is filled while off, so its components all exist when they wake: the
    // menu takes its animator, source and rental list, the rental list its menu.
    GameObject* menuObject = GameObject::Create(kMenuObject);
    menuObject->SetActive(false);
    const Panels panels = BuildPanels(menuObject);  // child 0: the main canvas
    const Loadout loadout = BuildLoadout(menuObject, GunsOf(stage.rig));
    const Windows windows = BuildWindows(menuObject);

    menuObject->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(PanelAnimator()); });
    menuObject->AddComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.spatialBlend = 0.f;
    });
    MPMenuUI* menu = menuObject->AddComponent<MPMenuUI>([&](MPMenuUI& m) {
        m.namefield = panels.name;
        m.privateRoomName = panels.code;
        m.disconnectWIndow = windows.disconnect;
        m.errorWindow = windows.error;
        m.privateMatch = panels.privateMatch->gameObject();
        m.connectingTxt = windows.connecting;
        m.primaryGunImg = loadout.slotPictures[0];
        m.secondaryGunImg = loadout.slotPictures[1];
        m.grenadeImg = loadout.slotPictures[2];
        m.mapRing = panels.mapRing;
        m.leVrel = stage.vrel;
        m.myCamera = stage.camera;
        // Order is kept because SetCamtarget is bound with Viewpoint values, which index this
        // list.
        for (Transform* v : stage.viewpoints) m.camtargets.emplace_back(v);
        m.camRoot = stage.camera->GetChild(0);
        m.swoosh = SoundLibrary::Get("woosh");
        m.rays = stage.rays;
        m.pingTxt = windows.ping;
        m.camdist = kCamDist;
        m.camSpeed = kCamSpeed;
        m.rotatespeed = kTurnSpeed;
        // A mask has one bit per layer: 1 << 20 is 1048576, which selects the turntable's layer
        // alone.
        m.vrelmask = LayerMask(1 << kVrelLayer);
        m.gunDetails = loadout.details;
        m.gunSelect = loadout.select;
        for (Text* t : loadout.texts) m.gunTexts.emplace_back(t);
        m.gunRing = loadout.gunRing;
        m.viewRing = loadout.viewRing;
        m.mode_selection_frame = panels.modeFrame;
        m.serverLoadingBar = windows.serverBar;
        m.joinProg = windows.joinProg;
    });
    menuObject->AddComponent<TreeOptimizer>([&](TreeOptimizer& t) {
        for (Transform* tile : loadout.tiles) t.trees.emplace_back(tile);
        t.temp = stage.rig;
        t.Laalpatti = loadout.label;
    });
    RegionManager* regions = menuObject->AddComponent<RegionManager>([&](RegionManager& r) {
        r.regions = windows.regionNames;
        r.dropDown = windows.region->transform();
    });
    // Set after the initialiser because the builder needs the finished menu pointer; it must still
    // precede BuildChestPanel, which takes the customiser, and the activation below.
    menu->playerMaker = BuildCustomisePanel(menuObject, stage, menu);
    BuildChestPanel(menuObject, menu->playerMaker.get(), menu);
    WirePanels(menu, regions, panels, windows);
    WireLoadout(menu, loadout);
    WireLoadoutDoor(menu, panels.loadout, loadout);
    BuildVoicePanel(panels, menu);
    menuObject->SetActive(true);
    // The label is the same object TreeOptimizer received above, returned so that a caller can
    // reach the countdown template.
    return {menuObject, loadout.label};
}

namespace {
// Drops BuildLobby's result, giving RegisterScene a builder that returns nothing, like the preview
// builders.
void Build() { BuildLobby(); }
}  // namespace

void Register() {
    SceneManager::RegisterScene(kBuildIndex, kName, &Build);
    RegisterPreviews();
    RegisterVoicePreviews();
    RegisterChestPreview();
}

}  // namespace LobbyScene
