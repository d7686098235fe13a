/*
 * Implements graph effects that act on AIs, characters, navigation links and spawners, each one
 * tied to a node that tells it when to run. Init usually looks up the target and caches it,
 * Execute acts on it, and Node->Fire(true) reports completion. Effects that take time leave
 * Execute without firing and complete later from OnUpdate, from an AI signal or from Abort, so
 * their timers and subscriptions have to be reset in Init. An Execute that returns early because
 * its target is missing usually leaves the node uncompleted, which holds up whatever waits on it.
 */
#include "game/ces/effects/CES2AIEffects.h"

#include "engine/object/Debug.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/ces/CES2References.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/SetupFault.h"
#include "game/core/Singleton.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/level/props/WeightedRandomSpawner.h"

namespace game {

namespace {

// Registration is a side effect of initialising this constant, so it happens during static
// initialisation and no function here has to be called for it. A new effect class in this file
// needs a place in the list.
const bool registered =
    CES2RegisterClasses<CES2AIEventEffect, CES2GirlControllerSettingEffect, CES2NavNodeEffect, CES2AIActivateEffect,
                        CES2CharacterSpeedOverrideEffect, CES2AILockStateEffect, CES2AISpeedScaleEffect,
                        CES2AnimalFlagEffect, CES2SpawnerEffect, CES2SwitchCharacterEffect,
                        CES2AttachToCharacterEffect, CES2AIChangeStateEffect, CES2CompanionAIValueEffect,
                        CES2AISetTargetEffect, CES2AISetWaypointsEffect, CES2CompanionAIFlagEffect, CES2AIResetEffect,
                        CES2SelectCharacterEffect>(CES2Family::Effect);

// The node's character's T: only a node with a character index has one.
template <class T>
Ref<T> CharacterOnly(const CES2Effect* node) {
    // Index 0 means the node names no character. That case, and a character that can't be found,
    // give an empty Ref, which callers test before acting.
    if (node->CharacterId == 0) return Ref<T>();
    const Ref<GameObject> character = CharacterLookup::GetCharacter(node->CharacterId);
    return character ? character->GetComponent<T>() : Ref<T>();
}

// A fixed character's T (5 the girl, 6 the fox), whatever the node's index.
template <class T>
Ref<T> OfCharacter(int characterId) {
    const Ref<GameObject> character = CharacterLookup::GetCharacterObject(characterId);
    return character ? character->GetComponent<T>() : Ref<T>();
}

// Running: active, not completed, not waiting out the fire delay, and a run with a length.
bool TimedRunRunning(const CES2Effect* node, float duration) {
    // The null test on the node lets IsRunning be asked before a node is set. A run of zero length
    // completes without a running phase, so it never counts as running.
    return node && node->get_Fired() && !node->IsCompletedOrDelaying() && duration > 0.0f;
}

// A duration of 0 gives 0 instead of a division by zero. With a duration of 2, 1.5 seconds elapsed
// gives 0.75. Nothing is clamped here, so a time past the duration gives a ratio above 1.
float TimedRunProgress(const GameTimer& timer, float duration) {
    return duration > 0.0f ? timer.get_Elapsed() / duration : 0.0f;
}

}  // namespace

// ---- 1 ----

void CES2AIEventEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAI", targetAI);
    r.Field("marker", marker);
    r.Field("repeat", repeat);
    r.Field("interval", interval);
}

void CES2AIEventEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAI", targetAI);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "marker", marker);
}

void CES2AIEventEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, targetAI);
    // Attach replaces the handler an earlier Init left, so a resumed graph fires once per move end.
    if (ai_) subscription_.Attach(ai_, &BaseAI::AIEvent, CES2LiveHandler<BaseAIEventHandler>(this, &CES2AIEventEffect::OnAIEvent));
    else subscription_.Detach();
    // A repeat countdown from an earlier run must not carry over into this one; Execute starts the
    // timer again.
    timer_.Stop();
}

void CES2AIEventEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    subscription_.Detach();
}

