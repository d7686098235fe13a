/*
 * Answers condition nodes that ask about a character's animation, an AI or a spawner. Init stores
 * the object to question in a private reference, and Evaluate reads that reference and passes its
 * answer to Report, so Init has to run before the first evaluation. The spawner and legacy clip
 * conditions have no Init of their own here and question their serialised target directly. The two
 * comparisons against a time go through the node's operator and can end without a report. A static
 * initialiser at the end registers the classes.
 */
#include "game/ces/conditions/CES2CharacterConditions.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ces/CES2References.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/level/props/WeightedRandomSpawner.h"

namespace game {

namespace {
constexpr CES2NodeKind kKind = CES2NodeKind::Condition;
}  // namespace

// ---- 1: locomotion mode ----

void CES2CharacterAnimFlagCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("expectedMode", expectedMode);
}

void CES2CharacterAnimFlagCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2CharacterAnimFlagCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    // The resolved controller goes into a member of its own, so the serialised target stays apart
    // from what Evaluate uses.
    CES2ResolveTarget(node, controller_, target);
}

// One report: a false before the answer would restart a node delay at every evaluation.
void CES2CharacterAnimFlagCondition::Evaluate() {
    // A true result means the false has already been reported; leaving here avoids both a second
    // report and a call through an empty reference.
    if (ReportFalseIfMissing(controller_)) return;
    Report(controller_->get_CharacterMode() == expectedMode);
}

// ---- 8: spawner ----

void CES2SpawnerCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("expected", expected);
}

void CES2SpawnerCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2SpawnerCondition::Evaluate() {
    // Tests the serialised target itself: the node's character plays no part in this condition.
    if (ReportFalseIfMissing(target)) return;
    // With `expected` false an inactive spawner meets the condition, but a missing one does not:
    // the line above has already answered false.
    Report(target->get_IsActive() == expected);
}

// ---- 27: AI state ----

void CES2AIStateCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("stateId", stateId);
}

void CES2AIStateCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2AIStateCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, target);
}

void CES2AIStateCondition::Evaluate() {
    if (ReportFalseIfMissing(ai_)) return;
    Report(ai_->IsInState(stateId));
}

// ---- 36: animator state ----

void CES2AnimatorStateCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("stateName", stateName);
    r.Field("includeNext", includeNext);
}

void CES2AnimatorStateCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2AnimatorStateCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, controller_, target);
}

void CES2AnimatorStateCondition::Evaluate() {
    if (ReportFalseIfMissing(controller_)) return;
    const int hash = Animator::StringToHash(stateName);
    // The current state counts whether or not a blend is running. In a blend from A to B, a node
    // naming A is met here, and one naming B only through the next state below, with `includeNext`
    // on.
    if (controller_->GetCurrentStateHash() == hash) return Report(true);
    // The next state's hash is 0 outside a transition: that is no state, whatever the name
    // hashes to.
    const int next = includeNext ? controller_->GetNextStateHash() : 0;
    Report(next != 0 && next == hash);
}

// ---- 38: facing ----

void CES2AnimationIntCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("expectedFacing", expectedFacing);
}

void CES2AnimationIntCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2AnimationIntCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, controller_, target);
}

void CES2AnimationIntCondition::Evaluate() {
    if (ReportFalseIfMissing(controller_)) return;
    Report(controller_->get_FacingLeft() == expectedFacing);
}

// ---- 40: AI route ----

void CES2AIQueryCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("objectCharacterIndex", objectCharacterIndex);
    r.Field("object", object);
}

void CES2AIQueryCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
    // Collected whatever objectCharacterIndex says, although Init uses `object` only when that
    // index is 0.
    CES2CollectComponent(node, list, kKind, "object", object);
}

void CES2AIQueryCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, target);
    // Index 0 stands for no character, so the serialised transform is used.
    if (objectCharacterIndex == 0) {
        objectTransform_ = object;
    } else {
        // Looked up at Init only; a character that appears later is not picked up until Init runs
        // again.
        const Ref<GameObject> character = CharacterLookup::GetCharacter(objectCharacterIndex);
        // A character that is not found leaves the transform empty; there is no fall back to
        // `object`.
        objectTransform_ = character ? character->transform() : Ref<Transform>();
    }
}

void CES2AIQueryCondition::Evaluate() {
    if (ReportFalseIfMissing(ai_)) return;
    Report(ai_->RouteIntersects(objectTransform_, 0));
}

