#pragma once

// The intro: the camera work of a new game's first minute, over the city and down to the
// harbour, ending on Kiril in his yard. `IntroCamera` flies its own camera through a list
// of shots (each eased from one pose to the next, looking from one point to another) with
// a caption per shot, and ends the cut scene itself when the last shot has played. Its
// canvas holds letterbox bars, the caption and the skip control.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;

class IntroCamera final : public Behaviour {
public:
    struct Shot {
        Vector3 from, to;          // the camera's position at the shot's start and end
        Vector3 lookFrom, lookTo;  // the point it looks at, start and end
        float seconds = 5.f;
        int caption = -1;          // index into `captions`, -1 for none
    };
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    std::vector<Shot> shots;
    std::vector<std::string> captions;
    Ref<Transform> cam;     // the camera the shots move
    Ref<Text> caption;      // the caption line
    Ref<Image> fade;        // a black sheet faded out at the start
    float time = 0.f;       // seconds into the intro
    bool ended = false;     // the last shot played and the cut scene was ended

    float Length() const;
    Pose PoseAt(float t) const;
    int CaptionAt(float t) const;

    static void Declare(Declarations<IntroCamera>& d);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Apply();
    Ref<Canvas> hiddenHud_;  // the HUD's canvas, hidden while the intro plays
};

namespace StoryCutScene {

inline constexpr const char* kIntroName = "Intro Cut Scene";
inline constexpr const char* kSkipName = "Skip Intro";
inline constexpr float kFadeSeconds = 1.2f;

// The shots of the intro, ending on `giver` (his standing point; he faces `giverYaw`).
std::vector<IntroCamera::Shot> IntroShots(Vector3 giver, float giverYaw);

// A cut scene's camera named `name` under `parent`: the world's view settings, tagged the main
// camera and drawn above the player's while his is off, with the listener.
GameObject* SceneCamera(GameObject* parent, const std::string& name, float fieldOfView);

// The rig every cut scene plays on: its camera ("<label> Camera") and its canvas ("<label>
// Canvas": letterbox, caption, fade from black and a skip control named `skipName` calling the
// story director's EndCutScene). The camera work with its captions goes on `root`.
IntroCamera* Rig(GameObject* root, const std::string& label, const std::string& skipName,
                 std::vector<IntroCamera::Shot> shots, std::vector<std::string> captions);

// Builds the intro (inactive): its camera, a stand-in of Kiril waving at his spot (the real
// giver is held hidden until the intro has run), and its canvas with the skip control, which
// ends the cut scene through the story director.
GameObject* BuildIntro(Vector3 giver, float giverYaw);

}  // namespace StoryCutScene
