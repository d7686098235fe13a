// The aiming half of the carried light: every frame the kind of controller that drives the
// character picks the way to aim (the held mouse button with the vertical axis, the on-screen
// aim control, or a wind-up-and-flick of a stick), which writes the aim direction that
// ThrowLight reads and the humanoid's light parameters that carry it through its light states.
#include "game/fx/CarriedLightAim.h"

#include <algorithm>
#include <cmath>

#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/core/GameManager.h"
#include "game/fx/LightColorTransition.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/input/touch/TouchInputController.h"
#include "game/presentation/camera/CameraUtilities.h"

namespace game {

namespace aim {

Vector3 BaseDirection(const Ref<Transform>& t, float baseAngle) {
    return Quaternion::AngleAxis(baseAngle, t->right()) * t->forward();
}

float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
    // The lengths of a and b cancel out in atan2, but axis must be a unit vector. From (1,0,0) to
    // (0,1,0) about (0,0,1) gives atan2(1, 0), which is 90 degrees; the opposite axis gives -90.
    return std::atan2(Vector3::Dot(axis, Vector3::Cross(a, b)), Vector3::Dot(a, b)) * 57.29578f;
}

bool InSectorAngle(const Vector3& p, const Vector3& o, const Vector3& dir, float angle) {
    // The origin has no direction to test and counts as inside. The angle is the full opening, so
    // 90 accepts up to 45 degrees on either side of dir, which must be a unit vector.
    if (p == o) return true;
    return Vector3::Dot(dir, (p - o).normalized()) >= std::cos(angle * 0.5f * 0.017453292f);
}

bool InSector(const Vector3& p, const Vector3& o, const Vector3& dir, float angle, float rIn, float rOut) {
    if (!InSectorAngle(p, o, dir, angle)) return false;
    const float d2 = (p - o).sqrMagnitude();
    // Both radii are inclusive. The origin passes the angle test but fails here whenever rIn is
    // above 0, which keeps a resting stick out of the aim sectors.
    return rIn * rIn <= d2 && d2 <= rOut * rOut;
}

bool InSector(const Vector3& p, const AimSector& s) {
    return InSector(p, s.origin, s.direction, s.angle, s.innerRadius, s.outerRadius);
}

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A segment without length would divide by zero below.
    if (len2 <= 0.0f) return a;
    const float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

Vector3 ClampIntoSectorAngle(const Vector3& p, const Vector3& o, const Vector3& dir, float angle) {
    if (InSectorAngle(p, o, dir, angle)) return p;
    const Vector3 v = p - o;
    Vector3 axis = Vector3::Cross(dir, v).normalized();
    // Straight behind the sector both edges are as near; the stick plane's normal picks them.
    if (axis == Vector3::zero) axis = Vector3::forward;
    // An edge twice as long as v is sure to contain the foot of the perpendicular from p. With dir
    // (1,0,0), angle 90 and p (0,1,0) from a zero origin, the edge at +45 degrees gives
    // (0.5,0.5,0) and the other one the origin; the first of these is nearer and is returned.
    const float reach = 2.0f * v.magnitude();
    const Vector3 first = ClosestPointOnSegment(p, o, o + (Quaternion::AngleAxis(-angle * 0.5f, axis) * dir) * reach);
    const Vector3 second = ClosestPointOnSegment(p, o, o + (Quaternion::AngleAxis(angle * 0.5f, axis) * dir) * reach);
    return (second - p).sqrMagnitude() < (first - p).sqrMagnitude() ? second : first;
}

Vector3 ClampToSector(const Vector3& p, const Vector3& o, const Vector3& dir, float angle, float rIn, float rOut) {
    // The angle comes first because moving a point onto an edge shortens it, so the radii have to
    // be tested on the moved point.
    const Vector3 r = ClampIntoSectorAngle(p, o, dir, angle);
    const float d2 = (r - o).sqrMagnitude();
    if (rIn * rIn <= d2 && d2 <= rOut * rOut) return r;
    return (r - o).normalized() * (d2 < rIn * rIn ? rIn : rOut);
}

}  // namespace aim

