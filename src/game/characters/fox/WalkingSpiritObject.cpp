/*
 * Moves and animates a spirit that walks with a motor and leans toward the fox. Each OnUpdate runs
 * the spirit's base update, looks for the fox's anchor until one is linked, advances the
 * animation, and then drives the reach floats of whichever attach points are in range. Walking
 * states add to PendingMove through WalkStep, and PushLocomotion hands the sum to the motor.
 * AttachedAtA remembers which point reached last, and get_Position answers from it.
 */
#include "game/characters/fox/WalkingSpiritObject.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/level/spirits/SpiritAnchor.h"

namespace game {

using WS = WalkingSpiritObject;

const std::array<const char*, WS::kHashCount>& WS::StateNames() {
    static const std::array<const char*, kHashCount> names = {"SpiritBow",   "SpiritWave",  "Locomotion", "SpiritWalk",
                                                              "SpiritTrot",  "SpiritStop",  "SpiritLookA", "SpiritLookB",
                                                              "SpiritLookC", "SpiritRest"};
    return names;
}

// The index is the place in StateNames, so reordering the names changes which state each row of
// BuildStates means.
int WS::SpiritHash(int index) { return NamedStateHash<&WS::StateNames>(index); }

void WS::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("WalkSpeedScale", WalkSpeedScale);
    r.Field("ReachRate", ReachRate);
    r.Field("AttachPointA", AttachPointA);
    r.Field("AttachPointB", AttachPointB);
    r.Field("ReachRangeA", ReachRangeA);
    r.Field("ReachInnerA", ReachInnerA);
    r.Field("ReachRangeB", ReachRangeB);
    r.Field("ReachInnerB", ReachInnerB);
    r.Field("ReachCurve", ReachCurve);
}

void WS::Awake() {
    SpiritObject::Awake();
    SpiritMotor = GetComponent<CharacterMotor>();
}

void WS::Start() {
    const Ref<WS> alive(this);
    SpiritObject::Start();
    // Clearing the mark lets UpdateRelease run the base check again after a restart.
    if (alive) ReleaseChecked = false;
}

void WS::LinkToFoxAnchor() {
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    if (!fox) return;
    // Stored before the owner state is looked at. Once an anchor is found OnUpdate does not call
    // this again, even when the spirit was removed as an occupant below; with no fox or no anchor
    // the field stays empty and the next frame tries again.
    LinkedAnchor = fox->GetComponentInChildren<SpiritAnchor>();
    if (!LinkedAnchor) return;
    const Ref<SpiritObject> self(this);
    if (LinkedAnchor->GetOwnerState()) {
        LinkedAnchor->RemoveOccupant(self);
        return;
    }
    // The anchor gets both records of this spirit, the attached one and the occupant entry.
    LinkedAnchor->set_AttachedSpirit(self);
    LinkedAnchor->AddOccupant(self);
}

void WS::OnUpdate() {
    const Ref<WS> alive(this);
    SpiritObject::OnUpdate();
    if (!alive) return;
    if (!SeeksAnchors && !LinkedAnchor) LinkToFoxAnchor();
    if (!alive) return;
    BasicAnimation::Update();
    // The reach needs a free spirit and an animator, since its results go into animator floats.
    if (!alive || !get_IsFree() || !get_Animator()) return;
    const Ref<SpiritObject> self(this);
    if (SpiritAnchorMath::CanReachAnchor(self, LinkedAnchor, AttachPointA, ReachRangeA)) {
        AttachedAtA = true;
        SpiritAnchorMath::ComputeAttachPose(LinkedAnchor, AttachPointA, ReachCurve, *this, kReachAX, kReachAY, AttachRadius, ReachInnerA,
                                            ReachRangeA, ReachRate, 1.0f, 1.0f);
    }
    // Tested independently of point A. When both are in reach both float pairs are driven, and
    // AttachedAtA ends false because B is handled last. When neither is, the flag keeps its last
    // value.
    if (SpiritAnchorMath::CanReachAnchor(self, LinkedAnchor, AttachPointB, ReachRangeB)) {
        AttachedAtA = false;
        SpiritAnchorMath::ComputeAttachPose(LinkedAnchor, AttachPointB, ReachCurve, *this, kReachBX, kReachBY, AttachRadius, ReachInnerB,
                                            ReachRangeB, ReachRate, 1.0f, 1.0f);
    }
}

