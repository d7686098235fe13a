// A standing motor rests: its steps keep their results without a query until something it
// reads changes. Each case plays one scene twice, resting allowed and not, and compares every
// value a caller can read, to the bit, every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MotorTestSupport.h"
#include "engine/input/ScriptedInput.h"

namespace motortest {
namespace {

// The event falls on frame index 60, so act sees frame numbers 0 to 89. A case that undoes its
// change at 30 still leaves 60 frames in which the character can settle again.
constexpr int kSettleFrames = 60;
constexpr int kFrames = 150;

// A controller's part: jumps while the key is held, as the characters' controllers do.
class KeyJump : public MonoBehaviour {
    ENGINE_COMPONENT(KeyJump, MonoBehaviour)
public:
    void FixedUpdate() override {
        // The speed is set again in each fixed update while the key is down, not just on the
        // press, so a key held for three steps restarts the climb three times.
        if (!Input::GetKey(KeyCode::Space)) return;
        if (Ref<CharacterMotor> m = GetComponent<CharacterMotor>()) m->set_VerticalSpeed(3.0f);
    }
};

// Every value the motor shows, as numbers, with a name for each.
struct Reading {
    // Both lists grow together in the float overload of Add, so names[i] labels values[i] in a
    // failure message. The other overloads must go through it to keep the two aligned.
    std::vector<float> values;
    std::vector<std::string> names;

    void Add(const char* name, float v) {
        values.push_back(v);
        names.emplace_back(name);
    }
    void Add(const char* name, const Vector3& v) {
        // A vector becomes three entries under one name, in the order x, y, z.
        for (int i = 0; i < 3; ++i) Add(name, v[i]);
    }
    // Colliders by their object's name: the two runs make objects of their own.
    std::vector<std::string> colliders;
    // A missing collider is stored as a word rather than skipped, so a hit that is lost in one run
    // still shows as a difference and the later entries keep their places.
    void Add(const char*, const Collider* c) { colliders.push_back(c ? c->gameObject()->name() : std::string("(none)")); }
    void Add(const char* name, const RaycastHit& hit) {
        Add(name, hit.point);
        Add(name, hit.normal);
        Add(name, hit.distance);
        Add(name, hit.collider.get());
    }
    void Add(const char* name, const Ray& ray) {
        Add(name, ray.origin());
        Add(name, ray.direction());
    }
};

// Flattens the motor's state into one list whose order is the same on every call. Compare pairs
// the two runs by index, so a value may be added anywhere here, but not under a condition that
// could differ between the runs.
Reading Read(const Character& c) {
    Reading r;
    const CharacterMotor& m = *c.motor;
    r.Add("position", c.Position());
    const Quaternion q = c.go->transform()->rotation();
    for (float v : {q.x, q.y, q.z, q.w}) r.Add("rotation", v);
    // Flags are stored as 1 or 0 so that the bitwise comparison of floats covers them too.
    for (const auto& [name, on] : std::vector<std::pair<const char*, bool>>{
             {"grounded", m.get_IsGrounded()}, {"edge sliding", m.get_IsEdgeSliding()},
             {"edge slide forward", m.get_EdgeSlideForward()}, {"gravity active", m.get_GravityActive()},
             {"overlapping", m.get_IsOverlapping()}, {"snap pending", m.get_SnapPending()},
             {"slid on steep", m.get_SlidOnSteep()}, {"no ground ledge", m.get_NoGroundLedge()},
             {"no ground front outer", m.get_NoGroundFrontOuter()}, {"no ground rear outer", m.get_NoGroundRearOuter()},
             {"no ground front", m.get_NoGroundFront()}, {"no ground rear", m.get_NoGroundRear()},
             {"physics driven", m.get_IsPhysicsDriven()}, {"grounding", m.get_GroundingEnabled()},
             {"slope limit", m.get_SlopeLimitEnabled()}, {"grounded free", m.IsGroundedFree()}})
        r.Add(name, on ? 1.0f : 0.0f);
    r.Add("vertical speed", m.get_VerticalSpeed());
    r.Add("gravity drop", m.get_LastGravityDrop());
    r.Add("pending move", m.get_PendingMove());
    r.Add("free position", m.get_LastFreePosition());
    r.Add("air velocity", m.get_AirVelocity());
    r.Add("velocity", m.get_Velocity());
    r.Add("flat count", float(m.get_FlatCount()));
    r.Add("probe length", m.get_CurrentProbeLength());
    r.Add("side ray length", m.get_SideRayLength());
    r.Add("slope allowance", m.get_SlopeAllowance());
    r.Add("last fraction", m.get_LastFraction());
    r.Add("horizontal hit", m.get_LastHorizontalHitPoint());
    r.Add("vertical hit", m.get_LastVerticalHitPoint());
    r.Add("snap point", m.get_LastSnapPoint());
    r.Add("ground hit", m.GetGroundHit());
    r.Add("ledge hit", m.GetLedgeHit());
    r.Add("front hit", m.GetFrontHit());
    r.Add("rear hit", m.GetRearHit());
    r.Add("front outer hit", m.GetFrontOuterHit());
    r.Add("rear outer hit", m.GetRearOuterHit());
    r.Add("ground ray", m.GetGroundRay());
    r.Add("ledge ray", m.GetLedgeRay());
    r.Add("front ray", m.GetFrontRay());
    r.Add("rear ray", m.GetRearRay());
    r.Add("front outer ray", m.GetFrontOuterRay());
    r.Add("rear outer ray", m.GetRearOuterRay());
    r.Add("ground collider", m.GetGroundCollider().get());
    r.Add("slope angle", m.GetGroundSlopeAngle());
    r.Add("ground clearance", m.GetGroundClearance());
    r.Add("outer clearance", m.GetOuterGroundClearance());
    r.Add("outer normal", m.GetAverageOuterNormal());
    r.Add("slope rise", m.GetSlopeRise());
    r.Add("probe reach", m.get_ProbeReach());
    r.Add("ignored", float(m.get_IgnoreList().size()));
    r.Add("ledges", float(c.log->ledges));
    r.Add("overlaps", float(c.log->overlaps));
    r.Add("contacts", float(c.log->contacts.size()));
    // The log keeps its contacts from frame to frame, so this part of the list grows with each new
    // contact. An extra message in one run therefore changes the length of the list, which Compare
    // checks before it looks at the values.
    for (const MotorCollisionInfo& info : c.log->contacts) {
        r.Add("contact kind", float(info.Kind));
        r.Add("contact point", info.Point);
        r.Add("contact normal", info.Normal);
    }
    return r;
}

// One waking event: what the scene holds besides the floor and the character, and what
// happens at the event's frame (and after it, for the cases that undo what they did).
using Extras = std::vector<Ref<GameObject>>;

// The function build runs before the character is made, and act runs before each step from the
// event on, with its frame counted from 0. Either may be null. The flag wakes tells whether the
// step of the event's own frame has to be a real one.
struct WakeCase {
    const char* name;
    bool wakes;
    std::function<void(std::vector<Ref<GameObject>>& extras)> build;
    std::function<void(int frame, Character& c, std::vector<Ref<GameObject>>& extras, ScriptedInput& input)> act;
};

// The rest switch is static and outlives a scene, so the fixture turns it back on after each run.
// SetUp and TearDown are also called by hand between runs and have to work in repeated pairs.
class MotorRestTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        // Installed anew with each scene, so a key left down in one run does not reach the next
        // through an old pointer.
        input_ = &ScriptedInput::Install();
    }
    void TearDown() override {
        CharacterMotor::set_RestEnabled(true);
        MotorTest::TearDown();
    }

