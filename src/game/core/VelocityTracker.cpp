#include "game/core/VelocityTracker.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"

namespace game {

// --- VectorGraphSet ---

VectorGraphSet::VectorGraphSet()
    : magnitude_(kSamples, Color::cyan, Color::white),
      x_(kSamples, Color::red, Color::white),
      y_(kSamples, Color::green, Color::white),
      z_(kSamples, Color::blue, Color::white) {}

void VectorGraphSet::SetPosition(float x, float y) {
    magnitude_.SetScreenPosition(x, y);
    x_.SetScreenPosition(x + kSpacing, y);
    y_.SetScreenPosition(x + 2.0f * kSpacing, y);
    z_.SetScreenPosition(x + 3.0f * kSpacing, y);
    SetRange(1.0f);
}

void VectorGraphSet::SetRange(float scale) {
    for (DebugGraph* graph : {&magnitude_, &x_, &y_, &z_}) graph->set_Scale(scale);
}

void VectorGraphSet::Plot(const Vector3& v) {
    const float values[4] = {v.magnitude(), std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
    DebugGraph* graphs[4] = {&magnitude_, &x_, &y_, &z_};
    for (int i = 0; i < 4; ++i) {
        graphs[i]->AddSample(values[i]);
        graphs[i]->UpdateMax();
    }
}

void VectorGraphSet::Draw() {
    for (DebugGraph* graph : {&magnitude_, &x_, &y_, &z_}) graph->Draw();
}

// --- VelocityTracker ---

void VelocityTracker::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("ShowGraphs", ShowGraphs);
    r.Field("SampleCount", SampleCount);
    r.Field("UseFixedTime", UseFixedTime);
}

void VelocityTracker::Awake() {
    if (SampleCount < 1) SampleCount = 1;
    history_.emplace(SampleCount);
    for (const Ref<Component>& c : GetComponents<Component>()) {
        if (auto* source = dynamic_cast<IPositionSource*>(c.get())) {
            positionSourceComponent_ = c;
            positionSource_ = source;
            break;
        }
    }
    Reset();
}

void VelocityTracker::EnsureGraphs() {
    if (currentGraphs_) return;
    currentGraphs_ = std::make_unique<VectorGraphSet>();
    smoothedGraphs_ = std::make_unique<VectorGraphSet>();
    currentGraphs_->SetPosition(15.0f, 10.0f);
    smoothedGraphs_->SetPosition(15.0f, 90.0f);
    currentGraphs_->SetRange(5.0f);
    smoothedGraphs_->SetRange(5.0f);
}

Vector3 VelocityTracker::GetPosition() {
    if (positionSource_ && positionSourceComponent_) return positionSource_->GetPosition();
    return transform()->position();
}

void VelocityTracker::Reset() {
    if (history_) history_->Fill(Vector3::zero);
    // The scaled clock even when sampling on the fixed one: the next fixed sample may then see
    // no time pass, and only takes the position.
    lastSampleTime_ = Time::time();
    lastPosition_ = GetPosition();
    smoothedVelocity_ = Vector3::zero;
    currentVelocity_ = Vector3::zero;
}

void VelocityTracker::Sample() {
    const float t = UseFixedTime ? Time::fixedTime() : Time::time();
    const float interval = t - lastSampleTime_;
    lastInterval_ = interval;
    const Vector3 position = GetPosition();
    if (skipNextSample_) {
        skipNextSample_ = false;
    } else if (interval > 0.0f && history_) {
        currentVelocity_ = (position - lastPosition_) / interval;
        history_->Add(currentVelocity_);
        // Slots not written since the last reset hold zero and count: the average ramps up.
        Vector3 sum = Vector3::zero;
        for (const Vector3& v : history_->get_Items()) sum += v;
        smoothedVelocity_ = sum / static_cast<float>(history_->get_Capacity());
        if (ShowGraphs) {
            EnsureGraphs();
            currentGraphs_->Plot(currentVelocity_);
            smoothedGraphs_->Plot(smoothedVelocity_);
        }
    }
    lastPosition_ = position;
    lastSampleTime_ = t;
}

void VelocityTracker::Update() {
    if (!UseFixedTime) Sample();
}

void VelocityTracker::FixedUpdate() {
    if (UseFixedTime) Sample();
}

void VelocityTracker::OnGUI() {
    if (!ShowGraphs) return;
    EnsureGraphs();
    currentGraphs_->Draw();
    smoothedGraphs_->Draw();
}

}  // namespace game
