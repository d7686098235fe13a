#include "game/presentation/camera/OverlayController.h"

#include <limits>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/GameManager.h"
#include "game/core/OverlayHooks.h"
#include "game/input/InputWrapper.h"

namespace game {

void OverlayQuad::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("texture", texture);
    r.Field("alpha", alpha);
}

void OverlayQuad::SetAlpha(float a) {
    alpha = a;
    const bool shows = a > std::numeric_limits<float>::min();
    if (shows != gameObject()->activeSelf()) gameObject()->SetActive(shows);
}

void OverlayQuad::SetTexture(const Ref<Texture>& t) {
    texture = t;
    appliedTexture_ = t;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void OverlayQuad::StartFade(const AnimationCurve& curve, bool disableInputAtEnd) {
    fadeCurve_ = curve;
    disableInputAtEnd_ = disableInputAtEnd;
    fadeTimer_.Start();
}

void OverlayQuad::Update() {
    if (!fadeTimer_.IsRunning()) return;
    const float elapsed = fadeTimer_.get_Elapsed();
    SetAlpha(fadeCurve_.Evaluate(elapsed));
    const float end = fadeCurve_.length() > 0 ? fadeCurve_.keys().back().time : 0.0f;
    if (elapsed < end) return;
    fadeTimer_.Stop();
    if (disableInputAtEnd_) InputWrapper::SetInputEnabled(false);
}

void OverlayController::ResetOverlays() {
    for (const Ref<OverlayQuad>& overlay : {quad, overlayA}) {
        if (!overlay) continue;
        overlay->SetAlpha(0.0f);
        overlay->texture = Ref<Texture>();
        overlay->ApplyTexture();
    }
}

void OverlayController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("quad", quad);
    r.Field("overlayA", overlayA);
    r.Field("overlayB", overlayB);
}

void FullScreenOverlay::SetVisible(bool show) {
    visible_ = show;
    OverlayHooks* hooks = OverlayHooks::get_Instance();
    if (show) {
        if (GameManager::get_HasInstance())
            if (const Ref<GameManager> manager = GameManager::get_Instance()) manager->set_OverlayShown(true);
        if (hooks != nullptr) hooks->OnOverlayShown();
    } else if (hooks != nullptr) {
        hooks->OnOverlayHidden();
    }
}

}  // namespace game
