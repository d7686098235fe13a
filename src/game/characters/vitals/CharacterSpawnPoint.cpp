/*
 * Creates a level's character in two steps: the level-start event only raises a pending flag, and
 * a later update consumes it and spawns. The spawn copies the template, activates the copy,
 * registers it with the game manager, wires it to the level objects set on the spawn point, raises
 * the spawn event and finally sets the facing and look. Activation, registration and the event can
 * run foreign code that destroys the character or the spawn point, so the later steps work from
 * local copies and test the character again.
 */
#include "game/characters/vitals/CharacterSpawnPoint.h"

#include <string>
#include <vector>

#include "engine/object/Reflection.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/CharacterSpawnWiring.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/DebugTextFile.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/level/LookAtController.h"
#include "game/level/props/CharacterBoundMover.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "kits/glow/OutlineGlow.h"

namespace game {

namespace {

// Log lines of the spawn point write nothing, as every plain log entry point of the game.
void Log(const std::string& /*line*/) {}

template <class T>
bool Alive(const Ref<T>& ref) {
    return ref.IsSet() && static_cast<bool>(ref);
}

GameManager* Manager() { return GameManager::get_ExistingInstance(); }

Ref<CharacterAnimBase> ControllerOf(const Ref<GameObject>& character) {
    return Alive(character) ? character->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
}

// A start in water: the controller holds the character as just spawned, its water surfaces at
// the surface's height.
void MarkSpawnedInWater(const Ref<GameObject>& character, const Ref<Transform>& surface) {
    const Ref<CharacterAnimBase> controller = ControllerOf(character);
    if (!Alive(controller)) return;
    // Set before the surface is looked at, so a water start without a surface still gets the spawn
    // hold and only the height is left as it was.
    controller->set_justSpawned(true);
    if (!Alive(surface)) return;
    controller->SetSurfaceHeight(surface->position().y);
}

// The new character turns to its start side and its look comes on, in water or not: a start
// in water is told apart by the spawn hold above, not here.
void FaceAndLook(const Ref<GameObject>& character, int facing) {
    const Ref<CharacterAnimBase> controller = ControllerOf(character);
    if (!Alive(controller)) return;
    controller->SetFacing(facing);
    // Turning the controller runs its code, which may remove the character, so it is tested again
    // before its children are searched.
    if (!Alive(character)) return;
    if (const Ref<LookAtController> look = character->GetComponentInChildren<LookAtController>(true); Alive(look))
        look->SetLookActive(true);
}

}  // namespace

void CharacterSpawnPoint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("characterTemplate", characterTemplate);
    r.Field("characterKind", characterKind);
    r.Field("boundMover", boundMover);
    r.Field("depthOfField", depthOfField);
    r.Field("lookTarget", lookTarget);
    r.Field("navGraph", navGraph);
    r.Field("spawnInWater", spawnInWater);
    r.Field("waterSurface", waterSurface);
    r.Field("facing", facing);
    r.Field("spawnPending", spawnPending);
    r.Field("alternateStart", alternateStart);
    r.Field("facingReference", facingReference);
}

// The subscription lasts only while the component is enabled, so a level start raised while it is
// disabled leaves no pending spawn.
void CharacterSpawnPoint::OnEnable() {
    CharacterLookup::RegisterSpawnPoint(Ref<CharacterSpawnPoint>(this));
    events_.Subscribe({{GameEventId::LevelStarted, GameEventHandler::Bind(this, &CharacterSpawnPoint::OnLevelStart)}});
}

void CharacterSpawnPoint::OnDisable() {
    CharacterLookup::UnregisterSpawnPoint(Ref<CharacterSpawnPoint>(this));
    events_.Unsubscribe();
}

void CharacterSpawnPoint::OnLevelStart(GameEventId, Ref<GameObject>, GameEventArgs*) { spawnPending = true; }

void CharacterSpawnPoint::Update() {
    // A request that cannot be met yet stays pending. If the character still exists at the level
    // start and disappears later, the next update spawns a new one.
    if (!spawnPending || Manager() == nullptr || CharacterLookup::HasCharacter(characterKind)) return;
    // Consumed first: a spawn that fails is not tried again until the next level start.
    spawnPending = false;
    Spawn();
}