    // One entry per frame in all three lists, with the same index for the same frame.
    struct Run {
        std::vector<Reading> frames;
        std::vector<bool> rested;      // whether the frame's step was kept at rest
        std::vector<uint64_t> queries;  // the physics queries the frame made
    };

    // Plays the whole scene once and records it. The switch is set before anything is built, so
    // the run holds to one mode from its first step to its last.
    Run Play(const WakeCase& wake, bool rest) {
        CharacterMotor::set_RestEnabled(rest);
        Run run;
        std::vector<Ref<GameObject>> extras;
        if (wake.build) wake.build(extras);
        Character c = MakeCharacter(Vector3(0, kSkin, 0));
        c.go->AddComponent<KeyJump>();
        for (int frame = 0; frame < kFrames; ++frame) {
            // The event comes before Step, so the step of the same frame is already the one that
            // has to notice it.
            if (frame >= kSettleFrames && wake.act) wake.act(frame - kSettleFrames, c, extras, *input_);
            // Both counters are read after act and again after Step. Their differences belong to
            // the step alone, and queries that the event itself makes are left out.
            const int restedBefore = c.motor->get_RestingSteps();
            const uint64_t queriesBefore = Physics::queryCount();
            Step();
            run.rested.push_back(c.motor->get_RestingSteps() > restedBefore);
            run.queries.push_back(Physics::queryCount() - queriesBefore);
            run.frames.push_back(Read(c));
        }
        return run;
    }

