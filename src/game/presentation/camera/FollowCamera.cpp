/*
 * Places and turns the game camera by one of several modes, which UpdateByMode picks each time it
 * runs. The rail modes and the single-character modes build a goal and ease toward it with
 * MoveToward and TurnToward. FramePair instead smooths its own focus, distance and lead and sets
 * the transform outright from them. ComputeFramingDistance supplies its distance, but also keeps
 * the x lock and the screen-edge events, so its result in one frame shapes the next. Snap skips
 * the easing and, in the pair mode, seeds that smoothed state before FramePair runs.
 */
#include "game/presentation/camera/FollowCamera.h"

#include <cmath>

#include "engine/io/Device.h"
#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Gizmos.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Time.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/VelocityTracker.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/presentation/camera/CameraUtilities.h"
#include "game/presentation/camera/RegisteredTargetPoint.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"
#include "game/presentation/camera/TargetPointRegistry.h"
#include "game/triggers/CurveMoveTrigger.h"

namespace game {

namespace {

constexpr float kDegToRad = 0.017453292f;
const Vector3 kRight(1.0f, 0.0f, 0.0f);

Ref<GameManager> Manager() { return GameRoot::Find<GameManager>(); }

// From the one further left toward the other.
Vector3 Midpoint(const Vector3& a, const Vector3& b) {
    const Vector3& l = a.x <= b.x ? a : b;
    const Vector3& r = a.x <= b.x ? b : a;
    return l + (r - l) * 0.5f;
}

// The rotation that pitches toward `direction` about the world x axis only.
Quaternion PitchToward(const Vector3& direction) {
    // Crossing with the x axis drops the sideways part: a direction of (0, 0, 1) gives up (0, 1,
    // 0) and forward (0, 0, 1) again. The direction needs some y or z part, because one along x
    // leaves no up vector.
    const Vector3 up = Vector3::Cross(direction.normalized(), kRight).normalized();
    return Quaternion::LookRotation(Vector3::Cross(kRight, up), up);
}

}  // namespace

// ---- the rail's node marker ----

void CameraPathNodeMarker::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("LookAtCharacter", LookAtCharacter);
}

void CameraPathNodeMarker::ApplyTo(const Ref<FollowCamera>& camera) const {
    if (camera) camera->SetLookAtCharacter(LookAtCharacter);
}

// ---- set-up ----

void FollowCamera::CharacterOffset::Reflect(Reflector& r) {
    r.Field("CharacterKind", CharacterKind);
    r.Field("Offset", Offset);
}

void FollowCamera::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Rail", Rail);
    r.Field("FollowRates", FollowRates);
    r.Field("Offset", Offset);
    r.Field("LookPointOffset", LookPointOffset);
    r.Field("LookAtCharacter", LookAtCharacter);
    r.Field("RotationRate", RotationRate);
    r.Field("LookHeight", LookHeight);
    r.Field("ScreenAnchor", ScreenAnchor);
    r.Field("Active", Active);
    r.Field("FitBoth", FitBoth);
    r.Field("Mode", Mode);
    r.Field("MaxPullBack", MaxPullBack);
    r.Field("MinPullBack", MinPullBack);
    r.Field("UseTargetPoints", UseTargetPoints);
    r.Field("DistanceSmoothing", DistanceSmoothing);
    r.Field("VelocityLead", VelocityLead);
    r.Field("FramingMargin", FramingMargin);
    r.Field("FramingHeight", FramingHeight);
    r.Field("MaxFramingHeight", MaxFramingHeight);
    r.Field("RotationOffset", RotationOffset);
    r.Field("PositionOffset", PositionOffset);
    r.Field("LookOffset", LookOffset);
    r.Field("EdgeMargin", EdgeMargin);
    r.Field("LeadOffset", LeadOffset);
    r.Field("LeadSmoothing", LeadSmoothing);
    r.Field("FloorPath", FloorPath);
    r.Field("CharacterOffsets", CharacterOffsets);
    r.Field("SecondPositionOffset", SecondPositionOffset);
    r.Field("SecondLookOffset", SecondLookOffset);
    r.Field("LeadScale", LeadScale);
    r.Field("ComputeOnly", ComputeOnly);
}