// ---- the stick history ----

StickHistory::StickHistory(int length) : samples_(size_t(std::max(0, length)), Vector3::zero) {}

void StickHistory::Push(const Vector3& v) {
    // A window of length 0 stays empty; popping from an empty deque is undefined. Otherwise one
    // sample leaves for each that enters, so the length is constant.
    if (samples_.empty()) return;
    samples_.pop_front();
    samples_.push_back(v);
}

void StickHistory::Fill(const Vector3& v) { std::fill(samples_.begin(), samples_.end(), v); }

Vector3 StickHistory::Average() const {
    if (samples_.empty()) return Vector3::zero;
    Vector3 sum = Vector3::zero;
    for (const Vector3& s : samples_) sum += s;
    return sum / float(samples_.size());
}

// ---- the aiming of LightColorTransition ----

namespace {
// The stick sample's fixed dead zone (not the sectors' inner radius).
constexpr float kStickDeadZone = 0.333f;
// The membership tests of the stick aim take the outer radius this much wider.
constexpr float kOuterSlack = 0.001f;
// Still enough to keep the aim pose without KeepLit.
constexpr float kStillMagnitude = 0.1f;
// A touch target this far behind the facing (cos 120 degrees) is no aim at all.
constexpr float kBehindLimit = -0.50000006f;

const Color kCyan(0, 1, 1, 1);
const Color kBlue(0, 0, 1, 1);
const Color kYellow(1, 0.92f, 0.016f, 1);
const Color kBlack(0, 0, 0, 1);
}  // namespace

void LightColorTransition::Awake() {
    self_ = transform();
    history_ = StickHistory(HistoryLength);
    sampleTimer_.Start();
}

Vector3 LightColorTransition::BaseDirection() const { return aim::BaseDirection(self_ ? self_ : transform(), BaseAngle); }

IPlayableCharacter* LightColorTransition::InputSource() const { return anim_ ? anim_->get_InputProvider() : nullptr; }

LightColorTransition::AimMethod LightColorTransition::get_AimMethod() const {
    // The device is worked out anew at each call, so a change of controller takes effect at once.
    // A source that is not a player, or a player without a controller, ends up as Stick.
    const auto* player = dynamic_cast<PlayerInputProvider*>(InputSource());
    const InputController* controller = player ? InputWrapper::GetControllerForPlayer(player->LocalPlayer()) : nullptr;
    if (dynamic_cast<const KeyboardMouseController*>(controller)) return AimMethod::Mouse;
    if (dynamic_cast<const TouchInputController*>(controller)) return AimMethod::Touch;
    return AimMethod::Stick;
}

bool LightColorTransition::IsAimAllowed() const {
    if (!anim_ || !anim_->get_FlagF() || !anim_->get_FlagG()) return false;
    const GameManager* manager = GameManager::get_ExistingInstance();
    return manager != nullptr && manager->IsZoneGraceOver();
}

Vector3 LightColorTransition::SampleStick() const {
    IPlayableCharacter* source = InputSource();
    if (!source) return Vector3::zero;
    Vector3 v(source->GetMoveX(), source->GetMoveY(), 0.0f);
    const float m2 = v.sqrMagnitude();
    // The dead zone is round and cuts without rescaling: (0.3, 0.1) has length 0.316 and becomes
    // zero, while 0.34 passes as it is. Only lengths above 1 are shortened, so (1, 1) becomes
    // about (0.707, 0.707).
    if (m2 <= kStickDeadZone * kStickDeadZone) return Vector3::zero;
    return m2 > 1.0f ? v.normalized() : v;
}

