#pragma once
// Named effects that animation events ask for: each binding ties a name to an object that is
// shown (activated) when the name is dispatched. Unknown names do nothing.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class AnimEventFxDispatcher : public MonoBehaviour {
    ENGINE_COMPONENT(AnimEventFxDispatcher, MonoBehaviour)
public:
    AnimEventFxDispatcher() = default;
    void Reflect(Reflector& r) override;

    // Runs the binding of that name; answers whether there was one.
    bool DispatchByName(const std::string& name);
    int get_DispatchCount() const { return dispatchCount_; }

    // Parallel lists: bindingNames[i] shows bindingTargets[i].
    std::vector<std::string> bindingNames;
    std::vector<Ref<GameObject>> bindingTargets;

private:
    int dispatchCount_ = 0;
};

}  // namespace game
