#pragma once
// The creature AIs other subsystems know by type. So far: the node seeker's carried pose (the
// local pose a seized node seeker is held in), and the AIs of the four-legged and simple
// creatures as types: they switch on and off and serve as their creature's input source; their
// decisions come with the AI.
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

class AnimalAIVariant : public AnimalAI {
    ENGINE_COMPONENT(AnimalAIVariant, AnimalAI)
public:
    AnimalAIVariant() = default;
};

// The AI of the creature controller; it counts how often its creature hands it back.
class AnimalCreatureAI : public BaseAI {
    ENGINE_COMPONENT(AnimalCreatureAI, BaseAI)
public:
    AnimalCreatureAI() = default;
    void ResumeDefaultState() override { ++resumeCount_; }
    int get_ResumeCount() const { return resumeCount_; }

private:
    int resumeCount_ = 0;
};

class AnimalVariantNpcAI : public BaseAI {
    ENGINE_COMPONENT(AnimalVariantNpcAI, BaseAI)
public:
    AnimalVariantNpcAI() = default;
};

class TurningNpcAI : public BaseAI {
    ENGINE_COMPONENT(TurningNpcAI, BaseAI)
public:
    TurningNpcAI() = default;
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
