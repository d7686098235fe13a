#pragma once
// Small sound and effect assets: a component that plays audio-kit sounds by id, a clip set that
// makes configured audio sources with randomised volume, pitch and doppler, and the table of
// effect presets by surface kind.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/ScriptableObject.h"
#include "game/core/Prelude.h"
#include "game/core/SettingsAsset.h"
#include "game/fx/FxPreset.h"
#include "kits/audio/AudioObject.h"

namespace game {

class SoundEventPlayer : public MonoBehaviour {
    ENGINE_COMPONENT(SoundEventPlayer, MonoBehaviour)
public:
    // The kit plays the id at the listener.
    static Ref<kits::audio::AudioObject> PlayAtListener(const std::string& soundId);
    // The kit plays the id attached to this object.
    Ref<kits::audio::AudioObject> PlayAttached(const std::string& soundId);
    void Reflect(Reflector& r) override;
};

class AudioClipSettings : public SettingsAsset<AudioClip> {
    ENGINE_TYPE(AudioClipSettings, SettingsAsset<AudioClip>)
public:
    static constexpr float kVolumeLow = 0.0f, kVolumeHigh = 1.0f;
    static constexpr float kPitchLow = -3.0f, kPitchHigh = 3.0f;
    static constexpr float kDopplerLow = 0.0f, kDopplerHigh = 5.0f;

    AudioClipSettings() = default;
    void Reflect(Reflector& r) override;

    float RandomVolume() const;
    float RandomPitch() const;
    float RandomDoppler() const;
    // A source for the next clip, configured but not playing: a copy of the template's object,
    // or a new object named after the clip.
    Ref<AudioSource> CreateSource();
    // Throws ArgumentOutOfRangeException naming the first range that is reversed or out of its
    // bounds (volume 0..1, pitch -3..3, doppler 0..5).
    void Validate();

    Ref<AudioSource> Template;
    float VolumeMin = 1.0f, VolumeMax = 1.0f;
    float PitchMin = 1.0f, PitchMax = 1.0f;
    float DopplerMin = 0.0f, DopplerMax = 0.0f;
};

// The effect preset of each of the 13 surface kinds.
class NamedSlotTable : public ScriptableObject {
    ENGINE_TYPE(NamedSlotTable, ScriptableObject)
public:
    static constexpr int kSurfaceKinds = 13;

    NamedSlotTable() = default;
    void Reflect(Reflector& r) override;

    // The preset of the kind; none for a kind outside 0..12.
    Ref<FxPreset> Get(int surfaceKind) const;

    std::vector<Ref<FxPreset>> slots = std::vector<Ref<FxPreset>>(kSurfaceKinds);
};

}  // namespace game
