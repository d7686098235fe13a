/*
 * Fits one box collider around the active labels below the object. Start, the language event and
 * the reflected methods all go through RequestRefit, which measures nothing itself, so several
 * requests before an update cost a single refit. Refit then gives each label its natural size,
 * measures it in this object's space and merges the boxes. The component is enabled only while a
 * request waits, and Awake must have found the collider before the first refit.
 */
#include "game/ui/widgets/LabelBoundsCollider.h"

#include <cmath>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/state/ZoneActivity.h"
#include "kits/widgets/UILabel.h"

namespace game {

using kits::widgets::UILabel;

void LabelBoundsCollider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("RefitOnRequest", RefitOnRequest);
    r.Field("LogLabels", LogLabels);
    r.Field("KeepInEditor", KeepInEditor);
    r.Field("FitLabelWidths", FitLabelWidths);
    r.Field("Bounds", bounds);
    r.Field("Collider", Collider);
    r.Field("Dirty", Dirty);
    r.Method("RequestRefit", &LabelBoundsCollider::RequestRefit);
    r.Method(kRefitMessage, &LabelBoundsCollider::RefitLabelBounds);
    r.Method(kTextChangedMessage, &LabelBoundsCollider::OnLabelTextChanged);
}

void LabelBoundsCollider::Awake() { Collider = GetComponent<BoxCollider>(); }

// Without a game root or event manager no listener is added, but the first refit is still
// requested.
void LabelBoundsCollider::Start() {
    if (GameRoot::get_HasInstance()) {
        if (EventManager* bus = GameRoot::Find<EventManager>()) {
            languageListener_ = GameEventHandler::Handler(
                [self = Ref<LabelBoundsCollider>(this)](GameEventId, Ref<GameObject>, GameEventArgs*) {
                    if (self) self->RequestRefit();
                });
            bus->AddListener(languageListener_, GameEventId::LanguageChanged);
            listening_ = true;
        }
    }
    RequestRefit();
}

void LabelBoundsCollider::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    // The root is asked for again because it may already be gone when this object is destroyed.
    if (GameRoot::get_HasInstance())
        if (EventManager* bus = GameRoot::Find<EventManager>()) bus->RemoveListener(languageListener_, GameEventId::LanguageChanged);
}

void LabelBoundsCollider::RequestRefit() {
    // With the switch off even the request from Start is ignored, and the collider keeps its box
    // unless Dirty was already set.
    if (!RefitOnRequest) return;
    Dirty = true;
    set_enabled(true);
}

void LabelBoundsCollider::Update() {
    if (Dirty) Refit();
    set_enabled(false);
}

void LabelBoundsCollider::Refit() {
    bounds = Bounds(Vector3::zero, Vector3::zero);
    std::vector<Ref<UILabel>> labels = GetComponentsInChildren<UILabel>();
    for (const Ref<UILabel>& label : labels) {
        // Taking the natural size may run the label's own callbacks: skip what they destroyed.
        if (!label || !label->gameObject()->activeInHierarchy() || !ZoneActivity::IsActiveInZone(label->gameObject()))
            continue;
        // This must come before the measuring, which reads the label's current dimensions.
        label->AssumeNaturalSize();
        const Bounds box = MeasureLabel(label);
        if (LogLabels && DebugLog::IsSwitchA()) DebugLog::Log("label bounds: " + label->gameObject()->name());
        const Vector3 size = bounds.size();
        // A box of zero size means nothing has been measured yet, so the first label replaces it.
        // Merging instead would pull in the origin: a label from x = 100 to 140 would give a box
        // from 0 to 140.
        if (size.x > 0.0f || size.y > 0.0f) bounds.Encapsulate(box);
        else bounds = box;
        // The fraction is dropped, so 57.9 becomes 57. The collider still uses the full measured
        // width.
        if (FitLabelWidths) label->set_width(static_cast<int>(std::trunc(box.size().x)));
    }
    // A missing collider is a content fault: the null reference says so at the first refit.
    Collider->set_center(bounds.center);
    // If no label counted, the collider gets size zero at the local origin.
    Collider->set_size(bounds.size());
    // Cleared last, so a request raised by a label during the refit does not cause another one.
    Dirty = false;
}

Bounds LabelBoundsCollider::MeasureLabel(const Ref<UILabel>& label) const {
    Vector3 centre;
    Vector3 size;
    const Vector4 region = label->drawRegion();
    if (region.x != 0.0f || region.y != 0.0f || region.z != 1.0f || region.w != 1.0f) {
        // The four values are two opposite corners, (x, y) and (z, w): (10, 0, 50, 20) gives
        // centre (30, 10) and size (40, 20).
        const Vector4 d = label->drawingDimensions();
        centre = Vector3((d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0.0f);
        size = Vector3(d.z - d.x, d.w - d.y, 0.0f);
    } else {
        const auto corners = label->localCorners();
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre and their
        // difference the size.
        centre = (corners[0] + corners[2]) * 0.5f;
        size = corners[2] - corners[0];
    }
    // Only the centre changes space; the size stays in the label's units, as the touch area
    // is authored against unscaled labels.
    const Vector3 world = label->transform()->TransformPoint(centre);
    return Bounds(transform()->InverseTransformPoint(world), size);
}

}  // namespace game
