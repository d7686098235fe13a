// The creature's attach point: which marker the search takes (in front, level within the
// vertical reach, close along x, the earlier of two at the same distance, never the playable
// characters), the seize of a node seeker and of an animal with bus event 38, and a target
// whose AI is not thinking, which is not seized and leaves the search free.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "game/ai/creatures/CreatureAIs.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/interaction/CharacterAttachPoint.h"
#include "support/RootServices.h"

using namespace interacttest;

namespace {

// Every AttachPointSeized event is kept in order, so a test can check the sender and payload as
// well as how many times the seize was announced. Markers and prey are placed relative to the
// attach point's world position, so that has to be read after the holder or creature is set up.
class CharacterAttachPointTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        handler = GameEventHandler::Handler([this](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
            // Arguments of another type are recorded as -1 and a null object instead of being
            // dereferenced, so a wrong payload shows up as a failed comparison.
            const auto* a = dynamic_cast<IntObjectEventArgs*>(args);
            seizes.push_back({sender, a ? a->Value : -1, a ? a->Object : Ref<Object>()});
        });
        // The bus is used here without the null check that TearDown makes, so it has to exist once
        // the base SetUp has run.
        testsupport::Bus()->AddListener(handler, GameEventId::AttachPointSeized);
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to leave the bus before the fixture is
        // destroyed; a later event would otherwise call into a dead object. Removal needs the same
        // handler that was added, which is why it is a member.
        if (EventManager* bus = testsupport::Bus()) bus->RemoveListener(handler, GameEventId::AttachPointSeized);
        InteractionTest::TearDown();
    }

    // An attach point on a plain object at (0, 0.5, 0), its point at (0.5, 0.5, 0); without a
    // controller it searches as if facing +x.
    Ref<CharacterAttachPoint> PlainAttachPoint() {
        const Ref<GameObject> go = GameObject::Create("Holder");
        go->transform()->set_position(Vector3(0, 0.5f, 0));
        const Ref<GameObject> point = GameObject::Create("Point");
        point->transform()->SetParent(go->transform(), false);
        point->transform()->set_localPosition(Vector3(0.5f, 0, 0));
        const Ref<CharacterAttachPoint> attach = go->AddComponent<CharacterAttachPoint>();
        attach->AttachPoint = point->transform();
        return attach;
    }
    // Leaves `anchor` unset, unlike Prey, so the object's own transform is the position the search
    // has to use.
    static Ref<AiAreaMarker> Marker(Vector3 at, int kind = 0, const std::string& name = "Marker") {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(at);
        const Ref<AiAreaMarker> marker = go->AddComponent<AiAreaMarker>();
        marker->Kind = kind;
        return marker;
    }
    // A creature standing at x with the attach point at the front of its body (0.5 ahead, 0.5 up).
    Ref<AnimalAnimController> Creature(float x) {
        const Ref<GameObject> go = MakeBody(Vector3(x, kRadius * 0.1f, 0), true, "Creature", kGirlController);
        const Ref<AnimalAnimController> animal = go->AddComponent<AnimalAnimController>();
        const Ref<GameObject> point = GameObject::Create("Jaw");
        point->transform()->SetParent(go->transform(), false);
        // Local z is the body's forward, so for a creature at x 0 facing +x the point lies at
        // world x 0.5.
        point->transform()->set_localPosition(Vector3(0, 0.5f, 0.5f));
        go->AddComponent<CharacterAttachPoint>()->AttachPoint = point->transform();
        // Activated after AttachPoint is assigned, so the components find it set when they start;
        // the 20 frames that follow let the body settle.
        go->SetActive(true);
        Step(20);
        return animal;
    }
    // A node-seeking creature whose marker sits at `at`.
    template <class AI>
    chartest::Character Prey(Vector3 at, bool thinkSuspended = false) {
        // The body stands 1.5 to the side in z, clear of the creature, while its marker's anchor
        // sits at `at`. The distance that counts is therefore the marker's, not the body's.
        chartest::Character prey = MakeCharacter(Vector3(at.x, kRadius * 0.1f, 1.5f), true, [](chartest::TestCharacter& c) {
            c.gameObject()->AddComponent<PathConstraint>();
            c.gameObject()->AddComponent<AI>();
        }, "Prey");
        prey.go->GetComponent<BaseAI>()->set_ThinkSuspended(thinkSuspended);
        // The carried pose is a NodeSeekerAI member, so this branch must be discarded at compile
        // time for AnimalAI. The values are not zero, so a pose that was never applied cannot pass
        // for the right one.
        if constexpr (std::is_same_v<AI, NodeSeekerAI>) {
            const Ref<NodeSeekerAI> seeker = prey.go->GetComponent<NodeSeekerAI>();
            seeker->CarriedLocalPosition = Vector3(0, -0.2f, 0.1f);
            seeker->CarriedLocalEuler = Vector3(0, 0, 30);
        }
        const Ref<GameObject> anchor = GameObject::Create("Anchor");
        anchor->transform()->set_position(at);
        const Ref<AiAreaMarker> marker = prey.go->AddComponent<AiAreaMarker>();
        // The anchor is an object of its own rather than a child of the prey, so it stays at `at`
        // when the prey is moved.
        marker->anchor = anchor->transform();
        return prey;
    }

    struct Seize {
        Ref<GameObject> sender;
        int value;
        Ref<Object> object;
    };
    GameEventHandler handler;
    std::vector<Seize> seizes;
};

