/*
 * Derives a world-space box from the camera's position, direction and field of view, and stores it
 * with the frame number that marks it as current. Update and outside callers share
 * UpdateOncePerFrame, so whichever comes first in a frame does the work.
 */
#include "game/presentation/camera/CameraFrustumHelper.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"

namespace game {

void CameraFrustumHelper::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Target", Target);
    r.Field("Depth", Depth);
    r.Field("DrawGizmo", DrawGizmo);
    r.Field("GizmoColour", GizmoColour);
}

Bounds CameraFrustumHelper::ComputeViewBounds(const Ref<Camera>& camera, const Ref<Transform>& target, float depth) {
    const Ref<Transform> view = camera->transform();
    // Only the depth along the view axis counts; a sideways offset of the target changes nothing.
    const float distance = target ? view->InverseTransformPoint(target->position()).z : camera->nearClipPlane();
    // At distance 10 and a 60 degree field of view, the height is 20 x tan(30°), about 11.55.
    const float height = 2.0f * distance * std::tan(camera->fieldOfView() * 0.5f * 0.017453292f);
    const Vector3 centre = view->position() + view->forward() * distance;
    return Bounds(centre, Vector3(height * camera->aspect(), height, depth));
}

void CameraFrustumHelper::Start() { ViewCamera = GetComponent<Camera>(); }

bool CameraFrustumHelper::FindCamera() {
    if (!ViewCamera) ViewCamera = GetComponent<Camera>();
    return bool(ViewCamera);
}

void CameraFrustumHelper::UpdateOncePerFrame() {
    if (LastFrame >= Time::frameCount()) return;
    Recompute();
}

void CameraFrustumHelper::Recompute() {
    // Without a camera the last box stays; the next frame tries again.
    if (!FindCamera()) return;
    ViewBounds = ComputeViewBounds(ViewCamera, Target, Depth);
    LastFrame = Time::frameCount();
}

void CameraFrustumHelper::OnDrawGizmos() {
    if (!DrawGizmo) return;
    Gizmos::set_color(GizmoColour);
    Gizmos::DrawWireCube(ViewBounds.center, ViewBounds.size());
}

}  // namespace game
