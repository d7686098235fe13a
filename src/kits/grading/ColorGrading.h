#pragma once
// The colour-grading kit: a camera effect that grades the camera's picture through a grading
// texture (a per-channel ramp, as the engine's grading pass reads one: the bottom row red, the
// middle row green, the top row blue) by a blend amount, and volumes that give the main camera another grading while it is inside them. The
// effect blends toward the volume's grading over the volume's blend time on entering and back
// on leaving; the blend is render state that tests and the window read.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Texture.h"

namespace kits::grading {

using engine::Ref;

class ColorGradingVolume : public engine::MonoBehaviour {
    ENGINE_COMPONENT(ColorGradingVolume, engine::MonoBehaviour)
public:
    ColorGradingVolume() = default;
    void Reflect(engine::Reflector& r) override;

    // The box around the object's position, in world units.
    engine::Bounds get_Bounds() const;
    bool Contains(const engine::Vector3& point) const;

    Ref<engine::Texture> gradingTexture;
    // Seconds to blend in on entering and out on leaving; 0 switches at once.
    float blendTime = 1.0f;
    engine::Vector3 size{10.0f, 10.0f, 10.0f};
};

class ColorGradingEffect : public engine::ImageEffectBase {
    ENGINE_COMPONENT(ColorGradingEffect, engine::ImageEffectBase)
public:
    ColorGradingEffect() = default;
    void Reflect(engine::Reflector& r) override;

    // The volume the camera is in, or the one it is blending out of; unset for none.
    Ref<ColorGradingVolume> get_Volume() const { return volume_; }
    // How far the volume's grading has taken over, 0..1.
    float get_VolumeWeight() const { return weight_; }
    // Moves the blend on by dt seconds for the camera's position (the frame does this).
    void Advance(float dt);

    Ref<engine::Texture> gradingTexture;
    // How strongly the own grading shows, 0 none .. 1 full.
    float blendAmount = 1.0f;

protected:
    void LateUpdate() override;
    void OnRenderImage(Ref<engine::RenderTexture> source, Ref<engine::RenderTexture> destination) override;

private:
    Ref<ColorGradingVolume> volume_;
    float weight_ = 0.0f;
};

}  // namespace kits::grading
