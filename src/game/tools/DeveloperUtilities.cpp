/*
 * Gathers debugging helpers: a one-line dump of a character's components, reports on loaded
 * textures and audio clips, image files in the persistent data folder, texture copies, object
 * paths and a frame counter. The character dump reads components cached at Start and prints a dash
 * for an absent one. Texture sizes are estimates worked out from dimensions, format and mip
 * levels, not measured memory, and the report lines and totals build on that one estimate. The
 * file helpers turn names into paths in a single place, so a name used for saving finds the same
 * file when loading or deleting.
 */
#include "game/tools/DeveloperUtilities.h"

#include <algorithm>
#include <exception>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/math/Format.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "game/ai/BaseAI.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/StringUtils.h"
#include "game/core/VelocityTracker.h"
#include "game/level/LookAtController.h"

namespace game {

namespace {

constexpr const char* kMissing = "-";
// A full mip chain adds 1/4 + 1/16 + 1/64 and so on to the base level, which approaches one third.
constexpr float kMipFactor = 1.33f;
constexpr float kBytesPerMegabyte = 1048576.0f;

// These overloads let the dump's readers format each value alike. Pass the exact type: a pointer
// would silently pick the bool version, and an int is ambiguous between bool and float.
std::string Text(bool value) { return StringUtils::ToInvariantString(value); }
std::string Text(float value) { return StringUtils::ToInvariantString(value); }
std::string Text(const Vector3& value) { return value.ToString(); }

// " label: value" for a live component, " label: -" without one.
template <class C, class F>
std::string Part(const char* label, const Ref<C>& component, F&& read) {
    // The reader runs only on a live component, so the lambdas passed in need no null check of
    // their own.
    return std::string(" ") + label + ": " + (component ? read(*component) : std::string(kMissing));
}

const char* FormatName(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return "Alpha8";
        case TextureFormat::ARGB4444: return "ARGB4444";
        case TextureFormat::RGB24: return "RGB24";
        case TextureFormat::RGBA32: return "RGBA32";
        case TextureFormat::ARGB32: return "ARGB32";
        case TextureFormat::RGB565: return "RGB565";
        case TextureFormat::DXT1: return "DXT1";
        case TextureFormat::DXT5: return "DXT5";
        case TextureFormat::RGBA4444: return "RGBA4444";
        case TextureFormat::BGRA32: return "BGRA32";
        case TextureFormat::RGBAHalf: return "RGBAHalf";
        case TextureFormat::RGBAFloat: return "RGBAFloat";
    }
    // A format without a case still gets a printable name, so the report line stays complete.
    return "Other";
}

bool IsIgnored(const std::string& name) {
    // Compares whole names with case: "Noise" is ignored, "noise" or "Noise 2" is not.
    const auto& names = ResourceReport::IgnoredTextureNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Megabytes(float value) { return FormatFloat(value, "F2"); }

}  // namespace

// --- CharacterDebugOverlay ---

void CharacterDebugOverlay::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Dump", &CharacterDebugOverlay::Dump);
}

// Looks once, on this object only. A component added later is not noticed, and a dump taken before
// Start shows a dash for each of them.
void CharacterDebugOverlay::Start() {
    animator_ = GetComponent<Animator>();
    lookAt_ = GetComponent<PathConstraint>();
    tracker_ = GetComponent<VelocityTracker>();
    motor_ = GetComponent<CharacterMotor>();
    animation_ = GetComponent<BasicAnimation>();
    ai_ = GetComponent<BaseAI>();
}

