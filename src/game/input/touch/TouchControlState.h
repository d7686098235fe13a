#pragma once
// The states of the touch controls. The controller hands every input event, every game event it
// hears and every frame to its current state, which decides what the buttons do, how a touch
// places and moves the stick, how the stick becomes the movement axes (analogue, or a four-way
// pad) and when the controls hide. A state is made afresh each time it is entered.
//
// Action ids: 1, 2, 3, 4, 5 are buttons; 10 is the horizontal axis (-1 left, +1 right) and 11
// the vertical one (+1 up, -1 down). Directions of the stick: 6 up, 7 down, 8 left, 9 right.
#include <memory>

#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "game/core/Prelude.h"
#include "game/input/touch/TouchCharacterReads.h"
#include "game/input/VirtualInputState.h"

namespace game {

class TouchControlGroupView;
class TouchControlsController;

class TouchControlState {
public:
    static constexpr int kDirectionUp = 6;
    static constexpr int kDirectionDown = 7;
    static constexpr int kDirectionLeft = 8;
    static constexpr int kDirectionRight = 9;
    // The name under which a tap on the hidden controls stamps the confirm button.
    static constexpr const char* kConfirmButtonName = "Submit";

    explicit TouchControlState(TouchControlsController& owner) : owner(owner) {}
    virtual ~TouchControlState() = default;
    TouchControlState(const TouchControlState&) = delete;
    TouchControlState& operator=(const TouchControlState&) = delete;

    // The class name (diagnostics).
    virtual const char* Name() const = 0;

    // Overridable operations, in slot order.
    virtual void Enter();
    virtual void Update() {}
    virtual void Exit() {}
    virtual void OnVisibilityChanged(bool visible);
    virtual void OnModalChanged();
    virtual void OnGirlFlagChanged();
    virtual void OnButton2FlagChanged();
    virtual void OnButton3FlagChanged();
    virtual void OnCharacterControlChanged();
    virtual void OnCharacterSwitched();
    virtual void OnInteractionCandidateChanged();
    virtual void OnPropEvent() {}
    virtual void OnLevelLoadStarted();
    virtual void OnGuidedTouchStart() {}
    virtual void OnGuidedTouchHold() {}
    virtual void OnScreenTouchBegan(Vector2 /*position*/) {}
    virtual void OnScreenTouchMoved(Vector2 /*position*/) {}
    virtual void OnScreenTouchEnded(Vector2 /*position*/) {}
    virtual void OnPress1();
    virtual void OnRelease1();
    virtual void OnPress2();
    virtual void OnRelease2();
    virtual void OnPress5();
    virtual void OnRelease5();
    virtual void OnPress34();
    virtual void OnRelease34();
    virtual void OnPressLeft();
    virtual void OnReleaseLeft();
    virtual void OnPressRight();
    virtual void OnReleaseRight();
    virtual void OnPressUp();
    virtual void OnReleaseUp();
    virtual void OnPressDown();
    virtual void OnReleaseDown();
    virtual void OnStickPressed() { ApplyStick(); }
    virtual void OnStickReleased() { EndStick(); }
    virtual void OnStickDragged() { ApplyStick(); }
    virtual void OnUiMaskChanged();

    bool IsCurrent() const;
    void ShowGroup();
    void GoToDefault();
    // The left part of the screen the group's zone fractions give (screen pixels, y up).
    bool IsInStickZone(Vector2 position) const;
    void MoveStickBase(Vector2 deltaPixels);
    void StartStickTouch(Vector2 position);
    void RetouchStick();
    void ApplyStick();
    void EndStick();
    // 9 right, 8 left, 6 up, 7 down or 0, horizontal first (a diagonal counts as horizontal).
    static int DirectionOf(Vector2 v);

protected:
    Ref<TouchControlGroupView> Group() const;
    static VirtualInputState& Shared();
    // The girl's controller (character 5); nothing present without it.
    static TouchGirlState Girl();

