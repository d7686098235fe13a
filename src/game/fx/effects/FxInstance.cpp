/*
 * Runs one effect from spawn to hand-back. The parts found by Collect keep their base volume or
 * emission rate, and each intensity change writes base times intensity into them. Begin then works
 * out how long the effect lasts, Update counts that down and, during a fade, derives the intensity
 * from the time left. On a first use Awake and Start drive these two steps; on reuse from the pool
 * OnEnable does, so Collect comes before Begin on both paths.
 */
#include "game/fx/effects/FxInstance.h"

#include <string>

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "kits/audio/AudioController.h"
#include "kits/audio/ObjectPool.h"

namespace game {

using kits::audio::AudioItemLoop;
using kits::audio::AudioObject;

Ref<Transform> EffectSpawnRoot() {
    GameManager* manager = GameManager::get_ExistingInstance();
    if (!manager || !manager->get_ContainerA()) throw NullReferenceException("no spawn root for effects");
    return manager->get_ContainerA()->transform();
}

void FxInstance::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Intensity", Intensity);
}

// During a fade Update overwrites this value every frame, so a caller's intensity lasts only until
// the next Update.
void FxInstance::SetIntensity(float x) {
    Intensity = Mathf::Clamp01(x);
    ApplyIntensity();
}

namespace {

// Drops the entries whose part is gone or switched off (for good: it is not taken back), and
// sets the others to base x intensity. Last to first, so dropping keeps the walk valid.
template <class T, class Set>
void ScaleEntries(std::vector<FxComponentEntry<T>>& entries, float intensity, Set set) {
    for (size_t i = entries.size(); i-- > 0;) {
        const Ref<T>& part = entries[i].get_Component();
        const Ref<GameObject> go = part ? part->gameObject() : Ref<GameObject>();
        // This tests the part's own switch, not its parents': a part that is switched on under an
        // inactive parent keeps its entry.
        if (!go || !go->activeSelf()) {
            entries.erase(entries.begin() + std::ptrdiff_t(i));
            continue;
        }
        set(*part, entries[i].get_BaseValue() * intensity);
    }
}

}  // namespace

// Scaling starts from the stored base, so repeated calls do not compound: a base rate of 40 gives
// 20 at 0.5 and then 10 at 0.25, not 5.
void FxInstance::ApplyIntensity() {
    ScaleEntries(audio_, Intensity, [](AudioObject& a, float v) { a.set_effectiveVolume(v); });
    ScaleEntries(particles_, Intensity, [](ParticleSystem& p, float v) { p.set_emissionRate(v); });
}

void FxInstance::Stop(float fade) {
    if (fade > 0.0f) {
        // Both values get the same t, so the ratio in Update starts at 1 and reaches 0 just as the
        // time runs out. With 0.4 s left a fade of 1 becomes 0.4; a looping effect has infinite
        // time left and takes the whole fade.
        const float t = Mathf::Min(remainingLifetime_, fade);
        remainingLifetime_ = t;
        fadeDuration_ = t;
        return;
    }
    Intensity = 0.0f;
    ApplyIntensity();
    // Once: what is left is the longest life of a particle already out.
    float longest = 0.0f;
    for (const auto& e : particles_)
        if (e.get_Component()) longest = Mathf::Max(longest, e.get_Component()->startLifetime());
    // Min keeps a stop from prolonging the effect: with 5 s left and particle lives of 2 and 0.5
    // it stays 2 s, with 1 s left it stays 1 s. Without particles the result is 0 and the next
    // Update ends it.
    remainingLifetime_ = Mathf::Min(remainingLifetime_, longest);
}

void FxInstance::DestroyNow(Ref<FxInstance>& instance) {
    if (instance) Object::DestroyImmediate(instance->gameObject());
    instance = Ref<FxInstance>();
}

void FxInstance::StopAndForget(Ref<FxInstance>& instance) {
    if (instance) instance->Stop(0.0f);
    instance = Ref<FxInstance>();
}

