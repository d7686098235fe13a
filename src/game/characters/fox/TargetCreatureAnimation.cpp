/*
 * Runs a creature whose AI asks for animations through request bools and learns the result from
 * four flags. The constructor hashes the state names, and BuildStates pairs nine of those hashes
 * with rules. As the animator enters and leaves a state, its StateFlags object lowers the request
 * and writes the flags on the shared component. Update runs the base frame first, gives the AI
 * control if there is no input source yet, and derives the facing from the last move.
 */
#include "game/characters/fox/TargetCreatureAnimation.h"

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Transform.h"
#include "game/ai/BaseAI.h"

namespace game {

using TC = TargetCreatureAnimation;

TargetCreatureState::TargetCreatureState(Ref<GameObject> owner) : AnimStateBase(owner) {
    if (owner) Creature = owner->GetComponent<TargetCreatureAnimation>();
}

const std::array<const char*, TC::kHashCount>& TC::StateNames() {
    static const std::array<const char*, kHashCount> names = {"TargetRest",  "TargetAwake", "TargetShow",  "TargetHide",
                                                              "TargetDuck",  "TargetIdleA", "TargetIdleB", "TargetUnused",
                                                              "TargetRise",  "TargetDucked"};
    return names;
}

TC::TargetCreatureAnimation() : CreatureStateHashes(HashStateNames(StateNames())) {}

void TC::Start() {
    const Ref<TC> alive(this);
    BasicAnimation::Start();
    if (!alive) return;
    // Written after the base start, so these values replace whatever the flags held before it.
    Flag0 = false;
    FlagA = false;
    FlagB = true;
    FlagC = false;
}

void TC::EnsureInputSource() {
    if (InputProvider) return;
    const Ref<BaseAI> ai = GetComponent<BaseAI>();
    if (!ai) return;
    // Reached only without a source, so the AI is asked for one once and not in each frame.
    InputProvider = ai->MakeInputSource();
    ai->set_IsActive(true);
}

void TC::Update() {
    const Ref<TC> alive(this);
    BasicAnimation::Update();
    if (!alive) return;
    UpdateAnimation();
    if (!alive) return;
    EnsureInputSource();
    if (!alive) return;
    FrameHookA();
    if (!alive) return;
    // Only a move toward smaller x turns it left: from 5.0 to 4.9 faces left, while an unchanged
    // 5.0 counts as right.
    SetFacingRight(!(transform()->position().x < get_LastPosition().x));
    FrameHookB();
    // The position this frame's facing is measured from next frame.
    if (alive) PushLocomotion();
}

void TC::BuildStates() {
    using R = StateFlags::Rule;
    // Each row is a state index and its rule. State 4 lowers FlagB on entry and sets FlagC on
    // exit; state 8 lowers FlagC again, and leaving state 9 restores FlagB. Index 7 has no row.
    const std::pair<int, R> rows[] = {
        {0, R{kRequestC, &TC::Flag0, false}},
        {1, R{kRequestA, &TC::Flag0, true}},
        {2, R{nullptr, &TC::FlagA, true}},
        {3, R{kRequestC, &TC::FlagA, false}},
        {4, R{kRequestB, &TC::FlagB, false, &TC::FlagC, true}},
        {5, R{}},
        {6, R{}},
        {8, R{kRequestD, &TC::FlagC, false}},
        {9, R{nullptr, nullptr, false, &TC::FlagB, true}},
    };
    std::vector<StateRow> table;
    for (const auto& [index, rule] : rows) table.push_back({0, CreatureStateHashes[size_t(index)], MakeStateWith<StateFlags>(rule)});
    RegisterStates(table);
}

void TC::StateFlags::Enter() {
    TargetCreatureState::Enter();
    if (!Creature) return;
    if (rule_.clears != nullptr) Creature->SetBool(rule_.clears, false);
    // Creature is tested a second time because the SetBool call lies between the two uses.
    if (Creature && rule_.enterFlag != nullptr) (*Creature).*rule_.enterFlag = rule_.enterValue;
}

void TC::StateFlags::Exit() {
    TargetCreatureState::Exit();
    if (Creature && rule_.exitFlag != nullptr) (*Creature).*rule_.exitFlag = rule_.exitValue;
}

}  // namespace game
