/*
 * Runs a character that turns about z and moves along its nose, with behaviour chosen by mode:
 * posing on a timer, facing its own motion, or guarding a home position. In guard mode Observing
 * searches for markers, Chasing follows one until the leash from home is exceeded, and Returning
 * walks back to Observing unless a new marker is accepted on the way. Apart from the states,
 * Update tests the candidates' markers against two lists of points and reports a hit through
 * OnMarkerAtPoint. A shared cooldown timer silences both the search and the point test.
 */
#include "game/ai/TurningNpcAI.h"

#include "engine/math/Mathf.h"
#include "engine/object/PooledVector.h"
#include "engine/object/Reflection.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/ai/NpcReactions.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/core/DebugGraph.h"
#include "game/level/LookAtController.h"

namespace game {

namespace {

using Ai = TurningNpcAI;

class TurningState : public AIState {
public:
    TurningState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<Ai>()) {}
    const Ref<Ai> Owner;
};

// Toggles once on entry in whatever mode, but goes on toggling by time only in mode 1.
class PosingState : public TurningState {
public:
    using TurningState::TurningState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Owner) Owner->TogglePose();
    }
    void Update() override {
        if (Owner && Owner->mode == 1 && Owner->IsPoseTimeUp()) Owner->TogglePose();
    }
};

class ObservingState : public TurningState {
public:
    using TurningState::TurningState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Owner) Owner->SetLookEnabled(true);
    }
    void Update() override {
        if (!Owner || (Owner->mode != 2 && Owner->mode != Ai::kGuardMode)) return;
        Owner->FaceMotion();
        // Owner is tested again because FaceMotion calls out to other code that may have destroyed
        // it.
        if (Owner && Owner->mode == Ai::kGuardMode) Owner->SearchMarkers();
    }
    void Exit() override {
        AIState::Exit();
        if (Owner) Owner->SetLookEnabled(false);
    }
};

class ChasingState : public TurningState {
public:
    using TurningState::TurningState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Owner) Owner->SetPoseFlag(true);
    }
    void Update() override {
        if (Owner && Owner->mode == Ai::kGuardMode) Owner->ChaseStep();
    }
};

class ReturningState : public TurningState {
public:
    using TurningState::TurningState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->SetPoseFlag(false);
        Owner->StartCooldown();
    }
    void Update() override {
        if (Owner && Owner->mode == Ai::kGuardMode) Owner->ReturnHomeStep();
    }
};

}  // namespace

void TurningNpcAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mode", mode);
    r.Field("points1", points1);
    r.Field("points2", points2);
    r.Field("pointRadius", pointRadius);
    r.Field("poseTimeSet", poseTimeSet);
    r.Field("poseTimeClear", poseTimeClear);
    r.Field("lookWeightRate", lookWeightRate);
    r.Field("moveSpeed", moveSpeed);
    r.Field("turnRate", turnRate);
    r.Field("furtherDistance", furtherDistance);
    r.Field("leashDistance", leashDistance);
    r.Field("homeRadius", homeRadius);
    r.Field("cooldown", cooldown);
}

void TurningNpcAI::Awake() {
    HumanoidNpcAIBase::Awake();
    animation_ = GetComponent<BasicAnimation>();
    poseFlag_ = false;
    home_ = transform()->position();
    const Ref<GameObject> owner = gameObject();
    AddState(Still, std::make_unique<AIState>(Still, owner));
    AddState(Posing, std::make_unique<PosingState>(Posing, owner));
    AddState(Observing, std::make_unique<ObservingState>(Observing, owner));
    AddState(Chasing, std::make_unique<ChasingState>(Chasing, owner));
    AddState(Returning, std::make_unique<ReturningState>(Returning, owner));
    // Modes 0 and 1 both start in Still, so mode 1 does not pose until something changes the state
    // to Posing.
    ChangeState(mode != 0 && mode != 1 ? Observing : Still);
}

void TurningNpcAI::Update() {
    const Ref<TurningNpcAI> alive(this);
    HumanoidNpcAIBase::Update();
    if (!alive) return;
    CheckMarkersAtPoints();
    if (!alive) return;
    // Checked after the state update and the point test, so markers count again from the next
    // frame at the earliest.
    if (cooldownTimer_.HasElapsed(cooldown)) cooldownTimer_.Stop();
}

void TurningNpcAI::CheckMarkersAtPoints() {
    if (!HasCandidates() || cooldownTimer_.IsRunning()) return;
    if (TargetOverride.IsSet()) {
        CheckMarkerAtPoints(TargetOverride);
        return;
    }
    const Ref<TurningNpcAI> alive(this);
    // A snapshot (pooled: this runs every frame): a hook may hurt (and so respawn) a character.
    PooledVector<Ref<GameObject>> candidates;
    candidates.items().assign(Candidates.begin(), Candidates.end());
    for (const Ref<GameObject>& c : candidates)
        if (!alive || CheckMarkerAtPoints(c)) return;
}

