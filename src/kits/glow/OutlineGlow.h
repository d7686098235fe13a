#pragma once
// The outline-glow kit: an object glows around its outline while it carries an enabled
// OutlineGlowRenderer and the camera looking at it has an OutlineGlowEffect with a glow amount
// above zero (the amount is how strongly the outlines show, 0 none .. 1 full).
//
// The side view draws the glows of the main camera as a soft light over and round each glowing
// object's renderers, in the renderer's colour faded by the amount; CollectOutlines answers what
// it draws, so tests read it without pixels.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"

namespace kits::glow {

using engine::Ref;

// The per-object part: while enabled, the object (its renderers and its children's) glows.
class OutlineGlowRenderer : public engine::MonoBehaviour {
    ENGINE_COMPONENT(OutlineGlowRenderer, engine::MonoBehaviour)
public:
    OutlineGlowRenderer() = default;
    void Reflect(engine::Reflector& r) override;

    engine::Color glowColor{1.0f, 0.85f, 0.35f, 1.0f};
};

// The camera part: the amount of glow this camera shows.
class OutlineGlowEffect : public engine::ImageEffectBase {
    ENGINE_COMPONENT(OutlineGlowEffect, engine::ImageEffectBase)
public:
    OutlineGlowEffect() = default;
    void Reflect(engine::Reflector& r) override;

    float get_GlowAmount() const { return glowAmount; }
    void set_GlowAmount(float amount) { glowAmount = amount; }

    float glowAmount = 0.0f;
};

// The camera's depth-texture part: while enabled, its camera renders a depth texture, which the
// outlines and the depth effects read; disabled or gone, the camera stops.
class OutlineGlowDepthTexture : public engine::MonoBehaviour {
    ENGINE_COMPONENT(OutlineGlowDepthTexture, engine::MonoBehaviour)
public:
    OutlineGlowDepthTexture() = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

struct GlowOutline {
    Ref<engine::GameObject> object;
    engine::Bounds bounds;  // around the object's drawn renderers
    engine::Color color;    // the renderer's colour, its alpha times the amount
};

// The glow amount a camera shows: its enabled effect's amount clamped to 0..1; 0 without one.
float GlowAmountOf(const Ref<engine::Camera>& camera);

// The outlines seen through the camera (the main camera when unset): one per enabled glow
// renderer, active in the hierarchy, whose object has drawn renderers on the camera's layers.
// None while the camera's glow amount is 0.
std::vector<GlowOutline> CollectOutlines(const Ref<engine::Camera>& camera = Ref<engine::Camera>());

}  // namespace kits::glow