// Builds one line of labelled parts in a fixed order. A component that is switched off is still
// live, so its values are printed and its enabled part tells the difference; a character without
// an AI shows "AI enabled: -" instead.
std::string CharacterDebugOverlay::DumpText() {
    const auto missing = [](auto&) { return std::string(kMissing); };
    std::string line = "Character: " + gameObject()->name();
    line += Part("animator enabled", animator_, [](Animator& a) { return Text(a.enabled()); });
    line += Part("animator speed", animator_, [](Animator& a) { return Text(a.speed()); });
    line += Part("look-at enabled", lookAt_, [](PathConstraint& l) { return Text(l.enabled()); });
    line += Part("looking", lookAt_, [](PathConstraint& l) { return Text(l.IsLooking()); });
    line += Part("look weight", lookAt_, [](PathConstraint& l) { return Text(l.get_Weight()); });
    line += Part("look blend", lookAt_, missing);
    line += Part("tracker enabled", tracker_, [](VelocityTracker& t) { return Text(t.enabled()); });
    line += Part("tracked position", tracker_, [](VelocityTracker& t) { return Text(t.GetPosition()); });
    line += Part("motor enabled", motor_, [](CharacterMotor& m) { return Text(m.enabled()); });
    line += Part("grounded", motor_, [](CharacterMotor& m) { return Text(m.get_IsGrounded()); });
    line += Part("platform velocity", motor_, [](CharacterMotor& m) { return Text(m.GetPlatformVelocity()); });
    line += Part("controller enabled", animation_, [](BasicAnimation& b) { return Text(b.enabled()); });
    line += Part("move magnitude", animation_, [](BasicAnimation& b) { return Text(b.get_MoveMagnitude()); });
    line += Part("move", animation_, [](BasicAnimation& b) { return Text(b.get_MoveValue()); });
    line += Part("last position", animation_, [](BasicAnimation& b) { return Text(b.get_LastPosition()); });
    line += Part("AI enabled", ai_, [](BaseAI& a) { return Text(a.enabled()); });
    line += Part("AI active", ai_, [](BaseAI& a) { return Text(a.get_IsActive()); });
    line += Part("AI alerted", ai_, [](BaseAI& a) { return Text(a.get_IsAlerted()); });
    line += Part("follow", ai_, missing);
    return line;
}

// Hands this component to the log along with the text, so the entry is tied to the character it
// describes.
void CharacterDebugOverlay::Dump() { Debug::Log(DumpText(), Ref<Object>(this)); }

// --- ResourceReport ---

const std::array<const char*, 30>& ResourceReport::IgnoredTextureNames() {
    // Keep the array size and the number of entries equal. A shorter list would still compile but
    // leave null pointers at the end, and comparing a string with one of those is undefined.
    static const std::array<const char*, 30> names = {
        "",           "Font Texture", "Default Sprite", "White",      "Black",       "Grey",
        "Normal",     "Checker",      "Cursor",         "Shadow",     "Gizmo",       "Icon",
        "Splash",     "Loading",      "Noise",          "Ramp",       "Falloff",     "Halo",
        "Flare",      "Lightmap",     "Reflection",     "Skybox",     "Glyphs",      "Graph Bar",
        "Graph Back", "Graph Mark",   "Screenshot",     "Side View",  "Temporary",   "White"};
    return names;
}

// Works on the format's number rather than its enum name, so codes without a named case in
// FormatName can be priced too. Values below one stand for formats that pack several pixels into a
// byte: 0.5 is two pixels per byte, 0.25 is four. A code that is not listed counts as 4 bytes.
float ResourceReport::BytesPerPixel(int formatCode) {
    switch (formatCode) {
        case 1: return 1.0f;
        case 2: return 2.0f;
        case 3: return 3.0f;
        case 4:
        case 5:
        case 14: return 4.0f;
        case 7: return 2.0f;
        case 10: return 0.5f;
        case 12: return 1.0f;
        case 30:
        case 31: return 0.25f;
        case 32:
        case 33: return 0.5f;
        case 34:
        case 35: return 1.5f;
        case 36:
        case 37: return 4.0f;
        case 38: return 0.5f;
        case 39:
        case 40: return 1.0f;
        default: return 4.0f;
    }
}

// Pixels times bytes per pixel, raised by a third for mip levels, in units of 1024 x 1024 bytes. A
// 1024 x 1024 texture at 4 bytes gives 4.00, or 5.32 with mips. The texture must not be null.
float ResourceReport::TextureMegabytes(const Ref<Texture>& texture) {
    // Each side is converted before multiplying, so very large textures cannot overflow an int.
    const float pixels = static_cast<float>(texture->width()) * static_cast<float>(texture->height());
    const Ref<Texture2D> flat = texture.As<Texture2D>();
    // Other kinds of texture offer no format here, so they count as 4 bytes per pixel without
    // mips.
    if (!flat) return 4.0f * pixels / kBytesPerMegabyte;
    // The base image itself counts as one level, so a mip chain starts at two.
    const float mips = flat->mipmapCount() >= 2 ? kMipFactor : 1.0f;
    return BytesPerPixel(static_cast<int>(flat->format())) * pixels * mips / kBytesPerMegabyte;
}

