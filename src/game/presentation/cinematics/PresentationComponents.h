#pragma once
// Small presentation components placed in scenes: a camera that renders a depth texture,
// occasional particle bursts from a prefab, and two texture layers of a material scrolling
// over time.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class DepthTextureEnabler : public MonoBehaviour {
    ENGINE_COMPONENT(DepthTextureEnabler, MonoBehaviour)
protected:
    // A camera that renders no depth texture gets one; any other mode stays.
    void Start() override;
};

class ParticleBurstSpawner : public MonoBehaviour {
    ENGINE_COMPONENT(ParticleBurstSpawner, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    float get_NextBurstTime() const { return nextTime_; }
    Ref<GameObject> get_LastBurst() const { return lastBurst_; }

    Ref<GameObject> Prefab;

protected:
    // The first burst after 2 to 4 s of game time, the next ones 5 to 19 s apart.
    void Start() override;
    void Update() override;

private:
    float nextTime_ = 0.0f;
    Ref<GameObject> lastBurst_;
};

class DualLayerUvScroller : public MonoBehaviour {
    ENGINE_COMPONENT(DualLayerUvScroller, MonoBehaviour)
public:
    static constexpr const char* kSpeedProperty = "_ScrollSpeed";
    static constexpr const char* kRateProperty = "_ScrollRate";
    static constexpr const char* kOffsetProperty = "_ScrollOffset";
    static constexpr const char* kFirstLayerProperty = "_LayerMatrixA";
    static constexpr const char* kSecondLayerProperty = "_LayerMatrixB";

protected:
    // The offsets stay within [0, 1) whatever the time.
    void Update() override;
};

}  // namespace game
