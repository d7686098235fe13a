/*
 * Runs a repeating throw off one timer, restarted before each throw. Start records the marker's
 * parent and world position, and Update restores them.
 */
#include "demo/DemoLampThrower.h"

#include "engine/object/Reflection.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/fx/LightColorTransition.h"

namespace game {

void DemoLampThrower::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("light", light);
    r.Field("marker", marker);
    r.Field("interval", interval);
    r.Field("firstDelay", firstDelay);
}

void DemoLampThrower::Start() {
    if (marker) {
        markerParent_ = marker->transform()->parent();
        markerHome_ = marker->transform()->position();
    }
    timer_.Start();
}

void DemoLampThrower::Update() {
    // With the defaults, throws come about 1, 6 and 11 seconds after Start.
    if (!timer_.HasElapsed(first_ ? firstDelay : interval)) return;
    first_ = false;
    timer_.Start();
    if (marker) {
        // The parent goes first; the world position set afterwards then holds whatever the
        // parent's place.
        marker->transform()->SetParent(markerParent_, true);
        marker->transform()->set_position(markerHome_);
    }
    if (light) light->ThrowLight();
}

}  // namespace game