void FollowCamera::Start() {
    ViewCamera = GetComponent<Camera>();
    // FollowRailPair puts this value back at its end, since RailDepth may have changed the switch
    // during the frame.
    SavedLookAtCharacter = LookAtCharacter;
    SavedMode = Mode;
    Registry = GameRoot::Find<TargetPointRegistry>();
}

void FollowCamera::UpdateByMode() {
    // The mode methods rely on this test: LeadFactor dereferences ViewCamera without one of its
    // own.
    if (!ViewCamera || !Active) return;
    switch (Mode) {
        case FollowCameraMode::RailFollow: FollowRail(); break;
        case FollowCameraMode::RailFramePair: FollowRailPair(); break;
        case FollowCameraMode::FollowGirl: FollowCharacter(CharacterId::Girl); break;
        case FollowCameraMode::FollowFox: FollowCharacter(CharacterId::Fox); break;
        case FollowCameraMode::FramePair: FramePair(); break;
        default: break;
    }
}

// ---- shared steps ----

float FollowCamera::LeadFactor(float s) const {
    // The anchor is counted from the right edge: 0.35 looks at 65% of the width, and 0.5 hits the
    // middle, where the lead is zero.
    return ScreenLeadFactor(*ViewCamera, static_cast<float>(Screen::width()) * (1.0f - s));
}

float FollowCamera::RailDepth() {
    if (!Rail) return 0.0f;
    const Ref<BezierPath> path = Rail->get_Path();
    if (!path) return 0.0f;
    // Takes the rail at the camera's own x, not the character's, so the depth follows the eased
    // camera. Besides returning the depth, the method applies the look switch of the marker on the
    // segment's first point, so callers that use LookAtCharacter must read it afterwards.
    const Vector3 r = path->EvaluateAtX(false, transform()->position().x);
    // The segment of the last remembering query, not of this one.
    if (const Ref<Transform> first = path->get_CurrentSegment().get_Points()[0])
        if (const Ref<CameraPathNodeMarker> marker = first->GetComponent<CameraPathNodeMarker>())
            SetLookAtCharacter(marker->LookAtCharacter);
    return r.z;
}

void FollowCamera::PullToTargetPoints(const Vector3& around, float& x, float& y, float z, float& weight) {
    if (!UseTargetPoints || Registry == nullptr) return;
    TargetPoints.clear();
    // With nothing collected, x, y and weight keep the values the caller passed in.
    if (!Registry->CollectAt(TargetPoints, around.x, around.y, around.z)) return;
    Vector3 goal(x, y, z);
    // The points work in sequence, each pulling the goal the one before it left. Their order
    // therefore matters: a later point with k at 1 wipes out the earlier pulls, and weight ends as
    // the last point's FollowFactor.
    for (const Ref<RegisteredTargetPoint>& point : TargetPoints) {
        if (!point) continue;
        const Vector3 target = point->GetPosition();
        const Vector3 own = point->transform()->position();
        // A planar point ignores height, so a character above or below it at the same x and z is
        // at distance 0.
        const float d = point->planar ? Vector2(own.x - around.x, own.z - around.z).magnitude() : Vector3::Distance(own, around);
        // A point without a radius pulls only from where it stands.
        const float reach = point->radius > 0.0f ? 1.0f - d / point->radius : (d > 0.0f ? 0.0f : 1.0f);
        // The curve is read by nearness, not distance: 1 unit away with a radius of 4 gives 0.75,
        // and standing on the point gives 1. Beyond the radius the input is negative, and the
        // curve's answer there still counts once clamped.
        const float k = Mathf::Clamp01(point->weightCurve.Evaluate(reach));
        goal = Vector3::Lerp(goal, target, k);
        // A flagged axis is pulled a second time by the same k, so a k of 0.5 closes 75% of the
        // gap on it instead of half.
        if (point->AttractX) goal.x = Mathf::Lerp(goal.x, target.x, k);
        if (point->AttractY) goal.y = Mathf::Lerp(goal.y, target.y, k);
        weight = point->FollowFactor;
    }
    // The points never change the camera's depth.
    x = goal.x;
    y = goal.y;
}

