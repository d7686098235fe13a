/*
 * Decides when a companion's help spot is ready and tells the companion which spot to use. An
 * entering companion is given the trigger as a hint and, if it faces the accepted way, claims it,
 * which fixes the subject and reference points. Update then tests the enabled conditions on those
 * two points each frame and passes the result to SetReady, which may require it to hold for a
 * time. Stay calls keep offering the spot to the companion until it is ready, and exit withdraws
 * it. The companion calls can have side effects, so handles are tested again after them.
 */
#include "game/triggers/CompanionHelpTrigger.h"

#include <cmath>
#include <limits>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/GeometryMath.h"
#include "game/core/Singleton.h"
#include "game/core/VelocityTracker.h"
#include "game/core/DebugSingletonHelper.h"
#include "game/fx/UniqueObjectId.h"
#include "game/level/wind/WindManager.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/ZoneActivity.h"

namespace game {

void WatchedObjectState::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("value", value);
}

// BaseAI is tried first, so an AI that also implements IWatchedState reports its current state id.
// On false, state is left untouched.
bool ReadWatchedState(const Ref<Component>& target, int& state) {
    if (!target) return false;
    if (const Ref<BaseAI> ai = target.As<BaseAI>()) {
        state = ai->CurrentStateId();
        return true;
    }
    if (const auto* watched = dynamic_cast<const IWatchedState*>(target.get())) {
        state = watched->GetWatchedState();
        return true;
    }
    return false;
}

void CompanionHelpTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("conditions", conditions);
    r.Field("distanceMeasure", distanceMeasure);
    r.Field("distanceCompare", distanceCompare);
    r.Field("distanceThreshold", distanceThreshold);
    r.Field("speedThreshold", speedThreshold);
    r.Field("subjectSpeedTest", subjectSpeedTest);
    r.Field("subjectSpeedPositive", subjectSpeedPositive);
    r.Field("referenceSpeedTest", referenceSpeedTest);
    r.Field("referenceSpeedPositive", referenceSpeedPositive);
    r.Field("animateHelp", animateHelp);
    r.Field("helpAnimation", helpAnimation);
    r.Field("subjectKind", subjectKind);
    r.Field("subjectObject", subjectObject);
    r.Field("subjectId", subjectId);
    r.Field("referenceKind", referenceKind);
    r.Field("referenceObject", referenceObject);
    r.Field("referenceId", referenceId);
    r.Field("windThreshold", windThreshold);
    r.Field("windCompare", windCompare);
    r.Field("windAbsolute", windAbsolute);
    r.Field("windRepeat", windRepeat);
    r.Field("windInterval", windInterval);
    r.Field("windCount", windCount);
    r.Field("holdTime", holdTime);
    r.Field("sideAxis", sideAxis);
    r.Field("sideGreater", sideGreater);
    r.Field("companionPositionMode", companionPositionMode);
    r.Field("watchedStates", watchedStates);
    r.Field("idleColor", idleColor);
    r.Field("readyColor", readyColor);
}

// Both markers start at the volume's origin, so the distance between them is 0 until one is moved.
void CompanionHelpTrigger::ResetDefaults() {
    CharacterTrigger::ResetDefaults();
    shape = kBox;
    gizmoColor = idleColor;
    const auto marker = [&](const char* name) {
        const Ref<GameObject> object = GameObject::Create(name);
        object->transform()->SetParent(transform(), false);
        object->transform()->set_localPosition(Vector3::zero);
        return object->transform();
    };
    subjectObject = marker(kSubjectMarkerName);
    referenceObject = marker(kReferenceMarkerName);
}

// An object without an id component is given one, so calling this can change the referenced
// objects. A missing object leaves its stored id as it was.
void CompanionHelpTrigger::StoreIds() {
    const auto store = [](const Ref<Transform>& object, std::string& id) {
        if (!object) return;
        Ref<UniqueObjectId> unique = object->GetComponent<UniqueObjectId>();
        if (!unique) unique = object->gameObject()->AddComponent<UniqueObjectId>();
        unique->EnsureId();
        id = unique->get_Id();
    };
    store(subjectObject, subjectId);
    store(referenceObject, referenceId);
}

