/*
 * Trigger events record whether the audio listener is inside a zone's collider, and two kinds of
 * zone build on that. One owns a copy of a reverb prefab; the other plays or stops a sound or
 * music when the listener arrives or leaves. In follow mode both move their source to the listener
 * each frame, clamped to the zone's box shrunk by the source's maximum distance. Derived classes
 * call the base handlers first, because they depend on the collider and listener fields kept
 * there.
 */
#include "game/presentation/audio/AudioZones.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/object/Reflection.h"
#include "engine/render/Gizmos.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "kits/audio/AudioController.h"

namespace game {

using kits::audio::AudioController;
using kits::audio::AudioItem;
using kits::audio::AudioItemLoop;
using kits::audio::AudioObject;
using kits::audio::AudioObjectDelegate;

// ---- AudioZoneBase ----

Bounds AudioZoneBase::Inflate(const Bounds& bounds, const Vector3& v) {
    Vector3 low = bounds.min() - v;
    Vector3 high = bounds.max() + v;
    // A negative margin can push the sides past each other; such an axis collapses to its middle.
    // An axis from 0 to 10 with a margin of -6 gives low 6 and high 4, so both become 5.
    // ClampToBounds relies on this, since std::clamp needs low not above high.
    for (int axis = 0; axis < 3; ++axis) {
        if (low[axis] > high[axis]) {
            const float middle = (low[axis] + high[axis]) * 0.5f;
            low[axis] = high[axis] = middle;
        }
    }
    return Bounds((low + high) * 0.5f, high - low);
}

Vector3 AudioZoneBase::ClampToBounds(const Bounds& bounds, const Vector3& p) {
    const Vector3 low = bounds.min();
    const Vector3 high = bounds.max();
    return Vector3(std::clamp(p.x, low.x, high.x), std::clamp(p.y, low.y, high.y), std::clamp(p.z, low.z, high.z));
}

void AudioZoneBase::Awake() {
    zoneCollider = GetComponent<Collider>();
    if (!zoneCollider) SetupFault::Report(*this, std::string(GetType().name) + " without a collider for its volume");
}

void AudioZoneBase::OnTriggerEnter(Ref<Collider> other) {
    if (!other) return;
    // Only a collider whose object carries the marker counts as the listener; anything else is
    // merely logged.
    if (const Ref<AudioListenerMarker> marker = other->GetComponent<AudioListenerMarker>()) listener = marker;
    else DebugLog::Log(other->gameObject()->name() + " entered audio zone " + gameObject()->name());
}

void AudioZoneBase::OnTriggerExit(Ref<Collider> other) {
    if (!other) return;
    if (other->GetComponent<AudioListenerMarker>()) listener = nullptr;
    else DebugLog::Log(other->gameObject()->name() + " left audio zone " + gameObject()->name());
}

void AudioZoneBase::OnDestroy() {
    StopAllCoroutines();
    zoneCollider = nullptr;
    listener = nullptr;
}

// ---- ReverbZoneVolume ----

void ReverbZoneVolume::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("reverbPrefab", reverbPrefab);
    r.Field("overrideDistances", overrideDistances);
    r.Field("distanceA", distanceA);
    r.Field("distanceB", distanceB);
    r.Field("placementMode", placementMode);
}

void ReverbZoneVolume::Awake() {
    AudioZoneBase::Awake();
    if (!reverbPrefab) {
        SetupFault::Report(*this, "ReverbZoneVolume without a reverb prefab");
        return;
    }
    // The copy starts at the volume's own position and rotation, and is then parented so that it
    // moves with the volume.
    const Ref<Object> copy = Object::Instantiate(reverbPrefab, transform()->position(), transform()->rotation());
    reverbInstance = copy.As<AudioReverbZone>();
    // A prefab that cannot be cast to a reverb zone is a setup error and stops here.
    if (!reverbInstance) throw InvalidCastException("ReverbZoneVolume's reverb prefab is no AudioReverbZone");
    reverbInstance->transform()->SetParent(transform(), true);
    // The template may be kept switched off in the scene; its copy is this volume's reverb.
    reverbInstance->gameObject()->SetActive(true);
}

void ReverbZoneVolume::Start() {
    if (!overrideDistances || !reverbInstance) return;
    // The two distances may be given in either order: 20 and 5 set a minimum of 5 and a maximum of
    // 20.
    reverbInstance->set_minDistance(std::min(distanceA, distanceB));
    reverbInstance->set_maxDistance(std::max(distanceA, distanceB));
}

