#pragma once
// The point on a playable character that spirits reach for and attach to: the middle of its
// motor's capsule (cached once per frame) with a reach radius. It keeps the spirit that last
// attached while its owner was not busy, the spirit that currently reaches for it (the nearest
// one wins) and the spirits within its reach (its occupants). With checkOwner set, attaching
// needs the owner's consent: its input source must want a spirit near it.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class BasicAnimation;
class CharacterAnimBase;
class CharacterMotor;
class SpiritObject;

class SpiritAnchor : public MonoBehaviour {
    ENGINE_COMPONENT(SpiritAnchor, MonoBehaviour)
public:
    // The owner's animator integer that counts calls for a spirit.
    static constexpr const char* kCallCounterParameter = "SpiritCalls";
    // The input source's indexed query that answers whether it wants a spirit.
    static constexpr int kSpiritQueryIndex = 6;
    static constexpr int kGizmoSegments = 24;

    SpiritAnchor() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnDrawGizmos() override;

    // The middle of the owner's capsule (its own position without a motor), cached per frame.
    Vector3 GetAttachPoint();
    // The owner's busy flag (false without a character on the object or above it).
    bool GetOwnerState() const;
    // Whether a spirit may attach; with checkOwner this asks the owner's input source and may
    // reset the owner's call counter (which raises a character event).
    bool CanAttach();
    // The same answer without touching the owner: for gizmos and inspectors.
    bool CanAttachQuery();
    Ref<SpiritObject> get_AttachedSpirit() const { return AttachedSpirit; }
    void set_AttachedSpirit(const Ref<SpiritObject>& spirit) { AttachedSpirit = spirit; }
    Ref<SpiritObject> get_CurrentSpirit() const { return CurrentSpirit; }
    void set_CurrentSpirit(const Ref<SpiritObject>& spirit) { CurrentSpirit = spirit; }
    // Adding twice keeps one entry.
    void AddOccupant(const Ref<SpiritObject>& spirit);
    void RemoveOccupant(const Ref<SpiritObject>& spirit);
    const std::vector<Ref<SpiritObject>>& get_Occupants() const { return Occupants; }
    void PlayAttachEffect();
    // Whether the occupant is near enough to count (by its call points when it has them).
    bool IsOccupantNear(const Ref<SpiritObject>& spirit);

    // ---- scene data ----
    bool alwaysDrawGizmo = true;
    bool checkOwner = false;
    float radius = 3.0f;
    Ref<ParticleSystem> attachEffect;

    // ---- run-time state ----
    Ref<CharacterMotor> motor;
    Ref<CharacterAnimBase> owner;
    Vector3 cachedAttachPoint;
    Ref<SpiritObject> AttachedSpirit;
    Ref<SpiritObject> CurrentSpirit;
    std::vector<Ref<SpiritObject>> Occupants;

private:
    bool CanAttachImpl(bool resetCounter);
    void ResolveOwner();
};

// The geometry of reaching toward an anchor.
struct SpiritAnchorMath {
    // True, and the anchor's current spirit set, when the anchor can take a spirit, no closer
    // spirit reaches for it and the origin lies within range (in the x-y plane).
    static bool CanReachAnchor(const Ref<SpiritObject>& spirit, const Ref<SpiritAnchor>& anchor, const Ref<Transform>& origin,
                               float range);
    // Moves the two floats toward the anchor's offset from the origin over the radius (x for
    // the first, y for the second) by Lerp at rate x frame time, weighted by the curve beyond
    // the inner range and clamped to the limits.
    static void ComputeAttachPose(const Ref<SpiritAnchor>& anchor, const Ref<Transform>& origin, const AnimationCurve& curve,
                                  BasicAnimation& animation, const char* floatX, const char* floatY, float radius,
                                  float innerRange, float range, float rate, float limitX, float limitY);
    static void DrawRanges(const Ref<Transform>& origin, float innerRange, float range);
    // A circle in the x-y plane of 24 segments.
    static void DrawCircle(const Vector3& centre, float radius, const Color& colour);
    // Planar squared distance (z dropped).
    static float PlanarSqr(const Vector3& a, const Vector3& b);
};

}  // namespace game
