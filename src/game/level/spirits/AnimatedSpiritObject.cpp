/*
 * Watches the characters on a spirit object and turns their coming and going into events, a timed
 * release and return, and, in the two variants, movement. An update counts riders first and then
 * steps the timers. SpiritVariantA answers the first arrival and last departure by carrying its
 * visual along waypoints, and adds a wobble and a bob. SpiritVariantB counts two sides and
 * switches between them together with its animator states, which share `switching`, `direction`
 * and `targetSide` with it. Raising an event may destroy the object, so many methods hold a Ref
 * and test it before going on.
 */
#include "game/level/spirits/AnimatedSpiritObject.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/fx/TimedAlphaMorpher.h"
#include "game/state/ZoneActivity.h"

namespace game {

namespace {
bool IsUnder(const Ref<GameObject>& object, const Ref<Transform>& root) {
    return object && root && object->transform()->IsChildOf(root);
}
}  // namespace

// ---- AnimatedSpiritObject ----

void AnimatedSpiritObject::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("autoRelease", autoRelease);
    r.Field("autoReturn", autoReturn);
    r.Field("releaseDelay", releaseDelay);
    r.Field("returnDelay", returnDelay);
    r.Field("hasReleasedFlag", hasReleasedFlag);
}

// The hashes are computed before the base Awake, so they are ready should BuildStates run from it.
// The timers are stopped, which leaves them idle until StartRelease or Hide starts one.
void AnimatedSpiritObject::Awake() {
    idleStateHashA = Animator::StringToHash(kIdleStateA);
    idleStateHashB = Animator::StringToHash(kIdleStateB);
    SpiritObject::Awake();
    releaseTimer.Stop();
    returnTimer.Stop();
}

void AnimatedSpiritObject::Start() {
    const Ref<AnimatedSpiritObject> alive(this);
    BasicAnimation::Start();
    if (!alive) return;
    Setup();
    visible = true;
    // Starting from 0 means that characters already on board are reported as an arrival by the
    // first update.
    riderCount_ = 0;
    released = false;
    if (SeeksAnchors && visualObject) {
        // The set-up added the handler already: each fader report reaches it twice.
        visualFader = visualObject->GetComponent<TimedAlphaMorpher>();
        AddVisualFadeHandler();
        visible = ZoneActivity::IsGameObjectActiveInZone(visualObject);
    }
    // Drops what an earlier Start may have subscribed, so that a second one does not double the
    // handlers.
    Unsubscribe();
    for (const Ref<AutoparentCharacter>& platform : GetComponentsInChildren<AutoparentCharacter>(false)) {
        platform->OccupantChanged += AutoparentHandler::Bind(this, &AnimatedSpiritObject::OnPlatformEvent);
        platforms_.push_back(platform);
    }
    if (EventManager* bus = GameRoot::Find<EventManager>()) {
        // The bus may still call a handler after this object is gone, so the lambdas hold a Ref
        // and test it instead of using a bare this. The handlers are kept as members because
        // RemoveListener needs the same ones again.
        const Ref<AnimatedSpiritObject> self(this);
        objectHandler_ = GameEventHandler::Handler([self](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
            if (self) self->OnCharacterObjectEvent(id, sender, args);
        });
        characterHandler_ = GameEventHandler::Handler([self](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
            if (self) self->OnCharacterEvent(id, sender, args);
        });
        bus->AddListener(objectHandler_, GameEventId::LedgeEvent);
        bus->AddListener(characterHandler_, GameEventId::CharacterLanded);
        listening_ = true;
    }
}