// An empty result means that the name is on the ignore list, and the caller should leave the
// texture out of both its text and its sum.
std::optional<std::string> ResourceReport::TextureLine(const Ref<Texture>& texture) {
    if (IsIgnored(texture->name())) return std::nullopt;
    const Ref<Texture2D> flat = texture.As<Texture2D>();
    return "Texture '" + texture->name() + "' " + (flat ? FormatName(flat->format()) : "(not 2D)") + " " +
           std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
           " mips: " + (flat ? Text(flat->mipmapCount() >= 2) : std::string("n/a")) + " " +
           Megabytes(TextureMegabytes(texture)) + " MB";
}

float ResourceReport::TotalTextureMegabytes() {
    float total = 0.0f;
    for (const Ref<Texture>& texture : Resources::FindObjectsOfTypeAll<Texture>())
        if (!IsIgnored(texture->name())) total += TextureMegabytes(texture);
    for (const Ref<Texture>& texture : Object::FindObjectsOfType<Texture>()) total += TextureMegabytes(texture);
    return total;
}

std::string ResourceReport::LogTextures() {
    std::string report = "Textures\n";
    float total = 0.0f;
    // Serves both sections, so the text and the total run on from one to the next. An ignored
    // texture adds neither a line nor megabytes.
    const auto list = [&](const std::vector<Ref<Texture>>& textures) {
        for (const Ref<Texture>& texture : textures) {
            const std::optional<std::string> line = TextureLine(texture);
            if (!line || line->empty()) continue;
            report += *line + "\n";
            total += TextureMegabytes(texture);
        }
    };
    list(Resources::FindObjectsOfTypeAll<Texture>());
    report += "--- in use ---\n";
    list(Object::FindObjectsOfType<Texture>());
    report += "Total: " + Megabytes(total) + " MB";
    Debug::LogWarning(report);
    // The caller gets exactly the text that was logged.
    return report;
}

// A mono clip of 2.5 seconds at 44100 samples per second reads "Clip 'Bark' 2.50 s, 110250
// samples".
std::string ResourceReport::AudioClipLine(const Ref<AudioClip>& clip) {
    return "Clip '" + clip->name() + "' " + FormatFloat(clip->length(), "F2") + " s, " +
           std::to_string(clip->samples()) + " samples";
}

// Has the same two sections as the texture report, but no ignore list and no total.
std::string ResourceReport::LogAudioClips() {
    std::string report = "Audio clips\n";
    for (const Ref<AudioClip>& clip : Resources::FindObjectsOfTypeAll<AudioClip>()) report += AudioClipLine(clip) + "\n";
    report += "--- in use ---\n";
    for (const Ref<AudioClip>& clip : Object::FindObjectsOfType<AudioClip>()) report += AudioClipLine(clip) + "\n";
    Debug::LogWarning(report);
    return report;
}

// --- TextureFileUtil ---

std::string TextureFileUtil::PathFor(const std::string& name) {
    return Path::Combine(Application::persistentDataPath(), name);
}

// Failures to encode or write end up as a logged error and false, so callers test the result
// instead of catching exceptions.
bool TextureFileUtil::SavePng(const Ref<Texture2D>& texture, const std::string& name) {
    try {
        const std::string path = PathFor(name);
        File::WriteAllBytesAtomic(path, texture->EncodeToPNG());
        Debug::Log("TextureFileUtil: saved " + path);
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("TextureFileUtil: ") + e.what());
        return false;
    }
}

Ref<Texture2D> TextureFileUtil::LoadPng(const std::string& name) {
    try {
        // The 1 x 1 size is only a starting point, as LoadImage gives the texture the size of the
        // decoded picture.
        const Ref<Texture2D> texture = Object::CreateObject<Texture2D>(1, 1, TextureFormat::ARGB32, false);
        texture->set_name(name);
        // An unreadable image is no texture: the caller is not handed a 1 x 1 stand-in.
        if (texture->LoadImage(File::ReadAllBytes(PathFor(name)))) return texture;
        Object::DestroyImmediate(texture);
        Debug::LogWarning("TextureFileUtil: " + name + " is not an image");
    } catch (const std::exception& e) {
        // A failed read is a warning here, where a failed save is an error, and the caller
        // receives a null texture.
        Debug::LogWarning(std::string("TextureFileUtil: ") + e.what());
    }
    return Ref<Texture2D>();
}

Ref<Texture2D> TextureFileUtil::TextureFromBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
    const Ref<Texture2D> texture = Object::CreateObject<Texture2D>(1, 1, TextureFormat::ARGB32, false);
    texture->set_name(name);
    // The result of LoadImage is not passed on, so a non-null return does not tell whether the
    // bytes were a readable image. LoadPng does make that distinction.
    texture->LoadImage(bytes);
    return texture;
}

