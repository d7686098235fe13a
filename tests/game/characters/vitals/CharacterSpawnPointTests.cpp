/*
 * Runs spawn points through a game manager's level start and checks what appears and how it is
 * wired into the scene. The fixture builds a manager, a camera rig and inactive templates; a test
 * places points with MakePoint, then LevelStart sets a flag on the manager and steps frames so
 * that the event reaches them. Results are read back through CharacterLookup, through the senders
 * gathered in spawned and through a listener component that can also run code in the middle of a
 * spawn. The last two tests build their points without MakePoint, one from scene text and one with
 * a real controller.
 */
#include "game/characters/vitals/CharacterSpawnPoint.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../animation/controller/CharacterTestSupport.h"

#include "engine/object/Transform.h"
#include "engine/scene/SceneFile.h"
#include "game/characters/interaction/ActiveCharacterWatcher.h"
#include "engine/render/ImageEffects.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/creatures/ChildComponentSwitcher.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Inventory.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/fx/ScaleAnimatorBase.h"
#include "game/level/CharacterSpawnListener.h"
#include "game/level/LookAtController.h"
#include "game/level/props/CharacterBoundMover.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/triggers/InteractionZone.h"
#include "game/characters/AttachmentSlots.h"
#include "kits/glow/OutlineGlow.h"
#include "support/RootServices.h"

namespace {

using namespace game;

// Records the ids it is told; may run something when told.
class RecordingSpawnListener : public CharacterSpawnListener {
    ENGINE_COMPONENT(RecordingSpawnListener, CharacterSpawnListener)
public:
    void OnCharacterSpawned(int id) override {
        ids.push_back(id);
        // The id is stored before the callback runs, so the call is counted even when the callback
        // destroys the character or the spawn point. An empty callback is skipped, as calling an
        // empty std::function throws.
        if (then) then();
    }
    std::vector<int> ids;
    std::function<void()> then;
};

// A root with a game manager and the active avatar's camera (with its framing), an inactive
// template of each character, and a spawn point for each (made by MakePoint).
class CharacterSpawnPointTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        // One test calls SetUp again on the same fixture object, so senders left from its previous
        // case have to be dropped here.
        spawned.clear();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        const Ref<GameObject> rig = GameObject::Create("Rig");
        rig->AddComponent<Camera>();
        framing = rig->AddComponent<PairFramingCamera>();
        // Framing starts off so that the wiring test can tell that the spawns turned it on.
        framing->set_FramingEnabled(false);
        PlayerAvatarManager::Get()->SetMainAvatar(rig->AddComponent<PlayerAvatar>());
        girlTemplate = MakeTemplate("Girl");
        // The slot rotation, the item and the active index 2 are marks on the girl's template; the
        // wiring test looks for the same values on the spawned girl.
        girlTemplate->AddComponent<AttachmentSlots>()->SlotRotations = {Quaternion::Euler(0, 90, 0)};
        girlTemplate->AddComponent<Inventory>()->SetItem(GameObject::Create("Lantern"));
        girlTemplate->AddComponent<ChildComponentSwitcher>()->activeIndex = 2;
        foxTemplate = MakeTemplate("Fox");
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId id, Ref<GameObject> sender, GameEventArgs*) {
                                             // The sender of this event is the spawn point's
                                             // object and not the new character, which is why
                                             // tests compare spawned entries with a point's
                                             // gameObject.
                                             spawned.push_back(sender);
                                             (void)id;
                                         }),
                                         GameEventId::CharacterSpawned);
        // Without this step the first level start would still be waiting when a test places its
        // points, and they would spawn before the test calls LevelStart.
        Step();  // the game manager's first level start finds no spawn point yet
    }
    static Ref<GameObject> MakeTemplate(const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        // The template is switched off before its components are added, so the source stays
        // dormant while the active copy is what a test finds as the character.
        go->SetActive(false);
        // A scale of 2 differs from the scale of one expected after a spawn, so a copy that simply
        // kept its template's scale would be noticed.
        go->transform()->set_localScale(Vector3(2.0f, 2.0f, 2.0f));
        go->AddComponent<CompanionAI>();
        go->AddComponent<LookAtController>();
        const Ref<GameObject> body = GameObject::Create(name + " body");
        body->transform()->SetParent(go->transform());
        // The glow sits on a child and not on the root, so the spawn has to search the children to
        // switch it off.
        body->AddComponent<kits::glow::OutlineGlowRenderer>();
        return go;
    }
    Ref<CharacterSpawnPoint> MakePoint(int kind, const Ref<GameObject>& source, const Vector3& at) {
        // Set up before it wakes, as a scene file has it.
        const Ref<GameObject> go = GameObject::Create("Spawn point " + std::to_string(kind));
        // Activation is held back until the kind and the template are set, because the point
        // registers itself under its kind when it wakes.
        go->SetActive(false);
        go->transform()->set_position(at);
        go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
        const Ref<CharacterSpawnPoint> point = go->AddComponent<CharacterSpawnPoint>();
        point->characterKind = kind;
        point->characterTemplate = source;
        go->SetActive(true);
        return point;
    }
    // The game manager raises the level start (41) in its next update.
    void LevelStart(int frames = 2) {
        // Setting the flag spawns nothing by itself; the frames stepped after it carry the event
        // out. A test that has to look before later updates change the result passes 1.
        manager->set_RaiseContainersEvent(true);
        Step(frames);
    }

    Ref<GameManager> manager;
    Ref<PairFramingCamera> framing;
    Ref<GameObject> girlTemplate, foxTemplate;
    std::vector<Ref<GameObject>> spawned;
};

