/*
 * Fires trigger nodes on happenings in the game at large, which reach a trigger by one of three
 * paths. Some subscribe to an event of one object, as with the checkpoint, the zone's clock or the
 * quest log, and detach at teardown. Others call ListenFor or ListenGlobally in Init and sort out
 * their notice in OnGameEvent by id, argument type, sender and reflected fields. The named timer,
 * the wind strength and the button prompt are polled in OnUpdate. Nearly all end in FireNode; the
 * checkpoint completes its node directly.
 */
#include "game/ces/triggers/CES2GameEventTriggers.h"

#include "engine/math/Format.h"
#include "engine/object/Debug.h"
#include "game/ai/AIStateEventArgs.h"
#include "game/ai/BaseAI.h"
#include "game/ces/CES2References.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/interaction/CharacterAttachPoint.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/core/DestroyAfterTime.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/SceneUtilities.h"
#include "game/core/Singleton.h"
#include "game/fx/LightColorTransition.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/input/WorldEventArgs.h"
#include "game/input/touch/TouchInputController.h"
#include "game/level/props/WeightedRandomSpawner.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"
#include "game/state/Checkpoint.h"
#include "game/state/QuestLog.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "game/triggers/RigidbodyPushTrigger.h"

namespace game {

namespace {

// The game object an engine object stands for (itself, or a component's object).
Ref<GameObject> ObjectOf(const Ref<Object>& o) {
    // An empty or destroyed reference stands for no object, and the callers below get an empty Ref
    // to compare with.
    if (!o) return {};
    if (Ref<GameObject> go = o.As<GameObject>()) return go;
    if (Ref<Component> c = o.As<Component>()) return c->gameObject();
    return {};
}

// Whether an event's object (a transform, its game object or a component of it) is `t`.
bool IsTransform(const Ref<Object>& o, const Ref<Transform>& t) {
    // Comparing game objects rather than the references themselves lets an event name a collider,
    // say, and still match the transform of the same object. Two empty references do not match:
    // both sides must exist.
    const Ref<GameObject> go = ObjectOf(o);
    return go && t && go.get() == t->gameObject().get();
}

}  // namespace

// ---- 32: checkpoint ----

void CES2CheckpointTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("checkpoint", checkpoint);
}

void CES2CheckpointTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, kCheckpointKey, checkpoint);
}

void CES2CheckpointTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    subscription_.Attach(checkpoint, &Checkpoint::Activated,
                         CES2LiveHandler<CheckpointHandler>(this, &CES2CheckpointTrigger::OnCheckpoint));
}

void CES2CheckpointTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2CheckpointTrigger::OnCheckpoint(Checkpoint* reached) {
    // The subscription is on this very checkpoint, but the field may be changed after Init, so the
    // reached one is compared again. The node and its system are needed for the completion below.
    if (reached != checkpoint.get() || !Node || !Node->GetSystem()) return;
    // Detaching comes before the completion, so an activation raised while the node completes is
    // no longer heard.
    subscription_.Detach();  // once per Init
    Node->set_Completed(true);
}

// ---- 4: lift and carry ----

void CES2LiftCarryEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("carrier", carrier);
    r.Field("carriedObject", carriedObject);
    r.Field("action", action);
}

void CES2LiftCarryEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "carrier", carrier);
    CES2CollectObject(node, list, CES2NodeKind::Trigger, "carriedObject", carriedObject);
}

void CES2LiftCarryEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // target_ is a game object here, so the carrier is turned into its object first; the test
    // spares a missing carrier the call to gameObject.
    ResolveByCharacter(target_, carrier ? carrier->gameObject() : Ref<GameObject>());
    ListenFor(GameEventId::LiftChanged);
}

void CES2LiftCarryEventTrigger::OnGameEvent(GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
    if (!CanFire()) return;
    // The cast gives null both for null args and for arguments of another type, so one test covers
    // the two.
    auto* carry = dynamic_cast<LiftCarryEventArgs*>(args);
    if (!carry || !target_) return;
    if (sender.get() != target_.get()) return;
    // get() is null for an unset reference and for a destroyed one alike. Comparing IsSet as well
    // keeps an event whose target was destroyed from passing as one without a target when
    // carriedObject is unset.
    if (carry->Target.get() != carriedObject.get() || carry->Target.IsSet() != carriedObject.IsSet()) return;
    if (carry->State == action) FireNode();
}

