#include "game/level/water/ShaderWaveFollower.h"

#include <cmath>

#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/scene/Time.h"

namespace game {

Vector3 ShaderWaveFollower::WaveHeightAt(const Ref<Renderer>& renderer, const Vector3& point) {
    if (!renderer) return point;
    Vector3 result = point;
    result.y = renderer->transform()->position().y;
    const Ref<Material> material = renderer->sharedMaterial();
    if (!material) return result;
    // A property the material does not hold reads 0: no amplitude is a flat surface.
    const float amplitude = material->GetFloat(kHeightProperty);
    const float length = material->GetFloat(kLengthProperty);
    const float speed = material->GetFloat(kSpeedProperty);
    // A zero length would put the crests infinitely close: read it as one unit.
    const float k = 2.0f * Mathf::PI / (length > 0.0f ? length : 1.0f);
    result.y += amplitude * std::sin(k * point.x + speed * Time::time());
    return result;
}

}  // namespace game
