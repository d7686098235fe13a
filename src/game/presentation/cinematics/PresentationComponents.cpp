/*
 * Raises a camera's depth mode once, spawns a prefab at random intervals and writes scroll state
 * into a material each frame. The three components share no state. The burst timer is armed in
 * Start and again after each spawn, while the scroller derives its offsets from game time alone.
 */
#include "game/presentation/cinematics/PresentationComponents.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"

namespace game {

namespace {
// Mathf.Repeat can round up to the length itself for a tiny negative value.
float Wrap01(float value) {
    const float wrapped = Mathf::Repeat(value, 1.0f);
    return wrapped < 1.0f ? wrapped : 0.0f;
}
}  // namespace

void DepthTextureEnabler::Start() {
    const Ref<Camera> camera = GetComponent<Camera>();
    if (camera && camera->depthTextureMode() == DepthTextureMode::None) camera->set_depthTextureMode(DepthTextureMode::Depth);
}

void ParticleBurstSpawner::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Prefab", Prefab);
}

void ParticleBurstSpawner::Start() { nextTime_ = static_cast<float>(Random::Range(2, 5)); }

void ParticleBurstSpawner::Update() {
    // Without a prefab the timer is left as it is, so one assigned late bursts on the next update
    // after the due time.
    if (!(nextTime_ < Time::time()) || !Prefab) return;
    const Ref<Object> clone = Object::Instantiate(Prefab, transform()->position(), transform()->rotation());
    lastBurst_ = clone.As<GameObject>();
    if (lastBurst_) {
        if (const Ref<ParticleAnimator> animator = lastBurst_->GetComponent<ParticleAnimator>())
            animator->force = Vector3(0.0f, Random::Range(-0.3f, 0.3f), 0.0f);
        if (const Ref<ParticleEmitter> emitter = lastBurst_->GetComponent<ParticleEmitter>()) emitter->set_emit(true);
    }
    // Counted from now, not from the missed due time, so one long frame cannot cause a run of
    // bursts.
    nextTime_ = Time::time() + static_cast<float>(Random::Range(5, 20));
}

void DualLayerUvScroller::Update() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    const Ref<Material> material = renderer ? renderer->sharedMaterial() : Ref<Material>();
    if (!material) return;
    const float rate = material->GetFloat(kRateProperty);
    // With speed 0.5, rate 2 and time 30 the product is 0.5 * 3 = 1.5, which wraps to 0.5.
    const Vector4 v = material->GetVector(kSpeedProperty) * (rate * Time::time() / 20.0f);
    const Vector4 o(Wrap01(v.x), Wrap01(v.y), Wrap01(v.z), Wrap01(v.w));
    material->SetVector(kOffsetProperty, o);
    // A rate of 0 gives a scale of 0 instead of a division by zero; a rate of 2 gives 0.5, and
    // 0.225 for the second layer.
    const float inverse = rate != 0.0f ? 1.0f / rate : 0.0f;
    const Vector3 scale(inverse, inverse, 1.0f);
    material->SetMatrix(kFirstLayerProperty, Matrix4x4::TRS(Vector3(o.x, o.y, 0.0f), Quaternion::identity, scale));
    material->SetMatrix(kSecondLayerProperty,
                        Matrix4x4::TRS(Vector3(o.z, o.w, 0.0f), Quaternion::identity, scale * 0.45f));
}

}  // namespace game
