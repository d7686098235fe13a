#pragma once
// A terrain, as far as the game uses one: its detail objects (grass, stones) drawn at a density
// from 0 (none) to 1 (all), and the active terrain of the loaded scenes.
#include "engine/object/Component.h"

namespace engine {

class Terrain : public Behaviour {
    ENGINE_COMPONENT(Terrain, Behaviour)
public:
    Terrain() = default;
    void Reflect(Reflector& r) override;

    float detailObjectDensity() const { return detailObjectDensity_; }
    // Clamped to [0, 1].
    void set_detailObjectDensity(float d);

    // The first enabled terrain of an active object, or none.
    static Ref<Terrain> activeTerrain();

private:
    float detailObjectDensity_ = 1.0f;
};

}  // namespace engine
