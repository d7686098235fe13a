#include "game/characters/fox/SimpleStateAnimations.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "game/ai/BaseAI.h"

namespace game {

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

SimpleStateAnimation::SimpleStateAnimation() {
    for (size_t i = 0; i < SimpleHash.size(); ++i) SimpleHash[i] = Animator::StringToHash(kStateNames[i]);
}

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

void SimpleStateAnimation::TakeAIAsInputSource() {
    if (InputProvider) return;
    const Ref<BaseAI> ai = GetComponent<BaseAI>();
    if (!ai) return;
    InputProvider = ai->MakeInputSource();
    ai->set_IsActive(true);
}

SimpleCreatureAnimation::SimpleCreatureAnimation() {
    for (size_t i = 0; i < CreatureHash.size(); ++i) CreatureHash[i] = Animator::StringToHash(kStateNames[i]);
}

void SimpleCreatureAnimation::BuildStates() {
    if (GetLayerCount() < 1) return;
    const Ref<GameObject> o = gameObject();
    for (int hash : {SimpleHash[2], CreatureHash[0], CreatureHash[1]}) RegisterState(0, hash, std::make_unique<SimpleStateAnimationState>(o));
}

ToggleCreatureAnimation::ToggleCreatureAnimation() {
    for (size_t i = 0; i < ToggleHash.size(); ++i) ToggleHash[i] = Animator::StringToHash(kStateNames[i]);
}

void ToggleCreatureAnimation::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("StartFlag", StartFlag);
}

void ToggleCreatureAnimation::Start() {
    const Ref<ToggleCreatureAnimation> alive(this);
    SimpleStateAnimation::Start();
    if (alive && get_Animator()) SetBool(kStartParameter, StartFlag);
}

void ToggleCreatureAnimation::BuildStates() {
    if (GetLayerCount() < 1) return;
    const Ref<GameObject> o = gameObject();
    RegisterState(0, SimpleHash[0], std::make_unique<SimpleStateAnimationState>(o));
    RegisterState(0, SimpleHash[1], std::make_unique<ActionStateA>(o));
    RegisterState(0, SimpleHash[2], std::make_unique<SimpleStateAnimationState>(o));
    RegisterState(0, ToggleHash[0], std::make_unique<SimpleStateAnimationState>(o));
    RegisterState(0, SimpleHash[3], std::make_unique<ActionStateB>(o));
    RegisterState(0, ToggleHash[1], std::make_unique<SimpleStateAnimationState>(o));
    RegisterState(0, ToggleHash[2], std::make_unique<SimpleStateAnimationState>(o));
}

int PlainStateAnimation::PlainHash(int index) {
    static const std::array<int, 3> hashes = {Animator::StringToHash(kStateNames[0]), Animator::StringToHash(kStateNames[1]),
                                              Animator::StringToHash(kStateNames[2])};
    return index >= 0 && index < 3 ? hashes[size_t(index)] : 0;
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
    if (GetLayerCount() < 1) return;
    for (int i = 0; i < 3; ++i) RegisterState(0, PlainHash(i), std::make_unique<AnimStateBase>(gameObject()));
}

}  // namespace game
