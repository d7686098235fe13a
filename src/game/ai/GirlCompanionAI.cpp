/*
 * Runs the glance logic once a frame on top of the shared companion update, and hooks the girl's
 * animation and wind grab events. Awake finds her controller and subscribes, and OnDestroy undoes
 * the same subscriptions. Update first makes sure there is a leader, then decides whether a glance
 * starts, then plays or ends it, and hands over to CompanionAI last. Two timers carry the glance
 * between frames: one for the glance itself, one for the pause after it, and no new glance starts
 * while either runs. Without a GirlAnimController no glance can start.
 */
#include "game/ai/GirlCompanionAI.h"

#include <cmath>

#include "engine/math/Random.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/interaction/WindGrabBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void GirlCompanionAI::Reflect(Reflector& r) {
    // Base fields go first. The two timers, leaderWasBehind and actionResetCount are run-time
    // state and are not handed to the reflector.
    Super::Reflect(r);
    r.Field("glanceTimeFox", glanceTimeFox);
    r.Field("glanceTimeOther", glanceTimeOther);
    r.Field("glanceCurve", glanceCurve);
    r.Field("passRange", passRange);
    r.Field("glanceChance", glanceChance);
    r.Field("glancePause", glancePause);
    r.Field("lookPointDepth", lookPointDepth);
    r.Field("lookPointForward", lookPointForward);
    r.Field("climbRange", climbRange);
    r.Field("takeOverAllowed", takeOverAllowed);
}

void GirlCompanionAI::Awake() {
    companionKind = 1;
    const Ref<CharacterAnimBase> c = GetComponent<CharacterAnimBase>();
    // The cast leaves this null when the object carries another kind of controller. Awake then
    // subscribes to nothing, and windGrab stays unset, so OnDestroy has nothing to undo.
    girlController = c ? Ref<GirlAnimController>(dynamic_cast<GirlAnimController*>(c.get())) : Ref<GirlAnimController>();
    glanceTimer = GameTimer();
    pauseTimer = GameTimer();
    CompanionAI::Awake();
    if (!girlController) return;
    windGrab = GetComponent<WindGrabBehavior>();
    if (windGrab) windGrab->Grabbed += WindGrabBehaviorHandler::Bind(this, &GirlCompanionAI::OnWindGrabEvent);
    girlController->AlignChanged += HumanoidAnimController::ActionEvent::Bind(this, &GirlCompanionAI::OnActionEvent);
    girlController->ActionChanged += HumanoidAnimController::ActionEvent::Bind(this, &GirlCompanionAI::OnActionEvent);
    girlController->StateChanged += HumanoidAnimController::StateEvent::Bind(this, &GirlCompanionAI::OnStateEvent);
}

void GirlCompanionAI::OnDestroy() {
    if (girlController) {
        girlController->AlignChanged -= HumanoidAnimController::ActionEvent::Bind(this, &GirlCompanionAI::OnActionEvent);
        girlController->ActionChanged -= HumanoidAnimController::ActionEvent::Bind(this, &GirlCompanionAI::OnActionEvent);
        girlController->StateChanged -= HumanoidAnimController::StateEvent::Bind(this, &GirlCompanionAI::OnStateEvent);
    }
    // A grab after the AI is gone must not reach it.
    if (windGrab) windGrab->Grabbed -= WindGrabBehaviorHandler::Bind(this, &GirlCompanionAI::OnWindGrabEvent);
    CompanionAI::OnDestroy();
}

std::vector<std::string> GirlCompanionAI::GetStateNames() const { return CompanionAI::GetStateNames(); }

void GirlCompanionAI::AcquireLeader() {
    // LeaderObject is replaced only when the lookup finds the fox; otherwise the base call works
    // with whatever leader was already set.
    if (const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox)) LeaderObject = fox;
    CompanionAI::AcquireLeader();
}

void GirlCompanionAI::OnHoldingChanged(CharacterAnimBase* sender, BehaviorFlagEventArgs* args) {
    const Ref<GirlCompanionAI> alive(this);
    CompanionAI::OnHoldingChanged(sender, args);
    // The base handler runs first and may end this object, so alive is tested before members are
    // read. Events from a controller other than the leader's are ignored.
    if (!alive || args == nullptr || !leaderController || leaderController.get() != sender) return;
    if (!args->Active && !args->Flag && girlController) CompanionAI::SetBoolIfDeclared(girlController, kBehindLeaderBool, false);
}

void GirlCompanionAI::OnActionEvent(HumanoidAnimController* sender, HumanoidActionEventArgs* /*args*/) {
    if (girlController && sender == girlController.get()) StoreReferencePosition();
}

void GirlCompanionAI::OnStateEvent(HumanoidAnimController* sender, GameEventArgs* /*args*/) {
    if (girlController && sender == girlController.get()) StoreReferencePosition();
}

