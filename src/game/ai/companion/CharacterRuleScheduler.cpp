/*
 * Decides which idle action a character may play and watches the chosen rule while the action
 * runs. A rule is a chain of tests on the character, its companion AI, the other character, the
 * wind and the physics scene. A pick gathers the indices of the rules that hold, draws one by
 * weight, applies its side effects on the two companions and remembers the index, which later
 * updates use for the wind limit. Nothing here starts the timer or plays the pick by itself: the
 * owner calls ScheduleNext, asks IsDue and passes on the answered action number. The own
 * components and the other character are found lazily, so both may appear after the scheduler.
 */
#include "game/ai/companion/CharacterRuleScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlVariantAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/level/wind/WindManager.h"

namespace game {

namespace {

// A null controller counts as not being the variant, because a dynamic_cast of a null pointer
// yields null.
bool IsVariant(CharacterAnimBase* c) { return dynamic_cast<GirlVariantAnimController*>(c) != nullptr; }

// The animator is tested first, so the float is not read from a controller without one; such a
// character is simply not ready.
bool AnimatorFloatReady(CharacterAnimBase* c) {
    return c->get_Animator() && c->GetFloat(CharacterRuleScheduler::kRuleFloatParameter) >= 0.1f;
}

bool OnPlatform(CharacterAnimBase* c) { return bool(c->get_CurrentPlatform()); }

// A character without a motor answers null, so it matches another one that stands on no body in
// the same-body test.
Ref<Transform> AttachedBody(CharacterAnimBase* c) {
    const Ref<CharacterMotor> motor = c->get_Motor();
    return motor ? motor->GetAttachedBody() : Ref<Transform>();
}

// The physics queries of the rules all go through this mask, so they hit what the own character
// collides with; without a motor they use the default raycast layers.
int MaskOf(CharacterAnimBase* c) {
    const Ref<CharacterMotor> motor = c->get_Motor();
    return motor ? motor->get_CollisionMask() : Physics::DefaultRaycastLayers;
}

bool AnyCharacterActive() {
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    return manager && manager->GetActiveCharacter();
}

// Zero counts as positive, so the result is never 0 and two facings can be compared for equality.
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// The tests that read the other character, in their order.
bool OtherHolds(const CharacterRule& rule, CharacterAnimBase* own, CompanionAI* ownCompanion, CharacterAnimBase* other,
                CompanionAI* otherCompanion) {
    // A rule that involves the other character cannot hold until that character and its companion
    // AI are both known; everything below relies on the two pointers.
    if (other == nullptr || otherCompanion == nullptr) return false;
    if (!other->gameObject()->activeInHierarchy()) return false;
    if (!other->IsLocomotionFree() || other->IsPlayingRuleAction()) return false;
    // The member the player's adapter and the AIs answer true: whether the player or its AI
    // drives the other character, its companion must be following.
    IPlayableCharacter* source = other->get_InputProvider();
    if (source != nullptr && source->SuppressesDirectionEvents() && !otherCompanion->IsInState(0)) return false;
    if ((ownCompanion != nullptr && ownCompanion->HasHints()) || otherCompanion->HasHints()) return false;
    // Mode 1 also passes when both characters are the variant. With one variant present the left
    // side is true: mode 1 gives true != true and goes on, mode 0 gives true != false and rejects.
    if (rule.variantMode != 2 && (IsVariant(own) || IsVariant(other)) != (rule.variantMode == 1)) return false;

    const Vector3 a = own->transform()->position();
    const Vector3 b = other->transform()->position();
    const Vector3 d = b - a;
    if (rule.distanceMode == 0 || rule.distanceMode == 1) {
        const float v = std::fabs(rule.distanceMode == 0 ? d.x : d.y);
        // Both limits are inclusive and the side does not matter: with a range of 0 to 2, an x
        // offset of -1.5 counts as 1.5 and passes, 2.5 is rejected.
        if (v > rule.maxDistance || v < rule.minDistance) return false;
    } else if (rule.distanceMode == 2) {
        // Squares are compared to spare the root, and z is left out. With a maximum of 2, an
        // offset of (1, 1.5) gives 3.25 against 4 and passes, while (2, 1) gives 5 and is
        // rejected.
        const float sq = d.x * d.x + d.y * d.y;
        if (sq > rule.maxDistance * rule.maxDistance || sq < rule.minDistance * rule.minDistance) return false;
    }
    const float h = d.y;
    // The minimum is compared with the signed difference, so a positive one asks for the other
    // character to be higher; the maximum below looks at the magnitude only.
    if (rule.minHeightDifference != 0.0f && h < rule.minHeightDifference) return false;
    if (rule.maxHeightDifference != 0.0f && std::fabs(h) > rule.maxHeightDifference) return false;
    if (rule.facingMode != 2) {
        // Facing is answered by the own companion AI even while the player has control, so a rule
        // with a facing mode other than 2 fails for a character without that component.
        if (ownCompanion == nullptr || ownCompanion->IsFacingLeader() != (rule.facingMode == 1)) return false;
        if (rule.facingMode == 1 && Sign(own->GetFacing().x) == Sign(other->GetFacing().x)) return false;
    }
    if (rule.otherNotOnFacingSide && otherCompanion->IsOnLeaderFacingSide()) return false;
    if (rule.otherOnFacingSide && !otherCompanion->IsOnLeaderFacingSide()) return false;
    if (rule.requiresLineOfSight) {
        const Vector3 from = own->GetMotorPosition();
        const Vector3 to = other->GetMotorPosition();
        const float length = Vector3::Distance(from, to);
        // The ray ends at the other motor position, so things behind it do not block. When the two
        // positions coincide the length is 0 and the cast is skipped, which also avoids a division
        // by zero.
        if (length > 0.0f && Physics::Raycast(from, (to - from) / length, length, MaskOf(own))) return false;
    }
    if (rule.requiresSameBody && AttachedBody(own) != AttachedBody(other)) return false;
    if (rule.groundCheck > 0.0f) {
        const Ref<CharacterMotor> motor = own->get_Motor();
        // With a motor the ray is as long as the capsule is high; the rule's own value is used as
        // the length only when there is no motor.
        const float length = motor ? motor->GetCapsuleHeight() : rule.groundCheck;
        if (!Physics::Raycast(own->GetMotorPosition(), Vector3::down, length, MaskOf(own))) return false;
    }
    return true;
}

Vector3 ProbePoint(const CharacterRule& rule, CharacterAnimBase* own) {
    switch (rule.clearanceProbeMode) {
        case 0: return own->GetMotorPosition();
        case 1: return own->transform()->position();
        case 2: {
            const Ref<CharacterMotor> motor = own->get_Motor();
            // Without a motor the raise is 0, which gives the same point as mode 1.
            return own->transform()->position() + Vector3::up * (motor ? motor->GetCapsuleHalfHeight() : 0.0f);
        }
        default: return Vector3::zero;
    }
}

}  // namespace

// ---- CharacterRule ---------------------------------------------------------------------

int CharacterRule::GetWeight(int bonusNoVariant, int bonusVariant) const {
    // With a weight of 5 and bonuses of 5 and 8, a rule about the other character weighs 10 in
    // variant mode 0, 13 in mode 1 and 5 in any other mode.
    if (!involvesOther) return weight;
    return weight + (variantMode == 0 ? bonusNoVariant : variantMode == 1 ? bonusVariant : 0);
}

// Only the strength of the wind counts, not its direction, and a value equal to a limit is
// accepted: with a minimum of 0.2, a wind of -0.3 passes and 0.1 is rejected.
bool CharacterRule::WindRejects(float wind) const {
    const float w = std::fabs(wind);
    return (minWind > 0.0f && w < minWind) || (maxWind < 1.0f && w > maxWind);
}

// Each test can only reject, and the first one that does ends the evaluation. The tests on the
// other character run first, so the later ones are reached only by rules whose pair already fits.
bool CharacterRule::Evaluate(CharacterAnimBase* own, CompanionAI* ownCompanion, CharacterAnimBase* other,
                             CompanionAI* otherCompanion) const {
    if (own == nullptr) return false;
    if (involvesOther && !OtherHolds(*this, own, ownCompanion, other, otherCompanion)) return false;
    if (own->HasCurrentTraversal() != requiresTraversal) return false;
    if (requiresFacingRight && !own->IsFacingRight()) return false;
    if (WindRejects(WindManager::get_GlobalWindScalar())) return false;
    // A character without a companion AI counts as controlled by the player.
    if (requiresPlayerControl && ownCompanion != nullptr && ownCompanion->get_IsActive()) return false;
    if (requiresNoPlatform && (OnPlatform(own) || (involvesOther && other != nullptr && OnPlatform(other)))) return false;
    if (clearanceRadius > 0.0f && Physics::CheckSphere(ProbePoint(*this, own), clearanceRadius, MaskOf(own))) return false;
    if (maxSlope > 0.0f) {
        const Ref<CharacterMotor> motor = own->get_Motor();
        // Without a motor there is no slope to measure and the test passes.
        if (motor && motor->GetGroundSlopeAngle() > maxSlope) return false;
    }
    if (requiresAnimatorFloat) {
        if (!AnimatorFloatReady(own)) return false;
        if (involvesOther && (other == nullptr || !AnimatorFloatReady(other))) return false;
    }
    return true;
}

void CharacterRule::Reflect(Reflector& r) {
    r.Field("actionId", actionId);
    r.Field("weight", weight);
    r.Field("requiresPlayerControl", requiresPlayerControl);
    r.Field("requiresNoPlatform", requiresNoPlatform);
    r.Field("requestsCompanion", requestsCompanion);
    r.Field("involvesOther", involvesOther);
    r.Field("requiresFacingRight", requiresFacingRight);
    r.Field("suspendsOtherCompanion", suspendsOtherCompanion);
    r.Field("maxDistance", maxDistance);
    r.Field("minDistance", minDistance);
    r.Field("distanceMode", distanceMode);
    r.Field("maxHeightDifference", maxHeightDifference);
    r.Field("otherNotOnFacingSide", otherNotOnFacingSide);
    r.Field("otherOnFacingSide", otherOnFacingSide);
    r.Field("requiresLineOfSight", requiresLineOfSight);
    r.Field("minHeightDifference", minHeightDifference);
    r.Field("variantMode", variantMode);
    r.Field("facingMode", facingMode);
    r.Field("minWind", minWind);
    r.Field("maxWind", maxWind);
    r.Field("requiresAnimatorFloat", requiresAnimatorFloat);
    r.Field("requiresSameBody", requiresSameBody);
    r.Field("groundCheck", groundCheck);
    r.Field("clearanceRadius", clearanceRadius);
    r.Field("maxSlope", maxSlope);
    r.Field("requiresTraversal", requiresTraversal);
    r.Field("clearanceProbeMode", clearanceProbeMode);
}

// ---- CharacterRuleScheduler --------------------------------------------------------------

void CharacterRuleScheduler::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("otherCharacterIndex", otherCharacterIndex);
    r.Field("interval", interval);
    r.Field("spread", spread);
    r.Field("bonusWeightNoVariant", bonusWeightNoVariant);
    r.Field("bonusWeightVariant", bonusWeightVariant);
    r.Field("rules", rules);
}