void FollowCamera::MoveToward(const Vector3& goal) {
    const float dt = Time::deltaTime();
    const Vector3 here = transform()->position();
    // Each axis closes a share of its remaining gap, so the camera slows as it nears the goal: a
    // rate of 5 at a dt of 0.02 covers 10% of what is left.
    transform()->set_position(Vector3(Mathf::Lerp(here.x, goal.x, dt * FollowRates.x), Mathf::Lerp(here.y, goal.y, dt * FollowRates.y),
                                      Mathf::Lerp(here.z, goal.z, dt * FollowRates.z)));
}

void FollowCamera::TurnToward(const Quaternion& goal) {
    transform()->set_rotation(Quaternion::Slerp(transform()->rotation(), goal, Time::deltaTime() * RotationRate));
}

// ---- modes 0 to 3 ----

void FollowCamera::FollowRail() {
    const Ref<GameManager> manager = Manager();
    const Ref<GameObject> active = manager ? manager->GetActiveCharacter() : Ref<GameObject>();
    if (!active) return;
    const Ref<Transform> c = active->transform();
    const Vector3 p = c->position();

    float y = p.y, z = p.z;
    bool matched = false;
    // Entries for the active character add up, and the general Offset counts when none matches.
    // The x part of either is left out because the lead below sets the sideways place.
    for (const CharacterOffset& entry : CharacterOffsets) {
        if (CharacterLookup::GetCharacterObject(entry.CharacterKind).SameHandle(active)) {
            y += entry.Offset.y;
            z += entry.Offset.z;
            matched = true;
        }
    }
    if (!matched) {
        y += Offset.y;
        z += Offset.z;
    }

    // Depth times the sideways distance per unit of depth: 8 units deep with a factor of 0.3 leads
    // by 2.4. It uses the camera's present z, before this frame's move.
    const float lead = std::fabs(p.z - transform()->position().z) * LeadFactor(ScreenAnchor);
    // The two cross products flatten the forward vector onto the ground: (0.7, 0.7, 0) becomes (1,
    // 0, 0). As x alone is used below, the lead shrinks while the character turns toward or away
    // from the camera and changes side as it turns round.
    const Vector3 facing = Vector3::Cross(Vector3::up, Vector3::Cross(c->forward(), Vector3::up).normalized()).normalized();
    float x = p.x + facing.x * lead;

    float weight = 1.0f;
    PullToTargetPoints(p, x, y, z, weight);
    // The points' weight slows or speeds this drawn focus and nothing else here; the camera itself
    // moves by FollowRates.
    DebugFocus = Vector3::Lerp(DebugFocus, Vector3(x, y, z), weight * Time::deltaTime());
    DebugFocus.z = p.z;

    // Added after the pull so that the points work on the character's side of the depth. It also
    // has to come before the rotation below, because RailDepth may change LookAtCharacter.
    z += RailDepth();
    MoveToward(Vector3(x, y, z));

    // Read again after the move, so the pitch is worked out from where the camera now stands.
    const Vector3 here = transform()->position();
    TurnToward(LookAtCharacter ? PitchToward(p + Vector3::up * LookHeight - here) : Quaternion::identity);
}

