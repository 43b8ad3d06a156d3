#pragma once

// Scenes for looking at the story's giver in the world (`korvath --scene NAME --screenshot F
// --frames N`). Each loads the world and, once it stands, puts a giver with a trigger at the
// mission giver's anchor (unless the world already has a story) and stages:
//   "Story Talk Preview"     the player walks into the giver: his talk for step 0 opens in the
//                            dialogue camera and moves on a line a second and a half later
//   "Story Collect Preview"  step 2's talk read, two of the three collectibles taken: the
//                            mission status reads "2/3 Collected", the third one bobs ahead

#include "engine/core/Behaviour.h"

namespace StoryPreview {

inline constexpr int kTalkIndex = 100;
inline constexpr int kCollectIndex = 101;
inline constexpr const char* kTalkName = "Story Talk Preview";
inline constexpr const char* kCollectName = "Story Collect Preview";
inline constexpr float kSettle = 2.f;  // seconds of real time before staging

void Register();

}  // namespace StoryPreview

// Stages one of the previews above; kept across the world's load.
class StoryStager final : public Behaviour {
public:
    bool collect = false;

protected:
    void Update() override;

private:
    void BuildStory();
    void Stage(int moment);
    float waited_ = 0.f;
    bool ready_ = false;
    int moment_ = -1;
};
