#pragma once
// The effects an animated object's animations start and stop: a list of bindings, each heard
// on the animation events that clips send by name (kReceiver, with the event's text) and on
// the state changes of the object's BasicAnimation. A binding whose settings fail is left out
// alone, with its error logged; the others work. The girl's controller plays and stops bindings
// by name.
#include <string>
#include <vector>

#include "game/core/Prelude.h"
#include "game/fx/effects/AnimEventFxBinding.h"
#include "game/fx/effects/SurfaceFxSpawner.h"

namespace game {

class BasicAnimation;
struct AnimStateChangeEventArgs;

class AnimEventFxDispatcher : public SurfaceFxSpawner {
    ENGINE_COMPONENT(AnimEventFxDispatcher, SurfaceFxSpawner)
public:
    // The method animation clips call on the object, with the event's text.
    static constexpr const char* kReceiver = "OnFxEvent";

    AnimEventFxDispatcher() = default;
    void Reflect(Reflector& r) override;

    // Fires every ready binding of that name, with its callback; answers whether there was one.
    bool DispatchByName(const std::string& name);
    // Fades out the effects of every binding of that name.
    void StopByName(const std::string& name);
    int get_DispatchCount() const { return dispatchCount_; }

    // The animation-event receiver: every binding's start side, then its stop side.
    virtual void OnAnimationEvent(const engine::AnimationEvent& e);
    void OnFxEvent(std::string text);
    virtual void OnStateChanged(BasicAnimation* sender, AnimStateChangeEventArgs* args);

    // The bindings that passed their checks, by index into Bindings.
    bool IsBindingReady(size_t index) const { return index < Bindings.size() && Bindings[index].IsReady(); }

    std::vector<AnimEventFxBinding> Bindings;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<BasicAnimation> relay_;
    int dispatchCount_ = 0;
};

}  // namespace game
