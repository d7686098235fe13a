/*
 * Looks up the active character afresh in each late update and compares it with this object, so a
 * switch of character reorders the pair with no event needed.
 */
#include "game/characters/vitals/PlayedInFront.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/render/SortingGroup.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"

namespace game {

void PlayedInFront::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("playedOrder", playedOrder);
    r.Field("otherOrder", otherOrder);
}

void PlayedInFront::LateUpdate() {
    const Ref<SortingGroup> group = GetComponent<SortingGroup>();
    if (!group) return;
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    const Ref<GameObject> played = manager ? manager->GetActiveCharacter() : Ref<GameObject>();
    // Without a manager or an active character the group falls to otherOrder.
    group->set_sortingOrder(played && played == gameObject() ? playedOrder : otherOrder);
}

}  // namespace game
