#pragma once
// The creature AIs other subsystems know by type. So far: the node seeker's carried pose (the
// local pose a seized node seeker is held in) and the animal AI as a type.
#include "engine/math/Vector.h"
#include "game/ai/BaseAI.h"

namespace game {

class NodeSeekerAI : public BaseAI {
    ENGINE_COMPONENT(NodeSeekerAI, BaseAI)
public:
    NodeSeekerAI() = default;
    void Reflect(Reflector& r) override;

    Vector3 CarriedLocalPosition;
    Vector3 CarriedLocalEuler;
};

class AnimalAI : public BaseAI {
    ENGINE_COMPONENT(AnimalAI, BaseAI)
public:
    AnimalAI() = default;
};

}  // namespace game
