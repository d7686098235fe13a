#pragma once
// The creature AIs other subsystems know by type (the animal, turning and look-at AIs have their
// own files). So far: the node seeker's carried pose (the
// local pose a seized node seeker is held in), and the AIs of the four-legged and simple
// creatures as types: they switch on and off and serve as their creature's input source; their
// decisions come with the AI.
#include "engine/math/Vector.h"
#include "game/ai/BaseAI.h"
#include "game/ai/LookAtNpcAI.h"
#include "game/ai/creatures/AnimalAI.h"
#include "game/ai/TurningNpcAI.h"

namespace game {

class NodeSeekerAI : public BaseAI {
    ENGINE_COMPONENT(NodeSeekerAI, BaseAI)
public:
    NodeSeekerAI() = default;
    void Reflect(Reflector& r) override;

    Vector3 CarriedLocalPosition;
    Vector3 CarriedLocalEuler;
};

class CharacterInteractionAI : public BaseAI {
    ENGINE_COMPONENT(CharacterInteractionAI, BaseAI)
public:
    CharacterInteractionAI() = default;
};

class SixStateCreatureAI : public BaseAI {
    ENGINE_COMPONENT(SixStateCreatureAI, BaseAI)
public:
    SixStateCreatureAI() = default;
};

}  // namespace game
