#pragma once
// Two small non-player AIs that do not hunt. LookAtNpcAI: a humanoid that turns its head toward
// the girl when she comes near, once per approach, the weight shaped by a curve over a fixed
// time (it has no states). AnimalVariantNpcAI: an animal whose only state stands until
// something outside sends it somewhere.
#include "engine/math/AnimationCurve.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class AnimalVariantAnimController;
class HumanoidNpcAnimController;

class LookAtNpcAI : public HumanoidNpcAIBase {
    ENGINE_COMPONENT(LookAtNpcAI, HumanoidNpcAIBase)
public:
    LookAtNpcAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    std::vector<std::string> GetStateNames() const override { return {}; }
    // The girl, once her controller has been taken; none before.
    Ref<GameObject> GetTargetObject() const override;

    bool get_IsLooking() const { return lookTimer_.IsRunning(); }
    bool get_Looked() const { return looked_; }
    // The weight of the last look step.
    float get_LastWeight() const { return lastWeight_; }

    bool lookEnabled = true;
    float triggerDistance = 2.0f;
    float lookTime = 5.0f;
    // The look weight over the look's normalised time.
    AnimationCurve weightCurve;

private:
    Ref<HumanoidNpcAnimController> controller_;
    Ref<CharacterAnimBase> girl_;
    GameTimer lookTimer_;
    bool looked_ = false;
    float lastWeight_ = 0.0f;
};

class AnimalVariantNpcAI : public HumanoidNpcAIBase {
    ENGINE_COMPONENT(AnimalVariantNpcAI, HumanoidNpcAIBase)
public:
    AnimalVariantNpcAI() = default;
    void Awake() override;
    std::vector<std::string> GetStateNames() const override { return {"Directed"}; }
    // The animal has no target, whatever was found or given.
    Ref<GameObject> GetTargetObject() const override { return nullptr; }

private:
    Ref<AnimalVariantAnimController> controller_;
};

}  // namespace game
