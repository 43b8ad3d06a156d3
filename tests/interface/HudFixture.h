/*
 * Assembles a HUD in code on top of the director's world, so that tests can drive a UIManager and
 * read back what it did. A derived fixture calls BuildHud once, which makes the canvas and
 * animator first and then fills the UIManager's fields from its setup callback. Rect, Label and
 * Picture hang new widgets under hud, so they can be used only after BuildHud has created it.
 * Tests then look at widgets through ui or Find, and at animator parameters through Triggered.
 */
#pragma once

// A small world with the HUD: the director's world, a bank, and an overlay canvas carrying
// the HUD animator (every parameter the HUD sets, the notification layer at 11) and a
// UIManager wired to a handful of widgets.

#include <memory>
#include <string>

#include "director/Bank.h"
#include "director/DirectorFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

class HudFixture : public DirectorFixture {
protected:
    static std::shared_ptr<AnimatorController> HudController() {
        auto c = std::make_shared<AnimatorController>("HUD");
        for (const char* t : {"CrossHit", "AT", "ShowMsg", "Flash", "Hurt", "Notif"}) c->AddTrigger(t);
        for (const char* b : {"ShowFps", "Pause", "ShowDLG", "MS", "GameOver", "ShowMob"}) c->AddBool(b);
        // These fillers take indices 0 to 10, which puts Notification at 11. Adding or removing
        // one would shift it.
        for (int i = 0; i < 11; ++i) c->AddLayer("Layer " + std::to_string(i)).AddState("Idle");
        auto& notification = c->AddLayer("Notification");
        notification.AddState("Idle");
        notification.AddState("NTimer");
        return c;
    }

    GameObject* Rect(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        // Without a parent the widget goes straight onto the canvas. The false keeps its local
        // placement instead of its world one.
        go->transform()->SetParent((parent ? parent : hud)->transform(), false);
        go->AddComponent<RectTransform>();
        return go;
    }
    Text* Label(const std::string& name) { return Rect(name)->AddComponent<Text>(); }
    Image* Picture(const std::string& name, GameObject* parent = nullptr) {
        return Rect(name, parent)->AddComponent<Image>();
    }

    // Builds the world and the HUD; `wire` may set more fields before the HUD's Awake.
    void BuildHud(const std::function<void(UIManager&)>& wire = {}) {
        BuildWorld();
        bank = GameObject::Create("Bank")->AddComponent<Bank>();
        hud = GameObject::Create("HUD");
        hud->AddComponent<Canvas>();
        hud->AddComponent<CanvasGroup>();
        // Unscaled time keeps the HUD animating while the time scale is 0.
        animator = hud->AddComponent<Animator>([](Animator& a) { a.updateMode = AnimatorUpdateMode::UnscaledTime; });
        animator->SetRuntimeAnimatorController(HudController());

        emptyStar = SpriteFactory::Get().Ring(32, 4);
        fullStar = SpriteFactory::Get().Star(32);
        // The ui field is set only once AddComponent returns, so code in this callback, wire
        // included, must go through u. The bank, hud and animator fields are ready by then.
        ui = hud->AddComponent<UIManager>([&](UIManager& u) {
            u.moneyText = Label("Money");
            u.moneyAddedText = Label("Money Added");
            u.taskCompleteTxt = Label("Banner");
            u.actionText = Label("Action");
            u.dlgText = Label("Dialogue");
            u.gameOverTxt = Label("Game Over");
            u.policeStatusTxt = Label("Status");
            u.newsText = Label("News");
            u.fps = Label("FPS");
            u.healthBarImg = Picture("Health");
            u.starFill = Picture("Star Fill");
            for (int i = 0; i < 5; ++i) u.stars.push_back(Picture("Star"));
            // Order matters: the empty star is entry 0 and the full one entry 1.
            u.starSprites = {emptyStar, fullStar};
            for (int i = 0; i < 2; ++i) u.thumbs.push_back(Rect("Thumb")->GetComponent<RectTransform>());
            // These widgets start hidden and are fetched by name below. A name changed in one
            // place only makes Find return null, which crashes where the result is dereferenced,
            // as for Marker and Map.
            for (const char* n : {"Drive", "Money Button", "Weapon", "Ammo", "Grab", "Interact",
                                  "Play Mini-game", "Wanted Notice", "Sleep", "Tutorial", "Map", "Marker"}) {
                GameObject* b = Rect(n);
                b->SetActive(false);
            }
            u.driveButton = Find("Drive");
            u.moneyButton = Find("Money Button");
            u.weaponBuyButton = Find("Weapon");
            u.ammoButton = Find("Ammo");
            u.grabBtn = Find("Grab");
            u.interactBtn = Find("Interact");
            u.PlayMG_Btn = Find("Play Mini-game");
            u.wanted_msg = Find("Wanted Notice");
            u.sleepBtn = Find("Sleep");
            u.Tutorial = Find("Tutorial");
            u.Map = Find("Map");
            u.marker = Find("Marker")->GetComponent<RectTransform>();
            // As a child of Map, the picture is shown and hidden together with it.
            u.mapImage = Rect("Map Picture", Find("Map"))->GetComponent<RectTransform>();
            GameObject* heroes = Rect("Heroes");
            for (int i = 0; i < 3; ++i) {
                GameObject* b = Rect("Hero " + std::to_string(i), heroes);
                Picture("Face", b)->SetColor(Color::grey);
                u.charButtons.push_back(b->transform());
            }
            GameObject* rot = Rect("Minimap Turn");
            u.miniMapRotAnchor = rot->GetComponent<RectTransform>();
            // The picture sits under the turning anchor, so rotating the anchor rotates the
            // picture with it.
            u.miniMap = Rect("Minimap Picture", rot)->GetComponent<RectTransform>();
            GameObject* island = Rect("Island Drawing");
            island->SetActive(false);
            u.islandMap = island;
            u.actionMsgs = {"Ouch!"};
            u.gameOverMsgs = {"Wasted"};
            // Runs last, so a test can replace any of the defaults set above.
            if (wire) wire(u);
        });
    }

    // Searches inactive objects too, since many widgets start hidden. With repeated names such as
    // Star or Thumb it returns the first one met, and null when nothing matches.
    GameObject* Find(const std::string& name) const {
        for (Transform* t : hud->GetComponentsInChildren<Transform>(true)) {
            if (t->gameObject()->name() == name) return t->gameObject();
        }
        return nullptr;
    }

    // One frame with the key pressed, one with it released.
    void PressKey(KeyCode key) {
        InputFeed::Key(key, true);
        Step();
        InputFeed::Key(key, false);
        Step();
    }

    // Reads a trigger as a bool. HudController adds no transitions that would use the trigger up,
    // so it can still be seen after the frame that set it.
    bool Triggered(const char* name) const { return animator->GetBool(name); }

    Bank* bank = nullptr;
    GameObject* hud = nullptr;
    Animator* animator = nullptr;
    UIManager* ui = nullptr;
    std::shared_ptr<Sprite> emptyStar, fullStar;
};