// Sends the AI off but does not complete the node: that is left to OnAIEvent, when the AI signals,
// or to Abort. Without a marker the order is logged and dropped, and the node stays uncompleted.
void CES2AIEventEffect::Execute() {
    if (!ai_) return;
    if (!marker) {
        Debug::Log("AI event effect " + Node->DescribeForErrors() + ": no marker to send the AI to");
        return;
    }
    ai_->GoToPosition(Node->GetSystem().get(), marker->position());
    timer_.Start();
}

void CES2AIEventEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (Node->IsCompletedOrDelaying() || !repeat) return;
    if (!timer_.HasElapsed(interval) || !ai_ || !marker) return;
    // The next wait counts from this update, not from the moment the interval ran out. With an
    // interval of 1.0 noticed at 1.02 seconds, the next order is due from 2.02 seconds, so small
    // delays add up.
    timer_.Start();
    ai_->GoToPosition(Node->GetSystem().get(), marker->position());
}

void CES2AIEventEffect::OnAIEvent(BaseAI* sender, BaseAIEventArgs* /*args*/) {
    // The subscription is made in Init, not in Execute, so the AI's signals also arrive while this
    // node is idle or the graph is stopped. Those must not complete the node.
    if (!Node || !Node->GetSystem() || !Node->IsSystemRunning() || !Node->get_Fired()) return;
    if (!ai_ || sender != ai_.get()) return;
    Node->Fire(true);
}

// Halts the AI before completing, so it does not walk on to the marker after the node has ended.
// With no AI resolved, stopping does not complete the node either.
void CES2AIEventEffect::Abort() {
    if (!ai_) return;
    ai_->StopMoving();
    Node->Fire(true);
}

// ---- 6 ----

void CES2GirlControllerSettingEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("passTarget", passTarget);
}

void CES2GirlControllerSettingEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "passTarget", passTarget);
}

void CES2GirlControllerSettingEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // Found once per Init through the fixed id, whatever character the node names. Execute does
    // not look again, so a girl who appears later is picked up only by the next Init.
    girl_ = OfCharacter<GirlAnimController>(CharacterId::Girl);
}

void CES2GirlControllerSettingEffect::Execute() {
    if (!girl_) return;
    girl_->set_PassTarget(passTarget ? passTarget : Ref<Transform>());
    Node->Fire(true);
}

// ---- 8 ----

void CES2NavNodeEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("navNode", navNode);
    r.Field("linkIndex", linkIndex);
    r.Field("enabled", enabled);
    r.Field("bothWays", bothWays);
}

void CES2NavNodeEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "navNode", navNode);
}

void CES2NavNodeEffect::Execute() {
    if (!navNode) return;
    // The graph is expected on the direct parent of the navigation node. Without it nothing is
    // switched and the node does not complete, even when only the one-way link is wanted.
    const Ref<Transform> parent = navNode->transform()->parent();
    const Ref<NavNodeGraph> graph = parent ? parent->gameObject()->GetComponent<NavNodeGraph>() : Ref<NavNodeGraph>();
    if (!graph) return;
    std::vector<NavLink>& links = navNode->get_Links();
    // With three links, indices 0 to 2 are accepted; -1 or 3 is logged and the node stays
    // uncompleted.
    if (linkIndex < 0 || linkIndex >= static_cast<int>(links.size())) {
        Debug::Log("Navigation node effect " + Node->DescribeForErrors() + ": no link at that index");
        return;
    }
    // Both this and the list above are references, so the write reaches the node's own link. A
    // copy would lose the change.
    NavLink& link = links[static_cast<size_t>(linkIndex)];
    link.enabled = enabled;
    // The way back is found by node index, not by linkIndex. If node 4 links to node 7, node 7 is
    // looked up and then asked for its link for index 4. A missing node or a missing return link
    // is skipped, and the effect still completes.
    if (bothWays) {
        if (const Ref<NavNode> other = graph->FindNodeByIndex(link.targetIndex))
            if (NavLink* reverse = other->FindLink(navNode->Index)) reverse->enabled = enabled;
    }
    Node->Fire(true);
}

// ---- 20 ----

void CES2AIActivateEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAI", targetAI);
    r.Field("deactivate", deactivate);
}

void CES2AIActivateEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAI", targetAI);
}

