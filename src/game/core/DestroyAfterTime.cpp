/*
 * Polls the timer begun in Start on each Update and destroys the whole game object once the
 * reflected lifetime has elapsed.
 */
#include "game/core/DestroyAfterTime.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"

namespace game {

void DestroyAfterTime::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("lifetime", lifetime);
}

void DestroyAfterTime::Update() {
    if (timer_.HasElapsed(lifetime)) Object::Destroy(gameObject());
}

}  // namespace game
