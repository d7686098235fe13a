/*
 * Creates characters from spawners and later moves the existing girl and fox to new places. Spawn
 * creates the object, activates it, registers it with the game manager and only then wires it to
 * the level, testing again after each step that runs foreign code. The trigger works in two
 * halves: BeginPlacement subscribes to the manager's transition and requests it, and
 * OnTransitionDone unsubscribes and does the moving. The waiting flag joins the halves and is true
 * exactly while the handler is meant to be subscribed. Both classes meet in LinkPath, which gives
 * a path link the path of the spawner used last.
 */
#include "game/state/CharacterSpawner.h"

#include <string>

#include "engine/object/Reflection.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/CharacterSpawnWiring.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/level/LookAtController.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/level/props/CharacterBoundMover.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/ViewportFollower.h"

namespace game {

namespace {

// Log lines write nothing, as every plain log entry point of the game.
void Log(const std::string& /*line*/) {}

// Looked up on each use and not cached, so callers must test for null each time.
GameManager* Manager() { return GameManager::get_ExistingInstance(); }

}  // namespace

void CharacterSpawner::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("source", source);
    r.Field("kind", kind);
    r.Field("boundMover", boundMover);
    r.Field("followTarget", followTarget);
    r.Field("pathLink", pathLink);
    r.Field("path", path);
    r.Field("waypointNetwork", waypointNetwork);
    r.Field("keepFlag", keepFlag);
    r.Field("floating", floating);
    r.Field("heightMarker", heightMarker);
}

void CharacterSpawner::LinkPath() {
    if (pathLink && path) pathLink->set_Path(path);
}

void CharacterSpawner::Spawn() {
    if (!source) {
        Log("character spawner " + name() + " has no source");
        return;
    }
    // The manager's spawn roots hold the new character, whether it is registered or not.
    GameManager* manager = Manager();
    if (manager == nullptr) {
        Log("character spawner " + name() + " has no game manager");
        return;
    }
    const Ref<GameObject> character =
        manager->SpawnPrefabUnder(source, true, Ref<GameObject>(), transform()->position(), transform()->rotation())
            .As<GameObject>();
    if (!character) {
        Log("character spawner " + name() + " could not create " + source->name());
        return;
    }
    // Stored before activation, so get_Spawned already answers while the character's own start-up
    // code runs.
    spawned_ = character;
    // What the rest reads from this spawner: the character's awake and the listeners may
    // destroy it.
    const Ref<CharacterSpawner> self(this);
    const Ref<GameObject> from = source;
    const int id = kind;
    character->SetActive(true);
    if (!character || !self) return;
    // Done before the look-at controller below receives the link, so the link already carries its
    // path by then.
    LinkPath();
    // Kind 4 skips only the registration; the wiring below still runs. The manager is fetched
    // again because activation has run other code since the first lookup.
    if (id != kUnregistered)
        if (GameManager* gm = Manager()) gm->SetCharacter(id, character);
    // Registration can run listeners, so both objects are tested once more before the members of
    // this spawner are read again.
    if (!character || !self) return;
    if (boundMover) boundMover->set_CharacterTransform(character->transform());
    if (followTarget) followTarget->set_Target(character->transform());
    if (pathLink)
        if (const Ref<LookAtController> look = character->GetComponentInChildren<LookAtController>(true))
            look->set_PathLink(pathLink);
    // The local scale becomes one whatever the source or the spawn gave it.
    character->transform()->set_localScale(Vector3::one);
    const Ref<BaseAI> ai = character->GetComponent<BaseAI>();
    if (ai) ai->SetWaypointNetwork(waypointNetwork);
    // The height marker is optional: without it the surface height is left alone, but gravity is
    // still switched off.
    if (floating)
        if (const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>()) {
            if (heightMarker) controller->SetSurfaceHeight(heightMarker->position().y);
            if (const Ref<CharacterMotor> motor = controller->get_Motor()) motor->set_GravityActive(false);
        }
    // Uses the copied id, not the member. The girl's wiring also needs the source she was made
    // from, hence the second copy. Other kinds get no extra wiring.
    if (id == CharacterId::Fox) SpawnWiring::WireFox(character);
    else if (id == CharacterId::Girl) SpawnWiring::WireGirl(character, from);
}

// ---- placement -----------------------------------------------------------------------------

void SpawnPlacementTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("activationMode", activationMode);
    r.Field("sharedSpawner", sharedSpawner);
    r.Field("girlSpawner", girlSpawner);
    r.Field("foxSpawner", foxSpawner);
}

