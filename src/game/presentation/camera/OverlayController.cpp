/*
 * Lays a fading textured quad and a pair of cinematic bars over the view of an orthographic
 * camera. Quad and bars each take their material from their own renderer on first use, keep it,
 * and destroy it with the component. Fades and transitions are started by a call, then advanced in
 * Update by reading a curve at a timer's elapsed time. The bars must be fitted before they move,
 * since fitting also works out how long their transition lasts. The controller ties the pieces
 * together and puts them back to their hidden state.
 */
#include "game/presentation/camera/OverlayController.h"

#include <algorithm>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/OverlayHooks.h"
#include "game/core/ConsoleVariable.h"
#include "game/core/SetupFault.h"
#include "game/input/InputWrapper.h"

namespace game {

namespace {

// The smallest positive normal float, so comparing with it amounts to asking whether the alpha is
// above zero.
constexpr float kSmallestAlpha = std::numeric_limits<float>::min();
// The picture the bars frame.
constexpr float kWideAspect = 1.7777778f;
constexpr float kWideAspectInverse = 0.5625f;
// The quad and the bars get slightly different depths so that they never lie in the same plane.
constexpr float kQuadDepth = 20.1f;
constexpr float kBarDepth = 20.0f;

// Gives null without an owner or a renderer. The callers keep the material and destroy it
// themselves.
Ref<Material> PrivateMaterial(const Ref<GameObject>& owner) {
    const Ref<Renderer> renderer = owner ? owner->GetComponent<Renderer>() : Ref<Renderer>();
    return renderer ? renderer->material() : Ref<Material>();
}

// The colour's alpha replaced, its r, g and b kept.
void SetColourAlpha(const Ref<Material>& material, const char* property, float alpha) {
    Color colour = material->GetColor(property);
    colour.a = alpha;
    material->SetColor(property, colour);
}

// Takes the last key as the curve's end, so keys must be in time order. An empty curve lasts 0.
float LastKeyTime(const AnimationCurve& curve) { return curve.length() > 0 ? curve.keys().back().time : 0.0f; }

// The scenes still name the bars by their first name.
const int kFullScreenOverlayNameRegistered = [] {
    // Static, so the type info lives on after the initialiser has returned.
    static const TypeInfo alias = [] {
        TypeInfo info = CinematicBars::StaticType();
        info.name = "FullScreenOverlay";
        info.fullName = "game.FullScreenOverlay";
        // The copy carries over the pointers of CinematicBars; clearing them keeps the alias from
        // sharing its method table and object list.
        info.methods = nullptr;
        info.objectList = nullptr;
        return info;
    }();
    return TypeRegistry::Register(alias);
}();

}  // namespace

// ---- OverlayQuad ----

void OverlayQuad::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("camera", camera);
    r.Field("texture", texture);
    r.Field("alpha", alpha);
}

// A failed lookup is not remembered, so a renderer added later is still found by the next call.
Ref<Material> OverlayQuad::OwnMaterial() {
    if (!ownMaterial_) ownMaterial_ = PrivateMaterial(gameObject());
    return ownMaterial_;
}

void OverlayQuad::OnDestroy() {
    if (ownMaterial_) Object::Destroy(ownMaterial_);
}

// Puts the origin at the view's top left corner and scales to its full size, which suits a mesh
// reaching right and down from its origin. With size 5 and aspect 1.6, c is 8: position (-8, 5),
// scale 16 by 10.
void OverlayQuad::FitToCamera() {
    if (!camera) return;
    const float s = camera->orthographicSize();
    const float c = s * camera->aspect();
    transform()->set_localPosition(Vector3(-c, s, kQuadDepth));
    transform()->set_localScale(Vector3(2.0f * c, 2.0f * s, 1.0f));
    const Ref<Material> material = OwnMaterial();
    if (material) {
        for (const char* property : {OverlayMaterialProperties::kTintColour, OverlayMaterialProperties::kMainColour})
            if (material->HasProperty(property)) SetColourAlpha(material, property, alpha);
        // Marked as written only when there was a material; otherwise Update still sees a
        // difference and tries.
        appliedAlpha_ = alpha;
    }
    if (texture) {
        appliedTexture_ = texture;
        if (material) material->SetTexture(OverlayMaterialProperties::kTexture, texture);
    }
    if (alpha < kSmallestAlpha || !texture) gameObject()->SetActive(false);
}

// Writes a null texture too, unlike SetTexture, which then leaves the material's texture alone.
// ResetOverlays depends on this to clear it.
void OverlayQuad::ApplyTexture() {
    appliedTexture_ = texture;
    if (const Ref<Material> material = OwnMaterial())
        material->SetTexture(OverlayMaterialProperties::kTexture, appliedTexture_);
}

