/*
 * A matching death starts the recover animation and raises a flag; the per-frame update then waits
 * on that flag until the controller reports the state, and asks the relay for one body. The bus
 * subscription lasts from Start to OnDestroy.
 */
#include "demo/DemoBodyLeaver.h"

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterDeathRelay.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/characters/vitals/DamageInfo.h"

namespace game {

void DemoBodyLeaver::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("recoverState", recoverState);
}

void DemoBodyLeaver::Start() {
    events_.Subscribe({{GameEventId::CharacterDied,
                        GameEventHandler::Handler([self = Ref<DemoBodyLeaver>(this)](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
                            if (self) self->OnGameEvent(id, sender, args);
                        })}});
}

void DemoBodyLeaver::OnDestroy() { events_.Unsubscribe(); }

void DemoBodyLeaver::OnGameEvent(GameEventId /*id*/, Ref<GameObject> sender, GameEventArgs* args) {
    // The bus event can come from another character, so the sender is compared with this object
    // first.
    if (!sender.SameHandle(gameObject())) return;
    const auto* death = dynamic_cast<DeathEventArgs*>(args);
    // The cast gives null for null args as well as for another type, so both stop here.
    if (death == nullptr || !death->get_Damage() || !death->get_Damage()->FlagB) return;
    const Ref<Animator> animator = GetComponent<Animator>();
    if (!animator) return;
    animator->Play(recoverState, 0, 0.0f);
    bodyPending_ = true;
}

void DemoBodyLeaver::Update() {
    if (!bodyPending_) return;
    const Ref<CharacterAnimBase> controller = GetComponent<CharacterAnimBase>();
    const Ref<CharacterDeathRelay> relay = GetComponent<CharacterDeathRelay>();
    if (!controller || !relay) {
        bodyPending_ = false;
        return;
    }
    // The flag stays up while the state is not reached, so the test repeats next frame.
    if (!controller->IsInStateH23()) return;
    // Lowered before the call, so one death asks for one body.
    bodyPending_ = false;
    relay->SpawnBodyAtRest();
}

}  // namespace game
