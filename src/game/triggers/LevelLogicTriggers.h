#pragma once
// The small volumes that hand entries to the level's logic:
// - CheckpointTrigger activates the Checkpoint on its own object once every required character
//   has entered (they may come at different times; nothing forgets an arrival). While
//   ignoreRepeat is set, the volume that fired last does nothing until another one fired.
// - CauseAndEffectSystemTrigger starts its system on an entry and, with stopOnExit, stops it on
//   an exit.
// - TriggerEventRelay reports the entries and exits of objects that are not characters and not
//   listed as ignored, and treats an occupant that no longer takes part in the current zone as
//   gone (one exit on the next frame).
// - EnterOnlyTrigger calls its linked component's activation hook on an entry.
// - CameraHookTrigger calls its camera hook on an entry, once while fireOnce is set.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/CharacterId.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class CameraHook;
class CauseAndEffectSystem;

class CheckpointTrigger : public TriggerBase {
    ENGINE_COMPONENT(CheckpointTrigger, TriggerBase)
public:

    CheckpointTrigger() = default;
    void Reflect(Reflector& r) override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;

    // The volume of this kind that fired last (shared by all of them).
    static Ref<CheckpointTrigger> get_LastFired();
    bool get_Fired() const { return fired; }
    bool get_GirlEntered() const { return girlEntered; }
    bool get_FoxEntered() const { return foxEntered; }

    bool ignoreRepeat = true;
    bool requireGirl = true;
    bool requireFox = true;

private:
    bool fired = false;
    bool girlEntered = false;
    bool foxEntered = false;
};

class CauseAndEffectSystemTrigger : public TriggerBase {
    ENGINE_COMPONENT(CauseAndEffectSystemTrigger, TriggerBase)
public:
    // The control code an exit leaves in the system.
    static constexpr int kExitControlCode = 3;

    CauseAndEffectSystemTrigger() = default;
    void Reflect(Reflector& r) override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;

    Ref<CauseAndEffectSystem> system;
    bool stopOnExit = true;
};

class TriggerEventRelay : public TriggerBase {
    ENGINE_COMPONENT(TriggerEventRelay, TriggerBase)
public:
    TriggerEventRelay() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;

    std::vector<Ref<Transform>> ignoredObjects;

private:
    bool IsIgnored(const Ref<Collider>& collider) const;
};

class EnterOnlyTrigger : public TriggerBase {
    ENGINE_COMPONENT(EnterOnlyTrigger, TriggerBase)
public:
    EnterOnlyTrigger() = default;
    void Reflect(Reflector& r) override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;

    // A component implementing IActivationHook; anything else is not called.
    Ref<MonoBehaviour> linkedTarget;
};

class CameraHookTrigger : public TriggerBase {
    ENGINE_COMPONENT(CameraHookTrigger, TriggerBase)
public:
    CameraHookTrigger() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnTriggerEnter(Ref<Collider> other) override;
    bool get_Fired() const { return fired; }

    Ref<CameraHook> hookTarget;
    bool fireOnce = true;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;

private:
    bool fired = false;
};

}  // namespace game