void WS::PushLocomotion() {
    SpiritObject::PushLocomotion();
    // Walking spirits carry a motor; one placed without stands still.
    if (SpiritMotor) SpiritMotor->AddMove(PendingMove);
}

void WS::UpdateRelease() {
    // The mark is set after the first call, so later calls skip the base check until Start clears
    // it.
    if (!ReleaseChecked) SpiritObject::UpdateRelease();
    ReleaseChecked = true;
}

Vector3 WS::get_Position() const {
    if (!AttachPointA && !AttachPointB) return SpiritObject::get_Position();
    // With only one point assigned the chosen one may be empty; the spirit's own position then
    // stands in.
    const Ref<Transform> point = AttachedAtA ? AttachPointA : AttachPointB;
    return point ? point->position() : SpiritObject::get_Position();
}

void WS::DrawGizmos() {
    SpiritObject::DrawGizmos();
    SpiritAnchorMath::DrawRanges(AttachPointA, ReachInnerA, ReachRangeA);
    SpiritAnchorMath::DrawRanges(AttachPointB, ReachInnerB, ReachRangeB);
}

void WS::WalkStep() {
    if (!get_Animator()) return;
    // Speed times scale times frame time: a float of 1.5, a scale of 2 and a frame of 0.02 s add
    // 0.06 along x. It adds to the pending move, so moves from AddPendingMove in the same frame
    // are kept.
    PendingMove += Vector3(GetFloat(kWalkSpeedParameter) * WalkSpeedScale, 0, 0) * Time::deltaTime();
}

void WS::BuildStates() {
    using Bools = std::array<const char*, 2>;
    // Binds a row's bools and walk options into the factory that the table stores. State 2 lowers
    // both walk bools and does not walk, while state 5 walks only outside a transition.
    const auto spirit = [](Bools bools, bool walk, bool unlessBlending) { return MakeStateWith<StateSpirit>(bools, walk, unlessBlending); };
    // Layer 3's three only with the fourth layer.
    const StateRow rows[] = {
        {0, SpiritHash(0), spirit({kActionP, nullptr}, false, false)}, {0, SpiritHash(1), spirit({kActionQ, nullptr}, false, false)},
        {0, SpiritHash(2), spirit({kWalkR, kWalkS}, false, false)},     {0, SpiritHash(3), spirit({kWalkS, nullptr}, true, false)},
        {0, SpiritHash(4), spirit({kWalkR, nullptr}, true, false)},     {0, SpiritHash(5), spirit({kWalkR, nullptr}, true, true)},
        {0, SpiritHash(9), spirit({nullptr, nullptr}, false, false)},   {3, SpiritHash(6), MakeState<WalkingSpiritState>},
        {3, SpiritHash(7), MakeState<WalkingSpiritState>},              {3, SpiritHash(8), MakeState<WalkingSpiritState>},
    };
    RegisterStates(rows);
}

WalkingSpiritState::WalkingSpiritState(Ref<GameObject> owner) : AnimStateBase(owner) {
    if (owner) Spirit = owner->GetComponent<WalkingSpiritObject>();
}

WS::StateSpirit::StateSpirit(Ref<GameObject> owner, std::array<const char*, 2> bools, bool walk, bool unlessBlending)
    : WalkingSpiritState(std::move(owner)), bools_(bools), walk_(walk), unlessBlending_(unlessBlending) {}

void WS::StateSpirit::Enter() {
    WalkingSpiritState::Enter();
    for (const char* name : bools_)
        if (name != nullptr && Spirit) Spirit->SetBool(name, false);
}

bool WS::StateSpirit::EnsureEntered() {
    // A state that the base does not yet count as entered takes no step, so the walk starts only
    // once entry is complete.
    if (!WalkingSpiritState::EnsureEntered() || !Spirit) return false;
    if (walk_ && !(unlessBlending_ && InTransition)) Spirit->WalkStep();
    return true;
}

}  // namespace game