// Can be called repeatedly, as OnDisable and OnDestroy both do: the platform list is emptied and
// listening_ cleared, so a second call finds nothing to remove. The flag is cleared even if the
// bus has already gone.
void AnimatedSpiritObject::Unsubscribe() {
    for (const Ref<AutoparentCharacter>& platform : platforms_)
        if (platform) platform->OccupantChanged -= AutoparentHandler::Bind(this, &AnimatedSpiritObject::OnPlatformEvent);
    platforms_.clear();
    if (listening_) {
        if (EventManager* bus = GameRoot::Find<EventManager>()) {
            bus->RemoveListener(objectHandler_, GameEventId::LedgeEvent);
            bus->RemoveListener(characterHandler_, GameEventId::CharacterLanded);
        }
    }
    listening_ = false;
}

void AnimatedSpiritObject::OnDisable() {
    SpiritObject::OnDisable();
    if (SeeksAnchors && visualObject) RemoveVisualFadeHandler();
    Unsubscribe();
}

void AnimatedSpiritObject::OnDestroy() {
    Unsubscribe();
    // Every handler the set-up and the start added.
    if (visualFader)
        while (visualFader->Ended.Count() > 0) {
            // Other listeners may share the event, so the loop stops when a removal no longer
            // lowers the count. With three handlers, two of them ours, the count goes 3, 2, 1, and
            // the next attempt leaves it at 1 and ends the loop.
            const size_t before = visualFader->Ended.Count();
            RemoveVisualFadeHandler();
            if (visualFader->Ended.Count() == before) break;
        }
    SpiritObject::OnDestroy();
}

void AnimatedSpiritObject::BuildStates() {
    if (!HasLayer()) return;
    for (int hash : {idleStateHashA, idleStateHashB}) RegisterState(0, hash, std::make_unique<SpiritIdleState>(gameObject()));
}

void AnimatedSpiritObject::OnUpdate() {
    const Ref<AnimatedSpiritObject> alive(this);
    SpiritObject::OnUpdate();
    if (!alive) return;
    WatchRiders();
    if (alive) TimersStep();
}

// Counts the characters below the holder in the hierarchy. The holder itself is left out, so a
// spirit that carries such a component is not its own rider. A null holder has no riders.
int AnimatedSpiritObject::CountRiders(const Ref<GameObject>& holder) {
    if (!holder) return 0;
    int count = 0;
    for (const Ref<CharacterAnimBase>& c : holder->GetComponentsInChildren<CharacterAnimBase>(false))
        if (c && c->gameObject().get() != holder.get()) ++count;
    return count;
}

bool AnimatedSpiritObject::IsUnderSpirit(const Ref<GameObject>& object) const { return IsUnder(object, transform()); }

// Reports changes between none and some: counts of 0, 2, 1, 0 give one arrival and, at the last
// step, one departure. The new count is stored before the event is raised, so a handler that leads
// back here does not see the same change again.
void AnimatedSpiritObject::WatchRiders() {
    const int before = riderCount_;
    const int n = CountRiders(gameObject());
    riderCount_ = n;
    if (before <= 0 && n > 0) OnRidersArrived();
    else if (before > 0 && n == 0) OnRidersLeft();
}

void AnimatedSpiritObject::OnRidersArrived() { RaiseSpiritEvent(SpiritEventKind::ContentAdded, visualObject); }

void AnimatedSpiritObject::OnRidersLeft() { RaiseSpiritEvent(SpiritEventKind::ContentRemoved, visualObject); }

// released is set at once and not when the delay ends, so ShouldAttach already refuses while the
// timer runs.
void AnimatedSpiritObject::StartRelease() {
    released = true;
    releaseTimer.Start();
}

// Starts the release when a platform under this spirit reports an Attached value of 1. A release
// already under way is not restarted, so later arrivals do not lengthen the delay.
void AnimatedSpiritObject::OnPlatformEvent(AutoparentCharacter* platform, AutoparentEventArgs* args) {
    if (platform == nullptr || args == nullptr || !platform->transform()->IsChildOf(transform())) return;
    if (autoRelease && !releaseTimer.IsRunning() && args->Attached == 1) StartRelease();
}

