#pragma once
// An object that rides the waves of a water mesh. The water material sums four Gerstner waves;
// the same sum here, with the parameters read from that material, gives the displaced surface
// point under any position (the water volumes ask for it) and moves a follower toward its rest
// position plus the displacement under it, turned toward the wave normal.
// Each wave parameter is a 4-vector holding one value per wave (waves 1 to 4 in x, y, z, w); the
// directions of waves 1 and 2 are packed as (x1, z1, x2, z2), those of 3 and 4 likewise. A
// material without them is flat water.
#include "engine/math/Math.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/Prelude.h"

namespace game {

struct GerstnerWaveSet {
    Vector4 steepness;
    Vector4 amplitude;
    Vector4 frequency;
    Vector4 speed;
    Vector4 directionAB;
    Vector4 directionCD;
    float normalIntensity = 1.0f;

    // The material's parameters; all zero (flat) without a material.
    static GerstnerWaveSet FromMaterial(const Ref<Material>& material);
};

class ShaderWaveFollower : public MonoBehaviour {
    ENGINE_COMPONENT(ShaderWaveFollower, MonoBehaviour)
public:
    // The water shader's property names.
    static constexpr const char* kSteepnessProperty = "_GSteepness";
    static constexpr const char* kAmplitudeProperty = "_GAmplitude";
    static constexpr const char* kFrequencyProperty = "_GFrequency";
    static constexpr const char* kSpeedProperty = "_GSpeed";
    static constexpr const char* kDirectionABProperty = "_GDirectionAB";
    static constexpr const char* kDirectionCDProperty = "_GDirectionCD";
    static constexpr const char* kNormalIntensityProperty = "_GNormalIntensity";

    ShaderWaveFollower() = default;
    void Reflect(Reflector& r) override;

    void Start() override;
    void Update() override;
    void OnDrawGizmos() override;

    // The point on the wave surface over the position (position + displacement at its x and z),
    // now; the material is read on every call.
    static Vector3 WaveHeightAt(const Ref<Renderer>& renderer, const Vector3& position);
    static Vector3 WaveHeightAt(const Ref<GameObject>& waterObject, const Vector3& position);
    // At time t.
    static Vector3 GerstnerOffset(float x, float z, const GerstnerWaveSet& waves, float t);
    static Vector3 GerstnerNormal(float x, float z, const GerstnerWaveSet& waves, float t);
    // Copies the water material's parameters (an error without a water object).
    void ReadMaterial();

    Vector3 get_LastDisplacement() const { return lastDisplacement_; }
    Vector3 get_RestPosition() const { return restPosition_; }
    const GerstnerWaveSet& get_Waves() const { return waves_; }

    Ref<GameObject> waterObject;
    Vector3 offset;
    bool refreshEveryFrame = false;
    float followRate = 2.0f;

private:
    Vector3 lastDisplacement_;
    Vector3 restPosition_;
    Ref<Material> material_;
    GerstnerWaveSet waves_;
};

}  // namespace game