void GirlCompanionAI::OnWindGrabEvent(WindGrabBehavior* sender, BehaviorFlagEventArgs* /*args*/) {
    if (windGrab && sender == windGrab.get()) StoreReferencePosition();
}

bool GirlCompanionAI::IsFoxLeader() const {
    // Decided by the type of the leader's AI, not by its character id. With no leaderAI the leader
    // counts as another one, which selects glanceTimeOther and the height test.
    return leaderAI && dynamic_cast<FoxCompanionAI*>(leaderAI.get()) != nullptr;
}

float GirlCompanionAI::GetGlanceTime() const { return IsFoxLeader() ? glanceTimeFox : glanceTimeOther; }

namespace {
Vector3 FocusOf(const Ref<CharacterAnimBase>& c, const Ref<GameObject>& object) {
    const Vector3 focus = c ? c->GetFocusPointPosition() : Vector3::zero;
    // An exactly zero focus point counts as none, and the object's own position stands in for it.
    const bool none = focus.x == 0.0f && focus.y == 0.0f && focus.z == 0.0f;
    return none && object ? object->transform()->position() : focus;
}
}  // namespace

void GirlCompanionAI::DecideGlance() {
    if (!LeaderObject || !girlController) return;
    const Vector3 own = transform()->position();
    const Vector3 leader = LeaderObject->transform()->position();
    if (IsFoxLeader()) {
        const bool behind = IsBehind(FocusOf(leaderController, LeaderObject).x);
        // A pass is one change from behind to not behind, so it gets a single try: out of range,
        // during a pause or on a failed roll, it is lost until the fox has been behind her again.
        // With passRange 3, a fox 2 units ahead at the change qualifies and one 4 units ahead does
        // not.
        if (!behind && leaderWasBehind && std::fabs(leader.x - own.x) < passRange) TryStartGlance(false);
        leaderWasBehind = behind;
        return;
    }
    if (!girlController->IsInLocomotionState()) return;
    // Both bounds are strict: at own height 2 and climbRange 5 the leader must be above 2 and
    // below 7. This test holds for many frames in a row, so the timers alone space these forced
    // glances.
    if (!(own.y < leader.y && leader.y < own.y + climbRange)) return;
    const bool inFront = girlController->IsFacingRight() ? leader.x > own.x : leader.x < own.x;
    if (inFront) TryStartGlance(true);
}

bool GirlCompanionAI::TryStartGlance(bool forced) {
    if (!girlController || pauseTimer.IsRunning() || glanceTimer.IsRunning()) return false;
    if (!forced && Random::value() >= glanceChance) return false;
    glanceTimer.Start();
    return true;
}

Vector3 GirlCompanionAI::GetLookPoint() const {
    Vector3 p = FocusOf(leaderController, LeaderObject);
    if (IsFoxLeader()) {
        // Halfway in depth between the two: fox at z 4 and girl at z 0 give 2.
        p.z = (p.z + transform()->position().z) * 0.5f;
    } else {
        p += Vector3(0.0f, 0.0f, -lookPointDepth);
        p += transform()->forward() * lookPointForward;
    }
    return p;
}

void GirlCompanionAI::UpdateGlance() {
    // TryStartGlance checks only whether the pause is running, so this stop is what allows the
    // next glance. DecideGlance has already run in this frame, so that glance starts a frame later
    // at the earliest.
    if (pauseTimer.HasElapsed(glancePause)) pauseTimer.Stop();
    if (!girlController) return;
    if (!get_PendingRequest()) {
        const float time = GetGlanceTime();
        const float t = glanceTimer.Ratio(time);
        // Leaving locomotion drops the weight to 0 but does not stop the timer, so the glance
        // still uses up its time.
        const float w = glanceTimer.IsRunning() && girlController->IsInLocomotionState() ? glanceCurve.Evaluate(t) : 0.0f;
        if (!girlController->IsAlignActive()) {
            const Vector3 p = GetLookPoint();
            girlController->UpdateLookAt(p.x, p.y, p.z, w);
        }
        if (!glanceTimer.HasElapsed(time)) return;
    }
    // The glance is over (or cut short by a request): the pause begins.
    glanceTimer.Stop();
    // A pending request gets here even when no glance was running, so the pause holds off glances
    // then too.
    pauseTimer.Start();
}

void GirlCompanionAI::Update() {
    const Ref<GirlCompanionAI> alive(this);
    if (!LeaderObject || !leaderController) AcquireLeader();
    if (!get_IsActive() && girlController) CompanionAI::SetBoolIfDeclared(girlController, kCompanionActiveBool, false);
    if (LeaderObject) {
        DecideGlance();
        UpdateGlance();
    }
    // Controller calls above may end this object, hence the check before the base update.
    if (alive) CompanionAI::Update();
}

}  // namespace game
