#pragma once
// Render-side delivery of engine messages to the components of one game object: only the
// types that override the message, only while enabled and active, each call guarded.
#include "engine/scene/Runtime.h"

namespace engine::detail {

template <class F>
void DeliverOnObject(const GameObject* go, uint64_t messageBit, F&& call) {
    Runtime::DeliverOnObject(go, messageBit, std::forward<F>(call));
}

}  // namespace engine::detail
