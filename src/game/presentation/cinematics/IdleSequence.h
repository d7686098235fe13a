#pragma once
// The idle performance of touch play: after a few seconds without input the active character's
// idle component comes on and the avatar's blend value follows three curves (in, hold, out);
// any input plays the out curve. Only with one local player, and never while a game controller
// is connected (the sequence then waits with the blend at 0).
#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

// The value on the avatar that the idle performance drives (0 none, 1 fully in).
class IdleBlendTarget : public MonoBehaviour {
    ENGINE_COMPONENT(IdleBlendTarget, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    float Blend = 0.0f;
};

// The character's part of the performance: switched on while it runs.
class IdlePerformer : public MonoBehaviour {
    ENGINE_COMPONENT(IdlePerformer, MonoBehaviour)
public:
    IdlePerformer() { set_enabled(false); }
};

class IdleSequence : public MonoBehaviour {
    ENGINE_COMPONENT(IdleSequence, MonoBehaviour)
public:
    enum StateId : int { Stopped = 0, Waiting = 1, In = 2, Unused = 3, Hold = 4, Out = 5 };
    // The sounds of a performance: the girl's and the fox's.
    static constexpr const char* kGirlIdleSound = "idle_girl";
    static constexpr const char* kFoxIdleSound = "idle_fox";

    void Reflect(Reflector& r) override;

    static void SetBlend(const Ref<IdleBlendTarget>& target, float value);
    static void SetIdleEnabled(const Ref<GameObject>& character, bool on);
    // Some input device answers its idle query with false.
    static bool AnyInput();
    static void PlayIdleSound(const Ref<GameObject>& character);

    int get_State() const { return State; }
    const GameTimer& get_Timer() const { return Timer; }
    Ref<GameObject> get_Character() const { return Character; }
    Ref<IdleBlendTarget> get_BlendTarget() const { return BlendTarget; }

    float IdleDelay = 3.0f;
    AnimationCurve InCurve;
    AnimationCurve HoldCurve;
    AnimationCurve OutCurve;

protected:
    void Start() override;
    void Update() override;
    // The end of the component's activity; enabled again, it starts from waiting.
    void OnDisable() override;

private:
    void GoOut();
    void Reset() override;
    void Finish();

    int State = Stopped;
    GameTimer Timer;
    Ref<GameObject> Character;
    Ref<IdleBlendTarget> BlendTarget;
};

}  // namespace game
