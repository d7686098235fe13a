#pragma once
// The base of the trigger volumes: the collider chosen by the shape kind, the filter that
// decides which objects count (the character options below), the list of objects inside
// (optionally counted together with linked volumes), the occupancy event raised on accepted
// entries and exits, the disable path that makes every occupant leave, queries on the bounds,
// the editor gizmo, and one target object kept by its unique id across restores.
//
// Subclasses do not filter. Each trigger message runs the filter here; an accepted object then
// gets the base's own work (the occupant list, Triggered) and the subclass's OnAccepted<Message>
// hook, a refused one only the OnRefused<Message> hook. No hook runs once the volume is gone (a
// Triggered listener may destroy it). A subclass that acts before the filter overrides the
// message itself and calls the base's. A refused object is taken out of the volume's physics
// traffic (the engine sends no more messages for the pair), so it is not reconsidered when the
// options or the target change later.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/Prelude.h"

namespace game {

class TriggerBase;

// An accepted object entered (1) or left (0); the facing is its BasicAnimation's (0 toward +x,
// 1 toward -x; 0 without one).
class TriggerEventArgs {
public:
    TriggerEventArgs(Ref<Transform> other, int entered, int facing)
        : Other(std::move(other)), Entered(entered), Facing(facing) {}

    Ref<Transform> Other;
    int Entered = 0;
    int Facing = 0;
};

using TriggerEventHandler = Delegate<void(TriggerBase* sender, TriggerEventArgs* args)>;

// The collider a volume makes when its object has none; other values make nothing.
enum class VolumeShape : int { Box = 1, Sphere = 2, Capsule = 3 };

// The option bits of the character filter: an object passes when one set bit matches it; no
// bit set lets nothing pass.
struct TriggerOptions {
    enum : int {
        AcceptBaseAI = 0x1,
        AcceptCompanionAI = 0x2,
        AcceptNodeSeekerAI = 0x4,
        AcceptAnimalAI = 0x8,
        AcceptTarget = 0x10,
        AcceptGirl = 0x20,
        AcceptFox = 0x40,
        AcceptSixStateCreatureAI = 0x80,
        AcceptCharacterInteractionAI = 0x200,
        AcceptPropNpcAI = 0x400,
        // Everything off the excluded layer passes; no other bit is looked at.
        ExcludeLayer = 0x800,
        AcceptAnimalCreatureAI = 0x1000,
        AcceptPairedPropNpcAI = 0x2000,
        AcceptAudioListener = 0x4000,
        // Flow-volume listeners (the flow volume's movers) and the rope-climbing body.
        AcceptVolumeListener = 0x8000,
        // The falling-body drag the water entry volume sets.
        AcceptDragBody = 0x10000,
    };
};

class TriggerBase : public MonoBehaviour {
    ENGINE_COMPONENT(TriggerBase, MonoBehaviour)
public:
    // Shape kinds (VolumeShape as ints, as the `shape` field holds them).
    static constexpr int kBox = int(VolumeShape::Box);
    static constexpr int kSphere = int(VolumeShape::Sphere);
    static constexpr int kCapsule = int(VolumeShape::Capsule);
    // Short names of the option bits.
    static constexpr int kAcceptBaseAI = TriggerOptions::AcceptBaseAI;
    static constexpr int kAcceptCompanionAI = TriggerOptions::AcceptCompanionAI;
    static constexpr int kAcceptTarget = TriggerOptions::AcceptTarget;
    static constexpr int kAcceptGirl = TriggerOptions::AcceptGirl;
    static constexpr int kAcceptFox = TriggerOptions::AcceptFox;
    static constexpr int kExcludeLayer = TriggerOptions::ExcludeLayer;
    // The volumes' own layer (outside the character motor's collision mask); ExcludeLayer
    // passes everything that is not on it.
    static constexpr const char* kExcludedLayerName = "Zones";
    // The layer a volume set up in the editor goes to.
    static constexpr const char* kTriggerLayerName = "Triggers";

    TriggerBase() = default;
    void Reflect(Reflector& r) override;