void CharacterSpawnPoint::Spawn() {
    // This return and the ones below come after Update has cleared the pending flag, so a missing
    // template logs once per request and not every frame.
    if (!Alive(characterTemplate)) {
        Log("spawn point " + name() + " has no character template");
        return;
    }
    GameManager* manager = Manager();
    if (manager == nullptr) {
        Log("spawn point " + name() + " cannot spawn without a game manager");
        return;
    }
    const Ref<GameObject> character =
        manager->SpawnPrefabUnder(characterTemplate, true, Ref<GameObject>(), transform()->position(),
                                  transform()->rotation())
            .As<GameObject>();
    if (!Alive(character)) {
        Log("spawn point " + name() + " could not copy " + characterTemplate->name());
        return;
    }

    // Everything the rest reads from this spawn point: the callbacks below (the character's
    // own awake, the listeners, the event) may destroy it, or the character.
    const Ref<GameObject> self = gameObject();
    const Ref<GameObject> source = characterTemplate;
    const int kind = characterKind;
    // A live reference overrides the facing field, and only the sign of its forward x counts: -0.7
    // gives 1 (left), while 0.7 and exactly 0 give 0 (right).
    const int side = Alive(facingReference) ? (facingReference->forward().x < 0.0f ? 1 : 0) : facing;
    const bool inWater = spawnInWater;
    const Ref<Transform> surface = waterSurface;
    const Ref<CharacterBoundMover> mover = boundMover;
    const Ref<DepthOfFieldEffect> focus = depthOfField;
    const Ref<BezierPathLink> look = lookTarget;
    const Ref<NavNodeGraph> graph = navGraph;

    // Activation may run the copy's own callbacks, which is why the character is tested again
    // right after it and the spawn ends quietly if it is gone.
    character->SetActive(true);
    if (!Alive(character)) return;
    // A fresh character does not glow until a switch highlights it.
    if (const auto glow = character->GetComponentInChildren<kits::glow::OutlineGlowRenderer>(true); Alive(glow))
        glow->set_enabled(false);

    // Other kinds, such as the default 4, get no slot in the game manager but still pass through
    // the shared wiring below. HasCharacter is false for them, so an existing copy does not hold
    // back another spawn at the next level start.
    if (kind == CharacterId::Girl || kind == CharacterId::Fox) {
        // The manager is fetched again because the activation above may have ended it. Registering
        // before the wiring lets code that runs from here on find the character through
        // CharacterLookup.
        if (GameManager* gm = Manager()) gm->SetCharacter(kind, character);
        DebugTextFile::Append(std::string(kSpawnLogLine) + std::to_string(kind) + "\n");
    }
    if (!Alive(character)) return;

    // From here on the locals stand in for the fields, since this spawn point may already be
    // destroyed.
    if (Alive(mover)) mover->set_CharacterTransform(character->transform());
    if (Alive(focus)) focus->objectFocus = character->transform();
    const Ref<LookAtController> lookAt = character->GetComponentInChildren<LookAtController>(true);
    if (Alive(lookAt) && Alive(look)) lookAt->set_PathLink(look);
    // Replaces whatever scale the copy took from its template.
    character->transform()->set_localScale(Vector3::one);

    const Ref<BaseAI> ai = character->GetComponent<BaseAI>();
    if (Alive(ai)) {
        if (Alive(graph)) ai->SetWaypointNetwork(graph);
        // Only a companion AI takes the water request; another kind of BaseAI gets the navigation
        // graph alone.
        if (inWater)
            if (const Ref<CompanionAI> companion = ai.As<CompanionAI>(); Alive(companion)) companion->SetRequestFlag(true);
    }
    if (inWater) MarkSpawnedInWater(character, surface);

    if (kind == CharacterId::Fox) {
        SpawnWiring::WireFox(character);
    } else if (kind == CharacterId::Girl) {
        // The girl's wiring also receives the template she was copied from, held in a local so
        // that it does not depend on this spawn point still existing.
        SpawnWiring::WireGirl(character, source);
        // Pair framing is switched on only when the girl spawns, and only if the active camera
        // carries that component; a fox spawn leaves the camera alone.
        if (const PlayerAvatarManager* avatars = PlayerAvatarManager::Get(); avatars != nullptr && Alive(character)) {
            const Ref<Camera> camera = avatars->ActiveCamera();
            if (Alive(camera))
                if (const Ref<PairFramingCamera> framing = camera->GetComponent<PairFramingCamera>(); Alive(framing))
                    framing->set_FramingEnabled(true);
        }
    }

    // The sender is the spawn point's object, not the character. Listeners find the character
    // registered and wired, but its start side and look are applied only after they return, so a
    // facing set by a listener is overwritten.
    EventManager::Raise(GameEventId::CharacterSpawned, self);
    if (!Alive(character)) return;
    FaceAndLook(character, side);
}

}  // namespace game
