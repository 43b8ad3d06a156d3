#pragma once

// The aeroplane camera rig: "Plane Camera Rig" (rides on the flown plane) → "Plane Camera"
// (the main camera with the listener and the plane camera component), looking along the
// plane's flight from its locked mount behind and above the tail. Built switched off, after
// the camera has woken, so aeroplanes starting later find it.

class CameraControllerPlanes;

namespace PlaneRig {

CameraControllerPlanes* Build();

}  // namespace PlaneRig
