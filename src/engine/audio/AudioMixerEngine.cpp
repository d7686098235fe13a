/*
 * Mixes the tracked sources into one interleaved float buffer. Each source's voices are rendered
 * into a scratch buffer, passed through the filters on its object and added to the output; the
 * listener's filters then run on the sum, which is clamped last. Rendering moves only a voice's
 * `cursor`, while the end of a sound is decided by the virtual clock in AudioSource::Advance, so
 * pulling more or fewer frames never changes when a sound completes.
 */
#include "engine/audio/AudioMixerEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {

// Calls OnAudioFilterRead on the enabled components of `go` that implement it.
void RunFilters(GameObject* go, float* data, int length, int channels) {
    // `length` counts floats over all channels, not frames: Render passes frames times channels.
    if (!go) return;
    // A filter may destroy the others (or its object): each is checked when its turn comes.
    std::vector<Ref<Component>> filters;
    for (Component* c : go->components_())
        if (c->GetType().messageMask & kMsgOnAudioFilterRead) filters.emplace_back(c);
    for (auto& ref : filters) {
        Component* c = ref.get();
        if (!c) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
        Runtime::Guarded(c, [&] { c->OnAudioFilterRead(data, length, channels); });
    }
}

// Adds one voice to `buffer`: linear interpolation at the source's pitch, mono spread to
// every channel, other layouts mapped channel by channel.
void RenderVoice(AudioSource::Voice& v, bool loop, float pitch, float gain, float* buffer, int frames, int channels) {
    const AudioClip* clip = v.clip.get();
    if (!clip || !clip->hasData() || clip->samples() == 0) return;
    const auto& data = clip->sampleData();
    const int clipChannels = clip->channels();
    const double frameCount = clip->samples();
    // Clip frames to move per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output steps
    // 0.91875. A negative pitch counts as 0, so the voice holds its place, as it does in Advance.
    const double step = std::max(0.0f, pitch) * clip->frequency() / double(AudioSettings::outputSampleRate());
    for (int f = 0; f < frames; ++f) {
        // A finished one-time voice just stops adding sound here; Advance is what removes it. A
        // loop wraps with fmod, which keeps the fraction and copes with steps longer than the
        // clip.
        if (v.cursor >= frameCount) {
            if (!loop) return;
            v.cursor = std::fmod(v.cursor, frameCount);
        }
        const size_t i0 = size_t(v.cursor);
        // The last frame blends towards frame 0 in a loop, to avoid a jump at the seam, and
        // towards itself otherwise, so the read stays inside the data.
        const size_t i1 = i0 + 1 < size_t(frameCount) ? i0 + 1 : (loop ? 0 : i0);
        const float t = float(v.cursor - double(i0));
        for (int c = 0; c < channels; ++c) {
            const int from = clipChannels == 1 ? 0 : std::min(c, clipChannels - 1);
            // A stereo clip on a six-channel output fills the first two channels and leaves the
            // others untouched.
            if (clipChannels > 1 && c >= clipChannels) break;
            const float a = data[i0 * size_t(clipChannels) + size_t(from)];
            const float b = data[i1 * size_t(clipChannels) + size_t(from)];
            buffer[size_t(f) * size_t(channels) + size_t(c)] += (a + (b - a) * t) * gain;
        }
        v.cursor += step;
    }
}

}  // namespace

void AudioMixerEngine::Render(float* out, int frames) {
    if (frames <= 0) return;
    const int channels = AudioSettings::ChannelCount(AudioSettings::speakerMode());
    const size_t n = size_t(frames) * size_t(channels);
    std::fill(out, out + n, 0.0f);
    Ref<AudioListener> listener = AudioListener::current();
    const Vector3 listenerPos = listener ? listener->transform()->position() : Vector3::zero;
    // One scratch buffer serves all sources in turn; it is cleared for each so that a source's
    // filters get that source's sound alone.
    std::vector<float> voice(n);
    const auto sources = tracked();  // filters may start or stop sounds
    for (const Ref<AudioSource>& ref : sources) {
        AudioSource* src = ref.get();
        if (!src || src->HeldByPause() || src->IsDelayed()) continue;
        std::fill(voice.begin(), voice.end(), 0.0f);
        // A muted source is still rendered, at gain 0, so its cursors keep moving and it is at the
        // right place when unmuted.
        float gain = src->mute() ? 0.0f : src->volume() * src->SpatialGain(listenerPos);
        if (!src->ignoreListenerVolume()) gain *= AudioListener::volume();
        if (AudioSource::Voice* v = src->mainVoice())
            RenderVoice(*v, src->loop(), src->pitch(), gain, voice.data(), frames, channels);
        for (AudioSource::Voice& v : src->oneShotVoices())
            RenderVoice(v, false, src->pitch(), gain * v.volumeScale, voice.data(), frames, channels);
        if (!src->bypassEffects()) RunFilters(src->owner_(), voice.data(), int(n), channels);
        for (size_t i = 0; i < n; ++i) out[i] += voice[i];
    }
    if (AudioListener* l = listener.get()) RunFilters(l->owner_(), out, int(n), channels);
    // Clamping waits until the listener's filters have run, so they receive the unclipped sum and
    // their own output is limited too.
    for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::vector<float> AudioMixerEngine::Render(int frames) {
    std::vector<float> out(size_t(std::max(0, frames)) * size_t(AudioSettings::ChannelCount(AudioSettings::speakerMode())));
    Render(out.data(), frames);
    return out;
}

}  // namespace engine
