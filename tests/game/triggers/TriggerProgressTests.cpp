// Progress volumes: the measured fraction, what leaving applies, the volume entered last and its
// snap after a respawn, and the damage along a curve.
#include "game/triggers/TriggerProgress.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/object/Debug.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/DamageInfo.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// Records every progress it is given.
class RecordingProgress : public TriggerProgress {
    ENGINE_COMPONENT(RecordingProgress, TriggerProgress)
public:
    void ApplyProgress(float progress) override { applied.push_back(progress); }
    std::vector<float> applied;
};

class TriggerProgressTest : public testsupport::EngineTest {
protected:
    // A unit box from x = 0 to 1 (y and z -0.5 to 0.5) that lets every object through.
    template <class T = RecordingProgress>
    Ref<T> MakeVolume(const char* name = "Progress") {
        const Ref<GameObject> go = GameObject::Create(name);
        // The object stays inactive while it is put together, so the volume wakes with its trigger
        // collider and options already in place.
        go->SetActive(false);
        // The centre at x = 0.5 puts the faces at x = 0 and x = 1, so along the x axis the
        // progress equals the x position.
        go->transform()->set_position(Vector3(0.5f, 0, 0));
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        const Ref<T> volume = go->AddComponent<T>();
        volume->options = TriggerBase::kExcludeLayer;
        go->SetActive(true);
        return volume;
    }
    // The body is kinematic, so the box stays where a test puts it; its faces lie 0.05 from its
    // centre.
    static Ref<GameObject> MakeBox(const char* name, const Vector3& at) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(at);
        go->AddComponent<BoxCollider>()->set_size(Vector3(0.1f, 0.1f, 0.1f));
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        return go;
    }
};

TEST_F(TriggerProgressTest, LeavingAppliesTheProgressOnlyThroughTheFarEnd) {
    const Ref<RecordingProgress> volume = MakeVolume();
    const Ref<GameObject> box = MakeBox("Box", Vector3(5, 0, 0));
    const Ref<Collider> collider = box->GetComponent<Collider>();
    struct Case {
        const char* name;
        // The x position on leaving and the value handed over: a progress above 0.95 is kept as
        // measured, even 1.2, and anything else becomes 0, so -0.1 does not come through as a
        // negative.
        float at, applied;
    };
    // 0.95f is the single-precision value nearest 0.95, just below it.
    for (const Case& c : {Case{"0.94", 0.94f, 0.0f}, Case{"0.96", 0.96f, 0.96f}, Case{"nearest 0.95", 0.95f, 0.0f},
                          Case{"past the end", 1.2f, 1.2f}, Case{"back out", -0.1f, 0.0f}}) {
        volume->applied.clear();
        box->transform()->set_position(Vector3(c.at, 0, 0));
        // The message is sent by hand without a physics step, so the measure comes from the
        // position just set, and one call must give exactly one entry.
        volume->OnTriggerExit(collider);
        ASSERT_EQ(volume->applied.size(), 1u) << c.name;
        EXPECT_EQ(volume->applied[0], c.applied) << c.name;
    }
}

TEST_F(TriggerProgressTest, TheProgressRunsAlongTheAxisFromEitherEndUnclamped) {
    const Ref<RecordingProgress> volume = MakeVolume();
    const Ref<GameObject> box = MakeBox("Box", Vector3(5, 0, 0));
    const Ref<Collider> collider = box->GetComponent<Collider>();
    struct Case {
        const char* name;
        int axis;
        bool invert;
        Vector3 at;
        float progress;
    };
    // With y from -0.5 to 0.5, a height of 0.25 is 0.75 of the way along. Inverting takes the
    // fraction from 1: z = -0.25 lies at 0.25 and gives 0.75, and x = 0 gives 1. A position past
    // the box gives more than 1.
    for (const Case& c : {Case{"x", 0, false, Vector3(0.25f, 0, 0), 0.25f}, Case{"x inverted at the minimum", 0, true, Vector3(0, 0, 0), 1.0f},
                          Case{"y", 1, false, Vector3(0.5f, 0.25f, 0), 0.75f}, Case{"z inverted", 2, true, Vector3(0.5f, 0, -0.25f), 0.75f},
                          Case{"beyond the bounds", 0, false, Vector3(1.5f, 0, 0), 1.5f}}) {
        volume->axis = c.axis;
        volume->invertProgress = c.invert;
        volume->applied.clear();
        box->transform()->set_position(c.at);
        volume->OnTriggerStay(collider);
        ASSERT_EQ(volume->applied.size(), 1u) << c.name;
        EXPECT_NEAR(volume->applied[0], c.progress, 1e-6f) << c.name;
    }
}

TEST_F(TriggerProgressTest, WalkingThroughKeepsTheEndAndWalkingBackUndoesIt) {
    const Ref<RecordingProgress> volume = MakeVolume();
    const Ref<GameObject> box = MakeBox("Walker", Vector3(-0.5f, 0, 0));
    // Goes through 41 positions with a step after each, so enter, stay and exit come from the
    // physics. Over 2 units that is 0.05 a step, too short to jump over the volume.
    const auto walk = [&](float from, float to) {
        for (int i = 0; i <= 40; ++i) {
            box->transform()->set_position(Vector3(from + (to - from) * float(i) / 40.0f, 0, 0));
            Step();
        }
    };
    walk(-0.5f, 1.5f);
    ASSERT_FALSE(volume->applied.empty());
    // The box loses touch once its centre is beyond 1.05, so the exit measures more than 0.95 and
    // keeps what it measured.
    EXPECT_GT(volume->applied.back(), 0.95f) << "left through the far end";
    EXPECT_TRUE(TriggerProgress::get_Current() == volume);
    // The way back is split at the middle; its second half leaves past x = 0, where the measure is
    // below 0 and the exit applies 0.
    walk(1.5f, 0.5f);
    walk(0.5f, -0.5f);
    EXPECT_EQ(volume->applied.back(), 0.0f) << "left where it came in";
    EXPECT_TRUE(TriggerProgress::get_Current() == volume) << "the exit keeps it current";
}

