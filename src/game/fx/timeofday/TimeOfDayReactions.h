#pragma once
// The reactions through which the zone's time of day becomes visible: the scene's ambient light
// and fog colour (with fog distances and density by the hour), and textures cross-blended on
// materials. They blend over the current zone's clock like every zone blender; the light and fog
// stop writing the render settings while the clock's lighting is frozen.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"
#include "game/level/props/ZoneCurveBlender.h"

namespace game {

// The start and end colour of a colour reaction and the colour they blend to.
class ColourReactionBase : public ZoneCurveBlender<Color> {
public:
    void Reflect(Reflector& r) override;
    void OnInit() override;
    void PushForward(const Color& colour) override;
    void PushBackward(const Color& colour) override;
    void Blend(float t) override;

    Color startColour = Color::white;
    Color endColour = Color::white;
    Color currentColour{0, 0, 0, 0};

protected:
    // This frame's clock, or none (and the frame is skipped): without a zone silently, without a
    // clock after a warning.
    Ref<TimeOfDayClock> FrameClock(const char* warning) const;
};

class AmbientLightReaction : public ColourReactionBase {
    ENGINE_COMPONENT(AmbientLightReaction, ColourReactionBase)
public:
    static constexpr const char* kNoClockWarning = "ambient light reaction: the current zone has no clock";
    AmbientLightReaction() = default;

protected:
    void Update() override;
};

class FogReaction : public ColourReactionBase {
    ENGINE_COMPONENT(FogReaction, ColourReactionBase)
public:
    static constexpr const char* kNoClockWarning = "fog reaction: the current zone has no clock";
    FogReaction() = default;
    void Reflect(Reflector& r) override;

    AnimationCurve FogDensityCurve;
    AnimationCurve FogStartCurve;
    AnimationCurve FogEndCurve;

protected:
    void Update() override;
};

// Cross-blends textures on its renderer's material (or its direct children's): a forward push
// puts the new texture in the incoming slot and the previous one in the outgoing slot.
class ChildMaterialReaction : public ZoneCurveBlender<Ref<Texture>> {
    ENGINE_COMPONENT(ChildMaterialReaction, ZoneCurveBlender<Ref<Texture>>)
public:
    static constexpr const char* kIncomingTexture = "_MainTex";
    static constexpr const char* kOutgoingTexture = "_BlendTex";
    static constexpr const char* kBlendFloat = "_Blend";

    ChildMaterialReaction() = default;
    void Reflect(Reflector& r) override;

    void PushForward(const Ref<Texture>& texture) override;
    void PushBackward(const Ref<Texture>& texture) override;
    void Blend(float t) override;

    bool ApplyToChildren = false;

private:
    std::vector<Ref<Material>> Materials() const;
};

}  // namespace game