// ---- 13: time of day ----

void CES2TimeOfDayTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("phase", phase);
}

void CES2TimeOfDayTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // ListenToCurrentZone returns before Attach when there is no zone, so without this detach a
    // new Init could go on hearing the clock of the earlier zone.
    subscription_.Detach();
    if (!ListenToCurrentZone()) Debug::Log("Time-of-day trigger " + node->DescribeForErrors() + ": no current zone");
}

void CES2TimeOfDayTrigger::OnUpdate() {
    CES2TriggerBehaviour::OnUpdate();
    // Init may run before there is a zone, so the search is repeated at each update until a clock
    // is attached. A destroyed clock makes IsAttached false too, and the trigger then takes the
    // clock of the zone that is current by that time.
    if (!subscription_.IsAttached()) ListenToCurrentZone();
}

bool CES2TimeOfDayTrigger::ListenToCurrentZone() {
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    if (!zone) return false;
    subscription_.Attach(zone->get_TimeOfDay(), &TimeOfDayClock::PhaseChanged,
                         CES2LiveHandler<TimeOfDayEventHandler>(this, &CES2TimeOfDayTrigger::OnPhase));
    // True means that a zone was found, not that a clock was attached: for a zone without a clock
    // Attach leaves the subscription empty, and OnUpdate keeps trying.
    return true;
}

// The phase handler goes with the teardown like every other one: none outlives its component.
void CES2TimeOfDayTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2TimeOfDayTrigger::OnPhase(TimeOfDayClock*, TimeOfDayEventArgs* args) {
    if (CanFire() && args && args->Phase == phase) FireNode();
}

// ---- 15: light events ----

void CES2LightEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("lightSource", lightSource);
    r.Field("kind", kind);
    r.Field("lightObject", lightObject);
    r.Field("matchObject", matchObject);
}

void CES2LightEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "lightSource", lightSource);
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "lightObject", lightObject);
}

void CES2LightEventTrigger::Resolve() {
    // Resolving by character needs the node; before there is one, the reflected source is used as
    // it is.
    if (Node) ResolveByCharacter(target_, lightSource);
    else target_ = lightSource;
}

void CES2LightEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    Resolve();
    // Game-wide listening is taken up when there is a source to compare with. The other branch
    // matters on a repeated Init, where the trigger may still be listening from the time before.
    if (target_) ListenGlobally();
    else StopListening();
}

void CES2LightEventTrigger::OnGameEvent(GameEventId id, Ref<GameObject>, GameEventArgs* args) {
    // Global listening brings notices of other ids too, so the id is tested before the arguments
    // are looked at.
    if (id != GameEventId::WorldNotice) return;
    auto* world = dynamic_cast<WorldEventArgs*>(args);
    if (!world || !CanFire()) return;
    // The source may have been destroyed since Init; it is resolved once more before the notice is
    // judged.
    if (!target_) Resolve();
    if (!target_ || world->source.get() != static_cast<Object*>(target_.get()) || world->kind != kind) return;
    // The other object counts when kind is not 0 and matchObject is on. Then lightObject must
    // exist and share a game object with it: kind 1 with matchObject on and no lightObject fires
    // for nothing, while kind 0 skips the whole test.
    if (kind != 0 && matchObject && (!lightObject || ObjectOf(world->other).get() != lightObject->gameObject().get())) return;
    FireNode();
    // The relay goes out after the node has fired. Its sender is the other object of the notice,
    // and it passes on the same args pointer, so listeners see the original notice.
    EventManager::Raise(GameEventId::TriggerRelayed, ObjectOf(world->other), args);
}

// ---- 16: attach events ----

void CES2AttachEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("attachTarget", attachTarget);
    r.Field("code", code);
    r.Field("attachedComponent", attachedComponent);
}

void CES2AttachEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "attachTarget", attachTarget);
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "attachedComponent", attachedComponent);
}

void CES2AttachEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, attachTarget);
    if (target_) ListenGlobally();
    else StopListening();
}

