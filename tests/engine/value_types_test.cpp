/*
 * Checks the engine's small value types in two stages. The static_asserts evaluate the constexpr
 * constants during compilation, so a wrong result or a lost constexpr stops the build, while the
 * gtest cases check colour conversion, rectangle edges and plane inverses at run time.
 */
#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/mat4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;

// Game constants at namespace scope are constant-initialised: no dynamic initialisation.
constexpr Vec2 kFlyTarget{480.0f, 600.0f};
constexpr engine::Size kDesign{960.0f, 640.0f};
constexpr engine::Rect kReelWindow{0.0f, 120.0f, 131.0f, 448.0f};
constexpr engine::Color3B kGrey{166, 166, 166};
constexpr engine::Color4B kDimmer{0, 0, 0, 150};
constexpr engine::Color4F kLineColour{engine::Color4B{255, 0, 51, 255}};
constexpr engine::Mat4 kShift = engine::Mat4::translation(10.0f, 20.0f);

static_assert(kFlyTarget + Vec2(20, 40) == Vec2(500, 640));
static_assert(kDesign * 0.5f == engine::Size(480, 320));
// The far edge is origin plus height: 120 + 448 = 568.
static_assert(kReelWindow.getMaxY() == 568.0f);
static_assert(kShift.transformPoint({1, 2}) == Vec2(11, 22));

TEST(ValueTypes, FloatColoursAreBytesOver255)
{
    EXPECT_EQ(kLineColour.r, 1.0f);
    EXPECT_EQ(kLineColour.g, 0.0f);
    // 51 / 255 has no exact float, so this check allows rounding; 0 and 1 are exact.
    EXPECT_FLOAT_EQ(kLineColour.b, 0.2f);
    EXPECT_EQ(engine::Color4F(kGrey, 0.5f).a, 0.5f);
    EXPECT_EQ(engine::Color4B(kGrey, 7), engine::Color4B(166, 166, 166, 7));
    EXPECT_EQ(kDimmer.a, 150);
}

TEST(ValueTypes, RectsContainTheirEdgesAndNeverANaN)
{
    const engine::Rect item{0, 0, 100, 40};
    EXPECT_TRUE(item.containsPoint({0, 0}));
    EXPECT_TRUE(item.containsPoint({100, 40}));
    EXPECT_FALSE(item.containsPoint({100.01f, 20}));
    EXPECT_FALSE(item.containsPoint({-0.01f, 20}));
    // Comparisons with a NaN are false, so a check written as "not outside" would wrongly accept
    // this point.
    EXPECT_FALSE(item.containsPoint({std::nanf(""), 20}));
}

TEST(ValueTypes, PlaneInverseUndoesTheTransformOrReportsASingularOne)
{
    const engine::Mat4 transform =
        engine::Mat4::translation(5, -3) * engine::Mat4::affine(0.0f, -2.0f, 3.0f, 0.0f, 1.0f, 1.0f);
    // The linear part has determinant 0 * 0 - (-2) * 3 = 6, so an inverse exists.
    const auto inverse = transform.inverse2D();
    ASSERT_TRUE(inverse.has_value());
    const Vec2 back = inverse->transformPoint(transform.transformPoint({7, 11}));
    EXPECT_NEAR(back.x, 7.0f, 1e-5f);
    EXPECT_NEAR(back.y, 11.0f, 1e-5f);

    EXPECT_FALSE(engine::Mat4::affine(1.0f, 0.0f, 0.0f, 0.0f, 4.0f, 4.0f).inverse2D().has_value());
    // No entry of the linear part is zero here, yet 2 * 2 - 4 * 1 = 0.
    EXPECT_FALSE(engine::Mat4::affine(2.0f, 4.0f, 1.0f, 2.0f, 0.0f, 0.0f).inverse2D().has_value());
}

}  // namespace
