// Points, sizes and rectangles in design points (y up, origin at the bottom left), usable as constants.
#pragma once

#include <cmath>

namespace engine {

// Supplies small value types for positions and extents, with arithmetic that works on each
// component and returns new values, except for the compound assignments. A rectangle is kept as an
// origin and a size, and its far edges and centre are worked out on request, so moving the origin
// moves the whole rectangle. Default construction gives zeros. Equality compares floats exactly,
// without a tolerance, so results reached by different roundings can differ.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // The divisor isn't checked: with IEEE floats, a zero gives infinities, or NaN for a zero
    // component.
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(const Vec2& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const Vec2& other) const { return !(*this == other); }

    constexpr float dot(const Vec2& other) const { return x * other.x + y * other.y; }
    // Not constexpr, unlike its neighbours, because it relies on std::sqrt. (3, 4) gives sqrt(9 +
    // 16) = 5; very large components can overflow to infinity when squared.
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& other) const { return (*this - other).length(); }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

// The definition waits until the struct is complete, as a constexpr object of a type can't be
// initialised inside that type's own body.
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};

// Lets the factor stand on the left, since a member operator only covers the point-first order.
constexpr Vec2 operator*(float factor, const Vec2& point)
{
    return point * factor;
}

// A point with depth, for corners of nodes turned in 3D by their orbit state.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float px, float py, float pz) : x(px), y(py), z(pz) {}
    constexpr bool operator==(const Vec3& other) const { return x == other.x && y == other.y && z == other.z; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr bool operator==(const Size& other) const { return width == other.width && height == other.height; }
    constexpr bool operator!=(const Size& other) const { return !(*this == other); }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& rectOrigin, const Size& rectSize) : origin(rectOrigin), size(rectSize) {}

    constexpr float getMinX() const { return origin.x; }
    // Derived from the size: origin x 10 and width 4 give a right edge of 14 and a middle of 12. A
    // negative width isn't normalised and would put this edge left of getMinX().
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2.0f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2.0f; }

    // Edges included. A point with a NaN coordinate (a failed conversion) is never inside.
    constexpr bool containsPoint(const Vec2& point) const
    {
        // Rectangles that share an edge both contain its points: (10, 5) lies in (0, 0, 10, 10)
        // and in (10, 0, 10, 10). A zero-size rectangle still contains its origin, while a
        // negative width or height leaves no point that passes both comparisons on that axis.
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    constexpr bool operator==(const Rect& other) const { return origin == other.origin && size == other.size; }
    constexpr bool operator!=(const Rect& other) const { return !(*this == other); }

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
