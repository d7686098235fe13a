/*
 * Ties graph nodes to the components that do their work. Init stores the node and refuses null,
 * while later calls largely accept a component that is not linked yet and then do nothing or
 * return an empty result. An effect receives its progress through a callback held by the node, a
 * condition hands its answer to the node, and a trigger listens on the event bus and fires its
 * node. A trigger keeps at most one bus registration, recorded in listening_, which teardown and
 * destruction both release.
 */
#include "game/ces/CES2Behaviour.h"

#include "engine/math/Format.h"
#include "engine/object/Exception.h"
#include "game/ces/CES2Condition.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2Trigger.h"
#include "game/ces/CES2Value.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

namespace {
template <class N>
N* RequireNode(N* node) {
    if (!node) throw ArgumentNullException("A node component needs its node");
    return node;
}
}  // namespace

void CES2Behaviour::CollectReferences(CES2Object*, std::vector<CES2TargetRef>&) {}

std::string CES2Behaviour::JoinMenuPath(CES2Category category, const std::string& typeName) {
    return CES2Object::GetCategoryName(static_cast<int>(category)) + kMenuSeparator + typeName;
}

// ---- Effects ----

void CES2EffectBehaviour::Reflect(Reflector& r) {
    CES2Behaviour::Reflect(r);
    r.Field("ProgressValue", ProgressValue);
    r.Field("HasProgressLink", HasProgressLink);
}

void CES2EffectBehaviour::Init(CES2Effect* node) {
    Node = RequireNode(node);
    // CES2Effect::Begin and set_Fired test this flag and call Init only while it is false, so an
    // override has to reach this method or set the flag itself, or it will be initialised again.
    node->ComponentInitialised = true;
    // Worked out afresh because Begin can run again on the same component with other links. A link
    // added after Init goes unnoticed until the next Init.
    HasProgressLink = false;
    for (const CES2ValueLink& link : node->ValueLinks) {
        if (link.ParameterName == kProgressName) {
            HasProgressLink = true;
            break;
        }
    }
}

void CES2EffectBehaviour::RegisterProgressCallback() {
    if (!Node) return;
    // ResetCallbacks empties the list before the component registers, so registrations do not pile
    // up. DispatchValues stops at the first callback with a matching name, so a second Progress
    // entry would not be called.
    Node->Callbacks.push_back({kProgressName, CES2CallbackHandler::Bind(this, &CES2EffectBehaviour::OnProgressValue)});
}

void CES2EffectBehaviour::OnProgressValue(float value, CES2ValueOperation operation) {
    // ApplyValueMapped acts on Set and Approach alone: from 0.2, a Set of 0.7 gives 0.7, while an
    // Add of 0.7 leaves 0.2.
    Node->ApplyValueMapped(ProgressValue, operation, value);
}

bool CES2EffectBehaviour::ShowsChance() const {
    return Node && (Node->Chance < 1.0f || Node->RandomChanceCondition.IsSet());
}

// Searches the node's inputs instead of RandomChanceCondition, which Begin clears, so it can
// answer before the condition has marked this effect.
bool CES2EffectBehaviour::HasRandomSource() const {
    if (!Node) return false;
    if (Node->Chance < 1.0f) return true;
    if (!Node->System) return false;
    for (int id : Node->InputIds) {
        const CES2Object* input = Node->System->FindNodeById(id);
        if (input && input->GetNodeKind() == CES2NodeKind::Condition &&
            static_cast<const CES2Condition*>(input)->ConditionType == CES2Condition::kRandomChanceType)
            return true;
    }
    return false;
}

std::string CES2EffectBehaviour::ChanceText(bool playing) const { return Node ? Node->GetChanceText(playing) : std::string(); }

// ---- Conditions, triggers, values ----

void CES2ConditionBehaviour::Init(CES2Condition* node) { Node = RequireNode(node); }

void CES2ConditionBehaviour::Report(bool state) {
    // During EvaluateComponent the node only stores this answer; outside it, SetState applies it
    // at once.
    if (Node) Node->SetState(state);
}

Ref<GameObject> CES2ConditionBehaviour::NodeCharacter() const {
    return Node && Node->CharacterId != 0 ? CharacterLookup::GetCharacter(Node->CharacterId) : Ref<GameObject>();
}

CES2CompareOp CES2ConditionBehaviour::NodeCompareOp() const { return Node ? Node->compareOp : CES2CompareOp::Equal; }

void CES2TriggerBehaviour::Init(CES2Trigger* node) { Node = RequireNode(node); }

void CES2TriggerBehaviour::OnTeardown() {
    CES2Behaviour::OnTeardown();
    StopListening();
}

void CES2TriggerBehaviour::OnDestroy() {
    // Covers a component destroyed without a teardown. After a teardown listening_ is already
    // kNotListening and the call does nothing.
    StopListening();
    CES2Behaviour::OnDestroy();
}

void CES2TriggerBehaviour::ListenGlobally() {
    StopListening();
    EventManager* bus = GameRoot::Find<EventManager>();
    if (!bus) return;
    bus->AddGlobalListener(GameEventHandler::Bind(this, &CES2TriggerBehaviour::OnBusEvent), EventManager::kGlobalListenerMode);
    listening_ = kGlobal;
}

void CES2TriggerBehaviour::ListenFor(GameEventId eventId) {
    StopListening();
    EventManager* bus = GameRoot::Find<EventManager>();
    if (!bus) return;
    bus->AddListener(GameEventHandler::Bind(this, &CES2TriggerBehaviour::OnBusEvent), eventId);
    listening_ = static_cast<int>(eventId);
}

void CES2TriggerBehaviour::StopListening() {
    if (listening_ == kNotListening) return;
    const int was = listening_;
    // Cleared before the bus is looked up, so the trigger counts as not listening even when no bus
    // is left.
    listening_ = kNotListening;
    // Teardowns run while scenes unload too: never make a game root just to leave it.
    EventManager* bus = GameRoot::Find<EventManager>();
    if (!bus) return;
    const GameEventHandler handler = GameEventHandler::Bind(this, &CES2TriggerBehaviour::OnBusEvent);
    if (was == kGlobal) bus->RemoveGlobalListener(handler);
    else bus->RemoveListener(handler, GameEventId(was));
}

bool CES2TriggerBehaviour::CanFire() const {
    return Node && Node->System && Node->IsSystemRunning() && Node->get_Fired();
}

Ref<GameObject> CES2TriggerBehaviour::NodeCharacter() const {
    return Node && Node->CharacterId != 0 ? CharacterLookup::GetCharacter(Node->CharacterId) : Ref<GameObject>();
}

const CES2Object* CES2TriggerBehaviour::NodeObject() const { return Node; }

bool CES2TriggerBehaviour::HasCharacterIndex() const { return Node && Node->CharacterId != 0; }

void CES2TriggerBehaviour::FireNode() {
    if (Node) Node->Fire(true);
}

void CES2ValueBehaviour::Init(CES2Value* node) {
    Node = RequireNode(node);
    node->ComponentInitialised = true;
}

// Shows the node's transformed value, not the raw one from this component's GetValue.
std::string CES2ValueBehaviour::ValueText() const { return Node ? FormatFloat(Node->GetValue(), "F3") : std::string(); }

}  // namespace game
