#pragma once
// How a level places its characters: at start-up a CharacterSpawner creates a character from its
// source at its own place, registers it as the girl (5) or the fox (6) (kind 4: not registered)
// and connects it to the level objects that need it. A SpawnPlacementTrigger moves the existing
// girl and fox to two spawners: the player enters it (or presses up or down inside), the game
// manager runs its timed transition, and when that reports back the characters are placed.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class BezierPath;
class BezierPathLink;
class CharacterBoundMover;
class NavNodeGraph;
class ViewportFollower;

class CharacterSpawner : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterSpawner, MonoBehaviour)
public:
    static constexpr int kUnregistered = 4;

    CharacterSpawner() = default;
    void Reflect(Reflector& r) override;
    void Start() override { Spawn(); }

    // Creates and wires the character; a missing source (or game manager) stops it with a log
    // line, every other missing reference skips its own step.
    void Spawn();
    // The path link gets the path (both must be set).
    void LinkPath();
    Ref<GameObject> get_Spawned() const { return spawned_; }

    Ref<GameObject> source;
    int kind = 0;
    Ref<CharacterBoundMover> boundMover;
    // A UI element that follows the spawned character.
    Ref<ViewportFollower> followTarget;
    Ref<BezierPathLink> pathLink;
    Ref<BezierPath> path;
    Ref<NavNodeGraph> waypointNetwork;
    int keepFlag = 1;
    bool floating = false;
    Ref<Transform> heightMarker;

private:
    Ref<GameObject> spawned_;
};

class SpawnPlacementTrigger : public TriggerBase {
    ENGINE_COMPONENT(SpawnPlacementTrigger, TriggerBase)
public:
    static constexpr int kOnUp = 0;
    static constexpr int kOnDown = 1;
    static constexpr int kOnEntry = 2;
    // The virtual button whose axis step also counts as up or down.
    static constexpr InputAction kStepButton = InputAction::MoveY;
    // Up is the vertical axis' positive keys; the input settings have no button for down (a
    // named button they lack is a fault on every query), so down is the virtual button's step.
    static constexpr const char* kUpButton = "Vertical";

    SpawnPlacementTrigger() = default;
    void Reflect(Reflector& r) override;
    void Update() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnDestroy() override;

    // Asks the game manager for its timed transition (ignored while one is awaited).
    void BeginPlacement();
    // The transition reported back: the girl and the fox go to their spawners.
    void OnTransitionDone();
    bool get_Waiting() const { return waiting; }

    int activationMode = kOnUp;
    bool upPressed = false;
    bool downPressed = false;
    Ref<CharacterSpawner> sharedSpawner;
    Ref<CharacterSpawner> girlSpawner;
    Ref<CharacterSpawner> foxSpawner;

private:
    bool waiting = false;
};

}  // namespace game