void LightColorTransition::SampleStickHistory() {
    // A slow frame pushes one sample per interval it spans; more than the window holds would only
    // push the same sample again.
    if (!(SampleInterval > 0.0f)) {
        // Without a positive interval there is nothing to divide by, so each call pushes one
        // sample.
        history_.Push(SampleStick());
        return;
    }
    if (!sampleTimer_.HasElapsedAny(SampleInterval)) return;
    // With an interval of 0.02 and 0.05 elapsed, due is 2: two samples go in and Delay gets 0.04,
    // the whole intervals only, so that the remaining 0.01 counts towards the next sample.
    const int due = int(std::floor(sampleTimer_.get_Elapsed() / SampleInterval));
    const Vector3 v = SampleStick();
    for (int i = 0, n = std::min(due, history_.size()); i < n; ++i) history_.Push(v);
    sampleTimer_.Delay(float(due) * SampleInterval);
}

void LightColorTransition::Aim() {
    if (!anim_) return;
    switch (get_AimMethod()) {
        case AimMethod::Mouse:
            if (IsAimAllowed()) AimByMouse();
            break;
        case AimMethod::Touch:
            AimByTouch();
            break;
        case AimMethod::Stick:
            // Sampled even while aiming is not allowed, so the average is up to date when it
            // becomes allowed.
            SampleStickHistory();
            if (IsAimAllowed()) AimByStick();
            break;
    }
}

void LightColorTransition::AimByMouse() {
    HumanoidAnimController& h = *anim_;
    // Blocked input reads as not held, so a hold in progress ends through the release branch
    // below.
    const bool held = !InputWrapper::IsInputBlocked() && InputWrapper::GetKey(KeyCode::Mouse0, false);
    const Vector3 base = BaseDirection();
    // The hold-up parameter is the memory between frames: set and held aims, set and not held
    // throws, unset and held starts a new aim.
    if (h.GetBool(HumanoidAnimController::kLightHoldUpParameter)) {
        if (held) {
            IPlayableCharacter* source = InputSource();
            const float y = source ? source->GetMoveY() : 0.0f;
            // Maps the vertical axis onto the arc: with AimArc 90, y = 1 gives -45 degrees, 0
            // gives 0 and -1 gives 45, turned about the right axis from the opposite of the base
            // direction.
            const float angle = Mathf::Lerp(-AimArc * 0.5f, AimArc * 0.5f, Mathf::Clamp01(1.0f - (y + 1.0f) * 0.5f));
            mouseAim_ = Quaternion::AngleAxis(angle, self_->right()) * -base;
            aimDirection = Vector3::Slerp(aimDirection, mouseAim_, MouseAimSmoothing);
        } else {
            h.SetBool(HumanoidAnimController::kLightHoldParameter, false);
            h.SetBool(HumanoidAnimController::kLightHoldUpParameter, false);
            h.SetBool(HumanoidAnimController::kLightThrowRequestParameter, true);
        }
    } else if (held) {
        h.SetBool(HumanoidAnimController::kLightHoldParameter, true);
        h.SetBool(HumanoidAnimController::kLightHoldUpParameter, true);
        h.SetBool(HumanoidAnimController::kLightThrowRequestParameter, false);
        // Both directions start at the middle of the arc, so the smoothing does not begin from the
        // last throw's aim.
        mouseAim_ = aimDirection = -base;
        h.SetFloat(kAimElevationParameter, 0.0f);
    }
}

