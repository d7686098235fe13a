#pragma once
// A rope whose segments are held together by configurable joints under it. So far the marker
// that the checkpoint restore looks for (a hidden copy of a rope must not be held by joints)
// and its segment list with each segment's link objects in rope order, which the rope-following
// spirits read. Building and simulating the rope come with the ropes.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"

namespace game {

// One authored stretch of rope, ending at its node.
struct RopeSegment {
    void Reflect(Reflector& r);

    Ref<GameObject> node;
    float length = 5.0f;
    int linkCount = 20;
    bool isCoil = false;
    // The link objects, in rope order.
    std::vector<Ref<GameObject>> links;
};

class ProceduralRope : public MonoBehaviour {
    ENGINE_COMPONENT(ProceduralRope, MonoBehaviour)
public:
    ProceduralRope() = default;
    void Reflect(Reflector& r) override;

    std::vector<RopeSegment> segments;
};

}  // namespace game
