#pragma once
// A developer tool that replays fixed touch gestures into the on-screen touch controls, so
// that held buttons, taps and swipes can be tried without a finger on the screen. Four GUI
// buttons start the scripted sequences; while one runs the buttons are gone and none other
// can start. Waits count scaled game time.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "game/core/Prelude.h"

namespace game {

class TouchControlsController;

class TouchGestureTester : public MonoBehaviour {
    ENGINE_COMPONENT(TouchGestureTester, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The touch buttons' own messages (broadcast through the controls' hierarchy).
    static constexpr const char* kPressMessage = "PressById";
    static constexpr const char* kReleaseMessage = "ReleaseById";
    static constexpr int kHeldButton = 9;
    static constexpr int kTappedButton = 12;
    static constexpr float kButtonX = 10.0f;
    static constexpr float kButtonY = 10.0f;
    static constexpr float kButtonWidth = 250.0f;
    static constexpr float kButtonHeight = 100.0f;
    static constexpr float kButtonGap = 10.0f;
    static constexpr const char* kCaptions[4] = {"Hold, tap, swipe", "Tap, swipe, press", "Hold, tap, swipe away",
                                                 "Hold, tap, slow swipe"};

    // Screen points in pixels, origin bottom-left.
    static Vector2 TapPoint();
    static Vector2 SwipeStart();
    static Vector2 SwipeEnd();
    static Vector2 AwayPoint() { return Vector2(0.0f, 0.5f); }

    void PressButton(int button);
    void ReleaseButton(int button);

    Coroutine RunTap();
    Coroutine RunHoldTapSwipe();
    Coroutine RunTapSwipePress();
    Coroutine RunHoldTapSwipeAway();
    Coroutine RunHoldTapSlowSwipe();

    Ref<TouchControlsController> Controls;
    bool Busy = false;

protected:
    void OnGUI() override;

private:
    // Busy, and the touch controls found when none are given (missing ones fault at first use).
    void BeginSequence();
    // Touch began at the start point, moves towards the end point each frame for `duration`
    // seconds of game time, then ends at `endAt`. A slow swipe lets go of the held button once,
    // at the first step past its half.
    Coroutine Swipe(float duration, Vector2 endAt, bool releaseHeldHalfway);
    // Holds the held button, then taps the other one under it.
    Coroutine HoldAndTap();
    // Hold, tap, a 1 s swipe ending at the end point (or the away point), and let go.
    Coroutine HoldTapSwipe(bool endAway);
};

}  // namespace game