void CES2AttachEventTrigger::OnGameEvent(GameEventId id, Ref<GameObject>, GameEventArgs* args) {
    if (id != GameEventId::AttachPointSeized) return;
    auto* attach = dynamic_cast<IntObjectEventArgs*>(args);
    if (!attach || !CanFire()) return;
    if (attach->Value != code) return;
    // IsSet is used rather than a null test, so a component that was set and then destroyed does
    // not count as unset. In that case the second half of the condition fails as well, and the
    // trigger stays silent.
    const bool bothUnset = !attach->Object.IsSet() && !attachedComponent.IsSet();
    if (bothUnset || (attachedComponent && attach->Object.get() == static_cast<Object*>(attachedComponent.get()))) FireNode();
}

// ---- 19: screen edges ----

void CES2ScreenEdgeTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("held", held);
}

void CES2ScreenEdgeTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ListenGlobally();
}

void CES2ScreenEdgeTrigger::OnGameEvent(GameEventId id, Ref<GameObject>, GameEventArgs* args) {
    if (id != GameEventId::ScreenEdgeLockChanged) return;
    auto* edge = dynamic_cast<ScreenEdgeEventArgs*>(args);
    // The edge state is compared with held, so the one trigger serves both directions: held true
    // fires on a notice with the horizontal edge on, held false on one with it off.
    if (edge && CanFire() && edge->get_HorizontalEdge() == held) FireNode();
}

// ---- 23: dialog completed ----

void CES2DialogCompletedTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("dialogIndex", dialogIndex);
    r.Field("lineNumber", lineNumber);
}

void CES2DialogCompletedTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // The old handler has to go before manager_ is overwritten, since Detach finds the manager to
    // remove it from through that member.
    Detach();
    manager_ = GameRoot::Find<DialogManager>();
    if (!manager_) return;
    // The handler is built once and kept, so that the one removed in Detach is the one added here,
    // over repeated Inits too.
    if (!handler_) handler_ = CES2LiveHandler<DialogCompletedHandler>(this, &CES2DialogCompletedTrigger::OnDialogCompleted);
    manager_->DialogCompleted += handler_;
}

void CES2DialogCompletedTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    Detach();
}

void CES2DialogCompletedTrigger::Detach() {
    if (!manager_) return;
    // The manager may have gone with its root; remove only from the one that is there now.
    if (GameRoot::Find<DialogManager>() == manager_) manager_->DialogCompleted -= handler_;
    manager_ = nullptr;
}

void CES2DialogCompletedTrigger::OnDialogCompleted(DialogManager*, DialogEventArgs* args) {
    // lineNumber counts from 1 and LineIndex from 0: a lineNumber of 3 waits for LineIndex 2, the
    // third line of the dialog.
    if (CanFire() && args && args->DialogIndex == dialogIndex && args->LineIndex == lineNumber - 1) FireNode();
}

// ---- 25: AI flag ----

void CES2FlagEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("ai", ai);
    r.Field("value", value);
}

void CES2FlagEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "ai", ai);
}

void CES2FlagEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, ai);
    ListenGlobally();
}

void CES2FlagEventTrigger::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    if (id != GameEventId::AIStateChanged || !target_) return;
    auto* flag = dynamic_cast<AIStateEventArgs*>(args);
    // The sender is the AI's game object, not the AI component, hence the step through gameObject.
    // target_ was tested above, before this use.
    if (!flag || sender.get() != target_->gameObject().get()) return;
    // The number is reduced to a yes or no before the comparison: a Value of 5 matches value true
    // just as 1 does, and 0 matches false.
    if ((flag->get_Value() != 0) == value) FireNode();
}

// ---- 28: named timer ----

void CES2NamedTimerTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("timerName", timerName);
    r.Field("interval", interval);
}

void CES2NamedTimerTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    const Ref<CauseAndEffectSystem> system = node->GetSystem();
    // The timer is looked up by name once per Init. Without a system timer_ is null, and OnUpdate
    // then does nothing.
    timer_ = system ? system->GetNamedTimer(timerName) : nullptr;
    fireCount_ = 0;
}

