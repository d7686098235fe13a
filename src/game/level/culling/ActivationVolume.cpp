/*
 * Switches box-shaped level volumes on and off by whether the camera's view box reaches them. The
 * registry's per-frame Refresh updates the frustum helper, then passes it to the volumes in its
 * list; a volume records its visibility, sets its object's active flag from its mode and, while
 * the object is on, runs its culler. Timed forcings are coroutines on the volume that borrow its
 * mode until the last one ends. SetActive can run handlers that destroy the caller, so code that
 * goes on afterwards tests a handle to itself first.
 */
#include "game/level/culling/ActivationVolume.h"

#include <algorithm>
#include <string>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/math/Format.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/core/GameRoot.h"
#include "game/core/ObjectUtilities.h"
#include "game/level/culling/DistanceActivationCuller.h"
#include "game/presentation/camera/CameraFrustumHelper.h"

namespace game {

namespace {

Ref<CullingRegistry>& InstanceSlot() {
    static Ref<CullingRegistry> instance;
    return instance;
}

}  // namespace

// --- ActivationVolume ---

void ActivationVolume::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("drawGizmos", drawGizmos);
    r.Field("wireColour", wireColour);
    r.Field("selectedWireColour", selectedWireColour);
    r.Field("fillColour", fillColour);
    r.Field("centre", centre);
    r.Field("size", size);
    r.Field("mode", mode);
    r.Field("noCuller", noCuller);
    r.Field("culler", culler);
    r.Field("visible", visible);
}

// Compares the object's own flag, not its state in the hierarchy, so a volume under a switched-off
// parent is not set again on each refresh.
void ActivationVolume::SetActiveIfChanged(const Component& component, bool active) {
    const Ref<GameObject> go = component.gameObject();
    if (go->activeSelf() != active) go->SetActive(active);
}

void ActivationVolume::Refresh(const Ref<CameraFrustumHelper>& frustum, bool forceActive) {
    const Ref<ActivationVolume> self(this);
    // Recorded before the mode is looked at, so visible tells the truth about the view even while
    // the volume is forced on or held off.
    visible = frustum->Intersects(GetBounds());
    if (forceActive) {
        SetActiveIfChanged(*this, true);
    } else {
        switch (mode) {
            case kAutomatic: SetActiveIfChanged(*this, visible); break;
            case kForcedOn: SetActiveIfChanged(*this, true); break;
            case kForcedOff: SetActiveIfChanged(*this, false); break;
            default: break;
        }
    }
    // The handlers of that switch may have destroyed the volume, its culler or the frustum.
    if (!self || !culler || !frustum || !gameObject()->activeSelf()) return;
    culler->CullAround(frustum->get_ViewBounds());
}

void ActivationVolume::EnsureCuller() {
    if (noCuller) return;
    culler = GetComponent<DistanceActivationCuller>();
    // The lookup comes first, so a culler placed on the object by hand is kept and no second one
    // is added.
    if (!culler) culler = gameObject()->AddComponent<VolumeActivationCuller>();
}

void ActivationVolume::SetMode(int newMode) {
    mode = newMode;
    if (mode == kForcedOff) SetActiveIfChanged(*this, false);
    else if (mode == kForcedOn) SetActiveIfChanged(*this, true);
}