// The ledge in the arguments decides, not the sender. Arguments of another type, or null, fail the
// cast and are ignored. The release starts after the event, whose listeners may have destroyed the
// spirit.
void AnimatedSpiritObject::OnCharacterObjectEvent(GameEventId, Ref<GameObject>, GameEventArgs* args) {
    const auto* ledge = dynamic_cast<LedgeEventArgs*>(args);
    if (ledge == nullptr || !IsUnderSpirit(ledge->Ledge)) return;
    const Ref<AnimatedSpiritObject> alive(this);
    RaiseSpiritEvent(SpiritEventKind::CharacterObjectOnSpirit);
    if (alive && autoRelease && !releaseTimer.IsRunning()) StartRelease();
}

void AnimatedSpiritObject::OnCharacterEvent(GameEventId, Ref<GameObject> sender, GameEventArgs*) {
    if (IsUnderSpirit(sender)) RaiseSpiritEvent(SpiritEventKind::CharacterOnSpirit);
}

// Example with a releaseDelay of 2 and a returnDelay of 5: a release started at time 0 detaches at
// 2; if Hide then runs at 3, the spirit attaches again at 8. Both halves depend on autoRelease, so
// autoReturn has no effect here without it.
void AnimatedSpiritObject::TimersStep() {
    if (!autoRelease) return;
    if (releaseTimer.HasElapsed(releaseDelay)) {
        releaseTimer.Stop();
        ForceDetach();
    }
    if (returnTimer.HasElapsed(returnDelay)) {
        returnTimer.Stop();
        ForceAttach();
    }
}

// released is set before the base call, so an attach check made during the detach is already
// refused.
void AnimatedSpiritObject::ForceDetach() {
    const Ref<AnimatedSpiritObject> alive(this);
    released = true;
    SpiritObject::ForceDetach();
    if (alive && hasReleasedFlag && get_Animator()) SetBool(kReleasedParameter, true);
}

// Stops both timers first, since a release still pending would detach the spirit again soon after
// it was attached. This is also what clears released and lets ShouldAttach succeed again.
void AnimatedSpiritObject::ForceAttach() {
    const Ref<AnimatedSpiritObject> alive(this);
    releaseTimer.Stop();
    returnTimer.Stop();
    SpiritObject::ForceAttach();
    if (!alive) return;
    released = false;
    RaiseSpiritEvent(SpiritEventKind::ForcedAttach);
}

bool AnimatedSpiritObject::ShouldAttach() { return SpiritObject::ShouldAttach() && !released; }

// The return timer starts only for a spirit that was released; one hidden for another reason does
// not come back through it.
void AnimatedSpiritObject::Hide() {
    const Ref<AnimatedSpiritObject> alive(this);
    SpiritObject::Hide();
    if (alive && autoReturn && released) returnTimer.Start();
}

SpiritIdleState::SpiritIdleState(Ref<GameObject> owner) : AnimStateBase(owner) {
    if (owner) Spirit = owner->GetComponent<AnimatedSpiritObject>();
}

// Back in idle, the flags that led the animator away are cleared, so that they cannot trigger the
// same transitions again. The move flags are touched only if the spirit animates its moves.
void SpiritIdleState::Enter() {
    AnimStateBase::Enter();
    if (!Spirit) return;
    if (const Ref<SpiritVariantA> a = Spirit.As<SpiritVariantA>(); a && a->animateMoves) {
        a->SetBool(AnimatedSpiritObject::kMoveForwardParameter, false);
        a->SetBool(AnimatedSpiritObject::kMoveBackwardParameter, false);
        a->SetBool(AnimatedSpiritObject::kArrivedParameter, false);
    }
    if (Spirit && Spirit->hasReleasedFlag) Spirit->SetBool(AnimatedSpiritObject::kReleasedParameter, false);
}

// ---- SpiritVariantA ----

SpiritVariantA::SpiritVariantA() = default;

