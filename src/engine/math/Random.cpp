/*
 * Keeps one process-wide xorshift state and shapes its 32-bit output into floats, integers,
 * points, rotations and colours. Draws reach NextUInt through value or Range, and each one
 * advances the shared state, so adding, removing or reordering draws changes the results that
 * follow.
 */
#include "engine/math/Random.h"

namespace engine {

namespace {
// Seeds the four words the way Mersenne Twister seeds its table, so nearby seeds
// still give unrelated sequences.
Random::State StateFromSeed(int seed) {
    Random::State s;
    // A negative seed wraps modulo 2^32. The + 1 in the next step keeps seed 0 usable: s0 = 0
    // gives s1 = 1, so the state is not all zero.
    s.s0 = static_cast<uint32_t>(seed);
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

Random::State& Generator() {
    static Random::State state = StateFromSeed(0);
    return state;
}

float Lerp01(float min, float max, float t) {
    // Written so that t = 0 and t = 1 give exactly min and max.
    const float v = min * (1.0f - t) + max * t;
    // Rounding could land just outside the range; ordering the bounds first lets min exceed max.
    return Mathf::Clamp(v, Mathf::Min(min, max), Mathf::Max(min, max));
}
}  // namespace

void Random::InitState(int seed) { Generator() = StateFromSeed(seed); }

Random::State Random::get_state() { return Generator(); }

void Random::set_state(State state) {
    if (state == State{}) state = StateFromSeed(0);
    Generator() = state;
}

uint32_t Random::NextUInt() {
    State& s = Generator();
    const uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::value() {
    // 23 random bits over 2^23 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) { return Lerp01(min, max, value()); }

int Random::Range(int min, int max) {
    // This returns without a draw, so the sequence does not advance; it also avoids a modulo by
    // zero below.
    if (min == max) return min;
    // The difference of two ints can overflow int, hence 64 bits. Range(0, 10) gives 0..9, and
    // Range(10, 0) subtracts the offset to give 10..1.
    const int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    const uint64_t width = static_cast<uint64_t>(span < 0 ? -span : span);
    const int64_t offset = static_cast<int64_t>(NextUInt() % width);
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

Vector3 Random::onUnitSphere() {
    // Equal slices of height cover equal areas of a sphere, so a uniform z spreads the points
    // evenly.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, so the cube root evens out the density: 0.125 maps to
// radius 0.5.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 Random::insideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square of the radius: 0.25 maps to radius 0.5.
    const float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion Random::rotation() {
    // Sampling a four-dimensional cube favours directions towards its corners.
    const Quaternion q(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    return Quaternion::Normalize(q);  // a zero draw normalises to identity
}

Quaternion Random::rotationUniform() {
    // Shoemake's method: three uniforms give a uniformly spread unit quaternion.
    const float u1 = value(), u2 = value(), u3 = value();
    // a * a + b * b = 1, so the result has unit length without normalising.
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    const float t2 = 2.0f * Mathf::PI * u2, t3 = 2.0f * Mathf::PI * u3;
    return {a * std::sin(t2), a * std::cos(t2), b * std::sin(t3), b * std::cos(t3)};
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    // Separate statements fix the draw order, and four draws are used even when a range is a
    // single value.
    const float h = Mathf::Lerp(hueMin, hueMax, value());
    const float s = Mathf::Lerp(saturationMin, saturationMax, value());
    const float v = Mathf::Lerp(valueMin, valueMax, value());
    Color c = Color::HSVToRGB(h, s, v, true);
    c.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return c;
}

}  // namespace engine
