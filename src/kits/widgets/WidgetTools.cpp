/*
 * Builds, removes and measures branches of a widget tree, and hands interface sounds to the audio
 * kit. The functions keep no state between calls and work on the objects passed in. Both AddChild
 * overloads attach the child, then overwrite its local placement and layer.
 * CalculateRelativeBounds passes the widgets' world corners through Encapsulate into one box.
 */
#include "kits/widgets/WidgetTools.h"

#include "kits/audio/AudioController.h"
#include "kits/widgets/UIWidget.h"

namespace kits::widgets {
namespace {

using engine::GameObject;
using engine::Transform;

void ResetPlacement(Transform& t) {
    t.set_localPosition(engine::Vector3::zero);
    t.set_localRotation(engine::Quaternion::identity);
    t.set_localScale(engine::Vector3::one);
}

// `any` tells whether the box holds a point yet, and carries over from one widget to the next. The
// first corner replaces the default box instead of growing it, which keeps the origin out: corners
// at x 5 and 7 give 5 to 7, not 0 to 7.
void Encapsulate(const UIWidget& w, const engine::Matrix4x4& toSpace, engine::Bounds& b, bool& any) {
    for (const engine::Vector3& c : w.worldCorners()) {
        const engine::Vector3 p = toSpace.MultiplyPoint3x4(c);
        if (any) b.Encapsulate(p);
        else b = engine::Bounds(p, engine::Vector3::zero);
        any = true;
    }
}

}  // namespace

Ref<GameObject> WidgetTools::AddChild(const Ref<GameObject>& parent) {
    const Ref<GameObject> go = GameObject::Create("GameObject");
    if (parent) {
        go->transform()->SetParent(parent->transform(), false);
        ResetPlacement(*go->transform());
        go->set_layer(parent->layer());
    }
    return go;
}

Ref<GameObject> WidgetTools::AddChild(const Ref<GameObject>& parent, const Ref<GameObject>& prefab) {
    if (!prefab) return {};
    const Ref<GameObject> go = parent ? engine::Object::Instantiate(prefab, parent->transform(), false)
                                      : engine::Object::Instantiate(prefab);
    if (!go) return {};
    if (parent) {
        // The prefab's own root position, rotation and scale are dropped here; objects below the
        // root keep their local placement.
        ResetPlacement(*go->transform());
        go->set_layer(parent->layer());
    }
    return go;
}

void WidgetTools::Destroy(const Ref<engine::Object>& obj) {
    if (!obj) return;
    // Destruction waits for the end of the frame, so it is the detachment that lowers the parent's
    // child count at once. Without it, a loop removing child 0 until none is left would not end.
    if (const Ref<GameObject> go = obj.As<GameObject>()) go->transform()->SetParent(Ref<Transform>(), true);
    engine::Object::Destroy(obj);
}

void WidgetTools::DestroyImmediate(const Ref<engine::Object>& obj) {
    if (!obj) return;
    if (const Ref<GameObject> go = obj.As<GameObject>()) go->transform()->SetParent(Ref<Transform>(), true);
    engine::Object::DestroyImmediate(obj);
}

void WidgetTools::SetActive(const Ref<GameObject>& go, bool state) {
    if (go) go->SetActive(state);
}

bool WidgetTools::GetActive(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

Ref<kits::audio::AudioObject> WidgetTools::PlaySound(const std::string& audioId) {
    return kits::audio::AudioController::PlayById(audioId);
}

Ref<kits::audio::AudioObject> WidgetTools::PlaySound(const std::string& audioId, float volume) {
    return kits::audio::AudioController::PlayById(audioId, volume);
}

engine::Bounds WidgetTools::CalculateRelativeBounds(const Ref<Transform>& relativeTo, const Ref<Transform>& content) {
    engine::Bounds b;
    if (!relativeTo || !content) return b;
    const engine::Matrix4x4 toSpace = relativeTo->worldToLocalMatrix();
    bool any = false;
    for (const Ref<UIWidget>& w : content->GetComponentsInChildren<UIWidget>())
        if (w && w->enabled()) Encapsulate(*w, toSpace, b, any);
    return b;
}

void WidgetTools::SetLayerRecursively(const Ref<GameObject>& go, int layer) {
    if (!go) return;
    go->set_layer(layer);
    const Ref<Transform> t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}

}  // namespace kits::widgets
