/*
 * Builds audio clips, either silent with a fixed length or decoded from WAV bytes into interleaved
 * floats, and copies sample ranges in and out of them. Load turns a resource name into a path and
 * goes through LoadWav to FromWav, which checks the format, converts the samples and makes the
 * clip through Create, so one set of limits holds for silent and decoded clips. Decoding failures
 * come back as an unset reference with a text in `error`, which Load writes to the log. An empty
 * sample buffer stands for silence throughout.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// A function-local static is constructed on first use, so a loader can be installed even from
// another file's static initialiser. An empty function means the default lookup in Load.
AudioClip::Loader& InstalledLoader() {
    static AudioClip::Loader loader;
    return loader;
}

// WAV fields are little-endian; building the value byte by byte gives the same result on any host
// and needs no alignment of `p`.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Scales one sample to about -1..1. Eight-bit WAV samples are unsigned around 128, so 0 gives -1,
// 128 gives 0 and 255 gives about 0.992; the wider integer sizes are signed.
float SampleAt(const uint8_t* p, int bits, bool isFloat) {
    switch (bits) {
        case 8: return (float(p[0]) - 128.0f) / 128.0f;
        case 16: return float(int16_t(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down extends the
            // sign: bytes 00 00 C0 become 0xC0000000, then -4194304, which scales to -0.5.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.0f;
        }
        default: {
            uint32_t raw = U32(p);
            if (isFloat) {
                float f;
                std::memcpy(&f, &raw, sizeof f);
                return f;
            }
            return float(double(int32_t(raw)) / 2147483648.0);
        }
    }
}

}  // namespace

// Leaves the sample buffer empty, so a long silent clip costs no sample memory until SetData first
// writes to it.
Ref<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency, bool stream) {
    if (lengthSamples < 0) throw ArgumentException("AudioClip.Create: lengthSamples must not be negative");
    if (channels < 1 || channels > 8) throw ArgumentException("AudioClip.Create: channels must be 1 to 8");
    if (frequency <= 0) throw ArgumentException("AudioClip.Create: frequency must be positive");
    Ref<AudioClip> clip = CreateObject<AudioClip>();
    clip->set_name(name);
    clip->samples_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->stream_ = stream;
    return clip;
}

Ref<AudioClip> AudioClip::FromWav(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ": " + why;
        return Ref<AudioClip>();
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Chunks may come in any order and unknown ones are skipped, so the format is judged only
    // after the loop, when both the format and the data have had their chance to appear.
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return fail("short fmt chunk");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = int(U32(chunk + 12));
            bits = U16(chunk + 22);
            // The extensible format keeps the real format code in its sub-format.
            if (format == 0xFFFE && size >= 40 && available >= 40) format = U16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available);  // a truncated file keeps what it has
        }
        // Chunks are padded to an even length that their size field leaves out: a chunk of 5 bytes
        // is followed by one pad byte, so the next starts 6 bytes after the body.
        pos = body + size + (size & 1);
    }
    if (format == 0) return fail("no fmt chunk");
    if (format != 1 && format != 3) return fail("unsupported format code " + std::to_string(format) + " (PCM or float only)");
    if (format == 3 && bits != 32) return fail("float samples must be 32-bit");
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return fail("unsupported sample size " + std::to_string(bits));
    if (channels < 1 || channels > 8) return fail("unsupported channel count " + std::to_string(channels));
    if (rate <= 0) return fail("bad sample rate");
    if (!data) return fail("no data chunk");
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo at 4 bytes a frame
    // give 2 frames.
    const size_t frames = dataSize / frameBytes;
    Ref<AudioClip> clip = Create(name, int(frames), channels, rate);
    clip->data_.resize(frames * size_t(channels));
    for (size_t i = 0; i < clip->data_.size(); ++i) clip->data_[i] = SampleAt(data + i * size_t(bits / 8), bits, format == 3);
    return clip;
}

Ref<AudioClip> AudioClip::LoadWav(const std::string& path, std::string* error) {
    if (!File::Exists(path)) {
        if (error) *error = path + ": no such file";
        return {};
    }
    std::string stem = Path::GetFileNameWithoutExtension(path);
    return FromWav(stem, File::ReadAllBytes(path), error);
}

Ref<AudioClip> AudioClip::Load(const std::string& resourceName) {
    // An installed loader takes over the whole lookup; the name check, the path and the warning
    // below belong to the default one.
    if (InstalledLoader()) return InstalledLoader()(resourceName);
    if (!Resources::IsContainedName(resourceName)) {
        Debug::LogError("AudioClip.Load(\"" + resourceName + "\"): refused: the name leaves the assets folder");
        return {};
    }
    std::string error;
    Ref<AudioClip> clip = LoadWav(Path::Combine(Application::dataPath(), "Resources", resourceName + ".wav"), &error);
    if (!clip) Debug::LogWarning("AudioClip " + resourceName + " not loaded: " + error);
    return clip;
}

void AudioClip::SetLoader(Loader loader) { InstalledLoader() = std::move(loader); }

// `count` is in floats across all channels while `offsetSamples` is in frames. In a stereo clip of
// 100 frames, offset 90 starts at float 180 of 200, so at most 20 floats fit; a longer write is
// refused whole. The offset check comes first because it keeps `total - start` from wrapping below
// zero.
bool AudioClip::SetData(const float* data, size_t count, int offsetSamples) {
    if (offsetSamples < 0 || size_t(offsetSamples) > size_t(samples_)) return false;
    const size_t total = size_t(samples_) * size_t(channels_);
    const size_t start = size_t(offsetSamples) * size_t(channels_);
    if (count > total - start) return false;
    // The first write to a silent clip allocates all of it as zeros, so the parts not yet written
    // stay silent.
    if (data_.empty()) data_.assign(total, 0.0f);
    std::memcpy(data_.data() + start, data, count * sizeof(float));
    return true;
}

bool AudioClip::GetData(float* out, size_t count, int offsetSamples) const {
    if (offsetSamples < 0 || size_t(offsetSamples) > size_t(samples_)) return false;
    const size_t total = size_t(samples_) * size_t(channels_);
    const size_t start = size_t(offsetSamples) * size_t(channels_);
    if (count > total - start) return false;
    if (data_.empty()) std::memset(out, 0, count * sizeof(float));
    else std::memcpy(out, data_.data() + start, count * sizeof(float));
    return true;
}

}  // namespace engine