    TouchControlsController& owner;
};

// Normal play.
class DefaultTouchState : public TouchControlState {
public:
    using TouchControlState::TouchControlState;
    const char* Name() const override { return "DefaultTouchState"; }
    void Enter() override;
    void Update() override;
    void OnVisibilityChanged(bool visible) override;
    void OnGirlFlagChanged() override;
    void OnScreenTouchBegan(Vector2 position) override;
    void OnScreenTouchMoved(Vector2 position) override;
    void OnScreenTouchEnded(Vector2 position) override;
    void OnStickPressed() override;
};

// The controls are hidden (the controller starts here); a tap presses confirm for one frame.
class HiddenTouchState : public TouchControlState {
public:
    using TouchControlState::TouchControlState;
    const char* Name() const override { return "HiddenTouchState"; }
    void Enter() override;
    void Update() override;
    void OnVisibilityChanged(bool visible) override;
    void OnScreenTouchBegan(Vector2 /*position*/) override {}
    void OnScreenTouchEnded(Vector2 position) override;
};

// A modal UI is open.
class ModalTouchState : public TouchControlState {
public:
    using TouchControlState::TouchControlState;
    const char* Name() const override { return "ModalTouchState"; }
    void Enter() override;
    void OnModalChanged() override;
};

// The girl's action: the directions the player held are parked in the controller's private
// input, so the game sees no movement, and come back when the action finishes.
class GirlActionStateBase : public TouchControlState {
public:
    using TouchControlState::TouchControlState;
    void CaptureDirections();
    void RestoreDirections();
    void Finish();
    void CheckVisibility();

    void OnPress1() override {}
    void OnRelease1() override {}
    void OnPress2() override {}
    void OnRelease2() override {}
    void OnPress5() override {}
    void OnRelease5() override {}
    void OnPress34() override {}
    void OnRelease34() override {}
    void OnPressLeft() override {}
    void OnPressRight() override {}
    void OnPressUp() override {}
    void OnPressDown() override {}
    void OnReleaseLeft() override;
    void OnReleaseRight() override;
    void OnReleaseUp() override;
    void OnReleaseDown() override;
    void OnStickPressed() override;
    void OnStickReleased() override;
    void OnStickDragged() override {}

    // Appended after the base's operations.
    virtual void OnStickPressedHook() {}
    virtual void OnStickReleasedHook() {}

    bool get_DpadReleased() const { return dpadReleased; }

protected:
    // Releases the direction in the parked copy only.
    void ReleaseParked(InputAction action, float value);

    bool dpadReleased = false;
};

// The girl raised her action flags; waits up to 1 s of game time for her targeting flag.
class GirlActionWaitState : public GirlActionStateBase {
public:
    using GirlActionStateBase::GirlActionStateBase;
    static constexpr float kWaitSeconds = 1.0f;
    const char* Name() const override { return "GirlActionWaitState"; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    float get_TimeLeft() const { return timeLeft; }

private:
    float timeLeft = 0.0f;
};

// The girl is targeting: the next touch that ends chooses the target.
class GirlTargetingState : public GirlActionStateBase {
public:
    using GirlActionStateBase::GirlActionStateBase;
    const char* Name() const override { return "GirlTargetingState"; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    void OnScreenTouchBegan(Vector2 /*position*/) override {}
    void OnScreenTouchMoved(Vector2 /*position*/) override {}
    void OnScreenTouchEnded(Vector2 position) override;
};

// A target was chosen (screen pixels); it is published for 1 s of game time or until the stick
// is pressed.
class GirlTargetSetState : public GirlActionStateBase {
public:
    static constexpr float kShowSeconds = 1.0f;
    GirlTargetSetState(TouchControlsController& owner, float x, float y) : GirlActionStateBase(owner), targetX(x), targetY(y) {}
    const char* Name() const override { return "GirlTargetSetState"; }
    void Enter() override;
    void Publish();
    void Update() override;
    void Exit() override;
    void OnStickPressedHook() override { Finish(); }

private:
    float targetX;
    float targetY;
    float timeLeft = 0.0f;
};

}  // namespace game
