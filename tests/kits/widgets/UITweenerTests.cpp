/*
 * Runs tweens with a fixed frame time and compares their factor, their direction and the value
 * they write into one shared sprite. PlayForward and PlayReverse enable a tween and set its
 * direction, frames move its factor, and reaching an end runs onFinished and disables it, unless
 * its style loops. Frame counts stand for time: 30 steps are half a second and 70 are safely past
 * the end of a one-second tween. Sample writes a value directly, without a frame.
 */
#include "kits/widgets/UITweener.h"

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "kits/widgets/UISprite.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using namespace kits::widgets;

constexpr float kDt = 1.0f / 60.0f;

class TweenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sprite = GameObject::Create("sprite")->AddComponent<UISprite>();
    }
    void TearDown() override {
        // The time scale is global, so it is put back here even when a test stops early, or later
        // tests would run at the wrong speed.
        Time::set_timeScale(1.0f);
        EngineTest::TearDown();
    }
    // A one-second alpha tween from 0 to 1, off until played.
    Ref<TweenAlpha> AlphaTween(bool ignoreTimeScale = true) {
        const Ref<TweenAlpha> t = sprite->gameObject()->AddComponent<TweenAlpha>();
        t->from = 0;
        t->to = 1;
        t->ignoreTimeScale = ignoreTimeScale;
        // An enabled tween starts by itself in the next frame, so it is switched off until a test
        // plays it.
        t->set_enabled(false);
        return t;
    }
    Ref<UISprite> sprite;
};

TEST_F(TweenTest, StepsOnScaledOrUnscaledTimeAsAsked) {
    struct Case {
        bool ignoreTimeScale;
        float expected;  // factor after half a second of real time at time scale 0.5
    };
    // Thirty frames are 0.5 s of real time. At time scale 0.5 the unscaled tween gets all of it
    // and the scaled one gets 0.25 s.
    for (const Case c : {Case{true, 0.5f}, Case{false, 0.25f}}) {
        const Ref<TweenAlpha> t = AlphaTween(c.ignoreTimeScale);
        Time::set_timeScale(0.5f);
        t->PlayForward();
        Step(30, kDt);
        EXPECT_NEAR(t->tweenFactor(), c.expected, 1e-3f) << "ignoreTimeScale " << c.ignoreTimeScale;
        EXPECT_NEAR(sprite->alpha(), c.expected, 1e-3f);
        // The old tween must go before the next case, as both would write the same sprite's alpha.
        Object::DestroyImmediate(t);
        Time::set_timeScale(1.0f);
    }
    // At time scale 0 only the unscaled tween moves.
    const Ref<TweenAlpha> scaled = AlphaTween(false);
    Time::set_timeScale(0.0f);
    scaled->PlayForward();
    Step(10, kDt);
    EXPECT_EQ(scaled->tweenFactor(), 0.0f);
}

TEST_F(TweenTest, FinishingRunsTheOneShotCallbackOnceAndStopsTheTween) {
    const Ref<TweenAlpha> t = AlphaTween();
    int shots = 0, always = 0;
    Ref<UITweener> seenCurrent;
    // The true passed as the second argument to Add makes this entry a one-shot, which leaves the
    // list after its first run.
    t->onFinished.Add(EventDelegate([&] {
                          ++shots;
                          seenCurrent = UITweener::current();
                      }),
                      true);
    t->onFinished.Add(EventDelegate([&] { ++always; }));
    t->PlayForward();
    Step(70, kDt);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(always, 1);
    EXPECT_TRUE(seenCurrent == t);
    EXPECT_FALSE(UITweener::current());
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    // Back to the start and forward again: the one-shot is gone, the other entry stays.
    t->PlayReverse();
    Step(70, kDt);
    t->PlayForward();
    Step(70, kDt);
    EXPECT_EQ(shots, 1);
    // Three ends were reached, forward, back and forward again, so the lasting entry ran three
    // times.
    EXPECT_EQ(always, 3);
}