void FxInstance::Collect() {
    // Infinity means no end is known yet; ComputeLifetime lowers it only for an effect without
    // looping parts.
    remainingLifetime_ = Mathf::Infinity;
    fadeDuration_ = -1.0f;
    audio_.clear();
    particles_.clear();
    for (const Ref<AudioObject>& a : gameObject()->GetComponentsInChildren<AudioObject>(true))
        audio_.emplace_back(a, a->effectiveVolume());
    for (const Ref<ParticleSystem>& p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        particles_.emplace_back(p, p->emissionRate());
}

void FxInstance::Begin() {
    ComputeLifetime();
    ApplyIntensity();
}

// The longest part decides: particles emitting for 2 s and living 1.5 s need 3.5 s, which outlasts
// a 3 s clip. One looping part leaves the time unlimited, and an effect with no parts gets 0.
void FxInstance::ComputeLifetime() {
    float length = 0.0f;
    bool looping = false;
    for (const auto& e : particles_) {
        const Ref<ParticleSystem>& p = e.get_Component();
        if (!p) continue;
        if (p->loop()) {
            looping = true;
            break;
        }
        length = Mathf::Max(length, p->duration() + p->startLifetime());
    }
    // The sounds are walked even after a looping particle system was found, so an unknown loop
    // mode throws in either case.
    for (const auto& e : audio_) {
        const Ref<AudioObject>& a = e.get_Component();
        if (!a || !a->audioItem()) continue;
        switch (a->audioItem()->loop) {
            case AudioItemLoop::DoNotLoop: {
                const auto source = a->primaryAudioSource();
                const auto clip = source ? source->clip() : Ref<AudioClip>();
                if (clip) length = Mathf::Max(length, clip->length());
                break;
            }
            case AudioItemLoop::LoopSubitem:
            case AudioItemLoop::LoopSequence:
            case AudioItemLoop::LoopSequenceShuffled:
            case AudioItemLoop::LoopAllSubitems:
                looping = true;
                break;
            default:
                throw NotImplementedException("effect sound loop mode " + std::to_string(int(a->audioItem()->loop)));
        }
    }
    // Min rather than assignment: a Stop that came before Start has already shortened the time,
    // and that must hold.
    if (!looping) remainingLifetime_ = Mathf::Min(remainingLifetime_, length);
}

void FxInstance::OnEnable() {
    // The first activation has nothing to do here, because Awake and Start prepare the effect.
    if (!parked_) return;
    // Taken from the pool again: a new effect of the same parts.
    parked_ = false;
    Intensity = 1.0f;
    // Its particle systems start over, as a new copy's would.
    for (const Ref<ParticleSystem>& p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (p->playOnAwake()) {
            p->Clear(false);
            p->Play(false);
        }
    Collect();
    Begin();
}

void FxInstance::Update() {
    // Infinity minus a frame time is still Infinity, so a looping effect runs until Stop gives it
    // a finite time.
    remainingLifetime_ -= Time::deltaTime();
    if (remainingLifetime_ <= 0.0f) {
        parked_ = true;
        // Spent before the hand-back re-collects on reuse, and a plain copy is destroyed.
        kits::audio::ObjectPoolController::Destroy(gameObject());
        return;
    }
    // -1 marks that no fade was asked for. In a 2 s fade with 0.5 s left the intensity is 0.25.
    // The divisor is not 0 here, since a zero fade also sets the time left to 0 and leaves through
    // the return above.
    if (fadeDuration_ != -1.0f) {
        Intensity = Mathf::Clamp01(remainingLifetime_ / fadeDuration_);
        ApplyIntensity();
    }
}

void FxInstance::OnDestroy() {
    remainingLifetime_ = Mathf::Infinity;
    fadeDuration_ = -1.0f;
    audio_.clear();
    particles_.clear();
}

}  // namespace game
