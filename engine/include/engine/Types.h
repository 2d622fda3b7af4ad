/*
 * Small value types that are copied freely and own nothing, so results come back as new values and
 * operands stay as they were. Vec2 and Size feed Rect, and AffineTransform maps points and
 * rectangles between coordinate spaces: concat chains two mappings into one and inverted leads
 * back. Colour channels are 8-bit, 0 to 255.
 */
#pragma once
// Plain geometry and colour values shared by every part of the engine.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison: two results that differ by a rounding error count as unequal, and a NaN
    // coordinate equals nothing, itself included.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    Size operator*(float s) const { return {width * s, height * s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The edge getters take width and height as non-negative; with a negative one the maximum lies
// below the minimum and containsPoint is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges count as inside.
    bool containsPoint(const Vec2& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
};

struct Rgb {
    // Default is white; Rgba also starts fully opaque.
    uint8_t r = 255, g = 255, b = 255;
    constexpr Rgb() = default;
    constexpr Rgb(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Rgba() = default;
    constexpr Rgba(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which leaves points unchanged.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const
    {
        // All four corners are needed, since rotation or mirroring can make any of them the
        // extreme one. A quarter turn (a=0, b=1, c=-1, d=0) takes Rect(0, 0, 2, 1) to Rect(-1, 0,
        // 1, 2).
        const Vec2 corners[4] = {apply(r.origin), apply({r.getMaxX(), r.getMinY()}), apply({r.getMinX(), r.getMaxY()}),
                                 apply({r.getMaxX(), r.getMaxY()})};
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vec2& p : corners) {
            minX = p.x < minX ? p.x : minX;
            maxX = p.x > maxX ? p.x : maxX;
            minY = p.y < minY ? p.y : minY;
            maxY = p.y > maxY ? p.y : maxY;
        }
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
    // this applied after t: (this * t)(p) = this(t(p))
    AffineTransform concat(const AffineTransform& t) const
    {
        // Order matters: t's translation passes through this transform's linear part. Scale 2
        // concat translate (3, 0) gives tx = 6; the other way round tx stays 3.
        return {a * t.a + c * t.b, b * t.a + d * t.b,        a * t.c + c * t.d,
                b * t.c + d * t.d, a * t.tx + c * t.ty + tx, b * t.tx + d * t.ty + ty};
    }
    AffineTransform inverted() const
    {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a zero scale on one axis, has no inverse;
        // the identity is returned instead of dividing by zero.
        if (det == 0)
            return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone after the linear part, so it is passed through the inverse and
        // negated: scale 2 with tx = 6 inverts to scale 0.5 with tx = -3, taking 10 back to 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace engine