bool TextureFileUtil::FileExists(const std::string& name) { return File::Exists(PathFor(name)); }

// False means there was nothing to delete. An exception from the deletion itself goes on to the
// caller, unlike in SavePng and LoadPng.
bool TextureFileUtil::DeleteFile(const std::string& name) {
    const std::string path = PathFor(name);
    if (!File::Exists(path)) return false;
    File::Delete(path);
    return true;
}

bool TextureFileUtil::DestroyIfTiny(const Ref<Texture>& texture) {
    // Both sides must be at most 15: a 15 x 15 texture is destroyed, a 16 x 1 one is kept.
    if (texture->width() > 15 || texture->height() > 15) return false;
    // Takes effect at once, so after a true result the caller must not use the texture any more.
    Object::DestroyImmediate(texture);
    return true;
}

void TextureFileUtil::ReadRenderTarget(const Ref<RenderTexture>& source, const Ref<Texture2D>& texture, int x, int y,
                                       int width, int height, int targetX, int targetY) {
    // ReadPixels takes its pixels from whichever render target is active, so the source has to be
    // set first.
    RenderTexture::set_active(source);
    texture->ReadPixels(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                             static_cast<float>(height)),
                        targetX, targetY, false);
    // ReadPixels fills only the texture's pixels in main memory; Apply sends them to the graphics
    // card. The false leaves the mip levels as they are.
    texture->Apply(false);
    // Leaves no render texture active rather than the one set before the call, so a caller that
    // was drawing into its own target has to set it again.
    RenderTexture::set_active(Ref<RenderTexture>());
}

// The copy has the source's size and format, and gets a mip chain only when the source has more
// than one level. It is a separate object, so changing or destroying one leaves the other alone.
Ref<Texture2D> TextureFileUtil::CopyTexture(const Ref<Texture2D>& texture) {
    const Ref<Texture2D> copy = Object::CreateObject<Texture2D>(texture->width(), texture->height(), texture->format(),
                                                                texture->mipmapCount() > 1);
    copy->set_name(texture->name() + kCopySuffix);
    copy->SetPixels(texture->GetPixels());
    copy->Apply();
    return copy;
}

// Stretches the picture to the given size without keeping its proportions. The result is always
// ARGB32 without mips, whatever the source was.
Ref<Texture2D> TextureFileUtil::ResizedCopy(const Ref<Texture2D>& texture, int width, int height) {
    const Ref<Texture2D> copy = Object::CreateObject<Texture2D>(width, height, TextureFormat::ARGB32, false);
    copy->set_name(texture->name() + kResizedSuffix);
    std::vector<Color> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Pixels run row by row, so the remainder is the column and the quotient the row. At 4 x
        // 2, index 6 is column 2 of row 1, giving u = 0.5 and v = 0.5. Neither coordinate reaches
        // 1. A zero width leaves no pixels, so the division by it is never made.
        const float u = static_cast<float>(i % static_cast<std::size_t>(width)) / static_cast<float>(width);
        const float v = static_cast<float>(i / static_cast<std::size_t>(width)) / static_cast<float>(height);
        pixels[i] = texture->GetPixelBilinear(u, v);
    }
    copy->SetPixels(pixels);
    copy->Apply(true);
    return copy;
}

// --- HierarchyPath, FrameRateCounter ---

std::string HierarchyPath::GetPath(const Ref<Transform>& transform) {
    // A null transform gives an empty path rather than an error.
    if (!transform) return "";
    std::string path = transform->gameObject()->name();
    // Climbs to the root and puts each parent in front: Plank under Bridge under Level becomes
    // "Level/Bridge/Plank". Siblings with equal names share a path, so it does not identify an
    // object uniquely.
    for (Ref<Transform> t = transform->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

// Meant to be called once per frame, since each call counts as a frame.
void FrameRateCounter::Tick() {
    const float now = Time::time();
    // The published count changes only when more than a second has passed. With a start at 10.0, a
    // tick at 10.5 adds to the count and one at 11.01 publishes it.
    if (now > secondStart_ + 1.0f) {
        framesLastSecond_ = framesThisSecond_;
        // The next interval starts from the current time, not from the old start plus one, so a
        // long stall gives one late update instead of several in a row.
        secondStart_ = now;
        framesThisSecond_ = 0;
    } else {
        ++framesThisSecond_;
    }
}

}  // namespace game