void CES2NamedTimerTrigger::OnUpdate() {
    CES2TriggerBehaviour::OnUpdate();
    if (!timer_) return;
    if (!timer_->IsRunning()) {
        // A stopped timer clears the count, so that its next run fires at the first interval again
        // rather than where the last run left off.
        fireCount_ = 0;
        return;
    }
    // Fires at multiples of the interval: with 2 seconds, at 2, 4, 6 and so on. One update fires
    // at most once, so after a jump from 1 to 5 seconds this update fires for 2 and the next for
    // 4. An interval of 0 fires at each update while the timer runs.
    if (timer_->get_Elapsed() >= interval * float(fireCount_ + 1)) {
        // Counted before firing, so that a reset of the count by an Init run from within FireNode
        // is not followed by a stray increment.
        ++fireCount_;
        FireNode();
    }
}

std::string CES2NamedTimerTrigger::Describe() const {
    // The text is fetched by name through the system and not through timer_, so it follows
    // timerName as it now stands. Without a node or a system it is empty.
    const Ref<CauseAndEffectSystem> system = Node ? Node->GetSystem() : Ref<CauseAndEffectSystem>();
    return system ? system->GetNamedTimerText(timerName) : std::string();
}

// ---- 29: input direction ----

void CES2InputDirectionTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("axis", axis);
    r.Field("positive", positive);
    r.Field("character", character);
}

void CES2InputDirectionTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // The same field is both the setting and the result, so the resolved character replaces the
    // reflected one. The subscription and the sender test below rely on that.
    ResolveByCharacter(character, character);
    subscription_.Attach(character, &BasicAnimation::InputDirectionChanged,
                         CES2LiveHandler<InputDirectionHandler>(this, &CES2InputDirectionTrigger::OnDirection));
}

void CES2InputDirectionTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2InputDirectionTrigger::OnDirection(BasicAnimation* sender, InputDirectionEventArgs* args) {
    if (!CanFire() || !args || sender != character.get()) return;
    // An axis other than kHorizontal is taken as vertical; there is no value that accepts both.
    const bool horizontal = axis == kHorizontal;
    if (args->IsHorizontal == horizontal && args->IsPositive == positive) FireNode();
}

// ---- 31: character switch ----

void CES2CharacterSwitchTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("onlyNodeCharacter", onlyNodeCharacter);
}

void CES2CharacterSwitchTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ListenGlobally();
}

void CES2CharacterSwitchTrigger::OnGameEvent(GameEventId id, Ref<GameObject>, GameEventArgs*) {
    if (id != GameEventId::GirlBecameActive && id != GameEventId::FoxBecameActive) return;
    if (!CanFire()) return;
    // Id 1 goes with the girl and 2 with the fox. With onlyNodeCharacter set, a node with id 0
    // therefore fires on neither switch; without it, both switches fire.
    if (onlyNodeCharacter && Node->CharacterId != (id == GameEventId::GirlBecameActive ? 1 : 2)) return;
    FireNode();
}

// ---- 34: wind strength ----

void CES2WindStrengthTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("threshold", threshold);
    r.Field("rising", rising);
}

void CES2WindStrengthTrigger::OnUpdate() {
    CES2TriggerBehaviour::OnUpdate();
    if (!Node || Node->IsCompletedOrDelaying()) return;  // the previous strength stays frozen
    // The sign is dropped, so wind of -0.8 counts the same as 0.8 and the threshold applies to
    // both directions.
    const float current = std::fabs(WindManager::GetWindStrength());
    // The previous strength must lie strictly on the far side, and reaching the threshold is
    // enough. Rising with threshold 0.5: 0.4 to 0.5 fires, 0.5 to 0.7 does not, as that crossing
    // is already over. Falling works in mirror image: 0.6 to 0.5 fires.
    const bool crossed = rising ? previousStrength_ < threshold && threshold <= current
                                : previousStrength_ > threshold && threshold >= current;
    // Stored before firing and even when nothing was crossed; otherwise a single crossing would be
    // found again at the next update.
    previousStrength_ = current;
    if (crossed) FireNode();
}

std::string CES2WindStrengthTrigger::Describe() const { return FormatFloat(std::fabs(WindManager::GetWindStrength()), "F2"); }

// ---- 36: any game event ----

