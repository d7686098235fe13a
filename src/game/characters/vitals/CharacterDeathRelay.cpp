/*
 * Carries a character's death, or its partner's, to the systems that react to it. Kill and
 * DieTogether apply the damage first, then send the death message and, if the damage record allows
 * it, spawn a body; Kill also raises the death event, while DieTogether turns the camera. The
 * remaining methods answer questions about the controller's state or pass control between the
 * players. Since these calls can destroy the character, the methods hold a Ref to themselves or
 * recheck the controller between steps.
 */
#include "game/characters/vitals/CharacterDeathRelay.h"

#include "engine/animation/AnimationEvent.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/VelocityTracker.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/presentation/camera/CameraTargetSwitcher.h"

namespace game {

namespace {

// The impulse kinds of a record (its int after the six flags).
constexpr int kPushAlongSourceVelocity = 1;
constexpr int kPushAwayFromSource = 2;

}  // namespace

void CharacterDeathRelay::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("SwitchAwayIfAllowed", &CharacterDeathRelay::SwitchAwayIfAllowed);
    r.Method("HandToSecondPlayer", &CharacterDeathRelay::HandToSecondPlayer);
    r.Method("ReturnToFirstPlayer", &CharacterDeathRelay::ReturnToFirstPlayer);
    r.Method("SpawnBodyAtRest", &CharacterDeathRelay::SpawnBodyAtRest);
}

// Kill and DieTogether call health directly, so a PlayerHealth on the same object is a
// precondition. The controller is optional and tested at each use.
void CharacterDeathRelay::Awake() {
    controller = GetComponent<CharacterAnimBase>();
    health = GetComponent<PlayerHealth>();
}

// A true result also guarantees a damage record, which Kill relies on when it dereferences damage
// for the impulse.
bool CharacterDeathRelay::LeavesBody(const std::shared_ptr<const DamageInfo>& damage) const {
    return damage && damage->FlagB && !IsMotorOverridden();
}

void CharacterDeathRelay::Kill(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage) {
    // Everything below may run game code that destroys the character: each step checks first.
    const Ref<CharacterDeathRelay> self(this);
    // Taken before the damage is applied, because the event below is raised with it even if
    // OnDamaged has destroyed this relay.
    const Ref<GameObject> character = gameObject();
    health->OnDamaged(source, damage);
    DeathEventArgs args(damage);
    EventManager::Raise(GameEventId::CharacterDied, character, &args);
    if (!self) return;
    SendDeathMessage(character, damage);
    if (!self || !LeavesBody(damage)) return;
    EventManager::Raise(GameEventId::BodyLeft);
    if (!self) return;
    // Computed only after the last check of self, as it reads this character's own position.
    const BodyImpulse push = GetBodyImpulse(*damage, source, transform()->position());
    SpawnBody(push.force, push.direction);
}

BodyImpulse CharacterDeathRelay::GetBodyImpulse(const DamageInfo& damage, const Ref<GameObject>& source,
                                                const Vector3& ownPosition) {
    // A push that needs the source is no push once the source is gone (a hit from the console
    // has none), instead of a fault in the middle of a death.
    switch (damage.IntD) {
        case kPushAlongSourceVelocity:
            if (const Ref<VelocityTracker> tracker = source ? source->GetComponent<VelocityTracker>() : Ref<VelocityTracker>())
                return {damage.LastFloat, tracker->get_Velocity().normalized()};
            break;
        case kPushAwayFromSource:
            // Points from the source to the character: with the source at (2, 0, 0) and the
            // character at (5, 0, 4) the difference is (3, 0, 4), its length 5 and the direction
            // (0.6, 0, 0.8). LastFloat alone sets the strength, whatever the distance.
            if (source) return {damage.LastFloat, (ownPosition - source->transform()->position()).normalized()};
            break;
        // Any other kind, 0 included, ends in the default BodyImpulse below.
        default: break;
    }
    return {};
}

// Differs from Kill in three ways: CharacterDied is not raised here, the body gets no push from
// the damage record, and the camera is turned at the end. The camera turns whether or not a body
// was left.
void CharacterDeathRelay::DieTogether(const Ref<GameObject>& source, const Ref<GameObject>& other,
                                      const std::shared_ptr<const DamageInfo>& damage) {
    const Ref<CharacterDeathRelay> self(this);
    health->OnDamaged(source, damage);
    SendDeathMessage(gameObject(), damage);
    if (!self) return;
    if (LeavesBody(damage)) {
        EventManager::Raise(GameEventId::BodyLeft);
        if (!self) return;
        SpawnBodyAtRest();
        if (!self) return;
    }
    TurnCamera(other, damage, true);
    if (!other) DebugLog::Log(name() + " died together with a partner that is gone");
}