TEST_F(TweenTest, PlayReverseFromTheMiddleGoesBackToTheStart) {
    const Ref<TweenAlpha> t = AlphaTween();
    t->PlayForward();
    Step(30, kDt);
    ASSERT_NEAR(t->tweenFactor(), 0.5f, 1e-3f);
    t->PlayReverse();
    EXPECT_EQ(t->direction(), TweenDirection::Reverse);
    // Fifteen frames take 0.25 off the factor, from 0.5 to 0.25. The 20 frames below are more than
    // the 15 still needed, and the factor must stop at exactly 0.
    Step(15, kDt);
    EXPECT_NEAR(sprite->alpha(), 0.25f, 1e-3f);
    int finished = 0;
    t->onFinished.Add(EventDelegate([&] { ++finished; }));
    Step(20, kDt);
    EXPECT_EQ(t->tweenFactor(), 0.0f);
    EXPECT_EQ(sprite->alpha(), 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
}

TEST_F(TweenTest, DelayStylesMethodsAndCurvesShapeTheValue) {
    const Ref<TweenAlpha> t = AlphaTween();
    t->delay = 0.5f;
    t->PlayForward();
    Step(30, kDt);
    EXPECT_EQ(t->tweenFactor(), 0.0f);  // still waiting
    Step(15, kDt);
    // The tolerance covers a frame's worth of progress, about 0.017, at the moment the delay runs
    // out.
    EXPECT_NEAR(t->tweenFactor(), 0.25f, 0.02f);

    // Sampling applies the method, then the curve.
    struct Case {
        TweenMethod method;
        float at, expected;
    };
    t->delay = 0;
    // At the midpoint EaseIn gives about 0.293 and EaseOut about 0.707, mirror images around 0.5.
    // The alpha equals the shaped factor because the tween runs from 0 to 1.
    for (const Case c : {Case{TweenMethod::Linear, 0.5f, 0.5f}, Case{TweenMethod::EaseIn, 0.5f, 1.0f - std::sin(Mathf::PI / 4)},
                         Case{TweenMethod::EaseOut, 0.5f, std::sin(Mathf::PI / 4)}, Case{TweenMethod::EaseInOut, 0.5f, 0.5f},
                         Case{TweenMethod::BounceOut, 1.0f, 1.0f}}) {
        t->method = c.method;
        t->Sample(c.at, false);
        EXPECT_NEAR(sprite->alpha(), c.expected, 1e-3f) << int(c.method);
    }
    t->method = TweenMethod::Linear;
    // A flat curve returns 0.75 for whatever it is given, which shows that the curve has the last
    // word.
    t->animationCurve = AnimationCurve::Constant(0, 1, 0.75f);
    t->Sample(0.1f, false);
    EXPECT_NEAR(sprite->alpha(), 0.75f, 1e-4f);
}

TEST_F(TweenTest, LoopWrapsAndPingPongTurnsAround) {
    // Left enabled, so it plays without a PlayForward call.
    const Ref<TweenWidth> width = sprite->gameObject()->AddComponent<TweenWidth>();
    width->from = 0;
    width->to = 100;
    width->style = TweenStyle::Loop;
    Step(75, kDt);  // 1.25 s
    EXPECT_NEAR(width->tweenFactor(), 0.25f, 0.02f);
    EXPECT_NEAR(sprite->width(), 25, 2);
    EXPECT_TRUE(width->enabled());

    width->style = TweenStyle::PingPong;
    // Without the reset the factor would go on from 0.25. From 0, 1.25 s goes up to 1 and then
    // 0.25 back down, giving 0.75 in reverse.
    width->ResetToBeginning();
    Step(75, kDt);
    EXPECT_NEAR(width->tweenFactor(), 0.75f, 0.02f);
    EXPECT_EQ(width->direction(), TweenDirection::Reverse);
}

TEST_F(TweenTest, TweensMoveTheirValues) {
    const Ref<GameObject> go = sprite->gameObject();
    // Begin takes the object's present value as the start and the argument as the end, so half a
    // second lands midway: x 50, scale 1.5, green 0.5.
    TweenPosition::Begin(go, 1.0f, {100, 0, 0});
    TweenScale::Begin(go, 1.0f, {2, 2, 1});
    TweenColor::Begin(go, 1.0f, Color(1, 0, 0, 1));
    const Ref<TweenRotation> rotation = go->AddComponent<TweenRotation>();
    rotation->to = {0, 0, 90};
    const Ref<TweenHeight> height = go->AddComponent<TweenHeight>();
    height->from = 100;
    height->to = 300;
    Step(30, kDt);
    EXPECT_NEAR(go->transform()->localPosition().x, 50, 1);
    EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 0.02f);
    EXPECT_NEAR(sprite->color().g, 0.5f, 0.02f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 45, 1);
    EXPECT_NEAR(sprite->height(), 200, 4);
    // No time to take: the end at once.
    TweenAlpha::Begin(go, 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.25f);
}

TEST_F(TweenTest, AFinishedCallbackMayDestroyTheTweensObjectAtOnce) {
    const Ref<TweenAlpha> t = AlphaTween();
    t->duration = 0.1f;
    int after = 0;
    // The first entry destroys the tween that owns the list being run. The second must still be
    // called, so the run cannot depend on the component staying alive.
    t->onFinished.Add(EventDelegate([&] { Object::DestroyImmediate(sprite->gameObject()); }));
    t->onFinished.Add(EventDelegate([&] { ++after; }));
    t->PlayForward();
    Step(10, kDt);
    // A Ref to a destroyed object tests false.
    EXPECT_FALSE(t);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
}

}  // namespace
