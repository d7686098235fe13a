#pragma once
// The base of the characters' hands-on interactions (activate, push and pull, lift and carry,
// pick up, consume, ...), the argument records that behaviours and the character controllers
// raise, and GrabbingBehavior, the short approach toward the target that most behaviours start
// with.
//
// A behaviour component sits on the character, disabled while idle. The character's
// InteractableSensor enables the behaviour a zone names and calls Begin with the target and
// the zone; the behaviour runs in its own Update until it calls End and EndInteraction, which
// hands the character back to the sensor. A Begin that refuses ends the interaction at once.
#include <string>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class CharacterMotor;
class InteractableSensor;
class InteractionZone;
class Inventory;
class PathConstraint;

// Active: true when the behaviour (or the action) began, false when it ended.
class BehaviorEventArgs : public GameEventArgs {
public:
    BehaviorEventArgs(Ref<GameObject> target, bool active) : Target(std::move(target)), Active(active) {}

    Ref<GameObject> Target;
    bool Active = false;
};

class BehaviorFlagEventArgs : public BehaviorEventArgs {
public:
    BehaviorFlagEventArgs(Ref<GameObject> target, bool flag, bool active)
        : BehaviorEventArgs(std::move(target), active), Flag(flag) {}

    bool Flag = false;
};

// The push and pull's record: the same shape as BehaviorFlagEventArgs, a class of its own.
class PushPullEventArgs : public BehaviorEventArgs {
public:
    PushPullEventArgs(Ref<GameObject> target, bool flag, bool active)
        : BehaviorEventArgs(std::move(target), active), Flag(flag) {}

    bool Flag = false;
};

class PlayerBehavior : public MonoBehaviour {
    ENGINE_COMPONENT(PlayerBehavior, MonoBehaviour)
public:
    // The layer a held target is put on while the character holds it.
    static constexpr const char* kHeldLayerName = "HeldObject";
    static constexpr int kTraceKind = 2;

    PlayerBehavior() = default;
    void Reflect(Reflector& r) override;

    // ---- overridable operations, in slot order ----
    void Awake() override;
    void Start() override {}
    // Refuses (ending the interaction) a spent zone, a required item the inventory does not
    // hold and a busy controller; otherwise stores the target and the zone, takes the target's
    // rigidbody out of the simulation (kinematic, no gravity) and sets the zone's animator bools.
    virtual bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone);
    // Clears the character's bool, gives the target's rigidbody its physics back and spends the
    // zone when it says so.
    virtual void End();

    Ref<GameObject> get_Target() const { return Target; }
    void set_Target(const Ref<GameObject>& target) { Target = target; }
    Ref<InteractionZone> get_Zone() const { return Zone; }
    void set_Zone(const Ref<InteractionZone>& zone) { Zone = zone; }
    bool get_IsActive() const { return IsActive; }
    void set_IsActive(bool value) { IsActive = value; }
    // Hands the character back to its sensor (which disables the running behaviour).
    void EndInteraction();
    // release false: onto the held layer (setLayer) and kinematic; true: back to its saved
    // layer (setLayer) and dynamic with gravity (a character's motor body stays kinematic).
    void SetTargetHeld(bool release, bool setLayer);

    // The names of a held object's two hand points (children the girl's hands rest on).
    static std::string HandPointNameA(bool facingSame);
    static std::string HandPointNameB(bool facingSame);

    // ---- serialised ----
    bool SelectableByHold = false;
    bool RestorePhysicsOnEnd = true;

protected:
    void Trace(const std::string& text) const;
    // The controller's busy flag (false without a controller).
    bool IsControllerBusy() const;

    Ref<CharacterAnimBase> Controller;
    Ref<CharacterMotor> Motor;
    Ref<PathConstraint> LookAt;
    Ref<GameObject> Target;
    Ref<InteractionZone> Zone;
    Ref<Inventory> CharacterInventory;
    Ref<InteractableSensor> Sensor;
    bool SavedUseGravity = true;
    bool SavedIsKinematic = false;
    std::string SavedLayerName;
    bool IsActive = false;
};

// A behaviour that starts with an approach: for TurnDuration the character is moved (through
// its motor) from where it stood to the zone's anchor, or to the ground below the zone's
// target, turning to the anchor's rotation when the zone says so; its look-at is off meanwhile.
class GrabbingBehavior : public PlayerBehavior {
    ENGINE_COMPONENT(GrabbingBehavior, PlayerBehavior)
public:
    GrabbingBehavior() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    void End() override;

    // One frame of the approach; the subclasses call it first in their Update.
    void TurnToTarget();
    void StartTurn();
    void FinishTurn();
    void PauseTurn(bool pause);
    bool get_TurnDone() const { return TurnDone; }
    void set_TurnDone(bool v) { TurnDone = v; }
    Vector3 get_TurnStart() const { return TurnStart; }
    void set_TurnStart(const Vector3& v) { TurnStart = v; }
    Vector3 get_TurnDestination() const { return TurnDestination; }
    void set_TurnDestination(const Vector3& v) { TurnDestination = v; }
    bool get_TurnRotates() const { return TurnRotates; }
    bool IsTurning() const { return TurnTimer.IsRunning(); }

    float TurnDuration = 0.3f;

protected:
    GameTimer TurnTimer;
    Vector3 TurnDestination;
    Vector3 TurnStart;
    Quaternion TurnTargetRotation{0, 0, 0, 0};
    Quaternion TurnStartRotation{0, 0, 0, 0};
    bool TurnRotates = false;
    bool TurnDone = false;

private:
    void SetLookAtEnabled(bool on);
};

}  // namespace game