    // Plays the case with resting allowed, rebuilds the fixture, and plays it again without. The
    // second scene is still standing on return, so the caller has to clear it before the next
    // case.
    void Compare(const WakeCase& wake) {
        SCOPED_TRACE(wake.name);
        const Run resting = Play(wake, true);
        TearDown();
        SetUp();
        const Run reference = Play(wake, false);
        ASSERT_EQ(resting.frames.size(), size_t(kFrames));
        ASSERT_EQ(reference.frames.size(), size_t(kFrames));
        // Index 59 is the last frame before the event. Without this check a motor that had not yet
        // come to rest would seem to have been woken by the event.
        EXPECT_TRUE(resting.rested[kSettleFrames - 1]) << "the character stood at rest before the event";
        EXPECT_EQ(resting.queries[kSettleFrames - 1], 0u) << "a resting motor makes no physics query";
        EXPECT_EQ(resting.rested[kSettleFrames], !wake.wakes) << "the event's step";
        for (int frame = 0; frame < kFrames; ++frame) {
            EXPECT_FALSE(reference.rested[size_t(frame)]);
            const Reading& a = resting.frames[size_t(frame)];
            const Reading& b = reference.frames[size_t(frame)];
            // A failed ASSERT leaves Compare but not the test, so the loop over the cases goes on
            // with the next one. Equal lengths are needed before the values can be paired by
            // index.
            ASSERT_EQ(a.values.size(), b.values.size()) << "frame " << frame;
            ASSERT_EQ(a.colliders, b.colliders) << "the colliders hit on frame " << frame;
            // The bytes are compared, not the numbers: 0.0 and -0.0 count as different, while two
            // NaNs with the same bits count as equal.
            for (size_t i = 0; i < a.values.size(); ++i)
                ASSERT_EQ(std::memcmp(&a.values[i], &b.values[i], sizeof(float)), 0)
                    << a.names[i] << " on frame " << frame << ": " << a.values[i] << " at rest, " << b.values[i]
                    << " stepped";
        }
        int rested = 0;
        for (bool r : resting.rested) rested += r;
        // The bound is 60 / 2 = 30, so at least 31 of the 150 steps must have been kept. It leaves
        // room for cases that stay awake for a long stretch after the event.
        EXPECT_GT(rested, kSettleFrames / 2) << "the character rested most of the time";
    }

    ScriptedInput* input_ = nullptr;
};

// The position is the box's centre and the size its full extent: a centre at height 0.05 with a
// height of 0.1 stands on the ground plane. The layer is set before the collider is added.
Ref<GameObject> Box(const char* name, Vector3 centre, Vector3 size, int layer = 0) {
    Ref<GameObject> go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(centre);
    go->AddComponent<BoxCollider>()->set_size(size);
    return go;
}

// A low kerb just under the front ray (the character stands at x = 0 facing +x).
Ref<GameObject> Kerb() { return Box("Kerb", Vector3(0.4f, 0.05f, 0), Vector3(0.2f, 0.1f, 1)); }

