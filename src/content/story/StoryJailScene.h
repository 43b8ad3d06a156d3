#pragma once

// The jail cut scene (37 s, after Kiril's last talk): Jack and Kiril sneak round the back of
// the police headquarters with Kiril's machine, the machine blows the bars off cell 17, Mike
// walks out, the station's alarms go off (the story director switches the real ones on at
// 24.3 s) and the police come running as the three of them leg it.
//
// `CutSceneCast` moves a cut scene's stand-ins along timed walks and fires their animator
// triggers; the finale uses it too. `StoryJailScene::Rig` builds the camera and the canvas
// both cut scenes share (letterbox, caption, fade, the skip control ending the cut scene).

#include <string>
#include <vector>

#include "content/story/StoryCutScene.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Animator;
class GameObject;
class Transform;

class CutSceneCast final : public Behaviour {
public:
    // Actor `actor` walks (or runs) from `from` to `to` between `at` and `until` seconds,
    // facing where he goes; with `from` == `to` he stands there facing `yaw`.
    struct Walk {
        int actor = 0;
        float at = 0.f, until = 0.f;
        Vector3 from, to;
        float yaw = 0.f;
    };
    // At `at` seconds actor `actor` gets animator trigger `trigger` (with int "DanceId" =
    // `dance` when above 0). Actor -1 with trigger "" does nothing.
    struct Act {
        int actor = 0;
        float at = 0.f;
        std::string trigger;
        int dance = 0;
    };
    // Prop `prop` is shown from `at` seconds on (hidden before).
    struct Show {
        int prop = 0;
        float at = 0.f;
        bool show = true;
    };

    // Prop `prop` turns about its own up axis from `fromYaw` to `toYaw` (degrees, on top of
    // its rest rotation) between `at` and `until`: a door swinging open. Back at rest when
    // the scene ends.
    struct Swing {
        Ref<Transform> prop;
        float at = 0.f, until = 0.f;
        float fromYaw = 0.f, toYaw = 0.f;
    };

    std::vector<Ref<Transform>> actors;
    std::vector<Swing> swings;
    std::vector<Ref<GameObject>> props;
    std::vector<Walk> walks;  // each actor's walks in time order
    std::vector<Act> acts;
    std::vector<Show> shows;  // in time order
    float time = 0.f;         // seconds into the scene

    // Where actor `actor` stands at time `t`, and the speed he walks at (0 standing).
    Vector3 PositionAt(int actor, float t, float* speed = nullptr, float* yaw = nullptr) const;

    static void Declare(Declarations<CutSceneCast>& d);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply(float from, float to);
    std::vector<Quaternion> rest_;  // each swing's rest rotation, taken as the scene starts
};

namespace StoryJailScene {

inline constexpr const char* kName = "Jail Cut Scene";
inline constexpr const char* kSkipName = "Skip Jail Scene";
inline constexpr float kLength = 37.f;      // s
inline constexpr float kDoorBlownAt = 13.f; // s: the bars come off
inline constexpr float kMikeOutAt = 15.f;   // s: Mike steps out of his cell

// A cut scene's camera (tagged the main camera, above the player's) and its canvas:
// letterbox, caption, fade from black and a skip control (named `skipName`) calling the
// story director's EndCutScene. The camera work with its captions goes on `root`.
IntroCamera* Rig(GameObject* root, const std::string& skipName, std::vector<IntroCamera::Shot> shots,
                 std::vector<std::string> captions);

// A plain stand-in body with the people's animator (walk, run, wave, talk, dance).
GameObject* Actor(Transform* parent, const std::string& name, float height, Color skin, Color shirt, Color trousers,
                  Color hair, bool bald = false);
// The two heroes' stand-ins: Jack in his red jacket and jeans, Richie in his olive jacket.
GameObject* Jack(Transform* parent);
GameObject* Richie(Transform* parent);
GameObject* Mike(Transform* parent);  // in his orange jail suit

std::vector<IntroCamera::Shot> Shots();
std::vector<std::string> Captions();

// The jail cut scene (inactive) at the jail wing.
GameObject* Build();

}  // namespace StoryJailScene
