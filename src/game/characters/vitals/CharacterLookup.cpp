#include "game/characters/vitals/CharacterLookup.h"

#include "engine/object/Transform.h"
#include "engine/render/ImageEffects.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/Inventory.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/input/InputWrapper.h"
#include "game/characters/AttachmentSlots.h"

namespace game {

namespace {

template <class T>
bool Alive(const Ref<T>& ref) {
    return ref.IsSet() && static_cast<bool>(ref);
}

// The game manager while one exists; never makes one.
GameManager* Manager() { return GameManager::get_ExistingInstance(); }

bool Same(const Ref<GameObject>& a, const Ref<GameObject>& b) { return a.IsSet() && a.SameHandle(b); }

// The character's controller when the hand-over can reach it: an input source needs the input
// manager, so without one nothing is handed over.
Ref<CharacterAnimBase> HandOverTarget(const Ref<GameObject>& character) {
    if (!Alive(character) || InputWrapper::get_InputManager() == nullptr) return Ref<CharacterAnimBase>();
    return character->GetComponent<CharacterAnimBase>();
}

// The player of that number drives the character, from a clean input state.
void GiveToPlayer(const Ref<GameObject>& character, int playerNumber) {
    const Ref<CharacterAnimBase> controller = HandOverTarget(character);
    if (!Alive(controller)) return;
    controller->SetInputSource(playerNumber);
    // Each step may remove the character (a subclass's reaction): the next one asks again.
    if (Alive(controller)) controller->ResetInteractionInput();
}

// The character leaves the player: the second player's input source, then released (its
// controller hands it to its companion AI while one player plays both), its interaction
// cancelled.
void GiveToCompanion(const Ref<GameObject>& character) {
    const Ref<CharacterAnimBase> controller = HandOverTarget(character);
    if (!Alive(controller)) return;
    controller->SetInputSource(2);
    if (Alive(controller)) controller->OnControlReleased(1);
    if (Alive(controller)) controller->CancelInteraction();
}

// The depth of field of the active avatar focuses on the girl.
void FocusOnGirl() {
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    const PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    if (!Alive(girl) || avatars == nullptr) return;
    const Ref<GameObject> avatar = avatars->ActiveAvatar();
    if (!Alive(avatar)) return;
    if (const Ref<DepthOfFieldEffect> effect = avatar->GetComponentInChildren<DepthOfFieldEffect>(true); Alive(effect))
        effect->objectFocus = girl->transform();
}

}  // namespace

Ref<GameObject> CharacterLookup::GetCharacterObject(int id) {
    if (id != CharacterId::Girl && id != CharacterId::Fox) return Ref<GameObject>();
    GameManager* manager = Manager();
    return manager != nullptr ? manager->GetCharacter(id) : Ref<GameObject>();
}

bool CharacterLookup::HasCharacter(int id) { return Alive(GetCharacterObject(id)); }

Vector3 CharacterLookup::GetCharacterPosition(int id) {
    const Ref<GameObject> character = GetCharacterObject(id);
    return Alive(character) ? character->transform()->position() : Vector3::zero;
}

bool CharacterLookup::IsPlayableCharacter(const Ref<GameObject>& object) {
    return GetCharacterId(object) != kNone;
}

int CharacterLookup::GetCharacterId(const Ref<GameObject>& object) {
    if (!object.IsSet()) return kNone;
    if (Same(object, GetCharacterObject(CharacterId::Girl))) return CharacterId::Girl;
    if (Same(object, GetCharacterObject(CharacterId::Fox))) return CharacterId::Fox;
    return kNone;
}

Ref<GameObject> CharacterLookup::GetOtherCharacter(const Ref<GameObject>& object) {
    if (!object.IsSet()) return Ref<GameObject>();
    return GetCharacterObject(Same(object, GetCharacterObject(CharacterId::Girl)) ? CharacterId::Fox : CharacterId::Girl);
}

bool CharacterLookup::IsOtherCharacterAliveOrMissing(const Ref<GameObject>& object) {
    if (!object.IsSet()) return true;
    const Ref<GameObject> other = GetOtherCharacter(object);
    if (!Alive(other)) return true;
    const Ref<PlayerHealth> health = other->GetComponent<PlayerHealth>();
    return !Alive(health) || !health->IsDead();
}

Ref<HealthPool> CharacterLookup::GetHealthPool() {
    return GameRoot::Find<HealthPool>();
}

// The active query is the AI's "in control when it was suspended", not its driving: the
// companion that follows the player's character leaves switching to the player.
bool CharacterLookup::IsAnyCompanionActive() {
    for (int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<CompanionAI> ai = GetCharacterComponent<CompanionAI>(id);
        if (Alive(ai) && ai->get_SuspendedB()) return true;
    }
    return false;
}

bool CharacterLookup::IsTwoPlayerMode() {
    const GameManager* manager = GameManager::get_ExistingInstance();
    return manager != nullptr && !manager->get_SharedControl();
}

bool CharacterLookup::AreActiveCompanionsSuspended() {
    for (int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<CompanionAI> ai = GetCharacterComponent<CompanionAI>(id);
        if (Alive(ai) && ai->get_SuspendedB() && !ai->get_Suspended()) return false;
    }
    return true;
}

bool CharacterLookup::CheckCharacterPair() {
    GameManager* manager = Manager();
    if (manager == nullptr) return false;
    bool any = false;
    for (int id : {CharacterId::Girl, CharacterId::Fox}) {
        if (!Alive(manager->GetAnchor(id))) continue;
        any = true;
        if (!HasCharacter(id)) return false;
    }
    return any;
}

Ref<GameObject> CharacterLookup::GetSpawnPoint(int id) {
    GameManager* manager = Manager();
    return manager != nullptr ? manager->GetAnchor(id) : Ref<GameObject>();
}

void CharacterLookup::RegisterSpawnPoint(const Ref<CharacterSpawnPoint>& spawnPoint) {
    GameManager* manager = Manager();
    if (manager == nullptr || !Alive(spawnPoint)) return;
    manager->RegisterAnchor(spawnPoint->get_CharacterKind(), spawnPoint->gameObject());
}

void CharacterLookup::UnregisterSpawnPoint(const Ref<CharacterSpawnPoint>& spawnPoint) {
    GameManager* manager = Manager();
    if (manager == nullptr || !spawnPoint.IsSet()) return;
    // The spawn point may be on its way out (its OnDisable during a destruction).
    manager->UnregisterAnchor(spawnPoint->get_CharacterKind(), spawnPoint->gameObject());
}

bool CharacterLookup::CheckCharacterComponents(int id, const Ref<GameObject>& object) {
    if (!Alive(object)) return false;
    if (id != CharacterId::Girl) return true;
    return Alive(object->GetComponent<AttachmentSlots>()) && Alive(object->GetComponent<Inventory>());
}

bool CharacterLookup::IsSwitchingBlocked() {
    GameManager* manager = Manager();
    return manager != nullptr && !manager->get_SharedControl();
}

void CharacterLookup::AssignPlayers(int id) {
    GameManager* manager = Manager();
    // Each hand-over reads the characters afresh: a controller's reaction may remove one.
    if (manager != nullptr && !manager->get_SharedControl()) {
        GiveToPlayer(GetCharacterObject(CharacterId::Girl), 1);
        FocusOnGirl();
        GiveToPlayer(GetCharacterObject(CharacterId::Fox), 2);
        return;
    }
    if (id == CharacterId::Fox) {
        GiveToCompanion(GetCharacterObject(CharacterId::Girl));
        GiveToPlayer(GetCharacterObject(CharacterId::Fox), 1);
        FocusOnGirl();
    } else if (id == CharacterId::Girl) {
        GiveToPlayer(GetCharacterObject(CharacterId::Girl), 1);
        FocusOnGirl();
        GiveToCompanion(GetCharacterObject(CharacterId::Fox));
    }
}

void CharacterLookup::ReleaseCharacter(int id) {
    if (id == CharacterId::Fox)
        if (GameManager* manager = Manager()) manager->set_SharedControl(true);
    GiveToCompanion(GetCharacterObject(id));
}

void CharacterLookup::TakeCharacter(int id, int playerNumber) {
    GiveToPlayer(GetCharacterObject(id), playerNumber);
    if (id == CharacterId::Fox)
        if (GameManager* manager = Manager()) manager->set_SharedControl(false);
}

void CharacterLookup::RegisterPlacedCharacter(int id, const Ref<GameObject>& character) {
    GameManager* manager = Manager();
    if (manager == nullptr || !Alive(character)) return;
    // A spawned character is in its slot already and only waits for the hand-over; another
    // live one in the slot keeps it.
    const Ref<GameObject> held = GetCharacterObject(id);
    if (Alive(held) && !held.SameHandle(character)) return;
    if (!Alive(held)) manager->SetCharacter(id, character);
    if (BothCharactersPresent()) {
        if (GameManager* gm = Manager()) gm->ApplyActiveCharacter();
    } else if (GameManager* gm = Manager()) {
        AssignPlayers(gm->get_ActiveCharacterKind());
    }
}

void CharacterLookup::Handle(int code, int value, GameEventArgs* /*payload*/) {
    if (code != PlatformMessage::kLocalPlayerRemoved) return;
    if (value == 0) AssignPlayers(CharacterId::Girl);
    else ReleaseCharacter(CharacterId::Fox);
}

void CharacterLookup::OnInitialise() {
    if (HandlerStack* stack = HandlerStack::Get()) {
        stack->Register(this);
        registered_ = true;
    }
}

void CharacterLookup::OnShutdown() {
    if (!registered_) return;
    if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
    registered_ = false;
}

}  // namespace game