void FollowCamera::FollowRailPair() {
    const Ref<GameManager> manager = Manager();
    if (!manager) return;
    const Ref<GameObject> girl = manager->GetCharacter(CharacterId::Girl);
    const Ref<GameObject> fox = manager->GetCharacter(CharacterId::Fox);
    if (!girl || !fox) return;
    const Vector3 g = girl->transform()->position();
    const Vector3 f = fox->transform()->position();
    const Vector3 m = Vector3::Lerp(g, f, 0.5f);

    float z = m.z + Offset.z + RailDepth();
    const float t = LeadFactor(Mathf::Clamp01(ScreenAnchor));
    const float distance = Vector3::Distance(transform()->position(), m);
    const float halfSpan = ((g + Vector3::up * Offset.y) - m).magnitude();
    // How much further back the camera must go for the half span to fit: a half span of 3, a
    // factor of 0.5 and a distance of 4 give (3 - 2) / 0.5 = 2. A negative result means there is
    // room to spare. A zero factor gives 0 instead of a division by zero.
    const float need = t != 0.0f ? (halfSpan - distance * t) / t : 0.0f;
    // The clamp applies to a need of 0 as well, so a positive MinPullBack holds the camera back
    // even when both already fit.
    if (FitBoth) z -= Mathf::Clamp(need, MinPullBack, MaxPullBack);

    float x = m.x, y = m.y + Offset.y;
    float weight = 1.0f;
    // The points are searched for around the active character, though the goal they pull is the
    // pair's midpoint. Without an active character there is no pull.
    if (const Ref<GameObject> active = manager->GetActiveCharacter())
        PullToTargetPoints(active->transform()->position(), x, y, z, weight);
    MoveToward(Vector3(x, y, z));
    TurnToward(Quaternion::identity);
    // A node marker's switch does not outlast the frame in this mode.
    LookAtCharacter = SavedLookAtCharacter;
}

void FollowCamera::FollowCharacter(int kind) {
    const Vector3 p = CharacterLookup::GetCharacterPosition(kind);
    const Ref<PathTrackingCamera> tracking = Object::FindObjectOfType<PathTrackingCamera>();
    // The tracking camera is used for its depth alone: a character at z 0 with a depth of 10 puts
    // the goal at z -10, half a unit up. Without one the goal is the character's own position.
    const Vector3 goal = tracking ? Vector3(p.x, p.y + 0.5f, p.z - tracking->depth) : p;
    DebugFocus = goal;
    MoveToward(goal);
    TurnToward(Quaternion::identity);
}

void FollowCamera::Snap() {
    const Ref<GameManager> manager = Manager();
    const Ref<GameObject> girl = manager ? manager->GetCharacter(CharacterId::Girl) : Ref<GameObject>();
    if (!girl) return;
    transform()->set_position(girl->transform()->position() + Offset);
    // Replaces the position just set. The girl has to exist even here, since the method returns
    // early without her.
    if (Mode == FollowCameraMode::FramePair) SnapFramePair();
}

// ---- mode 4 ----

