#pragma once
// The point on a character (the fox carries one) that spirits reach for and attach to: the
// spirit attached to it, the spirits near it (its occupants) and the one that claims it this
// frame, the nearest one that can reach it. Its owner state is the character's flag R.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class BasicAnimation;
class SpiritObject;

class SpiritAnchor : public MonoBehaviour {
    ENGINE_COMPONENT(SpiritAnchor, MonoBehaviour)
public:
    SpiritAnchor() = default;

    // The owner's flag R (false without a character on the object or above it).
    bool GetOwnerState() const;
    // The owner takes spirits (its flag R is clear); the linked spirit reaches for it too.
    bool CanAttach() const { return !GetOwnerState(); }
    Ref<SpiritObject> get_AttachedSpirit() const { return AttachedSpirit; }
    void set_AttachedSpirit(const Ref<SpiritObject>& spirit) { AttachedSpirit = spirit; }
    // Adding twice keeps one entry.
    void AddOccupant(const Ref<SpiritObject>& spirit);
    void RemoveOccupant(const Ref<SpiritObject>& spirit);
    const std::vector<Ref<SpiritObject>>& get_Occupants() const { return Occupants; }

    Ref<SpiritObject> AttachedSpirit;
    std::vector<Ref<SpiritObject>> Occupants;
    // The spirit that reached for it last and its distance.
    Ref<SpiritObject> Claimant;
    float ClaimDistance = 0.0f;
};

// The reach of a spirit's attach point toward an anchor.
struct SpiritAnchorMath {
    // True, and the anchor's claimant set, when the anchor can take a spirit, no closer spirit
    // claims it and the point lies within range (in the x-y plane).
    static bool CanReachAnchor(const Ref<SpiritObject>& spirit, const Ref<SpiritAnchor>& anchor, const Ref<Transform>& point,
                               float range);
    // Moves the two floats toward the anchor's offset from the point over the radius (x for the
    // first, y for the second), at rate per second, weighted by the curve beyond the inner range
    // and clamped to the limits.
    static void ComputeAttachPose(const Ref<SpiritAnchor>& anchor, const Ref<Transform>& point, const AnimationCurve& curve,
                                  BasicAnimation& animation, const char* floatX, const char* floatY, float radius,
                                  float innerRange, float range, float rate, float limitX, float limitY);
    static void DrawRanges(const Ref<Transform>& point, float innerRange, float range);
};

}  // namespace game
