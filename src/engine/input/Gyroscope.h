#pragma once

// The device's gyroscope as the game reads it through Input::gyro(). Readings are in device
// axes (x right, y up the screen, z out of the screen), rates in radians per second,
// gravity and user acceleration in g. While switched off, or on a device without one (any
// desktop), every reading is zero and the attitude is the identity.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Gyroscope {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    Quaternion attitude() const { return Live() ? attitude_ : Quaternion::identity; }
    Vector3 rotationRate() const { return Live() ? rate_ : Vector3::zero; }
    // The rate with the sensor's drift removed; the same as rotationRate when the platform
    // gives no separate value.
    Vector3 rotationRateUnbiased() const {
        return Live() ? (hasUnbiased_ ? unbiased_ : rate_) : Vector3::zero;
    }
    Vector3 gravity() const { return Live() ? gravity_ : Vector3::zero; }
    Vector3 userAcceleration() const { return Live() ? userAcceleration_ : Vector3::zero; }

    // Fed by InputState from the sensor events.
    bool available() const { return available_; }
    void SetAvailable(bool available) { available_ = available; }
    void SetAttitude(const Quaternion& q) { attitude_ = q; }
    void SetRotationRate(const Vector3& r) { rate_ = r; }
    void SetRotationRateUnbiased(const Vector3& r) {
        unbiased_ = r;
        hasUnbiased_ = true;
    }
    void SetGravity(const Vector3& g) { gravity_ = g; }
    void SetUserAcceleration(const Vector3& a) { userAcceleration_ = a; }

private:
    bool Live() const { return enabled_ && available_; }

    bool enabled_ = false;
    bool available_ = false;
    bool hasUnbiased_ = false;
    Quaternion attitude_;
    Vector3 rate_;
    Vector3 unbiased_;
    Vector3 gravity_;
    Vector3 userAcceleration_;
};