void ReverbZoneVolume::Update() {
    if (placementMode != kFollowListener || !reverbInstance || !listener || !zoneCollider) return;
    const float d = reverbInstance->maxDistance();
    // Shrinking by the maximum distance keeps the reverb's reach inside the box. With an axis from
    // 0 to 40 and a distance of 15, the centre stays within 15..25, so a listener at 3 puts it at
    // 15. A zone narrower than twice the distance holds it at the middle.
    const Bounds box = Inflate(zoneCollider->bounds(), Vector3::one * -d);
    reverbInstance->transform()->set_position(ClampToBounds(box, listener->transform()->position()));
}

void ReverbZoneVolume::OnDestroy() {
    AudioZoneBase::OnDestroy();
    if (reverbInstance) Object::Destroy(reverbInstance->gameObject());
    reverbInstance = nullptr;
}

// Distances come from the live copy if there is one, then from the overrides, then from the
// prefab, so the drawing matches what Start will set.
void ReverbZoneVolume::OnDrawGizmos() {
    const AudioReverbZone* source = reverbInstance ? reverbInstance.get() : nullptr;
    float low = 0.0f, high = 0.0f;
    if (source) {
        low = source->minDistance();
        high = source->maxDistance();
    } else if (overrideDistances) {
        low = std::min(distanceA, distanceB);
        high = std::max(distanceA, distanceB);
    } else if (reverbPrefab) {
        low = reverbPrefab->minDistance();
        high = reverbPrefab->maxDistance();
    }
    // The collider is fetched anew because the field is filled only in Awake, and gizmos can be
    // drawn before that.
    if (const Ref<Collider> c = GetComponent<Collider>()) {
        const Bounds box = Inflate(c->bounds(), Vector3::one * -high);
        Gizmos::set_color(Color::white);
        Gizmos::DrawWireCube(box.center, box.size());
    }
    if (!reverbInstance) {
        Gizmos::set_color(kGizmoColour);
        Gizmos::DrawWireSphere(transform()->position(), low);
        Gizmos::DrawWireSphere(transform()->position(), high);
    }
}

// ---- AmbientSoundEmitter ----

void AmbientSoundEmitter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("soundId", soundId);
    r.Field("enterAction", enterAction);
    r.Field("exitAction", exitAction);
    r.Field("placementMode", placementMode);
}

// An item that loops as a sequence is taken over by this emitter, which copies its spacing, random
// delay and count and then restarts the sound itself in OnSoundCompleted. An unknown id leaves the
// takeover off.
void AmbientSoundEmitter::Start() {
    const AudioItem* item = AudioController::GetAudioItem(soundId);
    if (!item) return;
    switch (item->loop) {
        case AudioItemLoop::LoopSequence:
            sequenceTakeOver = true;
            sequenceGap = std::max(0.0f, -item->spacing);
            sequenceRandomDelay = item->randomDelay;
            // A count of 0 or less means no limit, expressed as INT_MAX repetitions.
            repetitionsLeft = item->loopSequenceCount > 0 ? item->loopSequenceCount : INT_MAX;
            break;
        case AudioItemLoop::LoopSequenceShuffled:
        case AudioItemLoop::LoopAllSubitems:
            DebugLog::Log("AmbientSoundEmitter: " + soundId + " has loop mode " + std::to_string(int(item->loop)));
            break;
        default:
            break;
    }
}

// The listener is compared before and after the base call, so the action runs only on a real
// change. Other colliders, or a second marker while one is already inside, do not start it again.
void AmbientSoundEmitter::OnTriggerEnter(Ref<Collider> other) {
    const bool before = bool(listener);
    AudioZoneBase::OnTriggerEnter(other);
    if (!before && listener) PerformAction(enterAction);
}

void AmbientSoundEmitter::OnTriggerExit(Ref<Collider> other) {
    const bool before = bool(listener);
    AudioZoneBase::OnTriggerExit(other);
    if (before && !listener) PerformAction(exitAction);
}

void AmbientSoundEmitter::Hold(const Ref<AudioObject>& sound) {
    playingSound = sound;
    if (!sound || !sequenceTakeOver) return;
    // This emitter spaces the repetitions: its own play stops after each element, and the item
    // itself keeps its sequence for every other use.
    sound->SetPlayLoop(AudioItemLoop::DoNotLoop);
    // Each subscription made here has to be removed before the sound is let go, which StopSound,
    // the StopMusic action and OnDestroy do.
    sound->completelyPlayedDelegate += AudioObjectDelegate::Bind(this, &AmbientSoundEmitter::OnSoundCompleted);
}