void LightColorTransition::AimByTouch() {
    if (!IsAimAllowed()) return;
    const bool held = TouchControlsController::get_ActionActive();
    bool released = TouchControlsController::get_ActionTargetSet();
    Vector3 dir = Vector3::zero;
    bool valid = false;
    if (held) {
        // GateAimParameters starts no hold while AutoOff is set, so holding the control clears it.
        AutoOff = false;
        anim_->SetBool(kStickNeutralParameter, true);
        valid = true;
        const Vector2 p = TouchControlsController::get_ActionTarget();
        // A zero point counts as no target: the pose is still held, but the aim direction becomes
        // zero.
        if (p != Vector2::zero) {
            touchTarget_ = ScreenPointPlacer::ScreenToWorldAtDepth(Hand ? Hand : self_, p);
            valid = TouchDirection(touchTarget_, dir, true);
            // A target rejected as too far behind must not throw either.
            released = released && valid;
        }
    }
    aimDirection = Vector3(dir.x, dir.y, 0.0f);
    GateAimParameters(valid, released);
}

bool LightColorTransition::TouchDirection(Vector3& target, Vector3& dir, bool facingTest) {
    const Vector3 hand = (Hand ? Hand : self_ ? self_ : transform())->position();
    debugLineFrom_ = hand;
    debugLineTo_ = target;
    // Only the x and y offsets count, since aiming happens in that plane.
    const Vector3 v = Vector3(target.x - hand.x, target.y - hand.y, 0.0f).normalized();
    if (facingTest) {
        const Vector3 f = self_->forward();
        const float x = Vector3::Dot(Vector3(f.x, f.y, 0.0f).normalized(), v);
        if (x < 0.0f) {
            // Facing (1,0,0), a unit offset of (-0.8, 0.6) gives x = -0.8 and is rejected, while
            // (-0.3, 0.954) aims at (0, 0.954, 0). The target is moved over the hand to match.
            if (x <= kBehindLimit) return false;
            // Behind but not far: straight up or down over the hand.
            dir = Vector3(0.0f, v.y, 0.0f);
            target.x = hand.x;
            return true;
        }
    }
    dir = v;
    return true;
}

void LightColorTransition::AimByStick() {
    HumanoidAnimController& h = *anim_;
    debugSectors_.clear();
    debugLineFrom_ = debugLineTo_ = Vector3::zero;
    const Vector3 base = BaseDirection();
    // Both sectors share their centre line and radii and differ only in the arc: this one decides
    // whether a stick position is picked up, the next one bounds the wind-up used for aiming.
    const AimSector catchSector{Vector3::zero, base, WindUpArc, InnerRadius, OuterRadius + kOuterSlack, kCyan};
    const AimSector windUpSector{Vector3::zero, base, AimArc, InnerRadius, OuterRadius + kOuterSlack, kBlue};
    debugSectors_.push_back(catchSector);
    debugSectors_.push_back(windUpSector);

    const Vector3 avg = history_.Average();
    const Vector3 cur = SampleStick();
    // Each axis is tested alone, so the neutral zone is a square. Reaching it lifts AutoOff and
    // lets a new hold start.
    if (std::fabs(cur.x) < InnerRadius && std::fabs(cur.y) < InnerRadius) {
        AutoOff = false;
        h.SetBool(kStickNeutralParameter, true);
    }
    // Old samples are wiped while AutoOff lasts, so that they cannot count as a wind-up once it is
    // lifted.
    if (AutoOff) history_.Fill(Vector3::zero);
    const bool still = h.get_MoveMagnitude() < kStillMagnitude;
    // KeepLit lets a hold survive movement, and lapses as soon as the character is still.
    if (still) KeepLit = false;

    bool caught = true;
    Vector3 p = avg;
    // The average wins over the current position, which keeps the wind-up in place while the stick
    // already flicks away from it.
    if (aim::InSector(avg, catchSector)) {
        p = avg;
    } else if (aim::InSector(cur, catchSector)) {
        p = cur;
        // Filling the window makes the average equal to this position at once instead of after a
        // full window of samples.
        if (!AutoOff) history_.Fill(cur);
    } else {
        caught = false;
    }
    bool aiming = false;
    bool throwing = false;
    const bool inWindUp = aim::InSector(p, windUpSector);
    // A point caught outside the wind-up arc is pulled into it; an average that was not caught may
    // still lie inside that arc and is used as it is.
    if (caught || inWindUp) {
        if (!inWindUp) p = aim::ClampToSector(p, Vector3::zero, base, AimArc, InnerRadius, OuterRadius);
        aiming = true;
        // The flick is looked for on the side opposite the wind-up: p at (-1,0,0) centres this
        // sector on (1,0,0).
        const AimSector flickSector{Vector3::zero, -p.normalized(), FlickArc, FlickInnerRadius, FlickOuterRadius + kOuterSlack,
                                    kYellow};
        debugSectors_.push_back(flickSector);
        if (aim::InSector(cur, flickSector)) {
            debugSectors_.push_back({Vector3::zero, -base, AimArc, InnerRadius, OuterRadius + kOuterSlack, kBlack});
            const Vector3 c = aim::ClampToSector(cur, Vector3::zero, -base, AimArc, InnerRadius, OuterRadius);
            // The weights move the ends of the throw line: 0 leaves start at p and end at -p, 1
            // moves them to the centre and to c. With both at 0.5, p (-1,0,0) and c (0.8,0.6,0),
            // the line runs from (-0.5,0,0) to (0.9,0.3,0), an aim of about (0.98,0.21,0).
            const Vector3 start = Vector3::zero * WindUpWeight + p * (1.0f - WindUpWeight);
            const Vector3 end = c * FlickWeight + (-p) * (1.0f - FlickWeight);
            aimDirection = (end - start).normalized();
            // Clears the wind-up just used, so the average cannot trigger the same throw again in
            // the next frame.
            history_.Fill(Vector3::zero);
            debugLineFrom_ = start;
            debugLineTo_ = end;
            throwing = true;
            flickPoint_ = c;
        } else {
            // Without a flick the aim points opposite the pull, like a slingshot, and keeps the
            // length of p.
            aimDirection = -p;
            flickPoint_ = cur;
        }
        windUpPoint_ = p;
    }
    GateAimParameters(aiming, throwing);
}

