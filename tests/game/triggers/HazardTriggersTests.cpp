// Hazard volumes: the crowd record of the by-id volumes and their class-wide count of the objects
// inside; capturing bodies on a joint (with and without a release direction, refused ones too)
// and freeing them of joint and anchor on release and on disable; riding along; the layered
// pair; the second record of the timed volume; the kill volume.
#include "game/triggers/HazardTriggers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../characters/vitals/VitalsFixture.h"
#include "game/characters/vitals/DamageInfoTableManager.h"
#include "VolumeTestSupport.h"
#include "support/RootServices.h"

namespace {

using namespace volumetest;

// Puts victims that record their hits into hazard volumes and checks which damage record reached
// them, how often and how strong, and what holds a captured body. Volumes name their records by
// id, so the fixture first adds two records to the shared table; the tests then compare the record
// in a hit with the one they kept. Some tests place bodies inside and let physics send the
// messages, others keep them at a distance and send enter and exit by hand. Destroyed joints,
// anchors and objects are checked after a further frame.
class HazardTest : public vitalstest::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        // The two records differ in both the entry amount and the rate per second, so one hit is
        // enough to tell which of them was used.
        primary = AddRecord(1, "sting", 10.0f, 4.0f);
        crowd = AddRecord(2, "swarm", 30.0f, 12.0f);
    }
    // The table and the caller share one record, so a test can compare pointers instead of values.
    // SecondValue is the rate that stays are scaled from.
    static std::shared_ptr<DamageInfo> AddRecord(int id, const char* name, float amount, float perSecond) {
        auto record = std::make_shared<DamageInfo>(name);
        record->Id = id;
        record->set_Amount(amount);
        record->SecondValue = perSecond;
        testsupport::RootObjectOf<DamageInfoTableManager>()->get_Table()->Add(record);
        return record;
    }
    // The default place at x 20 is clear of the volumes in these tests, which reach no further
    // than x 11, so such a victim is hit solely through messages sent by hand.
    static Ref<GameObject> Victim(const char* name, const Vector3& at = Vector3(20, 0, 0)) {
        const Ref<GameObject> go = MakeBody(name, at);
        go->AddComponent<HitCountingHealth>();
        return go;
    }
    // This is a reference into the victim's component, so it must not be used once the victim is
    // destroyed.
    static std::vector<HealthHit>& Hits(const Ref<GameObject>& go) { return go->GetComponent<HitCountingHealth>()->hits; }

    std::shared_ptr<DamageInfo> primary, crowd;
};

TEST_F(HazardTest, TheThirdArrivalInsideTheClassGetsTheCrowdRecord) {
    const auto configure = [](const Ref<JointAttachByIdTrigger>& v) {
        v->damageId = 1;
        v->crowdDamageId = 2;
    };
    // Two volumes of one class, 5 units apart, show that the count is shared: a count kept per
    // volume would reach just 2 in East.
    const Ref<JointAttachByIdTrigger> east = MakeVolume<JointAttachByIdTrigger>("East", Vector3(0, 0, 0), Vector3(2, 2, 2), configure);
    const Ref<JointAttachByIdTrigger> west = MakeVolume<JointAttachByIdTrigger>("West", Vector3(-5, 0, 0), Vector3(2, 2, 2), configure);
    struct Arrival {
        const char* name;
        Vector3 at;
        std::shared_ptr<DamageInfo> record;
    };
    // The third victim joins the first in East while the second stands in West. That makes three
    // for the class, and so the crowd record applies.
    const Arrival arrivals[] = {{"First", Vector3(0, 0, 0), primary}, {"Second", Vector3(-5, 0, 0), primary},
                                {"Third", Vector3(0.5f, 0, 0), crowd}};
    std::vector<Ref<GameObject>> victims;
    for (const Arrival& a : arrivals) {
        victims.push_back(Victim(a.name, a.at));
        // The victim already overlaps the volume when it is made; these frames give physics time
        // to report the entry and some stays.
        Step(3);
        const auto& hits = Hits(victims.back());
        ASSERT_FALSE(hits.empty()) << a.name;
        // The first hit is the one from the entry; later ones are stays, with amounts scaled by
        // the physics step.
        EXPECT_EQ(hits.front().damage, a.record) << a.name;
        EXPECT_FLOAT_EQ(hits.front().amount, a.record->get_Amount()) << a.name;
    }
    EXPECT_EQ(JointAttachByIdTrigger::get_InsideCount(), 3);
    Step();
    // The first victim entered under the primary record, yet its stays now use the crowd's: 12 a
    // second instead of 4. The record is chosen anew for a stay and not fixed at the entry.
    const HealthHit stay = Hits(victims[0]).back();
    EXPECT_EQ(stay.damage, crowd) << "the stay damage of a crowd";
    EXPECT_NEAR(stay.amount, 12.0f * Time::fixedDeltaTime(), 1e-6f);
}