void SpiritVariantA::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("wobbleEnabled", wobbleEnabled);
    r.Field("triggerObjectA", triggerObjectA);
    r.Field("triggerObjectB", triggerObjectB);
    r.Field("wobbleCurveA", wobbleCurveA);
    r.Field("wobbleCurveB", wobbleCurveB);
    r.Field("wobbleDuration", wobbleDuration);
    r.Field("wobbleAngle", wobbleAngle);
    r.Field("bobEnabled", bobEnabled);
    r.Field("bobCurve", bobCurve);
    r.Field("bobDuration", bobDuration);
    r.Field("bobHeight", bobHeight);
    r.Field("waypointsEnabled", waypointsEnabled);
    r.Field("waypoints", waypoints);
    r.Field("animateMoves", animateMoves);
    r.Field("waypointSpeed", waypointSpeed);
    r.Field("waypointArriveDistance", waypointArriveDistance);
}

void SpiritVariantA::Awake() {
    idleStateHashC = Animator::StringToHash(kIdleStateC);
    idleStateHashD = Animator::StringToHash(kIdleStateD);
    AnimatedSpiritObject::Awake();
    wobbleTimer.Stop();
    bobTimer.Stop();
}

void SpiritVariantA::Start() {
    const Ref<SpiritVariantA> alive(this);
    AnimatedSpiritObject::Start();
    if (!alive) return;
    segmentStart = Vector3::zero;
    moveDelta = Vector3::zero;
    waypointIndex = 0;
}

void SpiritVariantA::BuildStates() {
    AnimatedSpiritObject::BuildStates();
    if (!HasLayer()) return;
    for (int hash : {idleStateHashC, idleStateHashD}) RegisterState(0, hash, std::make_unique<SpiritIdleState>(gameObject()));
}

Ref<Transform> SpiritVariantA::Visual() const { return visualObject ? visualObject->transform() : Ref<Transform>(); }

// The event goes out before the move begins, and the move is dropped if a listener destroyed the
// spirit.
void SpiritVariantA::OnRidersArrived() {
    const Ref<SpiritVariantA> alive(this);
    AnimatedSpiritObject::OnRidersArrived();
    if (alive) OnForward();
}

void SpiritVariantA::OnRidersLeft() {
    const Ref<SpiritVariantA> alive(this);
    AnimatedSpiritObject::OnRidersLeft();
    if (alive) OnBackward();
}

void SpiritVariantA::SetMoveBools(bool forward, bool backward) {
    if (!get_Animator()) return;
    SetBool(kMoveBackwardParameter, backward);
    SetBool(kMoveForwardParameter, forward);
}

// waypointIndex names the lower end of the current stretch: forward heads for index + 1, backward
// for index. The stretch starts at the visual's present position and not at a waypoint, so a move
// can turn round half way. Callers must have checked the visual and the index range.
void SpiritVariantA::BeginSegment(bool forward) {
    const Ref<Transform> visual = Visual();
    segmentStart = visual->position();
    waypointTarget = waypoints[static_cast<size_t>(forward ? waypointIndex + 1 : waypointIndex)];
    moveDelta = waypointTarget ? waypointTarget->position() - segmentStart : Vector3::zero;
}

void SpiritVariantA::OnForward() {
    const int count = static_cast<int>(waypoints.size());
    if (!waypointsEnabled || count < 2 || waypointIndex >= count - 1 || !Visual()) return;
    movingForward = true;
    BeginSegment(true);
    if (!animateMoves) return;
    const Ref<SpiritVariantA> alive(this);
    RaiseSpiritEvent(SpiritEventKind::MoveForwardStarted);
    if (alive) SetMoveBools(true, false);
}

