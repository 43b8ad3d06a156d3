#pragma once

// Shared checks for the math tests: vectors within a distance, rotations within an angle,
// and the row-name printer for tables of named cases.

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

inline void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
    EXPECT_LT(Vector3::Distance(got, want), tol)
        << "got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x << ", "
        << want.y << ", " << want.z << ")";
}

// Same rotation within 0.05 degrees.
inline void ExpectSameRotation(const Quaternion& got, const Quaternion& want) {
    EXPECT_LT(Quaternion::Angle(got, want), 0.05f)
        << "got (" << got.x << ", " << got.y << ", " << got.z << ", " << got.w << ")";
}

// For INSTANTIATE_TEST_SUITE_P over rows with a `name` field.
struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};
