/*
 * Checks the graph triggers that subscribe to an event on one particular object: a trigger volume,
 * a spirit, a collision detector or a component of the girl. The first suite hands kObjectRows to
 * ExpectOneRegistration, which raises each owner's event and counts its handlers. The remaining
 * tests load one trigger, raise one event with varied contents and compare Completed or the number
 * of firings with the expected result. Events are mostly raised directly on the owner, so no
 * physics or input has to run.
 */
#include "game/ces/triggers/CES2ObjectTriggers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "game/ces/triggers/CESCharacterSceneSupport.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

class ObjectTriggerTest : public CharacterSceneTest {
public:
    Ref<TriggerBase> Plate() const { return Found<TriggerBase>("Plate"); }
    Ref<GameObject> Crate() const { return GameObject::Find("Crate"); }
    // Returns an empty reference when the object is absent, so callers can ask for an owner that
    // may have been destroyed. It is static and public because the row lambdas and CountOn use it
    // without a fixture at hand.
    template <class T>
    static Ref<T> Found(const char* name) {
        const Ref<GameObject> go = GameObject::Find(name);
        return go ? go->GetComponent<T>() : Ref<T>();
    }
};

class ObjectTriggerRegistrations : public ObjectTriggerTest, public ::testing::WithParamInterface<OwnerRow> {};

TEST_P(ObjectTriggerRegistrations, OneRegistrationThroughResumesTeardownAndRestore) {
    ExpectOneRegistration(*this, GetParam());
}

// A pressure plate that lets everything but the zones through, and a crate.
const char* const kPlateAndCrate = R"(, {"id": 10, "name": "Plate", "components": [
        {"type": "BoxCollider", "fields": {"m_IsTrigger": true}}, {"type": "TriggerBase", "fields": {"options": 2048}}]},
    {"id": 11, "name": "Crate", "transform": {"position": [1, 0, 0]}, "components": [{"type": "BoxCollider", "fields": {}}]})";
// The three object lists share one numbering: id 10 is the owner that the trigger refers to and id
// 11 is the crate. The rows rely on it when they write `"ref": 10` or `"ref": 11`.
const char* const kSpirit = R"(, {"id": 10, "name": "Spirit", "components": [{"type": "SpiritObject"}]},
    {"id": 11, "name": "Crate", "components": [{"type": "BoxCollider", "fields": {}}]})";
const char* const kDetector = R"(, {"id": 10, "name": "Detector", "components": [{"type": "CollisionDetector"}]},
    {"id": 11, "name": "Crate", "components": [{"type": "BoxCollider", "fields": {}}]})";

// Callers name T explicitly, as in CountOn<TriggerBase>. It cannot be deduced from a lambda, and
// once it is given the captureless lambda converts to the function pointer.
template <class T>
size_t CountOn(const char* name, std::size_t (*count)(T&)) {
    const Ref<T> c = ObjectTriggerTest::Found<T>(name);
    // A missing owner counts as having no handlers, so the count can still be asked for while the
    // owner is gone.
    return c ? count(*c) : 0;
}

