#pragma once
// Where a level's character comes from: on the level start (event 41) the spawn point creates
// its character from a template, unless that character exists already, registers it with the
// game manager and wires it into the level (the mover bound to it, the depth-of-field focus,
// the look target, the navigation graph, the water start, the fox's carried interaction zones
// and scale animators, the girl's variant, slots and inventory, the spawn listeners, the pair
// framing), then announces it with event 42. While enabled it is the game manager's spawn
// point for its character.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ImageEffects.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace game {

class BezierPathLink;
class CharacterBoundMover;
class NavNodeGraph;

class CharacterSpawnPoint : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterSpawnPoint, MonoBehaviour)
public:
    // The delay of the calls other systems schedule after a spawn or a restore.
    static inline float respawnDelay = 0.2f;
    // The line the spawn adds to the developer text file, followed by the character id.
    static constexpr const char* kSpawnLogLine = "Spawned character ";

    CharacterSpawnPoint() = default;
    void Reflect(Reflector& r) override;

    bool get_SpawnPending() const { return spawnPending; }
    void set_SpawnPending(bool pending) { spawnPending = pending; }
    int get_CharacterKind() const { return characterKind; }
    int get_Kind() const { return characterKind; }

    // Creates and wires the character now (the update does it once a level start asked and the
    // character is missing); nothing but a log line without a template or a game manager, or
    // when the copy fails.
    void Spawn();
    void OnLevelStart(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    Ref<GameObject> characterTemplate;
    int characterKind = 4;
    Ref<CharacterBoundMover> boundMover;
    Ref<DepthOfFieldEffect> depthOfField;
    // What the character's look-at driver follows.
    Ref<BezierPathLink> lookTarget;
    Ref<NavNodeGraph> navGraph;
    bool spawnInWater = false;
    Ref<Transform> waterSurface;
    int facing = 0;  // 0 right, 1 left
    bool spawnPending = false;
    // Set by a restart at a checkpoint: the character is to start in its alternate state (the
    // controllers have none yet, so nothing reads it so far).
    bool alternateStart = false;
    // Set by a restart at a checkpoint: when present the character faces this transform's way
    // (toward smaller x when its forward points there) instead of `facing`.
    Ref<Transform> facingReference;

protected:
    void Awake() override { spawnPending = false; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    EventSubscription events_;
};

}  // namespace game