void CharacterRuleScheduler::Awake() {
    FindOwn();
    // The candidates can never outnumber the rules, so picks need no further allocation as long as
    // no rules are added later.
    candidates_.reserve(rules.size());
}

// The controller may be added after the scheduler: it is looked for again until found.
void CharacterRuleScheduler::FindOwn() {
    // The controller alone decides whether the search is over; the companion AI is fetched along
    // with it and may stay null.
    if (ownController_) return;
    ownController_ = GetComponent<CharacterAnimBase>();
    ownCompanion_ = GetComponent<CompanionAI>();
}

// Passing null clears the pair, after which Update looks the character up by index again.
void CharacterRuleScheduler::SetOtherCharacter(const Ref<GameObject>& other) {
    otherController_ = other ? other->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    otherCompanion_ = other ? other->GetComponent<CompanionAI>() : Ref<CompanionAI>();
}

void CharacterRuleScheduler::ScheduleNext() {
    if (rules.empty()) return;
    // An interval of 10 with a spread of 0.4 gives 6 plus up to 8, so delays from 6 to 14 around a
    // mean of 10. Without rules the timer is left untouched.
    nextDelay_ = interval * (1.0f - spread) + Random::value() * interval * spread * 2.0f;
    timer_.Start();
}

int CharacterRuleScheduler::PickRule() {
    // The draw comes first so that a seeded run replays the same picks whatever holds.
    return PickRuleWithDraw(Random::value());
}

