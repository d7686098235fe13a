/*
 * Plays kit sounds by id, builds audio sources from a clip set, and looks up effect presets.
 * CreateSource takes the next clip, draws its volume, pitch and doppler from the configured
 * ranges, and writes them over whatever the template carried. Validate checks those ranges, but
 * CreateSource does not call it, so the caller has to.
 */
#include "game/presentation/audio/SoundAssets.h"

#include "engine/math/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/DebugLog.h"
#include "kits/audio/AudioController.h"

namespace game {

// ---- SoundEventPlayer ----

void SoundEventPlayer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("PlayAttached", &SoundEventPlayer::PlayAttached);
}

Ref<kits::audio::AudioObject> SoundEventPlayer::PlayAtListener(const std::string& soundId) {
    return kits::audio::AudioController::PlayById(soundId);
}

Ref<kits::audio::AudioObject> SoundEventPlayer::PlayAttached(const std::string& soundId) {
    return kits::audio::AudioController::PlayByIdAttached(soundId, transform());
}

// ---- AudioClipSettings ----

void AudioClipSettings::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Template", Template);
    r.Field("VolumeMin", VolumeMin);
    r.Field("VolumeMax", VolumeMax);
    r.Field("PitchMin", PitchMin);
    r.Field("PitchMax", PitchMax);
    r.Field("DopplerMin", DopplerMin);
    r.Field("DopplerMax", DopplerMax);
}

float AudioClipSettings::RandomVolume() const { return Random::Range(VolumeMin, VolumeMax); }
float AudioClipSettings::RandomPitch() const { return Random::Range(PitchMin, PitchMax); }
float AudioClipSettings::RandomDoppler() const { return Random::Range(DopplerMin, DopplerMax); }

Ref<AudioSource> AudioClipSettings::CreateSource() {
    const Ref<AudioClip> clip = PickNext();
    const float volume = RandomVolume();
    const float pitch = RandomPitch();
    const float doppler = RandomDoppler();
    Ref<AudioSource> source;
    if (Template) {
        // The template's whole object is copied, so its other components and settings come along.
        const Ref<GameObject> copy = Object::Instantiate(Template->gameObject()).As<GameObject>();
        if (copy) source = copy->GetComponent<AudioSource>();
    }
    // Reached without a template, and also when the copy yields no audio source.
    if (!source) source = GameObject::Create(clip ? clip->name() : std::string("AudioClipSettings source"))->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    source->set_clip(clip);
    source->set_volume(volume);
    source->set_pitch(pitch);
    source->set_dopplerLevel(doppler);
    return source;
}

void AudioClipSettings::Validate() {
    EnsureItems();
    // Only logged, since CreateSource can build a source without a template.
    if (!Template) DebugLog::Log("AudioClipSettings " + name() + " has no template source");
    struct Range {
        const char* setting;
        float min, max, low, high;
    };
    for (const Range& range : {Range{"volume", VolumeMin, VolumeMax, kVolumeLow, kVolumeHigh},
                               Range{"pitch", PitchMin, PitchMax, kPitchLow, kPitchHigh},
                               Range{"doppler", DopplerMin, DopplerMax, kDopplerLow, kDopplerHigh}}) {
        // Both ends are inclusive, and a NaN fails these comparisons and so throws. A pitch range
        // of 1.2 to 0.8 lies within the bounds but is still rejected below as reversed.
        const bool inside = range.min >= range.low && range.min <= range.high && range.max >= range.low &&
                            range.max <= range.high;
        if (range.min > range.max || !inside)
            throw ArgumentOutOfRangeException(std::string(range.setting) + " range of AudioClipSettings " + name());
    }
}

// ---- NamedSlotTable ----

void NamedSlotTable::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("slots", slots);
}

Ref<FxPreset> NamedSlotTable::Get(int surfaceKind) const {
    // The unsigned cast turns a negative kind into a huge value, so one comparison covers both
    // ends. The list's size is checked as well because slots can hold fewer entries than there are
    // kinds. An empty slot within range is returned without a log.
    if (unsigned(surfaceKind) >= unsigned(kSurfaceKinds) || size_t(surfaceKind) >= slots.size()) {
        DebugLog::Log("NamedSlotTable " + name() + ": no surface kind " + std::to_string(surfaceKind));
        return Ref<FxPreset>();
    }
    return slots[size_t(surfaceKind)];
}

}  // namespace game
