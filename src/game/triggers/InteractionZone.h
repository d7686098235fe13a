#pragma once
// The trigger volume that makes a level object usable by a character: it reports its
// interactable object to the InteractableSensor of a character that enters (a candidate), stays
// (an offer, which a held interact control turns into a start) and leaves. The interaction
// behaviours read its settings and ask it for positions. So far the members the behaviours
// use; the zone's own gizmos and the loose-body freeze come with the trigger volumes.
//
// The interactable object is `InteractableObject` when set, else the zone's parent object; the
// zone's Target is that object's parent when the zone woke.
#include <array>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class InteractionZone : public TriggerBase {
    ENGINE_COMPONENT(InteractionZone, TriggerBase)
public:
    // The behaviours with a settings trigger: push and pull, lift and carry.
    static constexpr int kPushPullIndex = 1;
    static constexpr int kLiftCarryIndex = 2;
    static constexpr const char* kSettingsName = "Settings Trigger";
    // Approach modes.
    static constexpr int kApproachGround = 1;
    static constexpr int kApproachAnchors = 2;

    InteractionZone() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerStay(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;

    Ref<GameObject> get_InteractableObject() const;
    // The interactable object's parent when the zone woke, or none.
    Ref<Transform> get_Target() const;
    // The character inside, from its accepted entry to its exit.
    Ref<GameObject> get_Occupant() const { return occupant; }
    // The child trigger made for push and pull and for lift and carry (none for the others).
    Ref<TriggerBase> get_Settings() const { return settings; }
    void set_InUse(bool value) { inUse = value; }
    bool get_InUse() const { return inUse; }
    bool get_Spent() const { return spent; }
    void set_Spent(bool value) { spent = value; }

    // Where the sensor measures reach and facing from: the parent's position (with
    // AnchorAtParent), else the zone's position plus its collider's centre, else its position.
    Vector3 GetAnchorPosition() const;
    // The approach point nearer to the occupant (beside the interactable object's collider);
    // zero without an occupant.
    Vector3 GetTargetPosition() const;
    // Pushes the interactable object's rigidbody along the direction for PushOffTime.
    void StartPushOff(const Vector3& direction);
    bool IsPushOffRunning() const { return pushOffTimer.IsRunning(); }

    // ---- settings read by the behaviours ----
    int BehaviourIndex = 0;
    float Duration = 0.0f;
    std::string ActorAnimatorBool;
    std::string TargetAnimatorBool;
    uint8_t RequireFacing = 1;
    uint8_t LenientFacing = 0;
    uint8_t SpendOnEnd = 0;
    Ref<GameObject> RequiredItem;
    int ApproachMode = 0;
    uint8_t ApproachRotates = 0;
    Ref<Transform> ApproachAnchorA;
    Ref<Transform> ApproachAnchorB;
    std::array<Ref<Transform>, 4> Handles{};
    Ref<BoxCollider> BoundsCollider;
    Ref<Transform> LeftLimit;
    Ref<Transform> RightLimit;
    int Kind = 1;
    float CenterRayFraction = 0.35f;
    float GroundRayLength = 2.0f;
    uint8_t MoveActor = 1;
    float ApproachFraction = 0.75f;
    uint8_t AdjustCenter = 0;
    float EndCenterY = 0.0f;
    float ConsumeAmount = 5.0f;
    uint8_t HoldToActivate = 0;
    Ref<Object> WindHoldObject;
    uint8_t ForwardAxis = 0;
    int WeightClass = 0;
    // ---- the zone's own settings ----
    Ref<GameObject> InteractableObject;
    uint8_t AnchorAtParent = 1;
    // How far beyond the interactable object's collider the two approach points lie.
    float ApproachMargin = 0.3f;
    // The settings trigger's size across the object (y and z).
    float SettingsScale = 0.9f;
    float PushOffForce = 5.0f;
    float PushOffTime = 1.0f;

protected:
    Ref<GameObject> occupant;

private:
    void MakeSettingsTrigger();
    void ComputeApproachPoints();

    Ref<TriggerBase> settings;
    Ref<Transform> target;
    std::array<Vector3, 2> approachPoints{};
    GameTimer pushOffTimer;
    Vector3 pushOffDirection;
    bool inUse = false;
    bool spent = false;
};

// An interaction zone carried by the fox: when the fox is spawned every such zone in the scene
// is hung on it, and lifting through one carries the fox.
class InteractionZoneChild : public InteractionZone {
    ENGINE_COMPONENT(InteractionZoneChild, InteractionZone)
public:
    InteractionZoneChild() = default;

    // Re-parents the zone under the object, at its origin with its rotation.
    void AttachTo(const Ref<GameObject>& carrier);
};

}  // namespace game
