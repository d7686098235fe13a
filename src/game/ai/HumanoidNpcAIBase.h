#pragma once
// The base of the non-player AIs that hunt, watch or react to the two playable characters: a
// list of candidates (the girl, and the fox unless left out) rebuilt whenever it is found empty,
// a nearest-candidate search with a reach, a detection distance and an in-front filter, a
// target the level logic can put in place of the found one, the triggered flag of the
// interaction volumes, the damage record it deals, and hooks for the spawn (42) and object (31)
// events. It is its character's command source (NpcInputSource). DirectedMoveState, the
// stand-until-sent state, and HumanoidNpcChaseStateBase, the base of the chase states, are shared
// by many AIs.
#include <vector>

#include "engine/object/GameObject.h"
#include "game/ai/BaseAI.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"
#include "game/input/WorldEventArgs.h"

namespace game {

class AiAreaMarker;
class DamageInfo;

class HumanoidNpcAIBase : public BaseAI {
    ENGINE_COMPONENT(HumanoidNpcAIBase, BaseAI)
public:
    static constexpr float kNoLimit = 3.4028235e38f;
    // The controller's signal bool.
    static constexpr const char* kIdleBool = "Idle";

    HumanoidNpcAIBase() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void DebugInspect(DebugWatchFields& panel) override;
    // The override while set, else the found target.
    Ref<GameObject> GetTargetObject() const override;

    // ---- the overridable operations ----
    // Event 31's arguments (none when of another kind); nothing here.
    virtual void HandleObjectEvent(Ref<GameObject> sender, WorldEventArgs* args);
    virtual void BuildCandidates();
    // x offset added to the target's position by the chase; 0 here.
    virtual float GetApproachOffset(const Vector3& position);
    virtual void OnTargetInReach() {}
    // The nearest candidate: one within reach wins at once (even behind); others must be within
    // the detection distance and, with RequireInFront, in front.
    virtual bool FindTarget();
    // The signal bool on the controller, unless triggered.
    virtual void SignalUnlessTriggered();
    void SignalIdle() { SignalUnlessTriggered(); }

    bool HasCandidates() const { return !Candidates.empty(); }
    const std::vector<Ref<GameObject>>& get_Candidates() const { return Candidates; }
    bool IsInFront(const Ref<Transform>& t) const;
    void SetTargetObject(const Ref<GameObject>& target) { TargetOverride = target; }
    void SetTriggered(bool value) { Triggered = value; }
    bool get_Triggered() const { return Triggered; }
    DamageInfo* get_DamageInfo() const { return damageInfo_; }
    // The damage record dealt to the object's Health (Health::TakeDamage with the record's
    // amount); nothing without either.
    virtual void HurtWithDamageRecord(const Ref<GameObject>& target);
    // The controller polls the NPC through an NpcInputSource.
    std::unique_ptr<IPlayableCharacter> MakeInputSource() override;
    Ref<AiAreaMarker> get_AreaMarker() const { return areaMarker_; }

    void OnCharacterSpawned(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnObjectEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    float ReachDistance = 3.0f;
    float DetectionDistance = -1.0f;
    bool RequireInFront = false;
    float BehindReachDistance = -1.0f;
    bool IncludeFox = true;
    int DamageRecordId = -1;
    Ref<GameObject> TargetOverride;
    std::vector<Ref<GameObject>> Candidates;
    bool Triggered = false;

private:
    DamageInfo* damageInfo_ = nullptr;
    // Keeps the record alive while the pointer is used.
    std::shared_ptr<void> damageRecord_;
    Ref<AiAreaMarker> areaMarker_;
    EventSubscription events_;
};

// Stands until sent somewhere (by a volume, a level-logic node or the AI's own code), walks
// there and stops.
class DirectedMoveState : public AIState {
public:
    DirectedMoveState(int id, const Ref<GameObject>& ownerObject);
    void Enter(int previousId) override;
    void Update() override;

    Ref<CharacterAnimBase> Controller;
};

// The base of the chase states: walks toward the owner's target (its approach offset added),
// searching for it each frame (FindTarget is the pre-chase hook); without a target it leaves the
// move alone. The end of a move stops the walk.
class HumanoidNpcChaseStateBase : public AIState {
public:
    HumanoidNpcChaseStateBase(int id, const Ref<GameObject>& ownerObject);
    void Update() override;
    void OnMoveEnded(bool arrived) override;

    Ref<HumanoidNpcAIBase> Npc;
    Ref<CharacterAnimBase> Controller;
};
using TargetChaseState = HumanoidNpcChaseStateBase;

}  // namespace game
