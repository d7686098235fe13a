#pragma once
// Fading objects in and out. AlphaMorpher turns a morph value (0 to 1) into what is seen: its
// curve maps the value to an alpha written into the colours of the renderers' materials, or,
// in toggle mode, decides whether the renderers draw at all. TimedAlphaMorpher runs the value
// itself over a fixed duration, reverses half-way without a jump, and reports through `Ended`
// each fade that completes or is reversed.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Delegate.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/GameTimer.h"
#include "game/core/InterfacePort.h"
#include "game/core/TimedMorphBase.h"

namespace game {

class TimedAlphaMorpher;

// A renderer and the private material copies the morpher writes (it destroys them on release).
struct RendererMaterials {
    Ref<Renderer> renderer;
    std::vector<Ref<Material>> materials;
};

class AlphaMorpher : public TimedMorphBase {
    ENGINE_COMPONENT(AlphaMorpher, TimedMorphBase)
public:
    // The colour properties an alpha goes into, when a material has them.
    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kSecondColor = "_TintColor";

    void Reflect(Reflector& r) override;

    // Clamps to [0, 1]; an unchanged value costs nothing once the first value is shown.
    void Apply(float value) override;
    // Applies the current value again, also when it equals the stored one.
    void Reapply();
    void ReleaseMaterials();

    float Value = 0.0f;
    AnimationCurve AlphaCurve;
    bool ToggleRenderers = false;
    float Threshold = 0.5f;
    bool IncludeChildren = false;

protected:
    void Start() override { Reapply(); }
    void OnDestroy() override;

private:
    void BuildCache();
    std::vector<RendererMaterials> cache_;
    bool cached_ = false;
};

// (wasFadingIn, completed): completed false when the fade was reversed before its end.
struct TimedAlphaMorpherEventArgs {
    bool WasFadingIn = false;
    bool Completed = false;
};

using TimedAlphaMorpherHandler = Delegate<void(TimedAlphaMorpher*, const TimedAlphaMorpherEventArgs&)>;

class TimedAlphaMorpher : public AlphaMorpher {
    ENGINE_COMPONENT(TimedAlphaMorpher, AlphaMorpher)
public:
    void Reflect(Reflector& r) override;

    // Starts a fade from 0 (idle) or reverses a fade-out from where it is; the first value
    // shows at once.
    void FadeIn();
    // Starts a fade from 1 (idle) or reverses a fade-in; the first value shows on the next step.
    void FadeOut();
    // Idle, value 0 shown; no event.
    void ResetFade();
    // Idle where it stands; no event.
    void StopTimer() { Timer.Stop(); }
    bool IsRunning() const { return Timer.IsRunning(); }
    bool IsFadingIn() const { return IsRunning() && FadingIn; }
    bool IsFadingOut() const { return IsRunning() && !FadingIn; }
    // The morph value now shown (1 when fully faded in).
    float get_Alpha() const { return Value; }

    float Duration = 1.0f;
    TimedAlphaMorpherHandler Ended;
    GameTimer Timer;
    bool FadingIn = false;

protected:
    void Start() override;
    void Update() override { Step(); }
    void OnDisable() override { Timer.Stop(); }

private:
    void Step();
    void Raise(bool wasFadingIn, bool completed);
    // The running fade turned round: its remaining time becomes the elapsed time of the other way.
    void Mirror();
    InterfaceRef<InterfacePort> uiManager_;
};

}  // namespace game