// Both flags are rebuilt each frame, so a press lasts until the next Update unless OnAcceptedStay
// uses it up first. Without a controller both stay false.
void SpawnPlacementTrigger::Update() {
    TriggerBase::Update();
    upPressed = false;
    downPressed = false;
    InputController* controller = InputWrapper::GetCurrentController();
    if (controller == nullptr) return;
    const bool step = controller->GetButtonDown(kStepButton);
    // The axis is read only in the frame of the press. A step of 1 counts as up and -1 as down; 0
    // sets neither by this route.
    const int axis = step ? controller->GetAxisStep(kStepButton) : 0;
    upPressed = InputWrapper::GetButtonDownIfEnabled(kUpButton, false) || (step && axis == 1);
    downPressed = step && axis == -1;
}

void SpawnPlacementTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    if (activationMode == kOnEntry) BeginPlacement();
}

void SpawnPlacementTrigger::OnAcceptedStay(const Ref<Collider>& /*collider*/) {
    if (activationMode == kOnDown && downPressed) {
        // Clearing the flag uses up the press, so a second stay callback before the next Update,
        // for instance from another collider, does not act on it again.
        downPressed = false;
        BeginPlacement();
    } else if (activationMode == kOnUp && upPressed) {
        upPressed = false;
        BeginPlacement();
    }
}

void SpawnPlacementTrigger::BeginPlacement() {
    // Keeps the handler from being added twice when the player enters or presses again during the
    // transition.
    if (waiting) return;
    GameManager* manager = Manager();
    if (manager == nullptr) {
        Log("placement " + name() + " has no game manager");
        return;
    }
    GameManagerNotifyHandler& notify = manager->get_TransitionNotify();
    if (notify) Log("placement " + name() + ": the transition has listeners already");
    // The handler and the flag are both set before the state change. If the manager reported back
    // from within SetState, a later subscription would miss it and a later flag would stay true
    // and block further placements. Listeners already present are kept.
    notify += GameManagerNotifyHandler::Bind(this, &SpawnPlacementTrigger::OnTransitionDone);
    waiting = true;
    manager->SetState(PlayState::SpawnTransitionIn);
}

void SpawnPlacementTrigger::OnDestroy() {
    // A placement destroyed while it waits leaves no handler behind on the manager.
    if (waiting)
        if (GameManager* manager = Manager())
            manager->get_TransitionNotify() -= GameManagerNotifyHandler::Bind(this, &SpawnPlacementTrigger::OnTransitionDone);
    waiting = false;
    TriggerBase::OnDestroy();
}

namespace {

// Both references must be set. The position goes first, so that the cached height and the velocity
// sample are taken with the character at its new place. A character without a controller is still
// moved and the path still linked.
void Place(const Ref<GameObject>& character, const Ref<CharacterSpawner>& spawner) {
    character->transform()->set_position(spawner->transform()->position());
    const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>();
    if (controller) controller->CachePositionY2();
    spawner->LinkPath();
    if (controller)
        if (const Ref<VelocityTracker> tracker = controller->get_VelocityTracker()) tracker->Sample();
}

}  // namespace

void SpawnPlacementTrigger::OnTransitionDone() {
    // The wait ends and the handler goes before anything can return early, so a trigger that lacks
    // a spawner can still be used again.
    waiting = false;
    if (GameManager* manager = Manager())
        manager->get_TransitionNotify() -= GameManagerNotifyHandler::Bind(this, &SpawnPlacementTrigger::OnTransitionDone);
    if (!girlSpawner || !foxSpawner) {
        Log("placement " + name() + " needs a girl and a fox spawner");
        return;
    }
    // The order matters when spawners share a path link: the shared path is set first, then the
    // girl's, then the fox's, and the last one set stays.
    if (sharedSpawner) sharedSpawner->LinkPath();
    if (const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl)) Place(girl, girlSpawner);
    // The fox stays where it is while its companion AI has a point target, and also if it has no
    // such AI. Its path is then not linked either.
    if (const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox); fox && foxSpawner)
        if (const Ref<CompanionAI> ai = fox->GetComponent<CompanionAI>(); ai && !ai->HasPointTarget())
            Place(fox, foxSpawner);
    // Comes last, so the framing is reset with the characters already at their new places. Each
    // missing link in the chain skips the camera step only.
    if (PlayerAvatarManager* avatars = PlayerAvatarManager::Get())
        if (const Ref<GameObject> avatar = avatars->ActiveAvatar())
            if (const Ref<PairFramingCamera> framing = avatar->GetComponentInChildren<PairFramingCamera>(true)) {
                framing->set_FramingEnabled(true);
                framing->ResetIfEnabled();
            }
}

}  // namespace game
