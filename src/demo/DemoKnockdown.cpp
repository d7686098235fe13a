/*
 * Turns death events into a lying capsule and the health pool's recovery into a standing one.
 * Start subscribes to the event bus, OnGameEvent picks the events that count and calls LieDown,
 * and Update watches the pool until StandUp is due. The flags down_ and poolWasDown_ carry the
 * state between them.
 */
#include "demo/DemoKnockdown.h"

#include "engine/physics/Collider.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterDeathRelay.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

namespace {
// The capsule's axis along the character's facing (its local z).
constexpr int kAlongFacing = 2;
constexpr int kUpright = 1;
}  // namespace

void DemoKnockdown::Start() {
    EventManager* bus = GameRoot::Find<EventManager>();
    if (bus == nullptr) return;
    // The handler tests its Ref first, so an event that comes after this component is gone does
    // nothing.
    listener_ = GameEventHandler::Handler([self = Ref<DemoKnockdown>(this)](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
        if (self) self->OnGameEvent(id, sender, args);
    });
    bus->AddGlobalListener(listener_, EventManager::kGlobalListenerMode);
    listening_ = true;
}

void DemoKnockdown::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    if (GameRoot::get_HasInstance())
        if (EventManager* bus = GameRoot::Find<EventManager>()) bus->RemoveGlobalListener(listener_);
}

void DemoKnockdown::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    // A death counts only if this object sent it with DeathEventArgs; EnduranceLow counts whoever
    // sent it.
    const bool mine = id == GameEventId::CharacterDied && sender.SameHandle(gameObject()) &&
                      dynamic_cast<DeathEventArgs*>(args) != nullptr;
    if (mine || id == GameEventId::EnduranceLow) LieDown();
}

void DemoKnockdown::Update() {
    if (!down_) return;
    // The pool goes down the update after the death it found, and is alive again after the
    // respawn: the character stands once it has seen both.
    const Ref<HealthPool> pool = CharacterLookup::GetHealthPool();
    // Merely seeing a live pool is not enough, as it may not have gone down yet. With no pool at
    // all the character stands up at once.
    if (pool && pool->IsDown()) poolWasDown_ = true;
    else if (!pool || poolWasDown_) StandUp();
}

void DemoKnockdown::LieDown() {
    const Ref<CharacterMotor> motor = GetComponent<CharacterMotor>();
    const Ref<CapsuleCollider> capsule = GetComponent<CapsuleCollider>();
    // A second event while lying must not reset poolWasDown_, or the character could miss the
    // recovery.
    if (down_ || !motor || !capsule) return;
    down_ = true;
    poolWasDown_ = false;
    motor->SetActiveMode(true);
    capsule->set_direction(kAlongFacing);
    // The centre is raised by the radius so the lying capsule rests on the object's origin: radius
    // 0.4 puts its lowest point at 0.
    capsule->set_center(Vector3(0.0f, capsule->radius(), 0.0f));
}

void DemoKnockdown::StandUp() {
    down_ = false;
    const Ref<CharacterMotor> motor = GetComponent<CharacterMotor>();
    const Ref<CapsuleCollider> capsule = GetComponent<CapsuleCollider>();
    if (capsule) capsule->set_direction(kUpright);
    if (!motor) return;
    motor->RestoreCapsuleSize();
    motor->SetActiveMode(false);
}

}  // namespace game
