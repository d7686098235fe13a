#pragma once
// A component that a volume or another component may call without arguments when something
// happens (an entry): the scene decides which one is linked.
namespace game {

class IActivationHook {
public:
    virtual ~IActivationHook() = default;
    virtual void ActivateHook() = 0;
};

}  // namespace game