// Reports at most one hit per call. The points2 list is tried first, so a marker touching points
// of both lists is reported with the flag true.
bool TurningNpcAI::CheckMarkerAtPoints(const Ref<GameObject>& object) {
    if (!object) return false;
    const Ref<AiAreaMarker> marker = object->GetComponent<AiAreaMarker>();
    if (!marker) return false;
    for (const auto& [list, flag] : {std::pair{&points2, true}, std::pair{&points1, false}}) {
        const std::vector<Ref<Transform>> points = *list;
        for (const Ref<Transform>& point : points) {
            if (!point || !marker->Contains(point, true, pointRadius)) continue;
            OnMarkerAtPoint(marker, flag);
            return true;
        }
    }
    return false;
}

void TurningNpcAI::SearchMarkers() {
    if (!HasCandidates() || cooldownTimer_.IsRunning()) return;
    const Ref<TurningNpcAI> alive(this);
    const std::vector<Ref<GameObject>> candidates = Candidates;
    // A limit of kNoLimit is passed on unsquared; any smaller one is squared to match the squared
    // distances below, so 5 becomes 25.
    const float detectSq = DetectionDistance >= kNoLimit ? kNoLimit : DetectionDistance * DetectionDistance;
    for (const Ref<GameObject>& c : candidates) {
        if (!alive) return;
        const Ref<AiAreaMarker> marker = c ? c->GetComponent<AiAreaMarker>() : Ref<AiAreaMarker>();
        if (!marker || !AcceptsMarker(marker)) continue;
        const Vector3 at = marker->transform()->position();
        // While returning, a marker beyond the leash is ignored; chasing it would only lead past
        // the leash and back into Returning.
        if (IsInState(Returning) && (at - home_).sqrMagnitude() > leashDistance * leashDistance) continue;
        if ((at - transform()->position()).sqrMagnitude() >= detectSq) continue;
        targetObject = c;
        chasedMarker_ = marker;
        // A chase taken up on the way back keeps the existing home, so repeated chases do not
        // shift the leash's centre.
        if (!IsInState(Returning)) SetHome();
        ChangeState(Chasing);
    }
}

// The bool is picked from the flag before it flips, the waiting time from the flag after. Starting
// from false, the first call sets kPoseClearBool, turns the flag true and so waits for
// poseTimeSet.
void TurningNpcAI::TogglePose() {
    if (animation_) SetAnimatorBool(*animation_, poseFlag_ ? kPoseSetBool : kPoseClearBool, true);
    poseFlag_ = !poseFlag_;
    poseTimer_.Start();
}

bool TurningNpcAI::IsPoseTimeUp() const { return poseTimer_.HasElapsed(poseFlag_ ? poseTimeSet : poseTimeClear); }

// Shifts the goal by a full turn when it is more than 180 from the current z, so that the
// interpolation takes the short way. From 350 a goal of 10 becomes 370; from 10 a goal of 350
// becomes -10.
float TurningNpcAI::UnwrapAngle(float angle) const {
    const float z = transform()->localEulerAngles().z;
    if (Mathf::Abs(z - angle) > 180.0f) return angle > 180.0f ? angle - 360.0f : angle + 360.0f;
    return angle;
}

// Covers a fraction of the remaining angle each frame, deltaTime times turnRate, so the turn slows
// as it nears the goal. OnTurn gets the old z and the unwrapped goal before the rotation is
// written, and y is pinned to 180.
void TurningNpcAI::TurnToward(float angle, bool advance) {
    const Ref<Transform> t = transform();
    const float a = UnwrapAngle(angle);
    const Vector3 euler = t->localEulerAngles();
    const Vector3 e = Vector3::Lerp(euler, Vector3(euler.x, euler.y, a), Time::deltaTime() * turnRate);
    OnTurn(euler.z, a);
    t->set_localEulerAngles(Vector3(e.x, 180.0f, e.z));
    if (advance) t->set_position(t->position() - t->right() * moveSpeed * Time::deltaTime());
}

void TurningNpcAI::TurnAndMove(float x, float y, float z) {
    const Vector3 goal(x, y, z);
    const Vector3 p = transform()->position();
    // Measured from +x: with the body's y turned to 180 its nose (-right) then points at the
    // goal; measured from -x the nose would point away from it along x.
    float a = Vector3::Angle((goal - p).normalized(), Vector3(1, 0, 0));
    // Angle gives only 0 to 180 and cannot tell up from down. A goal straight above yields 90 and
    // becomes 270, while one straight below stays at 90.
    if (p.y < goal.y) a = 360.0f - a;
    TurnToward(a, true);
}

