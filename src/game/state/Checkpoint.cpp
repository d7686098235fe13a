#include "game/state/Checkpoint.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/state/SaveGameManager.h"

namespace game {

void Checkpoint::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("orderIndex", orderIndex);
    r.Method("Activate", &Checkpoint::ActivateByMessage);
}

Ref<Checkpoint> Checkpoint::GetCurrent() {
    const Ref<SaveGameManager> manager = SaveGameManager::GetRegistered();
    return manager ? manager->get_CurrentCheckpoint().As<Checkpoint>() : Ref<Checkpoint>();
}

void Checkpoint::Activate(const Ref<GameObject>& /*character*/) {
    if (EventManager* bus = GameRoot::get_HasInstance() ? EventManager::Get() : nullptr) bus->Dispatch(GameEventId(kActivatedEvent), gameObject(), nullptr);
    const Ref<Checkpoint> current = GetCurrent();
    if (current && orderIndex <= current->orderIndex) return;
    if (const Ref<SaveGameManager> manager = SaveGameManager::GetRegistered())
        manager->set_CurrentCheckpoint(Ref<Component>(this));
    // A handler may destroy this checkpoint; the event runs on its snapshot.
    CheckpointHandler handlers = CheckpointReached;
    if (handlers) handlers(this);
}

void Checkpoint::ActivateByMessage() { Activate(Ref<GameObject>()); }

void Checkpoint::OnTriggerEnter(Ref<Collider> other) {
    if (!other) return;
    Ref<GameObject> object = other->gameObject();
    if (Ref<Rigidbody> body = other->attachedRigidbody()) object = body->gameObject();
    if (CharacterLookup::IsPlayableCharacter(object)) Activate(object);
}

}  // namespace game
