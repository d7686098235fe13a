#pragma once
// Operating an animated prop (behaviour index 3) and driving a curve-timed object (index 5).
// So far the components the sensor lists; what they do comes with their own behaviours.
#include "game/characters/interaction/PlayerBehavior.h"

namespace game {

class OperatePropBehavior : public GrabbingBehavior {
    ENGINE_COMPONENT(OperatePropBehavior, GrabbingBehavior)
public:
    OperatePropBehavior() = default;
};

class CurveDriveBehavior : public GrabbingBehavior {
    ENGINE_COMPONENT(CurveDriveBehavior, GrabbingBehavior)
public:
    CurveDriveBehavior() = default;
};

}  // namespace game
