#include "engine/render/Terrain.h"

#include <algorithm>

#include "engine/object/Reflection.h"

namespace engine {

void Terrain::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("detailObjectDensity", detailObjectDensity_);
}

void Terrain::set_detailObjectDensity(float d) { detailObjectDensity_ = std::clamp(d, 0.0f, 1.0f); }

Ref<Terrain> Terrain::activeTerrain() {
    for (const Ref<Terrain>& t : Object::FindObjectsOfType<Terrain>())
        if (t && t->isActiveAndEnabled()) return t;
    return Ref<Terrain>();
}

}  // namespace engine
