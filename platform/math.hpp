#pragma once
#include <cmath>

namespace sf {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
};

// Two positions count as the same once their squared distance is below this; every "at rest"
// test of the game uses it.
inline constexpr float kRestEpsilon = 1e-10f;

inline bool sameSpot(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < kRestEpsilon; }
// Exactly the same position, to the sign of a zero: a mover's next step from there to there
// changes nothing.
inline bool sameBits(Vec3 a, Vec3 b) {
    return a == b && std::signbit(a.x) == std::signbit(b.x) && std::signbit(a.y) == std::signbit(b.y) &&
           std::signbit(a.z) == std::signbit(b.z);
}

// Moves `from` toward `to` by at most `step`, never overshooting.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float step) {
    Vec3 d = to - from;
    // Most movers stand at their target most frames: no square root for them.
    if (d.x == 0 && d.y == 0 && d.z == 0) return to;
    float len = d.magnitude();
    if (len <= step || len == 0.0f) return to;
    return from + d * (step / len);
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace sf