void FollowCamera::FramePair() {
    if (!Active) return;
    const Ref<GameManager> manager = Manager();
    const Ref<GameObject> active = manager ? manager->GetActiveCharacter() : Ref<GameObject>();
    if (!active) return;
    const Ref<Collider> collider = active->GetComponent<Collider>();
    const Ref<CapsuleCollider> capsule = active->GetComponent<CapsuleCollider>();
    const Ref<VelocityTracker> tracker = active->GetComponent<VelocityTracker>();
    const Ref<CharacterAnimBase> controller = active->GetComponent<CharacterAnimBase>();
    // With any of these missing the camera keeps its last place, and none of the smoothed values
    // advance.
    if (!collider || !capsule || !tracker || !controller) return;
    const float dt = Time::deltaTime();

    const Vector3 raw = tracker->get_CurrentVelocity();
    SmoothedVelocity = Vector3::Lerp(SmoothedVelocity, raw, dt);
    float vx = SmoothedVelocity.x, vy = SmoothedVelocity.y;
    // Once the raw speed is within 0.1 of zero, the smoothed x speed drops to zero at once instead
    // of fading, which ends the lead as soon as the character stops. The y speed keeps easing.
    if (raw.x >= -0.1f && raw.x <= 0.1f) {
        SmoothedVelocity.x = 0.0f;
        vx = 0.0f;
    }

    const Ref<GameObject> other = manager->GetOtherCharacter();
    const Vector3 focus = other ? Midpoint(active->transform()->position(), other->transform()->position())
                                : active->transform()->position();
    Vector3 target(focus.x, focus.y + capsule->height() * 0.5f, focus.z);

    RequestedHeight = 0.0f;
    HeightThreshold = 0.0f;
    UseRequestedHeight = false;
    SkipPairFit = false;
    if (UseTargetPoints && Registry != nullptr) {
        TargetPoints.clear();
        Registry->CollectAt(TargetPoints, focus.x, focus.y, focus.z);
    }
    // A LockedX of zero means no lock. The value tested here was left by an earlier
    // ComputeFramingDistance call, so a new lock moves the target one frame late. Clearing the
    // speeds also clears the stored velocity at the end of the method, and the lead builds up from
    // rest after the lock.
    if (LockedX != 0.0f) {
        target.x = LockedX;
        vx = vy = 0.0f;
    }
    // The old focus is first carried on by this frame's travel, 0.08 for a speed of 4 at a dt of
    // 0.02, and then eased toward the target. Easing alone would leave it trailing a steady run.
    Vector3 g = SmoothedFocus + Vector3(vx * dt, 0.0f, 0.0f);
    target.x += vx * VelocityLead * LeadScale;
    // While a hold is active, vertical speed moves neither the target nor the carried focus.
    if (!controller->get_HoldActive()) {
        target.y += vy * VelocityLead * dt;
        g.y += vy * VelocityLead * dt;
    }
    SmoothedFocus = Vector3::Lerp(g, target, dt);
    Vector3 s = SmoothedFocus;

    // This call may set or clear LockedX, so the lead step below sees this frame's lock while the
    // target above used the last one.
    const float d = ComputeFramingDistance(1.5f);
    const float rate = RequestedHeight > SmoothedDistance ? dt * 5.0f : dt / DistanceSmoothing;
    // DistanceSmoothing works as a time: at 2 and a dt of 0.02 the distance closes 1% of its gap.
    SmoothedDistance = Mathf::Lerp(SmoothedDistance, d, rate);

    Vector3 leadGoal;
    float leadRate = dt;
    if (LockedX == 0.0f) {
        // LeadOffset is given for movement to the right and mirrored in x for the left. Standing
        // still or locked, the goal stays zero; when standing unlocked the lead fades three times
        // more slowly than it builds.
        if (vx > 0.0f) leadGoal = LeadOffset;
        else if (vx < 0.0f) leadGoal = Vector3(-LeadOffset.x, LeadOffset.y, LeadOffset.z);
        leadRate = vx != 0.0f ? dt / LeadSmoothing : dt / (LeadSmoothing * 3.0f);
    }
    SmoothedLead = Vector3::Lerp(SmoothedLead, leadGoal, leadRate);

    Vector3 p = Vector3(s.x, s.y, s.z - SmoothedDistance) + PositionOffset + SmoothedLead + SecondPositionOffset + Offset;
    if (FloorPath) {
        // Both the camera and the focus are raised to the path's height at the camera's x. Raising
        // the camera alone would tilt the view down, as the look point below is built from s.
        const float floor = FloorPath->EvaluateAtX(false, p.x).y;
        if (p.y < floor) p.y = s.y = floor;
    }
    const Vector3 look = s + LookOffset + SecondLookOffset + LookPointOffset;

    const Ref<Transform> t = transform();
    // The transform serves as a workspace for LookAt and Rotate, so its old state is kept. With
    // ComputeOnly the result remains in ComputedPosition and ComputedRotation and the transform
    // goes back.
    const Vector3 savedPosition = t->position();
    const Quaternion savedRotation = t->rotation();
    t->set_position(p);
    t->LookAt(look, Vector3::up);
    // Applied after LookAt and in the camera's own space, so the offset is relative to the view of
    // the look point; LookAt would overwrite an earlier turn.
    t->Rotate(RotationOffset, Space::Self);
    ComputedPosition = t->position();
    ComputedRotation = t->rotation();
    if (ComputeOnly) {
        t->set_position(savedPosition);
        t->set_rotation(savedRotation);
    }
    SmoothedVelocity = Vector3(vx, vy, SmoothedVelocity.z);
}

