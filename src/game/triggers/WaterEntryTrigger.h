#pragma once
// A body of water. A character entering or staying in it is registered with its controller as
// the primary (or secondary) water volume and told the surface height, which switches it into
// its water behaviour; leaving does not end that (the controller does). The height is the
// surface object's, or with waves the wave shader's under the character, so that the level
// follows the waves while it stays.
//
// A wind-blown prop the volume refuses (props are not swimmers) still lands in the water: its
// wind is switched off, it loses gravity and is sharply slowed, so that it floats. A body with
// the falling-body drag learns the surface height, near which it is braked.
#include "engine/animation/AnimatorParameterId.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class WaterEntryTrigger : public TriggerBase {
    ENGINE_COMPONENT(WaterEntryTrigger, TriggerBase)
public:
    static constexpr const char* kSurfaceName = "WaterSurface";
    // The controller's swim blend, zeroed on the way out.
    static constexpr engine::AnimatorParameterId kSwimBlendParameter{"SwimBlend"};

    WaterEntryTrigger() = default;
    void Reflect(Reflector& r) override;

    // The base set-up, a box, occupants tracked and a surface object at the volume's origin.
    void ResetDefaults() override;
    // With waves, the wave height under `other` plus the offset; else the surface object's
    // height, or surfaceHeight without one.
    float SurfaceHeight() const;
    float GetSurfaceY() const { return SurfaceHeight(); }
    // Floats a wind-blown prop (the volume's refusals, see above).
    void SplashBody(const Ref<Collider>& collider);
    void SetDragHeight(const Ref<GameObject>& object);
    // Registers the character and hands it the surface; first: on entry (stops its fall).
    void EnterWater(const Ref<GameObject>& object, bool first);

    // Its height is the still water level.
    Ref<Transform> surface;
    bool useWaves = false;
    // The water mesh whose material's waves give the height.
    Ref<Renderer> waveRenderer;
    float waveOffset = -0.45f;
    // Handed to the character on entry: the wet renderers switch.
    bool swimFlag = false;
    bool secondaryWater = false;
    // The still water level of a volume without a surface object.
    float surfaceHeight = 0.0f;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
    void OnRefusedEnter(const Ref<Collider>& other) override { SplashBody(other); }
};

// The water volume under the name its callers use.
using SwimZoneTrigger = WaterEntryTrigger;

}  // namespace game
