// Swimming: entering and leaving water, the breath and the drowning hit, the steering, the
// wall check, the screen edges and the surface dip.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/triggers/WaterEntryTrigger.h"

using namespace chartest;

namespace swimtest {

// Counts the hits handed to it and their types.
class CountingHealth : public Health {
    ENGINE_COMPONENT(CountingHealth, Health)
public:
    // One entry for each hit in the order received, with -1 standing for a hit that came without
    // damage info.
    std::vector<int> types;
    // The type is noted before the base class handles the hit, so a hit counts even if Health goes
    // on to refuse it. The arguments and the result pass through unchanged.
    bool ApplyDamage(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage, float amount) override {
        types.push_back(damage ? damage->Type : -1);
        return Health::ApplyDamage(source, damage, amount);
    }
};

}  // namespace swimtest

namespace {

using swimtest::CountingHealth;

class CharacterSwimTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // This has to happen before a test makes its swimmer, because MakeCharacter() reads
        // controllerJson while building the body.
        controllerJson = WithLedgeWaterParameters(kTestController);
    }
    // The swimmer stands on the dry floor for 20 frames with swimming enabled from the start. Most
    // tests then put it in water by direct calls instead of a real volume.
    Character Swimmer(float x = 0.0f) {
        return Standing(x, true, [](TestCharacter& t) { t.Water().swimEnabled = true; });
    }
};

}  // namespace