void CompanionHelpTrigger::ResolveTargetFromId(bool force) {
    CharacterTrigger::ResolveTargetFromId(force);
    // One missing id is enough to store both. This comes before the lookups so that they work with
    // filled ids.
    if ((subjectObject && subjectId.empty()) || (referenceObject && referenceId.empty())) StoreIds();
    // The id outranks the stored reference: an object found under it replaces subjectObject, and a
    // failed lookup keeps the present one.
    if (!subjectId.empty())
        if (const Ref<GameObject> found = CheckpointRestoreClone::FindById(subjectId)) subjectObject = found->transform();
    if (!referenceId.empty())
        if (const Ref<GameObject> found = CheckpointRestoreClone::FindById(referenceId))
            referenceObject = found->transform();
}

// Turns a kind into a point: 0 the given object, 1 the girl, 2 the fox, 3 the companion's leader,
// anything else the current point unchanged. The leader is looked up only when `leader` is true,
// and the result is empty if there is no companion or no leader.
Ref<Transform> CompanionHelpTrigger::ResolvePoint(int kind, const Ref<Transform>& object,
                                                  const Ref<Transform>& current, bool leader) const {
    const auto character = [](int id) {
        const Ref<GameObject> go = CharacterLookup::GetCharacterObject(id);
        return go ? go->transform() : Ref<Transform>();
    };
    switch (kind) {
        case 0: return object;
        case 1: return character(CharacterId::Girl);
        case 2: return character(CharacterId::Fox);
        case 3:
            if (!leader) return current;
            if (companion)
                if (const Ref<GameObject> l = companion->get_LeaderObject()) return l->transform();
            return Ref<Transform>();
        default: return current;
    }
}

void CompanionHelpTrigger::Awake() {
    CharacterTrigger::Awake();
    trackOccupants = true;
    active = true;
    holdTimer = GameTimer();
    windTimer = GameTimer();
    // Kind 3 keeps its current value here, because no companion has claimed the spot yet. An empty
    // point is allowed; Update holds ready off until both exist.
    subject = ResolvePoint(subjectKind, subjectObject, subject, false);
    reference = ResolvePoint(referenceKind, referenceObject, reference, false);
    windBlocked = false;
}

void CompanionHelpTrigger::Claim(const Ref<CompanionAI>& client) {
    // Stored before the points are resolved, because the leader kind reads the companion.
    companion = client;
    const Ref<CompanionHelpTrigger> self(this);
    if (client) client->SetHelpTargetAndState(self);
    // The call into the companion may destroy this trigger, so its handle is tested before the
    // members are used.
    if (!self) return;
    subject = ResolvePoint(subjectKind, subjectObject, subject, true);
    // Kinds from 4 up keep the reference they have.
    if (referenceKind < 4) reference = ResolvePoint(referenceKind, referenceObject, reference, true);
}

// With holdTime 0.5 the tests must pass for half a second without a break: a single failing frame
// stops the timer and the wait starts from zero. Update sets ready when the time is up. If the
// tests go on passing after that, the timer starts again but ready stays true. A holdTime of 0 or
// less makes the spot ready at once.
void CompanionHelpTrigger::SetReady(bool flag) {
    if (!flag) {
        holdTimer.Stop();
        ready = false;
        return;
    }
    if (holdTime > 0.0f) {
        if (!holdTimer.IsRunning()) holdTimer.Start();
    } else {
        ready = true;
    }
}

