/*
 * Plays scripted presses and swipes by broadcasting button messages and calling the touch
 * controls' handlers directly, from coroutines, four of which OnGUI starts. A sequence first calls
 * BeginSequence, because the press and swipe helpers use Controls without testing it, and clears
 * Busy as its last step. HoldAndTap and Swipe are building blocks awaited in turn; the held button
 * stays down from one to the next until the sequence or the swipe releases it.
 */
#include "game/ui/services/TouchGestureTester.h"

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/input/touch/TouchControlsController.h"

namespace game {

namespace {
Vector2 ScreenSize() { return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); }
}  // namespace

void TouchGestureTester::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Controls", Controls);
    r.Field("Busy", Busy);
}

Vector2 TouchGestureTester::TapPoint() {
    const Vector2 s = ScreenSize();
    return Vector2(0.95f * s.x, 0.5f * s.y);
}

Vector2 TouchGestureTester::SwipeStart() {
    const Vector2 s = ScreenSize();
    return Vector2(0.98f * s.x, 0.98f * s.y);
}

// Off the top of the screen: the swipe leaves it upwards.
Vector2 TouchGestureTester::SwipeEnd() {
    const Vector2 s = ScreenSize();
    // The factor scales both parts, so on a 1000 by 500 screen the swipe runs from (980, 490)
    // straight up to (980, 980).
    return Vector2(s.x, 2.0f * s.y) * 0.98f;
}

void TouchGestureTester::PressButton(int button) {
    Controls->gameObject()->BroadcastMessage(kPressMessage, button, SendMessageOptions::RequireReceiver);
}

void TouchGestureTester::ReleaseButton(int button) {
    Controls->gameObject()->BroadcastMessage(kReleaseMessage, button, SendMessageOptions::RequireReceiver);
}

void TouchGestureTester::BeginSequence() {
    Busy = true;
    if (!Controls) Controls = Object::FindObjectOfType<TouchControlsController>();
}

void TouchGestureTester::OnGUI() {
    if (Busy) return;
    float x = kButtonX;
    // x advances in the loop header, so the continue for an unpressed button still moves on: the
    // buttons start at 10, 270, 530 and 790.
    for (int i = 0; i < 4; ++i, x += kButtonWidth + kButtonGap) {
        if (!GUI::Button(Rect(x, kButtonY, kButtonWidth, kButtonHeight), GUIContent(kCaptions[i]))) continue;
        switch (i) {
            case 0: StartCoroutine(RunHoldTapSwipe()); break;
            case 1: StartCoroutine(RunTapSwipePress()); break;
            case 2: StartCoroutine(RunHoldTapSwipeAway()); break;
            default: StartCoroutine(RunHoldTapSlowSwipe()); break;
        }
    }
}

Coroutine TouchGestureTester::Swipe(float duration, Vector2 endAt, bool releaseHeldHalfway) {
    const Vector2 start = SwipeStart(), end = SwipeEnd();
    Controls->OnScreenTouchBegan(start);
    float timeLeft = duration;
    bool released = false;
    while (timeLeft > 0.0f) {
        if (releaseHeldHalfway && !released && timeLeft < duration * 0.5f) {
            ReleaseButton(kHeldButton);
            released = true;
        }
        // The weight is the time left, so the arguments run from end to start: 0.25 s left of 1 s
        // gives a point three quarters of the way to the end.
        Controls->OnScreenTouchMoved(Vector2::Lerp(end, start, Mathf::Clamp01(timeLeft / duration)));
        co_await WaitForEndOfFrame{};
        timeLeft -= Time::deltaTime();
    }
    // The lift may be far from the last move: with the away point the finger still travels to the
    // swipe's end, and only this call uses the other position.
    Controls->OnScreenTouchEnded(endAt);
}

Coroutine TouchGestureTester::HoldAndTap() {
    PressButton(kHeldButton);
    co_await WaitForSeconds(1.0f);
    PressButton(kTappedButton);
    co_await WaitForSeconds(0.1f);
    ReleaseButton(kTappedButton);
    co_await WaitForSeconds(1.0f);
}

Coroutine TouchGestureTester::RunTap() {
    BeginSequence();
    // The frame waits put the began, hold and ended calls in separate frames.
    Controls->OnGuidedTouchStart();
    co_await WaitForEndOfFrame{};
    Controls->OnScreenTouchBegan(TapPoint());
    co_await WaitForEndOfFrame{};
    Controls->OnGuidedTouchHold();
    co_await WaitForEndOfFrame{};
    Controls->OnScreenTouchEnded(TapPoint());
    Busy = false;
}

Coroutine TouchGestureTester::RunHoldTapSwipe() { return HoldTapSwipe(false); }

Coroutine TouchGestureTester::HoldTapSwipe(bool endAway) {
    BeginSequence();
    co_await HoldAndTap();
    co_await Swipe(1.0f, endAway ? AwayPoint() : SwipeEnd(), false);
    co_await WaitForSeconds(2.0f);
    ReleaseButton(kHeldButton);
    Busy = false;
}

Coroutine TouchGestureTester::RunTapSwipePress() {
    BeginSequence();
    PressButton(kHeldButton);
    co_await WaitForSeconds(1.0f);
    ReleaseButton(kHeldButton);
    // No wait separates this press from the release before it, so both messages go out in the same
    // frame.
    PressButton(kTappedButton);
    co_await WaitForSeconds(0.1f);
    ReleaseButton(kTappedButton);
    co_await WaitForSeconds(1.0f);
    co_await Swipe(1.0f, SwipeEnd(), false);
    co_await WaitForSeconds(0.3f);
    PressButton(kHeldButton);
    co_await WaitForSeconds(2.0f);
    ReleaseButton(kHeldButton);
    Busy = false;
}

Coroutine TouchGestureTester::RunHoldTapSwipeAway() { return HoldTapSwipe(true); }

Coroutine TouchGestureTester::RunHoldTapSlowSwipe() {
    BeginSequence();
    co_await HoldAndTap();
    co_await Swipe(3.0f, SwipeEnd(), true);
    co_await WaitForSeconds(3.0f);
    // The swipe was asked to let go of the held button halfway, so this is a new press.
    PressButton(kHeldButton);
    co_await WaitForSeconds(2.0f);
    ReleaseButton(kHeldButton);
    Busy = false;
}

}  // namespace game