void LightColorTransition::GateAimParameters(bool aiming, bool throwing) {
    HumanoidAnimController& h = *anim_;
    const bool still = h.get_MoveMagnitude() < kStillMagnitude;
    if (h.GetBool(HumanoidAnimController::kLightHoldParameter)) {
        // A hold ends when the aim is lost, or on movement unless KeepLit covers it. The throw
        // request is cleared with it, so nothing is thrown.
        if (!aiming || (!still && !KeepLit)) {
            h.SetBool(HumanoidAnimController::kLightHoldParameter, false);
            h.SetBool(HumanoidAnimController::kLightHoldUpParameter, false);
            h.SetBool(HumanoidAnimController::kLightThrowRequestParameter, false);
        }
    } else if (!AutoOff && aiming) {
        h.SetBool(HumanoidAnimController::kLightHoldParameter, true);
    }
    // Read again, so that a hold begun just above gets its parameters in the same call. While
    // aiming, exactly one of hold-up and throw request is set.
    if (h.GetBool(HumanoidAnimController::kLightHoldParameter)) {
        h.SetBool(HumanoidAnimController::kLightHoldUpParameter, aiming && !throwing);
        h.SetBool(HumanoidAnimController::kLightThrowRequestParameter, aiming && throwing);
    }
}

void LightColorTransition::LateUpdate() {
    if (!anim_ || !anim_->get_FlagH()) return;
    const float half = AimArc * 0.5f;
    // The negated right axis makes upward aims positive: with AimArc 90, a mouse aim turned -45
    // degrees about the right axis measures 45 here and is written as 1. The middle of the arc
    // gives 0, and a direction outside the arc goes beyond 1 or -1, as nothing clamps it.
    const float angle = aim::SignedAngle(-BaseDirection(), aimDirection, -self_->right());
    anim_->SetFloat(kAimElevationParameter, half != 0.0f ? angle / half : 0.0f);
}

}  // namespace game
