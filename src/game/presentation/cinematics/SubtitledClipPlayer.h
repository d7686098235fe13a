#pragma once
// A developer audio test: plays a voice clip from the resources through the object's audio
// source, refreshes the labels of its on-screen subtitle panel and hands its subtitles to the
// dialog manager with itself as the time source. It is also the base of the time sources the
// dialog manager follows: a subclass answers whether it plays and where it is.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/scene/Resources.h"
#include "game/core/Prelude.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/presentation/cinematics/SubtitleScreen.h"

namespace game {

class SubtitledClipPlayer : public MonoBehaviour {
    ENGINE_COMPONENT(SubtitledClipPlayer, MonoBehaviour)
public:
    // Play("intro.wav") plays the resource "audio/voice/intro": the name up to the first
    // separator, under the prefix.
    static constexpr const char* kClipSeparator = ".";
    static constexpr const char* kClipPathPrefix = "audio/voice/";
    // Half of this category's volume.
    static constexpr const char* kVolumeCategory = "Voice";
    static constexpr const char* kLabelSuffix = "...";

    void Reflect(Reflector& r) override;

    // Sets the clip, refreshes the panel's labels, reads the subtitles (SubRip before timed
    // text; neither keeps `subtitles`) and hands them to the dialog manager. It does not start
    // the sound. False without a panel; a name without the separator is refused
    // (ArgumentException) and nothing happens.
    virtual bool Play(const std::string& name);
    virtual Ref<SubtitledClipPlayer> get_TimeSource();
    virtual Ref<MonoBehaviour> get_Behaviour();
    virtual bool HasAudioSource() const;
    // Stops the dialog manager's subtitles, plays the panel out and destroys it, stops the sound.
    virtual void Stop();
    // What the dialog manager asks of a time source. This player keeps no clock of its own:
    // it does not play, stands at 0 and is done.
    virtual bool IsPlaying() const { return false; }
    virtual float CurrentTime() const { return 0.0f; }
    virtual bool IsDone() const { return true; }
    virtual float Duration() const { return 0.0f; }

    // What the insight presentation calls: the media path is not read; pausing and resuming
    // change nothing; the clip counts as finished from the start and its progress stays 0.
    bool Play(const std::string& mediaPath, const std::string& clipFileName);
    void Pause() {}
    void Resume() {}
    bool IsFinished() const { return IsDone(); }
    float GetProgress() const { return 0.0f; }

    Ref<TextAsset> timedTextAsset;
    Ref<TextAsset> srtAsset;
    Ref<SubtitleScreen> subtitleScreen;
    std::vector<SubtitleEntry> subtitles;
    // The insight that plays it and that insight's name (carried, not read).
    Ref<GameObject> insightObject;
    std::string insightName;

private:
    void RefreshLabels();
    void ReadSubtitles();
};

}  // namespace game