TEST_F(HazardTest, TheCountIsOfAcceptedObjectsInsideLiveVolumes) {
    const Ref<GameObject> girl = gametest::MakeGirlObject("Girl");
    girl->AddComponent<BoxCollider>();
    manager->SetCharacter(game::CharacterId::Girl, girl);
    const Ref<JointAttachByIdTrigger> volume =
        MakeVolume<JointAttachByIdTrigger>("Nettles", Vector3(0, 0, 0), Vector3(2, 2, 2), TriggerOptions::AcceptGirl);
    const Ref<GameObject> a = Victim("A");
    const Ref<GameObject> b = Victim("B");
    volume->OnTriggerEnter(girl->GetComponent<Collider>());
    // This victim is no girl, so the volume turns the entry down and the count stays at 1.
    volume->OnTriggerEnter(ColliderOf(a));
    EXPECT_EQ(JointAttachByIdTrigger::get_InsideCount(), 1) << "a refused entry is not counted";
    volume->OnTriggerExit(ColliderOf(b));
    EXPECT_EQ(JointAttachByIdTrigger::get_InsideCount(), 1) << "nor is a refused exit taken off";
    volume->OnTriggerExit(girl->GetComponent<Collider>());
    // A second exit for an object that has already left; plain subtraction would take the count to
    // -1.
    volume->OnTriggerExit(girl->GetComponent<Collider>());
    EXPECT_EQ(JointAttachByIdTrigger::get_InsideCount(), 0) << "one exit per object, never below 0";

    // Opens the same volume to other objects, so the two victims that it has refused so far can
    // now be counted.
    volume->options = TriggerBase::kExcludeLayer;
    volume->OnTriggerEnter(ColliderOf(a));
    volume->OnTriggerEnter(ColliderOf(b));
    EXPECT_EQ(JointAttachByIdTrigger::get_InsideCount(), 2);
    // No exit message is sent for the destroyed victim; the count has to notice by itself that it
    // is gone.
    Object::Destroy(a);
    Step();
    EXPECT_EQ(JointAttachByIdTrigger::get_InsideCount(), 1) << "a destroyed object is forgotten";
    // The second victim is still inside when the volume goes, so its place in the shared count
    // must go with the volume. Otherwise it would carry over into the next level.
    Object::Destroy(volume->gameObject());
    Step();
    EXPECT_EQ(JointAttachByIdTrigger::get_InsideCount(), 0) << "a level's volumes gone: the count is 0";
}

