#pragma once
// The endurance both playable characters share, and each character's view of it.
//
// EndurancePool (a persistent singleton that survives scene loads; a duplicate destroys itself)
// drains when level content asks, regenerates at regenRate per second once a positive drain has
// been regenDelay seconds in the past, frosts the main avatar's view as it falls (with
// respawnReason 1 and a frost curve) and, when it runs out, asks the save game manager to put
// the characters back at the checkpoint, dispatches bus event 20 and is full again the update
// after. A held drain (the wind grab) neither lowers the value nor lets it regenerate that frame.
//
// Endurance (on each character) mirrors the pool every frame, sorts the value into normal, low
// and critical (strictly above 5.0, strictly above 1.5, else), reports a change through its
// StateChanged event and bus events 33, 34 and 35, and forwards at most one drain per frame.
// A character whose level has no pool makes one on its first update.
#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/render/Texture.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/Singleton.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class EndurancePool;
using EndurancePoolBase = PersistentSingleton<EndurancePool>;

class EndurancePool : public EndurancePoolBase {
    ENGINE_COMPONENT(EndurancePool, EndurancePoolBase)
public:
    // Shared by name with the health pool's; acts only in a development build.
    static constexpr const char* kKeepFullSwitch = "vitals_keep_full";
    // What the respawn after exhaustion asks of the save game manager: the girl, bodies left.
    static constexpr int kRespawnSelector = 1;

    EndurancePool() = default;
    void Reflect(Reflector& r) override;

    bool get_DrainHeld() const { return drainHeld; }
    void set_DrainHeld(bool held) { drainHeld = held; }
    bool get_DrainDisabled() const { return drainDisabled; }
    void set_DrainDisabled(bool disabled) { drainDisabled = disabled; }
    float Value() const { return value; }
    void Set(float v);
    void Refill() { value = static_cast<float>(maximum); }
    bool IsEmpty() const { return value <= 0.0f; }
    void MarkExhausted() { exhausted = true; }
    // Lowers the value; answers it afterwards (0 when it was empty already). A drain of 0, or
    // while drains are disabled, does nothing; a negative one is a gain up to the maximum.
    float Drain(float amount);
    void Add(float amount);
    void DrawBar(float x, float y, float width, float height) const;

    bool get_Exhausted() const { return exhausted; }
    bool get_RefillPending() const { return refillPending; }
    bool get_DrainBlockedThisFrame() const { return drainBlockedThisFrame; }

    int respawnReason = 0;
    int maximum = 100;
    AnimationCurve frostCurve;
    Ref<Texture> barBackground;
    Ref<Texture> barFill;
    float value = 100.0f;
    float regenDelay = 2.0f;
    float regenRate = 2.0f;
    bool drainDisabled = false;
    bool drainHeld = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool KeepFull() const;
    void DriveFrost();
    void Respawn();

    GameTimer regenDelayTimer;
    bool drainBlockedThisFrame = false;
    bool refillPending = false;
    bool exhausted = false;
    std::unique_ptr<ConsoleVariable> keepFullSwitch;
};

enum class EnduranceState : int { Normal = 0, Low = 1, Critical = 2 };

class Endurance;

class EnduranceEventArgs : public GameEventArgs {
public:
    explicit EnduranceEventArgs(int newState) : state(newState) {}
    int state = 0;
};

using EnduranceEventHandler = Delegate<void(Endurance* sender, EnduranceEventArgs* args)>;

class WindGrabBehavior;
class BehaviorFlagEventArgs;

class Endurance : public MonoBehaviour {
    ENGINE_COMPONENT(Endurance, MonoBehaviour)
public:
    // Bus events on entering Normal, Low and Critical.
    static constexpr GameEventId kStateEvents[3] = {GameEventId::EnduranceNormal, GameEventId::EnduranceLow,
                                                    GameEventId::EnduranceCritical};

    Endurance() = default;
    void Reflect(Reflector& r) override;

    float Current() const { return current; }
    // Classifies without events.
    void Set(float v);
    // 1.0 with a maximum below 1.
    float GetRatio() const;
    void SetRatio(float ratio);
    EnduranceState GetState() const;
    void ResetToMax() { current = static_cast<float>(maximum); }
    // At most one drain per frame reaches the pool.
    void Drain(float amount);
    void Add(float amount);
    void DrawBar(float x, float y, float width, float height) const;
    // The wind grab beginning (true) or ending holds the pool's drain (the wind grab's event
    // calls it).
    void OnWindGrab(bool began) { SetDrainHeld(began); }

    static void SetDrainDisabled(bool disabled);
    static bool IsDrainDisabled();
    static void SetDrainHeld(bool held);
    static bool IsDrainHeld();

    EnduranceState get_LastState() const { return state; }
    int get_LastDrainFrame() const { return lastDrainFrame; }

    int maximum = 100;
    float current = 100.0f;
    float addMultiplier = 1.0f;
    float normalAbove = 5.0f;
    float lowAbove = 1.5f;
    Ref<Texture> barBackground;
    Ref<Texture> barFill;

    EnduranceEventHandler StateChanged;

protected:
    void Awake() override;
    // A wind grab added after the awake is found here.
    void Start() override { ConnectWindGrab(); }
    void Update() override;
    void OnDestroy() override;

private:
    void Classify(bool withEvents);
    void ConnectWindGrab();
    void OnWindGrabEvent(WindGrabBehavior* sender, BehaviorFlagEventArgs* args);
    Ref<WindGrabBehavior> windGrab_;
    // Keeps the event subscribed (it only logs).
    void OnOwnStateChanged(Endurance* sender, EnduranceEventArgs* args);

    int lastDrainFrame = 0;
    EnduranceState state = EnduranceState::Normal;
};

}  // namespace game
