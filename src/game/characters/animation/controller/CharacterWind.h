#pragma once
// The character's reactions to the level's wind, owned by its controller: the lean into (or
// away from) the wind through an animator float and the wind layer's weight, the slowed walk
// into it, the push along the facing on the ground and in the air, and the stagger when the
// wind is strong and the character moves the wrong way. Shelter volumes, level effects and the
// wind states switch it through the verbs below.
#include "engine/object/Object.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;

class CharacterWind {
public:
    explicit CharacterWind(CharacterAnimBase& owner) : c_(owner) {}
    CharacterWind(const CharacterWind&) = delete;
    CharacterWind& operator=(const CharacterWind&) = delete;

    // ---- the frame and the controller's operations ----
    // The wind's strength, 0 below windThreshold.
    float GetEffectiveWindStrength() const;
    // Every frame with windEnabled: the lean, the wind layer's weight and the slowed walk.
    void UpdateWindLean();
    // The push speed along the facing (positive with the wind).
    float GetWindPush();
    // The air control's share of the wind.
    float GetWindAirSpeed();
    bool IsWindAboveLeanLimit() const;
    // The base test of the controller's IsMovingFasterThan.
    bool IsTrackedSpeedAbove(bool slow) const;
    bool IsStaggerBlocked();
    bool TryStartWindStagger();
    void EndWindStagger();
    void StartStaggerTimer() { staggerTimer_.Start(); }
    // The stagger step of the locomotion: true when a stagger began (the step ends there).
    bool UpdateStagger();
    void SetMotionVariant(bool on);
    // The wind blows toward +x.
    static bool IsWindPositive();

    // ---- verbs for volumes, level effects and the states ----
    // A shelter volume takes the character in or lets it go.
    void SetSheltered(bool inside) { inWindShelter = inside; }
    // Level effects: whether the wind pushes the character and slows its walk into the wind.
    void SetPushActive(bool on) { windPushActive = on; }
    void SetSlowsWalk(bool on) { windSlowsWalk = on; }
    void SetStaggerAllowed(bool allowed) { windStaggerAllowed = allowed; }
    void SetStrongMode(bool on) { windStrongMode = on; }
    void SetPushScale(float scale) { windPushScale = scale; }
    // A level object whose wind factor scales the push (an IWindFactorSource); none: unscaled.
    void SetFactorSource(const Ref<Component>& source) { windFactorSource = source; }

    // ---- tuning (the controller's Reflect lists them) ----
    bool windEnabled = true;
    // Wind strengths below it count as none.
    float windThreshold = 1.5f;
    // The wind pushes only while the lean is at least this.
    float windMinLean = 0.2f;
    // The strength at which the lean reaches 1.
    float windLeanScale = 5.0f;
    float windLayerScale = 2.5f;
    float windLeanSmoothTime = 0.9f;
    // Walking speed factor at full lean into the wind.
    float windHeavySpeedFactor = 0.25f;
    // Push speed per unit of wind strength.
    float windPushFactor = 0.25f;
    float windStrongOffset = 4.0f;
    bool windStaggerEnabled = false;
    // Above it a stagger starts whatever the character does.
    float windStaggerStrength = 10.0f;
    float windStaggerDuration = 0.5f;
    float slowSpeedThreshold = 0.45f;
    float fastSpeedThreshold = 3.5f;

    // ---- run-time state (positive lean: into the wind) ----
    float windLean = 0.0f;
    float windLeanVelocity = 0.0f;
    float windAdjustedMagnitude = 0.0f;
    bool windPushActive = true;
    bool windSlowsWalk = true;
    bool windStrongMode = false;
    bool windStaggerAllowed = true;
    bool inWindShelter = false;
    float windPushScale = 1.0f;
    Ref<Component> windFactorSource;
    bool windStaggerActive = false;
    bool motionVariant = false;

private:
    CharacterAnimBase& c_;
    GameTimer staggerTimer_;
};

}  // namespace game