TEST_F(HazardTest, CapturedBodiesAreFreedOfJointAndAnchorOnRelease) {
    for (const bool withDirection : {true, false}) {
        SCOPED_TRACE(withDirection ? "with a release direction" : "without");
        const Ref<JointAttachTrigger> volume = MakeVolume<JointAttachTrigger>("Web", Vector3(0, 0, 0), Vector3(2, 2, 2),
                                                                             [&](const Ref<JointAttachTrigger>& v) {
            v->captureBodies = true;
            // Without a direction the field stays unset, and release and nudge take their other
            // path: gravity is left as it was and the velocity stays zero.
            if (!withDirection) return;
            v->releaseDirection = GameObject::Create("Direction")->transform();
            // A quarter turn about the y axis takes forward from +z to +x, so the nudge shows up
            // in the velocity's x.
            v->releaseDirection->set_rotation(Quaternion::Euler(0, 90, 0));  // forward is +x
        });
        // The last argument makes the fly a dynamic body; the web holds it by a joint and not by
        // turning it kinematic, which the check after the release confirms.
        const Ref<GameObject> fly = MakeBody("Fly", Vector3(0.3f, 0, 0), 0.2f, false);
        const Ref<Rigidbody> body = fly->GetComponent<Rigidbody>();
        // With a direction the capture turns gravity off and the release on; without one
        // nothing touches it, so a body floating in the web stays floating.
        body->set_useGravity(withDirection);
        volume->OnTriggerEnter(ColliderOf(fly));
        ASSERT_TRUE(volume->IsCaptured(body));
        const Ref<FixedJoint> joint = fly->GetComponent<FixedJoint>();
        ASSERT_TRUE(joint);
        // The joint ties the fly to a separate anchor body. Being kinematic and a child of the
        // volume, the anchor holds its place and follows when the volume moves.
        ASSERT_TRUE(joint->connectedBody());
        EXPECT_TRUE(joint->connectedBody()->isKinematic());
        EXPECT_TRUE(joint->connectedBody()->transform()->parent() == volume->transform());
        if (withDirection) {
            EXPECT_NEAR(body->velocity().x, 0.01f, 1e-5f) << "nudged along the direction";
            EXPECT_FALSE(body->useGravity());
        } else {
            EXPECT_EQ(body->velocity(), Vector3::zero) << "no nudge without a direction";
        }
        // Taken now because the joint is the way to the anchor, and the joint will be gone after
        // the release.
        const Ref<GameObject> anchor = joint->connectedBody()->gameObject();
        // Moved out before the exit is sent, so the frame that follows finds no overlap by which
        // the fly could be caught again.
        fly->transform()->set_position(Vector3(10, 0, 0));
        volume->OnTriggerExit(ColliderOf(fly));
        // Destroyed objects go at the end of a frame, so the joint and the anchor can be checked
        // only after this step.
        Step();
        EXPECT_FALSE(volume->IsCaptured(body));
        EXPECT_FALSE(fly->GetComponent<FixedJoint>()) << "the joint goes";
        // A handle to a destroyed object tests as false, although the variable itself still
        // exists.
        EXPECT_FALSE(anchor) << "and so does the anchor";
        EXPECT_FALSE(body->isKinematic());
        if (withDirection) {
            EXPECT_TRUE(body->useGravity());
        } else {
            EXPECT_FALSE(body->useGravity()) << "released with gravity still off";
        }
        // Both passes put the web in the same place, so the old one must be gone before the next
        // fly is made there.
        Object::Destroy(volume->gameObject());
        Object::Destroy(fly);
        Step();
    }
}

TEST_F(HazardTest, ARefusedBodyIsCapturedUnhurtAndLetGoWhenCarriedOut) {
    const Ref<JointAttachTrigger> volume = MakeVolume<JointAttachTrigger>("Web", Vector3(0, 0, 0), Vector3(2, 2, 2),
                                                                         [](const Ref<JointAttachTrigger>& v) {
        v->captureBodies = true;
        v->damageId = 1;
    }, TriggerOptions::AcceptGirl);
    const Ref<GameObject> moth = Victim("Moth", Vector3(0.2f, 0, 0));
    const Ref<Rigidbody> body = moth->GetComponent<Rigidbody>();
    // Made dynamic so that the web captures it, like the flies in the other tests.
    body->set_isKinematic(false);
    Step(3);
    ASSERT_TRUE(volume->IsCaptured(body)) << "the filter does not keep it out of the web";
    EXPECT_TRUE(Hits(moth).empty()) << "but it is not hurt";
    // Something carries it off: no exit message comes for a refused pair.
    body->set_isKinematic(true);
    moth->transform()->set_position(Vector3(10, 0, 0));
    // With no exit message to act on, the volume must find out in its own steps that the body is
    // no longer within it.
    Step(2);
    EXPECT_FALSE(volume->IsCaptured(body));
    EXPECT_FALSE(moth->GetComponent<FixedJoint>());
}

