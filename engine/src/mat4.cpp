/*
 * Builds rotations about the x and y axes and inverts the flat part of a matrix. Entries are
 * stored column by column, with the translation in m[12] and m[13].
 */
#include "engine/mat4.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kSingularDeterminant = 1e-12;

double radians(float degrees)
{
    return static_cast<double>(degrees) * std::numbers::pi / 180.0;
}

}  // namespace

Mat4 Mat4::rotationY(float degrees)
{
    const float c = static_cast<float>(std::cos(radians(degrees)));
    const float s = static_cast<float>(std::sin(radians(degrees)));
    Mat4 result;
    result.m[0] = c;
    // The first column is where the x axis goes: 90 degrees turns it to -z.
    result.m[2] = -s;
    result.m[8] = s;
    result.m[10] = c;
    return result;
}

Mat4 Mat4::rotationX(float degrees)
{
    const float c = static_cast<float>(std::cos(radians(degrees)));
    const float s = static_cast<float>(std::sin(radians(degrees)));
    Mat4 result;
    result.m[5] = c;
    // Here 90 degrees turns the y axis to z.
    result.m[6] = s;
    result.m[9] = -s;
    result.m[10] = c;
    return result;
}

std::optional<Mat4> Mat4::inverse2D() const
{
    const double a = m[0];
    const double b = m[1];
    const double c = m[4];
    const double d = m[5];
    const double tx = m[12];
    const double ty = m[13];
    const double determinant = a * d - b * c;
    // Refuses overflowed and flattened matrices: with a scale of 0 on either axis there is nothing
    // to divide by.
    if (!std::isfinite(determinant) || std::fabs(determinant) <= kSingularDeterminant) {
        return std::nullopt;
    }
    const double ia = d / determinant;
    const double ib = -b / determinant;
    const double ic = -c / determinant;
    const double id = a / determinant;
    // The translation goes back through the inverted axes. Scale 2 with tx 10 gives 0.5 and -5, so
    // 30 returns to 10.
    return affine(static_cast<float>(ia), static_cast<float>(ib), static_cast<float>(ic), static_cast<float>(id),
                  static_cast<float>(-(ia * tx + ic * ty)), static_cast<float>(-(ib * tx + id * ty)));
}

}  // namespace engine