void CES2GameEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("eventId", eventId);
}

void CES2GameEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ListenGlobally();
}

void CES2GameEventTrigger::OnGameEvent(GameEventId id, Ref<GameObject>, GameEventArgs*) {
    // The sender and the arguments are not looked at, so the event fires the node whoever raised
    // it.
    if (int(id) == eventId && CanFire()) FireNode();
}

// ---- 37: thrown item ----

void CES2ItemEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("thrower", thrower);
    r.Field("hitTarget", hitTarget);
    r.Field("hitTargetCharacter", hitTargetCharacter);
    r.Field("item", item);
    r.Field("kind", kind);
    r.Field("destroyItem", destroyItem);
    r.Field("destroyDelay", destroyDelay);
}

void CES2ItemEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "thrower", thrower);
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "hitTarget", hitTarget);
    CES2CollectObject(node, list, CES2NodeKind::Trigger, "item", item);
}

void CES2ItemEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    const Ref<GameObject> throwing = NodeCharacter();
    // A node with a character id takes that character as the thrower; with id 0, or when the
    // character is not found, the reflected thrower stands.
    resolvedThrower_ = node->CharacterId != 0 && throwing ? throwing->transform() : thrower;
    const Ref<GameObject> hit = hitTargetCharacter != 0 ? CharacterLookup::GetCharacter(hitTargetCharacter) : Ref<GameObject>();
    // The hit target follows its own index, apart from the node's character, with the same
    // fallback to the reflected transform.
    resolvedHitTarget_ = hit ? hit->transform() : hitTarget;
    ListenFor(GameEventId::ProjectileSettled);
}

void CES2ItemEventTrigger::OnGameEvent(GameEventId, Ref<GameObject>, GameEventArgs* args) {
    if (!CanFire()) return;
    auto* pickup = dynamic_cast<ProjectileEventArgs*>(args);
    if (!pickup || pickup->kind != kind) return;
    // The three filters here are optional: one that is empty lets the event through. The owner is
    // matched by game object, so the event may name a component of the thrower.
    if (resolvedThrower_ && !IsTransform(pickup->owner, resolvedThrower_)) return;
    // The hit transform itself is compared, with no step through the game object. An event that
    // hit nothing fails as soon as a hit target is wanted.
    if (resolvedHitTarget_ && !(pickup->hit && pickup->hit.get() == resolvedHitTarget_.get())) return;
    if (item && ObjectOf(pickup->source).get() != item.get()) return;
    FireNode();
    // Looked up after firing, because what the node sets off may already have destroyed the item;
    // the reference is then empty and the removal is skipped.
    const Ref<GameObject> thrown = ObjectOf(pickup->source);
    if (!destroyItem || !thrown) return;
    // A positive delay, 1.5 say, leaves the removal to a DestroyAfterTime component added to the
    // item. Zero or a negative delay destroys it straight away.
    if (destroyDelay > 0.0f) thrown->AddComponent<DestroyAfterTime>()->lifetime = destroyDelay;
    else Object::Destroy(thrown);
}

// ---- 38: button press ----

void CES2ButtonPressTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("loadFirstLevel", loadFirstLevel);
    r.Method("Press", &CES2ButtonPressTrigger::Press);
}

void CES2ButtonPressTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    Detach();
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    // Without a HUD element there is no button to listen to. OnUpdate looks the interface up
    // afresh, so presses of a key or pad button are still polled.
    if (!ui || !ui->HudElement()) return;
    if (!clickHandler_) clickHandler_ = CES2LiveHandler<Delegate<void()>>(this, &CES2ButtonPressTrigger::Press);
    clickSource_ = ui->HudElement();
    clickSource_->onClick().AddListener(clickHandler_);
}

void CES2ButtonPressTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    Detach();
}

void CES2ButtonPressTrigger::Detach() {
    // The button may have been destroyed along with its interface; get() is then null and there is
    // no listener left to remove.
    if (Button* b = clickSource_.get()) b->onClick().RemoveListener(clickHandler_);
    clickSource_ = {};
}

