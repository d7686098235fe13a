/*
 * Connects a newly spawned fox or girl to its AI, the scene's objects that follow spawned
 * characters, and the listeners that wait for a spawn. Each step may run code of other components
 * that destroys the character, so its liveness is asked again between steps. The scene-wide steps
 * go through one shared loop, and the listeners are told last, when the character is already set
 * up.
 */
#include "game/characters/vitals/CharacterSpawnWiring.h"

#include "game/ai/BaseAI.h"
#include "game/ai/creatures/ChildComponentSwitcher.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/Inventory.h"
#include "game/core/CharacterId.h"
#include "game/fx/ScaleAnimatorBase.h"
#include "game/fx/morph/GravityScaleMorpher.h"
#include "game/level/CharacterSpawnListener.h"
#include "game/triggers/InteractionZone.h"
#include "game/characters/AttachmentSlots.h"

namespace game::SpawnWiring {

namespace {

template <class T>
bool Alive(const Ref<T>& ref) {
    return ref.IsSet() && static_cast<bool>(ref);
}

// Calls fn on every live T of the scene; what a call destroys is skipped. Stops once the
// character is gone.
template <class T, class F>
void ForEachInScene(const Ref<GameObject>& character, F fn) {
    // The search is made once, before the first call. The character is then tested before each
    // item: if the second of three calls destroys it, the third is not made.
    for (const Ref<T>& item : Object::FindObjectsOfType<T>()) {
        if (!Alive(character)) return;
        if (Alive(item)) fn(item);
    }
}

void TellListeners(const Ref<GameObject>& character, int kind) {
    ForEachInScene<CharacterSpawnListener>(character,
                                          [&](const Ref<CharacterSpawnListener>& l) { l->OnCharacterSpawned(kind); });
}

// The gravity morphers that follow a spawned character take this one: the latest spawned wins.
void BindGravityMorphers(const Ref<GameObject>& character) {
    if (!Alive(character)) return;
    const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>();
    // Without a live controller the morphers keep the target they have.
    if (!Alive(controller)) return;
    ForEachInScene<GravityScaleMorpher>(character, [&](const Ref<GravityScaleMorpher>& morpher) {
        if (morpher->BindToSpawnedCharacter) morpher->set_Target(controller);
    });
}

}  // namespace

void WireFox(const Ref<GameObject>& character) {
    if (!Alive(character)) return;
    if (const Ref<BaseAI> ai = character->GetComponent<BaseAI>(); Alive(ai)) ai->set_IsActive(true);
    ForEachInScene<InteractionZoneChild>(character, [&](const Ref<InteractionZoneChild>& zone) { zone->AttachTo(character); });
    // The calls above may have destroyed the character, and the next line reaches through it. The
    // loop above needs no such test in front because it makes its own.
    if (!Alive(character)) return;
    const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>();
    ForEachInScene<ScaleAnimatorBase>(character, [&](const Ref<ScaleAnimatorBase>& animator) {
        if (animator->BindToSpawnedCharacter) animator->set_Target(controller);
    });
    BindGravityMorphers(character);
    TellListeners(character, CharacterId::Fox);
}

void WireGirl(const Ref<GameObject>& character, const Ref<GameObject>& source) {
    if (!Alive(character)) return;
    if (const Ref<BaseAI> ai = character->GetComponent<BaseAI>(); Alive(ai)) ai->set_IsActive(false);
    if (!Alive(character)) return;
    // A source that is gone skips only the three hand-overs; the morphers are still bound and the
    // listeners still told.
    if (const auto switcher = character->GetComponent<ChildComponentSwitcher>(); Alive(switcher) && Alive(source))
        switcher->AdoptFrom(source->GetComponent<ChildComponentSwitcher>());
    if (const auto slots = character->GetComponent<AttachmentSlots>(); Alive(slots) && Alive(source))
        slots->CopyFrom(source->GetComponent<AttachmentSlots>());
    if (const auto inventory = character->GetComponent<Inventory>(); Alive(inventory) && Alive(source))
        inventory->CopyFrom(source->GetComponent<Inventory>());
    BindGravityMorphers(character);
    // Last, so that a listener finds the girl with her inventory and attachment slots already
    // taken over.
    TellListeners(character, CharacterId::Girl);
}

}  // namespace game::SpawnWiring