void CompanionHelpTrigger::Update() {
    CharacterTrigger::Update();
    // The developer panel lives while the debug flag is on.
    const bool debug = Singleton<GameManager>::get_HasInstance() && Singleton<GameManager>::get_Instance()->get_DebugFlag();
    if (debug && !debugPanelObject) {
        debugPanelObject = DebugSingletonHelper::Create();
        if (debugPanelObject) debugPanelObject->set_Owner(Ref<Object>(this));
    } else if (!debug && debugPanelObject) {
        DebugSingletonHelper::DestroyOwner(debugPanelObject);
        debugPanelObject = nullptr;
    }
    // Checked before this frame's conditions, so ready can be set here and withdrawn again further
    // down in the same frame.
    if (holdTimer.HasElapsed(holdTime)) {
        ready = true;
        holdTimer.Stop();
    }
    windBlocked = false;
    // Shows ready as it stands before this frame's tests, so the colour can trail a change by one
    // frame.
    gizmoColor = ready ? readyColor : idleColor;
    if (!subject || !reference) {
        SetReady(false);
        return;
    }
    const auto enabled = [&](int bit) { return (conditions & bit) != 0; };
    // Wind is tested apart from the rest so that windBlocked can tell a spot waiting for wind from
    // one that fails for another reason. It is cleared above every frame, and the other tests are
    // skipped while the wind fails.
    if (enabled(HelpConditions::Wind) && !TestWind()) {
        windBlocked = true;
        SetReady(false);
        return;
    }
    // A condition whose bit is off counts as passed, so with no bits set the spot passes as soon
    // as both points exist. For the side test, subject x 5 and reference x 3 pass with sideGreater
    // true; equal coordinates count as not greater and pass with it false. Linecast reports a hit,
    // hence the negation for a clear line. Evaluation stops at the first failure, so the later
    // tests, which may call into the companion, run only when the earlier ones hold.
    const bool pass =
        (!enabled(HelpConditions::BothActiveInZone) ||
         (ZoneActivity::IsComponentActiveInZone(subject) && ZoneActivity::IsComponentActiveInZone(reference))) &&
        (!enabled(HelpConditions::Distance) || TestDistance()) &&
        (!enabled(HelpConditions::Side) ||
         ((sideAxis == 0 ? subject->position().x > reference->position().x
                         : subject->position().y > reference->position().y) == sideGreater)) &&
        (!enabled(HelpConditions::LineOfSight) ||
         !Physics::Linecast(subject->position(), reference->position(), PhysicsLayerMasks::get_DefaultCollisionMask())) &&
        (!enabled(HelpConditions::Velocity) || TestVelocity()) &&
        (!enabled(HelpConditions::CompanionPosition) || TestCompanionPosition()) &&
        (!enabled(HelpConditions::ObjectStates) || TestObjectStates());
    SetReady(pass);
}

namespace {

// Any mode but 1 and 2 asks for exact equality, and a value equal to the threshold fails both 1
// and 2.
bool Compare(float value, float threshold, int mode) {
    if (mode == 1) return value > threshold;
    if (mode == 2) return value < threshold;
    return value == threshold;
}

// Tests 1 and 4 compare squares to spare a square root: velocity (1, 1, 0) against 2 gives 2 < 4,
// so test 1 holds. Tests 2 and 3 look at one axis in one direction; with t 2 and positive false, x
// -3 passes because -3 <= -2. An unknown test fails.
bool SpeedTest(const Vector3& v, int test, bool positive, float t) {
    switch (test) {
        case 1: return v.sqrMagnitude() < t * t;
        case 2: return positive ? v.x >= t : v.x <= -t;
        case 3: return positive ? v.y >= t : v.y <= -t;
        case 4: return v.sqrMagnitude() >= t * t;
        default: return false;
    }
}

}  // namespace

// Without windRepeat this is a plain comparison. With it, the wind must hold through windCount
// samples spaced windInterval apart: for 3 samples and 1 second, the first counts at once, the
// second after 1 second and the third after 2, when the result turns true. Any call that finds the
// comparison false resets the count.
bool CompanionHelpTrigger::TestWind() {
    float w = WindManager::GetWindStrength();
    if (windAbsolute) w = std::fabs(w);
    const bool holds = Compare(w, windThreshold, windCompare);
    if (!windRepeat) return holds;
    if (!holds) {
        windTimer.Stop();
        windSamples = 0;
        return false;
    }
    // Once the count is reached the result stays true for as long as the wind holds, with no
    // further sampling.
    if (windSamples >= windCount) return true;
    if ((windSamples == 0 && !windTimer.IsRunning()) || windTimer.HasElapsed(windInterval)) {
        windTimer.Start();
        ++windSamples;
    }
    if (windSamples < windCount) return false;
    windTimer.Stop();
    return true;
}

