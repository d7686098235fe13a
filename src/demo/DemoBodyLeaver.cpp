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
    EventManager* bus = GameRoot::Find<EventManager>();
    if (bus == nullptr) return;
    listener_ = GameEventHandler::Handler([self = Ref<DemoBodyLeaver>(this)](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
        if (self) self->OnGameEvent(id, sender, args);
    });
    bus->AddListener(listener_, GameEventId::CharacterDied);
    listening_ = true;
}

void DemoBodyLeaver::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    if (GameRoot::get_HasInstance())
        if (EventManager* bus = EventManager::Get()) bus->RemoveListener(listener_, GameEventId::CharacterDied);
}

void DemoBodyLeaver::OnGameEvent(GameEventId /*id*/, Ref<GameObject> sender, GameEventArgs* args) {
    if (!sender.SameHandle(gameObject())) return;
    const auto* death = dynamic_cast<DeathEventArgs*>(args);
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
    if (!controller->IsInStateH23()) return;
    bodyPending_ = false;
    relay->SpawnBodyAtRest();
}

}  // namespace game
