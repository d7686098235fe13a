#pragma once
// The software passes of the image-effect shaders: what a Graphics::Blit through a material of
// one of these shaders does to the pixels. Each reads its source through texture coordinates
// (bilinear, clamped at the edges), so source and destination may differ in size, and may be
// the same texture.
//
// | shader | pass | what it draws |
// |---|---|---|
// | `Hidden/Vignetting` | 0 vignette, 1 + blurred picture, 2 + overlay, 3 both | corners darkened by `_Intensity` times the square of the distance from the centre; the blurred `_VignetteTex` mixed in toward the corners by `_Blur`; `_OverlayTex` laid over by its alpha |
// | `Hidden/SeparableBlur` | any | five taps along `offsets` (x, y in texture units), weights 1 4 6 4 1 / 16 |
// | `Hidden/ChromaticAberration` | 0 downsample, 1 simple, 2 advanced | 0: a box average into the smaller target; 1: red and blue drawn apart from the centre by `_ChromaticAberration`; 2: that, with `_AxialAberration` of a blur along `_BlurDistance` pixels where the picture is bright (`_Luminance` scales the brightness) |
// | `Hidden/ColorGrading` | any | contrast about mid grey, brightness, saturation, then `_Tint`; with `_RampTex`, each channel looked up in the ramp's row |
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture;
class RenderTexture;

namespace imagepass {

void Vignette(const Texture& source, RenderTexture& dest, float intensity, float blur, const Texture* blurred,
              const Texture* overlay);
void Blur(const Texture& source, RenderTexture& dest, Vector2 offset);
void Downsample(const Texture& source, RenderTexture& dest);
void Fringe(const Texture& source, RenderTexture& dest, float strength, float axial, Vector2 distance, float luminance,
            bool advanced);

struct Grading {
    float contrast = 1.0f, brightness = 0.0f, saturation = 1.0f;
    Color tint = Color::white;
    const Texture* ramp = nullptr;  // per channel: row 0 red, the middle row green, the top row blue
};
void Grade(const Texture& source, RenderTexture& dest, const Grading& grading);

// Registers the passes above with Graphics::SetBlitPass (done once at start-up).
bool RegisterShaderPasses();

}  // namespace imagepass
}  // namespace engine
