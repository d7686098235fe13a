/*
 * Turns the zone blender's pushes and blend factor into visible colours and textures. The colour
 * reactions keep their two ends in fields, and their Update writes the blended result to the
 * render settings. The material reaction keeps no such fields: its textures and blend factor live
 * in the materials, which are gathered anew for each push or blend.
 */
#include "game/fx/timeofday/TimeOfDayReactions.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "game/core/DebugLog.h"

namespace game {

// ---- the colour reactions ----

void ColourReactionBase::Reflect(Reflector& r) {
    ZoneCurveBlender<Color>::Reflect(r);
    r.Field("startColour", startColour);
    r.Field("endColour", endColour);
}

void ColourReactionBase::OnInit() {
    // Both ends are reset before the base initialises, so a colour pushed during that step would
    // not be overwritten.
    startColour = endColour = Color::white;
    ZoneCurveBlender<Color>::OnInit();
}

void ColourReactionBase::PushForward(const Color& colour) {
    // The old end must be saved before it is replaced. With red and blue as the ends, pushing
    // green leaves blue and green.
    startColour = endColour;
    endColour = colour;
}

void ColourReactionBase::PushBackward(const Color& colour) {
    endColour = startColour;
    startColour = colour;
}

// The only place that changes currentColour. A push alone does not alter the colour that gets
// written.
void ColourReactionBase::Blend(float t) { currentColour = Color::Lerp(startColour, endColour, t); }

Ref<TimeOfDayClock> ColourReactionBase::FrameClock(const char* warning) const {
    const Ref<ZoneTrigger> zone = ZoneManager::CurrentZoneOfRoot();
    if (!zone) return Ref<TimeOfDayClock>();
    const Ref<TimeOfDayClock> clock = zone->get_TimeOfDay();
    if (!clock) SetupFault::Report(*this, warning);
    return clock;
}

// The blend runs before the write, so the settings show this frame's colour (not the last
// frame's, and never the unset (0, 0, 0, 0) of the first frame).
void AmbientLightReaction::Update() {
    const Ref<TimeOfDayClock> clock = FrameClock(kNoClockWarning);
    if (!clock) return;
    // Runs even while the lighting is frozen, so the blend keeps up and the first write after
    // unfreezing uses the current colour.
    ZoneCurveBlender<Color>::Update();
    if (!clock->get_LightingFrozen()) RenderSettings::set_ambientLight(currentColour);
}

void FogReaction::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("FogDensityCurve", FogDensityCurve);
    r.Field("FogStartCurve", FogStartCurve);
    r.Field("FogEndCurve", FogEndCurve);
}

void FogReaction::Update() {
    const Ref<TimeOfDayClock> clock = FrameClock(kNoClockWarning);
    if (!clock) return;
    ZoneCurveBlender<Color>::Update();
    if (clock->get_LightingFrozen()) return;
    RenderSettings::set_fogColor(currentColour);
    // The distances and the density follow the hour directly, anchors or not.
    const float h = clock->GetHour();
    // An empty curve leaves its render setting untouched, so a scene can drive only some of the
    // three values.
    if (FogDensityCurve.length() > 0) RenderSettings::set_fogDensity(FogDensityCurve.Evaluate(h));
    if (FogStartCurve.length() > 0) RenderSettings::set_fogStartDistance(FogStartCurve.Evaluate(h));
    if (FogEndCurve.length() > 0) RenderSettings::set_fogEndDistance(FogEndCurve.Evaluate(h));
}

// ---- ChildMaterialReaction ----

void ChildMaterialReaction::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ApplyToChildren", ApplyToChildren);
}

std::vector<Ref<Material>> ChildMaterialReaction::Materials() const {
    std::vector<Ref<Material>> materials;
    const auto add = [&materials](const Ref<Renderer>& renderer) {
        // Renderers without a material are left out, so callers can use every entry without a null
        // check.
        if (renderer && renderer->sharedMaterial()) materials.push_back(renderer->material());
    };
    if (!ApplyToChildren) {
        add(GetComponent<Renderer>());
        return materials;
    }
    const Ref<Transform> own = transform();
    // In this mode the object's own renderer is not included, and neither are grandchildren.
    for (int i = 0; i < own->childCount(); ++i) add(own->GetChild(i)->GetComponent<Renderer>());
    return materials;
}

void ChildMaterialReaction::PushForward(const Ref<Texture>& texture) {
    for (const Ref<Material>& material : Materials()) {
        // Read before the incoming slot is overwritten, because this texture moves to the outgoing
        // slot. The blend factor is mirrored with the move: a finished blend of 1 becomes 0.
        const Ref<Texture> previous = material->GetTexture(kIncomingTexture);
        const float b = material->GetFloat(kBlendFloat);
        material->SetTexture(kIncomingTexture, texture);
        material->SetTexture(kOutgoingTexture, previous);
        material->SetFloat(kBlendFloat, 1.0f - b);
        if (ApplyToChildren)
            DebugLog::Log(material->name() + " blend " + std::to_string(1.0f - b) + " texture " + (texture ? texture->name() : std::string("none")));
    }
}

// A backward push leaves both texture slots and the blend factor as they are.
void ChildMaterialReaction::PushBackward(const Ref<Texture>&) {}

void ChildMaterialReaction::Blend(float t) {
    // The factor is held within 0 to 1, so a t of 1.2 is written as 1.
    for (const Ref<Material>& material : Materials()) material->SetFloat(kBlendFloat, Mathf::Clamp01(t));
}

}  // namespace game
