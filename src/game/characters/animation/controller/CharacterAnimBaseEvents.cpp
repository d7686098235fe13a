// CharacterAnimBase: the character events it raises itself, the bus listener's reactions and
// the AI-state flag on the bus, and the bus events that step onto and off traversal segments.
#include "engine/object/Transform.h"
#include "game/ai/AIStateEventArgs.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/level/water/TraversalSegment.h"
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

// ---- the bus -----------------------------------------------------------------------------

void CharacterAnimBase::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    switch (id) {
        case GameEventId::EnduranceLow:
            // The endurance both characters share ran low: a swimming character goes under.
            if (IsMotorOverridden) {
                SetBool(kDiveParameter, true);
                SetBool(kSinkParameter, true);
            }
            break;
        case GameEventId::TriggerSender: OnEventSenderObject(sender); break;
        case GameEventId::PlatformEntered:
        case GameEventId::PlatformExited: {
            // Every character hears these; only the one that entered or left takes them.
            if (!sender || !sender.SameHandle(gameObject())) break;
            if (dynamic_cast<TraversalEventArgs*>(args) == nullptr) break;
            const Ref<TraversalSegment> segment = SegmentOf(args);
            if (id == GameEventId::PlatformEntered) EnterTraversal(segment);
            else ExitTraversal(segment);
            break;
        }
        default: break;
    }
}

void CharacterAnimBase::OnEventSenderObject(Ref<GameObject> sender) {
    // A level object that takes its platforms along lets the character go. The ledge release
    // joins with the ledges.
    ground_.ReleaseFromPlatformsOf(sender);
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
    AIStateEventArgs args(value ? 1 : 0);
    EventManager::Raise(GameEventId::AIStateChanged, gameObject(), &args);
}

void CharacterAnimBase::RaiseAIStateFlag() {
    if (!water_.swimEnabled || !IsMotorOverridden || aiStateFlag) return;
    SetBool(kAIStateParameter, true);
    SetAIStateFlag(true);
}

}  // namespace game