TEST_F(TriggerProgressTest, OnlyTheCurrentVolumeSnapsToTheRespawnedCharacter) {
    const Ref<RecordingProgress> first = MakeVolume("First");
    const Ref<RecordingProgress> second = MakeVolume("Second");
    const Ref<GameObject> box = MakeBox("Box", Vector3(0.5f, 0, 0));
    // Both volumes surround the box, but no step has run, so this call alone makes the second one
    // current.
    second->OnTriggerEnter(box->GetComponent<Collider>());
    ASSERT_TRUE(TriggerProgress::get_Current() == second);
    second->applied.clear();
    const Ref<Transform> before = GameObject::Create("Before")->transform();
    before->set_position(Vector3(-1, 0, 0));
    const Ref<Transform> after = GameObject::Create("After")->transform();
    after->set_position(Vector3(0.2f, 0, 0));
    first->SnapProgress(after);
    EXPECT_TRUE(first->applied.empty());
    second->SnapProgress(before);
    second->SnapProgress(after);
    second->SnapProgress(Ref<Transform>());
    // Snapping goes to an end and not to the measured place: x = -1 gives 0, and x = 0.2, already
    // inside, gives 1 and not 0.2. The null transform adds no entry.
    EXPECT_EQ(second->applied, (std::vector<float>{0.0f, 1.0f}));
}

// ---- damage along the progress ----

class DamageProgressTest : public TriggerProgressTest {};

TEST_F(DamageProgressTest, EveryOccupantWithHealthTakesTheCurvesDamageOnFramesAndSteps) {
    const Ref<ProgressDamageTrigger> volume = MakeVolume<ProgressDamageTrigger>("Steam");
    volume->trackOccupants = true;
    volume->damageCurve = AnimationCurve::Linear(0, 0, 1, 60);  // 60 a second at the far end
    const Ref<GameObject> a = MakeBox("A", Vector3(5, 0, 0));
    const Ref<Health> health = a->AddComponent<Health>();
    // Has no Health, so the damage must pass over it, though its stay messages still add to what
    // the other box loses.
    const Ref<GameObject> plain = MakeBox("Plain", Vector3(5, 0, 0));
    Step(2);
    EXPECT_FLOAT_EQ(health->get_Current(), 100.0f);
    a->transform()->set_position(Vector3(0.5f, 0, 0));
    plain->transform()->set_position(Vector3(0.5f, 0, 0));
    Step(10);
    ASSERT_TRUE(volume->IsOccupant(a));
    // 30 a second at the middle, on every frame and on every physics step for every stay message
    // (each of the two bodies inside sends one, and each hurts every occupant): more than the ten
    // frames alone (5) give, less than ten frames and ten steps of two messages.
    const float lost = 100.0f - health->get_Current();
    // The bounds come to 7 and 17: below, 5 from the frames plus a margin of 2; above, 5 plus 12
    // from 0.4 seconds' worth of stay messages.
    EXPECT_GT(lost, 30.0f * 10.0f / 60.0f + 2.0f);
    EXPECT_LT(lost, 30.0f * (10.0f / 60.0f + 2 * 10.0f * 0.02f));
    EXPECT_EQ(health->GetLastDamage().damage->Name, ProgressDamageTrigger::kDamageName);
    EXPECT_EQ(health->GetLastDamage().damage->Type, ProgressDamageTrigger::kDamageType);
    // The damage record carries the rate per second, 60 * 0.5 = 30, and not the smaller amount
    // taken on one frame.
    EXPECT_FLOAT_EQ(health->GetLastDamage().damage->SecondValue, 30.0f);
    // Without a curve nothing is hurt.
    volume->damageCurve = AnimationCurve();
    const float now = health->get_Current();
    Step(5);
    EXPECT_FLOAT_EQ(health->get_Current(), now);
}

TEST_F(DamageProgressTest, AnOccupantDestroyedByItsDamageEndsNoWalk) {
    const Ref<ProgressDamageTrigger> volume = MakeVolume<ProgressDamageTrigger>("Steam");
    volume->trackOccupants = true;
    volume->damageCurve = AnimationCurve::Constant(0, 1, 600);
    std::vector<Ref<GameObject>> boxes;
    for (const char* name : {"A", "B"}) {
        boxes.push_back(MakeBox(name, Vector3(0.5f, 0, 0)));
        boxes.back()->AddComponent<Health>();
    }
    Step(3);
    ASSERT_EQ(volume->OccupantCount(), 2);
    // The test removes the first box itself, at once and between steps, so it goes without having
    // moved out of the volume.
    Object::DestroyImmediate(Ref<Object>(boxes[0]));
    Step(3);
    EXPECT_LT(boxes[1]->GetComponent<Health>()->get_Current(), 100.0f);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

}  // namespace
