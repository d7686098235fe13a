/*
 * Drives each component's frame and fills its state table with rows of layer, state hash and
 * factory. Update runs the animation first and the frame hooks last; the SimpleStateAnimation
 * family looks for an input source in between. Action states reach back to their component to
 * lower the bool that requested them.
 */
#include "game/characters/fox/SimpleStateAnimations.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "game/ai/BaseAI.h"

namespace game {

// A null owner leaves Simple empty, which is why the Enter hooks test it.
SimpleStateAnimationState::SimpleStateAnimationState(Ref<GameObject> owner) : AnimStateBase(owner) {
    if (owner) Simple = owner->GetComponent<SimpleStateAnimation>();
}

void SimpleStateAnimation::ActionStateA::Enter() {
    SimpleStateAnimationState::Enter();
    if (Simple) Simple->SetBool(kActionAParameter, false);
}

void SimpleStateAnimation::ActionStateB::Enter() {
    SimpleStateAnimationState::Enter();
    if (Simple) Simple->SetBool(kActionBParameter, false);
}

SimpleStateAnimation::SimpleStateAnimation() : SimpleHash(HashStateNames(kStateNames)) {}

// Any step may destroy this component, so the local Ref is tested before the next member is
// touched. A source found by EnsureInputSource comes too late for this frame's UpdateAnimation.
void SimpleStateAnimation::Update() {
    const Ref<SimpleStateAnimation> alive(this);
    BasicAnimation::Update();
    if (!alive) return;
    UpdateAnimation();
    if (!alive) return;
    EnsureInputSource();
    if (!alive) return;
    FrameHookA();
    if (alive) FrameHookB();
}

// An existing source wins, and the AI is then not switched on here. Without an AI nothing changes,
// and the next frame tries again.
void SimpleStateAnimation::TakeAIAsInputSource() {
    if (InputProvider) return;
    const Ref<BaseAI> ai = GetComponent<BaseAI>();
    if (!ai) return;
    InputProvider = ai->MakeInputSource();
    ai->set_IsActive(true);
}

// This class's kStateNames hides the base's, so SimpleHash keeps the four base names and
// CreatureHash the two new ones.
SimpleCreatureAnimation::SimpleCreatureAnimation() : CreatureHash(HashStateNames(kStateNames)) {}

void SimpleCreatureAnimation::BuildStates() {
    const StateRow rows[] = {
        {0, SimpleHash[2], MakeState<SimpleStateAnimationState>},
        {0, CreatureHash[0], MakeState<SimpleStateAnimationState>},
        {0, CreatureHash[1], MakeState<SimpleStateAnimationState>},
    };
    RegisterStates(rows);
}

ToggleCreatureAnimation::ToggleCreatureAnimation() : ToggleHash(HashStateNames(kStateNames)) {}

void ToggleCreatureAnimation::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("StartFlag", StartFlag);
}

void ToggleCreatureAnimation::Start() {
    const Ref<ToggleCreatureAnimation> alive(this);
    SimpleStateAnimation::Start();
    if (alive && get_Animator()) SetBool(kStartParameter, StartFlag);
}

// Indices follow the name lists: SimpleHash[1] is SimpleActionA and gets ActionStateA,
// SimpleHash[3] is SimpleActionB and gets ActionStateB. Reordering the names would pair them
// wrongly.
void ToggleCreatureAnimation::BuildStates() {
    const StateRow rows[] = {
        {0, SimpleHash[0], MakeState<SimpleStateAnimationState>}, {0, SimpleHash[1], MakeState<ActionStateA>},
        {0, SimpleHash[2], MakeState<SimpleStateAnimationState>}, {0, ToggleHash[0], MakeState<SimpleStateAnimationState>},
        {0, SimpleHash[3], MakeState<ActionStateB>},              {0, ToggleHash[1], MakeState<SimpleStateAnimationState>},
        {0, ToggleHash[2], MakeState<SimpleStateAnimationState>},
    };
    RegisterStates(rows);
}

// The names are hashed once, on the first call, and shared by all instances; PlainHash(1) is the
// hash of PlainB.
int PlainStateAnimation::PlainHash(int index) {
    static const std::array<int, 3> hashes = HashStateNames(kStateNames);
    return StateHashAt(hashes, index);
}

void PlainStateAnimation::Update() {
    const Ref<PlainStateAnimation> alive(this);
    BasicAnimation::Update();
    if (!alive) return;
    UpdateAnimation();
    if (!alive) return;
    FrameHookA();
    if (alive) FrameHookB();
}

void PlainStateAnimation::BuildStates() {
    const StateRow rows[] = {
        {0, PlainHash(0), MakeState<AnimStateBase>}, {0, PlainHash(1), MakeState<AnimStateBase>}, {0, PlainHash(2), MakeState<AnimStateBase>}};
    RegisterStates(rows);
}

}  // namespace game
