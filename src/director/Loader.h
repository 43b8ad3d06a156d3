#pragma once

// The loading screen every full scene change goes through. StartLoading(index, delay) asks
// for a change to build index `index` after `delay` seconds of game time; the first request
// wins until the arriving scene clears IsLoading. The screen fades in with its music while a
// change is under way, drifts its character picture, shrinks and turns its background and
// spins its icon, and fades out again once the new scene has cleared IsLoading; when the
// music has faded to silence the screen's panel (the loader object's first child) goes off.
//
// States: hidden (panel off) → loading (IsLoading set) → arrived (IsLoading cleared, fading
// out) → hidden. A request while hidden or arrived starts a fresh screen; one while loading
// is dropped.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector3.h"

class AsyncOperation;
class AudioSource;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;

class Loader final : public Singleton<Loader> {
public:
    Ref<CanvasGroup> group;
    Ref<Image> bg;
    Ref<Image> vrelImg;
    Ref<Transform> vrels;          // its first three children hold the character pictures
    Ref<Transform> bgs;            // its first three children hold the backgrounds
    Ref<Transform> loadingIcon;
    float slideSpeed = 0.1f;       // character picture drift, units per second
    Vector3 backR;                 // background spin, degrees per second per local axis
    Ref<Transform> backG;
    Ref<RectTransform> vrel;
    bool IsLoading = false;
    Ref<AudioSource> aud;
    Ref<Text> tipTxt;
    std::vector<std::string> tips;
    std::vector<std::string> restartTips;
    Ref<Image> progressBar;        // filled from the load's progress; may be unset

    void StartLoading(int index, int delay);
    void SelectScene();
    void DisableObjects();
    Sequence LoadAsyncScene(int index, int delay);

    // The panel: the loading screen proper.
    GameObject* panel() const;

    static void Declare(Declarations<Loader>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool prepared_ = false;
};
