/*
 * Drives the widget controls (button, toggle, popup list, text field and tween player) with
 * simulated touches and keys, then checks their state, their look and the callbacks they send. The
 * fixture builds one button on a sprite, and the other controls are built inside the tests that
 * need them. Input is queued on the fake input and takes effect when Step runs a frame, so a Step
 * stands between an action and its checks. Callbacks read the static current() of their control to
 * learn who sent the event.
 */
#include "kits/widgets/UIButton.h"

#include <gtest/gtest.h>

#include "kits/widgets/UIPopupList.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

class ButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        sprite = AddWidget<UISprite>("Button", 100, 40);
        sprite->set_color(Color(0.2f, 0.4f, 0.6f, 1));
        sprite->set_spriteName("idle");
        // Added after the sprite has its colour and sprite name, since the tests expect the button
        // to return to exactly these as its normal look.
        button = sprite->gameObject()->AddComponent<UIButton>();
        button->pressedSprite = "down";
        Step();
    }
    // Press and release go into separate frames, so the event camera sees the touch down once
    // before it ends.
    void Tap(Vector2 at) {
        input->BeginTouch(0, at);
        Step();
        input->EndTouch(0);
        Step();
    }
    Ref<UISprite> sprite;
    Ref<UIButton> button;
};

TEST_F(ButtonTest, StatesTintTheTargetAtOnceOrOverTheDuration) {
    EXPECT_TRUE(sprite->touchable());  // a button takes touches
    // With true the change is immediate, so the colour can be read without a frame in between;
    // false below starts the fade.
    button->SetState(ButtonState::Pressed, true);
    EXPECT_TRUE(sprite->color() == button->pressed);
    EXPECT_EQ(sprite->spriteName(), "down");
    button->SetState(ButtonState::Normal, false);
    Step(6);  // half of the 0.2 s fade
    EXPECT_NEAR(sprite->color().r, (button->pressed.r + 0.2f) * 0.5f, 0.02f);
    // With the six frames before, this makes 18, or 0.3 s at 60 frames a second, past the end of
    // the 0.2 s fade.
    Step(12);
    EXPECT_TRUE(sprite->color() == Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(sprite->spriteName(), "idle");
    // A new normal colour shows when the colour is refreshed.
    button->set_defaultColor(Color::green);
    button->UpdateColor(true);
    EXPECT_TRUE(sprite->color() == Color::green);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresClicksAndLooksDisabled) {
    int clicks = 0;
    button->onClick.Add(EventDelegate([&] {
        ++clicks;
        EXPECT_TRUE(UIButton::current() == button);
    }));
    Tap(ScreenAt(0, 0));
    EXPECT_EQ(clicks, 1);
    button->set_isEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    Step(20);
    EXPECT_TRUE(sprite->color() == button->disabledColor);
    Tap(ScreenAt(0, 0));
    // A direct call bypasses the touch path, so the refusal has to come from the button itself.
    button->OnClick();  // a click sent by name is refused too
    EXPECT_EQ(clicks, 1);
    button->set_isEnabled(true);
    Step();
    Tap(ScreenAt(0, 0));
    EXPECT_EQ(clicks, 2);
    // current() is set while the click list runs and is empty again afterwards.
    EXPECT_FALSE(UIButton::current());
}

TEST_F(ButtonTest, TogglesOfAGroupKeepOneOn) {
    std::vector<Ref<UIToggle>> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The boxes are 20 wide and centred at x -300, -250 and -200, so they do not overlap and a
        // tap at -250 meets the second one.
        const Ref<UISprite> box = AddWidget<UISprite>("Toggle " + std::to_string(i), 20, 20, {-300.0f + 50.0f * float(i), 100, 0});
        const Ref<UISprite> check = AddWidget<UISprite>("Check", 10, 10, {}, box->gameObject());
        const Ref<UIToggle> t = box->gameObject()->AddComponent<UIToggle>();
        t->group = 4;
        t->activeSprite = check;
        // One handler body serves the three toggles; current() tells it which one changed.
        t->onChange.Add(EventDelegate([&changes] {
            changes.push_back(UIToggle::current()->gameObject()->name() + (UIToggle::current()->value() ? " on" : " off"));
        }));
        toggles.push_back(t);
    }
    Step();
    toggles[0]->set_value(true);
    Tap(ScreenAt(-250, 100));  // the second one
    EXPECT_FALSE(toggles[0]->value());
    EXPECT_TRUE(toggles[1]->value());
    EXPECT_TRUE(UIToggle::GetActiveToggle(4) == toggles[1]);
    Tap(ScreenAt(-250, 100));  // switching the only one off is refused
    EXPECT_TRUE(toggles[1]->value());
    // A change made from code is reported too, hence the first entry. In the switch the old toggle
    // reports off before the new one reports on, and the refused tap adds nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"Toggle 0 on", "Toggle 0 off", "Toggle 1 on"}));
    // The check marks fade rather than jump, so frames are let pass before their alpha is compared
    // exactly.
    Step(20);
    EXPECT_FLOAT_EQ(toggles[0]->activeSprite->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(toggles[1]->activeSprite->alpha(), 1.0f);
}

TEST_F(ButtonTest, APopupListOpensItsItemsAndAClickChoosesOne) {
    const Ref<UISprite> box = AddWidget<UISprite>("Popup", 200, 30, {0, 200, 0});
    const Ref<UILabel> shown = AddWidget<UILabel>("Shown", 200, 30, {}, box->gameObject());
    const Ref<UIPopupList> popup = box->gameObject()->AddComponent<UIPopupList>();
    popup->textLabel = shown;
    popup->items = {"Low", "Medium", "High"};
    popup->fontSize = 14;
    std::vector<std::string> chosen;
    popup->onChange.Add(EventDelegate([&] { chosen.push_back(UIPopupList::current()->value()); }));
    Step();
    Tap(ScreenAt(0, 200));
    ASSERT_TRUE(popup->isOpen());
    Step();
    // The list hangs below the box: lines of 20 units from 4 below its bottom edge (185).
    const WidgetDrawCommand* item = WidgetDrawList::Find("Item 1");
    // Items count from 0. With the first line from 181 down to 161, "Item 1" covers 161 to 141;
    // the tap below uses the drawn rect rather than these numbers.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "Medium");
    Tap(item->rect.center());
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(popup->value(), "Medium");
    EXPECT_EQ(shown->text(), "Medium");
    EXPECT_EQ(chosen, (std::vector<std::string>{"Medium"}));
    Step();
    EXPECT_EQ(WidgetDrawList::Find("Item 1"), nullptr);
}

TEST_F(ButtonTest, AFieldTakesTypingWhileSelectedAndSubmitsOnReturn) {
    const Ref<UISprite> box = AddWidget<UISprite>("Field", 200, 30, {0, -200, 0});
    const Ref<UILabel> text = AddWidget<UILabel>("Text", 200, 30, {}, box->gameObject());
    const Ref<UIInput> field = box->gameObject()->AddComponent<UIInput>();
    field->label = text;
    field->defaultText = "Your name";
    field->characterLimit = 4;
    std::vector<std::string> submitted;
    field->onSubmit.Add(EventDelegate([&] { submitted.push_back(UIInput::current()->value()); }));
    Step();
    input->TypeText("ignored");  // not selected yet
    Step();
    EXPECT_EQ(field->value(), "");
    Tap(ScreenAt(0, -200));
    EXPECT_TRUE(field->isSelected());
    // Five characters against a limit of four: the "!" is dropped. The bar in the label is the
    // caret, shown while the field is selected and not part of the value.
    input->TypeText("Mira!");
    Step();
    EXPECT_EQ(field->value(), "Mira");  // cut to the limit
    EXPECT_EQ(text->text(), "Mira|");
    input->Tap(KeyCode::Backspace);
    Step();
    EXPECT_EQ(field->value(), "Mir");
    input->Tap(KeyCode::Return);
    Step();
    EXPECT_EQ(submitted, (std::vector<std::string>{"Mir"}));
    // The field covers x -100 to 100 and y -215 to -185, so this point is well outside it. Losing
    // the selection removes the caret but keeps the text.
    Tap(ScreenAt(500, 300));  // pressing elsewhere takes the selection away
    EXPECT_FALSE(field->isSelected());
    EXPECT_EQ(text->text(), "Mir");
}

TEST_F(ButtonTest, APlayTweenPlaysItsGroupOnClickAndTellsWhenAllFinished) {
    const Ref<GameObject> target = Child("Target");
    const Ref<UISprite> shade = AddWidget<UISprite>("Shade", 10, 10, {}, target);
    const Ref<TweenAlpha> fade = shade->gameObject()->AddComponent<TweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    fade->duration = 0.25f;
    // Switched off first so it does not play by itself; finding it enabled after the tap then
    // shows that the click started it.
    fade->set_enabled(false);
    const Ref<TweenScale> other = shade->gameObject()->AddComponent<TweenScale>();
    other->tweenGroup = 2;  // another group: not played
    other->set_enabled(false);
    const Ref<UIPlayTween> play = button->gameObject()->AddComponent<UIPlayTween>();
    play->tweenTarget = target;
    // The tweens sit on Shade, a child of the target, so they are reached through this flag.
    play->includeChildren = true;
    int finished = 0;
    play->onFinished.Add(EventDelegate([&] { ++finished; }));
    Tap(ScreenAt(0, 0));
    EXPECT_TRUE(fade->enabled());
    EXPECT_FALSE(other->enabled());
    // Thirty frames are 0.5 s, twice the fade's length. The tween of group 2 never starts, so it
    // must not hold back the finished callback, which comes once.
    Step(30);
    EXPECT_FLOAT_EQ(shade->alpha(), 0.0f);
    EXPECT_EQ(finished, 1);
}

}  // namespace
