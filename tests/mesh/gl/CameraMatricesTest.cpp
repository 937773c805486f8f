// The view and projection helpers, checked on the points they must map.
#include "CameraMatrices.h"

#include "../ErrorExpect.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace rozo::mesh;

namespace {

// p x m as (x, y, z) / w.
D3DVECTOR Project(const D3DVECTOR& p, const D3DMATRIX& m) {
    const float x = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
    const float y = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
    const float z = p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43;
    const float w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
    return {x / w, y / w, z / w};
}

void ExpectNear(const D3DVECTOR& a, const D3DVECTOR& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(CameraMatrices, LookAtPutsTheTargetStraightAheadWithUpUp) {
    const D3DMATRIX view = LookAtLH({1, 2, 3}, {1, 2, 7}, {0, 1, 0});
    ExpectNear(Project({1, 2, 7}, view), {0, 0, 4});
    ExpectNear(Project({2, 2, 3}, view), {1, 0, 0}); // x stays to the right
    ExpectNear(Project({1, 3, 3}, view), {0, 1, 0});
    // Left-handed: a camera facing +x with y up has -z on its right.
    ExpectNear(Project({0, 0, -1}, LookAtLH({0, 0, 0}, {1, 0, 0}, {0, 1, 0})), {1, 0, 0});
}

TEST(CameraMatrices, PerspectiveMapsNearToZeroFarToOneAndTheFieldOfViewToTheEdge) {
    const D3DMATRIX p = PerspectiveFovLH(std::numbers::pi_v<float> / 2, 2, 1, 11);
    EXPECT_NEAR(Project({0, 0, 1}, p).z, 0, 1e-6);
    EXPECT_NEAR(Project({0, 0, 11}, p).z, 1, 1e-6);
    ExpectNear(Project({0, 5, 5}, p), {0, 1, Project({0, 0, 5}, p).z}); // 45 degrees up
    EXPECT_NEAR(Project({10, 0, 5}, p).x, 1, 1e-6) << "twice as wide";
}

TEST(CameraMatrices, DegenerateCamerasRaiseFloatingPointError) {
    const float pi = std::numbers::pi_v<float>;
    EXPECT_RUN_ERROR(LookAtLH({1, 1, 1}, {1, 1, 1}, {0, 1, 0}), rozo::ErrFloatingPoint);
    EXPECT_RUN_ERROR(LookAtLH({0, 0, 0}, {0, 5, 0}, {0, 1, 0}), rozo::ErrFloatingPoint);
    const float bad[][4] = {{0, 1, 1, 2}, {pi, 1, 1, 2}, {1, 0, 1, 2},
                            {1, 1, 0, 2}, {1, 1, 2, 2},  {1, 1, 3, 2}};
    for (const auto& b : bad)
        EXPECT_RUN_ERROR(PerspectiveFovLH(b[0], b[1], b[2], b[3]), rozo::ErrFloatingPoint);
}

} // namespace
