#pragma once
// A body of water. A character entering or staying in it is registered with its controller as
// the primary (or secondary) water volume and told the surface height, which switches it into
// its water behaviour; leaving does not end that (the controller does).
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class WaterEntryTrigger : public TriggerBase {
    ENGINE_COMPONENT(WaterEntryTrigger, TriggerBase)
public:
    WaterEntryTrigger() = default;
    void Reflect(Reflector& r) override;

    // The surface object's height, or surfaceHeight without one.
    float SurfaceHeight() const { return surface ? surface->position().y : surfaceHeight; }
    float GetSurfaceY() const { return SurfaceHeight(); }
    // Registers the character and hands it the surface; first: on entry (stops its fall).
    void EnterWater(const Ref<GameObject>& object, bool first);

    // Its height is the still water level.
    Ref<Transform> surface;
    // The still water level of a volume without a surface object.
    float surfaceHeight = 0.0f;
    // Handed to the character on entry: the wet renderers switch.
    bool swimFlag = false;
    bool secondaryWater = false;

protected:
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerStay(Ref<Collider> other) override;
};

// The water volume under the name its callers use.
using SwimZoneTrigger = WaterEntryTrigger;

}  // namespace game