// The surviving side of a death. The camera turns even without a damage record, but the
// controller's action bool is set only when there is a record with a nonzero IntC.
void CharacterDeathRelay::OtherCharacterReacts(const Ref<GameObject>& /*ignored*/, const Ref<GameObject>& other,
                                               const std::shared_ptr<const DamageInfo>& damage) {
    if (!other) return;
    const Ref<CharacterDeathRelay> self(this);
    TurnCamera(other, damage, false);
    if (!self || !damage || damage->IntC == 0 || !controller) return;
    controller->SetActionBool(true);
}

// The switcher is looked up on the active avatar, not on this character. Having no active avatar
// is accepted silently, while an avatar without a switcher is reported as a setup fault; in both
// cases the camera stays as it is.
void CharacterDeathRelay::TurnCamera(const Ref<GameObject>& other, const std::shared_ptr<const DamageInfo>& damage,
                                     bool together) {
    const PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<GameObject> avatar = avatars != nullptr ? avatars->ActiveAvatar() : Ref<GameObject>();
    const Ref<CameraTargetSwitcher> switcher = avatar ? avatar->GetComponent<CameraTargetSwitcher>() : Ref<CameraTargetSwitcher>();
    if (!switcher) {
        if (avatar) SetupFault::Report(*avatar, "the active avatar has no CameraTargetSwitcher");
        return;
    }
    switcher->Begin(other, gameObject(), damage, together);
}

void CharacterDeathRelay::SendDeathMessage(const Ref<GameObject>& character, const std::shared_ptr<const DamageInfo>& damage) {
    if (!character) return;
    AnimationEvent e;
    e.functionName = kDeathMessage;
    // The condition groups as (damage && Type matches), so a death without a record gets the
    // ordinary event name.
    e.stringParameter = damage && damage->Type == kSpecialDeathType ? kSpecialDeathEventName : kDeathEventName;
    e.parameter = AnimationEventParameter::String;
    // A character with nothing listening for the message is allowed and raises no error.
    e.messageOptions = SendMessageOptions::DontRequireReceiver;
    animation::SendEvent(*character, e);
}

void CharacterDeathRelay::SpawnBody(float force, const Vector3& direction) {
    if (controller) controller->SpawnReplacementBody(force, direction);
}

// These queries answer false when there is no controller, so false can also mean that the state is
// unknown.
bool CharacterDeathRelay::IsOnLedge() const { return controller && controller->isOnLedge; }
bool CharacterDeathRelay::IsFastHangFollow() const { return controller && controller->FastHangFollow; }
bool CharacterDeathRelay::IsInStayZone() const { return controller && controller->inStayZone; }
bool CharacterDeathRelay::IsMotorOverridden() const { return controller && controller->get_IsMotorOverridden(); }
bool CharacterDeathRelay::IsUnderwater() const { return controller && controller->IsUnderwater(); }
// The motor test comes first and is false without a controller, so a missing controller does not
// count as above water.
bool CharacterDeathRelay::IsOverriddenAboveWater() const { return IsMotorOverridden() && !IsUnderwater(); }

void CharacterDeathRelay::SwitchAwayIfAllowed() {
    if (!controller || !CharacterLinks::ControllerAllowsSwitch(gameObject(), 0)) return;
    // Uses only a manager that already exists; without one the request is dropped.
    if (GameManager* manager = GameManager::get_ExistingInstance()) manager->SwitchCharacter(false);
}

void CharacterDeathRelay::HandToSecondPlayer() {
    if (!controller) return;
    // What the character lookup does when it releases a character to its companion role.
    controller->SetInputSource(2);
    // The controller is tested again before each call, because the call before it may have
    // destroyed it.
    if (controller) controller->OnControlReleased(1);
    if (controller) controller->CancelInteraction();
}

// The counterpart of HandToSecondPlayer: input source 1 instead of 2, and the interaction input is
// reset rather than the interaction cancelled.
void CharacterDeathRelay::ReturnToFirstPlayer() {
    if (!controller) return;
    controller->SetInputSource(1);
    if (controller) controller->ResetInteractionInput();
}

}  // namespace game