int CharacterRuleScheduler::PickRuleWithDraw(float r) {
    FindOwn();
    // The old pick is forgotten before the tests, so a pick that finds nothing leaves no rule for
    // the wind check in Update.
    currentRule_ = -1;
    candidates_.clear();
    for (size_t i = 0; i < rules.size(); ++i)
        if (rules[i].Evaluate(ownController_.get(), ownCompanion_.get(), otherController_.get(), otherCompanion_.get()))
            candidates_.push_back(int(i));
    totalWeight_ = 0;
    if (candidates_.empty()) return 0;
    // A negative weight counts as 0 here and in the loop below; both must clamp alike, or the
    // running sum would not end at the total. A rule of weight 0 is never picked.
    for (int i : candidates_) totalWeight_ += std::max(rules[i].GetWeight(bonusWeightNoVariant, bonusWeightVariant), 0);
    // A draw of exactly 1 lies past every candidate and picks none.
    const int d = int(std::floor(r * float(totalWeight_)));
    // Walks the running sum until it exceeds the draw. With weights 5, 10 and 5 the total is 20; r
    // = 0.6 gives 12, which is not below 5 but is below 15, so the second candidate wins.
    int sum = 0;
    for (int i : candidates_) {
        sum += std::max(rules[i].GetWeight(bonusWeightNoVariant, bonusWeightVariant), 0);
        if (d >= sum) continue;
        const CharacterRule& rule = rules[i];
        // Suspending the other companion raises an event whose listeners may destroy this
        // scheduler. The rule is a reference into its vector, so neither may be touched after
        // that.
        const Ref<CharacterRuleScheduler> alive(this);
        if (rule.involvesOther && rule.suspendsOtherCompanion) SuspendOtherCompanion();
        if (!alive) return 0;
        if (rule.requestsCompanion && ownCompanion_ && ownController_ &&
            ownController_->GetBool(CharacterAnimBase::kRequestParameter))
            ownCompanion_->SetPendingRequest(true);
        currentRule_ = i;
        return rule.actionId;
    }
    return 0;
}

