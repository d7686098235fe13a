/*
 * Moves each colour channel of the background by the live fog's offset from dayFog, clamped to
 * 0..1; fog blue at 0.2 gives 0.9 + 0.2 - 0.86 = 0.24. Alpha stays daySky's.
 */
#include "demo/DemoSkyTint.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Lighting.h"

namespace game {

void DemoSkyTint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("camera", camera);
    r.Field("daySky", daySky);
    r.Field("dayFog", dayFog);
}

void DemoSkyTint::LateUpdate() {
    if (!camera) return;
    const Color fog = RenderSettings::fogColor();
    camera->set_backgroundColor(Color(Mathf::Clamp01(daySky.r + fog.r - dayFog.r), Mathf::Clamp01(daySky.g + fog.g - dayFog.g),
                                      Mathf::Clamp01(daySky.b + fog.b - dayFog.b), daySky.a));
}

}  // namespace game
