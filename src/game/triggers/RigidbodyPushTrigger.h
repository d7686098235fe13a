#pragma once
// A volume that gathers loose bodies at a point and launches the one it holds, announcing the
// capture, the touch of another body and the launch on the event bus (event 61). Every body that
// enters is made kinematic and drawn toward the gather point each frame (its depth kept); the
// first to come within the capture radius is held, and other bodies touching it are announced
// on every frame they overlap.
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

// The argument of bus event 61.
class RigidbodyPushEventArgs : public GameEventArgs {
public:
    static constexpr int kCaptured = 0;
    static constexpr int kTouched = 1;
    static constexpr int kLaunched = 2;

    RigidbodyPushEventArgs(Ref<GameObject> held, Ref<GameObject> other, int kind)
        : Held(std::move(held)), Other(std::move(other)), Kind(kind) {}

    Ref<GameObject> Held;
    Ref<GameObject> Other;
    int Kind = 0;
};

class RigidbodyPushTrigger : public TriggerBase {
    ENGINE_COMPONENT(RigidbodyPushTrigger, TriggerBase)
public:
    static constexpr const char* kGatherPointName = "GatherPoint";
    static constexpr const char* kIconName = "PushVolume";

    void Reflect(Reflector& r) override;
    // The base set-up and a gather point at the volume's origin.
    void ResetDefaults() override;
    void Awake() override;
    void Update() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    // The engine reports a body whose kind changed (made kinematic here, or launched) as leaving
    // and entering again while it is still inside: such an exit is not a leaving.
    void OnTriggerExit(Ref<Collider> other) override;
    // Also lets go of the held body.
    void RemoveOccupant(const Ref<GameObject>& object) override;
    void OnDrawGizmos() override;

    bool HasBody() const { return static_cast<bool>(heldBody); }
    // Throws the held body off along the launch direction; nothing without one. The body rejoins
    // the occupants only through a new entry or stay.
    void Launch();
    static void MakeKinematic(const Ref<GameObject>& object);

    Ref<Transform> gatherPoint;
    float pullRate = 5.0f;
    float captureRadius = 0.2f;
    Color holdingColor{0.9f, 0.1f, 0.1f, 0.55f};
    Vector3 launchDirection{0.0f, 1.0f, 0.0f};
    float launchForce = 12.0f;
    Color idleColor;
    Ref<GameObject> heldBody;

private:
    void Announce(const Ref<GameObject>& other, int kind);
    bool StillInside(const Ref<Collider>& collider) const;
    // The body launched last, until it really leaves: its re-entry does not make it kinematic.
    Ref<GameObject> launched_;
};

}  // namespace game
