#pragma once
// The screen overlays of the camera rig: textured quads in front of an overlay camera that
// level logic shows and fades, gathered by the rig's OverlayController, and the full-screen
// overlay that goes with the pause state. So far what the level graph's overlay effects use:
// a quad's texture and alpha (the quad's object is active only while it shows) and its own
// fade along a curve, and the full-screen overlay's visibility; fitting the quads to the camera
// and writing their material come with the overlay camera.
#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class OverlayQuad : public MonoBehaviour {
    ENGINE_COMPONENT(OverlayQuad, MonoBehaviour)
public:
    OverlayQuad() = default;
    void Reflect(Reflector& r) override;

    // The quad shows (its object active) while the alpha is above the smallest positive float.
    void SetAlpha(float alpha);
    // Stores and applies the texture, and shows the quad.
    void SetTexture(const Ref<Texture>& texture);
    // The quad fades by itself along the curve (elapsed seconds to alpha); with
    // `disableInputAtEnd` game input goes off when the curve ends.
    void StartFade(const AnimationCurve& curve, bool disableInputAtEnd);

    // Shows the stored texture on the quad again.
    void ApplyTexture() { appliedTexture_ = texture; }
    float get_Alpha() const { return alpha; }
    const Ref<Texture>& get_AppliedTexture() const { return appliedTexture_; }
    bool get_IsFading() const { return fadeTimer_.IsRunning(); }

    Ref<Texture> texture;
    float alpha = 0.0f;

protected:
    void Update() override;

private:
    Ref<Texture> appliedTexture_;
    AnimationCurve fadeCurve_;
    GameTimer fadeTimer_;
    bool disableInputAtEnd_ = false;
};

class OverlayController : public MonoBehaviour {
    ENGINE_COMPONENT(OverlayController, MonoBehaviour)
public:
    OverlayController() = default;
    void Reflect(Reflector& r) override;

    Ref<OverlayQuad> get_Quad() const { return quad; }
    Ref<OverlayQuad> get_OverlayA() const { return overlayA; }
    Ref<OverlayQuad> get_OverlayB() const { return overlayB; }
    // The quad and overlay A go clear and without a texture (overlay B stays as it is).
    void ResetOverlays();

    Ref<OverlayQuad> quad;
    Ref<OverlayQuad> overlayA;
    Ref<OverlayQuad> overlayB;
};

class FullScreenOverlay : public MonoBehaviour {
    ENGINE_COMPONENT(FullScreenOverlay, MonoBehaviour)
public:
    FullScreenOverlay() = default;

    // Showing marks the game manager's overlay as shown; both tell the platform's overlay hooks.
    void SetVisible(bool show);
    bool get_Visible() const { return visible_; }

private:
    bool visible_ = false;
};

}  // namespace game
