/*
 * Works out the signed push of a stream at a world point and tells the bodies inside about the
 * volume. Stay and exit messages go through Notify to a listener found from the collider upward,
 * which can then sample the strength at its own points. Sampling combines the level's table entry,
 * a fade along the width, a fade with depth and finally the direction. Awake prepares this by
 * limiting the full-strength depth and setting the volume's height.
 */
#include "game/triggers/FlowVolume.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "game/core/GameManager.h"
#include "game/core/TransformExtensions.h"
#include "game/core/SetupFault.h"

namespace game {

namespace {

// The strength table's entry; 0 for an unknown level or without a game manager.
float TableEntry(int level) {
    const GameManager* manager = GameManager::get_ExistingInstance();
    return manager != nullptr ? manager->GetSpeed(level) : 0.0f;
}

}  // namespace

void FlowVolume::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("level", level);
    r.Field("fullStrengthDepth", fullStrengthDepth);
    r.Field("fadeIn", fadeIn);
    r.Field("fadeInWidth", fadeInWidth);
    r.Field("fadeInLevel", fadeInLevel);
    r.Field("fadeOut", fadeOut);
    r.Field("fadeOutWidth", fadeOutWidth);
    r.Field("fadeOutLevel", fadeOutLevel);
    r.Field("reversed", reversed);
    r.Field("surfaceAnchor", surfaceAnchor);
    r.Field("depthFadeColor", depthFadeColor);
    r.Field("edgeFadeColor", edgeFadeColor);
}

void FlowVolume::Awake() {
    TriggerBase::Awake();
    if (!surfaceAnchor) {
        SetupFault::Report(*this, kNoAnchorLine);
        return;
    }
    fullStrengthDepth = Mathf::Clamp01(fullStrengthDepth);
    const float height = volumeCollider ? volumeCollider->bounds().size().y : 0.0f;
    const Vector3 p = transform()->position();
    // Half the height is subtracted because the position is taken as the box's centre: with the
    // surface at 10 and a height of 4 the centre goes to 8 and the top to 10.
    transform()->set_position(Vector3(p.x, surfaceAnchor->position().y - 0.5f * height, p.z));
}

float FlowVolume::GetProgressY(float y) const {
    const Ref<Collider> volume = volumeCollider ? volumeCollider : GetComponent<Collider>();
    if (!volume) return 0.0f;
    const Bounds b = volume->bounds();
    const float height = b.size().y;
    // Not clamped, so that IsInside can tell points beyond the box: from a bottom of 2 with height
    // 4, y = 5 gives 0.75 and y = 7 gives 1.25.
    return height > 0.0f ? (y - b.min().y) / height : 0.0f;
}

float FlowVolume::SampleStrength(float x, float y) const {
    const float p = Mathf::Clamp01(GetProgress(x));
    float e = TableEntry(level);
    // With a width of 0.2, progress 0.05 is a quarter of the way from the fade-in level to the
    // main one. Progress is at least 0, so passing the test means the width is above 0 and the
    // division holds. Where both fades overlap, this one wins.
    if (fadeIn && p < fadeInWidth) e = Mathf::Lerp(TableEntry(fadeInLevel), e, p / fadeInWidth);
    else if (fadeOut && p > 1.0f - fadeOutWidth)
        e = Mathf::Lerp(e, TableEntry(fadeOutLevel), (p - (1.0f - fadeOutWidth)) / fadeOutWidth);
    const float depth = 1.0f - Mathf::Clamp01(GetProgressY(y));
    // With full strength down to 0.5, a depth of 0.75 halves the push. Depth is at most 1, so the
    // divisor is positive whenever the test passes.
    if (depth > fullStrengthDepth) e = Mathf::Lerp(e, 0.0f, (depth - fullStrengthDepth) / (1.0f - fullStrengthDepth));
    // The sign comes last, so both directions share the same fades.
    return reversed ? -e : e;
}

bool FlowVolume::IsInside(float x, float y) const {
    const float px = GetProgress(x);
    const float py = GetProgressY(y);
    return px >= 0.0f && px <= 1.0f && py >= 0.0f && py <= 1.0f;
}

void FlowVolume::SetReversed(bool value) {
    reversed = value;
    // Keeps the direction value in step with the flag, replacing whatever number set_Direction
    // stored.
    directionValue_ = value ? 1 : 0;
}

void FlowVolume::set_Direction(int value) {
    reversed = value != 0;
    // A value of -3 reverses the stream and is read back as -3, not as 1.
    directionValue_ = value;
}

void FlowVolume::Notify(const Ref<Collider>& collider, bool stay) {
    if (!collider) return;
    // Searching the parents lets a collider on a child object reach the listener on its body.
    const InterfaceRef<IFlowVolumeListener> listener =
        TransformExtensions::GetInterfaceInParents<IFlowVolumeListener>(collider->transform());
    if (!listener) return;
    if (stay) listener->OnFlowVolumeStay(this);
    else listener->OnFlowVolumeExit(this);
}

void FlowVolume::OnAcceptedStay(const Ref<Collider>& collider) {
    Notify(collider, true);
}

void FlowVolume::OnAcceptedExit(const Ref<Collider>& collider) {
    Notify(collider, false);
}

// The range test also keeps the index within the three icon names.
std::string FlowVolume::IconOf(int value) { return value >= 0 && value < 3 ? kLevelIcons[value] : std::string(); }

void FlowVolume::OnDrawGizmos() {
    TriggerBase::OnDrawGizmos();
    Gizmos::DrawIcon(transform()->position(), IconOf(level));
    const Ref<BoxCollider> box = GetComponent<BoxCollider>();
    if (!box || GetComponent<Collider>() != Ref<Collider>(box) || shape != kBox) return;
    const Matrix4x4 previous = Gizmos::matrix();
    // In the volume's local space the box is a unit cube, so the fractions below serve directly as
    // sizes.
    Gizmos::set_matrix(transform()->localToWorldMatrix());
    Gizmos::set_color(depthFadeColor);
    // For a full-strength depth of 0.5 the cube is centred at -0.25 and 0.5 high, covering -0.5 to
    // 0: the part where the push fades.
    Gizmos::DrawCube(Vector3(0, -fullStrengthDepth * 0.5f, 0), Vector3(1, 1 - fullStrengthDepth, 1));
    Gizmos::set_color(edgeFadeColor);
    if (fadeIn) {
        // A width of 0.2 puts the centre at -0.4, so the slab runs from the low edge at -0.5 to
        // -0.3; the fade-out slab mirrors it.
        const Vector3 centre((1 - fadeInWidth) * -0.5f, 0, 0);
        Gizmos::DrawCube(centre, Vector3(fadeInWidth, 1, 1));
        Gizmos::DrawIcon(centre, IconOf(fadeInLevel));
    }
    if (fadeOut) {
        const Vector3 centre((1 - fadeOutWidth) * 0.5f, 0, 0);
        Gizmos::DrawCube(centre, Vector3(fadeOutWidth, 1, 1));
        Gizmos::DrawIcon(centre, IconOf(fadeOutLevel));
    }
    // Restored so that later gizmos are not drawn in this volume's space.
    Gizmos::set_matrix(previous);
}

}  // namespace game