TEST_F(MotorRestTest, EachEventWakesTheMotorAndItsStepsMatchAMotorThatNeverRests) {
    const std::vector<WakeCase> cases = {
        {"a move", true, nullptr,
         [](int f, Character& c, Extras&, ScriptedInput&) { c.driver->velocity = f < 10 ? Vector3(1, 0, 0) : Vector3::zero; }},
        {"input", true, nullptr,
         [](int f, Character&, Extras&, ScriptedInput& in) {
             // Down before step 0 and up before step 3, so the key is held for three steps.
             if (f == 0) in.Press(KeyCode::Space);
             if (f == 3) in.Release(KeyCode::Space);
         }},
        {"a push", true, nullptr,
         [](int f, Character& c, Extras&, ScriptedInput&) {
             if (f == 0) c.motor->AddImpulse(Vector3(0.5f, 0, 0));
             // AddImpulse hands the body to the physics step; this gives it back to the motor
             // after 20 frames, so that it can land and rest once more.
             if (f == 20) c.motor->SetPhysicsDriven(false);
         }},
        {"the ground moves", true, nullptr,
         [this](int f, Character&, Extras&, ScriptedInput&) {
             if (f == 0) floor->transform()->set_position(floor->transform()->position() + Vector3(0.05f, -0.02f, 0));
         }},
        {"a collider added within reach", true, nullptr,
         [](int f, Character&, Extras& extras, ScriptedInput&) {
             if (f == 0) extras.push_back(Kerb());
         }},
        {"a collider removed within reach", true, [](Extras& extras) { extras.push_back(Kerb()); },
         [](int f, Character&, Extras& extras, ScriptedInput&) {
             // Destroyed at once rather than at the frame's end, so the collider is already gone
             // when this frame steps.
             if (f == 0) Object::DestroyImmediate(extras[0]);
         }},
        {"a collider disabled within reach", true, [](Extras& extras) { extras.push_back(Kerb()); },
         [](int f, Character&, Extras& extras, ScriptedInput&) {
             if (f == 0) extras[0]->GetComponent<BoxCollider>()->set_enabled(false);
         }},
        {"a collider enabled within reach", true,
         [](Extras& extras) {
             extras.push_back(Kerb());
             // Switched off while the scene is built, before the first step, so the character
             // settles without the kerb and the enabling is the single change.
             extras[0]->GetComponent<BoxCollider>()->set_enabled(false);
         },
         [](int f, Character&, Extras& extras, ScriptedInput&) {
             if (f == 0) extras[0]->GetComponent<BoxCollider>()->set_enabled(true);
         }},
        {"a collider moved within reach", true, [](Extras& extras) { extras.push_back(Kerb()); },
         [](int f, Character&, Extras& extras, ScriptedInput&) {
             if (f == 0) extras[0]->transform()->set_position(Vector3(0.45f, 0.06f, 0));
         }},
        {"a collider moved onto the reach's layer", true,
         [](Extras& extras) { extras.push_back(Box("Kerb", Vector3(0.4f, 0.05f, 0), Vector3(0.2f, 0.1f, 1), kCharacterLayer)); },
         [](int f, Character&, Extras& extras, ScriptedInput&) {
             // The box stays where it is. Only its layer changes, from one the motor ignores to
             // one it collides with.
             if (f == 0) extras[0]->set_layer(0);
         }},
        {"a collider moved outside the reach", false,
         [](Extras& extras) { extras.push_back(Box("Far", Vector3(10, 0.5f, 0), Vector3(1, 1, 1))); },
         [](int f, Character&, Extras& extras, ScriptedInput&) {
             // Moves in every frame after the event, from x = 10 to 10.89. The near face is half a
             // metre closer than the centre, still far from the character at x = 0.
             extras[0]->transform()->set_position(Vector3(10.0f + 0.01f * float(f), 0.5f, 0));
         }},
        {"a collider moved within reach on a layer outside the mask", false,
         [](Extras& extras) { extras.push_back(Box("Other", Vector3(0.4f, 0.05f, 0), Vector3(0.2f, 0.1f, 1), kCharacterLayer)); },
         [](int f, Character&, Extras& extras, ScriptedInput&) {
             // The box drifts from x = 0.4 to 0.489, close enough to matter if its layer did. It
             // shows that being near is not enough to wake the motor.
             extras[0]->transform()->set_position(Vector3(0.4f + 0.001f * float(f), 0.05f, 0));
         }},
        {"a setter", true, nullptr,
         [](int f, Character& c, Extras&, ScriptedInput&) {
             if (f == 0) c.motor->set_ProbeScale(1.5f);
         }},
        {"a setting written directly", true, nullptr,
         [](int f, Character& c, Extras&, ScriptedInput&) {
             // A plain field is written here, with no method call through which the motor could
             // learn of it, so the change has to be found from the value itself.
             if (f == 0) c.motor->FrontOuterOffset = 0.2f;
         }},
        {"a set position", true, nullptr,
         [](int f, Character& c, Extras&, ScriptedInput&) {
             if (f == 0) c.motor->SetPosition(c.motor->GetPosition() + Vector3(0.5f, 0.1f, 0));
         }},
        {"a teleport of the transform", true, nullptr,
         [](int f, Character& c, Extras&, ScriptedInput&) {
             // The transform is moved without the motor being told, unlike SetPosition in the case
             // above.
             if (f == 0) c.go->transform()->set_position(Vector3(-1.0f, 0.3f, 0));
         }},
        {"an overlap message", true, nullptr,
         [](int f, Character& c, Extras& extras, ScriptedInput&) {
             // A box appears inside the capsule: the motor tells of the overlap every step.
             if (f == 0) extras.push_back(Box("Inside", c.Position() + Vector3(0, 1, 0), Vector3(0.1f, 0.1f, 0.1f)));
             // The overlap lasts for 30 steps, and the 60 frames after it let the character come
             // to rest again.
             if (f == 30) Object::DestroyImmediate(extras[0]);
         }},
    };
    for (const WakeCase& wake : cases) {
        Compare(wake);
        // Clears the scene that Compare left and ends on a fresh SetUp, because the framework
        // calls TearDown once more when the test is over.
        TearDown();
        SetUp();
    }
}

TEST_F(MotorRestTest, AStepThatSentAMessageIsNeverKept) {
    Character c = StandingCharacter(0.0f);
    Step(30);
    // The box has to meet a motor that is already at rest; otherwise the loop below would say
    // nothing about waking.
    ASSERT_TRUE(c.motor->get_IsResting());
    Ref<GameObject> inside = Box("Inside", c.Position() + Vector3(0, 1, 0), Vector3(0.1f, 0.1f, 0.1f));
    for (int frame = 0; frame < 10; ++frame) {
        // The count is read before each step, so each of the ten steps must add a message of its
        // own. A kept step would send none and leave the count as it was.
        const int overlaps = c.log->overlaps;
        Step();
        EXPECT_GT(c.log->overlaps, overlaps) << "frame " << frame << ": the overlap is told every step";
        EXPECT_FALSE(c.motor->get_IsResting());
    }
}

}  // namespace
}  // namespace motortest
