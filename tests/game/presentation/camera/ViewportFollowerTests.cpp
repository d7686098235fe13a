/*
 * Checks a UI element that follows a world object: the target's position goes through the world
 * camera to viewport coordinates and through the UI camera back to a place for the element. SetUp
 * builds the two cameras on separate layers, and Follow attaches the follower and runs its first
 * frame. Later tests move or destroy the target and look at the element's widgets, its lifetime
 * and, in a second fixture, the tweens it plays on pause and resume.
 */
#include "game/presentation/camera/ViewportFollower.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/ui/InterfaceTestSupport.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UITweener.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using game::ViewportFollower;

// A level camera on layer 0 looking along +z from z = -10, a UI camera for layer 5 elsewhere,
// and a follower on layer 5 with one label.
class ViewportFollowerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        world = GameObject::Create("World Camera")->AddComponent<Camera>();
        // The culling masks share no layer: the world camera sees the target's layer 0 and the UI
        // camera the follower's layer 5, which lets the follower tell them apart.
        world->set_cullingMask(1 << 0);
        world->transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
        ui = GameObject::Create("UI Camera")->AddComponent<Camera>();
        ui->set_cullingMask(1 << 5);
        ui->set_orthographic(true);
        // Far from the world camera, so an element placed with the wrong camera ends up visibly
        // elsewhere.
        ui->transform()->set_position(Vector3(100.0f, 50.0f, -5.0f));
        target = GameObject::Create("Plate")->transform();
        follower = GameObject::Create("Hint");
        follower->set_layer(5);
        label = GameObject::Create("Label")->AddComponent<kits::widgets::UILabel>();
        // The label sits on a child object, so switching it shows that the follower reaches
        // widgets below itself.
        label->transform()->SetParent(follower->transform(), false);
    }
    Ref<ViewportFollower> Follow(const Ref<Transform>& t) {
        // The object is inactive while the component is added and given its target, so the
        // follower starts with the target already set. Otherwise it could start without one and
        // remove itself.
        follower->SetActive(false);
        const Ref<ViewportFollower> f = follower->AddComponent<ViewportFollower>();
        f->set_Target(t);
        follower->SetActive(true);
        Step();
        return f;
    }

    Ref<Camera> world, ui;
    Ref<Transform> target;
    Ref<GameObject> follower;
    Ref<kits::widgets::UILabel> label;
};