void SpiritVariantA::OnBackward() {
    const int count = static_cast<int>(waypoints.size());
    if (!waypointsEnabled || count < 2 || waypointIndex >= count || !Visual()) return;
    movingForward = false;
    BeginSegment(false);
    if (!animateMoves) return;
    const Ref<SpiritVariantA> alive(this);
    RaiseSpiritEvent(SpiritEventKind::MoveBackwardStarted);
    if (alive) SetMoveBools(false, true);
}

// Without a target MoveStep returns early, so the visual stays where it is; waypointIndex is kept
// for the next move.
void SpiritVariantA::OnStop() {
    moveDelta = Vector3::zero;
    waypointTarget = Ref<Transform>();
}

// A wobble in progress is not interrupted. The curve is kept by address, so it must outlive the
// wobble; the callers pass members of this object.
void SpiritVariantA::StartWobble(const AnimationCurve& curve) {
    if (!wobbleEnabled || wobbleTimer.IsRunning()) return;
    currentWobbleCurve = &curve;
    wobbleTimer.Start();
}

void SpiritVariantA::OnActionA() { StartWobble(wobbleCurveA); }

void SpiritVariantA::OnActionB() { StartWobble(wobbleCurveB); }

void SpiritVariantA::OnActionC() {
    if (!bobEnabled || bobTimer.IsRunning() || !Visual()) return;
    bobTimer.Start();
    // The bob is measured from this height, which MoveStep shifts along if the visual travels
    // meanwhile.
    bobBaseHeight = Visual()->localPosition().y;
}

// A ledge event of Kind 0 on one of the two trigger objects starts the matching wobble; if both
// name the same object, the first wins. The base handling follows in either case and may start the
// release.
void SpiritVariantA::OnCharacterObjectEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    const Ref<SpiritVariantA> alive(this);
    if (const auto* ledge = dynamic_cast<LedgeEventArgs*>(args); ledge != nullptr && ledge->Kind == 0 && ledge->Ledge) {
        if (triggerObjectA && ledge->Ledge.get() == triggerObjectA->gameObject().get()) OnActionA();
        else if (triggerObjectB && ledge->Ledge.get() == triggerObjectB->gameObject().get()) OnActionB();
    }
    if (alive) AnimatedSpiritObject::OnCharacterObjectEvent(id, sender, args);
}

void SpiritVariantA::OnCharacterEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    const Ref<SpiritVariantA> alive(this);
    if (IsUnderSpirit(sender)) OnActionC();
    if (alive) AnimatedSpiritObject::OnCharacterEvent(id, sender, args);
}

// The order matters: counting riders in the base update can start or turn a move, MoveStep then
// shifts bobBaseHeight, and BobStep comes last because it writes the final local height from it.
void SpiritVariantA::OnUpdate() {
    const Ref<SpiritVariantA> alive(this);
    AnimatedSpiritObject::OnUpdate();
    if (!alive) return;
    MoveStep();
    if (!alive) return;
    WobbleStep();
    BobStep();
}

namespace {
// Whether p lies between a and b in the x-y plane (a point at either end counts).
bool BetweenXY(const Vector3& p, const Vector3& a, const Vector3& b) {
    const auto near = [&](const Vector3& e) { return std::fabs(p.x - e.x) < 1e-5f && std::fabs(p.y - e.y) < 1e-5f; };
    if (near(a) || near(b)) return true;
    // The dot product of the vectors from p to both ends is negative while p lies between them.
    // With a at x = 0 and b at x = 4 on one line, p at 1 gives -1 * 3 = -3, and p at 5 gives -5 *
    // -1 = 5, so it has passed the end.
    const float dot = (a.x - p.x) * (b.x - p.x) + (a.y - p.y) * (b.y - p.y);
    return dot < 0.0f;
}
}  // namespace

