#pragma once
// The screen overlays of the camera rig: textured quads in front of an orthographic overlay
// camera that level logic shows and fades, the cinematic bars that slide in at the top and the
// bottom of the screen during cinematics, and the rig's OverlayController that gathers them for
// the level graph and the save game manager.
//
// A quad's object is active only while it shows (an alpha above the smallest positive float,
// and a texture once fitted). The bars' show and hide transitions run along two curves whose
// time 0 is the fully shown end; a transition reversed midway continues from the mirrored
// point, so the bars never jump.
#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class ConsoleVariable;

// The material properties the overlays write.
struct OverlayMaterialProperties {
    static constexpr const char* kMainColour = "_Color";
    static constexpr const char* kTintColour = "_TintColor";
    static constexpr const char* kTexture = "_MainTex";
};

class OverlayQuad : public MonoBehaviour {
    ENGINE_COMPONENT(OverlayQuad, MonoBehaviour)
public:
    OverlayQuad() = default;
    void Reflect(Reflector& r) override;

    // Fills the camera's view (at depth 20.1), writes the alpha and the texture into the material
    // and hides the quad while it is clear or has no texture. Nothing without a camera.
    void FitToCamera();
    // The quad shows (its object active) while the alpha is above the smallest positive float.
    void SetAlpha(float alpha);
    // Stores and applies the texture, and shows the quad.
    void SetTexture(const Ref<Texture>& texture);
    // The quad fades by itself along the curve (elapsed seconds to alpha); with
    // `disableInputAtEnd` game input goes off when the curve ends.
    void StartFade(const AnimationCurve& curve, bool disableInputAtEnd);

    // Shows the stored texture on the quad again.
    void ApplyTexture();
    float get_Alpha() const { return alpha; }
    const Ref<Texture>& get_AppliedTexture() const { return appliedTexture_; }
    float get_AppliedAlpha() const { return appliedAlpha_; }
    bool get_IsFading() const { return fadeTimer_.IsRunning(); }

    Ref<Camera> camera;
    Ref<Texture> texture;
    float alpha = 0.0f;

protected:
    void Start() override { FitToCamera(); }
    void Update() override;
    // The private material its renderer made for it goes with it.
    void OnDestroy() override;

private:
    // The renderer's own material (made private on first use), or none without a renderer.
    Ref<Material> OwnMaterial();
    // The alpha into the colour property, its r, g and b kept.
    void WriteAlpha(const char* property, float value);

    Ref<Material> ownMaterial_;
    float appliedAlpha_ = 0.0f;
    Ref<Texture> appliedTexture_;
    AnimationCurve fadeCurve_;
    GameTimer fadeTimer_;
    bool disableInputAtEnd_ = false;
};

class CinematicBars : public MonoBehaviour {
    ENGINE_COMPONENT(CinematicBars, MonoBehaviour)
public:
    // The developer switch that draws the bars clear while it is above 0.
    static constexpr const char* kBarsOffSwitchName = "cinematic_bars_off";
    // Below this camera aspect the bars take the narrow fraction.
    static constexpr float kNarrowAspect = 1.5f;

    CinematicBars();
    ~CinematicBars() override;
    void Reflect(Reflector& r) override;

    // Showing marks the game manager's overlay as shown (the end of a hide clears it); both tell
    // the platform's overlay hooks. The bars slide and fade over `get_Duration()` seconds.
    void SetVisible(bool show);
    // Places the two bars in the camera's view for a 16:9 picture and takes the transition's
    // length from the curves.
    void FitToCamera();
    // The bar's material alpha; its object is active exactly while the alpha is not 0.
    void SetBarAlpha(const Ref<GameObject>& bar, float alpha);
    // 0 the bars out of view, 1 fully in.
    void SetBarAmount(float amount);
    // The bar height as a fraction of the half-height.
    float GetBarFraction() const;

    bool get_Visible() const { return shown_; }
    float get_Duration() const { return duration_; }
    bool get_IsMoving() const { return timer_.IsRunning(); }
    float get_Elapsed() const { return timer_.get_Elapsed(); }

    float wideBarFraction = 0.2f;
    float narrowBarFraction = 0.4f;
    AnimationCurve alphaCurve;
    AnimationCurve slideCurve;
    Ref<Camera> camera;
    Ref<GameObject> topBar;
    Ref<GameObject> bottomBar;
    bool startShown = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // The private materials the bars' renderers made for their alpha go with the bars.
    void OnDestroy() override;

private:
    bool BarsOff() const;
    Ref<Material> BarMaterial(const Ref<GameObject>& bar);

    Ref<Material> topMaterial_;
    Ref<Material> bottomMaterial_;
    GameTimer timer_;
    bool shown_ = true;
    float duration_ = 0.0f;
    std::unique_ptr<ConsoleVariable> barsOff_;
};

// The name the camera effects and the scenes were first written against.
using FullScreenOverlay = CinematicBars;

class OverlayController : public MonoBehaviour {
    ENGINE_COMPONENT(OverlayController, MonoBehaviour)
public:
    OverlayController() = default;
    void Reflect(Reflector& r) override;

    Ref<CinematicBars> get_Bars() const { return bars; }
    Ref<OverlayQuad> get_Quad() const { return quad; }
    Ref<OverlayQuad> get_OverlayA() const { return overlayA; }
    Ref<OverlayQuad> get_OverlayB() const { return overlayB; }
    // The names the level graph's overlay effects were first written against.
    Ref<OverlayQuad> get_FirstOverlay() const { return overlayA; }
    Ref<OverlayQuad> get_SecondOverlay() const { return overlayB; }
    // The bars hide; the quad and overlay A go clear and without a texture (overlay B stays as
    // it is).
    void ResetOverlays();

    Ref<CinematicBars> bars;
    Ref<OverlayQuad> quad;
    Ref<OverlayQuad> overlayA;
    Ref<OverlayQuad> overlayB;
};

}  // namespace game
