#include "game/core/platform/HandlerStack.h"

#include <algorithm>

#include "engine/object/Exception.h"
#include "game/core/GameRoot.h"

namespace game {

HandlerStack* HandlerStack::Get() {
    // Asking never makes a root: a handler leaving during shut-down must not start the game.
    return GameRoot::Find<HandlerStack>();
}

void HandlerStack::Register(IPlatformMessageHandler* handler) {
    if (handler == nullptr) throw ArgumentNullException("HandlerStack: null handler");
    handlers_.push_back(handler);
}

void HandlerStack::Unregister(IPlatformMessageHandler* handler) {
    const auto it = std::find(handlers_.begin(), handlers_.end(), handler);
    if (it != handlers_.end()) handlers_.erase(it);
}

void HandlerStack::Broadcast(int code, int value, GameEventArgs* payload) {
    // Indices count down from the count at the start; a shrinking list just ends the walk early.
    for (int i = static_cast<int>(handlers_.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(handlers_.size())) continue;
        handlers_[static_cast<size_t>(i)]->Handle(code, value, payload);
    }
}

void BroadcastPlatformMessage(int code, int value, GameEventArgs* payload) {
    if (HandlerStack* stack = HandlerStack::Get()) stack->Broadcast(code, value, payload);
}

}  // namespace game