void SpiritVariantA::MoveStep() {
    const Ref<Transform> visual = Visual();
    if (!IsMoving() || !waypointTarget || !visual) return;
    const int count = static_cast<int>(waypoints.size());
    bool passed = false;
    // A bob lifts the visual off the straight path and would spoil this test, so while it runs
    // only the distance to the target counts.
    if (!bobTimer.IsRunning()) passed = !BetweenXY(visual->position(), segmentStart, waypointTarget->position());
    const bool arrived = Vector3::Distance(visual->position(), waypointTarget->position()) < waypointArriveDistance;
    if (passed || arrived) {
        if (passed) visual->set_position(waypointTarget->position());
        bool more = false;
        if (movingForward) {
            // With 3 waypoints, forward from index 0: reaching waypoint 1 gives 3 != 2, so the
            // index becomes 1 and waypoint 2 is next; there 3 != 3 fails and the move ends. The
            // index stays at count - 2 at most, so that a backward move from the end heads for
            // waypoint 1 first.
            more = count != waypointIndex + 2;
            if (waypointIndex < count - 2) ++waypointIndex;
        } else {
            more = waypointIndex != 0;
            if (waypointIndex > 0) --waypointIndex;
        }
        if (more) {
            BeginSegment(movingForward);
            return;
        }
        moveDelta = Vector3::zero;
        // An arrival by distance stops a little short, so the visual is put exactly on the last
        // waypoint.
        visual->set_position(waypointTarget->position());
        if (!animateMoves) return;
        const Ref<SpiritVariantA> alive(this);
        RaiseSpiritEvent(SpiritEventKind::MoveFinished);
        if (!alive || !get_Animator()) return;
        SetMoveBools(false, false);
        SetBool(kArrivedParameter, true);
        return;
    }
    // The speed is the same on long and short stretches: a waypointSpeed of 2 and a frame of 0.02
    // seconds move the visual by 0.04.
    const Vector3 step = moveDelta.normalized() * waypointSpeed * Time::deltaTime();
    visual->set_position(visual->position() + step);
    bobBaseHeight += step.y;
}

void SpiritVariantA::WobbleStep() {
    const Ref<Transform> visual = Visual();
    if (!wobbleEnabled || !wobbleTimer.IsRunning() || !visual) return;
    if (wobbleTimer.HasElapsed(wobbleDuration)) {
        visual->set_rotation(Quaternion::identity);
        wobbleTimer.Stop();
        return;
    }
    // The curve is read at the elapsed share of the duration, from 0 to 1, and scales the angle
    // about z: a value of 0.5 with a wobbleAngle of 10 gives 5.
    const float value = currentWobbleCurve != nullptr ? currentWobbleCurve->Evaluate(wobbleTimer.get_Elapsed() / wobbleDuration) : 0.0f;
    visual->set_eulerAngles(Vector3(0.0f, 0.0f, value * wobbleAngle));
}

void SpiritVariantA::BobStep() {
    const Ref<Transform> visual = Visual();
    if (!bobEnabled || !bobTimer.IsRunning() || !visual) return;
    Vector3 local = visual->localPosition();
    // The end sets the base height exactly, so no remainder of the last curve value stays behind.
    // Until then a base of 1.0, a curve value of 0.5 and a bobHeight of 0.2 give 1.1.
    if (bobTimer.HasElapsed(bobDuration)) {
        local.y = bobBaseHeight;
        bobTimer.Stop();
    } else {
        local.y = bobBaseHeight + bobCurve.Evaluate(bobTimer.get_Elapsed() / bobDuration) * bobHeight;
    }
    visual->set_localPosition(local);
}

// ---- SpiritVariantB ----

SpiritVariantB::SpiritVariantB()
    : restHashA(Animator::StringToHash(kRestStateA)),
      restHashB(Animator::StringToHash(kRestStateB)),
      switchHashA(Animator::StringToHash(kSwitchStateA)),
      switchHashB(Animator::StringToHash(kSwitchStateB)) {}

void SpiritVariantB::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("sideAHolder", sideAHolder);
    r.Field("sideBHolder", sideBHolder);
    r.Field("switchDuration", switchDuration);
    r.Field("keepSide", keepSide);
}

