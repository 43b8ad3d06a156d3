/*
 * Registers three preview scenes that build the demo field first and then put their subject over
 * it. Register boils the launch options down to one flag, which decides whether the controls scene
 * also gets scripted thumbs. The two advert scenes share one builder and differ in the ad's kind
 * and length. The reward preview registers its own scenes from here too.
 */
#include "content/previews/PreviewScenes.h"

#include "content/DemoScene.h"
#include "content/previews/AdPreview.h"
#include "content/previews/AdRewardPreview.h"
#include "content/previews/DemoThumbs.h"
#include "engine/app/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/joystick/OnScreenButton.h"
#include "platform/joystick/OnScreenControls.h"
#include "platform/joystick/OnScreenStick.h"

namespace PreviewScenes {
namespace {

constexpr Color kFire{0.93f, 0.27f, 0.24f, 0.85f};
constexpr Color kJump{0.24f, 0.56f, 1.f, 0.8f};
constexpr Color kCrouch{0.10f, 0.12f, 0.18f, 0.7f};

}  // namespace

void BuildControls(bool scriptedThumbs) {
    DemoScene::Build();
    GameObject* hud = DefaultControls::CreateCanvas("HUD", {1280.f, 720.f});
    OnScreenStick* move = OnScreenControls::CreateStick(hud, "Move Stick", {0, 0}, {20, 20},
                                                        {380, 360}, 220, "Horizontal", "Vertical");
    // This stick feeds its own pair of axes, so looking and moving can be held at the same time
    // without overwriting each other.
    OnScreenStick* look = OnScreenControls::CreateStick(
        hud, "Look Stick", {1, 0}, {-250, 20}, {330, 320}, 190, "Horizontal2", "Vertical2");
    OnScreenButton* fire =
        OnScreenControls::CreateButton(hud, "Fire Button", "FIRE", "Fire1", {1, 0}, {-120, 300}, 128, kFire);
    OnScreenControls::CreateButton(hud, "Jump Button", "JUMP", "Jump", {1, 0}, {-110, 120}, 112, kJump);
    OnScreenControls::CreateButton(hud, "Crouch Button", "CROUCH", "Crouch", {1, 0}, {-250, 420},
                                   92, kCrouch);
    hud->AddComponent<AdPreview>([](AdPreview& p) {
        p.fullScreen = false;
        p.banner = BannerPosition::Top;
    });
    if (!scriptedThumbs) return;
    // The captures refer to locals of this function, so the set-up callback must run before
    // AddComponent returns and must not be stored.
    hud->AddComponent<DemoThumbs>([&](DemoThumbs& t) {
        t.leftStick = move->background;
        t.rightStick = look->background;
        t.fireButton = Ref<RectTransform>(fire->GetComponent<RectTransform>());
    });
}

void BuildAdvert(bool rewarded) {
    DemoScene::Build();
    GameObject::Create("Advert Preview")->AddComponent<AdPreview>([&](AdPreview& p) {
        // Both fields hang on the same flag: true gives a rewarded video of 15 seconds, false an
        // interstitial of 5.
        p.kind = rewarded ? AdKind::RewardedVideo : AdKind::Interstitial;
        p.seconds = rewarded ? 15.f : 5.f;
    });
}

void Register(const AppOptions& options) {
    // Stills get scripted thumbs; a person at the window uses their own.
    const bool still = options.headless || !options.screenshot.empty();
    // The flag is captured by value, so the stored builder does not depend on the options object
    // staying alive.
    SceneManager::RegisterScene(kControlsIndex, kControlsName, [still] { BuildControls(still); });
    SceneManager::RegisterScene(kAdvertIndex, kAdvertName, [] { BuildAdvert(true); });
    SceneManager::RegisterScene(kInterstitialIndex, kInterstitialName, [] { BuildAdvert(false); });
    AdRewardPreview::Register();
}

}  // namespace PreviewScenes
