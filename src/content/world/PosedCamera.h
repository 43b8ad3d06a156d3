#pragma once

// A fixed camera pose for checks and screenshots (`--camera x,y,z,pitch,yaw`): holds the
// main camera at the pose after every frame's movement, whoever else moves it. The player
// stays where he starts; the sub-scenes around the pose are brought in as well as his, and
// the streamer stops there, so nothing the camera looks at goes away.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

struct CameraPose {
    Vector3 position;
    float pitch = 0;  // degrees, down is positive
    float yaw = 0;    // degrees, 0 looks north (+z), 90 east
};

class PosedCamera final : public Behaviour {
public:
    CameraPose pose;

    // "x,y,z,pitch,yaw" in metres and degrees. Nullopt, with `error` filled, for anything
    // else (wrong count, not a number, not finite).
    static std::optional<CameraPose> Parse(std::string_view text, std::string& error);

protected:
    void Start() override;
    void LateUpdate() override { Apply(); }

private:
    void Apply() const;
    void StreamAroundThePose() const;
};
