#pragma once
// Tools for developers that ship with the game: a character state dump, reports of the loaded
// textures and audio clips with a memory estimate, texture file and pixel utilities, a
// hierarchy path and a frame counter. The game's own code does not call them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"

namespace game {

class BaseAI;
class BasicAnimation;
class CharacterMotor;
class PathConstraint;
class VelocityTracker;

// On a character: Dump (callable by name) logs one line of the state of its animator, look-at
// controller, velocity tracker, motor, controller and AI. A value no component offers yet
// shows as "-".
class CharacterDebugOverlay : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterDebugOverlay, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    void Dump();
    // The line Dump logs: twenty labelled values.
    std::string DumpText();

protected:
    void Start() override;

private:
    Ref<Animator> animator_;
    Ref<PathConstraint> lookAt_;
    Ref<VelocityTracker> tracker_;
    Ref<CharacterMotor> motor_;
    Ref<BasicAnimation> animation_;
    Ref<BaseAI> ai_;
};

class ResourceReport {
public:
    // The texture names the first listing leaves out: the empty name and the engine's and the
    // tools' own textures (one of them listed twice).
    static const std::array<const char*, 30>& IgnoredTextureNames();

    // Logs, as a warning, every texture (all of them, then those in use) with its estimate and
    // the total in megabytes; returns the report.
    static std::string LogTextures();
    // One texture's line, or nothing when its name is ignored.
    static std::optional<std::string> TextureLine(const Ref<Texture>& texture);
    // Megabytes: bytes per pixel of the format x width x height, x 1.33 with two or more mip
    // levels. A texture that is not a 2D texture counts 4 bytes a pixel and no mip levels.
    static float TextureMegabytes(const Ref<Texture>& texture);
    // Bytes per pixel of an engine texture format code (4 for codes without an entry).
    static float BytesPerPixel(int formatCode);
    // Every texture of both listings (the ignore list applies to the first).
    static float TotalTextureMegabytes();
    // The same report for audio clips: name, length in seconds and samples.
    static std::string LogAudioClips();
    static std::string AudioClipLine(const Ref<AudioClip>& clip);
};

// PNG files and pixel copies. Files live in the persistent data folder.
class TextureFileUtil {
public:
    static std::string PathFor(const std::string& name);
    // Writes the texture as PNG (replacing the file); a failure is logged and answers false.
    static bool SavePng(const Ref<Texture2D>& texture, const std::string& name);
    // The texture in the file; a missing or unreadable file is a warning and null.
    static Ref<Texture2D> LoadPng(const std::string& name);
    // A new texture named `name` holding the image (1 x 1 when the bytes are not an image).
    static Ref<Texture2D> TextureFromBytes(const std::vector<uint8_t>& bytes, const std::string& name);
    static bool FileExists(const std::string& name);
    // Whether the file existed (it is gone afterwards).
    static bool DeleteFile(const std::string& name);
    // Destroys textures of at most 15 x 15 at once.
    static bool DestroyIfTiny(const Ref<Texture>& texture);
    // The render texture's rectangle into the texture at (targetX, targetY), applied without
    // mip levels; the screen is the target again afterwards.
    static void ReadRenderTarget(const Ref<RenderTexture>& source, const Ref<Texture2D>& texture, int x, int y,
                                 int width, int height, int targetX, int targetY);
    static Ref<Texture2D> CopyTexture(const Ref<Texture2D>& texture);
    // A width x height bilinear resample, 32-bit ARGB, without mip levels.
    static Ref<Texture2D> ResizedCopy(const Ref<Texture2D>& texture, int width, int height);

    static constexpr const char* kCopySuffix = " Copy";
    static constexpr const char* kResizedSuffix = " Resized";
};

class HierarchyPath {
public:
    // "root/child/leaf" ('/' between the names, the transform's own last); "" for null.
    static std::string GetPath(const Ref<Transform>& transform);
};

// Frames counted per whole second of game time.
class FrameRateCounter {
public:
    void Tick();
    int get_FramesLastSecond() const { return framesLastSecond_; }

private:
    int framesLastSecond_ = 0;
    int framesThisSecond_ = 0;
    float secondStart_ = 0.0f;
};

}  // namespace game