// Goes through three level starts: with both characters missing, with both present, and with only
// the fox missing. The spawn events total 2, 2 and 3.
TEST_F(CharacterSpawnPointTest, ALevelStartSpawnsOnlyTheMissingCharacters) {
    const Ref<CharacterSpawnPoint> girls = MakePoint(CharacterId::Girl, girlTemplate, Vector3(1, 0, 0));
    const Ref<CharacterSpawnPoint> foxs = MakePoint(CharacterId::Fox, foxTemplate, Vector3(3, 0, 0));
    // The lookup knows the point as soon as MakePoint activates it, before a frame has been
    // stepped.
    EXPECT_TRUE(CharacterLookup::GetSpawnPoint(CharacterId::Girl).SameHandle(girls->gameObject()));
    Step(3);
    EXPECT_FALSE(CharacterLookup::HasCharacter(CharacterId::Girl));  // nothing without a level start
    LevelStart();
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    ASSERT_TRUE(girl);
    ASSERT_TRUE(fox);
    EXPECT_TRUE(girl->activeSelf());
    EXPECT_EQ(girl->transform()->position(), Vector3(1, 0, 0));
    EXPECT_EQ(girl->transform()->localScale(), Vector3::one);
    // The spawned girl is expected under the manager's container B, not at the scene root and not
    // under her spawn point.
    EXPECT_TRUE(girl->transform()->parent().SameHandle(manager->get_ContainerB()->transform()));
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_TRUE(CharacterLookup::CheckCharacterPair());
    EXPECT_FALSE(girls->get_SpawnPending());

    LevelStart();  // both exist: nothing new
    EXPECT_EQ(spawned.size(), 2u);
    EXPECT_TRUE(CharacterLookup::GetCharacterObject(CharacterId::Girl).SameHandle(girl));

    Object::Destroy(fox);
    // The step lets the destruction go through, so that the next level start finds the fox
    // missing.
    Step();
    LevelStart();
    EXPECT_EQ(spawned.size(), 3u);
    // Two events came from the first start, so the third must be the fox's point. The girl's
    // handle is compared next to show that she was kept and not made again.
    EXPECT_TRUE(spawned.back().SameHandle(foxs->gameObject()));
    EXPECT_TRUE(CharacterLookup::GetCharacterObject(CharacterId::Girl).SameHandle(girl));
    EXPECT_TRUE(CharacterLookup::HasCharacter(CharacterId::Fox));
}