// Only records the value and switches the object; the material gets it in Update, which compares
// it with the last alpha written.
void OverlayQuad::SetAlpha(float a) {
    alpha = a;
    const bool shows = a > kSmallestAlpha;
    if (shows != gameObject()->activeSelf()) gameObject()->SetActive(shows);
}

void OverlayQuad::SetTexture(const Ref<Texture>& t) {
    texture = t;
    appliedTexture_ = t;
    if (t)
        if (const Ref<Material> material = OwnMaterial()) material->SetTexture(OverlayMaterialProperties::kTexture, t);
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

// The curve's time axis is the timer's elapsed time. The fade advances in Update, so the object
// has to be active for it to run.
void OverlayQuad::StartFade(const AnimationCurve& curve, bool disableInputAtEnd) {
    fadeCurve_ = curve;
    disableInputAtEnd_ = disableInputAtEnd;
    fadeTimer_.Start();
}

void OverlayQuad::WriteAlpha(const char* property, float value) {
    const Ref<Material> material = OwnMaterial();
    if (material && material->HasProperty(property)) SetColourAlpha(material, property, value);
}

void OverlayQuad::Update() {
    if (fadeTimer_.IsRunning()) {
        const float elapsed = fadeTimer_.get_Elapsed();
        SetAlpha(fadeCurve_.Evaluate(elapsed));
        // Checked after SetAlpha in the same call, so a fade that ends at zero still stops its
        // timer and disables input although the object has just been switched off.
        if (elapsed >= LastKeyTime(fadeCurve_)) {
            fadeTimer_.Stop();
            if (disableInputAtEnd_) InputWrapper::SetInputEnabled(false);
        }
    }
    if (alpha == appliedAlpha_) return;
    WriteAlpha(OverlayMaterialProperties::kMainColour, alpha);
    WriteAlpha(OverlayMaterialProperties::kTintColour, alpha);
    appliedAlpha_ = alpha;
}

// ---- CinematicBars ----

CinematicBars::CinematicBars() = default;
// Defined here, where ConsoleVariable is a complete type that can be deleted.
CinematicBars::~CinematicBars() = default;

void CinematicBars::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("wideBarFraction", wideBarFraction);
    r.Field("narrowBarFraction", narrowBarFraction);
    r.Field("alphaCurve", alphaCurve);
    r.Field("slideCurve", slideCurve);
    r.Field("camera", camera);
    r.Field("topBar", topBar);
    r.Field("bottomBar", bottomBar);
    r.Field("startShown", startShown);
}

// Created before Start, whose SetBarAlpha calls already ask for the switch. Until it exists,
// BarsOff answers false.
void CinematicBars::Awake() { barsOff_ = std::make_unique<ConsoleVariable>(kBarsOffSwitchName, 0); }

void CinematicBars::Start() {
    FitToCamera();
    // The fit has already placed the bars at their shown size. Starting hidden writes the other
    // end directly, without SetVisible, so no hook is called and no transition runs.
    if (startShown) return;
    if (alphaCurve.length() > 0) {
        SetBarAlpha(topBar, 0.0f);
        SetBarAlpha(bottomBar, 0.0f);
    }
    if (slideCurve.length() > 0) SetBarAmount(0.0f);
    shown_ = false;
}

bool CinematicBars::BarsOff() const { return barsOff_ && barsOff_->get_IntValue() > 0; }

float CinematicBars::GetBarFraction() const {
    const float aspect = camera ? camera->aspect() : kWideAspect;
    return aspect < kNarrowAspect ? narrowBarFraction : wideBarFraction;
}

void CinematicBars::FitToCamera() {
    // Set before the camera check, so that transitions are timed even without a camera. The longer
    // curve decides.
    duration_ = std::max(LastKeyTime(alphaCurve), LastKeyTime(slideCurve));
    if (!camera) {
        SetupFault::Report(*this, "CinematicBars: no camera to fit the bars to");
        return;
    }
    const float s = camera->orthographicSize();
    const float f = GetBarFraction();
    const float c = s * kWideAspect;
    // Half the height of a 16:9 picture as wide as the view. With size 5 and aspect 4:3 it is 5 *
    // 1.3333 * 0.5625 = 3.75; a fraction of 0.2 then puts the top bar from 3.75 down to 3 and the
    // bottom one from -3 to -3.75.
    const float d = s * camera->aspect() * kWideAspectInverse;
    if (topBar) {
        topBar->transform()->set_localPosition(Vector3(-c, d, kBarDepth));
        topBar->transform()->set_localScale(Vector3(2.0f * c, d * f, 1.0f));
    }
    if (bottomBar) {
        bottomBar->transform()->set_localPosition(Vector3(-c, d * f - d, kBarDepth));
        bottomBar->transform()->set_localScale(Vector3(2.0f * c, d * f, 1.0f));
    }
}

