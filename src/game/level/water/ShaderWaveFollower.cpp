/*
 * Makes an object float on water by computing, on the CPU, a sum of four Gerstner waves from the
 * parameters in the water's material. The parameters are read at Start, or every frame on request,
 * and kept in waves_. Each Update samples displacement and normal at the object's position and
 * eases its position and rotation toward them. The static functions give the same displacement for
 * any point without a follower.
 */
#include "game/level/water/ShaderWaveFollower.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"

namespace game {

namespace {

float Component4(const Vector4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }

// Wave i's direction: waves 1 and 2 from AB, 3 and 4 from CD.
Vector2 Direction(const GerstnerWaveSet& w, int i) {
    const Vector4& d = i < 2 ? w.directionAB : w.directionCD;
    return (i % 2) == 0 ? Vector2(d.x, d.y) : Vector2(d.z, d.w);
}

// The direction's second component pairs with world z. For frequency 2, direction (1, 0), speed 1,
// x = 3 and t = 0.5 the phase is 2 * 3 + 0.5 = 6.5 radians.
float Phase(const GerstnerWaveSet& w, int i, const Vector2& d, float x, float z, float t) {
    return Component4(w.frequency, i) * (d.x * x + d.y * z) + Component4(w.speed, i) * t;
}

}  // namespace

GerstnerWaveSet GerstnerWaveSet::FromMaterial(const Ref<Material>& material) {
    GerstnerWaveSet w;
    if (!material) return w;
    w.steepness = material->GetVector(ShaderWaveFollower::kSteepnessProperty);
    w.amplitude = material->GetVector(ShaderWaveFollower::kAmplitudeProperty);
    w.frequency = material->GetVector(ShaderWaveFollower::kFrequencyProperty);
    w.speed = material->GetVector(ShaderWaveFollower::kSpeedProperty);
    w.directionAB = material->GetVector(ShaderWaveFollower::kDirectionABProperty);
    w.directionCD = material->GetVector(ShaderWaveFollower::kDirectionCDProperty);
    // This property is optional: a material without it keeps the set's default intensity.
    if (material->HasProperty(ShaderWaveFollower::kNormalIntensityProperty))
        w.normalIntensity = material->GetFloat(ShaderWaveFollower::kNormalIntensityProperty);
    return w;
}

void ShaderWaveFollower::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("waterObject", waterObject);
    r.Field("offset", offset);
    r.Field("refreshEveryFrame", refreshEveryFrame);
    r.Field("followRate", followRate);
}

// Height follows the sine and sideways shift the cosine, a quarter turn apart. One wave with
// amplitude 0.5, steepness 0.8 and direction (1, 0) gives x = 0.4, y = 0 at phase 0, and x = 0, y
// = 0.5 at a quarter turn.
Vector3 ShaderWaveFollower::GerstnerOffset(float x, float z, const GerstnerWaveSet& w, float t) {
    Vector3 o;
    for (int i = 0; i < 4; ++i) {
        const Vector2 d = Direction(w, i);
        const float phase = Phase(w, i, d, x, z, t);
        const float a = Component4(w.amplitude, i);
        const float horizontal = std::cos(phase) * Component4(w.steepness, i) * a;
        o.x += horizontal * d.x;
        o.z += horizontal * d.y;
        o.y += std::sin(phase) * a;
    }
    return o;
}

// Subtracts each wave's slope from an upright vector, so still water gives straight up. Frequency
// 2, amplitude 0.5, cosine 1 and direction (1, 0) give (-1, 2, 0) at intensity 1, about (-0.45,
// 0.89, 0) once normalised. Intensity scales only the tilt.
Vector3 ShaderWaveFollower::GerstnerNormal(float x, float z, const GerstnerWaveSet& w, float t) {
    Vector3 n(0.0f, 2.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const Vector2 d = Direction(w, i);
        const float c = std::cos(Phase(w, i, d, x, z, t)) * Component4(w.frequency, i) * Component4(w.amplitude, i);
        n.x -= c * d.x;
        n.z -= c * d.y;
    }
    n.x *= w.normalIntensity;
    n.z *= w.normalIntensity;
    return n.normalized();
}

// Returns the whole displaced point, sideways shift included, and not a height alone. Without a
// renderer the position comes back unchanged. The material is read on each call.
Vector3 ShaderWaveFollower::WaveHeightAt(const Ref<Renderer>& renderer, const Vector3& position) {
    if (!renderer) return position;
    const GerstnerWaveSet waves = GerstnerWaveSet::FromMaterial(renderer->sharedMaterial());
    return position + GerstnerOffset(position.x, position.z, waves, Time::time());
}

Vector3 ShaderWaveFollower::WaveHeightAt(const Ref<GameObject>& waterObject, const Vector3& position) {
    return WaveHeightAt(waterObject ? waterObject->GetComponent<Renderer>() : Ref<Renderer>(), position);
}

void ShaderWaveFollower::ReadMaterial() {
    if (!waterObject) {
        // The error path leaves the previous waves in place, whereas a water object without a
        // renderer resets them to the defaults.
        Debug::LogError("wave follower without a water object: " + gameObject()->name(), Ref<Object>(this));
        return;
    }
    const Ref<Renderer> renderer = waterObject->GetComponent<Renderer>();
    material_ = renderer ? renderer->sharedMaterial() : Ref<Material>();
    waves_ = GerstnerWaveSet::FromMaterial(material_);
}

void ShaderWaveFollower::Start() {
    // Every target is built from this fixed point; using the current position instead would add up
    // the displacement frame after frame.
    restPosition_ = transform()->position();
    ReadMaterial();
}

void ShaderWaveFollower::Update() {
    if (!waterObject) return;
    if (refreshEveryFrame) ReadMaterial();
    const Ref<Transform> t = transform();
    const Vector3 p = t->position();
    const float now = Time::time();
    lastDisplacement_ = GerstnerOffset(p.x, p.z, waves_, now);
    const Vector3 n = GerstnerNormal(p.x, p.z, waves_, now);
    // The share of the remaining gap closed this frame: a rate of 5 at 0.02 seconds gives 0.1.
    const float f = Time::deltaTime() * followRate;
    t->set_position(Vector3::Lerp(p, restPosition_ + lastDisplacement_ + offset, f));
    // The target rotation is only the tilt from world up to the normal, so a heading set elsewhere
    // is eased away.
    t->set_rotation(Quaternion::Lerp(t->rotation(), Quaternion::FromToRotation(Vector3::up, n), f));
}

void ShaderWaveFollower::OnDrawGizmos() {
    const Vector3 scale = waterObject ? waterObject->transform()->localScale() : Vector3::one;
    // Uses the displacement stored by the last Update, so drawing evaluates no waves.
    Gizmos::DrawWireSphere(restPosition_ + offset + Vector3::Scale(lastDisplacement_, scale), 1.0f);
}

}  // namespace game
