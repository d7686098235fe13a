#pragma once
// The audio kit: sounds played by id from a table of audio items grouped in categories.
// Categories form a tree; a sound's volume is multiplied by each category's volume and
// (1 - attenuation) up to the root, and by the global volume. Played sounds are pooled
// AudioObjects (see AudioObject.h) that report their completion.
//
// The table is a JSON file (default: <assets>/Resources/audio/AudioController.json, loaded on
// first use; LoadConfig replaces it):
//   { "musicCrossFadeTime": 1.0,        seconds the old music fades out and the new fades in
//     "defaultFadeOut": 0.0,            fade of Stop/StopById without a fade argument
//     "categories": [
//       { "name": "Master", "volume": 1.0 },
//       { "name": "SFX", "parent": "Master", "volume": 0.8, "attenuation": 0.0,
//         "items": [
//           { "id": "jump", "volume": 1.0, "loop": 0, "loopSequenceCount": 0, "spacing": 0.0,
//             "randomDelay": 0.0, "delay": 0.0, "maxInstanceCount": 0, "pick": "random",
//             "spatialBlend": 1.0, "minDistance": 1.0, "maxDistance": 500.0,
//             "subItems": [ { "clip": "audio/jump1", "volume": 1.0, "pitch": 1.0,
//                             "randomVolume": 0.0, "randomPitch": 0.0, "probability": 1.0,
//                             "delay": 0.0, "length": 0.4 } ] } ] } ] }
// A sub-item's "clip" is a resource name (AudioClip::Load); without one, or when the clip does
// not load, "length" (seconds) makes a silent clip of that length so that timing still holds.
// "loop": 0 no loop; 1 loop the picked sub-item; 2 sequence (after each element a new pick,
// after a pause of -spacing seconds when spacing is negative, plus a random delay in
// 0..randomDelay; loopSequenceCount elements in all, 0 = without end); 4 the same with the
// sequence shuffled; 5 every sub-item in order, repeated without end. "pick": "random"
// (weighted by probability, not the same twice in a row when there is a choice) or
// "sequence". "randomVolume" lowers the volume by up to that fraction; "randomPitch" shifts by
// up to that many semitones either way. Unknown fields are ignored; wrong types are errors.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "kits/audio/AudioObject.h"

namespace kits::audio {

using engine::Ref;

enum class AudioItemLoop : int {
    DoNotLoop = 0,
    LoopSubitem = 1,
    LoopSequence = 2,
    LoopSequenceShuffled = 4,
    LoopAllSubitems = 5,
};

enum class AudioPickMode : int { Random = 0, Sequence = 1 };

class AudioCategory;
struct AudioItem;

struct AudioSubItem {
    std::string clipName;
    Ref<engine::AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    float randomVolume = 0;
    float randomPitch = 0;  // semitones
    float probability = 1;
    float delay = 0;
    float length = 0;  // seconds of the silent stand-in when no clip loads
    AudioItem* item = nullptr;
};

struct AudioItem {
    std::string id;
    AudioCategory* category = nullptr;
    float volume = 1;
    AudioItemLoop loop = AudioItemLoop::DoNotLoop;
    int loopSequenceCount = 0;
    float spacing = 0;
    float randomDelay = 0;
    float delay = 0;
    int maxInstanceCount = 0;  // 0: unlimited; above it the oldest instance stops
    AudioPickMode pickMode = AudioPickMode::Random;
    float spatialBlend = 1;
    float minDistance = 1;
    float maxDistance = 500;
    std::vector<AudioSubItem> subItems;
    int lastPick = -1;  // run-time: the sub-item picked last
};

class AudioCategory {
public:
    const std::string& name() const { return name_; }
    AudioCategory* parentCategory() const { return parent_; }
    float volume() const { return volume_; }
    void set_volume(float v);  // re-applies the volume of the playing sounds
    float attenuation() const { return attenuation_; }
    void set_attenuation(float a);
    // volume x (1 - attenuation), times the parent's effective volume.
    float GetEffectiveVolume() const;
    // Back to the configured volume and attenuation.
    void ResetState();
    bool IsWithin(const AudioCategory* ancestor) const;
    const std::vector<std::unique_ptr<AudioItem>>& items() const { return items_; }

private:
    friend class AudioController;
    std::string name_;
    std::string parentName_;
    AudioCategory* parent_ = nullptr;
    float volume_ = 1, attenuation_ = 0;
    float configuredVolume_ = 1, configuredAttenuation_ = 0;
    std::vector<std::unique_ptr<AudioItem>> items_;
};

class AudioController {
public:
    // Configuration. False with `error` set (and the table unchanged) on a bad file.
    static bool LoadConfig(const std::string& path, std::string* error = nullptr);
    static bool LoadConfigText(const std::string& json, std::string* error = nullptr);
    static void Clear();  // stops everything and forgets the table
    static std::string DefaultConfigPath();

