#pragma once
// A current along the level's x axis (wind or water made visible with particles).
//
// ParticleFieldTrigger turns the progress through it into a flow value by a curve, steers its
// child particle systems' particles along x with it and hurts the girl in proportion to it, for
// her own progress only (another object's walk through the stream does not hurt her).
//
// ParticleEmissionTrigger gusts: its strength follows a curve over a repeating cycle (or over the
// progress through it), scales its systems' emission, lifetime and start speed, and sends flow
// fronts through the volume every 0.25 s, so that a position is hit when a front passes it. The
// queue of fronts holds at most as many as cross the volume; without a usable strength that is
// one, never an unbounded queue.
#include <deque>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerProgress.h"

namespace game {

class ParticleFieldTrigger : public TriggerProgress {
    ENGINE_COMPONENT(ParticleFieldTrigger, TriggerProgress)
public:
    static constexpr int kBufferSize = 10000;
    static constexpr const char* kRecordName = "FlowField";
    static constexpr int kDamageType = 8;

    ParticleFieldTrigger();
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Update() override { TriggerBase::Update(); }
    void ApplyProgress(float progress) override;

    bool IsForward() const { return direction == 0; }
    Vector3 GetFlowVector() const { return Vector3::right * (currentValue * flowSpeed); }
    float GetFlowSpeed() const { return flowSpeed; }
    float get_CurrentValue() const { return currentValue; }

    AnimationCurve curve;
    float damageScale = 1.0f;
    float flowSpeed = 10.0f;
    int direction = 0;
    std::vector<Ref<ParticleSystem>> systems;
    std::vector<ParticleSystem::Particle> particleBuffer;
    float currentValue = 0.0f;
};

struct FlowFront {
    float position = 0.0f;
    float speed = 0.0f;
    void Advance();
};

class ParticleEmissionTrigger : public TriggerBase {
    ENGINE_COMPONENT(ParticleEmissionTrigger, TriggerBase)
public:
    static constexpr float kFrontInterval = 0.25f;
    // Fronts start this far from any position, so the first one found is nearer.
    static constexpr float kNoFrontDistance = 1000.0f;

    ParticleEmissionTrigger() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Update() override;
    void OnDrawGizmos() override;

    bool IsForward() const { return direction == 0; }
    float GetDirectionSign() const { return direction == 1 ? -1.0f : 1.0f; }
    // World right x the flow strength at x, zero while the volume is outside the current zone.
    Vector3 FlowAt(float x) const;
    float GetStrength() const { return strength; }
    float CurrentFlow() const;
    float CurveValue() const;
    float FlowStrengthAt(float x) const;
    // The queue bound for the volume's width and strength (at least 1).
    int ComputeMaxFronts() const;
    int get_MaxFronts() const { return maxFronts; }
    const std::deque<FlowFront>& get_Fronts() const { return fronts; }

    bool useVolumeProgress = false;
    AnimationCurve curve;
    float strength = 10.0f;
    float cyclePeriod = 10.0f;
    int direction = 0;
    float matchRadius = 1.5f;
    std::vector<Ref<ParticleSystem>> systems;
    std::vector<float> baseRates;
    std::vector<float> baseLifetimes;
    GameTimer cycleTimer;
    int maxFronts = 1;
    std::deque<FlowFront> fronts;
    GameTimer frontTimer;
    float spawnX = 0.0f;
};

}  // namespace game
