#pragma once
// The argument record of game event 31: something happened at a place in the level that
// characters and level logic may react to (a light thrown, lit or put out, a prop hit or
// moved). Listeners read the fields directly.
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class WorldEventArgs : public GameEventArgs {
public:
    // What happened.
    static constexpr int kLightThrown = 0;
    static constexpr int kPropHit = 1;  // other is the object that was hit
    static constexpr int kLightLit = 2;
    static constexpr int kLightOut = 3;
    static constexpr int kOverrideOn = 4;
    static constexpr int kOverrideOff = 5;
    static constexpr int kPropEvent = 6;  // sent without a source object

    WorldEventArgs(Ref<Object> source_, int kind_, Ref<Object> other_, float x_, float y_, float z_)
        : source(std::move(source_)), kind(kind_), x(x_), y(y_), z(z_), other(std::move(other_)) {}

    Vector3 get_Position() const { return Vector3(x, y, z); }

    Ref<Object> source;
    int kind = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    Ref<Object> other;
};

}  // namespace game
