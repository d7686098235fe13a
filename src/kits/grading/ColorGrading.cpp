#include "kits/grading/ColorGrading.h"

#include <algorithm>
#include <optional>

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

namespace {

// A ramp read once per frame into a table per channel: 256 steps, each the ramp's row sampled
// linearly along its width (texel centres at (i + 0.5) / width), as a grading pass reads it.
struct RampTable {
    float channel[3][256];

    explicit RampTable(const Texture& ramp) {
        const int w = ramp.width(), h = ramp.height();
        const int rows[3] = {0, (h - 1) / 2, h - 1};  // red at the bottom, green in the middle, blue on top
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 256; ++i) {
                const float x = Mathf::Clamp(float(i) / 255.0f * float(w) - 0.5f, 0.0f, float(w - 1));
                const int x0 = int(x), x1 = std::min(x0 + 1, w - 1);
                const float t = x - float(x0);
                const Color a = ramp.SamplePoint(x0, rows[c]), b = ramp.SamplePoint(x1, rows[c]);
                const float va = c == 0 ? a.r : c == 1 ? a.g : a.b, vb = c == 0 ? b.r : c == 1 ? b.g : b.b;
                channel[c][i] = va + (vb - va) * t;
            }
    }
    float Look(int c, float v) const { return channel[c][int(Mathf::Clamp01(v) * 255.0f + 0.5f)]; }
    Color Grade(const Color& in) const { return Color(Look(0, in.r), Look(1, in.g), Look(2, in.b), in.a); }
};

bool Usable(const Ref<Texture>& ramp) { return ramp && ramp->HasPixels() && ramp->width() > 0 && ramp->height() > 0; }

}  // namespace

void ColorGradingEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    const float own = Usable(gradingTexture) ? Mathf::Clamp01(blendAmount) : 0.0f;
    const Ref<Texture> zoneRamp = volume_ ? volume_->gradingTexture : Ref<Texture>();
    const float zone = Usable(zoneRamp) ? weight_ : 0.0f;
    Graphics::Blit(source, destination);
    if ((own <= 0.0f && zone <= 0.0f) || !destination || !destination->HasPixels() || !source->HasPixels()) return;
    const std::optional<RampTable> base = own > 0.0f ? std::optional<RampTable>(RampTable(*gradingTexture)) : std::nullopt;
    const std::optional<RampTable> area = zone > 0.0f ? std::optional<RampTable>(RampTable(*zoneRamp)) : std::nullopt;
    // The picture, its own grading laid over by the amount, then the volume's by its weight.
    for (Color& c : destination->pixels_()) {
        Color out = c;
        if (base) out = Color::LerpUnclamped(out, base->Grade(c), own);
        if (area) out = Color::LerpUnclamped(out, area->Grade(c), zone);
        c = out;
    }
    destination->MarkPixelsChanged_();
}

}  // namespace kits::grading
