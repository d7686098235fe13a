#pragma once
// The demo's drawbridge hinge: turns its object between two local Euler angles by the value a
// curve timer animation applies (0 raised, 1 lowered).
#include "engine/math/Vector.h"
#include "game/core/TimedMorphBase.h"

namespace game {

class DemoHingeMorph : public TimedMorphBase {
    ENGINE_COMPONENT(DemoHingeMorph, TimedMorphBase)
public:
    DemoHingeMorph() = default;
    void Reflect(Reflector& r) override;

    void Apply(float value) override;

    Vector3 fromEuler;
    Vector3 toEuler;
};

}  // namespace game