TEST_F(CharacterAttachPointTest, TheSearchTakesOnlyAMarkerInFrontLevelAndCloseAlongX) {
    struct Case {
        const char* name;
        Vector3 offset;  // from the attach point
        int kind;
        bool found;
    };
    // The cases bracket each limit: along x 0.05 is taken and 0.1 is not; vertically 0.4 is still
    // taken, above or below, and 0.41 is not. The two kind cases sit exactly at the point, so
    // their different results come from the kind alone.
    const Case cases[] = {
        {"at the point", Vector3(0.0f, 0, 0), 0, true},
        {"just ahead", Vector3(0.05f, 0, 0), 0, true},
        {"0.1 along x", Vector3(0.1f, 0, 0), 0, false},
        {"behind", Vector3(-0.05f, 0, 0), 0, false},
        {"0.4 along y", Vector3(0.0f, 0.4f, 0), 0, true},
        {"0.41 along y", Vector3(0.0f, 0.41f, 0), 0, false},
        {"0.4 below", Vector3(0.0f, -0.4f, 0), 0, true},
        {"kind 1", Vector3(0.0f, 0, 0), 1, false},
        {"kind 2", Vector3(0.0f, 0, 0), 2, true},
    };
    // Each case gets its own pair and destroys it immediately. The holder is always in the same
    // place, so a marker left over from "at the point" would be found in "0.1 along x" and spoil
    // its result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<CharacterAttachPoint> attach = PlainAttachPoint();
        const Ref<AiAreaMarker> marker = Marker(attach->AttachPoint->position() + c.offset, c.kind);
        EXPECT_EQ(attach->FindTarget(), c.found);
        EXPECT_EQ(attach->get_Attached(), c.found ? marker : Ref<AiAreaMarker>());
        Object::DestroyImmediate(marker->gameObject());
        Object::DestroyImmediate(attach->gameObject());
    }
}

TEST_F(CharacterAttachPointTest, OfTwoMarkersAtTheSameDistanceTheEarlierRegisteredIsTaken) {
    const Ref<CharacterAttachPoint> attach = PlainAttachPoint();
    const Vector3 point = attach->AttachPoint->position();
    // The z offsets mirror each other, so both markers are sqrt(0.05² + 0.2²) = 0.206 from the
    // point and distance cannot decide between them.
    const Ref<AiAreaMarker> a = Marker(point + Vector3(0.05f, 0, 0.2f), 0, "A");
    const Ref<AiAreaMarker> b = Marker(point + Vector3(0.05f, 0, -0.2f), 0, "B");
    ASSERT_TRUE(attach->FindTarget());
    EXPECT_EQ(attach->get_Attached(), a);
    Object::DestroyImmediate(a->gameObject());
    // C takes A's old place but is registered after B. B winning now shows that the order of
    // registration decides, not the side the marker is on.
    const Ref<AiAreaMarker> c = Marker(point + Vector3(0.05f, 0, 0.2f), 0, "C");
    // A second attach point, because the first has already taken a target.
    const Ref<CharacterAttachPoint> other = PlainAttachPoint();
    ASSERT_TRUE(other->FindTarget());
    EXPECT_EQ(other->get_Attached(), b);
    (void)c;
}

TEST_F(CharacterAttachPointTest, ThePlayableCharactersAreNeverSeizedEvenWithMarkers) {
    const Ref<CharacterAttachPoint> attach = PlainAttachPoint();
    const Vector3 point = attach->AttachPoint->position();
    // Both characters stand well away from the point; their anchors, not their bodies, are brought
    // to it below.
    const Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-3, 0, 0), "Girl");
    const Ref<FoxAnimController> fox = MakeCharacterOf<FoxAnimController>(Vector3(-6, 0, 0), "Fox");
    Step(3);
    // Checks the precondition that the level knows this girl as the playable one; otherwise the
    // refusal below would be tested on an ordinary character.
    ASSERT_EQ(CharacterLookup::GetCharacterObject(game::CharacterId::Girl), girl->gameObject());
    for (const Ref<GameObject>& character : {girl->gameObject(), fox->gameObject()}) {
        const Ref<GameObject> anchor = GameObject::Create("Anchor");
        // Exactly at the point, where a marker from Marker() is taken, so distance cannot be the
        // reason for the refusal.
        anchor->transform()->set_position(point);
        character->AddComponent<AiAreaMarker>()->anchor = anchor->transform();
    }
    EXPECT_FALSE(attach->FindTarget());
    EXPECT_FALSE(attach->get_Attached());
}