void CES2AIActivateEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, targetAI);
}

void CES2AIActivateEffect::Execute() {
    if (!ai_) return;
    // One call covers both directions: true pauses the AI and false resumes it.
    ai_->SetPaused(deactivate);
    Node->Fire(true);
}

// ---- 22 ----

void CES2CharacterSpeedOverrideEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetCharacter", targetCharacter);
    r.Field("speed", speed);
    r.Field("duration", duration);
}

void CES2CharacterSpeedOverrideEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetCharacter", targetCharacter);
}

void CES2CharacterSpeedOverrideEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer_.Stop();
    CES2ResolveTarget(node, character_, targetCharacter);
}

void CES2CharacterSpeedOverrideEffect::Execute() {
    if (!character_) return;
    // The lock's length is set before the lock starts, so that it lasts as long as this effect.
    // The speed itself is not written here but in OnUpdate, which also completes the node.
    character_->set_TurnLockDuration(duration);
    character_->StartTurnLockForAI();
    timer_.Start();
}

void CES2CharacterSpeedOverrideEffect::OnUpdate() {
    if (!character_) return;
    // Written on every update, so it wins over whatever else writes the override meanwhile.
    character_->set_SpeedOverride(speed);
    if (!timer_.HasElapsed(duration)) return;
    // Hands the speed back by writing -1, the value that stands for no override, before the node
    // reports completion. Leaving this out would keep the character at the forced speed.
    character_->set_SpeedOverride(kNoOverride);
    Node->Fire(true);
    timer_.Stop();
}

// Clears the override at once instead of waiting for the duration. The timer stops even when there
// is no character, but completion needs one.
void CES2CharacterSpeedOverrideEffect::Abort() {
    timer_.Stop();
    if (!character_) return;
    character_->set_SpeedOverride(kNoOverride);
    Node->Fire(true);
}

bool CES2CharacterSpeedOverrideEffect::IsRunning() const { return TimedRunRunning(Node, duration); }

float CES2CharacterSpeedOverrideEffect::GetProgress() const { return TimedRunProgress(timer_, duration); }

// ---- 24 ----

void CES2AILockStateEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("lock", lock);
    r.Field("animationValue", animationValue);
}

// Uses the companion AI of the character named by the node, as there is no target field. With
// character index 0 nothing is found, and Execute then neither acts nor completes.
void CES2AILockStateEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    ai_ = CharacterOnly<CompanionAI>(node);
}

void CES2AILockStateEffect::Execute() {
    if (!ai_) return;
    if (lock) {
        ai_->ForceState(animationValue);
        ai_->SetStateLocked(true);
    } else {
        // The order mirrors the branch above: there the state is entered before the lock closes,
        // here the lock opens before the default state resumes. Neither change then has to get
        // past a lock set by this effect.
        ai_->SetStateLocked(false);
        ai_->ResumeDefaultState();
    }
    Node->Fire(true);
}

// ---- 25 ----

void CES2AISpeedScaleEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAI", targetAI);
    r.Field("scale", scale);
    r.Field("duration", duration);
    r.Field("curve", curve);
}

void CES2AISpeedScaleEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAI", targetAI);
}

void CES2AISpeedScaleEffect::RegisterCallbacks() {
    // Makes scale drivable from outside: values sent to this input arrive in OnScale, which
    // combines them with scale and baseScale_.
    Node->GetCallbacks().push_back({kScaleInput, CES2CallbackHandler::Bind(this, &CES2AISpeedScaleEffect::OnScale)});
}

void CES2AISpeedScaleEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, targetAI);
    // Keeps the value scale holds at this Init as the base that OnScale passes along with each
    // incoming value.
    baseScale_ = scale;
    timer_.Stop();
}

void CES2AISpeedScaleEffect::Execute() {
    if (!ai_) return;
    // Must come before scale is read, so that a value delivered through OnScale already counts in
    // this run.
    Node->DispatchValues();
    // With a duration, only the timer starts here and OnUpdate does the writing. With 0, the curve
    // is not consulted: a scale of 0.75 is written as it is and the node completes at once.
    if (duration > 0.0f) {
        timer_.Start();
        return;
    }
    ai_->SetSpeedScale(scale);
    Node->Fire(true);
}

