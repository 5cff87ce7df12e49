// A 4 x 4 matrix in column-major order: node transforms (2D affine, or 3D for orbiting nodes).
#pragma once

#include "engine/geometry.h"

#include <optional>

namespace engine {

struct Mat4 {
    // m[column * 4 + row]
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Mat4() = default;

    static constexpr Mat4 translation(float x, float y, float z = 0.0f)
    {
        Mat4 result;
        result.m[12] = x;
        result.m[13] = y;
        result.m[14] = z;
        return result;
    }

    // The 2D affine transform x' = a·x + c·y + tx, y' = b·x + d·y + ty.
    static constexpr Mat4 affine(float a, float b, float c, float d, float tx, float ty)
    {
        Mat4 result;
        result.m[0] = a;
        result.m[1] = b;
        result.m[4] = c;
        result.m[5] = d;
        result.m[12] = tx;
        result.m[13] = ty;
        return result;
    }

    // Rotation about the vertical (y) axis and about the horizontal (x) axis, in degrees.
    static Mat4 rotationY(float degrees);
    static Mat4 rotationX(float degrees);

    constexpr Mat4 operator*(const Mat4& right) const
    {
        Mat4 result;
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    sum += m[k * 4 + row] * right.m[column * 4 + k];
                }
                result.m[column * 4 + row] = sum;
            }
        }
        return result;
    }

    // The product of two plane transforms (no depth part): only the x, y and translation entries are worked.
    constexpr Mat4 timesPlanar(const Mat4& right) const
    {
        return affine(m[0] * right.m[0] + m[4] * right.m[1], m[1] * right.m[0] + m[5] * right.m[1],
                      m[0] * right.m[4] + m[4] * right.m[5], m[1] * right.m[4] + m[5] * right.m[5],
                      m[0] * right.m[12] + m[4] * right.m[13] + m[12], m[1] * right.m[12] + m[5] * right.m[13] + m[13]);
    }

    constexpr bool operator==(const Mat4& other) const
    {
        for (int i = 0; i < 16; ++i) {
            if (m[i] != other.m[i]) {
                return false;
            }
        }
        return true;
    }

    // Maps a point of the plane z = 0; the x and y of the result.
    constexpr Vec2 transformPoint(const Vec2& point) const
    {
        return {m[0] * point.x + m[4] * point.y + m[12], m[1] * point.x + m[5] * point.y + m[13]};
    }

    // Maps a point of the plane z = 0, keeping the depth that an orbit turn gives it.
    constexpr Vec3 transformPoint3(const Vec2& point) const
    {
        return {m[0] * point.x + m[4] * point.y + m[12], m[1] * point.x + m[5] * point.y + m[13],
                m[2] * point.x + m[6] * point.y + m[14]};
    }

    // The inverse of the plane part (x, y and translation). Empty when that part is singular,
    // for example under a zero scale: such a transform contains no point.
    std::optional<Mat4> inverse2D() const;

    static const Mat4 IDENTITY;
};

inline constexpr Mat4 Mat4::IDENTITY{};

}  // namespace engine
