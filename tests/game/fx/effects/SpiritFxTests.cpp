// Effects of spirits: event effects that replace and follow, movement effects by speed, and
// template copies without them; read off the picture where they show.
#include "game/fx/effects/SpiritFx.h"

#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/fx/effects/FxTestSupport.h"
#include "game/level/props/SmallProps.h"
#include "game/state/CheckpointRestoreClone.h"

using namespace engine;
using namespace game;

namespace {

// The fixture makes the manager before the spirit wakes, because event effects are parented under
// one of its containers. The spirit stays inactive until a test has added and set up its effect
// component.
class SpiritFxTest : public testsupport::FxPictureTest {
protected:
    void SetUp() override {
        FxPictureTest::SetUp();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        spirit = GameObject::Create("Spirit");
        spirit->SetActive(false);
        spiritObject = spirit->AddComponent<SpiritObject>();
    }
    // Looping, so it does not end by itself: when such an effect disappears, something stopped or
    // removed it.
    Ref<FxPreset> Glow() { return Preset(Sparks(true, 1.0f, 0.3f, 30.0f)); }

    Ref<GameManager> manager;
    Ref<GameObject> spirit;
    Ref<SpiritObject> spiritObject;
};

}  // namespace

TEST_F(SpiritFxTest, ASecondEventFadesTheFirstEffectWithinASecondAndTheNewOneFollowsTheAnchor) {
    const Ref<GameObject> anchor = GameObject::Create("Anchor");
    anchor->transform()->set_position({-2, 1, 0});
    const Ref<SpiritEventFx> fx = spirit->AddComponent<SpiritEventFx>();
    fx->Event11Preset = Glow();
    fx->Event0Preset = Glow();
    fx->Event12Preset = Glow();
    fx->Anchor = anchor->transform();
    spirit->SetActive(true);
    // With all three event presets and the anchor set, waking logs no error.
    EXPECT_EQ(testsupport::LoggedText(LogType::Error), "");
    spiritObject->RaiseSpiritEvent(11);
    const Ref<FxInstance> first = fx->get_CurrentEffect();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->transform()->parent() == manager->get_ContainerA()->transform());
    Step(10);
    spiritObject->RaiseSpiritEvent(11);
    const Ref<FxInstance> second = fx->get_CurrentEffect();
    ASSERT_TRUE(second && second != first);
    EXPECT_LE(first->get_RemainingLifetime(), SpiritEventFx::kReplaceFade);
    // The fade covers the whole time left, so the old effect reaches zero just as it ends.
    EXPECT_EQ(first->get_FadeDuration(), first->get_RemainingLifetime());
    // -1 is what the fade duration reads while the effect has not been stopped.
    EXPECT_EQ(second->get_FadeDuration(), -1.0f);
    spiritObject->RaiseSpiritEvent(5);
    EXPECT_TRUE(fx->get_CurrentEffect() == second) << "other kinds are ignored";
    // The new one follows the anchor.
    anchor->transform()->set_position({2, -1, 0});
    // 20 frames are 0.33 s, longer than a particle lives, so the picture holds those emitted at
    // the new place.
    Step(20);
    EXPECT_TRUE(Vector3::Distance(second->transform()->position(), {2, -1, 0}) < 1e-3f);
    EXPECT_GT(Brightness(Probe(2, -1)), 600);
    // Together with the 20 frames above this makes 1.17 s since the replacement.
    Step(50);
    EXPECT_FALSE(first) << "faded out within a second";
}

TEST_F(SpiritFxTest, TheAnchorsSpeedDrivesTheMovementEffect) {
    const Ref<GameObject> anchor = GameObject::Create("Anchor");
    // The anchor is a child of the spirit, but the test moves it alone, so the speed measured is
    // the anchor's.
    anchor->transform()->SetParent(spirit->transform(), false);
    const Ref<SpiritEventMotionFx> fx = spirit->AddComponent<SpiritEventMotionFx>();
    fx->Event11Preset = fx->Event0Preset = fx->Event12Preset = Glow();
    fx->MotionPreset = Glow();
    fx->Anchor = anchor->transform();
    spirit->SetActive(true);
    Step();
    ASSERT_TRUE(fx->get_MotionInstance());
    EXPECT_EQ(fx->get_MotionInstance()->get_Intensity(), 0.0f);
    struct Case {
        float distance, intensity;
    };
    // Over a frame of 0.1 s the distances are speeds of 3, 1.5 and 0 units a second, so 3 gives
    // full intensity. The tight tolerance shows that one frame decides the value, with no
    // averaging over earlier ones.
    for (const Case& k : {Case{0.3f, 1.0f}, Case{0.15f, 0.5f}, Case{0.0f, 0.0f}}) {
        anchor->transform()->set_position(anchor->transform()->position() + Vector3(k.distance, 0, 0));
        Step(1, 0.1f);
        EXPECT_NEAR(fx->get_MotionInstance()->get_Intensity(), k.intensity, 1e-4f) << k.distance;
    }
    // The hidden template copy holds none; the live spirit makes its own again.
    const Ref<CheckpointRestoreClone> clone = spirit->AddComponent<CheckpointRestoreClone>();
    const Ref<FxInstance> before = fx->get_MotionInstance();
    clone->PrepareTemplate();
    ASSERT_TRUE(clone->templateCopy);
    EXPECT_TRUE(clone->templateCopy->GetComponentsInChildren<FxInstance>(true).empty());
    // No frame passes after PrepareTemplate: the old instance is already gone and the next line
    // finds its successor.
    EXPECT_FALSE(before);
    EXPECT_TRUE(fx->get_MotionInstance());
}

TEST_F(SpiritFxTest, TheSpiritsOwnMotionEffectChangesOnlyWhenItMovedAndItsEventsSpawnOneShots) {
    const Ref<SpiritMotionFx> fx = spirit->AddComponent<SpiritMotionFx>();
    fx->Event0Preset = Preset(Sparks(false, 0.1f, 0.2f));
    fx->Event12Preset = Preset(Sparks(false, 0.1f, 0.2f));
    fx->MotionPreset = Glow();
    fx->MaxSpeed = 2.0f;
    spirit->SetActive(true);
    // The transform's change flag is cleared by hand, so the steps below run with a spirit that
    // counts as unmoved.
    spirit->transform()->set_hasChanged(false);
    Step(5);
    ASSERT_TRUE(fx->get_MotionInstance());
    // An effect starts at intensity 1, and with the flag clear nothing recalculates it, so
    // standing still does not yet mean 0.
    EXPECT_EQ(fx->get_MotionInstance()->get_Intensity(), 1.0f) << "still, and the flag not set";
    for (int i = 0; i < 10; ++i) {
        // Setting the position raises the flag again, and from then on the speed counts: 1 unit a
        // second against a MaxSpeed of 2.
        spirit->transform()->set_position(spirit->transform()->position() + Vector3(1.0f / 60.0f, 0, 0));
        Step();
    }
    EXPECT_NEAR(fx->get_MotionInstance()->get_Intensity(), 0.5f, 0.2f) << "1 unit a second of 2";
    const auto count = [] { return Object::FindObjectsOfType<FxInstance>().size(); };
    // The movement effect is already among those counted, so the checks compare with this number
    // and not with zero.
    const size_t before = count();
    spiritObject->RaiseSpiritEvent(11);
    EXPECT_EQ(count(), before) << "kind 11 is not this one's";
    spiritObject->RaiseSpiritEvent(0);
    spiritObject->RaiseSpiritEvent(12);
    // Both effects exist side by side before any frame is stepped, so the second event did not
    // replace the first one's effect.
    EXPECT_EQ(count(), before + 2);
}
