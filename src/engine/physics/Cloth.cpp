/*
 * Collects the forces pushed onto a cloth, per frame.
 */
#include "engine/physics/Cloth.h"

#include "engine/scene/Time.h"

namespace engine {

void InteractiveCloth::AddForceAtPosition(const Vector3& force, const Vector3& position, float radius, ForceMode mode) {
    const int frame = Time::frameCount();
    // Frames without a force leave the old list and its number readable.
    if (frame != forceFrame_) {
        forces_.clear();
        forceFrame_ = frame;
    }
    forces_.push_back({force, position, radius, mode});
}

}  // namespace engine