bool CompanionHelpTrigger::TestDistance() const {
    Vector3 a = subject->position();
    Vector3 b = reference->position();
    // An unknown measure keeps infinity, so against a finite threshold it passes a greater-than
    // comparison and fails the other two.
    float measure = std::numeric_limits<float>::infinity();
    switch (distanceMeasure) {
        case 0: measure = std::fabs(a.x - b.x); break;
        case 1: measure = std::fabs(a.y - b.y); break;
        case 2:
            // Dropping z measures in the x-y plane: points (0, 0, 5) and (3, 4, 0) are 5 apart
            // here and about 7.07 apart in measure 3.
            a.z = 0.0f;
            b.z = 0.0f;
            measure = (a - b).magnitude();
            break;
        case 3: measure = (a - b).magnitude(); break;
        default: break;
    }
    return Compare(measure, distanceThreshold, distanceCompare);
}

// The two speed tests are not combined. The subject's decides alone when it is set and the subject
// has a tracker; the reference's is used only otherwise. With no usable tracker the condition
// fails.
bool CompanionHelpTrigger::TestVelocity() const {
    if (subjectSpeedTest != 0)
        if (const Ref<VelocityTracker> tracker = subject->GetComponent<VelocityTracker>())
            return SpeedTest(tracker->get_Velocity(), subjectSpeedTest, subjectSpeedPositive, speedThreshold);
    if (referenceSpeedTest != 0)
        if (const Ref<VelocityTracker> tracker = reference->GetComponent<VelocityTracker>())
            return SpeedTest(tracker->get_Velocity(), referenceSpeedTest, referenceSpeedPositive, speedThreshold);
    return false;
}

bool CompanionHelpTrigger::TestCompanionPosition() {
    if (!companion) return false;
    // The companion is tested again between calls, since a call on it may end its life.
    if (!companion->CanHelpAtSpot() || !companion || !companion->ShouldFollowLeader()) return false;
    if (!companion) return false;
    const bool past = companion->IsOtherPastReferencePosition();
    // Modes 0 and 1 are opposites, and any other mode fails the condition.
    if (companionPositionMode == 0) return past;
    if (companionPositionMode == 1) return !past;
    return false;
}

// The listed value is a state the target must not be in: one target in its listed state fails the
// condition. A missing or unreadable target fails it as well, while an empty list passes.
bool CompanionHelpTrigger::TestObjectStates() const {
    for (const WatchedObjectState& watched : watchedStates) {
        int state = 0;
        if (!watched.target || !ReadWatchedState(watched.target, state)) return false;
        if (state == watched.value) return false;
    }
    return true;
}

// A companion in a scripted move is treated as absent, so entering or staying does not disturb the
// script.
Ref<CompanionAI> CompanionHelpTrigger::OtherCompanion() const {
    const Ref<CompanionAI> ai = other ? other->GetComponent<CompanionAI>() : Ref<CompanionAI>();
    return ai && !ai->IsInScriptedMove() ? ai : Ref<CompanionAI>();
}

void CompanionHelpTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    const Ref<CompanionHelpTrigger> alive(this);
    CharacterTrigger::OnAcceptedEnter(collider);
    if (!alive) return;
    const Ref<CompanionAI> ai = OtherCompanion();
    if (!ai) return;
    // The hint is added whichever way the companion faces; only the claim depends on the facing.
    ai->AddHintTrigger(alive);
    if (Accepts(ai->get_Character())) Claim(ai);
}