// Returns the distance that frames one character, the one that frames both, or the largest
// allowed, while updating the lock, the limit flag and the edge events. It may also move the
// active camera, so a caller has to place its camera afterwards, as FramePair and SnapFramePair
// do.
float FollowCamera::ComputeFramingDistance(float heightScale) {
    const PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<Camera> camera = avatars != nullptr ? avatars->ActiveCamera() : Ref<Camera>();
    if (!camera) return 0.0f;
    const float v = std::tan(camera->fieldOfView() * 0.5f * kDegToRad);
    // A camera without a view angle frames nothing.
    if (!(v > 0.0f)) return 0.0f;
    // The horizontal half angle: the tan of the vertical half angle, widened by the aspect.
    const float a = std::atan(v * camera->aspect());
    // A request can raise the set heights but not lower them, unless UseRequestedHeight makes it
    // replace both.
    const float h1 = UseRequestedHeight ? RequestedHeight : Mathf::Max(RequestedHeight, FramingHeight);
    const float h2 = UseRequestedHeight ? RequestedHeight : Mathf::Max(RequestedHeight, MaxFramingHeight);
    // Half the height to show over the tan of the half angle: a margin of 0.5, a height of 2 and a
    // scale of 1.5 make 4 to show, and with a tan of 0.5 the distance is 4.
    const float single = (2.0f * FramingMargin + h1 * heightScale) * 0.5f / v;
    const float most = (2.0f * FramingMargin + h2 * heightScale) * 0.5f / v;

    const Ref<GameManager> manager = Manager();
    const Ref<GameObject> active = manager ? manager->GetActiveCharacter() : Ref<GameObject>();
    const Ref<GameObject> other = manager ? manager->GetOtherCharacter() : Ref<GameObject>();
    const auto oneCharacter = [&] {
        if (EdgeEventsRaised) {
            SendClearingPair(active, other);
            EdgeEventsRaised = false;
        }
        FramingLimitReached = false;
        return single;
    };
    const Ref<Collider> otherCollider = other ? other->GetComponent<Collider>() : Ref<Collider>();
    const Ref<Collider> activeCollider = active ? active->GetComponent<Collider>() : Ref<Collider>();
    if (!other || !otherCollider || !activeCollider) return oneCharacter();
    // A companion heading for a point of its own is not kept in the picture, and a lock held for
    // its sake is dropped.
    if (const Ref<CompanionAI> ai = other->GetComponent<CompanionAI>(); ai && ai->HasPointTarget()) {
        LockedX = 0.0f;
        return oneCharacter();
    }
    // The edge events were sent for the former roles. They are withdrawn when the active character
    // changes, because a set flag would keep the test below from sending new ones.
    if (!LastActiveCharacter.SameHandle(active) && EdgeEventsRaised) {
        SendClearingPair(active, other);
        EdgeEventsRaised = false;
    }
    LastActiveCharacter = active;

    const Vector3 c = Midpoint(active->transform()->position(), other->transform()->position());
    const Bounds mine = activeCollider->bounds();
    const Bounds theirs = otherCollider->bounds();
    const Vector3 u = mine.center, w = theirs.center;
    if (!SkipPairFit && Active && u.x != w.x) {
        // Measured between the outer sides of the two colliders: centres at 6 and 0, each 0.5 wide
        // to either side, give 7.
        const float span = u.x > w.x ? std::fabs(mine.max().x - theirs.min().x) : std::fabs(mine.min().x - theirs.max().x);
        // The whole span over the tan of the half angle is twice the distance at which the pair
        // would just fill the width: a span of 8 with a tan of 1 gives 8, where 16 units are
        // visible.
        const float need = std::fabs(span / std::tan(a));
        // With single at 4 and most at 10, a need of 3 falls through to the single distance, 7 is
        // returned as it is, and 12 locks x at the pair's middle.
        if (need > most) {
            LockedX = c.x - LookOffset.x + Offset.x;
            FramingLimitReached = true;
        } else {
            LockedX = 0.0f;
            if (need > single) {
                FramingLimitReached = true;
                return need;
            }
        }
    }
    if (LockedX == 0.0f && HeightThreshold <= h1) return oneCharacter();

    // The edge test: where the screen margins lie with the camera at its largest distance.
    const Ref<Transform> view = camera->transform();
    // ScreenToWorldPoint works from the camera's transform, so the camera is really moved to the
    // locked x and the largest distance before the margins are converted.
    view->set_position(Vector3(LockedX, view->position().y, c.z - most));
    const float depth = c.z - view->position().z;
    const float middle = static_cast<float>(Screen::height() / 2);
    const Vector3 e1 = camera->ScreenToWorldPoint(Vector3(EdgeMargin, middle, depth));
    const Vector3 e2 = camera->ScreenToWorldPoint(Vector3(static_cast<float>(Screen::width()) - EdgeMargin, middle, depth));
    const bool outLeft = u.x < e1.x && LockedX != 0.0f;
    const bool outRight = !outLeft && u.x > e2.x;
    if (!outLeft && !outRight) {
        if (EdgeEventsRaised) {
            SendClearingPair(active, other);
            EdgeEventsRaised = false;
        }
        return most;
    }
    // Events go out once per crossing, not each frame; the flag holds until a clearing pair is
    // sent.
    if (EdgeEventsRaised) return most;
    // The partner has to be on the inner side. Each character gets the direction away from the
    // other, and the left edge sets the first flag, the right edge the second.
    if (outLeft && w.x > u.x) {
        SendEdge(active, Vector2(-1.0f, 0.0f), true, false);
        SendEdge(other, Vector2(1.0f, 0.0f), true, false);
    } else if (outRight && w.x < u.x) {
        SendEdge(active, Vector2(1.0f, 0.0f), false, true);
        SendEdge(other, Vector2(-1.0f, 0.0f), false, true);
    }
    EdgeEventsRaised = true;
    return most;
}

