#pragma once
// The zone-clock reaction that cross-fades the objects of its value list: the start object shown
// at 1 - t, the end object at t. Pushing forward hands the end object over to the start and takes
// a new end; pushing backward does the reverse. Resync (counted) is also what the cloth volumes
// wake it with.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/Prelude.h"
#include "game/level/props/ZoneCurveBlender.h"

namespace game {

class ObjectSwitchReaction : public ZoneCurveBlender<Ref<GameObject>> {
    ENGINE_COMPONENT(ObjectSwitchReaction, ZoneCurveBlender<Ref<GameObject>>)
public:
    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kTintColor = "_TintColor";

    ObjectSwitchReaction() = default;
    void Reflect(Reflector& r) override;

    // Every listed object starts hidden.
    void OnInit() override;
    // Applies the switch for the current time of day (counted).
    void Resync() override;
    int get_ApplyCount() const { return applyCount_; }

    // The start object goes; the old end becomes the start; `object` becomes the end, shown at 0.
    void PushForward(const Ref<GameObject>& object) override;
    // The end object goes; the old start becomes the end; `object` becomes the start, shown at 0.
    void PushBackward(const Ref<GameObject>& object) override;
    // Start at 1 - t, end at t.
    void Blend(float t) override;
    // Activates an inactive object for an alpha above 0.01 (never deactivates), then sets the
    // alpha of the colours of every material in its active hierarchy. Alpha is not clamped.
    static void SetObjectActive(const Ref<GameObject>& object, float alpha);
    // The alpha of the material's main and second colours, where it has them (r, g, b kept).
    static void SetMaterialAlpha(const Ref<Material>& material, float alpha);

    Ref<GameObject> get_StartObject() const { return startObject; }
    Ref<GameObject> get_EndObject() const { return endObject; }

    Ref<GameObject> startObject;
    Ref<GameObject> endObject;
    float lastBlend = 0.0f;

private:
    int applyCount_ = 0;
};

}  // namespace game