void SpiritVariantB::Start() {
    const Ref<SpiritVariantB> alive(this);
    AnimatedSpiritObject::Start();
    if (!alive) return;
    switchOwner = 0;
    SetDirection(true);
    // False stands for resting toward side A and true for side B; ArrivedOnA and ArrivedOnB read
    // it to see whether a switch is needed.
    settledSide = false;
    switchTimer.Stop();
}

// Leaves out the base method on purpose of its own states: the layer gets rest and switch states
// here in place of the idle ones.
void SpiritVariantB::BuildStates() {
    if (!HasLayer()) return;
    for (int hash : {restHashA, restHashB}) RegisterState(0, hash, std::make_unique<SpiritRestState>(gameObject()));
    for (int hash : {switchHashA, switchHashB}) RegisterState(0, hash, std::make_unique<SpiritSwitchState>(gameObject()));
}

// Side A is handled completely before side B is counted. When a rider steps from A to B within one
// frame, LeftA still sees the old count of B, and ArrivedOnB then decides on the switch.
void SpiritVariantB::WatchRiders() {
    const Ref<SpiritVariantB> alive(this);
    // One side: its count, and its arrival or departure told and answered.
    const auto watch = [&](const Ref<GameObject>& holder, int& stored, void (SpiritVariantB::*arrived)(), void (SpiritVariantB::*left)()) {
        const int n = CountRiders(holder);
        const int before = stored;
        stored = n;
        if (before <= 0 && n > 0) {
            RaiseSpiritEvent(SpiritEventKind::ContentAdded, holder);
            if (alive) (this->*arrived)();
        } else if (before > 0 && n == 0) {
            RaiseSpiritEvent(SpiritEventKind::ContentRemoved, holder);
            if (alive) (this->*left)();
        }
    };
    watch(sideAHolder, ridersOnA, &SpiritVariantB::ArrivedOnA, &SpiritVariantB::LeftA);
    if (!alive) return;
    watch(sideBHolder, ridersOnB, &SpiritVariantB::ArrivedOnB, &SpiritVariantB::LeftB);
    if (alive) riderCount_ = ridersOnA + ridersOnB;
}

// At rest this starts a switch if the spirit lies toward B. During a switch only the side that
// started it may steer: forward if the target is A already, backward if it is B. The three methods
// below follow the same scheme.
void SpiritVariantB::ArrivedOnA() {
    if (!switching) {
        if (settledSide) StartSwitch(1, true);
    } else if (switchOwner == 1) {
        SetDirection(targetSide);
    }
}

void SpiritVariantB::ArrivedOnB() {
    if (!switching) {
        if (!settledSide) StartSwitch(2, false);
    } else if (switchOwner == 2) {
        SetDirection(!targetSide);
    }
}

// At rest the departure starts a switch toward B if someone stands there or keepSide is 1. During
// a switch that A started, the motion is steered toward B.
void SpiritVariantB::LeftA() {
    if (!switching) {
        if (ridersOnB >= 1 || keepSide == 1) StartSwitch(1, false);
    } else if (switchOwner == 1) {
        SetDirection(!targetSide);
    }
}

void SpiritVariantB::LeftB() {
    if (!switching) {
        if (ridersOnA >= 1 || keepSide == 2) StartSwitch(2, true);
    } else if (switchOwner == 2) {
        SetDirection(targetSide);
    }
}

void SpiritVariantB::StartSwitch(int owner, bool side) {
    switchOwner = owner;
    if (get_Animator()) {
        SetBool(kSideAParameter, side);
        SetBool(kSideBParameter, !side);
    }
    targetSide = side;
    // Set before the timer starts, so SetDirection has no running time of the new switch to
    // mirror.
    SetDirection(true);
    switchTimer.Start();
    // A switch state takes over on the animator's next step; until then it counts as running.
    switching = true;
    RaiseSpiritEvent(SpiritEventKind::MoveForwardStarted);
}

