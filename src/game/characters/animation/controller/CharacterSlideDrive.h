#pragma once
// The controller's slide drive: the ground drive that moves the character forward while its
// animation asks for it (the slide float below -0.1), with the stand-start, and the slides
// down the slide zone the character stands in, with the zone's speed handed over, the slide
// timer and the slide's own speed. With resetSlideFloats the controller writes the two slide
// floats itself.
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class CharacterProbeTrigger;

class CharacterSlideDrive {
public:
    explicit CharacterSlideDrive(CharacterAnimBase& owner) : owner_(owner) {}
    CharacterSlideDrive(const CharacterSlideDrive&) = delete;
    CharacterSlideDrive& operator=(const CharacterSlideDrive&) = delete;

    // ---- the drive ----
    // The frame's drive step (step 8 of the locomotion step): the forward speed toward what
    // the slide float, the mode, the slope and the wind want, moved along the facing.
    void Update();
    // The shared slide states' entry: mode 0, and a stand-start on a slide zone's ramp.
    void Begin();
    void Clear() { forwardSpeed = forwardSpeedOut = 0.0f; }
    // Step 10 of the locomotion step: the stand-start's slide float and its end.
    void UpdateStandStart();
    void StopStandStart() { standStartTimer_.Stop(); }
    // Runs only for a slide zone with its ramp switch.
    void UpdateRamp() {}

    // ---- the slide zone ----
    // The slide zone the character stands in (none: it left the one that held it).
    void SetZone(const Ref<CharacterProbeTrigger>& zone);
    bool ShouldSlide() const;
    void StartTimer();
    // With resetSlideFloats the two slide floats go back to 0.
    void StopTimer();
    bool IsTimerRunning() const { return slideStartTimer_.IsRunning(); }
    void SetTargetSpeed(float speed);
    // Every frame in the sliding states: down the slide zone's slope at the accelerated speed.
    void UpdateSlide();

    // Ground drive.
    bool resetSlideFloats = true;
    float driveScale = 1.0f;
    float forwardSpeedRate = 0.5f;
    float turnDriveScale = 3.0f;
    float slopeDriveFactor = 0.2f;
    float forwardOutDivisor = 1.0f;
    float driveTimerFactor = 1.0f;
    float windBackDamping = 5.0f;
    float standStartDuration = 1.0f;
    float standStartDrive = 0.25f;
    float forwardSpeed = 0.0f;
    float forwardSpeedOut = 0.0f;
    float blendedMoveMagnitude = 0.0f;
    int driveMode = 0;
    bool slideDirectionLocked = false;
    Vector3 forwardDirection;
    bool slideRampDone = false;
    // The slide zone and the slide.
    float slideMinSpeed = 2.0f;
    float slideDefaultSpeed = 2.0f;
    float slideSlopeAngle = 25.0f;
    float slideNormalLimit = 60.0f;
    Ref<CharacterProbeTrigger> SlideZone;
    float slideZoneValue = 0.0f;
    float SlideSpeed = 0.0f;
    float SlideTargetSpeed = 0.0f;
    float slideCurrentSpeed = 0.0f;
    Vector3 slideVelocity;
    // Off: slide zones leave the character's sliding alone.
    bool slideCapable = true;
    // Lowered when a slide zone takes the character, raised again once it engages the slide.
    bool slideFlag = false;

private:
    CharacterAnimBase& owner_;
    GameTimer standStartTimer_;
    GameTimer slideStartTimer_;
};

}  // namespace game