    // ---- overridable operations, in slot order ----
    // Editor set-up of a new volume: the trigger layer, a box shape and a trigger box collider.
    virtual void ResetDefaults();
    // Resolves the collider (making one of the shape kind when the object has none) and starts
    // with no occupants.
    void Awake() override;
    // Takes the target as the filter's target once, while AcceptTarget is set.
    void Update() override;
    void Start() override {}
    // Event 46, then every occupant leaves (the later arrival first), then the list is empty.
    void OnDisable() override;
    virtual void RemoveOccupant(const Ref<GameObject>& object);
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerStay(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;
    // Where `other` lies across the bounds along x (0 without it or without a collider).
    virtual float GetOtherProgress() const;
    void OnDrawGizmos() override;
    void OnDrawGizmosSelected() override;
    // Finds the target again by its unique id (force: even while the target is set); every
    // failure leaves the target as it is.
    virtual void ResolveTargetFromId(bool force);
    // The engine's editor reset runs the editor set-up.
    void Reset() override { ResetDefaults(); }

    // ---- occupants (kept only while trackOccupants is set) ----
    // OnDisable on demand (a subclass's disable handling runs too).
    void ForceExitAll() { OnDisable(); }
    // Drops entries whose object is gone, tracking or not.
    void RemoveDestroyedOccupants();
    // The listed objects, tracking or not.
    int OccupantCount() const { return static_cast<int>(occupants.size()); }
    // With the linked volumes' counts while tracking; a missing linked volume counts nothing.
    int GetOccupantCountWithLinked() const;
    // Whether the object is listed; false while not tracking.
    bool Contains(const Ref<GameObject>& object) const;
    bool ContainsWithLinked(const Ref<GameObject>& object) const;
    bool IsOccupant(const Ref<GameObject>& object) const;
    const std::vector<Ref<GameObject>>& get_Occupants() const { return occupants; }

    Ref<Collider> get_Collider() const { return volumeCollider; }
    int GetFlags() const { return options; }
    // Bit (bit & 31) of the mask.
    static bool HasFlag(int mask, int bit) { return (static_cast<unsigned>(mask) >> (bit & 31)) & 1u; }
    Ref<Transform> get_Other() const { return other; }
    bool get_Rejected() const { return rejected; }

    // ---- filtering ----
    // The tag test, then (except for an object staying that is listed already) the character
    // filter; `other` is the collider's transform when the tag test passed.
    bool Filter(const Ref<Collider>& collider, bool isStay);
    bool Filter(const Ref<Collider>& collider) { return Filter(collider, false); }
    // The collider exists; `other` becomes its transform (none for a missing collider).
    bool TagCheck(const Ref<Collider>& collider);
    bool FilterTransform(const Ref<Transform>& t) const { return CharacterFilter(t); }
    bool CharacterFilter(const Ref<Transform>& t) const;
    // The same tests for an object outside a trigger message; `other` is left alone.
    bool FilterGameObject(const Ref<GameObject>& object) const;
    // Takes a refused collider out of this volume's traffic while both take part in their zone.
    void IgnoreRejected(const Ref<Collider>& collider);

    // ---- bounds (0 or the zero vector without a collider, 0 across a flat extent) ----
    // Where x lies across the bounds (0 at the left edge, 1 at the right).
    float GetProgress(float x) const;
    float GetProgressY(float y) const;
    float GetXAtProgress(float t) const;
    Vector2 GetSize2D() const;
    Vector3 GetBoundsMin() const;
    Vector3 GetBoundsMax() const;
    // The point lies in the shape (box and sphere unrotated and unscaled; the capsule along its
    // axis); false without a collider or for a shape other than the three.
    bool ContainsPoint(const Vector3& point) const;

    // ---- the target by its unique id ----
    // Keeps the target's unique id (giving it one when it has none).
    void StoreTargetId();
    Ref<Transform> get_Target() const { return target; }
    void set_Target(const Ref<Transform>& t) { target = t; }
    const std::string& get_TargetId() const { return targetId; }
    Ref<Transform> get_CachedTarget() const { return cachedTarget; }

    int shape = 0;
    Color gizmoColor{1.0f, 0.9f, 0.1f, 0.4f};
    bool trackOccupants = false;
    int options = 0;
    // The one object that passes with AcceptTarget, and its unique id.
    Ref<Transform> target;
    std::string targetId;
    // Volumes whose occupants count together with this one's.
    std::vector<Ref<TriggerBase>> linkedVolumes;

    // Raised on every accepted entry and exit.
    TriggerEventHandler Triggered;

protected:
    // ---- the subclass's part of the three trigger messages ----
    // After the filter accepted the collider and the base did its own work; `other` is its
    // transform. The enter and exit hooks run after Triggered, and only while the volume exists.
    virtual void OnAcceptedEnter(const Ref<Collider>& /*collider*/) {}
    virtual void OnAcceptedStay(const Ref<Collider>& /*collider*/) {}
    virtual void OnAcceptedExit(const Ref<Collider>& /*collider*/) {}
    // After the filter refused the collider (possibly none), once it is out of the traffic.
    virtual void OnRefusedEnter(const Ref<Collider>& /*collider*/) {}
    virtual void OnRefusedStay(const Ref<Collider>& /*collider*/) {}
    virtual void OnRefusedExit(const Ref<Collider>& /*collider*/) {}

    // The object's collider, or a trigger collider of the shape kind when it has none.
    void ResolveCollider();
    // Raises Triggered for `other` (entered 1 or 0) when it has listeners.
    void Raise(int entered);

    bool rejected = false;
    Ref<Transform> cachedTarget;
    // The transform of the collider of the last message that passed the tag test.
    Ref<Transform> other;
    Ref<Collider> volumeCollider;
    // Objects inside, in order of arrival.
    std::vector<Ref<GameObject>> occupants;

private:
    // Filter, and for a refusal the rejected flag and IgnoreRejected; true when accepted.
    bool Admit(const Ref<Collider>& collider, bool isStay);
    void AddOccupant();
    void DrawShape(const Color& color) const;
    // The bounds of the volume's collider; false without one.
    bool VolumeBounds(Bounds& bounds) const;
};

}  // namespace game
