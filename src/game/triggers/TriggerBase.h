#pragma once
// The base of the trigger volumes. So far: the collider chosen by the shape kind, the filter
// (the character options below; the volume tag test and the remaining options come with the
// trigger volumes), the last accepted object and the rejected flag that the three trigger
// handlers leave for the subclasses, and the occupancy event raised on accepted entries and
// exits. Subclasses call the base handlers first and return when they set `rejected`.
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

class TriggerBase : public MonoBehaviour {
    ENGINE_COMPONENT(TriggerBase, MonoBehaviour)
public:
    // Shape kinds: the collider made when the object has none.
    static constexpr int kBox = 1;
    static constexpr int kSphere = 2;
    static constexpr int kCapsule = 3;
    // Option bits of the character filter: an object passes when one set bit matches it.
    static constexpr int kAcceptBaseAI = 0x1;
    static constexpr int kAcceptCompanionAI = 0x2;
    static constexpr int kAcceptGirl = 0x20;
    static constexpr int kAcceptFox = 0x40;
    // Alone: everything whose layer is not kExcludedLayerName passes.
    static constexpr int kExcludeLayer = 0x800;
    // The volumes' own layer (outside the character motor's collision mask).
    static constexpr const char* kExcludedLayerName = "Zones";

    TriggerBase() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerStay(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;

    // The object's collider, or a trigger collider of the shape kind when it has none.
    void ResolveCollider();
    // The character filter for an object outside a trigger message.
    bool FilterGameObject(const Ref<GameObject>& object) const;
    // Zero without a collider.
    Vector3 GetBoundsMin() const;
    // Where x lies across the bounds (0 at the left edge, 1 at the right); 0 without a collider
    // or with no width.
    float GetProgress(float x) const;
    Ref<Collider> get_Collider() const { return volumeCollider; }

    // ---- occupants (kept only while trackOccupants is set) ----
    // Whether the object is listed; false while not tracking.
    bool IsOccupant(const Ref<GameObject>& object) const;
    bool Contains(const Ref<GameObject>& object) const { return IsOccupant(object); }
    // The listed objects, tracking or not.
    int OccupantCount() const { return static_cast<int>(occupants.size()); }
    void RemoveOccupant(const Ref<GameObject>& object);
    void RemoveDestroyedOccupants();
    const std::vector<Ref<GameObject>>& get_Occupants() const { return occupants; }
    Ref<Transform> get_Other() const { return other; }
    bool get_Rejected() const { return rejected; }

    int shape = 0;
    Color gizmoColor{1.0f, 0.9f, 0.1f, 0.4f};
    bool trackOccupants = false;
    int options = 0;

    // Raised on every accepted entry and exit.
    TriggerEventHandler Triggered;

protected:
    // Takes the collider's transform as `other` when the filter lets it through.
    bool Filter(const Ref<Collider>& collider);
    void Raise(int entered);

    bool rejected = false;
    Ref<Transform> other;
    Ref<Collider> volumeCollider;
    // Objects inside, in order of arrival.
    std::vector<Ref<GameObject>> occupants;

private:
    void AddOccupant();
    bool CharacterFilter(const Ref<Transform>& t) const;
    bool HandleMessage(const Ref<Collider>& collider);
};

}  // namespace game
