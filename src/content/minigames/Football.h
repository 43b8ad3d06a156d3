#pragma once

// The football mini-game: the live half of the pitch north of the small town (the grass, the
// lines and the goal frames are the town's own geometry). Three footballers a side in team
// shirts, the player's in red with a marker over his head, a ball, a net and a goal trigger
// at each end, a camera behind the player's footballer and the pitch's own canvas (score,
// stick, kick and exit). The whole mini-game object is hidden until the HUD starts it; the
// canvas (an overlay, so not under the placed mini-game) comes and goes with its camera.
//
// Sections of Football.cpp: the pitch, the footballers, the ball, the camera, Build;
// FootballClips.cpp: the footballers' graph and its "Kick", "Stand1" and "Stand2" clips;
// FootballCanvas.cpp: the canvas.

#include <memory>

#include "engine/math/Vector3.h"

class AnimatorController;
class FootBallManager;
class GameObject;
class Transform;
class UIManager;

namespace Football {

inline constexpr const char* kAnchor = "Mini Games/Football";
inline constexpr Vector3 kWorldCentre{1011.f, 0.05f, 35.f};  // the town pitch's centre spot, on the grass
inline constexpr float kWorldYaw = 90.f;                      // its goals lie east and west
inline constexpr float kHalfLength = 36.f;                    // centre spot to goal line, metres
inline constexpr float kGoalHalfWidth = 3.7f, kGoalHeight = 2.4f;
inline constexpr int kPerSide = 3;

// Names inside the mini-game object.
inline constexpr const char* kPitch = "Football Pitch";      // carries the FootBallManager
inline constexpr const char* kRedGoal = "Red Goal";          // the goal red shoots at (+z end)
inline constexpr const char* kBlueGoal = "Blue Goal";
inline constexpr const char* kBall = "Football";
inline constexpr const char* kCamera = "Football Camera";
inline constexpr const char* kCanvas = "Football Canvas";

struct Options {
    // The pitch's own ground, frames and navigation bake, for a scene without the town.
    bool ownGround = false;
};

// Builds the mini-game under `miniGame` (shown and hidden by the HUD), the pitch's centre
// spot at world `centre` turned `yaw` degrees; returns the pitch's manager.
FootBallManager* Build(GameObject* miniGame, Vector3 centre, float yaw, const Options& options = {});

// The world's: built at its anchor, left hidden and appended to the HUD's mini-games.
void BuildInWorld(UIManager* hud);

// The footballers' animator graph (floats "fwd", "turn"; triggers "Kick", "Stand1", "Stand2").
std::shared_ptr<AnimatorController> Controller();

// The pitch's canvas, a root object left hidden (the mini-game's camera shows it with the
// match): the score text is given to `pitch`.
GameObject* BuildCanvas(GameObject* miniGame, FootBallManager& pitch);

}  // namespace Football
