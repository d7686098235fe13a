/*
 * Turns the wind's strength and direction into a lean, a push, an air speed and staggers for one
 * character. UpdateWindLean smooths windLean toward the wind, and GetWindPush needs that lean to
 * reach a minimum, so the lean has to be updated before a push appears. Strength is read through
 * GetEffectiveWindStrength, which drops weak wind to zero. UpdateStagger starts and ends staggers
 * around staggerTimer_. The controller's hitWall flag stops both the push and the air speed, and
 * the push clears it.
 */
#include "game/characters/animation/controller/CharacterWind.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/level/wind/WindManager.h"

namespace game {

namespace {
// Below this the wind cannot stagger anyone.
constexpr float kStaggerMinStrength = 1.0f;
// The lean beyond which walking into the wind is slowed.
constexpr float kHeavyLean = 0.1f;
}  // namespace

bool CharacterWind::IsWindPositive() { return WindManager::IsBlowingPositive(); }

// The threshold is a gate, not an offset: with a threshold of 3, a strength of 2.9 gives 0 and 3
// gives 3.
float CharacterWind::GetEffectiveWindStrength() const {
    const float s = WindManager::GetWindStrength();
    return s < windThreshold ? 0.0f : s;
}

void CharacterWind::UpdateWindLean() {
    float target = 0.0f;
    bool intoWind = false;
    if (c_.IsShelteredFromWind()) {
        // In shelter the lean fades out, and a remaining positive lean still counts as walking
        // into the wind, so the slowdown eases off with it.
        intoWind = windLean > 0.0f;
    } else {
        intoWind = c_.IsFacingRight() != IsWindPositive();
        target = Mathf::Clamp01(GetEffectiveWindStrength() / windLeanScale) * (intoWind ? 1.0f : -1.0f);
    }
    windLean = Mathf::SmoothDamp(windLean, target, windLeanVelocity, windLeanSmoothTime, Mathf::Infinity, Time::deltaTime());
    c_.SetFloat(CharacterAnimBase::kWindLeanParameter, windLean);
    // A layer weight that something else asked for wins.
    if (c_.GetLayerWeightTarget(CharacterAnimBase::kWindLayer) < 0.0f)
        c_.SetLayerWeight(CharacterAnimBase::kWindLayer, Mathf::Clamp01(windLeanScale / windLayerScale * std::fabs(windLean)));
    if (windSlowsWalk && intoWind && windLean > kHeavyLean) {
        const float h = windHeavySpeedFactor;
        // With a factor of 0.6, a lean of 0.5 leaves 0.6 + 0.5 * 0.4 = 0.8 of the magnitude, and a
        // full lean leaves 0.6.
        windAdjustedMagnitude = std::fabs(c_.MoveMagnitude * (h + (1.0f - windLean) * (1.0f - h)));
    } else {
        windAdjustedMagnitude = c_.MoveMagnitude;
    }
}

float CharacterWind::GetWindPush() {
    const auto none = [this] {
        c_.ClearSlideDrive();
        return 0.0f;
    };
    if (!windEnabled || !windPushActive || c_.IsMovementBlocked() || c_.hitWall) {
        // Clearing the flag here makes a wall hit cancel one push; the next call tries again.
        c_.hitWall = false;
        return none();
    }
    if (c_.isHoldingObject) return none();
    // Unlike the other refusals, a small lean leaves the slide drive as it is.
    if (std::fabs(windLean) < windMinLean) return 0.0f;
    float s = GetEffectiveWindStrength();
    const bool positive = IsWindPositive();
    // Against a screen edge on the lee side the wind does not push the character through it.
    const CharacterScreenEdges& edges = c_.ScreenEdges();
    if (edges.edgeBlockX && ((positive && edges.edgeSideX == 0) || (!positive && edges.edgeSideX == 1))) return none();
    if (windFactorSource)
        if (auto* source = dynamic_cast<IWindFactorSource*>(windFactorSource.get())) s *= source->GetWindFactor();
    s *= windPushScale;
    // The offset comes off after the scaling, so it is measured in scaled units, not raw wind
    // strength.
    if (windStrongMode) s = std::max(0.0f, s - windStrongOffset);
    c_.hitWall = false;
    const bool withWind = c_.IsFacingRight() == positive;
    // Signed relative to the facing, positive from behind; GetWindAirSpeed takes its sign from the
    // wind instead.
    return s * windPushFactor * (withWind ? 1.0f : -1.0f);
}

float CharacterWind::GetWindAirSpeed() {
    if (!windEnabled || c_.IsShelteredFromWind() || c_.IsMovementBlocked() || !windPushActive || c_.hitWall) return 0.0f;
    return GetEffectiveWindStrength() * c_.windAirFactor * Mathf::Sign(WindManager::get_GlobalWindScalar());
}

bool CharacterWind::IsWindAboveLeanLimit() const {
    return !inWindShelter && GetEffectiveWindStrength() > windMinLean * windLeanScale;
}

bool CharacterWind::IsTrackedSpeedAbove(bool slow) const {
    const float limit = slow ? slowSpeedThreshold : fastSpeedThreshold;
    const Vector3 v = c_.GetTrackedVelocity();
    return v.x * v.x + v.z * v.z > limit * limit;
}

bool CharacterWind::IsStaggerBlocked() {
    if (!windStaggerEnabled || !windStaggerAllowed || c_.isHoldingObject) return true;
    if (c_.IsMovementBlocked() || c_.IsBusy || c_.IsMotorOverridden || c_.locomotionSuspended || c_.IsInStateH16()) return true;
    return c_.isOnLedge;
}

bool CharacterWind::TryStartWindStagger() {
    float s = GetEffectiveWindStrength();
    if (IsStaggerBlocked() || s < kStaggerMinStrength) return false;
    // While a stagger runs, both bools are taken back, so the request does not stay set.
    if (staggerTimer_.IsRunningAndNotElapsed(windStaggerDuration)) {
        c_.SetBool(CharacterAnimBase::kStaggerFrontParameter, false);
        c_.SetBool(CharacterAnimBase::kStaggerBehindParameter, false);
        return false;
    }
    const Vector3 forward = c_.transform()->forward();
    const float d = (IsWindPositive() ? 1.0f : -1.0f) * forward.x;
    const bool fromFront = d < 0.0f;
    Vector3 tracked = c_.GetTrackedVelocity();
    tracked.y = 0.0f;
    const float h = Vector3::Dot(forward, tracked.normalized());
    if (windStrongMode) s = std::max(0.0f, s - windStrongOffset);
    const bool acting = c_.IsAlignOrActionActive();
    // Up to this strength wind alone is not enough: unless an action is active, the character must
    // move with the wind, where an h of 0 passes only for wind from the front. Stronger wind skips
    // these tests.
    if (s <= windStaggerStrength) {
        if (!acting && !(fromFront && h <= 0.0f) && !(!fromFront && h > 0.0f)) return false;
        if (!c_.IsMovingFasterThan(fromFront)) {
            EndWindStagger();
            return false;
        }
    }
    // A stopped timer means no stagger ran lately: the first one may start at once.
    if (!staggerTimer_.IsStopped() && !staggerTimer_.HasElapsed(windStaggerDuration)) return false;
    const Ref<CharacterAnimBase> alive(&c_);
    if (acting) {
        c_.OnStaggerDuringAction();
        if (!alive) return false;
    }
    c_.SetBool(fromFront ? CharacterAnimBase::kStaggerFrontParameter : CharacterAnimBase::kStaggerBehindParameter, true);
    SetMotionVariant(!fromFront);
    c_.WindDropFlag = false;
    c_.jumpOption = true;
    return true;
}

bool CharacterWind::UpdateStagger() {
    if (windStaggerEnabled && TryStartWindStagger()) {
        windStaggerActive = true;
        return true;
    }
    // Runs even with staggering switched off, so a stagger already under way still ends.
    if (staggerTimer_.HasElapsed(windStaggerDuration)) EndWindStagger();
    return false;
}

void CharacterWind::EndWindStagger() {
    windStaggerActive = false;
    staggerTimer_.Stop();
}

void CharacterWind::SetMotionVariant(bool on) {
    motionVariant = on;
    c_.SetFloat(CharacterAnimBase::kMotionVariantParameter, on ? 1.0f : 0.0f);
}

}  // namespace game