// A row holds the trigger type, its fields, the node text, a lambda that raises the owner's event
// and one that counts the handlers on that event. The object list and a last set-up lambda are
// optional. A new row must raise and count the same event, or the count proves nothing about the
// firing.
const OwnerRow kObjectRows[] = {
    {"TriggerVolume", 0, R"("volume": {"ref": 10}, "entered": true)", "",
     [](CharacterSceneTest&) {
         // Calls the volume's enter handler directly instead of moving the crate into the plate.
         ObjectTriggerTest::Found<TriggerBase>("Plate")->OnTriggerEnter(ObjectTriggerTest::Found<Collider>("Crate"));
     },
     [](CharacterSceneTest&) { return CountOn<TriggerBase>("Plate", [](TriggerBase& v) { return v.Triggered.Count(); }); },
     kPlateAndCrate},
    {"SpiritObject", 2, R"("spirit": {"ref": 10}, "eventCode": 7)", "",
     [](CharacterSceneTest&) { ObjectTriggerTest::Found<SpiritObject>("Spirit")->RaiseSpiritEvent(7); },
     [](CharacterSceneTest&) { return CountOn<SpiritObject>("Spirit", [](SpiritObject& s) { return s.SpiritEvent.Count(); }); },
     kSpirit},
    {"Activate", 3, R"("code": 1)", kGirlNode,
     [](CharacterSceneTest& t) {
         // The owner is fetched again on each call and not kept, so the row works on whichever
         // component the girl has at that moment. The owner passes itself as sender.
         const Ref<ActivateBehavior> b = t.OfGirl<ActivateBehavior>();
         BehaviorEventArgs args({}, true);
         b->Activated(b.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfGirl<ActivateBehavior>()->Activated.Count(); }},
    // The fox's index: the girl's inventory all the same.
    {"InventoryWhateverTheIndex", 5, R"("change": 1)", kFoxNode,
     [](CharacterSceneTest& t) { t.OfGirl<Inventory>()->SetItem(GameObject::Create("Stone")); },
     [](CharacterSceneTest& t) { return t.OfGirl<Inventory>()->changed.Count(); }},
    {"PushPull", 11, R"("eventCode": 1)", kGirlNode,
     [](CharacterSceneTest& t) {
         const Ref<PushPullBehavior> b = t.OfGirl<PushPullBehavior>();
         PushPullEventArgs args({}, false, true);
         b->Moved(b.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfGirl<PushPullBehavior>()->Moved.Count(); }},
    {"Endurance", 14, R"("state": 1)", kGirlNode,
     [](CharacterSceneTest& t) {
         // Endurance is not there by default: the set-up lambda at the end of the row adds it to
         // the girl.
         const Ref<Endurance> e = t.OfGirl<Endurance>();
         EnduranceEventArgs args(1);
         e->StateChanged(e.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfGirl<Endurance>()->StateChanged.Count(); }, "",
     [](CharacterSceneTest& t) { t.girl->AddComponent<Endurance>(); }},
    {"Collision", 18, R"("detector": {"ref": 10})", "",
     [](CharacterSceneTest&) {
         const Ref<CollisionDetector> d = ObjectTriggerTest::Found<CollisionDetector>("Detector");
         CollisionEventArgs args(GameObject::Find("Crate")->transform(), Vector3());
         d->Collided(d.get(), &args);
     },
     [](CharacterSceneTest&) { return CountOn<CollisionDetector>("Detector", [](CollisionDetector& d) { return d.Collided.Count(); }); },
     kDetector},
    // The fox's index: the girl's consuming all the same.
    {"ConsumeWhateverTheIndex", 20, "", kFoxNode,
     [](CharacterSceneTest& t) {
         // The component is added disabled by the row's set-up lambda. That does not get in the
         // way, since the event is raised here by hand.
         const Ref<ConsumableBehavior> b = t.OfGirl<ConsumableBehavior>();
         BehaviorEventArgs args(GameObject::Create("Berry"), true);
         b->Consumed(b.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfGirl<ConsumableBehavior>()->Consumed.Count(); }, "",
     [](CharacterSceneTest& t) { t.girl->AddComponent<ConsumableBehavior>()->set_enabled(false); }},
    {"PlayerHealth", 35, R"("minimumAmount": 0, "damageKind": 0)", kGirlNode,
     [](CharacterSceneTest& t) {
         const Ref<PlayerHealth> h = t.OfGirl<PlayerHealth>();
         // A small amount is enough because the row's minimum is 0.
         PlayerHealthEventArgs args(0.01f, 0, 0.99f);
         h->Damaged(h.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfGirl<PlayerHealth>()->Damaged.Count(); }},
};

INSTANTIATE_TEST_SUITE_P(Classes, ObjectTriggerRegistrations, ::testing::ValuesIn(kObjectRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the trigger volume ----

enum class Who { Crate, Girl, GirlFacingLeft };
// One occupant passing through the plate in one direction, together with whether the trigger
// should fire. The fields text is appended behind the volume reference and its comma, so it must
// not begin with a comma itself.
struct VolumeRow {
    const char* name;
    const char* fields;
    const char* node;
    Who who;
    bool entering;
    bool fires;
};

class VolumeTriggerCases : public ObjectTriggerTest, public ::testing::WithParamInterface<VolumeRow> {};

TEST_P(VolumeTriggerCases, MatchOccupantDirectionAndFacing) {
    const VolumeRow& row = GetParam();
    // Places the girl without the fox; the girl has to be there before the graph loads because
    // some nodes refer to her by index.
    PlaceCharacters(true, false);
    CES2Trigger* trigger = LoadTrigger(0, std::string(R"("volume": {"ref": 10}, )") + row.fields, row.node, kPlateAndCrate);
    const Ref<Collider> collider =
        row.who == Who::Crate ? Crate()->GetComponent<Collider>() : girl->GetComponent<Collider>();
    // Facing is a number here, 1 for left and 0 for right. The crate is skipped because it has no
    // animation component to set it on.
    if (row.who != Who::Crate) OfGirl<BasicAnimation>()->set_FacingLeft(row.who == Who::GirlFacingLeft ? 1 : 0);
    if (row.entering) Plate()->OnTriggerEnter(collider);
    else Plate()->OnTriggerExit(collider);
    EXPECT_EQ(trigger->Completed, row.fires);
}

// Most rows come in pairs that differ in one point, so a filter that is ignored, or applied the
// wrong way round, breaks one of the two. With the crate, facing counts as 0: asking for 1 stays
// silent and asking for 0 fires.
const VolumeRow kVolumeRows[] = {
    {"AnyObjectEntering", R"("entered": true)", "", Who::Crate, true, true},
    {"AnyObjectLeaving", R"("entered": false)", "", Who::Crate, false, true},
    {"LeavingIsNoEntering", R"("entered": true)", "", Who::Crate, false, false},
    {"EnteringIsNoLeaving", R"("entered": false)", "", Who::Crate, true, false},
    {"TheNodesCharacter", R"("entered": true)", kGirlNode, Who::Girl, true, true},
    {"NotTheNodesCharacter", R"("entered": true)", kGirlNode, Who::Crate, true, false},
    {"TheOccupant", R"("entered": true, "occupant": {"ref": 11})", "", Who::Crate, true, true},
    {"NotTheOccupant", R"("entered": true, "occupant": {"ref": 11})", "", Who::Girl, true, false},
    // The crate has no animation controller: facing 0.
    {"FacingLeftWithoutAController", R"("entered": true, "matchFacing": true, "facing": 1)", "", Who::Crate, true, false},
    {"FacingRightWithoutAController", R"("entered": true, "matchFacing": true, "facing": 0)", "", Who::Crate, true, true},
    {"FacingLeft", R"("entered": true, "matchFacing": true, "facing": 1)", "", Who::GirlFacingLeft, true, true},
    {"FacingRightWhileShFacesLeft", R"("entered": true, "matchFacing": true, "facing": 0)", "", Who::GirlFacingLeft, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, VolumeTriggerCases, ::testing::ValuesIn(kVolumeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the spirit ----

struct SpiritRow {
    const char* name;
    const char* fields;
    // The code that the spirit raises, which may differ from the eventCode in the fields.
    int code;
    // The object the event carries: none, the crate or another object.
    int carried;
    bool fires;
};

class SpiritTriggerCases : public ObjectTriggerTest, public ::testing::WithParamInterface<SpiritRow> {};

TEST_P(SpiritTriggerCases, MatchCodeAndCarriedObject) {
    const SpiritRow& row = GetParam();
    CES2Trigger* trigger = LoadTrigger(2, std::string(R"("spirit": {"ref": 10}, )") + row.fields, "", kSpirit);
    // 0 carries nothing, 1 the crate, and any other number a new object that no reference in the
    // graph points to.
    const Ref<GameObject> carried = row.carried == 0 ? Ref<GameObject>() : row.carried == 1 ? Crate() : GameObject::Create("Leaf");
    Found<SpiritObject>("Spirit")->RaiseSpiritEvent(row.code, carried);
    EXPECT_EQ(trigger->Completed, row.fires);
}

// The carried object matters for codes 9 and 10 when a target is set. Without a target, code 9
// fires for any object and even for none; code 7 fires although the carried object is not the
// target. In the last row the crate is the right kind of object but the code differs, so nothing
// fires.
const SpiritRow kSpiritRows[] = {
    {"Code9WithoutTargetAnyObject", R"("eventCode": 9)", 9, 2, true},
    {"Code9WithoutTargetNoObject", R"("eventCode": 9)", 9, 0, true},
    {"Code9ItsTarget", R"("eventCode": 9, "spiritTarget": {"ref": 11})", 9, 1, true},
    {"Code9AnotherObject", R"("eventCode": 9, "spiritTarget": {"ref": 11})", 9, 2, false},
    {"Code10AnotherObject", R"("eventCode": 10, "spiritTarget": {"ref": 11})", 10, 2, false},
    {"Code7IgnoresTheTarget", R"("eventCode": 7, "spiritTarget": {"ref": 11})", 7, 2, true},
    {"AnotherCode", R"("eventCode": 9)", 10, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpiritTriggerCases, ::testing::ValuesIn(kSpiritRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- collision, health ----

TEST_F(ObjectTriggerTest, CollisionWithAMissingCharacterSubscribesNothing) {
    PlaceCharacters(true, false);
    CES2Trigger* trigger = LoadTrigger(18, R"("detector": {"ref": 10})", kFoxNode, kDetector);
    const Ref<CollisionDetector> detector = Found<CollisionDetector>("Detector");
    // A node whose character is absent must not be treated like a node without a character, which
    // would accept every collider. Counting the handlers shows this before any event is raised.
    EXPECT_EQ(detector->Collided.Count(), 0u) << "the fox is missing: not even any collider";
    CollisionEventArgs args(Crate()->transform(), Vector3());
    detector->Collided(detector.get(), &args);
    EXPECT_FALSE(trigger->Completed);
}

TEST_F(ObjectTriggerTest, CollisionWithTheNodesCharacterHearsOnlyThatCharacter) {
    PlaceCharacters();
    CES2Trigger* trigger = LoadTrigger(18, R"("detector": {"ref": 10})", kFoxNode, kDetector);
    const Ref<CollisionDetector> detector = Found<CollisionDetector>("Detector");
    // The crate goes first, so the later success can only come from the fox's own collision.
    CollisionEventArgs crate(Crate()->transform(), Vector3());
    detector->Collided(detector.get(), &crate);
    EXPECT_FALSE(trigger->Completed);
    CollisionEventArgs theFox(fox->transform(), Vector3());
    detector->Collided(detector.get(), &theFox);
    EXPECT_TRUE(trigger->Completed);
}

// Through the girl's own health: each hit that reaches the pool.
TEST_F(ObjectTriggerTest, HealthTriggerFiltersByAmountAndKind) {
    struct Blow {
        float amount;
        int kind;
    };
    struct Case {
        const char* fields;
        std::vector<Blow> hits;
        int firings;
    };
    // The first case has no effective filter, since minimum 0 and kind 0 accept all three hits,
    // including kinds 3 and 7. In the second, the minimum of 0.2 corresponds to a hit of 20: the
    // 10 is too small, the 30 of kind 3 is the wrong kind, and the 30 and 20 of kind 4 both fire.
    // The last one sits exactly on the limit, so the minimum is inclusive.
    const Case cases[] = {
        {R"("minimumAmount": 0, "damageKind": 0)", {{5, 3}, {1, 0}, {20, 7}}, 3},
        {R"("minimumAmount": 0.2, "damageKind": 4)", {{10, 4}, {30, 3}, {30, 4}, {20, 4}}, 2},
    };
    PlaceCharacters();
    const Ref<PlayerHealth> health = OfGirl<PlayerHealth>();
    for (const Case& c : cases) {
        CES2Trigger* trigger = LoadTrigger(35, c.fields, kGirlNode);
        // Firings of the previous case would otherwise be added to this one's count.
        traces.clear();
        for (const Blow& hit : c.hits) {
            // Cleared before each blow so that a firing from the one before does not keep the
            // trigger from firing again.
            trigger->Completed = false;
            health->ApplyDamage(Ref<GameObject>(), Hit(hit.kind), hit.amount);
        }
        EXPECT_EQ(Firings(), c.firings) << c.fields;
        UnloadGraph();
        // The blows add up to 26 in the first case and 90 in the second. Refilling the pool in
        // between keeps the second case from starting with reduced health and running out before
        // its last hit.
        testsupport::RootComponent<HealthPool>()->Reset();
    }
}

}  // namespace
}  // namespace cestest
