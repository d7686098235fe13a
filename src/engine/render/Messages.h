#pragma once
// Render-side delivery of engine messages to the components of one game object: only the
// types that override the message, only while enabled and active, each call guarded.
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/Runtime.h"

namespace engine::detail {

template <class F>
void DeliverOnObject(const GameObject* go, uint64_t messageBit, F&& call) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (Component* c : go->components_())
        if (c->enabledState_() && (c->GetType().messageMask & messageBit)) targets.emplace_back(c);
    for (auto& t : targets)
        if (Component* c = t.get()) Runtime::Guarded(c, [&] { call(c); });
}

}  // namespace engine::detail
