#pragma once
// The engine's one random generator: xorshift128, seeded with InitState; its state
// can be saved and restored so that a sequence replays exactly. Until seeded, it
// starts from a fixed seed (0), so runs are repeatable; the program seeds it from
// its injectable seed.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Random {
    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    static void InitState(int seed);
    static State get_state();
    // An all-zero state would make the generator stick at zero, so it is refused in
    // favour of the seed-0 state.
    static void set_state(State state);

    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [min, max], both ends included (the arguments may come in either order).
    static float Range(float min, float max);
    // Uniform in [min, max): max is excluded; min when min == max. With max < min the
    // result lies in (max, min].
    static int Range(int min, int max);

    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    // A random rotation, not evenly spread over the rotation group.
    static Quaternion rotation();
    // A rotation drawn uniformly over the rotation group.
    static Quaternion rotationUniform();

    // Opaque colours with hue, saturation and value drawn in the given ranges (0..1).
    static Color ColorHSV() { return ColorHSV(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f); }
    static Color ColorHSV(float hueMin, float hueMax) { return ColorHSV(hueMin, hueMax, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f); }
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax) {
        return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, 0.0f, 1.0f, 1.0f, 1.0f);
    }
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                          float valueMax) {
        return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, 1.0f, 1.0f);
    }
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                          float valueMax, float alphaMin, float alphaMax);

private:
    static uint32_t NextUInt();
};

}  // namespace engine