void CharacterRuleScheduler::SuspendOtherCompanion() {
    if (!otherCompanion_ || otherCompanion_->get_IsActive() || !AnyCharacterActive()) return;
    // A local handle is kept because the call to Suspend may change or destroy the scheduler
    // together with its member.
    const Ref<CharacterAnimBase> other = otherController_;
    // The other AI enters its locked state without having that state locked, so an ordinary state
    // change can take it out again.
    otherCompanion_->Suspend(false, false);
    if (!other) return;
    other->set_RuleGateFlag(true);
    // The setter just above may have destroyed the character, hence the second test.
    if (other) other->CancelInteraction();
}

bool CharacterRuleScheduler::TryBeginAction() {
    FindOwn();
    if (!ownCompanion_ || !ownCompanion_->get_IsActive() || !AnyCharacterActive()) return false;
    // A companion that is already suspended needs no new request; the answer is yes at once.
    if (ownCompanion_->get_SuspendedB()) return true;
    if (!ownController_) return false;
    ownController_->SetInteger(CharacterAnimBase::kActionParameter, 2);
    // The integer was set just before, so this tells whether the controller took it up
    // immediately; the controller is tested again because setting it may have destroyed it.
    return ownController_ && ownController_->IsActionRunning();
}

// The rules are a public vector and may have shrunk since the pick, so the stored index is checked
// against the present size.
const CharacterRule* CharacterRuleScheduler::CurrentRule() const {
    return currentRule_ >= 0 && currentRule_ < int(rules.size()) ? &rules[currentRule_] : nullptr;
}

void CharacterRuleScheduler::Update() {
    if (!otherController_ && CharacterLookup::CheckCharacterPair()) {
        const Ref<GameObject> other = CharacterLookup::GetCharacter(otherCharacterIndex);
        if (other) SetOtherCharacter(other);
    }
    FindOwn();
    if (!ownController_) return;
    const CharacterRule* rule = CurrentRule();
    // Only the upper wind limit is watched during an action: with a limit of 0.5, a wind of -0.6
    // cancels it, whereas a wind that drops below the minimum does not.
    if (rule != nullptr && rule->maxWind < 1.0f && ownController_->IsPlayingRuleAction() &&
        std::fabs(WindManager::get_GlobalWindScalar()) > rule->maxWind) {
        const Ref<CharacterRuleScheduler> alive(this);
        ownController_->SetRuleLayerActive(false, true);
        // Cancelling the layer may destroy the scheduler or its controller, and the code below
        // needs both.
        if (!alive || !ownController_) return;
    }
    if (ownCompanion_ && ownCompanion_->get_PendingRequest()) {
        // The character holds still while its companion waits (its pending request): its move
        // command is the zero vector; the request goes once the action is over.
        ownController_->set_InputX(0.0f);
        ownController_->set_InputY(0.0f);
        if (!ownController_->IsPlayingRuleAction()) ownCompanion_->SetPendingRequest(false);
    }
}

}  // namespace game