void ActivationVolume::ForceActiveFor(float seconds) {
    Debug::LogWarning("Frame " + std::to_string(Time::frameCount()) + ": " + GetType().name + " '" +
                          gameObject()->name() + "' forced active for " + FormatFloat(seconds, "F1") + " s",
                      Ref<Object>(this));
    const Ref<ActivationVolume> self(this);
    // The object has to be on before the coroutine starts, since an inactive object cannot run
    // one.
    SetActiveIfChanged(*this, true);
    // A volume under a switched-off parent cannot run the timer: it is left as it is.
    if (!self || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(ForceActiveRoutine(seconds));
}

Coroutine ActivationVolume::ForceActiveRoutine(float seconds) {
    // Overlapping forcings: the first keeps the mode to come back to, the last one restores it.
    if (forcedCount_++ == 0) modeBeforeForce_ = mode;
    mode = kForcedOn;
    SetActiveIfChanged(*this, true);
    co_await WaitForSeconds(seconds);
    if (--forcedCount_ == 0) SetMode(modeBeforeForce_);
}

void ActivationVolume::OnDisable() {
    // Switching the object off stops the forcings' timers: none of them will restore the mode,
    // so do it here unless someone chose another mode meanwhile.
    if (forcedCount_ == 0 || gameObject()->activeInHierarchy()) return;
    forcedCount_ = 0;
    // Assigned directly, because SetMode could call SetActive while the object is still being
    // switched off. A SetMode(2) during a forcing arrives here with mode already 2, so that choice
    // stays.
    if (mode == kForcedOn) mode = modeBeforeForce_;
}

void ActivationVolume::FitToHierarchy(const Ref<Transform>& root) {
    FitTransform(*root);
}

// Starts from the present box, so fitting can grow it but not shrink it. Centre and size are
// stored before the children are visited, because each child's call reads them back through
// GetBounds and grows them further. The nested-volume test is made on children alone, so root
// itself may carry a volume.
void ActivationVolume::FitTransform(const Transform& t) {
    const GameObject& go = *t.owner_();
    Bounds box = GetBounds();
    if (const Ref<Collider> collider = go.GetComponent<Collider>()) BoundsUtils::GrowBounds(box, collider->bounds());
    if (const Ref<Renderer> renderer = go.GetComponent<Renderer>()) BoundsUtils::GrowBounds(box, renderer->bounds());
    if (const Ref<Light> light = go.GetComponent<Light>()) {
        const float range = light->range();
        BoundsUtils::GrowBounds(box, Bounds(t.position(), Vector3(range, range, range)));
    }
    centre = box.center;
    size = box.size();
    for (Transform* child : t.children_()) {
        // A volume inside this one has a box of its own.
        if (child->owner_()->GetComponent<ActivationVolume>()) continue;
        FitTransform(*child);
    }
}

void ActivationVolume::EncapsulateBounds(const Bounds& box) {
    Bounds grown = GetBounds();
    grown.Encapsulate(box);
    centre = grown.center;
    size = grown.size();
}

void ActivationVolume::OnDrawGizmos() {
    if (!drawGizmos) return;
    Gizmos::set_color(wireColour);
    Gizmos::DrawWireCube(centre, size);
}

void ActivationVolume::OnDrawGizmosSelected() {
    if (!drawGizmos) return;
    Gizmos::set_color(fillColour);
    Gizmos::DrawCube(centre, size);
    Gizmos::set_color(selectedWireColour);
    // A tenth of the shorter of width and height keeps the outline clear of the filled box: size
    // (20, 10, 4) gives 1, so the outline is (21, 11, 5).
    const float grow = 0.1f * std::min(size.x, size.y);
    Gizmos::DrawWireCube(centre, size + Vector3(grow, grow, grow));
}

// --- CullingRegistry ---

void CullingRegistry::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("volumes", volumes);
    r.Field("frustum", frustum);
    r.Field("addOverlay", addOverlay);
    r.Field("forceUntilFrame", forceUntilFrame);
}

Ref<CullingRegistry> CullingRegistry::get_Instance() { return InstanceSlot(); }

void CullingRegistry::Awake() {
    InstanceSlot() = Ref<CullingRegistry>(this);
    // The overlay is a developer tool (tools/diagnostics), named here rather than included.
    if (addOverlay && !gameObject()->GetComponent(kOverlayType)) gameObject()->AddComponent(kOverlayType);
}

void CullingRegistry::Start() {
    // Inactive objects are searched too, since a volume may already be switched off at start. A
    // list that is already filled is kept as it is.
    if (volumes.empty()) volumes = GetComponentsInChildren<ActivationVolume>(true);
    if (!frustum) frustum = GetComponentInChildren<CameraFrustumHelper>(true);
}

void CullingRegistry::OnDestroy() {
    Ref<CullingRegistry>& instance = InstanceSlot();
    // Cleared only while the slot still holds this registry, so one that woke later and took the
    // slot keeps it.
    if (instance.get() == this) instance = Ref<CullingRegistry>();
}

void CullingRegistry::Refresh() {
    if (!frustum) return;
    const Ref<CullingRegistry> self(this);
    const Ref<CameraFrustumHelper> view = frustum;
    view->UpdateOncePerFrame();
    const bool force = Time::frameCount() < forceUntilFrame;
    // Walks by index and copies each handle, because a handler run by the volume's refresh may
    // change the list.
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const Ref<ActivationVolume> volume = volumes[i];
        if (!volume) continue;
        volume->Refresh(view, force);
        if (!self || !view) return;
    }
}

void CullingRegistry::MarkDirtyIn(int frames) {
    // Example: in frame 100 with frames = 3 the limit is 103, so frames 100, 101 and 102 force the
    // volumes on and frame 103 goes back to their modes. With 0 nothing is forced and the call is
    // a plain refresh.
    forceUntilFrame = Time::frameCount() + frames;
    Refresh();
}

void CullingRegistry::ActivateVolumesContaining(const Ref<Transform>& t, float seconds) {
    const Ref<CullingRegistry> self(this);
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const Ref<ActivationVolume> volume = volumes[i];
        // The transform is tested on each round, since switching on an earlier volume may have
        // destroyed it.
        if (!volume || !t) continue;
        if (!volume->GetBounds().Contains(t->position())) continue;
        volume->ForceActiveFor(seconds);
        if (!self) return;
    }
}

}  // namespace game