void FollowCamera::SendEdge(const Ref<GameObject>& character, const Vector2& direction, bool horizontal, bool vertical) {
    // The arguments live on the stack, so the pointer is valid only until this method returns.
    ScreenEdgeEventArgs args(character, horizontal, vertical, direction, direction);
    EventManager::Raise(GameEventId::ScreenEdgeLockChanged, gameObject(), &args);
}

void FollowCamera::SendClearingPair(const Ref<GameObject>& active, const Ref<GameObject>& other) {
    // Handlers of the first event may destroy this camera, so the handle is taken before it and
    // tested before the second. A zero direction with both flags off is the release.
    const Ref<FollowCamera> self(this);
    SendEdge(active, Vector2(), false, false);
    if (self && other) SendEdge(other, Vector2(), false, false);
}

void FollowCamera::SnapFramePair() {
    const Ref<GameManager> manager = Manager();
    const Ref<GameObject> active = manager ? manager->GetActiveCharacter() : Ref<GameObject>();
    const Ref<GameObject> other = manager ? manager->GetOtherCharacter() : Ref<GameObject>();
    // Reset first, because the FramePair call at the end reads the active character's velocity.
    for (const Ref<GameObject>& character : {active, other})
        if (character)
            if (const Ref<VelocityTracker> tracker = character->GetComponent<VelocityTracker>()) tracker->Reset();
    Vector3 focus;
    if (active && other) focus = Midpoint(active->transform()->position(), other->transform()->position());
    else if (active) focus = active->transform()->position();
    else if (other) focus = other->transform()->position();
    const Vector3 target(focus.x, focus.y + 0.75f, focus.z);
    const float d = ComputeFramingDistance(1.5f);
    transform()->set_position(Vector3(target.x, target.y, target.z - d));
    transform()->LookAt(target, Vector3::up);
    // Seeding the smoothed distance and focus lets FramePair start from the new place instead of
    // easing over from the old one.
    SmoothedDistance = d;
    SmoothedFocus = target;
    // Comes after the distance call, which may have set a lock that would hold the target's x in
    // FramePair.
    LockedX = 0.0f;
    // Cleared before the volume's values are taken: without a volume to the west TakeZoneSettings
    // returns early and the offsets stay zero.
    PositionOffset = LookOffset = RotationOffset = Vector3::zero;
    TakeZoneSettings(focus);
    FramePair();
}