// Works from the movement since the last call, measured backwards, hence the added 180. Moving
// along +x gives 180 + 180 = 360, the same heading as 0; moving straight down gives 270, mirrored
// to 90. Without a look-at controller nothing happens, not even the update of lastPosition_.
void TurningNpcAI::FaceMotion() {
    const Ref<LookAtController> look = get_LookAt();
    if (!look) return;
    look->AddWeight(GetLookWeightRate() * Time::deltaTime());
    const Vector3 p = transform()->position();
    float a = Vector3::Angle((lastPosition_ - p).normalized(), Vector3(1, 0, 0)) + 180.0f;
    if (p.y < lastPosition_.y) a = 360.0f - a;
    TurnToward(a, false);
    lastPosition_ = transform()->position();
    ResetTargets();
}

void TurningNpcAI::SetLookEnabled(bool on) {
    if (const Ref<LookAtController> look = get_LookAt()) look->set_Enabled(on);
}

bool TurningNpcAI::get_LookHasTarget() const {
    const Ref<LookAtController> look = get_LookAt();
    return look && look->get_HasTarget();
}

void TurningNpcAI::ChaseStep() {
    if (!chasedMarker_) return;
    const Vector3 at = chasedMarker_->transform()->position();
    TurnAndMove(at.x, at.y, at.z);
    // The leash is measured from home to this character, not to the marker, and after the step has
    // been taken. At exactly leashDistance the chase goes on.
    if ((transform()->position() - home_).sqrMagnitude() <= leashDistance * leashDistance) return;
    targetObject = nullptr;
    chasedMarker_ = nullptr;
    ChangeState(Returning);
}

// A home of exactly zero counts as unset, and no step is taken. The search comes first because it
// may switch to Chasing, in which case the walk home must not continue this frame.
void TurningNpcAI::ReturnHomeStep() {
    if (home_ == Vector3::zero) return;
    const Ref<TurningNpcAI> alive(this);
    SearchMarkers();
    if (!alive || !IsInState(Returning)) return;
    TurnAndMove(home_.x, home_.y, home_.z);
    if ((home_ - transform()->position()).sqrMagnitude() < homeRadius * homeRadius) ChangeState(Observing);
}

void TurningNpcAI::GiveUpTarget() {
    targetObject = nullptr;
    chasedMarker_ = nullptr;
    ChangeState(Returning);
}

void TurningNpcAI::DebugInspect(DebugWatchFields& panel) {
    HumanoidNpcAIBase::DebugInspect(panel);
    if (mode == kGuardMode) panel.AddVector("Home", home_, 2);
}

void TurningNpcAI::OnDrawGizmos() {
    BaseAI::OnDrawGizmos();
    for (const auto& [list, colour] : {std::pair{&points1, Color(1, 0, 0, 1)}, std::pair{&points2, Color(1, 0, 1, 1)}})
        for (const Ref<Transform>& point : *list)
            if (point) DebugDraw::DrawCircleC(24, point->position(), pointRadius, colour);
    if (mode != kGuardMode) return;
    if (DetectionDistance < kNoLimit) DebugDraw::DrawCircleC(24, transform()->position(), DetectionDistance, Color(0, 0, 1, 1));
    // Home and leash are drawn only in the two states that measure against them.
    if (!IsInState(Chasing) && !IsInState(Returning)) return;
    DebugDraw::DrawWireSphere(12, home_, 0.1f, Color(1, 0.92f, 0.016f, 1));
    DebugDraw::DrawCircleC(24, home_, leashDistance, Color(0, 1, 0, 1));
}

// ---- the guard ------------------------------------------------------------------------------

void TurningGuardNpcAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("guardRange", guardRange);
}

std::vector<std::string> TurningGuardNpcAI::GetStateNames() const {
    return {"Still", "Posing", "Observing", "Chasing", "Returning"};
}

// Both point lists hurt alike, as the flag is ignored. Hurting may destroy this object, so alive
// is tested before the chase is given up.
void TurningGuardNpcAI::OnMarkerAtPoint(const Ref<AiAreaMarker>& marker, bool) {
    if (!marker) return;
    const Ref<TurningGuardNpcAI> alive(this);
    HurtWithDamageRecord(marker->gameObject());
    if (alive && IsInState(Chasing) && mode == kGuardMode) GiveUpTarget();
}

}  // namespace game
