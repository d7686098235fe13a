#pragma once
// Keeps, at most once per frame, an axis-aligned box standing for what its camera sees at one
// depth: the view rectangle at the target's depth (or at the near plane without a target),
// Depth thick. The activation culling asks whether objects meet it and reads the box.
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Prelude.h"

namespace game {

class CameraFrustumHelper : public MonoBehaviour {
    ENGINE_COMPONENT(CameraFrustumHelper, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The box of the camera's view at the target's depth in front of it (the near plane when
    // the target is null): centred on the camera's axis, as wide and high as the view there,
    // `depth` thick; axis-aligned in the world (the camera's rotation only moves its centre).
    static Bounds ComputeViewBounds(const Ref<Camera>& camera, const Ref<Transform>& target, float depth);

    // Recomputes the box unless it was already computed this frame.
    void UpdateOncePerFrame();
    // Recomputes the box now.
    void Recompute();
    // Whether the box meets the last view box (faces count).
    bool Intersects(const Bounds& bounds) const { return ViewBounds.Intersects(bounds); }

    Ref<Transform> get_Target() const { return Target; }
    void set_Target(const Ref<Transform>& target) { Target = target; }
    const Bounds& get_ViewBounds() const { return ViewBounds; }
    void set_ViewBounds(const Bounds& bounds) { ViewBounds = bounds; }
    Ref<Camera> get_ViewCamera() const { return ViewCamera; }
    int get_LastFrame() const { return LastFrame; }

    Ref<Transform> Target;
    float Depth = 1.0f;
    bool DrawGizmo = true;
    Color GizmoColour = Color(1.0f, 0.92156863f, 0.015686275f, 1.0f);
    Ref<Camera> ViewCamera;
    int LastFrame = -1;
    Bounds ViewBounds;

protected:
    void Start() override;
    void Update() override { UpdateOncePerFrame(); }
    void OnDrawGizmos() override;

private:
    // The camera on the object: a caller may ask before the start message has run.
    bool FindCamera();
};

}  // namespace game
