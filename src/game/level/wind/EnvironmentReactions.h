#pragma once
// Scenery that answers the zone's clock and wind: a light blended between two colours (its
// intensity by the hour), a transform turned once a day, a fog-and-ambient preset, and a light
// and material fade-out after a hold. They find the zone, its clock and its wind through the
// zone manager and skip a frame in which one they need is missing.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/level/props/ZoneCurveBlender.h"

namespace game {

class ZoneLightBlender : public ZoneCurveBlender<Color> {
    ENGINE_COMPONENT(ZoneLightBlender, ZoneCurveBlender<Color>)
public:
    ZoneLightBlender() = default;
    void Reflect(Reflector& r) override;

    void OnInit() override;
    // Current colour = colour A blended toward colour B by t.
    void Apply(float t);
    // A = B, B = colour.
    void PushColourB(const Color& colour);
    // B = A, A = colour.
    void PushColourA(const Color& colour);

    void PushForward(const Color& colour) override { PushColourB(colour); }
    void PushBackward(const Color& colour) override { PushColourA(colour); }
    void Blend(float t) override { Apply(t); }

    Color colourA = Color::white;
    Color colourB = Color::white;
    Color currentColour;
    float intensity = 1.0f;
    AnimationCurve intensityCurve;
    Ref<Light> light;

protected:
    void Update() override;
};

// Turns its target about z once a day with the zone clock: hour / 24 x 360 degrees.
class TimeOfDayRotator : public MonoBehaviour {
    ENGINE_COMPONENT(TimeOfDayRotator, MonoBehaviour)
public:
    TimeOfDayRotator() = default;
    void Reflect(Reflector& r) override;

    Ref<GameObject> target;

protected:
    void Start() override;
    void Update() override;
};

class FogPreset : public MonoBehaviour {
    ENGINE_COMPONENT(FogPreset, MonoBehaviour)
public:
    FogPreset() = default;
    void Reflect(Reflector& r) override;

    // Writes the preset into the render settings.
    void Apply();

    bool fogOn = false;
    Color fogColour{0, 0, 0, 0};
    int fogMode = 0;
    float fogDensity = 0.0f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 0.0f;
    Color ambientLight{0, 0, 0, 0};
};

// Holds its lights and materials for `holdTime`, fades them out over `fadeTime`, then destroys
// its object and the linked one.
class TimedLightFadeOut : public MonoBehaviour {
    ENGINE_COMPONENT(TimedLightFadeOut, MonoBehaviour)
public:
    static constexpr const char* kColourProperty = "_Color";

    TimedLightFadeOut() = default;
    void Reflect(Reflector& r) override;

    Ref<Light> mainLight;
    Ref<Renderer> mainRenderer;
    Ref<Component> linkedObject;
    float holdTime = 10.0f;
    float fadeTime = 10.0f;
    GameTimer holdTimer;
    GameTimer fadeTimer;
    float baseIntensity = 0.0f;
    float baseAlpha = 0.0f;
    std::vector<Ref<Light>> lights;
    std::vector<Ref<Renderer>> renderers;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