// Only the fox's point is given a mover, a lens, a path link and a graph. The girl's point leaves
// them unset, so one level start covers both the wired and the unwired case.
TEST_F(CharacterSpawnPointTest, TheSpawnWiresTheCharacterIntoTheLevel) {
    const Ref<CharacterSpawnPoint> girls = MakePoint(CharacterId::Girl, girlTemplate, Vector3(1, 0, 0));
    const Ref<CharacterSpawnPoint> foxs = MakePoint(CharacterId::Fox, foxTemplate, Vector3(3, 0, 0));
    foxs->boundMover = GameObject::Create("Mover")->AddComponent<CharacterBoundMover>();
    foxs->depthOfField = GameObject::Create("Lens")->AddComponent<DepthOfFieldEffect>();
    foxs->lookTarget = GameObject::Create("Path link")->AddComponent<BezierPathLink>();
    foxs->navGraph = GameObject::Create("Graph")->AddComponent<NavNodeGraph>();
    const Ref<InteractionZoneChild> zone = GameObject::Create("Carried zone")->AddComponent<InteractionZoneChild>();
    // The zone starts away from the origin, so a local position of zero later proves that it was
    // moved onto its new parent and not only attached to it.
    zone->transform()->set_position(Vector3(9, 9, 9));
    const Ref<ScaleAnimatorBase> following = GameObject::Create("Follows")->AddComponent<ScaleAnimatorBase>();
    following->BindToSpawnedCharacter = true;
    const Ref<ScaleAnimatorBase> other = GameObject::Create("Does not follow")->AddComponent<ScaleAnimatorBase>();
    const Ref<CharacterAnimBase> marker = other->gameObject()->AddComponent<CharacterAnimBase>();
    // This animator does not ask to follow the spawned character and already has a target, which
    // the spawn must leave alone.
    other->set_Target(marker);
    const Ref<RecordingSpawnListener> listener = GameObject::Create("Listener")->AddComponent<RecordingSpawnListener>();
    LevelStart();

    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    ASSERT_TRUE(girl && fox);
    EXPECT_TRUE(foxs->boundMover->get_CharacterTransform().SameHandle(fox->transform()));
    EXPECT_TRUE(foxs->depthOfField->objectFocus.SameHandle(fox->transform()));
    EXPECT_TRUE(fox->GetComponent<LookAtController>()->get_PathLink().SameHandle(foxs->lookTarget));
    EXPECT_TRUE(fox->GetComponent<CompanionAI>()->get_WaypointNetwork().SameHandle(foxs->navGraph));
    // The girl's point has no graph, so her companion component must end without a network rather
    // than with the one given to the fox.
    EXPECT_FALSE(girl->GetComponent<CompanionAI>()->get_WaypointNetwork().IsSet());
    // Both templates carry the companion component, but only the fox's copy may run it.
    EXPECT_TRUE(fox->GetComponent<CompanionAI>()->get_IsActive());
    EXPECT_FALSE(girl->GetComponent<CompanionAI>()->get_IsActive());
    // No field of either point names the zone, so the spawn has to find it in the scene, and of
    // the two characters it belongs to the fox.
    EXPECT_TRUE(zone->transform()->parent().SameHandle(fox->transform()));
    EXPECT_EQ(zone->transform()->localPosition(), Vector3::zero);
    EXPECT_FALSE(following->get_Target().IsSet());  // the fox of this test has no controller
    EXPECT_TRUE(other->get_Target().SameHandle(marker));
    // One call for each spawned character: a single listener hears both points.
    EXPECT_EQ(listener->ids.size(), 2u);
    EXPECT_FALSE(fox->GetComponentInChildren<kits::glow::OutlineGlowRenderer>()->enabled());

    // The girl takes the template's variant, slot rotations and item.
    EXPECT_EQ(girl->GetComponent<ChildComponentSwitcher>()->activeIndex, 2);
    EXPECT_EQ(girl->GetComponent<AttachmentSlots>()->GetSlotRotation(0), Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(girl->GetComponent<Inventory>()->GetItem().SameHandle(girlTemplate->GetComponent<Inventory>()->GetItem()));
    EXPECT_TRUE(framing->get_FramingEnabled());
}

TEST_F(CharacterSpawnPointTest, ASpawnInWaterLeavesTheCompanionItsRequest) {
    const Ref<CharacterSpawnPoint> foxs = MakePoint(CharacterId::Fox, foxTemplate, Vector3(3, 0, 0));
    foxs->spawnInWater = true;
    // Only one frame is stepped, so that the companion can be looked at before the loops below
    // count its further updates.
    LevelStart(1);
    const Ref<CompanionAI> ai = CharacterLookup::GetCharacterComponent<CompanionAI>(CharacterId::Fox);
    ASSERT_TRUE(ai);
    // Its next update hands the request to the delayed calls: the route state after the
    // post-spawn delay.
    int frames = 0;
    while (ai->get_RequestFlag() && frames < 3) Step(), ++frames;
    // The loop above ends either on a cleared flag or after three frames, and this check tells the
    // two apart. The next loop goes on with the same counter, so the whole wait is limited to 60
    // frames.
    EXPECT_FALSE(ai->get_RequestFlag()) << "served";
    while (!ai->IsInState(CompanionAI::kRouteState) && frames < 60) Step(), ++frames;
    EXPECT_TRUE(ai->IsInState(CompanionAI::kRouteState));
}

TEST_F(CharacterSpawnPointTest, AFailedSpawnIsAbandonedUntilTheNextLevelStart) {
    // An empty template reference makes the spawn fail while the point itself is otherwise
    // complete.
    const Ref<CharacterSpawnPoint> none = MakePoint(CharacterId::Girl, Ref<GameObject>(), Vector3::zero);
    LevelStart();
    // A failed attempt also clears the pending mark. If it stayed set, the point would spawn
    // during the plain frames below as soon as it had a template.
    EXPECT_FALSE(none->get_SpawnPending());
    EXPECT_FALSE(CharacterLookup::HasCharacter(CharacterId::Girl));
    EXPECT_TRUE(spawned.empty());
    none->characterTemplate = girlTemplate;
    // The template is there now, but frames alone must not bring the attempt back; only the
    // following LevelStart does.
    Step(3);
    EXPECT_FALSE(CharacterLookup::HasCharacter(CharacterId::Girl));
    LevelStart();
    EXPECT_TRUE(CharacterLookup::HasCharacter(CharacterId::Girl));
}

// Destroys either party while the spawn is still running, from each of the two places where
// outside code is called. The spawn must finish without using what is gone.
TEST_F(CharacterSpawnPointTest, AListenerOrTheEventMayDestroyTheSpawnPointOrTheCharacter) {
    struct Case {
        const char* name;
        bool fromEvent;  // else from the spawn listener
        bool character;  // else the spawn point
    };
    const Case cases[] = {
        {"listener destroys the spawn point", false, false},
        {"listener destroys the character", false, true},
        {"event destroys the spawn point", true, false},
        {"event destroys the character", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once, so each case first tears that world down and builds a
        // new one. The last case is torn down by gtest itself.
        TearDown();
        SetUp();
        const Ref<CharacterSpawnPoint> point = MakePoint(CharacterId::Fox, foxTemplate, Vector3(3, 0, 0));
        const Ref<GameObject> pointObject = point->gameObject();
        // Captured by value, because the function is stored by the bus or the listener and called
        // later, inside LevelStart.
        const auto destroy = [c, pointObject] {
            // The character does not exist yet when this function is made, so it has to be looked
            // up at the time of the call.
            const Ref<GameObject> victim = c.character ? CharacterLookup::GetCharacterObject(CharacterId::Fox) : pointObject;
            // An immediate destroy takes the object away before control returns to the spawn code,
            // which a deferred one would not do.
            if (victim) Object::DestroyImmediate(victim);
        };
        if (c.fromEvent) {
            testsupport::Bus()->AddListener(GameEventHandler([destroy](GameEventId, Ref<GameObject>, GameEventArgs*) { destroy(); }),
                                             GameEventId::CharacterSpawned);
        } else {
            GameObject::Create("Listener")->AddComponent<RecordingSpawnListener>()->then = destroy;
        }
        LevelStart();
        EXPECT_EQ(spawned.size(), 1u);
        // A handle turns false once its object is destroyed. In a case with character false the
        // point is gone and the fox remains; with character true it is the other way round.
        EXPECT_EQ(static_cast<bool>(pointObject), c.character);
        EXPECT_EQ(CharacterLookup::HasCharacter(CharacterId::Fox), !c.character);
        // Further frames give updates still waiting on the destroyed object a chance to fail
        // inside this case.
        Step(2);
    }
}

// The form docs/CONTENT.md gives: an inactive template in the scene, its spawn point and a watcher.
TEST_F(CharacterSpawnPointTest, ALevelFilePlacesASpawnPointAndItsTemplate) {
    // The reference {"ref": 1} points to the template by its object id, and kind 5 is the girl, as
    // the lookup below shows. The template's glow is on its root here, unlike the fixture's, which
    // has it on a child.
    engine::SceneFile::Load(R"({"objects": [
      {"id": 1, "name": "Girl template", "active": false, "components": [
        {"type": "AttachmentSlots"}, {"type": "Inventory"}, {"type": "OutlineGlowRenderer"}]},
      {"id": 2, "name": "Girl spawn", "transform": {"position": [-2, 0.03, 0], "rotation": [0, 90, 0]},
       "components": [{"type": "CharacterSpawnPoint", "fields": {"characterKind": 5,
         "characterTemplate": {"ref": 1}, "facing": 1}}]},
      {"id": 3, "name": "Switch watcher", "components": [
        {"type": "GlowSwitchReaction", "fields": {"GlowCurve": [[0, 0, 0, 2], [0.5, 1], [1.5, 0]]}},
        {"type": "ActiveCharacterWatcher", "fields": {"WatchEnabled": true}}]}]})",
                            "spawn.scene.json");
    LevelStart();
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    ASSERT_TRUE(girl);
    EXPECT_EQ(girl->transform()->position(), Vector3(-2.0f, 0.03f, 0.0f));
    EXPECT_FALSE(girl->GetComponent<kits::glow::OutlineGlowRenderer>()->enabled());
    const auto watcher = Object::FindObjectOfType<ActiveCharacterWatcher>();
    ASSERT_TRUE(watcher);
    EXPECT_TRUE(watcher->Current.SameHandle(girl));
    // The scene text does not link the two components, so the watcher must pick up the reaction
    // from its own object.
    EXPECT_TRUE(watcher->Reaction.As<GlowSwitchReaction>());
    // Curve keys may be written with four numbers or with two; index 2 is the last key, [1.5, 0],
    // so its time is 1.5.
    EXPECT_FLOAT_EQ(watcher->Reaction.As<GlowSwitchReaction>()->GlowCurve[2].time, 1.5f);
}