// ---- 41: animation time ----

void CES2AnimationTimeCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("legacyAnimation", legacyAnimation);
    r.Field("useLegacy", useLegacy);
    r.Field("time", time);
    r.Field("wrap", wrap);
}

void CES2AnimationTimeCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
    CES2CollectComponent(node, list, kKind, "legacyAnimation", legacyAnimation);
}

// A node with a character tests that character's animator, so its legacy animation stays
// empty (a legacy test then reports false: a character has no legacy clip to time).
void CES2AnimationTimeCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    // The character takes precedence over both serialised references, whatever useLegacy says.
    if (node->CharacterId != 0) {
        CES2ResolveTarget(node, controller_, target);
        animation_ = {};
    } else if (useLegacy) {
        // controller_ can stay as it is here, because Evaluate branches on useLegacy before it
        // looks at controller_.
        animation_ = legacyAnimation;
    } else {
        controller_ = target;
    }
}

void CES2AnimationTimeCondition::Evaluate() {
    // Has to come before the controller test: a legacy node without a character never gets a
    // controller from Init and would otherwise report false.
    if (useLegacy) return EvaluateLegacy();
    if (ReportFalseIfMissing(controller_)) return;
    // An empty result means the comparison gave no answer, and then nothing is reported.
    if (const std::optional<bool> met = CompareByNode(controller_->GetNormalizedTimeLoop(), time)) Report(*met);
}

// Reports nothing while the animation stands still or no state is enabled: the node keeps its
// last state.
void CES2AnimationTimeCondition::EvaluateLegacy() {
    if (ReportFalseIfMissing(animation_)) return;
    if (!animation_->isPlaying()) return;
    // The first enabled state in the animation's order decides; further enabled ones, as in a
    // blend, are not looked at.
    for (const Ref<AnimationState>& state : animation_->states()) {
        if (!state || !state->enabled()) continue;
        float t = state->normalizedTime();
        // Keeps the fraction of the current loop: 2.25 becomes 0.25, and exactly 1.0 becomes 0, so
        // the end of a clip reads as its start. Without `wrap` the 2.25 is compared as it is. fmod
        // keeps the sign, so -0.25 stays -0.25.
        if (wrap) t = std::fmod(t, 1.0f);
        if (const std::optional<bool> met = CompareByNode(t, time)) Report(*met);
        // Stands outside the comparison's `if`, so the search ends at the first enabled state even
        // when the comparison gave no answer.
        return;
    }
}

// ---- 42: legacy clip playing ----

void CES2AnimationPlayingCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("clip", clip);
}

void CES2AnimationPlayingCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2AnimationPlayingCondition::Evaluate() {
    // A stopped animation is a plain false here, whereas the time condition stays silent on one.
    // The clip is tested too, since its name is read in the loop.
    if (!target || !clip || !target->isPlaying()) return Report(false);
    // Goes through the states until one fits, so a clip that plays alongside others is found. The
    // match is by name: another clip of the same name also meets it.
    for (const Ref<AnimationState>& state : target->states())
        if (state && state->enabled() && state->name() == clip->name()) return Report(true);
    Report(false);
}

// ---- 53: companion reference position ----

void CES2CompanionAICondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("expected", expected);
}

void CES2CompanionAICondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2CompanionAICondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, target);
}

void CES2CompanionAICondition::Evaluate() {
    if (ReportFalseIfMissing(ai_)) return;
    // A companion that has not left its reference position reports false for either value of
    // `expected`. Once it has left, `expected` false is met by one that is not past the position.
    Report(ai_->HasLeftReferencePosition() && ai_->IsPastReferencePosition() == expected);
}

}  // namespace game

namespace game {
namespace {
// The constant exists for its initialiser, which registers the classes during static
// initialisation without a call from elsewhere. A new condition in this file has to be added to
// the list.
const bool registered =
    CES2RegisterClasses<CES2CharacterAnimFlagCondition, CES2SpawnerCondition, CES2AIStateCondition,
                           CES2AnimatorStateCondition, CES2AnimationIntCondition, CES2AIQueryCondition,
                           CES2AnimationTimeCondition, CES2AnimationPlayingCondition, CES2CompanionAICondition>(CES2Family::Condition);
}  // namespace
}  // namespace game
