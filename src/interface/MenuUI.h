#pragma once

// The main menu (scene 1): the hero choice and the start of the single-player world, the
// settings screen (quality, resolution, shadows, sound, gyroscope, blood, frame-rate
// readout, slow motion on kills, touch sensitivity), the advertising consent dialog, the
// links, the slowly drifting menu camera and the way into the online mode behind the
// version gate read from remote configuration. Settings live in preference keys and are
// copied into ProgressManager, which the world and the match read.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Animator;
class AudioSource;
class Button;
class GameObject;
class Material;
class RectTransform;
class Slider;
class Text;
class Toggle;
class Transform;

class MenuUI final : public Behaviour {
public:
    // This build's tag, compared with the remote "current_version" and "previous_version".
    static constexpr const char* kVersionTag = "version_3";
    static constexpr int kOnlineMenuScene = 10;

    // The maker's pages the link buttons open. The community page is not here: its address
    // comes from remote configuration ("url_discord") and is opened only when it is https.
    static constexpr const char* kTwitterPage = "https://korvath.example/social/twitter";
    static constexpr const char* kYouTubePage = "https://korvath.example/social/youtube";
    static constexpr const char* kInstagramPage = "https://korvath.example/social/instagram";
    static constexpr const char* kPrivacyPage = "https://korvath.example/privacy";
    static constexpr const char* kStorePage = "https://korvath.example/store";

    static constexpr const char* kConnectingText = "Connecting To Server";
    static constexpr const char* kFailedText =
        "Could not Connect to server.\nMake sure you are connected to the internet!";
    static constexpr const char* kUpdateText = "Please update to the latest version to play multiplayer";

    // The --start-world flag: the first menu of the run plays hero 0 by itself at the end of
    // its start, once per run (the flag is cleared when used).
    static inline ContextLocal<bool> autoStart;

    Ref<Toggle> shadowTGL, fpsToggle, SMKToggle, soundToggle, gyroToggle, bloodToggle;
    Ref<Slider> ResSlider;                // resolution option 0 to 3
    Ref<Slider> senSlider;                // touch sensitivity
    Ref<RectTransform> qualitySelecter;   // the highlight on the chosen quality button
    Ref<GameObject> CharacterScreen;      // the hero choice
    Ref<GameObject> lockedImg, unLockedImg;  // the second hero's pictures
    // Asks for an update; its text is the first child of the first child of its first child.
    Ref<GameObject> updateWindow;
    Ref<GameObject> zuderGta;             // shown while "event_zuder_gta" is on
    Ref<Button> mikeButton;               // the second hero's play button
    Ref<Transform> menuCam;
    Vector3 camPos, camRot;               // the camera's rest pose (local position, Euler)
    Vector3 tPos, tRot;                   // the current drift offsets
    float camShakeIntensity = 1.f;
    float camSpeed = 0.2f;
    float invokeTime = 1.f;               // not used
    Ref<Animator> anim;                   // bools "showConsent" and "ShowSettings"
    std::shared_ptr<Material> skyMat_;   // the sky; its "_Tint" is set to skyClr at start
    Color skyClr = Color::white;
    Ref<AudioSource> menuMusic;
    Ref<Text> binod;                      // the joke label of the third play button
    Ref<GameObject> connectionWindow;
    Ref<Text> connectingTxt;
    int dots = 0;
    std::string discord_url;              // remote "url_discord", read at start

    // ---- hero choice and navigation ----
    void OpenCharSelectionMenu();
    void Play(int characterId);
    void Exit();
    void ShowSettings(bool show);

    // ---- settings ----
    void SetShadows();
    void SetSounds();
    void SetGyro();
    void SetBlood();
    void SetFPS();
    void SetSlowMoKills();
    void ApplyShadows(bool on);
    void ApplySounds(bool on);
    void ApplyGyro(bool on);
    void ApplyBlood(bool on);
    void ApplyFPS(bool on);
    void ApplySlowMoKills(bool on);
    void ApplySensitivity(float value);
    void SetQuality(int id);
    void ApplyResolution(int opt);
    void LoadSettings();

    // The resolution option's size for a base (the screen found at start-up). A base taller
    // than 1080 is first brought to a height of 1080 with the device's shape kept.
    static Vector2 ResolutionFor(int opt, Vector2 base);
    // Quality table: draw-distance multiplier and highlight x of quality id (0 and 0 off it).
    static float DrawDistanceFor(int id);
    static float HighlightXFor(int id);

    // ---- consent ----
    void Click_ShowConsent();
    void Click_GiveConsent(bool consent);

    // ---- links ----
    void OpenTwitter();
    void OpenYT();
    void OpenInstagram();
    void OpenDiscord();
    void OpenPrivacy();
    void OpenPlayStore();

    // ---- online entry and the connection window ----
    void ConnectToLumo();
    void ShowConnectionProgress();
    void AnimateConnectingText();
    void FailedToConnect();
    void HideConnectionWindow();

    // ---- camera drift ----
    void ShakeCam();

    static void Declare(Declarations<MenuUI>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StartAdverts();
    void ApplyEventDecoration();
    void DriftCamera();
    // The update window's text: the first child of the first child of its first child.
    Text* UpdateText() const;
};