TEST_F(HazardTest, DisablingFreesEveryBodyAndAMovingVolumeCarriesThem) {
    const Ref<JointAttachTrigger> volume = MakeVolume<JointAttachTrigger>("Web", Vector3(0, 0, 0), Vector3(2, 2, 2),
                                                                         [](const Ref<JointAttachTrigger>& v) { v->captureBodies = true; });
    std::vector<Ref<GameObject>> flies = {MakeBody("A", Vector3(0.5f, 0, 0), 0.2f, false), MakeBody("B", Vector3(-0.5f, 0, 0), 0.2f, false)};
    for (const auto& fly : flies) volume->OnTriggerEnter(ColliderOf(fly));
    // Done after the capture, so the flies are already in the volume's list. With joints and
    // gravity unable to move them, any rise must come from the volume carrying them.
    for (const auto& fly : flies) fly->GetComponent<Rigidbody>()->set_isKinematic(true);  // held still for the ride
    volume->transform()->set_position(Vector3(0, 1, 0));
    Step();
    // The volume rises by 1 and the fly started at y 0, so it ends at 1 if it is moved by the same
    // distance.
    EXPECT_NEAR(flies[0]->transform()->position().y, 1.0f, 1e-4f) << "carried with the volume";
    // Disabling sends no exit for the flies, so the volume has to empty its list and remove joints
    // and anchors by itself.
    volume->set_enabled(false);
    Step();
    EXPECT_TRUE(volume->capturedBodies.empty());
    for (const auto& fly : flies) EXPECT_FALSE(fly->GetComponent<FixedJoint>()) << fly->name();
    EXPECT_EQ(volume->transform()->childCount(), 0) << "no anchor left";
}

TEST_F(HazardTest, TheLayeredPairHurtsOnlyWhatBothTrack) {
    const Ref<GameObject> go = GameObject::Create("Thorns");
    go->SetActive(false);
    const Ref<LayeredChildTrigger> lower = go->AddComponent<LayeredChildTrigger>();
    // Comes before the id and the options are set, so that the defaults cannot overwrite them.
    lower->ResetDefaults();
    lower->damageId = 1;
    lower->options = TriggerBase::kExcludeLayer;
    go->SetActive(true);
    // The test assigns no partner: the pair is completed when the object is switched on, with the
    // second volume 2 units up and linked back to the first.
    const Ref<LayeredChildTrigger> upper = lower->partner;
    ASSERT_TRUE(upper);
    EXPECT_TRUE(upper->partner == lower);
    EXPECT_FLOAT_EQ(upper->transform()->position().y, 2.0f);
    // The partner has its own filter, so it must be opened to the deer separately.
    upper->options = TriggerBase::kExcludeLayer;
    const Ref<GameObject> deer = Victim("Deer");
    for (const bool partnerTracks : {false, true}) {
        upper->trackOccupants = partnerTracks;
        // The upper volume hears of the deer first, so it already tracks the animal, or does not,
        // when the lower one decides about damage.
        upper->OnTriggerEnter(ColliderOf(deer));
        lower->OnTriggerEnter(ColliderOf(deer));
        // Hits add up over the passes: the untracked pass adds none, so the single hit comes from
        // the second pass alone.
        EXPECT_EQ(Hits(deer).size(), partnerTracks ? 1u : 0u) << (partnerTracks ? "tracking" : "not tracking");
    }
    EXPECT_EQ(Hits(deer).back().damage, primary);
}

TEST_F(HazardTest, TheTimedVolumeAddsItsSecondRecordAndTheKillVolumeDealsTheFullAmount) {
    const Ref<JointAttachTimedTrigger> timed = MakeVolume<JointAttachTimedTrigger>("Hive", Vector3(0, 0, 0), Vector3(2, 2, 2),
                                                                                  [](const Ref<JointAttachTimedTrigger>& v) {
        v->damageId = 1;
        v->extraDamageId = 2;
    });
    const Ref<GameObject> bear = Victim("Bear");
    timed->OnTriggerEnter(ColliderOf(bear));
    // One entry produces two hits, with the volume's main record first and the extra one after it.
    ASSERT_EQ(Hits(bear).size(), 2u);
    EXPECT_EQ(Hits(bear)[0].damage, primary);
    EXPECT_EQ(Hits(bear)[1].damage, crowd);

    // The pit gets no damage id. The record it deals is neither of the fixture's two, whose
    // amounts are 10 and 30, but one of its own with the amount 100.
    const Ref<DamageTrigger> kill = MakeVolume<DamageTrigger>("Pit", Vector3(10, 0, 0), Vector3(2, 2, 2));
    const Ref<GameObject> fox = Victim("Fox");
    kill->OnTriggerEnter(ColliderOf(fox));
    ASSERT_EQ(Hits(fox).size(), 1u);
    EXPECT_FLOAT_EQ(Hits(fox)[0].amount, 100.0f);
    EXPECT_EQ(Hits(fox)[0].damage->Type, 5);
    EXPECT_FLOAT_EQ(Hits(fox)[0].damage->get_Amount(), 100.0f);
    EXPECT_TRUE(Hits(fox)[0].source == kill->gameObject());
}

}  // namespace
