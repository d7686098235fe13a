/*
 * Keeps a list of playable characters, picks one of them as target and walks the NPC toward it.
 * The spawn event only empties the list; a later Update refills it once both characters can be
 * looked up. The chase state calls FindTarget each frame, which stores its result in targetObject,
 * and then reads the target back through GetTargetObject, where an override takes precedence.
 * Calls that can reach level logic may remove the NPC, so a Ref is tested again after them before
 * members are used.
 */
#include "game/ai/HumanoidNpcAIBase.h"

#include "engine/object/Reflection.h"
#include "game/ai/NpcInputSource.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Health.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/RecordTable.h"
#include "game/core/Singleton.h"
#include "game/characters/vitals/DamageInfo.h"

namespace game {

void HumanoidNpcAIBase::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ReachDistance", ReachDistance);
    r.Field("DetectionDistance", DetectionDistance);
    r.Field("RequireInFront", RequireInFront);
    r.Field("BehindReachDistance", BehindReachDistance);
    r.Field("IncludeFox", IncludeFox);
    r.Field("DamageRecordId", DamageRecordId);
}

void HumanoidNpcAIBase::Awake() {
    BaseAI::Awake();
    areaMarker_ = GetComponent<AiAreaMarker>();
    // A negative distance, such as the default -1, means no limit. Zero is kept, and then no
    // candidate outside reach can be found, since no squared distance is below 0.
    if (DetectionDistance < 0.0f) DetectionDistance = kNoLimit;
    Triggered = false;
    // The handlers capture a Ref and test it on each call, so an event delivered after the
    // component is gone does nothing.
    const Ref<HumanoidNpcAIBase> self(this);
    events_.Subscribe({{GameEventId::CharacterSpawned,
                        GameEventHandler::Handler([self](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
                            if (self) self->OnCharacterSpawned(id, sender, args);
                        })},
                       {GameEventId::WorldNotice,
                        GameEventHandler::Handler([self](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
                            if (self) self->OnObjectEvent(id, sender, args);
                        })}});
    RecordTableHolder* holder = GameRoot::Find<RecordTableHolder>();
    if (holder == nullptr) return;
    const RecordTable::RecordPtr record = holder->FindById(DamageRecordId);
    // The cast gives null both for an unknown id and for a record of another kind;
    // HurtWithDamageRecord then does nothing.
    damageInfo_ = dynamic_cast<DamageInfo*>(record.get());
    // Shares ownership of the record, because damageInfo_ is a raw pointer into it. Both members
    // are set or null together.
    damageRecord_ = damageInfo_ != nullptr ? std::shared_ptr<void>(record) : nullptr;
}

void HumanoidNpcAIBase::OnDestroy() {
    events_.Unsubscribe();
    BaseAI::OnDestroy();
}

void HumanoidNpcAIBase::OnCharacterSpawned(GameEventId, Ref<GameObject>, GameEventArgs*) { Candidates.clear(); }

void HumanoidNpcAIBase::OnObjectEvent(GameEventId, Ref<GameObject>, GameEventArgs* args) {
    // The sender is not passed on: overrides get an empty Ref and must work from args, which may
    // be null.
    HandleObjectEvent(Ref<GameObject>(), dynamic_cast<WorldEventArgs*>(args));
}

void HumanoidNpcAIBase::HandleObjectEvent(Ref<GameObject>, WorldEventArgs*) {}

float HumanoidNpcAIBase::GetApproachOffset(const Vector3&) { return 0.0f; }

void HumanoidNpcAIBase::Update() {
    const Ref<HumanoidNpcAIBase> alive(this);
    BaseAI::Update();
    if (!alive) return;
    // Rebuilds only while the list is empty, so a filled list stays as it is until a spawn event
    // clears it. If nothing could be added, the next frame tries again.
    if (Singleton<GameManager>::get_HasInstance() && CharacterLookup::CheckCharacterPair() && !HasCandidates())
        BuildCandidates();
}

void HumanoidNpcAIBase::BuildCandidates() {
    std::vector<Ref<GameObject>> list;
    // The girl goes in first: LookAtNpcAI reads entry 0, and FindTarget prefers the earlier entry
    // when distances are equal.
    if (const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl)) list.push_back(girl);
    if (IncludeFox)
        if (const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox)) list.push_back(fox);
    Candidates = std::move(list);
}

bool HumanoidNpcAIBase::IsInFront(const Ref<Transform>& t) const {
    if (!t) return false;
    const Vector3 to = (t->position() - transform()->position()).normalized();
    // A target exactly to the side gives 0 and does not count as in front.
    return Vector3::Dot(transform()->forward(), to) > 0.0f;
}

