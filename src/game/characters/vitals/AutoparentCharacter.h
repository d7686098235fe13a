#pragma once
// The moving-platform parenting volume, placed on a moving platform. Loose rigidbodies that
// enter it become children of the platform's target transform and get their old parent back
// when they leave. Characters are not parented here: the volume tells the character's
// controller, which links the character through its motor, and it reports every accepted
// character entry and exit through OccupantChanged. A velocity tracker on the volume's own
// object measures the platform's motion for speeds relative to it.
#include <vector>

#include "engine/object/Delegate.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class AutoparentCharacter;
class VelocityTracker;

class AutoparentEventArgs : public GameEventArgs {
public:
    // Attached: 1 on entering (attaching), 0 on leaving.
    AutoparentEventArgs(Ref<Object> occupant, int attached) : Occupant(std::move(occupant)), Attached(attached) {}

    Ref<Object> Occupant;
    int Attached = 0;
};

// Handlers run in subscription order.
using AutoparentHandler = Delegate<void(AutoparentCharacter* sender, AutoparentEventArgs* args)>;

class AutoparentCharacter : public TriggerBase {
    ENGINE_COMPONENT(AutoparentCharacter, TriggerBase)
public:
    AutoparentCharacter() = default;
    void Reflect(Reflector& r) override;

    void Start() override;

    bool DetachWhenOffGround() const { return detachWhenOffGround; }
    Ref<Transform> Target() const { return target; }
    bool HasTarget() const { return static_cast<bool>(target); }
    // The platform's measured velocity (zero without a tracker), and the same with y = 0.
    Vector3 PlatformVelocity() const;
    Vector3 PlatformVelocityXZ() const;
    // Whether the body is parented by this volume now (for tests and the debug panel).
    bool IsHoldingBody(const Ref<Rigidbody>& body) const;

    // ---- serialised options ----
    // Loose rigidbodies are left alone.
    bool charactersOnly = false;
    // The controller returns a character it parented here to the character root once the
    // character leaves the ground.
    bool detachWhenOffGround = true;
    // Parented to this instead of the volume's parent.
    Ref<Transform> targetOverride;
    // Linking to the platform does not land the character.
    bool skipLanding = false;
    // Every stay of a character repeats the attach.
    bool reattachOnStay = false;
    // A vertical speed given to a character on this platform is taken relative to it.
    bool verticalFollow = false;

    // Raised on accepted character entries (1) and exits (0).
    AutoparentHandler OccupantChanged;

protected:
    // A loose body is parented and given back whether the filter took it or not; the character
    // half runs for accepted characters only.
    void OnAcceptedEnter(const Ref<Collider>& collider) override;
    void OnAcceptedStay(const Ref<Collider>& collider) override;
    void OnAcceptedExit(const Ref<Collider>& collider) override;
    void OnRefusedEnter(const Ref<Collider>& collider) override { ParentLooseBody(collider); }
    void OnRefusedExit(const Ref<Collider>& collider) override { RestoreLooseBody(collider); }

    Ref<Transform> target;
    Ref<VelocityTracker> velocityTracker;

private:
    // A loose body parented by this volume and the parent it had before.
    struct SavedParent {
        Ref<Rigidbody> body;
        Ref<Transform> parent;
    };
    SavedParent* FindSaved(const Ref<Rigidbody>& body);
    // The loose-body half of enter and exit; true when the collider was such a body.
    bool ParentLooseBody(const Ref<Collider>& collider);
    bool RestoreLooseBody(const Ref<Collider>& collider);
    void RaiseOccupantChanged(int attached);

    std::vector<SavedParent> savedParents;
};

}  // namespace game