void AmbientSoundEmitter::PerformAction(int action) {
    // The action is a plain number from the scene data. One that matches no case falls out of the
    // switch and reaches the throw.
    switch (ZoneSoundAction(action)) {
        case ZoneSoundAction::None:
            return;
        case ZoneSoundAction::PlaySound:
            // The old sound goes first, because only one is held and overwriting the field would
            // lose the old one with its callback still bound.
            StopSound();
            Hold(AudioController::PlayByIdAttached(soundId, transform()));
            return;
        case ZoneSoundAction::StopSound:
            StopSound();
            return;
        case ZoneSoundAction::PlayMusic:
            StopSound();
            // Music bypasses Hold, so its loop mode is left alone and no completion callback is
            // bound.
            playingSound = AudioController::PlayMusic(soundId);
            return;
        case ZoneSoundAction::StopMusic:
            // An emitter that holds nothing leaves the kit's music alone, so leaving its zone does
            // not silence music started elsewhere.
            if (!playingSound) return;
            AudioController::StopMusic(kMusicFadeOut);
            playingSound->completelyPlayedDelegate -= AudioObjectDelegate::Bind(this, &AmbientSoundEmitter::OnSoundCompleted);
            playingSound = nullptr;
            return;
    }
    throw ArgumentOutOfRangeException("zone sound action " + std::to_string(action));
}

// The field is cleared and the callback removed before the object returns to the pool, so its next
// user cannot trigger this emitter. With nothing held, the call does nothing.
void AmbientSoundEmitter::StopSound() {
    if (!playingSound) return;
    const Ref<AudioObject> sound = playingSound;
    playingSound = nullptr;
    sound->completelyPlayedDelegate -= AudioObjectDelegate::Bind(this, &AmbientSoundEmitter::OnSoundCompleted);
    sound->DestroyToPool();
}

// The finished sound is released before its successor is played. With a gap of 1 and a random
// delay of 0.25, the next one starts 0.75 to 1.25 seconds later. Once the repetitions are used up,
// the emitter stays silent.
void AmbientSoundEmitter::OnSoundCompleted(Ref<AudioObject>) {
    StopSound();
    if (!sequenceTakeOver || repetitionsLeft <= 0) return;
    --repetitionsLeft;
    const float delay = sequenceGap + Random::Range(-sequenceRandomDelay, sequenceRandomDelay);
    Hold(AudioController::PlayByIdAttached(soundId, transform(), 1.0f, delay, 0.0f));
}

// Without an audio source the distance is 0, so the whole zone is allowed; otherwise the box
// shrinks as it does for the reverb.
Bounds AmbientSoundEmitter::FollowBox() const {
    const Ref<AudioSource> source = playingSound ? playingSound->primaryAudioSource() : Ref<AudioSource>();
    const float d = source ? source->maxDistance() : 0.0f;
    return Inflate(zoneCollider ? zoneCollider->bounds() : Bounds(), Vector3::one * -d);
}

void AmbientSoundEmitter::Update() {
    if (placementMode != kFollowListener || !playingSound || !listener || !zoneCollider) return;
    playingSound->transform()->set_position(ClampToBounds(FollowBox(), listener->transform()->position()));
}

void AmbientSoundEmitter::OnDestroy() {
    AudioZoneBase::OnDestroy();
    // A sound attached below this object goes with it; any other goes back to the kit.
    if (playingSound) {
        const Ref<GameObject> go = playingSound->gameObject();
        if (go->IsDestroyPending() || go->destroying_()) {
            // The callback is removed here and the field cleared, so the StopSound below does not
            // hand a dying object to the pool.
            playingSound->completelyPlayedDelegate -= AudioObjectDelegate::Bind(this, &AmbientSoundEmitter::OnSoundCompleted);
            playingSound = nullptr;
        }
    }
    StopSound();
}

void AmbientSoundEmitter::OnDrawGizmos() {
    if (placementMode != kFollowListener || !playingSound || !zoneCollider) return;
    const Bounds box = FollowBox();
    Gizmos::set_color(Color::white);
    Gizmos::DrawWireCube(box.center, box.size());
}

}  // namespace game
