// The character spawner (registration by kind, the AI switched by kind, the level wiring, the
// floating start) and the placement volume (once per entry, nothing more while the transition
// runs, the fox walking to a point left where it is).
#include "game/state/CharacterSpawner.h"

#include <gtest/gtest.h>

#include "../characters/vitals/VitalsTestSupport.h"
#include "../core/platform/PlatformTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/level/LookAtController.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/level/props/CharacterBoundMover.h"
#include "game/triggers/InteractionZone.h"
#include "game/presentation/camera/ViewportFollower.h"

namespace {

using namespace game;

// A concrete controller whose frame callbacks do nothing, so a value the spawner writes to it,
// such as the water surface height, is still there when a test reads it.
class QuietController : public CharacterAnimBase {
    ENGINE_COMPONENT(QuietController, CharacterAnimBase)
public:
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
};

class CharacterSpawnerTest : public gametest::PlatformTest {
protected:
    // The platform's own set-up comes first, then the root, then the manager. The step gives the
    // manager a frame before a test makes its first spawner.
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        Step();
    }
    // An inactive source with a companion AI, a motor, a controller and a look-at driver.
    static Ref<GameObject> MakeSource(const std::string& name) {
        // The girl's body comes from the shared helper. Any other name starts as an empty object
        // and gets its parts only from the lines below.
        const Ref<GameObject> go = name == "Girl" ? gametest::MakeGirlObject(name) : GameObject::Create(name);
        // The source is asleep while the spawned object is expected to be active, so a copy that
        // merely kept this state would fail the kind test.
        go->SetActive(false);
        // A scale other than one, so that the check for Vector3::one on the spawned object shows
        // the scale being set by the spawner and not carried over from the source.
        go->transform()->set_localScale(Vector3(2, 2, 2));
        go->AddComponent<CapsuleCollider>();
        go->AddComponent<Rigidbody>();
        go->AddComponent<CharacterMotor>()->set_enabled(false);
        go->AddComponent<QuietController>();
        go->AddComponent<CompanionAI>();
        go->AddComponent<LookAtController>();
        return go;
    }
    // A spawner set up before it starts, as a scene file has it.
    static Ref<CharacterSpawner> MakeSpawner(int kind, const Ref<GameObject>& source, const Vector3& at) {
        const Ref<GameObject> go = GameObject::Create("Spawner " + std::to_string(kind));
        // The spawner sleeps until the test has filled in its fields. Switching its object on is
        // what lets it start, so a field set after that could come too late for the spawn.
        go->SetActive(false);
        go->transform()->set_position(at);
        const Ref<CharacterSpawner> spawner = go->AddComponent<CharacterSpawner>();
        spawner->kind = kind;
        spawner->source = source;
        return spawner;
    }
    Ref<GameManager> manager;
};

