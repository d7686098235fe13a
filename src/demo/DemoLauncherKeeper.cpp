/*
 * Compares the squared distance to the girl with the squared range each frame and tells the
 * launcher only when the answer changes.
 */
#include "demo/DemoLauncherKeeper.h"

#include "engine/object/Reflection.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "game/level/props/BallisticLauncher.h"

namespace game {

void DemoLauncherKeeper::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("launcher", launcher);
    r.Field("range", range);
}

void DemoLauncherKeeper::Update() {
    if (!launcher) return;
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    // No girl counts as not near; at range 8 the limit is 64, edge included.
    const bool near = girl && (girl->transform()->position() - transform()->position()).sqrMagnitude() <= range * range;
    // Switched only on a change: each switch on draws a new wait.
    if (near != launcher->get_Active()) launcher->set_Active(near);
}

}  // namespace game
