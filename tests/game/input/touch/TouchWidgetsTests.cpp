/*
 * Checks the touch controls: the stick's deflection maths, the clamped placement and highlights of
 * the control group, the masks that show, hide or flash a button, presses by id, and the character
 * indicator. One fixture takes its widgets from the shared test support, while the other builds
 * bare buttons in code so that each can start with its own mask. The mask calls change flags and
 * activation at once, but alpha and the tween are read only after a Step, because the button
 * applies its look on a later frame.
 */
#include "game/input/touch/TouchButtonItem.h"
#include "game/input/touch/TouchControlGroupView.h"
#include "game/input/touch/TouchStickWidget.h"

#include <gtest/gtest.h>

#include "TouchTestSupport.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/UITweener.h"

namespace {

using namespace touchtest;

using TouchWidgetsTest = TouchTest;

// The knob may travel 1.25 radii from the base: with radius 100 the limit is 125, so an offset of
// 200 overflows by 200 - 125 = 75. The knob displacement is a direction of length one at the
// limit, not a distance in pixels.
TEST_F(TouchWidgetsTest, TheDeflectionOfTheStick) {
    const Ref<TouchStickWidget> stick = Stick();
    stick->set_Radius(100);
    // The expected output is read from the stick's own curve, so retuning that curve does not
    // break the test.
    const AnimationCurve& curve = stick->responseCurves[1];

    stick->set_Offset({200, 0});  // two radii right of the base
    StickDeflection d = stick->ComputeDeflection();
    EXPECT_TRUE(d.beyondLimit);
    EXPECT_EQ(d.overflow, Vector2(75, 0));
    EXPECT_EQ(d.output, Vector2(curve.Evaluate(1.0f), 0));
    EXPECT_EQ(d.knobDisplacement, Vector2(1, 0));

    stick->set_Offset({0, 0});  // at the base centre
    d = stick->ComputeDeflection();
    EXPECT_FALSE(d.beyondLimit);
    EXPECT_EQ(d.output, Vector2::zero);
    EXPECT_EQ(d.knobDisplacement, Vector2::zero);

    stick->set_Offset({0, -125});  // exactly at the limit: not beyond it
    d = stick->ComputeDeflection();
    EXPECT_FALSE(d.beyondLimit);
    EXPECT_EQ(d.knobDisplacement, Vector2(0, -1));

    stick->set_Radius(0);  // no size yet: any distance is full deflection, never a division by zero
    stick->set_Offset({3, 0});
    d = stick->ComputeDeflection();
    EXPECT_EQ(d.knobDisplacement, Vector2(1, 0));
}

TEST_F(TouchWidgetsTest, TheBasePlacementIsClampedAndTheHighlightsFollowTheDirection) {
    const Ref<TouchControlGroupView> group = Group();
    group->maxX = 0.5f;
    group->maxY = 0.6f;
    group->SetValuesClamped(0.7f, 0.3f);
    EXPECT_EQ(group->mainVisual->GetAnchors(), Vector2(0.5f, 0.3f));
    group->SetValuesClamped(-0.2f, 0.9f);
    EXPECT_EQ(group->mainVisual->GetAnchors(), Vector2(0.0f, 0.6f));
    // Adding starts from the clamped anchors (0.0, 0.6), not from the values asked for before: 0.0
    // + 0.1 = 0.1 and 0.6 - 0.2 = 0.4. From the raw -0.2 and 0.9 the result would be (0.0, 0.6).
    group->AddValuesClamped(0.1f, -0.2f);
    EXPECT_NEAR(group->mainVisual->GetAnchors().x, 0.1f, 1e-6);
    EXPECT_NEAR(group->mainVisual->GetAnchors().y, 0.4f, 1e-6);

    group->SelectEntry(6);
    EXPECT_TRUE(Button("Arrow Up")->get_Highlighted());
    EXPECT_FALSE(Button("Arrow Down")->get_Highlighted());
    group->SelectEntry(3);  // not a direction: every highlight clears
    for (const char* arrow : {"Arrow Up", "Arrow Down", "Arrow Left", "Arrow Right"})
        EXPECT_FALSE(Button(arrow)->get_Highlighted()) << arrow;
}

// Buttons made in code: a sprite with an attention tween.
class TouchButtonItemTest : public TouchTest {
protected:
    Ref<TouchButtonItem> MakeButton(int idMask, bool deactivateWhenOff) {
        const Ref<GameObject> go = GameObject::Create("Button");
        // Kept inactive until the mask and the flag are set, so the button first wakes with its
        // final settings. The returned object may already be inactive again when deactivateWhenOff
        // is true.
        go->SetActive(false);
        go->AddComponent<kits::widgets::UISprite>();
        go->AddComponent<kits::widgets::TweenAlpha>();
        const Ref<TouchButtonItem> item = go->AddComponent<TouchButtonItem>();
        item->idMask = idMask;
        item->deactivateWhenOff = deactivateWhenOff;
        go->SetActive(true);
        return item;
    }
    static float AlphaOf(const Ref<TouchButtonItem>& b) { return b->GetComponent<kits::widgets::UIWidget>()->alpha(); }
};

TEST_F(TouchButtonItemTest, AButtonSwitchedOffByTheMaskDisappears) {
    const std::uint32_t only12 = InputButtonMask::BitFor(12);
    for (bool deactivate : {false, true}) {
        const Ref<TouchButtonItem> b = MakeButton(static_cast<int>(only12), deactivate);
        EXPECT_EQ(b->gameObject()->activeSelf(), !deactivate) << "a button that deactivates waits for the UI mask";
        // Forces the deactivating button on, so that both passes start the mask change from an
        // active object.
        b->gameObject()->SetActive(true);
        EXPECT_FALSE(b->enabled());
        // Every bit but the button's own is set, which switches off this button alone.
        b->ApplyButtonMask(~only12);
        Step();
        EXPECT_EQ(b->gameObject()->activeSelf(), !deactivate);
        if (!deactivate) {
            EXPECT_FLOAT_EQ(AlphaOf(b), 0.0f);
        }
        // The deactivating button was just switched off by the mask, so it is activated again by
        // hand before the full mask is applied.
        b->gameObject()->SetActive(true);
        b->ApplyButtonMask(0xFFFFFFFFu);
        Step();
        EXPECT_FLOAT_EQ(AlphaOf(b), 1.0f) << deactivate;
        EXPECT_FALSE(b->enabled()) << "it rests once the look is applied";
    }
}

TEST_F(TouchButtonItemTest, TheUiMaskAsksForAttentionAndActivatesDeactivatingButtons) {
    const Ref<TouchButtonItem> flash = MakeButton(static_cast<int>(InputButtonMask::BitFor(1)), false);
    // The result is false here although attention begins, since the button was already active; the
    // deactivating button below returns true when the call activates it.
    EXPECT_FALSE(flash->ApplyUiMask(InputButtonMask::BitFor(1)));
    EXPECT_TRUE(flash->get_Attention());
    Step();
    // Looked up by the base type, which finds the TweenAlpha added in MakeButton.
    const Ref<kits::widgets::UITweener> tween = flash->GetComponent<kits::widgets::UITweener>();
    EXPECT_TRUE(tween->enabled()) << "the attention tween plays";
    flash->ApplyUiMask(0);
    EXPECT_FALSE(flash->get_Attention());
    Step();
    EXPECT_FALSE(tween->enabled());
    EXPECT_FLOAT_EQ(AlphaOf(flash), 1.0f);

    const Ref<TouchButtonItem> hidden = MakeButton(static_cast<int>(InputButtonMask::BitFor(9)), true);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_TRUE(hidden->ApplyUiMask(InputButtonMask::BitFor(9)));
    EXPECT_TRUE(hidden->gameObject()->activeSelf());
    // False again, even though this call deactivates the object, so the result cannot be read as
    // "something changed".
    EXPECT_FALSE(hidden->ApplyUiMask(0));
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

TEST_F(TouchWidgetsTest, PressByIdReachesTheButtonsOfThatId) {
    ShowTheControls();
    const Ref<TouchButtonItem> jump = Button("Jump");
    // The Jump button answers to id 1, so a press for id 2 must leave the shared input state
    // untouched.
    jump->PressById(2);
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::Jump));
    jump->PressById(1);
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::Jump));
    jump->ReleaseById(1);
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::Jump));
}

TEST_F(TouchWidgetsTest, TheCharacterIndicatorShowsThePlayedCharacter) {
    AddCharacters();
    const Ref<CharacterIndicator> indicator = Find("Switch", Group()->gameObject())->GetComponent<CharacterIndicator>();
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->Refresh());
    EXPECT_TRUE(indicator->girlObject->activeSelf());
    EXPECT_FALSE(indicator->foxObject->activeSelf());
    // Refresh is not called again: the switch alone must make the indicator swap its two objects.
    game->SwitchCharacter(true);  // events 36 and 37
    EXPECT_FALSE(indicator->girlObject->activeSelf());
    EXPECT_TRUE(indicator->foxObject->activeSelf());
}

}  // namespace
