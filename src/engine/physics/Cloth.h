#pragma once
// Cloth: the simulated-cloth components. No cloth is simulated: the game wakes and sleeps them
// with the objects they hang on, and an InteractiveCloth takes forces at positions (the wind's
// push), which it keeps for the frame they were given in so that what pushes it can be read.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Cloth : public Behaviour {
    ENGINE_COMPONENT(Cloth, Behaviour)
public:
    Cloth() = default;
};

class InteractiveCloth : public Cloth {
    ENGINE_COMPONENT(InteractiveCloth, Cloth)
public:
    struct AppliedForce {
        Vector3 force;
        Vector3 position;
        float radius = 0;
        ForceMode mode = ForceMode::Force;
    };

    InteractiveCloth() = default;

    // Pushes the cloth's particles within `radius` of `position`. Forces of earlier frames are
    // dropped when the first force of a new frame comes.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, float radius,
                            ForceMode mode = ForceMode::Force);
    // The forces given in the last frame that had any, in order.
    const std::vector<AppliedForce>& get_Forces() const { return forces_; }
    int get_ForceFrame() const { return forceFrame_; }

private:
    std::vector<AppliedForce> forces_;
    int forceFrame_ = -1;
};

}  // namespace engine
