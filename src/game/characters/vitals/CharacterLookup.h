#pragma once
// Finds the playable characters (5 the girl, 6 the fox; 4 stands for none), their components
// and their spawn points. Every query goes through the game manager singleton, which it never
// creates: without one the answers are null, false, 4 or the zero vector. As a manager of the
// game root it hears the local player manager's message 1 (a local player left).
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"
// Callers reach the spawn points' class-wide delay through this header.
#include "game/characters/vitals/CharacterSpawnPoint.h"

namespace game {

class HealthPool;

class CharacterLookup : public ManagerBase, public IPlatformMessageHandler {
public:
    static constexpr int kNone = 4;

    CharacterLookup() = default;

    // The character object of id 5 or 6; null for other ids.
    static Ref<GameObject> GetCharacterObject(int id);
    // Player number n plays character n + 4.
    static Ref<GameObject> GetCharacter(int playerNumber) { return GetCharacterObject(playerNumber + 4); }
    static bool HasCharacter(int id);
    static Vector3 GetCharacterPosition(int id);
    static bool IsPlayableCharacter(const Ref<GameObject>& object);
    static int GetCharacterId(const Ref<GameObject>& object);
    // Null for null; the fox for the girl; the girl for anything else.
    static Ref<GameObject> GetOtherCharacter(const Ref<GameObject>& object);
    // True for null, when the other character is missing or has no PlayerHealth; otherwise
    // whether it is alive.
    static bool IsOtherCharacterAliveOrMissing(const Ref<GameObject>& object);
    template <class T>
    static Ref<T> GetCharacterComponent(int id) {
        const Ref<GameObject> character = GetCharacterObject(id);
        if (!character.IsSet() || !character) return Ref<T>();
        return character->template GetComponent<T>();
    }
    // The game root's shared health pool; null without a root.
    static Ref<HealthPool> GetHealthPool();
    static bool BothCharactersPresent() { return HasCharacter(CharacterId::Girl) && HasCharacter(CharacterId::Fox); }
    static bool BothCharacterObjectsAlive() { return BothCharactersPresent(); }
    // A companion AI of either character was in control when it was last suspended (driving
    // its character alone does not count).
    static bool IsAnyCompanionActive();
    // Every such companion AI is still suspended (true when there is none).
    static bool AreActiveCompanionsSuspended();
    // A spawn point is registered, and the character of each registered one exists.
    static bool CheckCharacterPair();
    // A second player controls the second character: the game manager's shared control is off
    // (false without a game manager).
    static bool IsTwoPlayerMode();

    static Ref<GameObject> GetSpawnPoint(int id);
    static void RegisterSpawnPoint(const Ref<CharacterSpawnPoint>& spawnPoint);
    // Clears the slot only while it holds this spawn point.
    static void UnregisterSpawnPoint(const Ref<CharacterSpawnPoint>& spawnPoint);
    // What the game manager asks before storing a character: the girl needs her attachment
    // slots and her inventory; any other id takes any object.
    static bool CheckCharacterComponents(int id, const Ref<GameObject>& object);
    // A second player controls the other character (the game manager's shared control is off).
    static bool IsSwitchingBlocked();

    // Hands the player's control to the character of the id and the companion role to the
    // other (its companion AI drives it); with a second player in control the girl is player
    // 1's and the fox player 2's whatever the id. The active avatar's depth of field focuses
    // on the girl.
    static void AssignPlayers(int id);
    static void AssignPlayersByNumber(int playerNumber) { AssignPlayers(playerNumber + 4); }
    // The character goes back to the companion role (for the fox: shared control comes back).
    static void ReleaseCharacter(int id);
    // The player of that number takes the character (for the fox: shared control ends).
    static void TakeCharacter(int id, int playerNumber);
    // A character starting in the scene: one placed there (not spawned) takes its empty slot in
    // the game manager, a spawned one is in its slot already; the player then gets the active
    // one. A second character of the same kind is left alone.
    static void RegisterPlacedCharacter(int id, const Ref<GameObject>& character);

    void OnInitialise() override;
    void OnShutdown() override;
    void Handle(int code, int value, GameEventArgs* payload) override;

private:
    bool registered_ = false;
};

}  // namespace game
