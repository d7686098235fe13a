/*
 * Draws a curve as line gizmos and moves an object along such a curve by a particle system's
 * clock. Rebuild raises the curve's version, and the drawing code resamples only when that number
 * differs from the one it cached. The follower builds a cursor from its path in Start, then each
 * Update turns play time into a fraction of the path's length and places the object there.
 */
#include "game/presentation/cinematics/PathComponent.h"

#include "engine/object/GameObject.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "game/core/SetupFault.h"

namespace game {

void PathComponent::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Points", curve_.Points);
    r.Field("WrapMode", curve_.WrapMode);
    r.Field("ArcLengthMode", curve_.ArcLengthMode);
    r.Field("Samples", Samples);
    r.Field("DrawGizmos", DrawGizmos);
}

void PathComponent::DrawCurve(const Color& colour) {
    if (!DrawGizmos || curve_.SegmentCount() == 0) return;
    // The cache starts at -1 and a curve's version at 0, so the first draw samples. Edited points
    // show only after a Rebuild.
    if (curve_.Version != cachedVersion_) {
        cachedSamples_ = curve_.Sample(kGizmoSamples);
        cachedVersion_ = curve_.Version;
    }
    // Samples are in the path's local space; the identity matrix set afterwards keeps this
    // transform out of later gizmos.
    Gizmos::set_matrix(transform()->localToWorldMatrix());
    Gizmos::set_color(colour);
    for (size_t i = 1; i < cachedSamples_.size(); ++i) Gizmos::DrawLine(cachedSamples_[i - 1], cachedSamples_[i]);
    Gizmos::set_matrix(Matrix4x4::identity);
}

void PathComponentVariant::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Spacing", Spacing);
    r.Field("Subdivisions", Subdivisions);
    r.Field("Width", Width);
    r.Field("Scale", Scale);
    r.Field("Smooth", Smooth);
}

void PathParticleFollower::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Path", Path);
    r.Field("AlignToPath", AlignToPath);
    r.Field("PeriodOverride", PeriodOverride);
    r.Field("Offset", Offset);
}

void PathParticleFollower::Start() {
    if (!Path) {
        SetupFault::Report(*this, "PathParticleFollower: no path to follow");
        return;
    }
    cursor_.emplace(Path->get_Curve().CreateCursor());
    cursorPath_ = Path;
    pathTransform_ = Path->transform();
    particles_ = GetComponent<ParticleSystem>();
}

void PathParticleFollower::Update() {
    // The cursor reads the path's curve: it goes with its path.
    if (cursor_ && !cursorPath_) cursor_.reset();
    // Retries while there is no cursor, so a path assigned after the first frame is still picked
    // up.
    if (!cursor_) Start();
    if (!cursor_ || !particles_) return;
    // A positive override wins over the system's duration. At time 1.5 with a period of 5 the
    // cursor stands at 0.3 of the length.
    const float period = PeriodOverride > 0.0f ? PeriodOverride : particles_->duration();
    if (period <= 0.0f) return;
    cursor_->SetNormalizedDistance(particles_->time() / period);
    const Ref<Transform> own = transform();
    // The offset uses the object's own axes as they stand before this frame's alignment below.
    own->set_position(pathTransform_->TransformPoint(cursor_->GetWorldPosition()) + own->right() * Offset.x +
                      own->up() * Offset.y + own->forward() * Offset.z);
    if (AlignToPath) own->set_rotation(Quaternion::LookRotation(cursor_->GetWorldDirection()));
}

}  // namespace game