void SpiritVariantB::SetDirection(bool d) {
    const float p = switchTimer.IsRunning() && switchDuration > 0.0f ? switchTimer.get_Elapsed() / switchDuration : 0.0f;
    // Turning round mirrors the elapsed time so that the pose does not jump. With a duration of 2
    // and 0.5 elapsed, p is 0.25 and the timer restarts at 1.5; played backward, 1 - 0.75 is again
    // 0.25, and 0.5 remains for the way back.
    if (d != direction && p > 0.0f) switchTimer.StartElapsed(switchDuration * (1.0f - p));
    direction = d;
    if (get_Animator()) SetBool(kDirectionParameter, d);
}

// Played backward the animation time falls from 1 to 0, so the first half of the way is the part
// above 0.5.
bool SpiritVariantB::IsBeforeMiddle() const {
    const float t = GetNormalizedTimeLoop();
    return direction ? t < 0.5f : t > 0.5f;
}

SpiritRestState::SpiritRestState(Ref<GameObject> owner) : AnimStateBase(owner) {
    if (owner) Spirit = owner->GetComponent<SpiritVariantB>();
}

void SpiritRestState::EnterComplete() {
    AnimStateBase::EnterComplete();
    if (!Spirit) return;
    Spirit->SetBool(SpiritVariantB::kSideAParameter, false);
    Spirit->SetBool(SpiritVariantB::kSideBParameter, false);
    // Must run before switching is cleared. Toward A and played forward gives true != true, so
    // false, side A; turned back on the way it gives false != true, so true, side B. Entering rest
    // without a switch keeps the stored side.
    if (Spirit->switching) Spirit->settledSide = Spirit->direction != Spirit->targetSide;
    Spirit->switching = false;
    Spirit->switchOwner = 0;
    // Raised last, so that listeners find the side, owner and switching flag already settled.
    Spirit->RaiseSpiritEvent(SpiritEventKind::MoveFinished);
}

SpiritSwitchState::SpiritSwitchState(Ref<GameObject> owner) : AnimStateBase(owner) {
    if (owner) Spirit = owner->GetComponent<SpiritVariantB>();
}

void SpiritSwitchState::Enter() {
    AnimStateBase::Enter();
    if (!Spirit) return;
    // The side flags were the request for this switch; now that the state has been entered they
    // are cleared, so they cannot call it up again.
    Spirit->SetBool(SpiritVariantB::kSideAParameter, false);
    Spirit->SetBool(SpiritVariantB::kSideBParameter, false);
    Spirit->switching = true;
}

void SpiritSwitchState::EnterComplete() {
    AnimStateBase::EnterComplete();
    // With the speed at 0 the animator does not advance by itself; EnsureEntered sets the pose
    // from the switch timer instead, which makes turning round possible. ExitBegin must restore
    // the speed, or later states would stand still.
    if (Spirit) Spirit->SetAnimatorSpeed(0.0f);
}

bool SpiritSwitchState::EnsureEntered() {
    if (!AnimStateBase::EnsureEntered() || !Spirit) return false;
    if (InTransition || !Spirit->switching) return true;
    GameTimer& timer = Spirit->get_SwitchTimer();
    const float duration = Spirit->switchDuration;
    // A stopped timer or a duration of 0 counts as finished, so the end pose is held: 1 when going
    // forward, 0 when going backward.
    const float p = timer.IsRunning() && duration > 0.0f ? std::min(1.0f, timer.get_Elapsed() / duration) : 1.0f;
    Spirit->Play(Spirit->direction ? p : 1.0f - p);
    if (timer.HasElapsed(duration)) timer.Stop();
    return true;
}

void SpiritSwitchState::ExitBegin() {
    AnimStateBase::ExitBegin();
    if (Spirit) Spirit->SetAnimatorSpeed(1.0f);
}

}  // namespace game
