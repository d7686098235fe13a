#pragma once
// A platform that slides along x between two end stops, ridden and pushed by the characters.
// So far the load that the characters on it add and remove; the motion, the band and facing
// queries and the ends come with the segments.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class TraversalSegment : public MonoBehaviour {
    ENGINE_COMPONENT(TraversalSegment, MonoBehaviour)
public:
    TraversalSegment() = default;

    void AddLoad(float load) { load_ += load; }
    void RemoveLoad(float load) { load_ -= load; }
    float get_Load() const { return load_; }

private:
    float load_ = 0.0f;
};

}  // namespace game