TEST_F(CharacterSpawnerTest, TheKindDecidesTheRegistrationAndTheAI) {
    // Kind 4 matches neither character id: it is spawned but must not be found in the lookup. Kind
    // 5 is registered with its AI off, kind 6 is registered with its AI on.
    const struct {
        int kind;
        bool registered;
        bool aiActive;
    } cases[] = {{4, false, false}, {5, true, false}, {6, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const Ref<GameObject> source = MakeSource(c.kind == 5 ? "Girl" : "Fox");
        const Ref<CharacterSpawner> spawner = MakeSpawner(c.kind, source, Vector3(3, 1, 0));
        // The girl's source starts with its AI on, so the expected false can only come from the
        // spawner switching it off.
        if (c.kind == 5) source->GetComponent<CompanionAI>()->set_IsActive(true);
        spawner->gameObject()->SetActive(true);
        Step();
        const Ref<GameObject> spawned = spawner->get_Spawned();
        ASSERT_TRUE(spawned);
        EXPECT_TRUE(spawned->activeSelf());
        EXPECT_EQ(spawned->transform()->position(), Vector3(3, 1, 0));
        EXPECT_EQ(spawned->transform()->localScale(), Vector3::one);
        // Both ids are looked up in each round. For kind 5, id 5 must give the spawned object and
        // id 6 must not; for kind 4 neither may.
        for (const int id : {5, 6})
            EXPECT_EQ(CharacterLookup::GetCharacterObject(id).SameHandle(spawned), c.registered && id == c.kind);
        EXPECT_EQ(spawned->GetComponent<CompanionAI>()->get_IsActive(), c.aiActive);
        // Destroyed at once and not at the end of a frame, so this round's character is not around
        // when the next round looks up both ids.
        Object::DestroyImmediate(spawned);
    }
}

// All references go onto the sleeping spawner first. One activation and one step must then be
// enough to connect them to the spawned fox.
TEST_F(CharacterSpawnerTest, TheSpawnWiresPathMoverFollowerNetworkZonesAndFloating) {
    const Ref<GameObject> source = MakeSource("Fox");
    const Ref<CharacterSpawner> spawner = MakeSpawner(CharacterId::Fox, source, Vector3(2, 0, 0));
    const Ref<GameObject> level = GameObject::Create("Level");
    spawner->pathLink = level->AddComponent<BezierPathLink>();
    spawner->path = level->AddComponent<BezierPath>();
    spawner->boundMover = level->AddComponent<CharacterBoundMover>();
    // Asleep: a follower started without a target removes itself.
    const Ref<GameObject> marker = GameObject::Create("Marker");
    marker->SetActive(false);
    spawner->followTarget = marker->AddComponent<ViewportFollower>();
    spawner->waypointNetwork = level->AddComponent<NavNodeGraph>();
    spawner->floating = true;
    spawner->heightMarker = GameObject::Create("Height")->transform();
    // Only the height of the marker matters: its y of 4.5 is expected back as the controller's
    // water surface height, while its x of 0 differs from the fox's 2.
    spawner->heightMarker->set_position(Vector3(0, 4.5f, 0));
    // No field of the spawner names this zone. It still has to end up as a child of the fox, so
    // the spawner must find it by itself.
    const Ref<GameObject> zoneObject = GameObject::Create("Carry zone");
    zoneObject->AddComponent<BoxCollider>()->set_isTrigger(true);
    const Ref<InteractionZoneChild> zone = zoneObject->AddComponent<InteractionZoneChild>();
    spawner->gameObject()->SetActive(true);
    Step();
    const Ref<GameObject> fox = spawner->get_Spawned();
    ASSERT_TRUE(fox);
    EXPECT_TRUE(spawner->pathLink->get_Path().SameHandle(spawner->path));
    EXPECT_TRUE(fox->GetComponent<LookAtController>()->get_PathLink().SameHandle(spawner->pathLink));
    EXPECT_TRUE(spawner->boundMover->get_CharacterTransform().SameHandle(fox->transform()));
    EXPECT_TRUE(spawner->followTarget->get_Target().SameHandle(fox->transform()));
    EXPECT_TRUE(fox->GetComponent<CompanionAI>()->get_WaypointNetwork().SameHandle(spawner->waypointNetwork));
    // Floating takes the motor's gravity away, as otherwise the character would fall from the
    // water height set below.
    EXPECT_FALSE(fox->GetComponent<CharacterMotor>()->get_GravityActive());
    EXPECT_EQ(fox->GetComponent<CharacterAnimBase>()->Water().waterSurfaceHeight, 4.5f);
    EXPECT_TRUE(zone->transform()->parent().SameHandle(fox->transform()));
}

// An empty source is allowed: the start has to pass quietly, with no spawned object and no entry
// in the lookup.
TEST_F(CharacterSpawnerTest, WithoutASourceNothingIsSpawned) {
    const Ref<CharacterSpawner> spawner = MakeSpawner(CharacterId::Fox, Ref<GameObject>(), Vector3::zero);
    spawner->gameObject()->SetActive(true);
    Step();
    EXPECT_FALSE(spawner->get_Spawned());
    EXPECT_FALSE(CharacterLookup::HasCharacter(CharacterId::Fox));
}

// Two spawners with sources make the characters at their starting places. Two more without a
// source stay asleep and only mark where the placement volume is to put them.
class SpawnPlacementTest : public CharacterSpawnerTest {
protected:
    void SetUp() override {
        CharacterSpawnerTest::SetUp();
        for (const int kind : {5, 6}) {
            // The kind doubles as the x coordinate, so the girl starts at (5, 0, 0) and the fox at
            // (6, 0, 0). The tests below compare against these places.
            const Ref<CharacterSpawner> start = MakeSpawner(kind, MakeSource(kind == 5 ? "Girl" : "Fox"), Vector3(float(kind), 0, 0));
            start->gameObject()->SetActive(true);
        }
        girlSpot = MakeSpawner(CharacterId::Girl, Ref<GameObject>(), Vector3(20, 1, 0));
        foxSpot = MakeSpawner(CharacterId::Fox, Ref<GameObject>(), Vector3(22, 1, 0));
        const Ref<GameObject> go = GameObject::Create("Door");
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        placement = go->AddComponent<SpawnPlacementTrigger>();
        placement->options = TriggerBase::kExcludeLayer;
        placement->activationMode = SpawnPlacementTrigger::kOnEntry;
        placement->girlSpawner = girlSpot;
        placement->foxSpawner = foxSpot;
        // The characters exist only after their spawners have started, so the lookups must come
        // after this step.
        Step();
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
        // Set last, with both characters present: the tests begin in play, and an entry is
        // expected to move the manager on to the spawn transition.
        manager->set_StateDirect(PlayState::Playing);
    }
    Ref<Collider> GirlCollider() const { return girl->GetComponent<Collider>(); }
    Ref<CharacterSpawner> girlSpot, foxSpot;
    Ref<SpawnPlacementTrigger> placement;
    Ref<GameObject> girl, fox;
};

TEST_F(SpawnPlacementTest, AnEntryPlacesBothAfterTheTransitionAndASecondEntryMeanwhileDoesNothing) {
    ASSERT_TRUE(girl);
    ASSERT_TRUE(fox);
    // The entry is reported by a direct call, so no physics contact has to be staged.
    placement->OnTriggerEnter(GirlCollider());
    EXPECT_TRUE(placement->get_Waiting());
    EXPECT_EQ(manager->get_State(), PlayState::SpawnTransitionIn);
    // Leaving and coming back while the volume waits must neither place the girl early nor queue a
    // second placement.
    placement->OnTriggerExit(GirlCollider());
    placement->OnTriggerEnter(GirlCollider());
    EXPECT_EQ(girl->transform()->position(), Vector3(5, 0, 0)) << "not before the transition ends";
    Step(30);
    EXPECT_FALSE(placement->get_Waiting());
    EXPECT_EQ(girl->transform()->position(), Vector3(20, 1, 0));
    EXPECT_EQ(fox->transform()->position(), Vector3(22, 1, 0));
    // Placed once: the handler is gone from the notification.
    girl->transform()->set_position(Vector3(5, 0, 0));
    // This transition is started by hand, without an entry. A handler that was still attached
    // would take the girl from (5, 0, 0) to (20, 1, 0) again.
    manager->SetState(PlayState::SpawnTransitionIn);
    Step(30);
    EXPECT_EQ(girl->transform()->position(), Vector3(5, 0, 0));
}

// A companion on its way to a point target.
class PointWalkingCompanion : public CompanionAI {
    ENGINE_COMPONENT(PointWalkingCompanion, CompanionAI)
public:
    bool HasPointTarget() const override { return true; }
};

TEST_F(SpawnPlacementTest, AFoxWalkingToAPointStaysWhereItIs) {
    // The plain AI has to go before the walking one is added, because a lookup of CompanionAI
    // matches both types and could return the wrong one.
    Object::DestroyImmediate(fox->GetComponent<CompanionAI>());
    fox->AddComponent<PointWalkingCompanion>();
    placement->OnTriggerEnter(GirlCollider());
    Step(30);
    // Only the fox is left out. The girl is still placed by the same entry, and the fox keeps its
    // starting place at x = 6.
    EXPECT_EQ(girl->transform()->position(), Vector3(20, 1, 0));
    EXPECT_EQ(fox->transform()->position(), Vector3(6, 0, 0));
}

}  // namespace
