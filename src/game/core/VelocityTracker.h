#pragma once
// Measures how fast its object moves: samples the position once per frame (or per fixed step)
// and averages the last few velocities. For tuning it can plot the current and the smoothed
// velocity on screen as two rows of debug graphs.
#include <memory>
#include <optional>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"
#include "game/core/RingBuffer.h"
#include "game/core/DebugGraph.h"

namespace game {

// A component on the tracker's object that says where the object is, in place of its transform.
class IPositionSource {
public:
    virtual ~IPositionSource() = default;
    virtual Vector3 GetPosition() = 0;
};

// Four graphs of 150 samples in a row: magnitude, |x|, |y|, |z|.
class VectorGraphSet {
public:
    static constexpr int kSamples = 150;
    static constexpr float kSpacing = 160.0f;

    VectorGraphSet();

    // Places the graphs side by side from (x, y) and sets their scale back to 1.
    void SetPosition(float x, float y);
    // Pixels per unit, on all four.
    void SetRange(float scale);
    void Plot(const Vector3& v);
    // GUI pass only.
    void Draw();

    const DebugGraph& get_Magnitude() const { return magnitude_; }
    const DebugGraph& get_X() const { return x_; }
    const DebugGraph& get_Y() const { return y_; }
    const DebugGraph& get_Z() const { return z_; }

private:
    DebugGraph magnitude_;
    DebugGraph x_;
    DebugGraph y_;
    DebugGraph z_;
};

class VelocityTracker : public MonoBehaviour {
    ENGINE_COMPONENT(VelocityTracker, MonoBehaviour)
public:
    VelocityTracker() = default;
    void Reflect(Reflector& r) override;

    // Feed the graphs (and show them).
    bool ShowGraphs = false;
    // History length; below 1 counts as 1 from awake on.
    int SampleCount = 5;
    // Sample in the fixed step on the fixed clock instead of in the frame on the scaled clock.
    bool UseFixedTime = false;

    const Vector3& get_CurrentVelocity() const { return currentVelocity_; }
    const Vector3& get_Velocity() const { return smoothedVelocity_; }
    Vector3 get_VelocityXZ() const { return Vector3(smoothedVelocity_.x, 0.0f, smoothedVelocity_.z); }
    float get_VelocityY() const { return smoothedVelocity_.y; }
    float get_SpeedXZ() const { return get_VelocityXZ().magnitude(); }

    // Forgets the history and starts measuring from where the object is now, so that a jump
    // (a teleport) does not show up as speed. The skip flag keeps its value.
    void Reset() override;
    // One sampling step; subclasses that add motion of their own call this after.
    virtual void Sample();
    // The position source's position when there is one, else the transform's world position.
    Vector3 GetPosition();

    // The graph sets exist once the graphs have been shown; null before.
    const VectorGraphSet* get_CurrentGraphs() const { return currentGraphs_.get(); }
    const VectorGraphSet* get_SmoothedGraphs() const { return smoothedGraphs_.get(); }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnGUI() override;

    float get_LastInterval() const { return lastInterval_; }
    bool get_SkipNextSample() const { return skipNextSample_; }

private:
    // Made on first use: most trackers never show graphs, and eight graphs of 150 samples are
    // not free on every character and prop.
    void EnsureGraphs();

    Vector3 currentVelocity_ = Vector3::zero;
    std::optional<RingBuffer<Vector3>> history_;
    Vector3 smoothedVelocity_ = Vector3::zero;
    Vector3 lastPosition_ = Vector3::zero;
    float lastSampleTime_ = 0.0f;
    bool skipNextSample_ = true;
    float lastInterval_ = 0.0f;
    std::unique_ptr<VectorGraphSet> currentGraphs_;
    std::unique_ptr<VectorGraphSet> smoothedGraphs_;
    Ref<Component> positionSourceComponent_;
    IPositionSource* positionSource_ = nullptr;
};

}  // namespace game
