#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/CompanionHelpStates.h"

#include <cmath>

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

void CompanionAI::Suspend(bool value, bool lock) {
    wasInControlAtSuspend_ = get_IsActive();
    suspended_ = value;
    const Ref<CompanionAI> alive(this);
    if (EventManager* bus = GameRoot::get_HasInstance() ? EventManager::Get() : nullptr)
        bus->Dispatch(static_cast<GameEventId>(80), gameObject(), nullptr);
    // A listener may have destroyed the AI.
    if (!alive) return;
    ChangeState(kLockedState);
    SetStateLocked(lock);
}

namespace {

// While current, the state machine refuses changes: the AI stays parked until it is resumed.
class CompanionLockedState : public AIState {
public:
    using AIState::AIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (AI) AI->SetStateLocked(true);
    }
    void Exit() override {
        AIState::Exit();
        if (AI) AI->SetStateLocked(false);
    }
};

}  // namespace

void CompanionAI::Awake() {
    BaseAI::Awake();
    BuildStates();
}

void CompanionAI::BuildStates() {
    for (int id = 0; id < kStateCount; ++id) {
        if (id == kLockedState) AddState(id, std::make_unique<CompanionLockedState>(id, gameObject()));
        else if (id == kWaitState) AddState(id, std::make_unique<CompanionWaitState>(id, gameObject()));
        else AddState(id, std::make_unique<AIState>(id, gameObject()));
    }
    ChangeState(kFreeState);
}

std::vector<std::string> CompanionAI::GetStateNames() const {
    return {"Free", "AnimatedWait", "Locked", "OverriddenMotor", "State4", "SideOffset", "Wait", "Follow", "State8"};
}

void CompanionAI::ForceState(int value) {
    const Ref<CharacterAnimBase> character = GetComponent<CharacterAnimBase>();
    if (!character || character->get_IsMotorOverridden()) return;
    animatedWaitValue_ = value;
    StopMoving();
    ChangeState(kAnimatedWaitState);
    SetStateLocked(true);
}

void CompanionAI::ResumeDefaultState() {
    const Ref<CharacterAnimBase> character = GetComponent<CharacterAnimBase>();
    if (!character) return;
    SetStateLocked(false);
    ChangeState(character->get_IsMotorOverridden() ? kOverriddenMotorState : kFreeState);
}

void CompanionAI::SetModeAndEnterState5(bool positiveSide) {
    sideFlag_ = positiveSide;
    ChangeState(kSideOffsetState);
    if (IsInState(kSideOffsetState)) MoveTo(false, GetSideOffsetPoint());
}

Vector3 CompanionAI::GetSideOffsetPoint() const {
    // Until the follow states name a leader, the other playable character leads.
    const Ref<GameObject> leader = LeaderObject ? LeaderObject : CharacterLookup::GetOtherCharacter(gameObject());
    if (!leader) return transform()->position();
    Vector3 point = leader->transform()->position();
    point.x += sideFlag_ ? sideDistance : -sideDistance;
    return point;
}

void CompanionAI::SetPositionTolerance(float value) {
    const Ref<CharacterAnimBase> character = GetComponent<CharacterAnimBase>();
    if (character && character->get_IsMotorOverridden()) overriddenTolerance = value;
    else referenceTolerance = value;
}

void CompanionAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("maxClimbHeight", maxClimbHeight);
    r.Field("referenceTolerance", referenceTolerance);
    r.Field("sideDistance", sideDistance);
    r.Field("overriddenTolerance", overriddenTolerance);
    r.Field("toleranceB", toleranceB);
}

bool CompanionAI::ShouldFollow() {
    if (forceFollow_) return true;
    if (IsInState(kWaitState)) return false;
    return IsInState(kFollowState);
}

Ref<CharacterAnimBase> CompanionAI::get_OtherCharacter() const {
    return LeaderObject ? LeaderObject->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
}

void CompanionAI::StoreReferencePosition() {
    const Vector3 p = transform()->position();
    referenceX_ = p.x;
    referenceY_ = p.y;
}

bool CompanionAI::IsPastReferencePosition() const { return transform()->position().x > referenceX_; }

bool CompanionAI::HasLeftReferencePosition() const {
    if (const Ref<CharacterAnimBase> c = GetComponent<CharacterAnimBase>()) {
        const Ref<AutoparentCharacter> platform = c->get_CurrentPlatform();
        if (platform && platform->PlatformVelocity().sqrMagnitude() > kPlatformMoveSpeed * kPlatformMoveSpeed) return true;
    }
    return std::fabs(transform()->position().x - referenceX_) > referenceTolerance;
}

}  // namespace game