TEST_F(CharacterAttachPointTest, ANodeSeekerIsParentedHeldInItsCarriedPoseAndAnnounced) {
    const Ref<AnimalAnimController> creature = Creature(0.0f);
    const Ref<CharacterAttachPoint> attach = creature->GetComponent<CharacterAttachPoint>();
    chartest::Character prey = Prey<NodeSeekerAI>(attach->AttachPoint->position() + Vector3(0.05f, 0, 0));
    // The marker is within reach during all these frames, so the seize that follows can be put
    // down to FlagB and not to the prey's arrival.
    Step(20);
    EXPECT_FALSE(attach->get_Attached());  // the creature does not ask yet
    creature->set_FlagB(true);
    Step();
    const Ref<AiAreaMarker> marker = prey.go->GetComponent<AiAreaMarker>();
    ASSERT_EQ(attach->get_Attached(), marker);
    EXPECT_EQ(prey.go->transform()->parent(), attach->AttachPoint);
    EXPECT_TRUE(prey.motor->get_IsActiveMode());
    EXPECT_FALSE(prey.go->GetComponent<PathConstraint>()->get_Enabled());
    ASSERT_EQ(seizes.size(), 1u);
    EXPECT_EQ(seizes[0].sender, creature->gameObject());
    EXPECT_EQ(seizes[0].value, CharacterAttachPoint::kSeizeValue);
    // The event carries the marker, not the prey's game object.
    EXPECT_EQ(seizes[0].object, Ref<Object>(marker));
    // FlagB stays set during these frames: the pose has to hold and the seize must not be
    // announced a second time.
    Step(5);
    EXPECT_NEAR((prey.go->transform()->localPosition() - Vector3(0, -0.2f, 0.1f)).magnitude(), 0.0f, 1e-4f);
    // Euler angles wrap, so the difference is taken with DeltaAngle: 390 or -330 would count as
    // 30.
    EXPECT_NEAR(Mathf::DeltaAngle(prey.go->transform()->localEulerAngles().z, 30.0f), 0.0f, 1e-3f);
    EXPECT_EQ(seizes.size(), 1u);
}

TEST_F(CharacterAttachPointTest, AnAnimalStartsTheSeizeAnimation) {
    const Ref<AnimalAnimController> creature = Creature(0.0f);
    const Ref<CharacterAttachPoint> attach = creature->GetComponent<CharacterAttachPoint>();
    chartest::Character prey = Prey<AnimalAI>(attach->AttachPoint->position());
    creature->set_FlagB(true);
    Step();
    EXPECT_TRUE(attach->get_Attached());
    EXPECT_TRUE(creature->GetBool(CharacterAttachPoint::kSeizeParameter));
    // Unlike a node seeker, the animal is attached and announced without being parented to the
    // point.
    EXPECT_FALSE(prey.go->transform()->parent());
    EXPECT_EQ(seizes.size(), 1u);
}

TEST_F(CharacterAttachPointTest, ATargetNotThinkingIsNotSeizedAndTheSearchStaysFree) {
    const Ref<AnimalAnimController> creature = Creature(0.0f);
    const Ref<CharacterAttachPoint> attach = creature->GetComponent<CharacterAttachPoint>();
    chartest::Character prey = Prey<NodeSeekerAI>(attach->AttachPoint->position(), true);
    creature->set_FlagB(true);
    // Several frames with FlagB set and the marker at the point, so the refusal has to hold on
    // repeated tries and not just on the first.
    Step(5);
    EXPECT_FALSE(attach->get_Attached());
    EXPECT_FALSE(prey.go->transform()->parent());
    EXPECT_TRUE(seizes.empty());
    // Once it thinks again the creature can seize it.
    prey.go->GetComponent<BaseAI>()->set_ThinkSuspended(false);
    // FlagB was never lowered, so a seize within one frame shows that the refused tries left no
    // target behind to block the search.
    Step();
    EXPECT_TRUE(attach->get_Attached());
    EXPECT_EQ(prey.go->transform()->parent(), attach->AttachPoint);
    EXPECT_EQ(seizes.size(), 1u);
}

}  // namespace
