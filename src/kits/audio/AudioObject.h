#pragma once
// One sound played by the audio kit: a pooled game object with an AudioSource (its primary
// source) and this component. It plays one audio item from Play to completion; the
// completely-played callback then runs once, with this object, whether the sound ran out,
// was stopped (after its fade) or was handed back to the pool while playing. Afterwards
// the object goes back to the kit's pool, loses its callback and may be reused for
// another sound, so drop references to it once it has completed.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"

namespace kits::audio {

using engine::Ref;

class AudioCategory;
struct AudioItem;
enum class AudioItemLoop : int;
struct AudioSubItem;
class AudioObject;

using AudioObjectDelegate = engine::Delegate<void(Ref<AudioObject>)>;

class AudioObject : public engine::MonoBehaviour {
    ENGINE_COMPONENT(AudioObject, engine::MonoBehaviour)
public:
    const std::string& audioID() const { return audioID_; }
    AudioCategory* category() const;
    AudioItem* audioItem() const { return item_; }
    AudioSubItem* subItem() const { return sub_; }
    Ref<engine::AudioSource> primaryAudioSource() const { return source_; }

    bool isPlaying() const { return playing_ && !paused_; }
    bool IsPlaying() const { return isPlaying(); }
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds of the current clip still to play at the current pitch.
    float TimeLeft() const;
    // Seconds played since Play, pauses excluded.
    float PlayTime() const { return float(playTime_); }

    // The object's own volume: item x sub-item x the play call's volume (random variation
    // included); the source gets it times the category's effective volume and the global volume.
    float volume() const { return volume_; }
    void set_volume(float v);
    void SetVolume(float v) { set_volume(v); }
    float effectiveVolume() const;  // volume x category effective volume
    void set_effectiveVolume(float v);
    // item x sub-item x category effective volume: what the item is configured to sound like.
    float GetConfiguredVolume() const;

    void Pause(float fadeOut = 0);
    void Unpause(float fadeIn = 0);
    void Stop();  // with the kit's default fade
    void Stop(float fadeOut);
    void StopNow();
    void FadeIn(float seconds);
    // Stops when playing and returns the object to the pool.
    void DestroyToPool();

    // How this play loops: the item's loop mode from Play on, unless changed here for this play
    // alone (the item's definition stays as it is). DoNotLoop on a sequence item ends the play
    // after its current element.
    int playLoop() const { return int(loop_); }
    void SetPlayLoop(AudioItemLoop loop);

    AudioObjectDelegate completelyPlayedDelegate;
    AudioObjectDelegate GetCompletionCallback() const { return completelyPlayedDelegate; }
    void SetCompletionCallback(const AudioObjectDelegate& d) { completelyPlayedDelegate = d; }

    // Kit use.
    void Begin(AudioItem* item, float playVolume, float delay, float startTime);
    void Tick(double dt);
    void ApplyVolume();
    bool pooled_() const { return pooled_flag_; }
    void set_pooled_(bool p) { pooled_flag_ = p; }
    void ResetForPool();

private:
    bool PlaySubItem(AudioSubItem* sub, float delay, float startTime);
    void Finish();

    Ref<engine::AudioSource> source_;
    std::string audioID_;
    AudioItem* item_ = nullptr;
    AudioSubItem* sub_ = nullptr;
    AudioItemLoop loop_{};
    float volume_ = 1;
    float playVolume_ = 1;
    bool playing_ = false, paused_ = false, pooled_flag_ = false;
    double playTime_ = 0;
    // Fades: the factor moves towards the target at `fadeRate_` per second.
    float fade_ = 1, fadeTarget_ = 1, fadeRate_ = 0;
    bool stopAfterFade_ = false, pauseAfterFade_ = false;
    // Sequences.
    int elementsPlayed_ = 0;
    double gap_ = -1;  // >= 0: waiting before the next element
};

}  // namespace kits::audio