TEST_F(CharacterSwimTest, LeavingWaterWithoutSwimmingRaisesNothingAndKeepsTheDryObject) {
    Character c = Swimmer();
    Ref<GameObject> dry = GameObject::Create("Dry");
    c.controller->Water().dryOnlyObject = dry;
    std::vector<bool> events;
    c.controller->WaterChanged += [&](CharacterAnimBase*, WaterEventArgs* a) { events.push_back(a->Entering); };
    // The character was never in the water, so there is no event to raise, but the surface height
    // handed over is still stored.
    c.controller->SetInWater(false, false, 1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(dry->activeSelf());
    EXPECT_EQ(c.controller->get_WaterSurfaceHeight(), 1.0f);

    c.controller->SetInWater(true, false, 1.5f);
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_FALSE(dry->activeSelf());
    EXPECT_TRUE(c.controller->Water().waterEntered);
    // Set by hand so that the exit below has something to clear; leaving the water must end
    // swimming as well.
    c.controller->Water().IsSwimming = true;
    c.controller->SetInWater(false, false, 1.5f);
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_TRUE(dry->activeSelf());
    EXPECT_FALSE(c.controller->Water().IsSwimming);
}

TEST_F(CharacterSwimTest, ADiveWhileHoldingTheBreathChangesNothingAndTheBreathRunsOutOncePerDive) {
    Character c = Swimmer();
    // The health component is what receives the drowning hit, so it has to be on the character
    // before the breath runs out.
    const Ref<CountingHealth> health = c.go->AddComponent<CountingHealth>();
    c.controller->Dive(2.0f);
    EXPECT_TRUE(c.animator->GetBool(CharacterAnimBase::kDiveParameter));
    EXPECT_TRUE(c.controller->IsHoldingBreath());
    c.controller->Dive(5.0f);
    EXPECT_EQ(c.controller->get_WaterSurfaceHeight(), 2.0f) << "the second dive changed nothing";

    // breathTime is 1 s: one drowning hit after it, then none until the next dive.
    for (int i = 0; i < 54; ++i) {
        Step();
        c.controller->UpdateBreath();
    }
    EXPECT_TRUE(health->types.empty());
    // Two more seconds bring the total to 2.9 s. A breath timer that started over by itself would
    // have hit twice by then, so a single entry proves it stops after the first.
    for (int i = 0; i < 120; ++i) {
        Step();
        c.controller->UpdateBreath();
    }
    EXPECT_EQ(health->types, std::vector<int>{CharacterAnimBase::kDrowningDamageType});
    // This dive counts because the breath has run out and is no longer held. 70 frames are about
    // 1.17 s, enough for one more hit but not for two.
    c.controller->Dive(2.0f);
    for (int i = 0; i < 70; ++i) {
        Step();
        c.controller->UpdateBreath();
    }
    EXPECT_EQ(health->types.size(), 2u);
}

TEST_F(CharacterSwimTest, WithoutInputTheSteeringOnlyReportsASwimStep) {
    Character c = Swimmer();
    const Quaternion before = c.go->transform()->rotation();
    // Inputs this small count as no input on both axes. The step is still reported, but the body
    // must neither turn nor be marked as turning.
    c.controller->set_InputX(0.05f);
    c.controller->set_InputY(-0.05f);
    c.controller->SwimSteer(false);
    EXPECT_EQ(c.controller->swimSteps, 1);
    EXPECT_FALSE(c.controller->Water().isSwimTurning);
    EXPECT_LT(Quaternion::Angle(before, c.go->transform()->rotation()), 1e-4f);
}

TEST_F(CharacterSwimTest, StraightUpIsTheUprightSwimPose) {
    Character c = Swimmer();
    // The raw first angle of an input straight up is 360, which the steering wraps to 0.
    const Vector3 euler = c.controller->AngleToSwimEuler(90.0f, 0.0f, 1.0f);
    // fmod brings 360 to 0, so the check holds for the raw angle as well as for a wrapped one.
    EXPECT_NEAR(std::fmod(euler.x, 360.0f), 0.0f, 1e-4f);
    EXPECT_EQ(euler.y, 90.0f);
    EXPECT_EQ(euler.z, 0.0f);
    // Facing +x the body already is at (0, 90, 0): steering straight up does not turn it.
    c.controller->set_InputX(0.0f);
    c.controller->set_InputY(1.0f);
    c.controller->SwimSteer(false);
    EXPECT_FALSE(c.controller->Water().isSwimTurning);
    // The counterpart to the check above: sideways input asks for another pose, so the turning
    // flag must come on. Without it, a steering that never turned would pass too.
    c.controller->set_InputX(1.0f);
    c.controller->set_InputY(0.0f);
    c.controller->SwimSteer(false);
    EXPECT_TRUE(c.controller->Water().isSwimTurning);
}

TEST_F(CharacterSwimTest, ACreviceTouchingTwoCollidersSkipsTheWallCheck) {
    Character c = Swimmer();
    c.controller->Water().swimWallAvoidance = true;
    Vector3 lower, upper;
    // The walls are placed from the capsule's upper end, one on each side at the same distance, so
    // that it touches both at once.
    c.motor->GetCapsuleEnds(lower, upper);
    MakeBox("Wall A", upper + Vector3(0.45f, 0, 0), Vector3(0.2f, 0.5f, 2));
    MakeBox("Wall B", upper + Vector3(-0.45f, 0, 0), Vector3(0.2f, 0.5f, 2));
    // The wall check takes both values by reference and may change them. They differ from each
    // other, so coming back exactly as they were shows that it left them alone.
    float x = 0.3f, y = 0.7f;
    c.controller->SwimWallCheck(x, y);
    EXPECT_FALSE(c.controller->Water().isWallSliding);
    EXPECT_EQ(x, 0.3f);
    EXPECT_EQ(y, 0.7f);
}

TEST_F(CharacterSwimTest, ScreenEdgesStopSwimmingTowardThemButNotAway) {
    struct Case {
        bool blockX, blockY;
        int sideX, sideY;
        Vector3 in, out;
    };
    Character c = Swimmer();
    // A side of 0 blocks positive movement on its axis and 1 blocks negative; the other axis
    // passes through. With edgeBlockX and side 1, (-1, 1) becomes (0, 1), while (1, -1) stays as
    // it is. In the sixth case edgeSideX is 1 but has no effect, because edgeBlockX is off.
    for (const Case& k : {Case{true, false, 0, 0, Vector3(1, 1, 0), Vector3(0, 1, 0)},
                          Case{true, false, 0, 0, Vector3(-1, 1, 0), Vector3(-1, 1, 0)},
                          Case{true, false, 1, 0, Vector3(-1, 1, 0), Vector3(0, 1, 0)},
                          Case{true, false, 1, 0, Vector3(1, -1, 0), Vector3(1, -1, 0)},
                          Case{false, true, 0, 0, Vector3(1, 1, 0), Vector3(1, 0, 0)},
                          Case{false, true, 1, 1, Vector3(1, -1, 0), Vector3(1, 0, 0)},
                          Case{false, false, 0, 0, Vector3(1, -1, 0), Vector3(1, -1, 0)}}) {
        // All four fields are written on each round, so one character can serve every case without
        // anything carried over from the one before.
        c.controller->ScreenEdges().edgeBlockX = k.blockX;
        c.controller->ScreenEdges().edgeBlockY = k.blockY;
        c.controller->ScreenEdges().edgeSideX = k.sideX;
        c.controller->ScreenEdges().edgeSideY = k.sideY;
        const Vector3 out = c.controller->ClampToScreenEdges(k.in);
        EXPECT_EQ(out, k.out) << k.blockX << k.blockY << k.sideX << k.sideY << " " << k.in.x << "," << k.in.y;
    }
}

TEST_F(CharacterSwimTest, TheSurfaceDipScalesWithTheFallHeight) {
    struct Case {
        float fall, amount;
    };
    Character c = Swimmer();
    c.controller->SetSurfaceHeight(1.0f);
    // The amount is the fall divided by 7.25 and held between 0 and 1: 3.625 gives 0.5, 20 stops
    // at 1, and a top height below the surface gives 0.
    for (const Case& k : {Case{7.25f, 1.0f}, Case{3.625f, 0.5f}, Case{20.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
        c.controller->topHeight = 1.0f + k.fall;
        c.controller->StartSurfaceDip();
        EXPECT_NEAR(c.controller->Water().surfaceDipAmount, k.amount, 1e-5f) << k.fall;
    }
    // The full dip lasts 3.5 s and ends back at the surface.
    c.controller->Water().surfaceDipCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    // 8.25 is 7.25 above the surface at 1, so this is a full dip, and its offset of 1.5 puts the
    // float height at 2.5.
    c.controller->topHeight = 8.25f;
    c.controller->StartSurfaceDip();
    c.controller->UpdateSurfaceDip();
    EXPECT_NEAR(c.controller->Water().floatSurfaceHeight, 1.0f + 1.5f, 1e-4f);
    // 215 frames are about 3.58 s, just past the end of the dip, so the height must be exactly the
    // surface again.
    Step(215);
    c.controller->UpdateSurfaceDip();
    EXPECT_EQ(c.controller->Water().floatSurfaceHeight, 1.0f);
}

TEST_F(CharacterSwimTest, AWaterVolumeRegistersTheCharacterAndHandsItTheSurface) {
    Character c = Swimmer();
    // The box reaches from below the feet to above the waist, so the character is inside it from
    // the start. No call enters the water here: the trigger's own contact has to do it within two
    // frames.
    const Ref<WaterEntryTrigger> water = MakeZone<WaterEntryTrigger>("Water", c.Position() + Vector3(0, 0.5f, 0), Vector3(2, 2, 2));
    water->options = TriggerBase::kExcludeLayer;
    water->surfaceHeight = 1.25f;
    Step(2);
    EXPECT_TRUE(c.controller->Water().PrimaryWaterVolume.SameHandle(water));
    EXPECT_TRUE(c.controller->Water().waterEntered);
    EXPECT_EQ(c.controller->get_WaterSurfaceHeight(), 1.25f);
    EXPECT_TRUE(c.animator->GetBool(CharacterAnimBase::kInWaterParameter));
}

// The entry rules: a busy or hanging character is not taken at all; one its motor parents is
// registered but handed nothing; a secondary volume takes the second slot and its own handover.
TEST_F(CharacterSwimTest, EnteringWaterTakesOnlyAFreeCharacter) {
    struct Case {
        const char* what;
        bool secondary;
        void (*prepare)(CharacterAnimBase&);
        bool registered;
        bool boolsCleared;
        bool handedSurface;
    };
    // The three flags rise in steps: a refused character gets nothing, a parented one is only
    // registered, a secondary volume also clears the bools, and a free character gets the surface
    // as well.
    const Case cases[] = {
        {"free", false, [](CharacterAnimBase&) {}, true, true, true},
        {"secondary volume", true, [](CharacterAnimBase&) {}, true, true, false},
        {"busy", false, [](CharacterAnimBase& k) { k.IsBusy = true; }, false, false, false},
        {"on a ledge", false, [](CharacterAnimBase& k) { k.isOnLedge = true; }, false, false, false},
        {"parented", false, [](CharacterAnimBase& k) { k.get_Motor()->set_IsParented(true); }, true, false, false},
    };
    float x = 0.0f;
    for (const Case& k : cases) {
        Character c = Swimmer(x += 5.0f);
        // The volume lies 50 below the floor, out of the character's reach, so the explicit
        // Enter() below is the only way in.
        const Ref<WaterEntryTrigger> water = MakeZone<WaterEntryTrigger>("Water", Vector3(x, -50, 0), Vector3(1, 1, 1));
        water->secondaryWater = k.secondary;
        water->surfaceHeight = 1.25f;
        // The bool is raised first so that clearing it can be seen; for a refused or parented
        // character it must still be true afterwards.
        c.animator->SetBool(CharacterAnimBase::kJumpOutParameter, true);
        k.prepare(*c.controller);
        c.controller->Water().Enter({water, true});
        const CharacterWater& w = c.controller->Water();
        // The slot checked depends on the case, since a secondary volume is kept apart from the
        // primary one.
        EXPECT_EQ((k.secondary ? w.SecondaryWaterVolume : w.PrimaryWaterVolume).SameHandle(water), k.registered) << k.what;
        EXPECT_EQ(!c.animator->GetBool(CharacterAnimBase::kJumpOutParameter), k.boolsCleared) << k.what;
        EXPECT_EQ(w.waterEntered, k.handedSurface) << k.what;
        EXPECT_EQ(c.controller->get_WaterSurfaceHeight() == 1.25f, k.handedSurface) << k.what;
    }
}
