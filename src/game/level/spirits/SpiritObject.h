#pragma once
// A level object that shows itself near a playable character, reaching for the characters'
// spirit anchors (the spirit particle trigger looks for it). So far the least a spirit needs:
// its frame (the animation, the pending move handed on and cleared, the release check), its
// position, whether it is free, the anchor-seeking flag, the attach radius and its event; its
// flying, fades and the happenings that raise the event come with the spirits.
#include "engine/object/Delegate.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/core/GameEventArgs.h"

namespace game {

class SpiritObject;

// What a spirit tells its listeners: a code, and for codes 9 and 10 the object concerned.
class SpiritEventArgs : public GameEventArgs {
public:
    SpiritEventArgs(int code, Ref<GameObject> object) : Code(code), Object(std::move(object)) {}
    int Code = 0;
    Ref<GameObject> Object;
};

using SpiritObjectHandler = Delegate<void(SpiritObject* sender, SpiritEventArgs* args)>;

class SpiritObject : public BasicAnimation {
    ENGINE_COMPONENT(SpiritObject, BasicAnimation)
public:
    SpiritObject() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    // Runs OnUpdate.
    void Update() override;
    // The spirit's frame: the states and curve events, the pending move handed on and cleared,
    // the release check.
    virtual void OnUpdate();
    // Whether the spirit lets go of what holds it (nothing holds it yet); counted.
    virtual void UpdateRelease() { ++ReleaseCheckCount; }
    virtual void DrawGizmos() {}
    void OnDrawGizmos() override { DrawGizmos(); }
    virtual Vector3 get_Position() const;
    // Not held by an anchor, or set free by the level.
    virtual bool get_IsFree() const { return IsFree || forceFree_; }
    // The move the spirit's steps gather in a frame.
    virtual void AddPendingMove(const Vector3& /*v*/) {}
    virtual void ClearPendingMove() {}
    // The hooks of the flying spirit (its fade, its path and its arrival).
    virtual void UpdateFade() {}
    virtual void UpdateFlight() {}
    virtual void OnArrived() {}

    // Tells SpiritEvent when something listens.
    void RaiseSpiritEvent(int code, const Ref<GameObject>& object = {});

    // The level's commands. The attach and detach transitions (fades, dissolve) come with the
    // spirits; so far a forced detach and attach announce themselves and attaching shows it.
    virtual void ForceDetach();
    virtual void ForceAttach();
    // Back to how it started (a restart at a checkpoint): no longer forced free, shown again.
    // Its anchors, found again by the set-up, come with the spirits.
    virtual void ResetToStart();
    void set_ForceFree(bool value) { forceFree_ = value; }
    bool get_ForceFree() const { return forceFree_; }
    // Releases the mover: while the spirit is visible and has a mover and a move target, the
    // mover is activated (its travel comes with the spirits).
    void ApplyVisibility();

    static constexpr int kForcedAttachCode = 7;
    static constexpr int kForcedDetachCode = 8;

    // Scene data: whether the spirit looks for anchors by itself, and the reach normaliser.
    bool SeeksAnchors = false;
    float AttachRadius = 1.0f;
    bool IsFree = true;
    int ReleaseCheckCount = 0;
    SpiritObjectHandler SpiritEvent;
    bool visible = true;
    Ref<GameObject> mover;
    Ref<Transform> moveTarget;

private:
    bool forceFree_ = false;
};

}  // namespace game
