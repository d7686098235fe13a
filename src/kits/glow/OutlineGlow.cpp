/*
 * Turns the glow settings on cameras and objects into a list of outlines, then paints that list as
 * halos in the side view. The shape provider, registered during static initialisation, calls
 * CollectOutlines, which asks GlowAmountOf for the camera's strength, gathers a box round each
 * glowing object and fades its colour. Nothing is cached between calls, so a changed setting shows
 * at the next one. The depth-texture component stands apart and only switches a flag on its
 * camera.
 */
#include "kits/glow/OutlineGlow.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"

namespace kits::glow {

using namespace engine;

void OutlineGlowRenderer::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("glowColor", glowColor);
}

void OutlineGlowEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("glowAmount", glowAmount);
}

void OutlineGlowDepthTexture::OnEnable() {
    if (const Ref<Camera> camera = GetComponent<Camera>())
        camera->set_depthTextureMode(DepthTextureMode(int(camera->depthTextureMode()) | int(DepthTextureMode::Depth)));
}

void OutlineGlowDepthTexture::OnDisable() {
    // Clears the Depth bit alone, so the other mode flags stay as they were.
    if (const Ref<Camera> camera = GetComponent<Camera>())
        camera->set_depthTextureMode(DepthTextureMode(int(camera->depthTextureMode()) & ~int(DepthTextureMode::Depth)));
}

float GlowAmountOf(const Ref<Camera>& camera) {
    if (!camera.IsSet() || !camera) return 0.0f;
    const Ref<OutlineGlowEffect> effect = camera->GetComponent<OutlineGlowEffect>();
    if (!effect.IsSet() || !effect || !effect->isActiveAndEnabled()) return 0.0f;
    return Mathf::Clamp01(effect->glowAmount);
}

std::vector<GlowOutline> CollectOutlines(const Ref<Camera>& cameraRef) {
    std::vector<GlowOutline> out;
    const Ref<Camera> camera = cameraRef.IsSet() ? cameraRef : Camera::main();
    const float amount = GlowAmountOf(camera);
    if (amount <= 0.0f) return out;
    const int mask = camera->cullingMask();
    for (const Ref<OutlineGlowRenderer>& glow : Object::FindObjectsOfType<OutlineGlowRenderer>()) {
        if (!glow || !glow->isActiveAndEnabled()) continue;
        bool any = false;
        Bounds box;
        for (const Ref<Renderer>& r : glow->GetComponentsInChildren<Renderer>()) {
            // The mask holds one bit per layer: a renderer on layer 3 passes when the bit worth 8
            // is set.
            if (!r->enabled() || !(mask & (1 << r->gameObject()->layer()))) continue;
            // The first box replaces the default one, which would otherwise be merged into the
            // union.
            if (any) box.Encapsulate(r->bounds());
            else box = r->bounds();
            any = true;
        }
        if (!any) continue;
        Color color = glow->glowColor;
        // Fades through alpha alone: 0.8 at an amount of 0.5 becomes 0.4.
        color.a *= amount;
        out.push_back({glow->gameObject(), box, color});
    }
    return out;
}

namespace {

// A soft light over and round the object, reading as a glow rather than as its bounds: a wide
// faint halo and a brighter one close to it.
const int kOutlineProvider = SideView::AddShapeProvider([](SideView::Canvas& canvas) {
    for (const GlowOutline& outline : CollectOutlines()) {
        Color wide = outline.color, close = outline.color;
        // Faint enough over the object that its own colours still read through.
        wide.a *= 0.25f;
        close.a *= 0.18f;
        canvas.Halo(outline.bounds, 1.7f, wide);
        canvas.Halo(outline.bounds, 1.15f, close);
    }
}, SideView::ShapeLayer::Scene);

}  // namespace

}  // namespace kits::glow
