#pragma once
// A component with the base value an effect's intensity scales (a particle system's rate, a
// sound's volume).
#include "engine/object/Object.h"
#include "game/core/Prelude.h"

namespace game {

template <class T>
class FxComponentEntry {
public:
    FxComponentEntry(const Ref<T>& component, float baseValue) {
        set_Component(component);
        set_BaseValue(baseValue);
    }

    const Ref<T>& get_Component() const { return component_; }
    void set_Component(const Ref<T>& component) { component_ = component; }
    float get_BaseValue() const { return baseValue_; }
    void set_BaseValue(float baseValue) { baseValue_ = baseValue; }

private:
    Ref<T> component_;
    float baseValue_ = 0.0f;
};

}  // namespace game
