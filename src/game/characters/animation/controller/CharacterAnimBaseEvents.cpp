// CharacterAnimBase: the character events it raises itself, the bus listener's reactions and
// the AI-state flag on the bus, and stepping onto and off traversal segments.
#include "engine/object/Transform.h"
#include "game/ai/AIStateEventArgs.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/state/ZoneActivity.h"
#include "game/triggers/TraversalEventArgs.h"

namespace game {

// ---- events it raises --------------------------------------------------------------------

void CharacterAnimBase::SetHoldingObject(bool holding) {
    isHoldingObject = holding;
    if (!holding) heldObject = nullptr;
    RaiseCharacterEvent(HoldingChanged, this,
                        [&] { return BehaviorFlagEventArgs(Ref<GameObject>(), static_cast<bool>(heldObject), holding); });
}

void CharacterAnimBase::DetachFromPlatform() {
    const Ref<CharacterAnimBase> alive(this);
    RaiseCharacterEvent(PlatformChanged, static_cast<AutoparentCharacter*>(nullptr),
                        [&] { return AutoparentEventArgs(Ref<Object>(transform()), 0); });
    if (!alive) return;
    if (motor) motor->RestoreParent();
    CurrentPlatform = nullptr;
}

// ---- the bus -----------------------------------------------------------------------------

void CharacterAnimBase::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    switch (static_cast<int>(id)) {
        case kEnduranceLowEvent:
            // The endurance both characters share ran low: a swimming character goes under.
            if (IsMotorOverridden) {
                SetBool(kDiveParameter, true);
                SetBool(kSinkParameter, true);
            }
            break;
        case kSenderObjectEvent: OnEventSenderObject(sender); break;
        case TraversalEventArgs::kEnterEvent:
        case TraversalEventArgs::kExitEvent: {
            // Every character hears these; only the one that entered or left takes them.
            if (!sender || !sender.SameHandle(gameObject())) break;
            if (dynamic_cast<TraversalEventArgs*>(args) == nullptr) break;
            const Ref<TraversalSegment> segment = SegmentOf(args);
            if (static_cast<int>(id) == TraversalEventArgs::kEnterEvent) EnterTraversal(segment);
            else ExitTraversal(segment);
            break;
        }
        default: break;
    }
}

void CharacterAnimBase::OnEventSenderObject(Ref<GameObject> sender) {
    // A level object that takes its platforms along: inside its hierarchy the character goes
    // back to its own parent; outside it, each of its platforms in the loaded zone lets the
    // character go if it holds it. The ledge release joins with the ledges.
    if (!CurrentPlatform || !sender) return;
    if (transform()->IsChildOf(sender->transform())) {
        if (motor) motor->RestoreParent();
        CurrentPlatform = nullptr;
        return;
    }
    const Ref<CharacterAnimBase> alive(this);
    ZoneActivity::ForEachInZone<AutoparentCharacter>(sender, [&](const Ref<AutoparentCharacter>& platform) {
        if (alive) ReleasePlatformIfChild(platform);
    });
}

Ref<TraversalSegment> CharacterAnimBase::SegmentOf(GameEventArgs* args) {
    const auto* traversal = dynamic_cast<TraversalEventArgs*>(args);
    if (traversal == nullptr || !traversal->Payload) return Ref<TraversalSegment>();
    if (Ref<TraversalSegment> segment = traversal->Payload.As<TraversalSegment>()) return segment;
    if (const Ref<GameObject> holder = traversal->Payload.As<GameObject>()) return holder->GetComponent<TraversalSegment>();
    if (const Ref<Component> part = traversal->Payload.As<Component>()) return part->GetComponent<TraversalSegment>();
    return Ref<TraversalSegment>();
}

void CharacterAnimBase::SetAIStateFlag(bool value) {
    aiStateFlag = value;
    EventManager* bus = GameRoot::get_HasInstance() ? EventManager::Get() : nullptr;
    if (bus == nullptr) return;
    AIStateEventArgs args(value ? 1 : 0);
    bus->Dispatch(GameEventId(kAIStateEvent), gameObject(), &args);
}

void CharacterAnimBase::RaiseAIStateFlag() {
    if (!water_.swimEnabled || !IsMotorOverridden || aiStateFlag) return;
    SetBool(kAIStateParameter, true);
    SetAIStateFlag(true);
}

// ---- traversal segments ------------------------------------------------------------------

void CharacterAnimBase::EnterTraversal(const Ref<TraversalSegment>& segment) {
    if (!traversalEnabled) return;
    CurrentTraversal = segment;
    if (segment) segment->AddLoad(traversalLoad);
    SetBool(kTraversalParameter, true);
}

void CharacterAnimBase::ExitTraversal(const Ref<TraversalSegment>& /*segment*/) {
    if (!traversalEnabled) return;
    // The load came off the segment it was put on, whichever volume reports the exit.
    if (CurrentTraversal) CurrentTraversal->RemoveLoad(traversalLoad);
    CurrentTraversal = nullptr;
    SetBool(kTraversalParameter, false);
}

}  // namespace game