void FollowCamera::TakeZoneSettings(const Vector3& focus) {
    // The curve volume that ends last wholly west of the focus: the camera starts as it left it.
    Ref<CurveMoveTrigger> zone;
    float zoneEnd = 0.0f;
    for (const Ref<CurveMoveTrigger>& volume : Object::FindObjectsOfType<CurveMoveTrigger>()) {
        const Ref<Collider> collider = volume->GetComponent<Collider>();
        if (!collider) continue;
        const float end = collider->bounds().max().x;
        // With the focus at 50 and volumes ending at 20, 45 and 60, the one ending at 45 is taken.
        if (end < focus.x && (!zone || end > zoneEnd)) {
            zone = volume;
            zoneEnd = end;
        }
    }
    if (!zone) return;
    // A curve's end value; `none` for a curve of fewer than two keys.
    const auto last = [](const AnimationCurve& curve, float none) { return curve.length() < 2 ? none : curve.keys().back().value; };
    PositionOffset = Vector3(last(zone->offsetCurveAX, 0.0f), last(zone->offsetCurveAY, 0.0f), last(zone->offsetCurveAZ, 0.0f));
    RotationOffset = Vector3(last(zone->offsetCurveBX, 0.0f), last(zone->offsetCurveBY, 0.0f), last(zone->offsetCurveBZ, 0.0f));
    LookOffset = Vector3(last(zone->offsetCurveCX, 0.0f), last(zone->offsetCurveCY, 0.0f), last(zone->offsetCurveCZ, 0.0f));
    // A curve that is too short gives kNoTarget instead of 0, so the effects keep their own value
    // for it.
    const float valueA = last(zone->dofCurveA, CurveMoveTrigger::kNoTarget);
    const float focusDistance = last(zone->focusCurve, CurveMoveTrigger::kNoTarget);
    for (const Ref<DepthOfFieldEffect>& dof : Object::FindObjectsOfType<DepthOfFieldEffect>()) {
        if (focusDistance != CurveMoveTrigger::kNoTarget) dof->smoothness = DepthOfFieldEffect::ScaleDown(focusDistance);
        if (valueA != CurveMoveTrigger::kNoTarget) dof->focalSize = valueA;
    }
}

void FollowCamera::OnDrawGizmos() {
    if (Mode != FollowCameraMode::RailFollow && Mode != FollowCameraMode::RailFramePair) return;
    Gizmos::DrawWireSphere(DebugFocus, 0.25f);
    if (!ViewCamera) return;
    // The lead construction: the view ray through the anchor's screen point and the camera's axes.
    const Ref<Transform> t = transform();
    // Clamped just as each mode does it, so the drawn ray shows the anchor that the mode really
    // uses.
    const float s = Mode == FollowCameraMode::RailFollow ? ScreenAnchor : Mathf::Clamp01(ScreenAnchor);
    const Ray ray = ViewCamera->ScreenPointToRay(
        Vector3(static_cast<float>(Screen::width()) * (1.0f - s), static_cast<float>(Screen::height()) * 0.5f, 0.0f));
    Gizmos::DrawRay(ray.origin(), ray.direction() * 10.0f);
    Gizmos::DrawRay(t->position(), t->forward() * 10.0f);
    Gizmos::DrawRay(t->position(), t->up());
    Gizmos::DrawRay(t->position(), t->right());
}

}  // namespace game