void CES2ButtonPressTrigger::OnUpdate() {
    CES2TriggerBehaviour::OnUpdate();
    // The prompt is polled while the node is neither completed nor delaying. A paused game or a
    // busy interface, tested below, holds the input back as well.
    if (!Node || Node->IsCompletedOrDelaying()) return;
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    if (!ui) return;
    if (Singleton<GameManager>::get_HasInstance() && Singleton<GameManager>::get_Instance()->IsPaused()) return;
    if (ui->IsBusy()) return;
    InputController* controller = InputWrapper::GetCurrentController();
    auto anyDown = [controller](std::initializer_list<InputAction> buttons) {
        // There may be no current controller; the lambda then answers false, which leaves the
        // named buttons as the way in.
        if (!controller) return false;
        for (const InputAction b : buttons)
            if (controller->GetButtonDown(b)) return true;
        return false;
    };
    // While the prompt is hidden, a press brings it up and the update ends there, so the same
    // press cannot confirm it as well. Four actions may show the prompt; of these just Action
    // confirms it.
    if (!ui->IsHudShowing()) {
        if (InputWrapper::GetButtonDownIfEnabled(kShowButtonName, false) ||
            anyDown({InputAction::Jump, InputAction::Action, InputAction::Interact, InputAction::Special}))
            ui->ShowHudElement();
        return;
    }
    // With touch input the polling stops here, and confirming is left to the click listener set up
    // in Init.
    if (dynamic_cast<TouchInputController*>(controller)) return;
    if (InputWrapper::GetButtonDownIfEnabled(kConfirmButtonName, false) || anyDown({InputAction::Action})) Press();
}

// Three ways lead here: the click listener, the polling in OnUpdate and the reflected method. The
// conditions are therefore tested again here and not left to the callers. The node must have fired
// and be neither completed nor delaying.
void CES2ButtonPressTrigger::Press() {
    // No running test: the prompt may be confirmed while its system is paused.
    if (!Node || !Node->get_Fired() || Node->IsCompletedOrDelaying()) return;
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    // A press that comes within kGuardSeconds on the HUD timer is ignored, so one made just as the
    // timer started does not confirm the prompt.
    if (!ui || ui->HudTimerElapsed() < kGuardSeconds) return;
    FireNode();
    if (Singleton<GameManager>::get_HasInstance()) Singleton<GameManager>::get_Instance()->set_OverlayShown(false);
    ui->HideHudElement();
    // One or the other: loading the first level starts no brief pause. The pause runs as a
    // coroutine of the GameManager and not of this trigger, and is left out when there is no
    // manager.
    if (loadFirstLevel) ZoneManager::LoadFirstLevel();
    else if (Singleton<GameManager>::get_HasInstance())
        Singleton<GameManager>::get_Instance()->StartCoroutine(BriefPauseRoutine::Create());
}

// ---- 12: spawn ----

void CES2SpawnEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("source", source);
}

void CES2SpawnEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "source", source);
}

void CES2SpawnEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ListenFor(GameEventId::ObjectSpawned);
}

void CES2SpawnEventTrigger::OnGameEvent(GameEventId, Ref<GameObject>, GameEventArgs* args) {
    if (!CanFire()) return;
    auto* spawn = dynamic_cast<SpawnEventArgs*>(args);
    // The IsSet test keeps an event without a source from matching an unset field, as both
    // pointers would be null. The cast brings the two to the same base type for the comparison.
    if (spawn && spawn->Source.IsSet() && spawn->Source.get() == static_cast<Component*>(source.get())) FireNode();
}

// ---- 17: quest completed ----

void CES2QuestCompletedTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("questName", questName);
}

void CES2QuestCompletedTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // Drops the subscription on the previous log while log_ still points to it. If there is no
    // quest log now, the trigger stays unsubscribed until another Init.
    Detach();
    if (!QuestLog::get_HasInstance()) return;
    log_ = QuestLog::get_Instance();
    // Kept across Inits, so that Detach removes the same handler that was added.
    if (!handler_) handler_ = CES2LiveHandler<QuestCompletedHandler>(this, &CES2QuestCompletedTrigger::OnQuestCompleted);
    log_->QuestCompleted += handler_;
}

void CES2QuestCompletedTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    Detach();
}

