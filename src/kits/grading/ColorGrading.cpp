#include "kits/grading/ColorGrading.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"

namespace kits::grading {

using namespace engine;

void ColorGradingVolume::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("gradingTexture", gradingTexture);
    r.Field("blendTime", blendTime);
    r.Field("size", size);
}

Bounds ColorGradingVolume::get_Bounds() const { return Bounds(transform()->position(), size); }

bool ColorGradingVolume::Contains(const Vector3& point) const { return get_Bounds().Contains(point); }

void ColorGradingEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("gradingTexture", gradingTexture);
    r.Field("blendAmount", blendAmount);
}

void ColorGradingEffect::LateUpdate() { Advance(Time::deltaTime()); }

void ColorGradingEffect::Advance(float dt) {
    // Only the main camera's position picks a volume: other cameras keep their own grading.
    const Ref<Camera> main = Camera::main();
    Ref<ColorGradingVolume> inside;
    if (main && main->gameObject().SameHandle(gameObject())) {
        const Vector3 at = transform()->position();
        for (const Ref<ColorGradingVolume>& v : Object::FindObjectsOfType<ColorGradingVolume>())
            if (v && v->isActiveAndEnabled() && v->Contains(at)) {
                inside = v;
                break;
            }
    }
    if (!volume_ || !volume_->isActiveAndEnabled()) {
        volume_ = Ref<ColorGradingVolume>();
        weight_ = 0.0f;
    }
    // Another volume takes over only once the last one has blended out.
    if (inside && (!volume_ || weight_ <= 0.0f)) volume_ = inside;
    if (!volume_) return;
    const bool in = inside.SameHandle(volume_);
    const float time = volume_->blendTime;
    const float step = time > 0.0f ? dt / time : 1.0f;
    weight_ = Mathf::Clamp01(weight_ + (in ? step : -step));
    if (!in && weight_ <= 0.0f) volume_ = Ref<ColorGradingVolume>();
}

Ref<RenderTexture> ColorGradingEffect::Graded(const Ref<RenderTexture>& source, const Ref<Texture>& ramp) {
    if (!ramp) return Ref<RenderTexture>();
    if (!material_) {
        const Ref<Shader> shader = Shader::Find(kShaderName);
        if (!shader) return Ref<RenderTexture>();
        material_ = Object::CreateObject<Material>(shader);
    }
    material_->SetTexture("_RampTex", ramp);
    const Ref<RenderTexture> out = RenderTexture::GetTemporary(source->width(), source->height());
    Graphics::Blit(source, out, material_);
    return out;
}

void ColorGradingEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    const float own = Mathf::Clamp01(blendAmount);
    const Ref<RenderTexture> base = own > 0.0f ? Graded(source, gradingTexture) : Ref<RenderTexture>();
    const Ref<RenderTexture> zone =
        volume_ && weight_ > 0.0f ? Graded(source, volume_->gradingTexture) : Ref<RenderTexture>();
    Graphics::Blit(source, destination);
    if ((base || zone) && destination && destination->HasPixels()) {
        // The picture, its own grading laid over by the amount, then the volume's by its weight.
        std::vector<Color>& out = destination->pixels_();
        const Color* b = base ? base->PixelData_() : nullptr;
        const Color* z = zone ? zone->PixelData_() : nullptr;
        const size_t n = std::min(out.size(), size_t(source->width()) * size_t(source->height()));
        for (size_t i = 0; i < n; ++i) {
            Color c = out[i];
            if (b) c = Color::LerpUnclamped(c, b[i], own);
            if (z) c = Color::LerpUnclamped(c, z[i], weight_);
            out[i] = c;
        }
        destination->MarkPixelsChanged_();
    }
    RenderTexture::ReleaseTemporary(base);
    RenderTexture::ReleaseTemporary(zone);
}

}  // namespace kits::grading
