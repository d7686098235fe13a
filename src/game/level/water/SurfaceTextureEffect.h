#pragma once
// Ripples on a water surface where things touch it:
// - SurfaceTextureEffect owns a line of wave heights across the surface (width samples along
//   its x). Queued disturbances are stamped into it and it propagates and decays at a fixed step
//   of 1/60 s, only while its renderer is visible (an unseen surface neither steps nor keeps
//   stamps); after the steps of a frame the heights lift the surface mesh, laid out as rows x
//   width vertices, fading out across the rows.
// - MeshVertexDeformer lifts a second mesh by the same heights.
// - WaterRippleEmitter, on a floating or wading object with a WaterVolume, stamps a ripple of
//   its collider's size into every water surface it touches: on entering, on leaving, and
//   every contact interval while in contact; Splash stamps on demand.
// The heights are simulated on the processor; the graphics-card simulation is not offered.
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/object/Component.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class WaterVolume;
class WaterVolumeEventArgs;

class RippleDisturbance {
public:
    RippleDisturbance() = default;
    RippleDisturbance(float u, float v, float size, float strength) : u_(u), v_(v), size_(size), strength_(strength) {}
    Vector2 get_Position() const { return Vector2(u_, v_); }
    void set_Position(const Vector2& p) {
        u_ = p.x;
        v_ = p.y;
    }
    float get_Size() const { return size_; }
    void set_Size(float s) { size_ = s; }
    float get_Strength() const { return strength_; }
    void set_Strength(float s) { strength_ = s; }

private:
    float u_ = 0.0f, v_ = 0.0f, size_ = 0.01f, strength_ = 0.0f;
};

class SurfaceTextureEffect : public MonoBehaviour {
    ENGINE_COMPONENT(SurfaceTextureEffect, MonoBehaviour)
public:
    // A stamp raises each sample it covers by strength x this.
    static constexpr float kStampScale = 0.375f;
    // The mesh's height scale.
    static constexpr float kStrength = 0.5f;

    SurfaceTextureEffect() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Queues a stamp, clamped into range: u and v 0..1, size 0.01..1 (half-width in u),
    // strength 0..1.
    void AddDisturbance(float u, float v, float size, float strength);
    // A stamp where the bounds lie over the surface collider's bounds, half their width wide.
    void AddDisturbanceFromBounds(const Bounds& bounds, float strength);
    // Resamples the heights into the array (which must not be empty).
    void ReadHeights(std::vector<float>& destination) const;
    float GetStrength() const { return kStrength; }
    // One simulation step: the queued stamps, then propagation and decay.
    void StepSimulation();

    const std::vector<float>& get_Heights() const { return current_; }
    const std::vector<RippleDisturbance>& get_Disturbances() const { return disturbances_; }
    int get_StepCount() const { return stepCount_; }

    float stepInterval = 1.0f / 60.0f;
    float damping = 0.00375f;
    float cutOff = 0.005f;
    int width = 128;
    int rows = 128;

private:
    void ApplyToMesh();

    Ref<Collider> collider_;
    Ref<Renderer> renderer_;
    Ref<Mesh> mesh_;
    std::vector<RippleDisturbance> disturbances_;
    GameTimer stepTimer_;
    std::vector<float> current_, previous_, sampled_;
    std::vector<Vector3> restVertices_, workingVertices_;
    int stepCount_ = 0;
};

class MeshVertexDeformer : public MonoBehaviour {
    ENGINE_COMPONENT(MeshVertexDeformer, MonoBehaviour)
public:
    MeshVertexDeformer() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Ref<SurfaceTextureEffect> source;
    Ref<Renderer> renderer;
    int vertexCount = 128;

private:
    Ref<Mesh> mesh_;
    std::vector<Vector3> restVertices_, workingVertices_;
    std::vector<float> heights_;
};

class WaterRippleEmitter : public MonoBehaviour {
    ENGINE_COMPONENT(WaterRippleEmitter, MonoBehaviour)
public:
    WaterRippleEmitter() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // A stamp of the own collider's size into the water collider's surface, when it has one.
    static void StampOne(const Ref<Collider>& own, const Ref<Collider>& water, float strength);
    static void StampAll(const Ref<Collider>& own, const std::vector<Ref<Collider>>& waters, float strength);
    // Stamps every water surface the object is in now.
    void Splash(float strength);
    void Disturb(float strength) { Splash(strength); }

    float enterStrength = 1.0f;
    float contactStrength = 0.05f;
    float exitStrength = 0.5f;
    // 0 or less: no contact stamps.
    float contactInterval = 0.0f;
    float intervalSpread = 0.0f;

private:
    void OnEntered(WaterVolume* sender, WaterVolumeEventArgs* args);
    void OnExited(WaterVolume* sender, WaterVolumeEventArgs* args);

    Ref<WaterVolume> water_;
    Ref<Collider> collider_;
    GameTimer timer_;
    float nextDelay_ = 0.0f;
};

// The name the other water code gives the emitter.
using WaterDisturbanceEmitter = WaterRippleEmitter;

}  // namespace game
