#pragma once
// Measures how fast its object moves: samples the position once per frame (or once per fixed
// step) and averages the last SampleCount velocities. The first sample after creation only
// records where and when.
#include <memory>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/core/RingBuffer.h"

namespace game {

class VelocityTracker : public MonoBehaviour {
    ENGINE_COMPONENT(VelocityTracker, MonoBehaviour)
public:
    VelocityTracker() = default;
    void Reflect(Reflector& r) override;

    Vector3 get_CurrentVelocity() const { return currentVelocity_; }
    Vector3 get_Velocity() const { return smoothedVelocity_; }
    Vector3 get_VelocityXZ() const { return {smoothedVelocity_.x, 0.0f, smoothedVelocity_.z}; }
    float get_VelocityY() const { return smoothedVelocity_.y; }
    float get_SpeedXZ() const { return get_VelocityXZ().magnitude(); }

    // Forgets the history, so that a jump of the object does not show up as speed.
    void Reset() override;
    virtual void Sample();
    Vector3 GetPosition() const;

    bool ShowGraphs = false;
    int SampleCount = 5;
    // Samples in the fixed step on the fixed clock instead of in the frame update.
    bool UseFixedTime = false;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    float lastInterval_ = 0.0f;
    bool skipNextSample_ = true;

private:
    Vector3 currentVelocity_;
    std::unique_ptr<RingBuffer<Vector3>> history_;
    Vector3 smoothedVelocity_;
    Vector3 lastPosition_;
    float lastSampleTime_ = 0.0f;
};

}  // namespace game
