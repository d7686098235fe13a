#pragma once
// Fades its object in and out by the alpha of its renderer's materials (or by switching the
// renderer), with short fixed fade times and an optional pulse. A fade in switches the object
// on first; a completed fade out switches it off. With IncludeChildFaders it drives the faders
// of its hierarchy along with it.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class MaterialFader : public MonoBehaviour {
    ENGINE_COMPONENT(MaterialFader, MonoBehaviour)
public:
    static constexpr const char* kMainColor = "_Color";

    void Reflect(Reflector& r) override;

    // Switches the object (and the child faders' objects) on and fades from 0.
    void FadeIn();
    // Fades from 1; a fade out under way at the next step wins over a fade in.
    void FadeOut();

    float Value = 1.0f;
    bool IncludeChildFaders = false;
    AnimationCurve Curve;
    bool ToggleRenderer = false;
    float Threshold = 0.5f;
    bool Pulse = false;
    float PulseFrequency = 1.0f;
    GameTimer FadeInTimer;
    float FadeInDuration = 0.25f;
    float FadeOutDuration = 0.25f;
    bool FadeInAtStart = false;
    GameTimer FadeOutTimer;
    std::vector<Ref<Material>> Materials;
    std::vector<Ref<MaterialFader>> ChildFaders;

protected:
    void Start() override;
    void Update() override;

private:
    void SetChildObjectsActive(bool active);
};

}  // namespace game
