/*
 * Passes animation events and state changes to the bindings, and lets other code fire or stop
 * bindings by name. Awake prepares the bindings, Update prunes them and OnDestroy shuts them down,
 * while the state-change subscription lasts only from OnEnable to OnDisable. Text sent by a clip
 * is wrapped into an animation event and takes the same path as a full one.
 */
#include "game/fx/AnimEventFxDispatcher.h"

#include <exception>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/characters/animation/AnimStateBase.h"
#include "game/characters/animation/BasicAnimation.h"

namespace game {

void AnimEventFxDispatcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Bindings", Bindings);
    r.Method(kReceiver, &AnimEventFxDispatcher::OnFxEvent);
}

void AnimEventFxDispatcher::Awake() {
    // Each binding alone: a bad one is left out with its error, the rest still work.
    for (AnimEventFxBinding& b : Bindings) {
        try {
            b.Init(this);
        } catch (const std::exception& e) {
            Debug::LogError(gameObject()->name() + ": effect binding \"" + b.get_Name() + "\" left out: " + e.what(),
                            Ref<Object>(gameObject()));
        }
    }
}

void AnimEventFxDispatcher::OnEnable() {
    relay_ = GetComponent<BasicAnimation>();
    if (relay_) relay_->StateChanged += AnimStateChangeHandler::Bind(this, &AnimEventFxDispatcher::OnStateChanged);
}

void AnimEventFxDispatcher::OnDisable() {
    // relay_ holds the object subscribed to in OnEnable, so the handler comes off that one without
    // a new lookup; null means there was none.
    if (!relay_) return;
    relay_->StateChanged -= AnimStateChangeHandler::Bind(this, &AnimEventFxDispatcher::OnStateChanged);
    relay_ = Ref<BasicAnimation>();
}

void AnimEventFxDispatcher::Update() {
    for (AnimEventFxBinding& b : Bindings) b.PruneDead();
}

void AnimEventFxDispatcher::OnDestroy() {
    for (AnimEventFxBinding& b : Bindings) b.Shutdown();
}

void AnimEventFxDispatcher::OnAnimationEvent(const engine::AnimationEvent& e) {
    // By index: a callback may change the list.
    for (size_t i = 0; i < Bindings.size(); ++i) {
        Bindings[i].OnAnimationEventStart(e);
        // The size is checked again because the start side may have shortened the list.
        if (i < Bindings.size()) Bindings[i].OnAnimationEventStop(e);
    }
}

void AnimEventFxDispatcher::OnFxEvent(std::string text) {
    engine::AnimationEvent e;
    e.stringParameter = std::move(text);
    OnAnimationEvent(e);
}

void AnimEventFxDispatcher::OnStateChanged(BasicAnimation*, AnimStateChangeEventArgs* args) {
    // Kinds other than 0 and 1 stop here and reach no binding.
    if (!args || (args->Kind != 0 && args->Kind != 1)) return;
    const AnimStateChange change = AnimStateChange::FromRelayArgs(*args);
    for (size_t i = 0; i < Bindings.size(); ++i) {
        Bindings[i].OnStateChangeStart(change);
        if (i < Bindings.size()) Bindings[i].OnStateChangeStop(change);
    }
}

bool AnimEventFxDispatcher::DispatchByName(const std::string& name) {
    bool any = false;
    for (size_t i = 0; i < Bindings.size(); ++i) {
        if (Bindings[i].get_Name() != name || !Bindings[i].IsReady()) continue;
        any = true;
        // Counts bindings, not calls: two ready bindings of one name add 2. It rises before the
        // effect fires, so a callback already sees the new count.
        ++dispatchCount_;
        Bindings[i].FireWithCallback();
    }
    return any;
}

void AnimEventFxDispatcher::StopByName(const std::string& name) {
    for (AnimEventFxBinding& b : Bindings)
        if (b.get_Name() == name) b.Stop();
}

}  // namespace game