// Compares squared distances to avoid square roots. With reach 3 and detection 10 the limits are 9
// and 100: candidates at 5 and 4 give 25 and 16, so the second wins. Within reach, list order
// decides instead: entries at 2.9 and 1 return the first, since 8.41 is already below 9.
bool HumanoidNpcAIBase::FindTarget() {
    if (Candidates.empty()) return false;
    Ref<GameObject> best;
    float bestSq = kNoLimit;
    const Vector3 own = transform()->position();
    const float reachSq = ReachDistance * ReachDistance;
    // Squaring kNoLimit would overflow a float, so the unlimited case is passed through unsquared.
    const float detectSq = DetectionDistance >= kNoLimit ? kNoLimit : DetectionDistance * DetectionDistance;
    // A snapshot: OnTargetInReach may change the list.
    PooledVector<Ref<GameObject>> candidates;
    candidates.items().assign(Candidates.begin(), Candidates.end());
    for (const Ref<GameObject>& candidate : candidates) {
        if (!candidate || !candidate->activeSelf()) continue;
        const float dSq = (candidate->transform()->position() - own).sqrMagnitude();
        if (dSq < reachSq) {
            // Stored before the hook runs, so OnTargetInReach can already read the new target. No
            // member is touched after the hook, which may remove the NPC.
            targetObject = candidate;
            OnTargetInReach();
            return true;
        }
        if (RequireInFront && !IsInFront(candidate->transform())) continue;
        if (dSq < detectSq && dSq < bestSq) {
            best = candidate;
            bestSq = dSq;
        }
    }
    // Written even when nothing qualified, so a failed search drops the previous target.
    targetObject = best;
    return best.IsSet();
}

Ref<GameObject> HumanoidNpcAIBase::GetTargetObject() const {
    if (TargetOverride.IsSet()) return TargetOverride;
    return targetObject;
}

void HumanoidNpcAIBase::SignalUnlessTriggered() {
    if (Triggered) return;
    if (const Ref<CharacterAnimBase> c = get_Controller()) c->SetBool(kIdleBool, true);
}

void HumanoidNpcAIBase::DebugInspect(DebugWatchFields& panel) {
    BaseAI::DebugInspect(panel);
    const Ref<GameObject> target = GetTargetObject();
    panel.AddString("NPC target", HasCandidates() && target ? target->name() : std::string("(none)"));
}

void HumanoidNpcAIBase::HurtWithDamageRecord(const Ref<GameObject>& target) {
    if (!target || damageInfo_ == nullptr) return;
    const Ref<Health> health = target->GetComponent<Health>();
    if (!health) return;
    // Shares ownership with damageRecord_ while pointing at the typed record, so the receiver can
    // keep it alive without a copy.
    const std::shared_ptr<const DamageInfo> record(damageRecord_, damageInfo_);
    health->TakeDamage(gameObject(), record, damageInfo_->get_Amount());
}

std::unique_ptr<IPlayableCharacter> HumanoidNpcAIBase::MakeInputSource() {
    return std::make_unique<NpcInputSource>(Ref<BaseAI>(this));
}

// ---- shared states -----------------------------------------------------------------------

DirectedMoveState::DirectedMoveState(int id, const Ref<GameObject>& ownerObject)
    : AIState(id, ownerObject),
      Controller(ownerObject ? ownerObject->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>()) {}

void DirectedMoveState::Enter(int previousId) {
    AIState::Enter(previousId);
    // Ends any walk left over from the previous state; from here on MoveStep only follows moves
    // ordered from outside.
    if (AI) AI->StopMoving();
}

void DirectedMoveState::Update() {
    if (AI) AI->MoveStep();
}

HumanoidNpcChaseStateBase::HumanoidNpcChaseStateBase(int id, const Ref<GameObject>& ownerObject)
    : AIState(id, ownerObject),
      Npc(AI.As<HumanoidNpcAIBase>()),
      Controller(ownerObject ? ownerObject->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>()) {}

void HumanoidNpcChaseStateBase::Update() {
    AIState::Update();
    if (!Npc) return;
    Npc->FindTarget();
    // The search may reach the level's logic, which may remove the NPC.
    if (!Npc) return;
    const Ref<GameObject> target = Npc->GetTargetObject();
    if (!target) return;
    const Vector3 p = target->transform()->position();
    Npc->SetRouteQueryAllowed(true);
    // The offset shifts x alone: a target at x 10 with an offset of -1.5 is approached at 8.5, at
    // its own height and depth.
    Npc->MoveTo(false, Vector3(p.x + Npc->GetApproachOffset(p), p.y, p.z));
    if (Npc) Npc->MoveStep();
}

void HumanoidNpcChaseStateBase::OnMoveEnded(bool arrived) {
    AIState::OnMoveEnded(arrived);
    if (Npc) Npc->StopMoving();
}

}  // namespace game