void CES2QuestCompletedTrigger::Detach() {
    if (!log_) return;
    // The log may have been made anew since; remove only from the one that is there now.
    if (QuestLog::get_HasInstance() && QuestLog::get_Instance() == log_) log_->QuestCompleted -= handler_;
    log_ = nullptr;
}

void CES2QuestCompletedTrigger::OnQuestCompleted(QuestCompletionArgs* args) {
    // Quests are told apart by name alone, and the match is exact.
    if (CanFire() && args && args->QuestName == questName) FireNode();
}

// ---- 24: state on an attached body ----

void CES2AttachedBodyStateTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("character", character);
    r.Field("body", body);
    r.Field("code", code);
}

void CES2AttachedBodyStateTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "character", character);
}

void CES2AttachedBodyStateTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, character);
    ListenGlobally();
}

void CES2AttachedBodyStateTrigger::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    if (id != GameEventId::CharacterLanded || !target_) return;
    // The landing is reported by the character's game object, so target_ is compared through its
    // own.
    if (sender.get() != target_->gameObject().get()) return;
    auto* state = dynamic_cast<CharacterGameEventArgs*>(args);
    if (!state) return;
    // The body as a transform, its game object or a component of it: the same body.
    if (body.IsSet() && !(body && ObjectOf(state->Target).get() == ObjectOf(body).get())) return;
    // Code 0 accepts a landing with whichever value; a code of 4 accepts Value 4 and nothing else.
    if (code != 0 && state->Value != code) return;
    FireNode();
}

// ---- 26: timeline entry ----

void CES2TimelineEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("timeline", timeline);
    r.Field("entryName", entryName);
}

void CES2TimelineEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "timeline", timeline);
}

void CES2TimelineEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // The timeline is used as it was set, with no lookup by character. The handler compares the
    // sender with the field again, so replacing the timeline without a new Init silences the
    // trigger.
    subscription_.Attach(timeline, &CinematicTimelineObject::TimelineEvent,
                         CES2LiveHandler<CinematicTimelineObjectHandler>(this, &CES2TimelineEventTrigger::OnEntry));
}

void CES2TimelineEventTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2TimelineEventTrigger::OnEntry(CinematicTimelineObject* sender, CinematicTimelineEventArgs* args) {
    if (CanFire() && args && sender == timeline.get() && args->Name == entryName) FireNode();
}

// ---- 39: push volume ----

void CES2PushVolumeEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("pushVolume", pushVolume);
    r.Field("code", code);
}

void CES2PushVolumeEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "pushVolume", pushVolume);
}

void CES2PushVolumeEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ListenFor(GameEventId::RigidbodyPushed);
}

void CES2PushVolumeEventTrigger::OnGameEvent(GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
    auto* push = dynamic_cast<RigidbodyPushEventArgs*>(args);
    // The volume may be unset or destroyed, and it has to exist before its game object is asked
    // for below.
    if (!push || !pushVolume) return;
    // The volume's own object must be the sender, and the kind must equal the code exactly: here 0
    // is a kind like the others, not a wildcard as in the attached body trigger.
    if (sender.get() == pushVolume->gameObject().get() && push->Kind == code) FireNode();
}

}  // namespace game

namespace game {
namespace {
// Registers the triggers above during static initialisation; the variable is there to have an
// initialiser that runs. A class added to this source needs its place in the list, since the
// registration goes by these template arguments.
const bool registered =
    CES2RegisterClasses<CES2CheckpointTrigger, CES2LiftCarryEventTrigger, CES2TimeOfDayTrigger, CES2LightEventTrigger,
                     CES2AttachEventTrigger, CES2ScreenEdgeTrigger, CES2DialogCompletedTrigger, CES2FlagEventTrigger,
                     CES2NamedTimerTrigger, CES2InputDirectionTrigger, CES2CharacterSwitchTrigger, CES2WindStrengthTrigger,
                     CES2GameEventTrigger, CES2ItemEventTrigger, CES2ButtonPressTrigger, CES2SpawnEventTrigger,
                     CES2QuestCompletedTrigger, CES2AttachedBodyStateTrigger, CES2TimelineEventTrigger,
                     CES2PushVolumeEventTrigger>(CES2Family::Trigger);
}  // namespace
}  // namespace game
