#pragma once
// A component that initialises itself once, at its first start; `initialised` tells whether it
// has.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class InitOnceBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(InitOnceBehaviour, MonoBehaviour)
public:
    InitOnceBehaviour() = default;

    bool get_Initialised() const { return initialised; }

protected:
    void Start() override;
    virtual void Initialise() {}

    bool initialised = false;
};

}  // namespace game
