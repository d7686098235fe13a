/*
 * Polls the game manager on each update until its state reaches Intro, then activates the target
 * once.
 */
#include "game/data/ActivateWhenGameReady.h"

#include "engine/object/Reflection.h"
#include "game/core/GameManager.h"

namespace game {

void ActivateWhenGameReady::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("done", done);
    r.Field("target", target);
}

void ActivateWhenGameReady::Update() {
    if (done || !GameManager::get_HasInstance()) return;
    const Ref<GameManager> manager = GameManager::get_Instance();
    if (!manager || manager->get_State() < PlayState::Intro) return;
    // Set before the target is checked, so an empty target also ends the polling.
    done = true;
    if (target) target->SetActive(true);
}

}  // namespace game
