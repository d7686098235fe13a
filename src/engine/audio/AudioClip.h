#pragma once
// Audio clips: sample data with a length, read by audio sources. A clip made in code
// without data is silent; it still has a length, so it plays and completes on time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class AudioClip : public Object {
    ENGINE_TYPE(AudioClip, Object)
public:
    AudioClip() = default;

    // A silent clip of `lengthSamples` frames; channels 1..8 and frequency > 0, or ArgumentException.
    static Ref<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency,
                                 bool stream = false);
    // A clip from the bytes of a PCM WAV file (8/16/24/32-bit integer or 32-bit float);
    // unset with `error` filled when the data is not such a file.
    static Ref<AudioClip> FromWav(const std::string& name, const std::vector<uint8_t>& bytes,
                                  std::string* error = nullptr);
    static Ref<AudioClip> LoadWav(const std::string& path, std::string* error = nullptr);

    // Clips by resource name ("audio/jump"), through the installed loader. The default loader
    // reads <assets>/Resources/<name>.wav; a missing or broken file logs a warning and gives unset.
    static Ref<AudioClip> Load(const std::string& resourceName);
    using Loader = std::function<Ref<AudioClip>(const std::string& resourceName)>;
    static void SetLoader(Loader loader);  // null restores the default

    float length() const { return frequency_ > 0 ? float(double(samples_) / frequency_) : 0.0f; }
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    bool isStreaming() const { return stream_; }
    bool hasData() const { return !data_.empty(); }

    // Interleaved samples from frame `offsetSamples`; false when out of range.
    bool SetData(const float* data, size_t count, int offsetSamples);
    bool GetData(float* out, size_t count, int offsetSamples) const;
    // Engine use: the interleaved samples (empty for a silent clip).
    const std::vector<float>& sampleData() const { return data_; }

private:
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    bool stream_ = false;
    std::vector<float> data_;
};

}  // namespace engine
