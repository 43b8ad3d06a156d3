#pragma once

// The limb goals an IK pass may set on an animated character.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