// A template with the fox's controller (kept off until the spawn point copies it).
class SpawnedControllerTest : public chartest::ControllerTest {};

// Uses a template with a real controller, so the spawn can set facing, water heights and follower
// targets that the plain templates have no place for.
TEST_F(SpawnedControllerTest, TheSpawnSetsUpTheCharactersController) {
    const Ref<GameObject> source = MakeBody(Vector3::zero, true, "Fox template");
    source->AddComponent<FoxAnimController>();
    const Ref<GameObject> surface = GameObject::Create("Water surface");
    surface->transform()->set_position(Vector3(0, 1.5f, 0));
    const Ref<GameObject> go = GameObject::Create("Fox spawn");
    // Off until all fields are set, since the point reads its setup when it wakes and at the level
    // start after that.
    go->SetActive(false);
    go->transform()->set_position(Vector3(2, 0.03f, 0));
    const Ref<CharacterSpawnPoint> point = go->AddComponent<CharacterSpawnPoint>();
    point->characterKind = 6;
    point->characterTemplate = source;
    point->spawnInWater = true;
    point->waterSurface = surface->transform();
    point->facing = 1;
    go->SetActive(true);
    const Ref<ScaleAnimatorBase> follows = GameObject::Create("Follows")->AddComponent<ScaleAnimatorBase>();
    follows->BindToSpawnedCharacter = true;
    // The controller as the listeners see it, right after the spawn wired it.
    // (The controller's own start, which comes later, sets its water surfaces back to none.)
    bool justSpawned = false;
    float surfaceHeight = 0.0f, floatHeight = 0.0f;
    const Ref<RecordingSpawnListener> listener = GameObject::Create("Listener")->AddComponent<RecordingSpawnListener>();
    // Captures the locals by reference, which works because the listener is only called while this
    // test is stepping. If it were never called, they would keep false and 0 and the checks below
    // would fail.
    listener->then = [&] {
        const Ref<CharacterAnimBase> c = CharacterLookup::GetCharacterComponent<CharacterAnimBase>(CharacterId::Fox);
        justSpawned = c->get_justSpawned();
        surfaceHeight = c->Water().waterSurfaceHeight;
        floatHeight = c->Water().floatSurfaceHeight;
    };

    // This fixture keeps no manager of its own, so the flag is set through the singleton.
    GameManager::get_Instance()->set_RaiseContainersEvent(true);
    Step(2);
    const Ref<FoxAnimController> fox = CharacterLookup::GetCharacterComponent<FoxAnimController>(CharacterId::Fox);
    ASSERT_TRUE(fox);
    EXPECT_TRUE(justSpawned);
    // Both heights come from the surface object's y of 1.5, not from the spawn point's own height
    // of 0.03.
    EXPECT_FLOAT_EQ(surfaceHeight, 1.5f);
    EXPECT_FLOAT_EQ(floatHeight, 1.5f);
    EXPECT_EQ(fox->get_FacingLeft(), 1);
    // With a controller on the fox the follower gets its target; in the wiring test, where the fox
    // has none, the same setting leaves it unset.
    EXPECT_TRUE(follows->get_Target().SameHandle(fox));
}

}  // namespace