void CES2AISpeedScaleEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    // A running timer marks a timed run, so instant and finished runs write nothing here. With
    // scale 0.75 and duration 2, the curve is read at 0.5 after one second; a curve value of 1.2
    // there gives a speed scale of 0.9.
    if (!timer_.IsRunning()) return;
    // The last write is the curve at the first ratio at or past 1; nothing resets it after.
    if (ai_) ai_->SetSpeedScale(curve.Evaluate(timer_.get_Elapsed() / duration) * scale);
    if (!timer_.HasElapsed(duration)) return;
    timer_.Stop();
    Node->Fire(true);
}

// Ends the run but leaves the AI at the last scale written, unlike the speed override effect,
// which clears its value when stopped.
void CES2AISpeedScaleEffect::Abort() {
    CES2EffectBehaviour::Abort();
    timer_.Stop();
    Node->Fire(true);
}

void CES2AISpeedScaleEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    timer_.Stop();
}

bool CES2AISpeedScaleEffect::IsRunning() const { return TimedRunRunning(Node, duration); }

float CES2AISpeedScaleEffect::GetProgress() const { return TimedRunProgress(timer_, duration); }

// ---- 26 ----

void CES2AnimalFlagEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("enabled", enabled);
}

void CES2AnimalFlagEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // Looked up as the fox's controller but held through the more general animal controller type,
    // which is enough for SetTimedFlag.
    fox_ = OfCharacter<FoxAnimController>(CharacterId::Fox);
}

void CES2AnimalFlagEffect::Execute() {
    if (!fox_) return;
    fox_->SetTimedFlag(enabled);
    Node->Fire(true);
}

// ---- 34 ----

void CES2SpawnerEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("spawner", spawner);
    r.Field("entryIndex", entryIndex);
    r.Field("random", random);
}

void CES2SpawnerEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "spawner", spawner);
}

void CES2SpawnerEffect::Execute() {
    if (!spawner) return;
    // entryIndex matters only when random is off, and it is passed on without a range check here.
    // The outcome of the spawn is not read, so the node completes either way.
    if (random) spawner->SpawnOne();
    else spawner->SpawnEntry(entryIndex);
    Node->Fire(true);
}

// ---- 44 ----

void CES2SwitchCharacterEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("companionAI", companionAI);
    r.Field("suspend", suspend);
    r.Field("handleControl", handleControl);
    r.Field("markSuspended", markSuspended);
    r.Field("useSwitchRequest", useSwitchRequest);
    r.Field("touchCharacterMode", touchCharacterMode);
}

void CES2SwitchCharacterEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, companionAI);
}

void CES2SwitchCharacterEffect::Execute() {
    // Gives the lookup a second chance when the companion was not found during Init. If it is
    // still missing, the node does not complete.
    if (!ai_ || !Singleton<GameManager>::get_HasInstance()) Init(Node);
    if (!ai_) return;
    // A local handle keeps the target the same throughout, even if one of the calls below leads to
    // Init and replaces ai_. The later tests of ai and character cover objects that go away during
    // those calls.
    const Ref<CompanionAI> ai = ai_;
    if (suspend) {
        ai->Suspend(markSuspended, true);
        if (handleControl && ai) {
            if (const Ref<CharacterAnimBase> character = ai->GetComponent<CharacterAnimBase>()) {
                character->OnControlReleased(1);
                if (character) character->CancelInteraction();
            }
        }
    } else {
        ai->ResumeDefaultState();
        if (handleControl) {
            const Ref<GameManager> manager =
                GameRoot::Find<GameManager>();
            // Control stays where it is only when both hold: the manager has shared control on,
            // and the AI still reports this suspended flag after the resume above. If either is
            // false, control is handed over.
            const bool keepControl = manager && manager->get_SharedControl() && ai && ai->get_SuspendedB();
            if (!keepControl) {
                // Two routes to a handover: a switch request to the manager, which does nothing
                // without one, or a direct assignment from the node's character index.
                if (useSwitchRequest) {
                    if (manager) manager->SwitchCharacter(true);
                } else {
                    CharacterLookup::AssignPlayersByNumber(Node->CharacterId);
                }
            }
        }
        // Raised on every resume, also when control was kept or handleControl is off, so listeners
        // can't take it as proof that the player changed character.
        EventManager::Raise(GameEventId::CompanionControlChanged, ai ? ai->gameObject() : Ref<GameObject>());
    }
    // Applies after suspending as well as resuming. With the flag off, the touch mode is left
    // untouched, not reset.
    if (touchCharacterMode) TouchControlsController::SetCharacterMode(kTouchCharacterMode);
    Node->Fire(true);
}

