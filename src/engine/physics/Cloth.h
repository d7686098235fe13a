#pragma once
// Cloth: the simulated-cloth component. The engine keeps its enabled switch only (no cloth is
// simulated); the game wakes and sleeps it with the objects it hangs on.
#include "engine/object/Component.h"

namespace engine {

class Cloth : public Behaviour {
    ENGINE_COMPONENT(Cloth, Behaviour)
public:
    Cloth() = default;
};

}  // namespace engine