    // Playing. Each returns the playing AudioObject, or unset (with a warning) when no item has
    // the id or it has nothing to play.
    static Ref<AudioObject> PlayById(const std::string& audioID);  // at the listener
    static Ref<AudioObject> PlayById(const std::string& audioID, float volume, float delay = 0, float startTime = 0);
    static Ref<AudioObject> PlayById(const std::string& audioID, const engine::Vector3& worldPosition,
                                     float volume = 1, float delay = 0, float startTime = 0);
    static Ref<AudioObject> PlayByIdAttached(const std::string& audioID, const Ref<engine::Transform>& parent);
    static Ref<AudioObject> PlayByIdAttached(const std::string& audioID, const Ref<engine::Transform>& parent,
                                             float volume, float delay = 0, float startTime = 0);
    // The shorter names of the toolkit.
    static Ref<AudioObject> Play(const std::string& audioID) { return PlayById(audioID); }
    static Ref<AudioObject> Play(const std::string& audioID, const Ref<engine::Transform>& parent) {
        return PlayByIdAttached(audioID, parent);
    }

    // Music and ambience: one track each; a new one cross-fades with the old.
    static Ref<AudioObject> PlayMusic(const std::string& audioID, float volume = 1, float delay = 0, float startTime = 0);
    static Ref<AudioObject> PlayMusicAt(const std::string& audioID, const Ref<engine::Transform>& parent,
                                        float volume = 1, float delay = 0, float startTime = 0);
    static bool StopMusic(float fadeOut = 0);
    static Ref<AudioObject> GetCurrentMusic();
    static Ref<AudioObject> PlayAmbienceSound(const std::string& audioID, float volume = 1, float delay = 0,
                                              float startTime = 0);
    static bool StopAmbienceSound(float fadeOut = 0);
    static Ref<AudioObject> GetCurrentAmbienceSound();

    // Stop, pause and resume by id (music included), by category (and its sub-categories), all.
    static bool StopById(const std::string& audioID);  // with the default fade
    static bool StopById(const std::string& audioID, float fadeOut);
    static bool PauseById(const std::string& audioID, float fadeOut = 0);
    static bool UnpauseById(const std::string& audioID, float fadeIn = 0);
    static void StopCategory(const std::string& category, float fadeOut = 0);
    static void PauseCategory(const std::string& category);
    static void UnpauseCategory(const std::string& category);
    static void StopAll(float fadeOut = 0);
    static void PauseAll();
    static void UnpauseAll();
    static bool IsIdPlaying(const std::string& audioID);
    static std::vector<Ref<AudioObject>> GetPlayingAudioObjects(bool includePaused = false);
    static std::vector<Ref<AudioObject>> GetPlayingAudioObjectsById(const std::string& audioID, bool includePaused = false);

    // Categories. Unknown names log a warning; getters then answer 0.
    static AudioCategory* GetCategory(const std::string& name);
    static void SetCategoryVolume(const std::string& name, float volume);
    static float GetCategoryVolume(const std::string& name);
    static void SetCategoryAttenuation(const std::string& name, float attenuation);
    static float GetCategoryAttenuation(const std::string& name);
    static void ResetCategories();
    static void SetGlobalVolume(float volume);
    static float GetGlobalVolume();

    static AudioItem* GetAudioItem(const std::string& audioID);

    // The pool of finished audio objects waiting for reuse.
    static int PoolSize();

    // Kit use.
    static void ReapplyVolumes();
    static float defaultFadeOut();
    static void ReturnToPool(AudioObject* obj);
    static void Tick();
};

}  // namespace kits::audio
