#include "game/fx/RendererCurveToggle.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"

namespace game {

void RendererCurveToggle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rendererNames", rendererNames);
    r.Field("curve", curve);
    r.Field("duration", duration);
}

void RendererCurveToggle::Apply(bool show) {
    ++applyCount_;
    target_ = show;
    if (duration <= 0.0f || curve.length() == 0) {
        timer_.Stop();
        SetShown(show);
        return;
    }
    timer_.Start();
}

void RendererCurveToggle::Update() {
    if (!timer_.IsRunning()) return;
    const float share = std::clamp(timer_.get_Elapsed() / duration, 0.0f, 1.0f);
    if (share >= 1.0f) {
        timer_.Stop();
        SetShown(target_);
        return;
    }
    // The curve runs from the old look (0) to the new one (1).
    SetShown(curve.Evaluate(share) > 0.5f ? target_ : !target_);
}

void RendererCurveToggle::SetShown(bool shown) {
    shown_ = shown;
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>(true)) {
        const std::string& name = renderer->gameObject()->name();
        if (std::find(rendererNames.begin(), rendererNames.end(), name) != rendererNames.end()) renderer->set_enabled(shown);
    }
}

}  // namespace game
