#pragma once
// The debug host object: owners (the statistics overlay, companion help triggers) create one
// while their debug display is on and destroy it when the display goes off.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class DebugSingletonHelper : public MonoBehaviour {
    ENGINE_COMPONENT(DebugSingletonHelper, MonoBehaviour)
public:
    static constexpr const char* kObjectName = "DebugSingletonHelper";

    void Reflect(Reflector& r) override;
    // A new object carrying a helper; null when the object did not survive its creation.
    static Ref<DebugSingletonHelper> Create();
    void set_Owner(const Ref<Object>& owner) { owner_ = owner; }
    Ref<Object> get_Owner() const { return owner_; }
    // Destroys the component's game object.
    static void DestroyOwner(const Ref<Component>& component);

private:
    Ref<Object> owner_;
};

}  // namespace game
