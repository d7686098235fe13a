// CharacterAnimBase: the character's reactions to the level's wind. It leans into (or away
// from) the wind through an animator float and the wind layer's weight, walks slower into it,
// is pushed along its facing on the ground and in the air, and staggers when the wind is
// strong and it moves the wrong way.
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

bool CharacterAnimBase::IsWindPositive() { return WindManager::IsBlowingPositive(); }

float CharacterAnimBase::GetEffectiveWindStrength() const {
    const float s = WindManager::GetWindStrength();
    return s < windThreshold ? 0.0f : s;
}

void CharacterAnimBase::UpdateWindLean() {
    float target = 0.0f;
    bool intoWind = false;
    if (IsShelteredFromWind()) {
        intoWind = windLean > 0.0f;
    } else {
        intoWind = IsFacingRight() != IsWindPositive();
        target = Mathf::Clamp01(GetEffectiveWindStrength() / windLeanScale) * (intoWind ? 1.0f : -1.0f);
    }
    windLean = Mathf::SmoothDamp(windLean, target, windLeanVelocity, windLeanSmoothTime, Mathf::Infinity, Time::deltaTime());
    SetFloat(kWindLeanParameter, windLean);
    // A layer weight that something else asked for wins.
    if (GetLayerWeightTarget(kWindLayer) < 0.0f)
        SetLayerWeight(kWindLayer, Mathf::Clamp01(windLeanScale / windLayerScale * std::fabs(windLean)));
    if (windSlowsWalk && intoWind && windLean > kHeavyLean) {
        const float h = windHeavySpeedFactor;
        windAdjustedMagnitude = std::fabs(MoveMagnitude * (h + (1.0f - windLean) * (1.0f - h)));
    } else {
        windAdjustedMagnitude = MoveMagnitude;
    }
}

float CharacterAnimBase::GetWindPush() {
    const auto none = [this] {
        ClearSlideDrive();
        return 0.0f;
    };
    if (!windEnabled || !windPushActive || IsMovementBlocked() || hitWall) {
        hitWall = false;
        return none();
    }
    if (isHoldingObject) return none();
    if (std::fabs(windLean) < windMinLean) return 0.0f;
    float s = GetEffectiveWindStrength();
    const bool positive = IsWindPositive();
    // Against a screen edge on the lee side the wind does not push the character through it.
    const CharacterScreenEdges& edges = ScreenEdges();
    if (edges.edgeBlockX && ((positive && edges.edgeSideX == 0) || (!positive && edges.edgeSideX == 1))) return none();
    if (windFactorSource)
        if (auto* source = dynamic_cast<IWindFactorSource*>(windFactorSource.get())) s *= source->GetWindFactor();
    s *= windPushScale;
    if (windStrongMode) s = std::max(0.0f, s - windStrongOffset);
    hitWall = false;
    const bool withWind = IsFacingRight() == positive;
    return s * windPushFactor * (withWind ? 1.0f : -1.0f);
}

float CharacterAnimBase::GetWindAirSpeed() {
    if (!windEnabled || IsShelteredFromWind() || IsMovementBlocked() || !windPushActive || hitWall) return 0.0f;
    return GetEffectiveWindStrength() * windAirFactor * Mathf::Sign(WindManager::get_GlobalWindScalar());
}

bool CharacterAnimBase::IsWindAboveLeanLimit() const {
    return !inWindShelter && GetEffectiveWindStrength() > windMinLean * windLeanScale;
}

bool CharacterAnimBase::IsMovingFasterThan(bool slow) {
    const float limit = slow ? slowSpeedThreshold : fastSpeedThreshold;
    const Vector3 v = GetTrackedVelocity();
    return v.x * v.x + v.z * v.z > limit * limit;
}

bool CharacterAnimBase::IsStaggerBlocked() {
    if (!windStaggerEnabled || !windStaggerAllowed || isHoldingObject) return true;
    if (IsMovementBlocked() || IsBusy || IsMotorOverridden || locomotionSuspended || IsInStateH16()) return true;
    return isOnLedge;
}

bool CharacterAnimBase::TryStartWindStagger() {
    float s = GetEffectiveWindStrength();
    if (IsStaggerBlocked() || s < kStaggerMinStrength) return false;
    if (staggerTimer_.IsRunningAndNotElapsed(windStaggerDuration)) {
        SetBool(kStaggerFrontParameter, false);
        SetBool(kStaggerBehindParameter, false);
        return false;
    }
    const Vector3 forward = transform()->forward();
    const float d = (IsWindPositive() ? 1.0f : -1.0f) * forward.x;
    const bool fromFront = d < 0.0f;
    Vector3 tracked = GetTrackedVelocity();
    tracked.y = 0.0f;
    const float h = Vector3::Dot(forward, tracked.normalized());
    if (windStrongMode) s = std::max(0.0f, s - windStrongOffset);
    const bool acting = IsAlignOrActionActive();
    if (s <= windStaggerStrength) {
        if (!acting && !(fromFront && h <= 0.0f) && !(!fromFront && h > 0.0f)) return false;
        if (!IsMovingFasterThan(fromFront)) {
            EndWindStagger();
            return false;
        }
    }
    // A stopped timer means no stagger ran lately: the first one may start at once.
    if (!staggerTimer_.IsStopped() && !staggerTimer_.HasElapsed(windStaggerDuration)) return false;
    const Ref<CharacterAnimBase> alive(this);
    if (acting) {
        OnStaggerDuringAction();
        if (!alive) return false;
    }
    SetBool(fromFront ? kStaggerFrontParameter : kStaggerBehindParameter, true);
    SetMotionVariant(!fromFront);
    WindDropFlag = false;
    jumpOption = true;
    return true;
}

void CharacterAnimBase::EndWindStagger() {
    windStaggerActive = false;
    staggerTimer_.Stop();
}

void CharacterAnimBase::SetMotionVariant(bool on) {
    motionVariant = on;
    SetFloat(kMotionVariantParameter, on ? 1.0f : 0.0f);
}

}  // namespace game