void CinematicBars::SetBarAmount(float amount) {
    if (!camera) return;
    const float s = camera->orthographicSize();
    const float c = s * camera->aspect();
    const float height = s * GetBarFraction() * amount;
    if (topBar) {
        topBar->transform()->set_localPosition(Vector3(-c, s, kBarDepth));
        topBar->transform()->set_localScale(Vector3(2.0f * c, height, 1.0f));
    }
    if (bottomBar) {
        bottomBar->transform()->set_localPosition(Vector3(-c, height - s, kBarDepth));
        bottomBar->transform()->set_localScale(Vector3(2.0f * c, height, 1.0f));
    }
}

Ref<Material> CinematicBars::BarMaterial(const Ref<GameObject>& bar) {
    // A reference, so the material fetched below lands in the member. Anything but the bottom bar
    // uses the top slot, so pass only these two bars.
    Ref<Material>& kept = bar.SameHandle(bottomBar) ? bottomMaterial_ : topMaterial_;
    if (!kept) kept = PrivateMaterial(bar);
    return kept;
}

void CinematicBars::OnDestroy() {
    for (const Ref<Material>& material : {topMaterial_, bottomMaterial_})
        if (material) Object::Destroy(material);
}

void CinematicBars::SetBarAlpha(const Ref<GameObject>& bar, float alpha) {
    if (!bar) return;
    // The switch overrides the alpha at each write, while the transition itself keeps running. A
    // change of the switch shows at the next write.
    if (BarsOff()) alpha = 0.0f;
    if (const Ref<Material> material = BarMaterial(bar)) {
        if (material->HasProperty(OverlayMaterialProperties::kMainColour))
            SetColourAlpha(material, OverlayMaterialProperties::kMainColour, alpha);
        else if (material->HasProperty(OverlayMaterialProperties::kTintColour))
            SetColourAlpha(material, OverlayMaterialProperties::kTintColour, alpha);
    }
    const bool visible = alpha != 0.0f;
    if (bar->activeSelf() != visible) bar->SetActive(visible);
}

// The hooks are told on each call, even when nothing changes. The manager's flag is raised here at
// once but lowered in Update when the hiding ends, so it covers the whole transition.
void CinematicBars::SetVisible(bool show) {
    OverlayHooks* hooks = OverlayHooks::get_Instance();
    if (show) {
        if (GameManager* manager = GameManager::get_ExistingInstance()) manager->set_OverlayShown(true);
        if (hooks != nullptr) hooks->OnOverlayShown();
    } else if (hooks != nullptr) {
        hooks->OnOverlayHidden();
    }
    if (show == shown_) return;
    // With a duration of 2, a show reversed after 0.5 stood at curve time 2 - 0.5 = 1.5. The timer
    // resumes at 1.5 and hiding reads 1.5 as well, so the bars do not jump.
    shown_ = show;
    // Reversed midway, the transition goes back from where it is, taking the time it took.
    if (timer_.IsRunning() && !timer_.HasElapsed(duration_)) timer_.StartElapsed(duration_ - timer_.get_Elapsed());
    // Starts from zero only if no transition is under way; a timer just set to resume fails this
    // test and is left alone.
    if (!(timer_.IsRunning() && !timer_.HasElapsed(duration_))) timer_.Start();
}

void CinematicBars::Update() {
    if (!timer_.IsRunning()) return;
    if (timer_.HasElapsed(duration_)) {
        timer_.Stop();
        if (!shown_)
            if (GameManager* manager = GameManager::get_ExistingInstance()) manager->set_OverlayShown(false);
    }
    // Time 0 of the curves is the shown end. A stopped timer reads far past the duration, so
    // the frame that ends a transition lands on the curves' end values.
    const float elapsed = timer_.get_Elapsed();
    // Showing plays the curves backwards from the duration to 0, hiding plays them forwards.
    const float t = shown_ ? duration_ - elapsed : elapsed;
    if (alphaCurve.length() > 0) {
        const float alpha = alphaCurve.Evaluate(t);
        SetBarAlpha(topBar, alpha);
        SetBarAlpha(bottomBar, alpha);
    }
    if (slideCurve.length() > 0) SetBarAmount(slideCurve.Evaluate(t));
}

// ---- OverlayController ----

void OverlayController::ResetOverlays() {
    if (bars) bars->SetVisible(false);
    for (const Ref<OverlayQuad>& overlay : {quad, overlayA}) {
        if (!overlay) continue;
        overlay->SetAlpha(0.0f);
        overlay->texture = Ref<Texture>();
        overlay->ApplyTexture();
    }
}

void OverlayController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("bars", bars);
    r.Field("quad", quad);
    r.Field("overlayA", overlayA);
    r.Field("overlayB", overlayB);
}

}  // namespace game
