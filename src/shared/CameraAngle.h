#pragma once

// The car camera's view: the chase behind the car, the driver's seat, or high above.
// The number is what the camera button writes to the log.
enum class CameraAngle { Far = 0, FirstPerson = 1, TopDown = 2 };
