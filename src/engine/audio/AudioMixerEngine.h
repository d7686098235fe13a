#pragma once
// Mixes the playing audio sources into interleaved float samples of the output format
// (AudioSettings). An output device pulls from it: the engine calls the installed
// AudioOutput's Pump once per frame (end of frame), on the main thread, and the output
// renders as many frames as its device needs. Filters (OnAudioFilterRead) run inside Render:
// on each playing source's voices, on components of the source's object, then on the mix for
// components of the listener's object. Tests call Render by hand.
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Pump() = 0;
    virtual void OnReset() {}
};

class AudioMixerEngine {
public:
    // Writes `frames` frames of AudioSettings::speakerMode()'s channel count into `out`.
    static void Render(float* out, int frames);
    static std::vector<float> Render(int frames);

    static void SetOutput(std::unique_ptr<AudioOutput> output);
    static AudioOutput* output();

    // Engine use: sources with something to play, in order of their first Play.
    static void Track(AudioSource* source);
    static std::vector<Ref<AudioSource>>& tracked();
};

}  // namespace engine
