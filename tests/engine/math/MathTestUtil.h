#pragma once
// Component-wise comparisons for the maths tests, with readable failure output.
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace mathtest {

inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString("F6") << " vs " << b.ToString("F6");
}

// Same rotation: q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                               float tol = 1e-4f) {
    if (std::fabs(std::fabs(engine::Quaternion::Dot(a, b)) - 1.0f) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString("F6") << " vs " << b.ToString("F6");
}

}  // namespace mathtest
