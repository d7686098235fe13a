#pragma once
// Audio zones: trigger volumes that react when the object carrying the listener (marked by an
// AudioListenerMarker) enters or leaves them. A ReverbZoneVolume keeps a reverb zone at the
// point of its volume nearest the listener, so the reverb is full everywhere inside and fades
// beyond the edge. An AmbientSoundEmitter starts and stops a sound or a music track as the
// listener comes and goes, can keep the sound at the nearest point, and sequences a
// sequence-mode item itself, spacing the repetitions (without touching the item's definition:
// its own play is made unsequenced).
#include <climits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/math/Geometry.h"
#include "engine/object/Component.h"
#include "engine/physics/Collider.h"
#include "game/core/Prelude.h"
#include "kits/audio/AudioObject.h"

namespace game {

// Marks the object whose arrival the audio zones listen for.
class AudioListenerMarker : public MonoBehaviour {
    ENGINE_COMPONENT(AudioListenerMarker, MonoBehaviour)
};

class AudioZoneBase : public MonoBehaviour {
    ENGINE_COMPONENT(AudioZoneBase, MonoBehaviour)
public:
    // The box grown by v on every side; an axis that would turn inside out collapses to its
    // middle instead.
    static Bounds Inflate(const Bounds& bounds, const Vector3& v);
    static Vector3 ClampToBounds(const Bounds& bounds, const Vector3& p);

    Ref<Collider> get_ZoneCollider() const { return zoneCollider; }
    void set_ZoneCollider(const Ref<Collider>& c) { zoneCollider = c; }
    Ref<AudioListenerMarker> get_Listener() const { return listener; }
    void set_Listener(const Ref<AudioListenerMarker>& l) { listener = l; }

    Ref<Collider> zoneCollider;
    Ref<AudioListenerMarker> listener;

protected:
    void Awake() override;
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;
    void OnDestroy() override;
};

class ReverbZoneVolume : public AudioZoneBase {
    ENGINE_COMPONENT(ReverbZoneVolume, AudioZoneBase)
public:
    static constexpr int kFollowListener = 1;
    static constexpr Color kGizmoColour{0.49019608f, 0.6666667f, 0.93333334f, 1.0f};

    ReverbZoneVolume() = default;
    void Reflect(Reflector& r) override;

    Ref<AudioReverbZone> get_ReverbInstance() const { return reverbInstance; }

    Ref<AudioReverbZone> reverbPrefab;
    bool overrideDistances = false;
    float distanceA = 10.0f;
    float distanceB = 15.0f;
    int placementMode = kFollowListener;
    Ref<AudioReverbZone> reverbInstance;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;
};

// What an emitter does as the listener comes or goes.
enum class ZoneSoundAction : int { None = 0, PlaySound = 1, StopSound = 2, PlayMusic = 3, StopMusic = 4 };

class AmbientSoundEmitter : public AudioZoneBase {
    ENGINE_COMPONENT(AmbientSoundEmitter, AudioZoneBase)
public:
    static constexpr int kFollowListener = 1;
    static constexpr float kMusicFadeOut = 3.0f;

    AmbientSoundEmitter() = default;
    void Reflect(Reflector& r) override;

    // Throws ArgumentOutOfRangeException for a value outside the actions.
    void PerformAction(int action);
    void OnSoundCompleted(Ref<kits::audio::AudioObject> sound);
    Ref<kits::audio::AudioObject> get_PlayingSound() const { return playingSound; }

    std::string soundId;
    int enterAction = int(ZoneSoundAction::None);
    int exitAction = int(ZoneSoundAction::None);
    int placementMode = 0;
    Ref<kits::audio::AudioObject> playingSound;
    bool sequenceTakeOver = false;
    float sequenceGap = 0.0f;
    float sequenceRandomDelay = 0.0f;
    int repetitionsLeft = 0;

protected:
    void Start() override;
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;
    void Update() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;

private:
    void StopSound();
    void Hold(const Ref<kits::audio::AudioObject>& sound);
    Bounds FollowBox() const;
};

}  // namespace game