TEST_F(ViewportFollowerTest, ItSitsOverItsTargetThroughTheUiCamera) {
    target->set_position(Vector3(1.0f, 0.5f, 0.0f));
    const Ref<ViewportFollower> f = Follow(target);
    EXPECT_EQ(f->get_WorldCamera(), world);
    EXPECT_EQ(f->get_UiCamera(), ui);
    Step();
    const Vector3 expected = ui->ViewportToWorldPoint(world->WorldToViewportPoint(target->position()));
    EXPECT_NEAR(follower->transform()->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(follower->transform()->position().y, expected.y, 1e-4f);
    // Only x and y come from the projection; the element's z is exactly 0 and not the depth of the
    // viewport point.
    EXPECT_EQ(follower->transform()->position().z, 0.0f);
    EXPECT_TRUE(f->get_OnScreen());
    EXPECT_TRUE(label->enabled());
}

TEST_F(ViewportFollowerTest, OffScreenOrBehindTheCameraItsWidgetsAreOff) {
    const Ref<ViewportFollower> f = Follow(target);
    // A point straight behind the camera still projects to the middle of the viewport, so x and y
    // alone would call it visible and the depth has to be checked too. The cases alternate, so
    // that each one asks for a switch of the label.
    struct Case {
        const char* name;
        Vector3 at;
        bool onScreen;
    } cases[] = {
        {"behind the camera, straight back", Vector3(0.0f, 0.0f, -20.0f), false},
        {"in view", Vector3(0.0f, 0.0f, 0.0f), true},
        {"far to the side", Vector3(500.0f, 0.0f, 0.0f), false},
        {"back in view", Vector3(0.5f, -0.5f, 2.0f), true},
    };
    for (const Case& k : cases) {
        target->set_position(k.at);
        Step();
        EXPECT_EQ(f->get_OnScreen(), k.onScreen) << k.name;
        EXPECT_EQ(label->enabled(), k.onScreen) << k.name;
    }
}

TEST_F(ViewportFollowerTest, WithoutATargetOrOnceItIsGoneTheElementRemovesItself) {
    Follow(Ref<Transform>());
    Step();
    EXPECT_FALSE(follower) << "started without a target";

    // The first element is gone, so a new one is needed, and its layer has to be set again before
    // Follow.
    follower = GameObject::Create("Hint 2");
    follower->set_layer(5);
    Follow(target);
    ASSERT_TRUE(follower);
    Object::Destroy(target->gameObject());
    Step(2);
    EXPECT_FALSE(follower) << "its target destroyed";
}

TEST_F(ViewportFollowerTest, TheViewportsEdgesAreOffScreenAndTheWidgetsSwitchOnlyOnAChange) {
    // An orthographic view 10 units tall and 20 wide around the origin: its edges fall on exact
    // viewport values.
    world->set_orthographic(true);
    world->set_orthographicSize(5.0f);
    world->set_aspect(2.0f);
    const Ref<ViewportFollower> f = Follow(target);
    // On screen means strictly between 0 and 1 in both directions and in front of the camera.
    // Height 4 maps to (4 + 5) / 10 = 0.9 and is in; height 5 maps to 1 and is out, as is x -10,
    // which maps to 0. In the camera's plane the depth is 0, which also counts as off.
    struct Case {
        const char* name;
        Vector3 at;
        bool onScreen;
    } cases[] = {
        {"inside", Vector3(0.0f, 4.0f, 0.0f), true},     {"on the top edge", Vector3(0.0f, 5.0f, 0.0f), false},
        {"inside again", Vector3(9.0f, 0.0f, 0.0f), true}, {"on the right edge", Vector3(10.0f, 0.0f, 0.0f), false},
        {"on the bottom edge", Vector3(0.0f, -5.0f, 0.0f), false}, {"on the left edge", Vector3(-10.0f, 0.0f, 0.0f), false},
        {"in the camera's plane", Vector3(0.0f, 0.0f, -10.0f), false}, {"back inside", Vector3(-9.0f, -4.0f, 0.0f), true},
    };
    for (const Case& k : cases) {
        target->set_position(k.at);
        Step();
        EXPECT_EQ(f->get_OnScreen(), k.onScreen) << k.name;
        EXPECT_EQ(label->enabled(), k.onScreen) << k.name;
    }
    // While it stays on screen the follower leaves the widgets alone.
    label->set_enabled(false);
    Step(3);
    EXPECT_FALSE(label->enabled());
}

// The follower's two tweens follow the game's pause (events 43 and 44).
class ViewportFollowerPauseTest : public uitest::InterfaceTest {};

TEST_F(ViewportFollowerPauseTest, PausePlaysThePauseTweenBackAndResumeThePlayTweenForward) {
    GameObject::Create("World Camera")->AddComponent<Camera>()->set_cullingMask(1 << 0);
    const Ref<Transform> plate = GameObject::Create("Plate")->transform();
    plate->set_position(Vector3(0.0f, 0.0f, 10.0f));
    const Ref<GameObject> hint = GameObject::Create("Hint");
    // Kept inactive until the tweens and the target are assigned, so that the follower starts
    // fully wired.
    hint->SetActive(false);
    const Ref<kits::widgets::TweenAlpha> pauseTween = hint->AddComponent<kits::widgets::TweenAlpha>();
    const Ref<kits::widgets::TweenScale> playTween = hint->AddComponent<kits::widgets::TweenScale>();
    // Both tweens begin disabled, so an enabled one was started by an event. The duration of 5 s
    // keeps them from running out before the checks.
    pauseTween->set_enabled(false);
    playTween->set_enabled(false);
    pauseTween->duration = playTween->duration = 5.0f;
    const Ref<ViewportFollower> f = hint->AddComponent<ViewportFollower>();
    f->pauseTween = pauseTween;
    f->playTween = playTween;
    f->set_Target(plate);
    hint->SetActive(true);
    Step();

    game::EventManager::Raise(game::GameEventId::GamePaused);
    EXPECT_TRUE(pauseTween->enabled());
    EXPECT_EQ(pauseTween->direction(), kits::widgets::TweenDirection::Reverse);
    // Pausing starts one tween and leaves the other off; resuming also has to stop the pause
    // tween, or both would run together.
    EXPECT_FALSE(playTween->enabled());
    Step();
    game::EventManager::Raise(game::GameEventId::GameResumed);
    EXPECT_FALSE(pauseTween->enabled());
    EXPECT_TRUE(playTween->enabled());
    EXPECT_EQ(playTween->direction(), kits::widgets::TweenDirection::Forward);

    // Gone, it hears nothing more.
    Object::Destroy(hint);
    Step();
    // The event is raised with no follower left, so a handler that stayed subscribed would act on
    // a destroyed object.
    game::EventManager::Raise(game::GameEventId::GamePaused);
    EXPECT_FALSE(hint);
}

}  // namespace