void CompanionHelpTrigger::OnAcceptedStay(const Ref<Collider>& collider) {
    const Ref<CompanionHelpTrigger> alive(this);
    CharacterTrigger::OnAcceptedStay(collider);
    if (!alive || !active) return;
    const Ref<CompanionAI> ai = OtherCompanion();
    if (!ai || !ai->get_IsActive()) return;
    // Unlike Claim, this leaves subject and reference alone, so a leader point taken on entry is
    // not looked up again here.
    companion = ai;
    // The spot is offered again on each stay call until it is ready or the companion is waiting,
    // so a companion that turns the accepted way after entering still gets it.
    if (Accepts(ai->get_Character()) && !ai->IsInWaitState() && !ready) ai->SetHelpTargetAndState(alive);
}

void CompanionHelpTrigger::OnAcceptedExit(const Ref<Collider>& collider) {
    const Ref<CompanionHelpTrigger> alive(this);
    CharacterTrigger::OnAcceptedExit(collider);
    if (!alive || !other) return;
    // The component is read directly, not through OtherCompanion, so a companion leaving during a
    // scripted move is cleaned up too.
    const Ref<CompanionAI> ai = other->GetComponent<CompanionAI>();
    if (!ai) return;
    // The waiting companion goes back to its stored state before the hint and help target are
    // withdrawn. That call may destroy it, hence the second test.
    if (ai->IsInWaitState()) ai->ReturnToStoredState();
    if (!ai) return;
    ai->RemoveHintTrigger(alive);
    ai->SetHelpTarget(nullptr);
}

// The panel is a separate object, so it is destroyed here along with its owner.
void CompanionHelpTrigger::OnDestroy() {
    if (debugPanelObject) DebugSingletonHelper::DestroyOwner(debugPanelObject);
    debugPanelObject = nullptr;
    CharacterTrigger::OnDestroy();
}

void CompanionHelpTrigger::OnGUI() {
    if (!debugPanelObject) return;
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<Camera> camera = avatars != nullptr ? avatars->ActiveCamera() : Ref<Camera>();
    if (!camera) return;
    const Vector3 p = camera->WorldToScreenPoint(transform()->position());
    // Nothing is drawn for a point off the screen or, with negative z, behind the camera.
    if (p.x < 0.0f || p.y < 0.0f || p.x > float(Screen::width()) || p.y > float(Screen::height()) || p.z < 0.0f) return;
    const float left = p.x - 110.0f;
    // Screen points count y from the bottom and the GUI from the top, so y is flipped. On a screen
    // 1080 high with p.y 540, top is 370 and the 340-high box is centred on 540.
    const float top = float(Screen::height()) - (p.y + 170.0f);
    GUI::Box(Rect(left, top, 220.0f, 340.0f), gameObject()->name());
    float y = top + 20.0f;
    // Each call moves y down one row, so conditions that are switched off leave no gaps.
    const auto line = [&](const std::string& text) {
        GUI::Label(Rect(left + 4.0f, y, 212.0f, 20.0f), text);
        y += 20.0f;
    };
    line("facing " + std::to_string(facingMode));
    line(std::string("active ") + (active ? "yes" : "no"));
    line("subject " + (subject ? subject->gameObject()->name() : std::string("-")));
    line("reference " + (reference ? reference->gameObject()->name() : std::string("-")));
    if (conditions & HelpConditions::Wind) line("wind " + std::to_string(windCompare) + " " + std::to_string(windThreshold));
    if (conditions & HelpConditions::BothActiveInZone) line("both active in zone");
    if (conditions & HelpConditions::Distance)
        line("distance " + std::to_string(distanceMeasure) + " " + std::to_string(distanceCompare) + " " +
             std::to_string(distanceThreshold));
    if (conditions & HelpConditions::Side) line("side " + std::to_string(sideAxis) + (sideGreater ? " >" : " <"));
    if (conditions & HelpConditions::LineOfSight) line("line of sight");
    if (conditions & HelpConditions::Velocity)
        line("velocity " + std::to_string(subjectSpeedTest) + " " + std::to_string(referenceSpeedTest));
    if (conditions & HelpConditions::CompanionPosition) line("companion position " + std::to_string(companionPositionMode));
    if (conditions & HelpConditions::ObjectStates) line("object states " + std::to_string(watchedStates.size()));
}

}  // namespace game