// ---- 45 ----

void CES2AttachToCharacterEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("attachedObject", attachedObject);
    r.Field("localPosition", localPosition);
    r.Field("localEulerAngles", localEulerAngles);
    r.Field("attach", attach);
}

void CES2AttachToCharacterEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Effect, "attachedObject", attachedObject);
}

void CES2AttachToCharacterEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    fox_ = OfCharacter<FoxCompanionAI>(CharacterId::Fox);
}

void CES2AttachToCharacterEffect::Execute() {
    if (!Singleton<GameManager>::get_HasInstance() || !attachedObject) return;
    if (!fox_) Init(Node);
    // The attach point is used only when attaching, yet detaching also stops here without it,
    // leaving the object where it is and the node uncompleted.
    if (!fox_ || !fox_->AttachPoint) return;
    const Ref<Transform> moved = attachedObject->transform();
    if (attach) {
        // The parent has to be set first, because the local position and angles written next are
        // relative to it. They replace the position and rotation that SetParent kept.
        moved->SetParent(fox_->AttachPoint, true);
        moved->set_localPosition(localPosition);
        moved->set_localEulerAngles(localEulerAngles);
    } else {
        const Ref<GameManager> manager = GameRoot::Find<GameManager>();
        // A missing manager is reported but does not stop the effect: the object gets an empty
        // parent and the node still completes.
        if (!manager) SetupFault::Report(*this, "no game manager to hold the moved object");
        const Ref<GameObject> root = manager ? manager->get_ContainerA() : Ref<GameObject>();
        moved->SetParent(root ? root->transform() : Ref<Transform>(), true);
    }
    Node->Fire(true);
}

// ---- 48 ----

void CES2AIChangeStateEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAI", targetAI);
    r.Field("stateId", stateId);
}

void CES2AIChangeStateEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAI", targetAI);
}

void CES2AIChangeStateEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, targetAI);
}

void CES2AIChangeStateEffect::Execute() {
    if (!ai_) return;
    // The AI's answer is not read, so the node completes even when the AI ignores the request.
    ai_->ChangeState(stateId);
    Node->Fire(true);
}

// ---- 51 ----

void CES2CompanionAIValueEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("tolerance", tolerance);
    r.Field("toleranceB", toleranceB);
}

void CES2CompanionAIValueEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kToleranceInput, CES2CallbackHandler::Bind(this, &CES2CompanionAIValueEffect::OnTolerance)});
    Node->GetCallbacks().push_back({kToleranceBInput, CES2CallbackHandler::Bind(this, &CES2CompanionAIValueEffect::OnToleranceB)});
}

void CES2CompanionAIValueEffect::OnTolerance(float value, CES2ValueOperation operation) {
    Node->ApplyValue(tolerance, operation, baseTolerance_, value);
    // Marks the effect as fed by a value node, which stops Execute from completing it. Nothing in
    // this class sets the flag back.
    driven_ = true;
}

void CES2CompanionAIValueEffect::OnToleranceB(float value, CES2ValueOperation operation) {
    Node->ApplyValue(toleranceB, operation, baseToleranceB_, value);
    driven_ = true;
}

void CES2CompanionAIValueEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    ai_ = CharacterOnly<CompanionAI>(node);
    if (!ai_) return;
    baseTolerance_ = tolerance;
    baseToleranceB_ = toleranceB;
}

