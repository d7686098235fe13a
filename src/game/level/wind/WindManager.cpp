#include "game/level/wind/WindManager.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/core/GameRoot.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

namespace {

struct WindState {
    float value = 0.0f;
    float pendingMean = 0.0f;
    int sampleCount = 0;
    float smoothedStrength = 0.0f;
    float pendingSmoothedMean = 0.0f;
};

WindState& State() {
    static WindState state;
    return state;
}

// The wind belongs to one run of the player: the next starts calm.
const bool resetHookInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { State() = WindState(); });
    return true;
}();

}  // namespace

void WindManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("affectedObjects", affectedObjects);
    r.Field("weights", weights);
    r.Field("particleSystems", particleSystems);
}

void WindManager::SetMaxParticles(int n) {
    const int cap = n < 0 ? 0 : n;
    for (const Ref<ParticleSystem>& system : particleSystems)
        if (system.IsSet() && system) system->set_maxParticles(cap);
}

float WindManager::get_GlobalWindScalar() { return State().value; }

void WindManager::SetWind(float value) { State().value = State().pendingMean = value; }

void WindManager::AddWindSample(float value) {
    WindState& s = State();
    s.pendingMean = (s.pendingMean * float(s.sampleCount) + value) / float(s.sampleCount + 1);
    ++s.sampleCount;
}

float WindManager::UpdateSmoothedStrength(float x) {
    WindState& s = State();
    // Called before any sample of the frame: nothing to average with.
    if (s.sampleCount <= 0) return s.pendingSmoothedMean;
    const float c = Mathf::Clamp01(std::fabs(x));
    s.pendingSmoothedMean = (s.pendingSmoothedMean * float(s.sampleCount - 1) + c) / float(s.sampleCount);
    return s.pendingSmoothedMean;
}

float WindManager::GetWindStrength() { return std::fabs(State().value * 10.0f); }

Vector3 WindManager::GetWindVector() { return Vector3::right * (State().value * 10.0f); }

bool WindManager::IsBlowingPositive() { return State().value >= 0.0f; }

float WindManager::get_SmoothedStrength() { return State().smoothedStrength; }

void WindManager::set_SmoothedStrength(float x) {
    State().smoothedStrength = State().pendingSmoothedMean = Mathf::Clamp01(std::fabs(x));
}

int WindManager::get_PendingSampleCount() { return State().sampleCount; }

float WindManager::GetWeightFor(const Ref<GameObject>& object) const {
    for (size_t i = 0; i < affectedObjects.size() && i < weights.size(); ++i)
        if (affectedObjects[i].SameHandle(object)) return std::fabs(weights[i]) - 0.0001f;
    return 0.0f;
}

void WindManager::SetWeight(const Ref<GameObject>& object, float weight) {
    for (size_t i = 0; i < affectedObjects.size() && i < weights.size(); ++i) {
        if (affectedObjects[i].SameHandle(object)) {
            weights[i] = weight;
            return;
        }
    }
}

void WindManager::Start() {
    // Only a manager that starts inside a current zone is that zone's wind.
    ZoneManager* zones = GameRoot::Find<ZoneManager>();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    if (!zone) return;
    zone->set_Wind(Ref<WindManager>(this));
    if (weights.size() != affectedObjects.size()) weights.assign(affectedObjects.size(), 0.0f);
}

void WindManager::Update() {
    // The first manager to update in a frame folds; the others find nothing pending.
    WindState& s = State();
    if (s.sampleCount > 0) {
        s.value = s.pendingMean;
        s.smoothedStrength = s.pendingSmoothedMean;
    }
    s.pendingMean = 0.0f;
    s.sampleCount = 0;
    s.pendingSmoothedMean = 0.0f;
}

}  // namespace game
