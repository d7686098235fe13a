#pragma once
// The trigger volume that makes a level object usable by a character: it reports its zone
// object to the InteractableSensor of a character that enters (a candidate), stays (a start of
// the behaviour it names, which a held interact control allows) and leaves. The interaction
// behaviours read its settings and ask it for positions, a probe volume, a push and two flags.
// For a loose body (behaviour 1 with a body collider) it freezes the body once it rests and
// gives it a timed push.
//
// The zone object is `zoneObjectOverride` when set, else the zone's parent object; the zone's
// Target is the parent's parent when the zone woke.
#include <array>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

// A volume with nothing added: where a plain volume is needed (a probe, a source of the
// Triggered notification, a member of another volume's linked volumes).
class TriggerBaseStub : public TriggerBase {
    ENGINE_COMPONENT(TriggerBaseStub, TriggerBase)
public:
    TriggerBaseStub() = default;
};

class InteractionZone : public TriggerBase {
    ENGINE_COMPONENT(InteractionZone, TriggerBase)
public:
    // The behaviours with a probe volume: push and pull, lift and carry.
    static constexpr int kPushPullIndex = 1;
    static constexpr int kLiftCarryIndex = 2;
    static constexpr const char* kProbeName = "Interaction Probe";
    // Grip modes.
    static constexpr int kGripGround = 1;
    static constexpr int kGripAtTransforms = 2;
    // Body modes: 0 no push on release, 2 frozen again only after the first push or pull, 4 never
    // frozen again.
    static constexpr int kBodyFreezeAfterUse = 2;
    static constexpr int kBodyNeverFreeze = 4;

    InteractionZone() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
    void OnDrawGizmos() override;

    // The object the zone stands for (its override, else its parent's object; none before the
    // awake).
    Ref<GameObject> get_ZoneObject() const { return zoneObject; }
    // The parent's parent when the zone woke, or none.
    Ref<Transform> get_Target() const { return owner; }
    // The character inside, from its accepted entry to its exit.
    Ref<GameObject> get_Occupant() const { return occupant; }
    // The probe made for push and pull and for lift and carry (none for the others).
    Ref<TriggerBaseStub> get_ProbeTrigger() const { return probe; }
    bool get_PushPullStarted() const { return pushPullStarted; }
    void set_SecondFlag(bool value) { pushPullStarted = value; }
    bool get_UsedUp() const { return usedUp; }
    void set_UsedUp(bool value) { usedUp = value; }

    // Where the sensor measures reach and facing from: the parent's position (with
    // anchorAtParent), else the zone's position plus its collider's centre, else its position.
    Vector3 GetAnchorPosition() const;
    // The grip point nearer to the occupant (entry 1 on a tie); zero without an occupant.
    Vector3 GetTargetPosition() const;
    // The two points beside the zone object's collider, gripMargin beyond it; unchanged
    // without a collider.
    void ComputeGripPoints();
    const std::array<Vector3, 2>& get_GripPoints() const { return gripPoints; }
    // Pushes the body along (x, y, z) for pushDuration.
    void StartPush(float x, float y, float z);
    bool IsTimerRunning() const { return pushTimer.IsRunning(); }

    // ---- settings read by the behaviours ----
    int behaviourIndex = 0;
    Ref<GameObject> zoneObjectOverride;
    float approachTime = 0.0f;
    int animationSetIndex = 0;
    std::string characterBoolName;
    std::string targetBoolName;
    bool requireFacing = true;
    bool lenientFacing = false;
    bool anchorAtParent = true;
    bool singleUse = false;
    Ref<GameObject> requiredItem;
    int gripMode = 0;
    float gripValue = 0.0f;
    Ref<Transform> gripA;
    Ref<Transform> gripB;
    float gripMargin = 0.3f;
    std::array<Ref<Transform>, 4> handlePoints{};
    Ref<BoxCollider> bodyCollider;
    Ref<Transform> leftLimit;
    Ref<Transform> rightLimit;
    int bodyMode = 1;
    float pushForce = 5.0f;
    float pushDuration = 1.0f;
    float probeOffset = 0.35f;
    float probeScale = 0.9f;
    float probeRange = 2.0f;
    // The curve drive's: whether it moves the character, and the box centre it moves to.
    uint8_t MoveActor = 1;
    float consumeFraction = 0.75f;
    uint8_t AdjustCenter = 0;
    float EndCenterY = 0.0f;
    float consumeDamage = 5.0f;
    // The activation lasts while the interact control is held.
    uint8_t HoldToActivate = 0;
    Ref<Object> windGrabTarget;
    bool liftUseForward = false;

protected:
    // The zone object, its owner and the probe, from where the zone hangs now.
    void CaptureZoneObject(bool makeProbe);

    Ref<GameObject> occupant;

private:
    void MakeProbe();
    // The loose body's rigidbody (behaviour 1 with a body collider), or none.
    Ref<Rigidbody> BodyRigidbody() const;

    std::array<Vector3, 2> gripPoints{};
    Ref<Transform> owner;
    Ref<GameObject> zoneObject;
    Ref<TriggerBaseStub> probe;
    GameTimer pushTimer;
    Vector3 pushDirection;
    bool pushPullStarted = false;
    bool usedUp = false;
    // The zone object offered on entry, so that the exit withdraws exactly that one.
    Ref<GameObject> offered_;
};

// An interaction zone carried by the fox: when the fox is spawned every such zone in the scene
// is hung on it; a character inside may switch the fox's AI off, and leaving switches it on.
class InteractionZoneChild : public InteractionZone {
    ENGINE_COMPONENT(InteractionZoneChild, InteractionZone)
public:
    InteractionZoneChild() = default;
    void Reflect(Reflector& r) override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;

    // Re-parents the zone under the object, at its origin; its local rotation stays.
    void AttachTo(const Ref<GameObject>& carrier);

    bool pauseFoxAI = false;
};

}  // namespace game