// Dispatching comes first so that OnTolerance and OnToleranceB have updated both fields before
// they are written. It also runs without an AI, so driven_ is still set for Execute to read.
void CES2CompanionAIValueEffect::Apply() {
    Node->DispatchValues();
    if (!ai_) return;
    ai_->SetPositionTolerance(tolerance);
    ai_->SetPositionToleranceB(toleranceB);
}

void CES2CompanionAIValueEffect::Execute() {
    Apply();
    // Fed by a value node it keeps tracking its inputs until stopped.
    if (!driven_) Node->Fire(true);
}

void CES2CompanionAIValueEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    Apply();
}

// For a driven effect this is the only place in the class that completes the node. The AI keeps
// the last tolerances written.
void CES2CompanionAIValueEffect::Abort() {
    CES2EffectBehaviour::Abort();
    Node->Fire(true);
}

// ---- 67 ----

void CES2AISetTargetEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAI", targetAI);
    r.Field("targetCharacterIndex", targetCharacterIndex);
    r.Field("targetObject", targetObject);
}

void CES2AISetTargetEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAI", targetAI);
    CES2CollectObject(node, list, CES2NodeKind::Effect, "targetObject", targetObject);
}

void CES2AISetTargetEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // A non-zero index decides alone: if that character is not found, the target is empty and
    // targetObject is not used instead. The choice is made here and stays fixed until the next
    // Init.
    target_ = targetCharacterIndex != 0 ? CharacterLookup::GetCharacter(targetCharacterIndex) : targetObject;
}

void CES2AISetTargetEffect::Execute() {
    if (!targetAI) return;
    // An empty target is still passed on and clears the AI's scripted target; only a missing AI
    // prevents completion.
    targetAI->SetTargetObject(target_ ? target_ : Ref<GameObject>());
    Node->Fire(true);
}

// ---- 73 ----

void CES2AISetWaypointsEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAI", targetAI);
    r.Field("waypointGraph", waypointGraph);
}

void CES2AISetWaypointsEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAI", targetAI);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "waypointGraph", waypointGraph);
}

void CES2AISetWaypointsEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, targetAI);
}

void CES2AISetWaypointsEffect::Execute() {
    if (!ai_) return;
    // The new graph goes in before the targets are cleared, so the AI does not keep targets picked
    // under the old one. An unset graph is passed as empty.
    ai_->SetWaypointNetwork(waypointGraph ? waypointGraph : Ref<NavNodeGraph>());
    ai_->ResetTargets();
    // Completes like the others, so the nodes linked after it run.
    Node->Fire(true);
}

// ---- 77 ----

void CES2CompanionAIFlagEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("side", side);
}

void CES2CompanionAIFlagEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    ai_ = CharacterOnly<CompanionAI>(node);
}

void CES2CompanionAIFlagEffect::Execute() {
    // Only 0 passes true; 1, 2 or -1 all pass false. The completion below stands outside this
    // test, so a missing AI does not hold up the graph.
    if (ai_) ai_->SetModeAndEnterState5(side == 0);
    Node->Fire(true);
}

// ---- 83 ----

void CES2AIResetEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAI", targetAI);
}

void CES2AIResetEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAI", targetAI);
}

void CES2AIResetEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, targetAI);
}

void CES2AIResetEffect::Execute() {
    if (!ai_) return;
    // Ends the current movement only. The AI is not paused by this effect, so later orders need no
    // resume first.
    ai_->StopMoving();
    Node->Fire(true);
}

// ---- 106 ----

void CES2SelectCharacterEffect::Execute() {
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    if (manager) {
        const Ref<GameObject> active = manager->GetActiveCharacter();
        const Ref<GameObject> other = manager->GetOtherCharacter();
        // Both characters must exist before control moves. The second is looked up just for this
        // check, since the switch itself goes by fixed id.
        if (active && other) {
            // Compares handles to see whether the girl is the one being played. If she is, the fox
            // takes over; in any other case the girl does.
            const bool girlActive = active.SameHandle(manager->GetCharacter(CharacterId::Girl));
            manager->SetActiveCharacter(girlActive ? CharacterId::Fox : CharacterId::Girl);
        }
    }
    Node->Fire(true);
}

}  // namespace game
