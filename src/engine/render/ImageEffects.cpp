#include "engine/render/ImageEffects.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Texture.h"

namespace engine {

void ImageEffectBase::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("shader", shader);
}

void DepthOfFieldEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("focalZDistance", focalZDistance);
    r.Field("focalSize", focalSize);
    r.Field("smoothness", smoothness);
    r.Field("maxBlurSize", maxBlurSize);
    r.Field("objectFocus", objectFocus);
    r.Field("visualizeFocus", visualizeFocus);
    r.Field("highResolution", highResolution);
}

void FrostImageEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("amount", amount);
    r.Field("frostTexture", frostTexture);
}

void BloomEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("bloomIntensity", bloomIntensity);
    r.Field("bloomThreshold", bloomThreshold);
    r.Field("bloomBlurIterations", bloomBlurIterations);
    r.Field("flareIntensity", flareIntensity);
    r.Field("flareThreshold", flareThreshold);
    r.Field("flareStretchWidth", flareStretchWidth);
}

void GlowEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("glowIntensity", glowIntensity);
    r.Field("blurIterations", blurIterations);
    r.Field("blurSpread", blurSpread);
    r.Field("glowTint", glowTint);
}

void BlurEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("iterations", iterations);
    r.Field("blurSpread", blurSpread);
}

void AntialiasingEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("mode", mode);
    r.Field("edgeThreshold", edgeThreshold);
    r.Field("edgeThresholdMin", edgeThresholdMin);
    r.Field("edgeSharpness", edgeSharpness);
}

void VignetteEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("intensity", intensity);
    r.Field("blur", blur);
    r.Field("blurSpread", blurSpread);
    r.Field("chromaticAberration", chromaticAberration);
}

}  // namespace engine
