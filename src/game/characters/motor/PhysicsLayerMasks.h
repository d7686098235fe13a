#pragma once
// The fixed layer masks every physics query of the game names, so that characters, AI,
// traversal, triggers, interactions and effects agree on what counts as solid (bit n = layer n),
// and the comparer that orders raycast hits nearest first.
#include <any>
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/physics/Physics.h"
#include "game/core/Prelude.h"

namespace game {

// A component class only for its constants; it has no fields.
class PhysicsLayerMasks : public MonoBehaviour {
    ENGINE_COMPONENT(PhysicsLayerMasks, MonoBehaviour)
public:
    // Push and pull checks.
    static constexpr int get_PushPullMask() { return 0x0EB7FDCF; }
    // Character controller probes (the default mask plus layers 14 and 15).
    static constexpr int get_CharacterProbeMask() { return 0x0297E4CF; }
    // Moving pickups, AI.
    static constexpr int get_MaskC() { return 0x069735CF; }
    // The motor's casts and capsule checks, and most of the game's solid tests.
    static constexpr int get_DefaultCollisionMask() { return 0x029724CF; }
    // Ground sphere checks of the girl and the AI.
    static constexpr int get_GroundCheckMask() { return 0x021624CF; }
    static constexpr int get_MaskE() { return 0x0400D100; }
    // AI perception.
    static constexpr int get_MaskF() { return 0x04001100; }
    static constexpr int get_MaskG() { return 0x00001100; }
    static constexpr int get_AllButLayer22Mask() { return int(0xFFBFFFFFu); }
    static constexpr int get_Layer22Mask() { return 0x00400000; }
    // Effect spawners.
    static constexpr int get_MaskI() { return 0x129764DF; }
};

// Orders raycast hits nearest first. Equal distances compare as 0, so a sort keeps no
// particular order between them.
class RaycastHitDistanceComparer {
public:
    RaycastHitDistanceComparer() = default;
    int Compare(const RaycastHit& a, const RaycastHit& b) const {
        if (a.distance > b.distance) return 1;
        if (a.distance < b.distance) return -1;
        return 0;
    }
    // Boxed hits, as the class library's sort hands them: an empty box is the null-reference
    // fault, anything but a raycast hit the invalid-cast fault.
    int Compare(const std::any& a, const std::any& b) const;
    // For std::sort.
    bool operator()(const RaycastHit& a, const RaycastHit& b) const { return Compare(a, b) < 0; }
};

}  // namespace game
